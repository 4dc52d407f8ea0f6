/*
 * Checks operandBytes on kind and text pairs against the exact bytes, after prepareAssembly has
 * set up the state. None of these pairs may record a failure. One separate test covers the
 * hexadecimal overflow, which does record one.
 */
#include "assembler.h"

#include <gtest/gtest.h>

namespace {

struct BytesCase {
    std::string kind;
    std::string text;
    std::vector<uint8_t> bytes;
};

// Long operands are cut to 24 characters so the digit strings stay readable in test output.
void PrintTo(const BytesCase& c, std::ostream* os) {
    *os << c.kind << ' ' << c.text.substr(0, 24) << (c.text.size() > 24 ? "..." : "");
}

class OperandBytes : public testing::TestWithParam<BytesCase> {};

TEST_P(OperandBytes, GivesTheBytes) {
    ToolFrame frame;
    AssemblerState state;
    prepareAssembly(state, 0);
    std::string bytes = operandBytes(frame, state, GetParam().kind, GetParam().text);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.end()), GetParam().bytes) << GetParam().text;
    // Even overlong decimals and hex with many leading zeros give their bytes without a recorded
    // failure.
    EXPECT_EQ(frame.lastError, 0);
}

// 256 significant digits, past the 20 that a 64-bit magnitude can have, so the value is 0.
const std::string k256Digits = std::string(255, '9') + "1";
// Twenty-one leading zeros don't count toward the 16-digit limit, so this gives 01 with no
// failure.
const std::string kHex21Zeros = std::string(21, '0') + "1H";

// Worked values: 4294967295 has low 32 bits FFFFFFFF, read as -1, so FF. 4294967168 is 2^32 - 128,
// so 80. -9223372036854775807 becomes 2^63 + 1 in 64 bits, with low bits 1. 2147483648 and
// -2147483648 are both 80000000, which is not shrunk.
INSTANTIATE_TEST_SUITE_P(
    Decimal, OperandBytes,
    testing::Values(
        BytesCase{"VD", "0", {0x00}}, BytesCase{"VD", "-0", {0x00}}, BytesCase{"VD", "-", {0x00}},
        BytesCase{"VD", "+", {0x00}}, BytesCase{"VD", "--1", {0x00}}, BytesCase{"VD", "0-5", {0x00}},
        BytesCase{"VD", "-+5", {0x00}}, BytesCase{"VD", "5", {0x05}}, BytesCase{"AD", "+5", {0x05}},
        BytesCase{"PD", "007", {0x07}}, BytesCase{"VD", "1-2", {0x01}}, BytesCase{"VD", "5-", {0x05}},
        BytesCase{"VD", "255", {0xFF}}, BytesCase{"VD", "256", {0x01, 0x00}}, BytesCase{"VD", "300", {0x01, 0x2C}},
        BytesCase{"VD", "65535", {0xFF, 0xFF}}, BytesCase{"VD", "65536", {0x01, 0x00, 0x00}},
        BytesCase{"VD", "16777216", {0x01, 0x00, 0x00, 0x00}}, BytesCase{"VD", "-1", {0xFF}},
        BytesCase{"VD", "-5", {0xFB}}, BytesCase{"VD", "-128", {0x80}}, BytesCase{"VD", "-129", {0xFF, 0x7F}},
        BytesCase{"VD", "-200", {0xFF, 0x38}}, BytesCase{"VD", "-256", {0xFF, 0x00}},
        BytesCase{"VD", "-32767", {0x80, 0x01}}, BytesCase{"VD", "-32768", {0x80, 0x00}},
        BytesCase{"VD", "-32769", {0xFF, 0xFF, 0x7F, 0xFF}}, BytesCase{"VD", "-65536", {0xFF, 0xFF, 0x00, 0x00}},
        BytesCase{"VD", "2147483647", {0x7F, 0xFF, 0xFF, 0xFF}},
        BytesCase{"VD", "2147483648", {0x80, 0x00, 0x00, 0x00}},
        BytesCase{"VD", "-2147483648", {0x80, 0x00, 0x00, 0x00}}, BytesCase{"VD", "4294967295", {0xFF}},
        BytesCase{"VD", "4294967296", {0x00}}, BytesCase{"VD", "4294967297", {0x01}},
        BytesCase{"VD", "4294967168", {0x80}}, BytesCase{"VD", "4294934528", {0x80, 0x00}},
        // The ends of the range that is taken exactly, and one past each.
        BytesCase{"VD", "18446744073709551615", {0xFF}}, BytesCase{"VD", "18446744073709551617", {0x00}},
        BytesCase{"VD", "-9223372036854775808", {0x00}}, BytesCase{"VD", "-9223372036854775809", {0x00}},
        BytesCase{"VD", "-9223372036854775807", {0x01}}, BytesCase{"VD", "000000000000000000000000000042", {0x2A}},
        BytesCase{"VD", k256Digits, {0x00}}, BytesCase{"VD", "9" + k256Digits, {0x00}}));

// 100000000H keeps only its low 32 bits, which are 0. Every name kind, bare or bracketed, gives
// the placeholder F0. A register kind, an empty kind or - gives nothing.
INSTANTIATE_TEST_SUITE_P(
    Others, OperandBytes,
    testing::Values(BytesCase{"VH", "0H", {0x00}}, BytesCase{"VH", "00000H", {0x00}}, BytesCase{"VH", "0FFH", {0xFF}},
                    BytesCase{"AH", "0ffh", {0xFF}}, BytesCase{"PH", "FFh", {0xFF}}, BytesCase{"VH", "AH", {0x0A}},
                    BytesCase{"VH", "100H", {0x01, 0x00}}, BytesCase{"VH", "FFFFFFFFH", {0xFF, 0xFF, 0xFF, 0xFF}},
                    BytesCase{"VH", "100000000H", {0x00}}, BytesCase{"VH", "123456789H", {0x23, 0x45, 0x67, 0x89}},
                    BytesCase{"VH", "FFFFFFFFFFFFFFFFH", {0xFF, 0xFF, 0xFF, 0xFF}}, BytesCase{"VH", kHex21Zeros, {0x01}},
                    BytesCase{"VC", "'a'", {0x61}}, BytesCase{"VS", "\"AB\"", {0x41, 0x42}},
                    BytesCase{"VS", "\"\"", {}}, BytesCase{"VS", "\"", {}}, BytesCase{"AV", "LOOP", {0xF0}},
                    BytesCase{"PV", "anything", {0xF0}}, BytesCase{"-", "", {}}, BytesCase{"", "5", {}},
                    BytesCase{"0RA", "A", {}}));

// Seventeen significant digits exceed the limit, so the result is one zero byte and the failure
// message names the operand.
TEST(OperandBytesOverflow, SeventeenHexDigitsGiveZeroAndRecordTheFailure) {
    ToolFrame frame;
    AssemblerState state;
    prepareAssembly(state, 0);
    EXPECT_EQ(operandBytes(frame, state, "VH", "10000000000000000H"), std::string(1, '\0'));
    EXPECT_NE(frame.lastError, 0);
    EXPECT_NE(frame.lastErrorWhat.find("10000000000000000H"), std::string::npos);
}

}  // namespace
