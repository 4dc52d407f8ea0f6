/*
 * Turns one classified operand into the bytes it assembles to, choosing by the last letter of its
 * kind: quoted text, one character, a hexadecimal or decimal number, or the state's placeholder
 * for a name. Numbers come out as big-endian bytes with leading zero bytes dropped. A hexadecimal
 * number that is too long records failure 6 on the frame.
 */
#include "assembler.h"

#include <cstdint>

namespace {

constexpr int kHexOverflowError = 6;
constexpr size_t kMaxHexDigits = 16;
// The most digits a magnitude up to 2^64 - 1 can have; a longer one is outside the range.
constexpr size_t kMaxDecimalDigits = 20;

// Example: 300 is 00 00 01 2C and gives 01 2C. Zero bytes after the first kept byte stay, so 65536
// gives 01 00 00.
std::string bigEndianBytes(uint32_t value) {
    if (value == 0) return std::string(1, '\0');
    std::string bytes;
    for (int shift = 24; shift >= 0; shift -= 8) {
        uint8_t byte = static_cast<uint8_t>(value >> shift);
        if (bytes.empty() && byte == 0) continue;
        bytes += static_cast<char>(byte);
    }
    return bytes;
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return c - 'A' + 10;
}

std::string hexOperandBytes(ToolFrame& frame, std::string_view operand) {
    // The last character, the H suffix, is not a digit.
    std::string_view digits = operand.substr(0, operand.size() - 1);
    size_t first = digits.find_first_not_of('0');
    // Leading zeros don't count toward the 16-digit limit.
    if (first != std::string_view::npos && digits.size() - first > kMaxHexDigits) {
        recordFailure(frame, kHexOverflowError,
                      "Hexadecimal value " + std::string(operand) + " has more than 16 digits");
        return std::string(1, '\0');
    }
    uint32_t value = 0;
    // Only the low eight digits survive the shifts, so 123456789H gives 23 45 67 89.
    for (char c : digits) value = (value << 4) | static_cast<uint32_t>(hexValue(c));
    return bigEndianBytes(value);
}

// The value reduced to its low 32 bits; 0 outside -2^63 to 2^64 - 1.
uint32_t decimalValue(std::string_view operand) {
    size_t pos = 0;
    bool negative = false;
    if (pos < operand.size() && (operand[pos] == '+' || operand[pos] == '-')) negative = operand[pos++] == '-';
    size_t end = pos;
    while (end < operand.size() && operand[end] >= '0' && operand[end] <= '9') ++end;
    std::string_view digits = operand.substr(pos, end - pos);
    size_t first = digits.find_first_not_of('0');
    if (first == std::string_view::npos) return 0;
    digits.remove_prefix(first);
    if (digits.size() > kMaxDecimalDigits) return 0;

    uint64_t magnitude = 0;
    for (char c : digits) {
        uint64_t digit = static_cast<uint64_t>(c - '0');
        if (magnitude > (UINT64_MAX - digit) / 10) return 0;
        magnitude = magnitude * 10 + digit;
    }
    if (negative) {
        // A magnitude of exactly 2^63 is still taken. The unsigned negation leaves the two's
        // complement, so -1 becomes all ones.
        if (magnitude > (uint64_t{1} << 63)) return 0;
        magnitude = 0 - magnitude;
    }
    return static_cast<uint32_t>(magnitude);
}

std::string decimalOperandBytes(std::string_view operand) {
    uint32_t value = decimalValue(operand);
    // Any low-32-bit value above 2^31 counts as negative, including positive input such as
    // 4294967295, which ends as FF.
    if (value > 0x80000000u) {
        // A negative value takes the fewest bytes of two's complement among one, two and four.
        int64_t signedValue = static_cast<int64_t>(value) - (int64_t{1} << 32);
        // Example: -200 is below -128 but not below -32768, so it becomes 65336, bytes FF 38.
        if (signedValue >= -128) {
            value = static_cast<uint32_t>(signedValue + 256);
        } else if (signedValue >= -32768) {
            value = static_cast<uint32_t>(signedValue + 65536);
        }
    }
    return bigEndianBytes(value);
}

}  // namespace

std::string operandBytes(ToolFrame& frame, const AssemblerState& state, std::string_view kind,
                         std::string_view operand) {
    if (kind.empty()) return {};
    switch (kind.back()) {
        // The first and last characters, the quotes, are dropped, and two or fewer characters give
        // nothing.
        case 'S': return operand.size() <= 2 ? std::string() : std::string(operand.substr(1, operand.size() - 2));
        case 'C': return operand.size() > 1 ? std::string(1, operand[1]) : std::string();
        case 'H': return hexOperandBytes(frame, operand);
        case 'D': return decimalOperandBytes(operand);
        case 'V': return state.placeholder;
        default: return {};
    }
}
