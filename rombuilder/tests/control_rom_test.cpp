// The real trelvan on small microcode sources: console output and all six images, byte for byte.
#include "rom_fixtures.h"

#include <gtest/gtest.h>

#include "text_format.h"

#include <algorithm>
#include <functional>

namespace {

using namespace romtest;

// One end-to-end run: source becomes micro.vk, console is compared after controlHeader, and images
// is only called inside the test, so each run builds its own expected words.
struct GenerationCase {
    const char* name;
    std::string source;
    std::string console;  // everything after the five name lines
    int status;
    std::function<ExpectedRoms()> images;
};

// Every opcode absent from the source is a copy of opcode 00.
ExpectedRoms copiesOfOpcode00(ExpectedRoms roms, const std::vector<int>& present, int lastOpcode = 255) {
    // Stops at lastOpcode inclusive. An ExpectedRoms shorter than 256 opcodes needs a smaller
    // value to keep the copies inside its vector, as FlagsErrorAtALaterOpcode passes 1E for its
    // 3968 words.
    for (int op = 1; op <= lastOpcode; ++op) {
        // Copies the whole 128-word block of opcode 00 (16 steps by 8 flag values). Callers set
        // opcode 00 first, so the copies carry its final words.
        if (std::find(present.begin(), present.end(), op) == present.end()) roms.copyOpcode(0, op);
    }
    return roms;
}

// One pattern per micro-step 0 to 7, covering each choice of which of the three flag columns are
// 0.
constexpr const char* kPatterns[8] = {"***", "**0", "*0*", "0**", "*00", "00*", "0*0", "000"};
// A group takes two to the power of its 0 columns lines: one for ***, two for a single 0, four for
// two, eight for 000.
constexpr int kPatternLines[8] = {1, 2, 2, 2, 4, 4, 4, 8};
// The line serving each flag value, CF the most significant flag bit.
constexpr int kServing[8][8] = {{1, 1, 1, 1, 1, 1, 1, 1}, {1, 2, 1, 2, 1, 2, 1, 2}, {1, 1, 2, 2, 1, 1, 2, 2},
                                {1, 1, 1, 1, 2, 2, 2, 2}, {1, 2, 3, 4, 1, 2, 3, 4}, {1, 1, 2, 2, 3, 3, 4, 4},
                                {1, 2, 1, 2, 3, 4, 3, 4}, {1, 2, 3, 4, 5, 6, 7, 8}};

// Joins the hex2 forms of three bytes into the word argument vkLine splits into nibble columns.
std::string hexWord(int b0, int b1, int b2) { return hex2(b0) + hex2(b1) + hex2(b2); }

// Only the first line of a group carries the pattern; the rest are ***. Each word holds the step
// in byte 0 and the line's 1-based number n in byte 2, so an image word tells which line served
// that flag value.
std::string flagPatternSource() {
    std::string source;
    for (int step = 0; step < 8; ++step) {
        for (int n = 1; n <= kPatternLines[step]; ++n) {
            source += vkLine("00", std::to_string(step), n == 1 ? kPatterns[step] : "***", hexWord(step, 0, n));
        }
    }
    return source;
}

// Step 5 (00*) at flag value 6, binary 110, is served by kServing[5][6] = 4, so address(0, 5, 6) =
// 46 must hold 05 00 04. Steps 8 to 15 keep the default word.
ExpectedRoms flagPatternImages() {
    ExpectedRoms roms;
    for (int step = 0; step < 8; ++step) {
        for (int f = 0; f < 8; ++f) roms.words[address(0, step, f)] = word(step << 16 | kServing[step][f]);
    }
    return copiesOfOpcode00(roms, {0});
}

// Every opcode with six micro-steps of its own words, none of them driving the bus twice.
Word completeWord(int op, int step) {
    return {static_cast<uint8_t>(0x40 | step), static_cast<uint8_t>(op & 0x80), static_cast<uint8_t>(op & 0x7F)};
}

// Six lines for each of the 256 opcodes, so none is absent and none is copied from opcode 00;
// steps 6 to 15 keep the default word.
std::string completeSource() {
    std::string source = "; every opcode\n";
    for (int op = 0; op < 256; ++op) {
        for (int step = 0; step < 6; ++step) {
            Word w = completeWord(op, step);
            source += vkLine(hex2(op), std::to_string(step), "***", hexWord(w[0], w[1], w[2]));
        }
    }
    return source;
}

std::vector<int> allOpcodes() {
    std::vector<int> all(256);
    for (int op = 0; op < 256; ++op) all[op] = op;
    return all;
}

// Fetch steps 0 and 1 of opcode 00, shared by several cases; their words reach the images
// unchanged.
const std::string kFetch0 = vkLine("00", "0", "***", "280000");
const std::string kFetch1 = vkLine("00", "1", "***", "4A0000");

const GenerationCase kCases[] = {
    {"AbsentOpcodesCopyOpcode00AfterTheDefaultReplacement",
     kFetch0 + vkLine("00", "1", "***", "000000") + vkLine("03", "0", "***", "280000") +
         vkLine("03", "1", "***", "4A0000") + vkLine("03", "2", "***", "008000"),
     listing({0, 3}) + "done\n", 0,
     [] {
         // The source gives 000000 for opcode 00 step 1, yet the image keeps the default 00 00 04
         // there, and the absent opcodes copy that default, not zeros.
         ExpectedRoms roms;
         roms.step(0, 0, word(0x280000));
         roms.step(3, 0, word(0x280000));
         roms.step(3, 1, word(0x4A0000));
         roms.step(3, 2, word(0x008000));
         return copiesOfOpcode00(roms, {0, 3});
     }},
    {"GapInTheMicroStepsTakesTheLaterLine", kFetch0 + kFetch1 + vkLine("00", "3", "***", "008000"),
     listing({0}) + "done\n", 0,
     [] {
         ExpectedRoms roms;
         roms.step(0, 0, word(0x280000));
         roms.step(0, 1, word(0x4A0000));
         // Step 2 has no line of its own, so it takes the word of the step 3 line read next.
         roms.step(0, 2, word(0x008000));
         roms.step(0, 3, word(0x008000));
         return copiesOfOpcode00(roms, {0});
     }},
    {"FirstLineAtMicroStep2FillsThePreviousOpcode",
     kFetch0 + kFetch1 + vkLine("05", "2", "***", "008000") + vkLine("05", "3", "***", "000100"),
     listing({0, 5}) + "done\n", 0,
     [] {
         ExpectedRoms roms;
         roms.step(0, 0, word(0x280000));
         roms.step(0, 1, word(0x4A0000));
         // The opcode 05 line at step 2 fills steps 2 to 15 of opcode 00 and then steps 0 to 2 of
         // opcode 05.
         for (int s = 2; s < 16; ++s) roms.step(0, s, word(0x008000));
         for (int s = 0; s < 3; ++s) roms.step(5, s, word(0x008000));
         roms.step(5, 3, word(0x000100));
         return copiesOfOpcode00(roms, {0, 5});
     }},
    {"EveryFlagPattern", flagPatternSource(), listing({0}) + "done\n", 0, flagPatternImages},
    {"SourceEndingInCommentsStillGivesFullImages", kFetch0 + kFetch1 + "; trailing comment\n\n   \n",
     listing({0}) + "done\n", 0,
     [] {
         ExpectedRoms roms;
         roms.step(0, 0, word(0x280000));
         roms.step(0, 1, word(0x4A0000));
         return copiesOfOpcode00(roms, {0});
     }},
    {"CompleteSource", completeSource(), listing(allOpcodes()) + "done\n", 0,
     [] {
         ExpectedRoms roms;
         for (int op = 0; op < 256; ++op) {
             for (int s = 0; s < 6; ++s) roms.step(op, s, completeWord(op, s));
         }
         // No copiesOfOpcode00 here, since every opcode has lines of its own.
         return roms;
     }},
    {"FlagsErrorAtALaterOpcode", kFetch0 + vkLine("1F", "0", "1**", "000001"),
     listing({0, 0x1F}, 0x1F) + "FLAGS ERROR 1F 0  |1**|\n", 1,
     [] {
         // 3968 words are 31 opcodes of 128, 00 to 1E. Opcode 1F is still listed before the error
         // line, but none of its words are written.
         ExpectedRoms roms(3968);
         roms.step(0, 0, word(0x280000));
         return copiesOfOpcode00(roms, {0}, 0x1E);
     }},
    {"FlagsErrorNamesTheStepBeingGenerated",
     kFetch0 + kFetch1 + vkLine("00", "2", "***", "008000") + vkLine("00", "3", "***", "000100") +
         vkLine("00", "4", "***", "000101") + vkLine("01", "2", "1**", "000001"),
     listing({0}, 0) + "FLAGS ERROR 0  5  |1**|\n", 1,
     [] {
         // 40 words are steps 0 to 4 of opcode 00. The error names opcode 0 step 5, the step being
         // filled when the opcode 01 line arrives, not that line's own 01 and 2.
         ExpectedRoms roms(40);
         roms.step(0, 0, word(0x280000));
         roms.step(0, 1, word(0x4A0000));
         roms.step(0, 2, word(0x008000));
         roms.step(0, 3, word(0x000100));
         roms.step(0, 4, word(0x000101));
         return roms;
     }},
    {"EmptySource", "", listing({0}, 0) + "FLAGS ERROR 0  0  |   |\n", 1, [] { return ExpectedRoms(0); }},
    {"OnlyComments", "; nothing\n\n; here\n", listing({0}, 0) + "FLAGS ERROR 0  0  |   |\n", 1,
     [] { return ExpectedRoms(0); }},
    {"DuplicateOutputInTheFifthLineOfA000Group",
     vkLine("00", "0", "000", "000001") + vkLine("00", "0", "***", "000002") + vkLine("00", "0", "***", "000003") +
         vkLine("00", "0", "***", "000004") + vkLine("00", "0", "***", "220000"),
     listing({0}, 0) + "ERROR: Duplicate outputs on bus (2)\n       IC=00 ST=0 Flags=*** Control=22 00 00\n", 1,
     [] {
         // A 000 group needs eight lines, one per flag value. Words for flag values 0 to 3 come
         // from the first four lines before the fifth, with CO and RO both set, is rejected.
         ExpectedRoms roms(4);
         for (int f = 0; f < 4; ++f) roms.words[f] = word(f + 1);
         return roms;
     }},
    {"FirstLineNotForOpcode00", vkLine("05", "0", "***", "280000"),
     "Instructions: \n   \nERROR: First microcode line is not for opcode 00 (IC=05 ST=0)\n", 1,
     [] { return ExpectedRoms(0); }},
    {"OpcodeAboveFF", kFetch0 + vkLine("1FF", "0", "***", "280000"),
     listing({0}, 0) + "ERROR: Opcode above FF (IC=1FF ST=0)\n", 1,
     [] {
         // Only the eight words of opcode 00 step 0 are written before the 1FF line stops the run.
         ExpectedRoms roms(8);
         roms.step(0, 0, word(0x280000));
         return roms;
     }},
    {"ControlWordByteAboveFF", kFetch0 + "00\t1\t*\t*\t*\tx\t0\t0\t0\t0\t10\t0\n",
     listing({0}, 0) + "ERROR: Control word byte 2 above FF (IC=00 ST=1 Byte=100)\n", 1,
     [] {
         // Columns 10 and 0 give byte 2 the value 100, reported as above FF; the images again stop
         // after step 0.
         ExpectedRoms roms(8);
         roms.step(0, 0, word(0x280000));
         return roms;
     }},
    {"NibbleColumnAboveFThatFitsIsNoError", "00\t0\t*\t*\t*\tx\t0\t0\t0\t0\t0\t1F\n", listing({0}) + "done\n", 0,
     [] {
         ExpectedRoms roms;
         // A low column of 1F under a high column of 0 gives 1F, which fits a byte, so the run
         // succeeds.
         roms.step(0, 0, word(0x00001F));
         return copiesOfOpcode00(roms, {0});
     }},
};

// Lets gtest show a parameter as its case name instead of its raw bytes.
void PrintTo(const GenerationCase& c, std::ostream* os) { *os << c.name; }

class Generation : public testing::TestWithParam<GenerationCase> {};

TEST_P(Generation, ConsoleAndImages) {
    testsupport::TempDir dir;
    testsupport::writeFile(dir / "micro.vk", GetParam().source);
    auto run = trelvan({"/control", "micro"}, dir.path);
    EXPECT_EQ(run.out, controlHeader("micro.vk", "micro") + GetParam().console);
    EXPECT_EQ(run.status, GetParam().status);
    EXPECT_EQ(compareControlRoms(dir.path, "micro", GetParam().images()), "");
}

// Each instance is named after its case, so every name must be unique and a valid gtest
// identifier.
INSTANTIATE_TEST_SUITE_P(Sources, Generation, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<GenerationCase>& info) { return info.param.name; });

