/*
 * Checks textImage for the three formats: the header line, and entries of two hex digits plus a
 * blank with a line feed after every perLine-th entry.
 */
#include "text_image.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(TextImage, RamImageOfThreeBytes) {
    std::vector<uint8_t> bytes{0x2A, 0x05, 0xFF};
    EXPECT_EQ(textImage(kRamTextImage, bytes), std::string("v2.0 raw\n2A 05 FF "));
}

TEST(TextImage, RamImageEndsWithLineFeedOnlyAfterAMultipleOf16) {
    std::vector<uint8_t> sixteen(16, 0xAB);
    std::string s16 = textImage(kRamTextImage, sixteen);
    // The size is 9 for "v2.0 raw\n", 3 per byte, and 1 for the line feed after the sixteenth
    // entry. With 17 bytes the seventeenth entry ends the image without a line feed.
    EXPECT_EQ(s16.size(), 9u + 3 * 16 + 1);
    EXPECT_EQ(s16.back(), '\n');
    std::vector<uint8_t> seventeen(17, 0xAB);
    std::string s17 = textImage(kRamTextImage, seventeen);
    EXPECT_EQ(s17.size(), 9u + 3 * 17 + 1);
    EXPECT_EQ(s17.substr(s17.size() - 4), "\nAB ");
}

TEST(TextImage, RomImagesHaveCrLfHeaderLowerCaseAndFinalLineFeed) {
    std::vector<uint8_t> control(32768, 0xEF);
    std::string c = textImage(kControlRomTextImage, control);
    // 10 for the header, plus 3 × 32768 = 98304, plus 32768 / 64 = 512 line feeds, gives 98826.
    EXPECT_EQ(c.size(), 98826u);
    EXPECT_EQ(c.substr(0, 16), "v2.0 raw\r\nef ef ");
    EXPECT_EQ(c.back(), '\n');
    // The 64th entry starts at 10 + 63 × 3 and carries the first line feed.
    EXPECT_EQ(c.substr(10 + 63 * 3, 4), "ef \n");

    std::vector<uint8_t> digits(4096, 0x7C);
    std::string d = textImage(kDigitRomTextImage, digits);
    // 10 + 3 × 4096 + 4096 / 32 = 12426.
    EXPECT_EQ(d.size(), 12426u);
    EXPECT_EQ(d.substr(10 + 31 * 3, 4), "7c \n");
    EXPECT_EQ(d.back(), '\n');
}

}  // namespace
