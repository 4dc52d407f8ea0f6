#include "text_format.h"

#include <cstdint>

std::string hex2(int value) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    unsigned low = static_cast<uint16_t>(value) & 0xFFu;
    return {kDigits[low >> 4], kDigits[low & 0xFu]};
}

// Width of the field that starts at pos (a backslash), or 0 when the backslash is not closed.
static size_t fieldWidthAt(std::string_view text, size_t pos) {
    size_t end = pos + 1;
    while (end < text.size() && text[end] == ' ') ++end;
    if (end < text.size() && text[end] == '\\') return end - pos + 1;
    return 0;
}

std::string formatFields(std::string_view templateText, const std::vector<std::string>& values) {
    std::string out;
    if (templateText.empty()) return out;
    size_t next = 0;
    size_t pos = 0;
    bool fieldInScan = false;
    for (;;) {
        if (pos == templateText.size()) {
            // Values left over start the template again; the tools never pass more values than fields.
            if (next >= values.size() || !fieldInScan) return out;
            pos = 0;
            fieldInScan = false;
        }
        size_t width = templateText[pos] == '\\' ? fieldWidthAt(templateText, pos) : 0;
        if (width == 0) {
            out += templateText[pos++];
            continue;
        }
        fieldInScan = true;
        if (next >= values.size()) return out;
        const std::string& value = values[next++];
        if (value.size() >= width) {
            out.append(value, 0, width);
        } else {
            out += value;
            out.append(width - value.size(), ' ');
        }
        pos += width;
    }
}
