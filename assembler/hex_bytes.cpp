/*
 * Formats bytes as two-digit hex separated by single blanks, such as "1A 05"; empty input gives
 * empty text.
 */
#include "assembler.h"

#include "text_format.h"

std::string hexBytes(std::string_view bytes) {
    std::string text;
    text.reserve(bytes.size() * 3);
    for (char byte : bytes) {
        if (!text.empty()) text += ' ';
        text += hex2(static_cast<unsigned char>(byte));
    }
    return text;
}