// One all-zero line gives 32768 words of 00 00 04. A text image is a 10-byte header, three
// characters per word and a line break after every 64 words: 10 + 98304 + 512 = 98826.
TEST(GenerationFiles, TextImagesBreakAfterEvery64thWord) {
    testsupport::TempDir dir;
    testsupport::writeFile(dir / "m.vk", vkLine("00", "0", "***", "000000"));
    // The source may be named with its .vk; the images still use the base m.
    ASSERT_EQ(trelvan({"/c", "m.vk"}, dir.path).status, 0);
    const std::string rom = testsupport::readFile(dir / "m0.rom");
    ASSERT_EQ(rom.size(), 98826u);
    EXPECT_EQ(rom.substr(0, 10), "v2.0 raw\r\n");
    std::string line;
    for (int i = 0; i < 64; ++i) line += "00 ";
    // A row is 64 entries of two digits and a blank, 192 characters, ended by a bare LF, unlike
    // the header's CR LF.
    EXPECT_EQ(rom.substr(10, 193), line + "\n");
    EXPECT_EQ(rom.back(), '\n');
    // The all-zero word was replaced by the default, so byte 2 is 04 at every address.
    EXPECT_EQ(testsupport::readFile(dir / "m2.rom").substr(10, 6), "04 04 ");
    EXPECT_EQ(testsupport::readBytes(dir / "m2.bin"), std::vector<uint8_t>(32768, 4));
}

