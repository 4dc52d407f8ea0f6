/*
 * Zero-pads a number to a fixed count of decimal digits for the panel fields.
 */
#include "panel.h"

std::string decDigits(int16_t value, int16_t count) {
    if (count < 1) return {};
    const std::string text = "00" + std::to_string(value);
    const size_t keep = static_cast<size_t>(count);
    return keep >= text.size() ? text : text.substr(text.size() - keep);
}
