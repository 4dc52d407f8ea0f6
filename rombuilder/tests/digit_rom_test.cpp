/*
 * Runs trelvan with /digit and checks its console, the 4096-byte Digits.bin and its Digits.rom
 * text form, then spot-checks segment patterns at chosen addresses. A second test makes the .rom
 * impossible to create and the .bin unwritable, and checks the error lines and status.
 */
#include "rom_fixtures.h"

#include <gtest/gtest.h>

namespace {

using namespace romtest;

// With no name after /digit the base is Digits. 12426 characters are the 10-character header,
// three per byte and 128 line breaks.
TEST(DigitRom, ConsoleAndBothImages) {
    testsupport::TempDir dir;
    auto run = trelvan({"/digit"}, dir.path);
    EXPECT_EQ(run.out,
              "Trelvan for Velkor\nGenerating Digit Rom\n   to Digits\nBlock: \n   Decimal positive\n"
              "   Decimal 2-complement\n   Hexadecimal\n   Ascii\ndone\n");
    EXPECT_EQ(run.status, 0);
    const std::vector<uint8_t> rom = testsupport::readBytes(dir / "Digits.bin");
    ASSERT_EQ(rom.size(), 4096u);
    const std::string text = testsupport::readFile(dir / "Digits.rom");
    EXPECT_EQ(text.size(), 12426u);
    EXPECT_EQ(text.substr(0, 40), "v2.0 raw\r\n77 41 3b 6b 4d 6e 7e 43 7f 6f ");
    EXPECT_EQ(text, textImage(kDigitRomTextImage, rom));

    struct Byte {
        int address;
        int value;
    };
    // Four blocks of 400: unsigned decimal, two's complement decimal, hex and ASCII. Bits 8 and 9
    // pick the digit and the low byte is the value. For 200 = C8, digit 2 at 2C8 holds 3B, the
    // pattern of 2, and digit 3 is dark; in the signed block C8 is -56, giving 6, 5 and the minus
    // pattern 08.
    const Byte kBytes[] = {
        {0x000, 0x77},                                               // "0" on digit 0
        {0x0C8, 0x77}, {0x1C8, 0x77}, {0x2C8, 0x3B}, {0x3C8, 0x00},  // 200
        {0x0FF, 0x6E}, {0x3FF, 0x00}, {0x105, 0x00},                 // 255; 5 has dark leading digits
        {0x4C8, 0x7E}, {0x5C8, 0x6E}, {0x6C8, 0x08}, {0x7C8, 0x00},  // -56
        {0x480, 0x7F}, {0x580, 0x3B}, {0x680, 0x41}, {0x780, 0x08},  // -128
        {0x4FF, 0x41}, {0x5FF, 0x08}, {0x47F, 0x43}, {0x57F, 0x3B},  // -1; 127
        {0x8AB, 0x00}, {0x9AB, 0x7C}, {0xAAB, 0x5F}, {0xBAB, 0x00},  // hex AB
        {0x900, 0x77}, {0xA00, 0x77},                                // hex 00
        {0xC41, 0x00}, {0xD41, 0x5F}, {0xE41, 0x00}, {0xF41, 0x00},  // the character A
        {0xD61, 0x5F}, {0xD51, 0xF7}, {0xD2E, 0x80}, {0xD5F, 0x20},  // a, Q, ".", "_"
        {0xD7E, 0x19}, {0xD20, 0x00}, {0xD7F, 0x00}, {0xDC8, 0x00},  // "~", blank, 127, 200
    };
    for (const Byte& b : kBytes) EXPECT_EQ(rom[b.address], b.value) << "address " << std::hex << b.address;
}

// A directory named d.rom blocks the text image, so d.bin is never created. With /dev/full at
// e.bin the run reaches its last block before the write fails.
TEST(DigitRom, FileThatCannotBeCreatedOrWritten) {
    testsupport::TempDir dir;
    std::filesystem::create_directory(dir / "d.rom");
    auto run = trelvan({"/d", "d"}, dir.path);
    EXPECT_EQ(run.out, "Trelvan for Velkor\nGenerating Digit Rom\n   to d\nERROR: Cannot create d.rom\n");
    EXPECT_EQ(run.status, 1);
    EXPECT_FALSE(std::filesystem::exists(dir / "d.bin"));

    std::filesystem::create_symlink("/dev/full", dir / "e.bin");
    run = trelvan({"/d", "e"}, dir.path);
    EXPECT_TRUE(run.out.ends_with("   Ascii\nERROR: Cannot write e.bin\n")) << run.out;
    EXPECT_EQ(run.status, 1);
}

}  // namespace
