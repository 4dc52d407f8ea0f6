// Uploads of the real trelvan to the pseudo-terminal programmer.
#include "fake_programmer.h"
#include "rom_fixtures.h"

#include <gtest/gtest.h>

namespace {

using namespace romtest;
using testsupport::FakeProgrammer;
using testsupport::UploadUnit;

// Printed after the control or digit header whenever an upload port is given.
const std::string kPortLine = "      COM3:115200,N,8,1,BIN\n";

// Opcode 00's fetch steps go out as eight units each, one per flag value, followed by default
// words 00 00 04 for step 2. C is the command byte of a control upload.
TEST(Upload, ControlWordsGoOutInAddressOrder) {
    testsupport::TempDir dir;
    testsupport::writeFile(dir / "micro.vk", vkLine("00", "0", "***", "280000") + vkLine("00", "1", "***", "4A0000"));
    // Silent after 20 units, so the run ends at the 21st with the images written up to it.
    FakeProgrammer device({.answerFirstUnits = 20});
    auto run = trelvan({"/c", "micro", "/com3"}, dir.path, device.environmentFor("COM3"));
    EXPECT_EQ(run.status, 1);
    const std::string start = controlHeader("micro.vk", "micro") + kPortLine + "Instructions: \n";
    EXPECT_EQ(run.out.substr(0, start.size()), start);
    // The error ends the open listing row and stands on a line of its own.
    EXPECT_EQ(run.out.substr(start.size()), "   00 \nERROR: Timeout on COM3\n");

    EXPECT_EQ(device.commandByte(), 'C');
    std::vector<UploadUnit> want(8, UploadUnit{0x28, 0, 0});
    want.resize(16, UploadUnit{0x4A, 0, 0});
    want.resize(21, UploadUnit{0, 0, 4});
    EXPECT_EQ(device.units(), want);

    // The images hold all 21 words, including the one the device left unanswered.
    ExpectedRoms roms(21);
    for (size_t i = 0; i < want.size(); ++i) roms.words[i] = want[i];
    EXPECT_EQ(compareControlRoms(dir.path, "micro", roms), "");
}

// Each digit byte goes out as a unit of three copies. The console names all four blocks even
// though the run stops inside the first.
TEST(Upload, DigitRomUnitsRepeatEachByteAtMostHundredPerSecond) {
    testsupport::TempDir dir;
    FakeProgrammer device({.answerFirstUnits = 40});
    auto run = trelvan({"/d", "/com3"}, dir.path, device.environmentFor("COM3"));
    EXPECT_EQ(run.out, "Trelvan for Velkor\nGenerating Digit Rom\n   to Digits\n" + kPortLine +
                           "Block: \n   Decimal positive\n   Decimal 2-complement\n   Hexadecimal\n   Ascii\n"
                           "ERROR: Timeout on COM3\n");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(device.commandByte(), 'D');

    // The unsigned decimal block begins with the patterns of 0 to 9, then 10 to 40 on digit 0.
    const std::vector<uint8_t> bin = testsupport::readBytes(dir / "Digits.bin");
    ASSERT_EQ(bin.size(), 41u);
    EXPECT_EQ(std::vector<uint8_t>(bin.begin(), bin.begin() + 10),
              (std::vector<uint8_t>{0x77, 0x41, 0x3B, 0x6B, 0x4D, 0x6E, 0x7E, 0x43, 0x7F, 0x6F}));
    std::vector<UploadUnit> want;
    for (uint8_t b : bin) want.push_back({b, b, b});
    EXPECT_EQ(device.units(), want);
    // The text image also stops at the 41st byte.
    EXPECT_EQ(testsupport::readFile(dir / "Digits.rom"), textImage(kDigitRomTextImage, bin));

    const std::vector<double> times = device.unitTimesMs();
    ASSERT_EQ(times.size(), 41u);
    // 41 units give 40 gaps; at least 390 ms across them means close to 10 ms each, at most about
    // a hundred units a second.
    EXPECT_GE(times.back() - times.front(), 390.0);
}

// timeout sends SIGINT after half a second while the programmer keeps answering, and the images
// must end at the words actually produced.
TEST(Upload, InterruptLeavesEveryImageAsFarAsWritten) {
    testsupport::TempDir dir;
    testsupport::writeFile(dir / "micro.vk", vkLine("00", "0", "***", "280000") + vkLine("00", "1", "***", "4A0000"));
    FakeProgrammer device;
    auto run = testsupport::runProgram("/usr/bin/timeout",
                                       {"-s", "INT", "0.5", testsupport::toolPath("trelvan"), "/c", "micro", "/com3"},
                                       dir.path, device.environmentFor("COM3"));
    EXPECT_EQ(run.status, 124);  // timeout's status when it had to stop the run
    const size_t sent = device.units().size();
    ASSERT_GT(sent, 10u);
    // A word goes to the files before it goes to the device.
    const size_t written = testsupport::readBytes(dir / "micro0.bin").size();
    // The word in flight when the signal arrives may already be in the files, so one extra word is
    // allowed.
    EXPECT_TRUE(written == sent || written == sent + 1) << written << " words written, " << sent << " sent";
    ExpectedRoms roms(written);
    // Words 0 to 7 are fetch step 0, 8 to 15 are step 1, and the rest are the default.
    for (size_t i = 0; i < written; ++i) roms.words[i] = word(i < 8 ? 0x280000 : i < 16 ? 0x4A0000 : 0x000004);
    EXPECT_EQ(compareControlRoms(dir.path, "micro", roms), "");
}

// Names the images that must exist holding only their headers: the text header line for .rom and
// nothing for .bin.
struct MissingPortCase {
    const char* name;
    std::vector<std::string> args;
    std::vector<std::string> textImages;
    std::vector<std::string> rawImages;
};

void PrintTo(const MissingPortCase& c, std::ostream* os) { *os << c.name; }

class UploadToMissingPort : public testing::TestWithParam<MissingPortCase> {};

TEST_P(UploadToMissingPort, LeavesHeadersOnly) {
    testsupport::TempDir dir;
    testsupport::writeFile(dir / "micro.vk", vkLine("00", "0", "***", "280000"));
    // VELKOR_COM9 points at a path that does not exist, so opening COM9 fails after the images
    // have been created.
    auto run = trelvan(GetParam().args, dir.path, {{"VELKOR_COM9", (dir / "no-such-device").string()}});
    EXPECT_TRUE(run.out.ends_with("      COM9:115200,N,8,1,BIN\nERROR: COM9 not found!\n")) << run.out;
    EXPECT_EQ(run.status, 1);
    for (const std::string& name : GetParam().textImages) EXPECT_EQ(testsupport::readFile(dir / name), "v2.0 raw\r\n");
    for (const std::string& name : GetParam().rawImages) EXPECT_EQ(testsupport::readFile(dir / name), "");
}

// The digit case gives /com9 before /d, so the options are accepted in either order.
INSTANTIATE_TEST_SUITE_P(Generators, UploadToMissingPort,
                         testing::Values(MissingPortCase{"Control",
                                                         {"/c", "micro", "/com9"},
                                                         {"micro0.rom", "micro1.rom", "micro2.rom"},
                                                         {"micro0.bin", "micro1.bin", "micro2.bin"}},
                                         MissingPortCase{"Digit", {"/com9", "/d"}, {"Digits.rom"}, {"Digits.bin"}}),
                         [](const testing::TestParamInfo<MissingPortCase>& info) { return info.param.name; });

}  // namespace
