/*
 * Checks hex2 and formatFields against fixed expected strings. The hex2 cases cover values past
 * 255 and negative values, which count in 16-bit two's complement. The formatFields cases cover
 * padding, cutting, stopping at the first field that gets no value, copying an unclosed backslash,
 * and starting the template again for extra values.
 */
#include "text_format.h"

#include <gtest/gtest.h>

namespace {

TEST(Hex2, LowByteAsTwoUpperCaseDigits) {
    // Only the low byte counts: 419 is 0x1A3 and gives "A3", and -256 is 0xFF00 in 16 bits and
    // gives "00".
    const std::pair<int, const char*> cases[] = {{0, "00"},   {10, "0A"},   {16, "10"},       {255, "FF"},
                                                 {256, "00"}, {419, "A3"},  {-1, "FF"},       {-256, "00"},
                                                 {-2, "FE"},  {65535, "FF"}, {0x12345, "45"}};
    for (const auto& [value, text] : cases) EXPECT_EQ(hex2(value), text) << value;
}

TEST(FormatFields, FlagsErrorTemplate) {
    const std::string tmpl = "FLAGS ERROR \\\\ \\\\ |\\ \\|";
    EXPECT_EQ(formatFields(tmpl, {"1F", "A", "1**"}), "FLAGS ERROR 1F A  |1**|");
    // A value longer than its field is cut, so "100" in a 2-wide field gives "10".
    EXPECT_EQ(formatFields(tmpl, {"100", "A", "1**"}), "FLAGS ERROR 10 A  |1**|");
    EXPECT_EQ(formatFields(tmpl, {"0", "0", ""}), "FLAGS ERROR 0  0  |   |");
}

TEST(FormatFields, PadsCutsAndStopsAfterTheLastValue) {
    EXPECT_EQ(formatFields("[\\  \\]", {""}), "[    ]");
    EXPECT_EQ(formatFields("[\\  \\]", {"abcd"}), "[abcd]");
    EXPECT_EQ(formatFields("[\\  \\]", {"abcdef"}), "[abcd]");
    // Text after the last value is copied up to the next field, and nothing after that.
    EXPECT_EQ(formatFields("a\\\\ b \\\\ c", {"x"}), "ax  b ");
    EXPECT_EQ(formatFields("a\\\\b", {}), "a");
}

TEST(FormatFields, UnclosedBackslashIsCopied) {
    // The backslash in "x\y" is followed by neither a blank nor a backslash, so it is copied as
    // text.
    EXPECT_EQ(formatFields("x\\y \\\\", {"ab"}), "x\\y ab");
    EXPECT_EQ(formatFields("end\\ ", {"v"}), "end\\ ");
}

TEST(FormatFields, ExtraValuesStartTheTemplateAgain) {
    // After "<ab>" the template ends with a value still left and with a field seen, so the
    // template starts again for "cd".
    EXPECT_EQ(formatFields("<\\\\>", {"ab", "cd"}), "<ab><cd>");
}

}  // namespace
