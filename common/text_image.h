// The "v2.0 raw" text memory image: a header line, then every byte as two hex digits and a
// blank, with a bare LF after every perLine-th entry.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

struct TextImageFormat {
    std::string_view headerLineEnd;
    bool upperCase;
    size_t perLine;
};

inline constexpr TextImageFormat kControlRomTextImage{"\r\n", false, 64};
inline constexpr TextImageFormat kDigitRomTextImage{"\r\n", false, 32};
inline constexpr TextImageFormat kRamTextImage{"\n", true, 16};

std::string textImageHeader(const TextImageFormat& format);
// The entry of the address with the given index (from 0), its line break included.
std::string textImageEntry(const TextImageFormat& format, size_t index, uint8_t value);
// A whole image of the given bytes.
std::string textImage(const TextImageFormat& format, std::span<const uint8_t> bytes);
