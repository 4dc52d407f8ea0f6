// Dispatch of the real trelvan: which generator a command line chooses and which files it names.
#include "rom_fixtures.h"

#include <gtest/gtest.h>

namespace {

using namespace romtest;

// The whole console output of a run that chooses no generator: the banner, then the usage text.
const std::string kUsage =
    "Trelvan for Velkor\n"
    "Usage: trelvan /control [/com#] <in-filename>\n"
    "       trelvan /digit [/com#] [<out-filename>]\n"
    "\n"
    "         /control = generate microcode ROMs\n"
    "         /digit   = generate digits ROM\n"
    "         /com#    = send binary format to COM#\n";

struct DispatchCase {
    const char* name;
    std::vector<std::string> args;
    std::string consoleStart;          // empty: the usage text, exit status 1, no file written
    std::vector<std::string> written;  // files the run creates
};

// Lets the test framework show a failing case by its name instead of its bytes.
void PrintTo(const DispatchCase& c, std::ostream* os) { *os << c.name; }

// The start of a control run's output from micro.vk, up to its first image name; compared only as
// a prefix.
const std::string kMicro = "Trelvan for Velkor\nGenerating MicroCode Roms\n from micro.vk\n   to micro0\n";
const std::string kDigits = "Trelvan for Velkor\nGenerating Digit Rom\n   to ";
const std::vector<std::string> kMicroImages = {"micro0.rom", "micro1.rom", "micro2.rom",
                                               "micro0.bin", "micro1.bin", "micro2.bin"};

const DispatchCase kCases[] = {
    {"NoArguments", {}, "", {}},
    {"ControlSwitchWithoutName", {"/control"}, "", {}},
    {"NameWithoutGenerator", {"micro.vk"}, "", {}},
    {"CompileNamesThePortComp", {"/compile", "micro"}, "", {}},
    {"NameThatCannotStartAFileName", {"/c", "\\micro"}, "", {}},
    {"DigitWithoutName", {"/digit"}, kDigits + "Digits\n", {"Digits.rom", "Digits.bin"}},
    {"DigitNameLosesItsExtension", {"/digit", "out.dat"}, kDigits + "out\n", {"out.rom", "out.bin"}},
    {"DigitNameWithoutExtension", {"-D", "prog"}, kDigits + "prog\n", {"prog.rom", "prog.bin"}},
    {"DigitNameCutAtTheLastDot", {"/dig", "a.b.c"}, kDigits + "a.b\n", {"a.b.rom", "a.b.bin"}},
    {"LastGeneratorSwitchWins", {"/d", "/c", "micro"}, kMicro, kMicroImages},
    {"UnknownSwitchIgnored", {"/x", "micro.vk", "/c"}, kMicro, kMicroImages},
    {"BlankArgumentsAndBlanksAroundTheName", {"  ", "/Cxyz", "  micro  "}, kMicro, kMicroImages},
    {"LaterNameReplacesEarlier", {"/c", "other", "micro"}, kMicro, kMicroImages},
    {"SourceNameCutAtTheLastDot",
     {"-c", "a.b.c"},
     "Trelvan for Velkor\nGenerating MicroCode Roms\n from a.b.c\n   to a.b0\n      a.b1\n      a.b2\n",
     {"a.b0.rom", "a.b1.rom", "a.b2.rom", "a.b0.bin", "a.b1.bin", "a.b2.bin"}},
};

class Dispatch : public testing::TestWithParam<DispatchCase> {};

TEST_P(Dispatch, ChoosesTheGenerator) {
    testsupport::TempDir dir;
    // A one-line source suffices: the walk fills every other address with default or copied words,
    // and the run ends with "done".
    const std::string source = vkLine("00", "0", "***", "280000");
    testsupport::writeFile(dir / "micro.vk", source);
    testsupport::writeFile(dir / "a.b.c", source);
    auto run = trelvan(GetParam().args, dir.path);
    // Collects the files the run created, skipping the two sources written above; both lists are
    // sorted, so creation order does not matter.
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path)) {
        std::string name = entry.path().filename().string();
        if (name != "micro.vk" && name != "a.b.c") files.push_back(name);
    }
    std::sort(files.begin(), files.end());
    std::vector<std::string> written = GetParam().written;
    std::sort(written.begin(), written.end());
    EXPECT_EQ(files, written);
    if (GetParam().consoleStart.empty()) {
        EXPECT_EQ(run.out, kUsage);
        EXPECT_EQ(run.status, 1);
    } else {
        // Only the start is compared, since the instruction listing follows; a successful run must
        // end with "done" and exit status 0.
        EXPECT_EQ(run.out.substr(0, GetParam().consoleStart.size()), GetParam().consoleStart);
        EXPECT_TRUE(run.out.ends_with("\ndone\n")) << run.out;
        EXPECT_EQ(run.status, 0);
    }
}

// Each case's name becomes its test name, so the names must be unique and valid identifiers.
INSTANTIATE_TEST_SUITE_P(Arguments, Dispatch, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<DispatchCase>& info) { return info.param.name; });

}  // namespace
