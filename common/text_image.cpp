/*
 * Builds the "v2.0 raw" text image. textImageHeader gives the header line with the format's line
 * ending, textImageEntry gives one byte's entry, and textImage appends every entry in order after
 * the header.
 */
#include "text_image.h"

std::string textImageHeader(const TextImageFormat& format) {
    return "v2.0 raw" + std::string(format.headerLineEnd);
}

std::string textImageEntry(const TextImageFormat& format, size_t index, uint8_t value) {
    static constexpr char kUpper[] = "0123456789ABCDEF";
    static constexpr char kLower[] = "0123456789abcdef";
    const char* digits = format.upperCase ? kUpper : kLower;
    std::string entry{digits[value >> 4], digits[value & 0xF], ' '};
    // index counts from 0, so with perLine 16 the break follows index 15, the sixteenth entry.
    if ((index + 1) % format.perLine == 0) entry += '\n';
    return entry;
}

std::string textImage(const TextImageFormat& format, std::span<const uint8_t> bytes) {
    std::string out = textImageHeader(format);
    // Reserves three characters per byte plus one line feed per full line.
    out.reserve(out.size() + bytes.size() * 3 + bytes.size() / format.perLine);
    for (size_t i = 0; i < bytes.size(); ++i) out += textImageEntry(format, i, bytes[i]);
    return out;
}