// Even with /com3, the missing source is reported before any port line, and no image of that base
// is created or truncated.
TEST(GenerationFiles, MissingSourceLeavesEarlierImagesAlone) {
    testsupport::TempDir dir;
    testsupport::writeFile(dir / "Control0.bin", "earlier");
    auto run = trelvan({"/c", "Control", "/com3"}, dir.path);
    EXPECT_EQ(run.out, controlHeader("Control.vk", "Control") + "ERROR: File Control.vk not found !\n");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(testsupport::readFile(dir / "Control0.bin"), "earlier");
    EXPECT_FALSE(std::filesystem::exists(dir / "Control0.rom"));
}

// A directory named m1.rom cannot be created as a file; the error comes before any listing, and
// m0.bin is never created.
TEST(GenerationFiles, ImageThatCannotBeCreatedOrWritten) {
    testsupport::TempDir dir;
    testsupport::writeFile(dir / "m.vk", kFetch0);
    std::filesystem::create_directory(dir / "m1.rom");
    auto run = trelvan({"/c", "m"}, dir.path);
    EXPECT_EQ(run.out, controlHeader("m.vk", "m") + "ERROR: Cannot create m1.rom\n");
    EXPECT_EQ(run.status, 1);
    EXPECT_FALSE(std::filesystem::exists(dir / "m0.bin"));

    std::filesystem::remove(dir / "m1.rom");
    // /dev/full opens but rejects writes, so the failure is only reported after the complete
    // listing.
    std::filesystem::create_symlink("/dev/full", dir / "m2.bin");
    run = trelvan({"/c", "m"}, dir.path);
    EXPECT_EQ(run.out, controlHeader("m.vk", "m") + listing({0}) + "ERROR: Cannot write m2.bin\n");
    EXPECT_EQ(run.status, 1);
}

}  // namespace
