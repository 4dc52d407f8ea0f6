/*
 * Table-driven tests of readToolArguments, deriveSourceNames, baseNameOf and recordFailure. Each
 * ArgsCase gives a command line and the port, the file argument and the switches that the command
 * line must leave in the frame or pass to the tool's handler. Each NamesCase gives a name and a
 * default extension, together with the expected source file and base name.
 */
#include "tool_frame.h"

#include <gtest/gtest.h>

namespace {

struct ArgsCase {
    std::vector<std::string> args;
    std::string comPort;
    std::string fileArg;
    std::vector<std::string> switches;  // what the tool's own handler received
};

// gtest calls this overload to show a failing case by its arguments.
void PrintTo(const ArgsCase& c, std::ostream* os) {
    for (const auto& a : c.args) *os << '[' << a << ']';
}

class ReadToolArgumentsTest : public ::testing::TestWithParam<ArgsCase> {};

TEST_P(ReadToolArgumentsTest, SetsPortFileAndSwitches) {
    const ArgsCase& c = GetParam();
    ToolFrame frame;
    std::vector<std::string> seen;
    // The handler records every argument passed on to it, in order, so that the cases can compare
    // the whole sequence.
    readToolArguments(frame, c.args, [&](const std::string& arg) { seen.push_back(arg); });
    EXPECT_EQ(frame.comPort, c.comPort);
    EXPECT_EQ(frame.fileArg, c.fileArg);
    EXPECT_EQ(seen, c.switches);
}

// The port switch keeps one character after COM, so "/COM12" gives COM1 and "/compile" gives COMP.
// A later port switch or file argument replaces an earlier one. Blanks around an argument are
// trimmed. Arguments that start with a backslash or with several other characters are dropped.
INSTANTIATE_TEST_SUITE_P(
    CommandLines, ReadToolArgumentsTest,
    ::testing::Values(
        ArgsCase{{"/com3"}, "COM3", "", {}},
        ArgsCase{{"-Com7"}, "COM7", "", {}},
        ArgsCase{{"/COM12"}, "COM1", "", {}},
        ArgsCase{{"/com"}, "COM", "", {}},
        ArgsCase{{"/comx"}, "COMX", "", {}},
        ArgsCase{{"/compile"}, "COMP", "", {}},
        ArgsCase{{"-cOm5"}, "COM5", "", {}},
        ArgsCase{{"/com1", "/com2"}, "COM2", "", {}},
        ArgsCase{{"a.vk", "b.vk"}, "", "b.vk", {}},
        ArgsCase{{"  prog  "}, "", "prog", {}},
        ArgsCase{{"\\tmp\\x"}, "", "", {}},
        ArgsCase{{"C:\\tmp\\x"}, "", "C:\\tmp\\x", {}},
        ArgsCase{{"~x", "[y", "*z"}, "", "", {}},
        ArgsCase{{"!a", "`b", "'c", ".d"}, "", ".d", {}},
        // A TAB is not a blank: it stays, and the argument begins with a character outside the 48.
        ArgsCase{{"\tprog"}, "", "", {}},
        // Blanks only and the empty argument are switches, never the port switch.
        ArgsCase{{"   ", ""}, "", "", {"", ""}},
        ArgsCase{{" /control ", "-D", "/co"}, "", "", {"/control", "-D", "/co"}},
        ArgsCase{{"/com3", "prog.asm", "/20"}, "COM3", "prog.asm", {"/20"}}));

struct NamesCase {
    std::string name, ext, sourceFile, baseName;
};

void PrintTo(const NamesCase& c, std::ostream* os) { *os << c.name << ' ' << c.ext; }

class DeriveSourceNamesTest : public ::testing::TestWithParam<NamesCase> {};

TEST_P(DeriveSourceNamesTest, CutsAtTheLastDot) {
    const NamesCase& c = GetParam();
    SourceNames names = deriveSourceNames(c.name, c.ext);
    EXPECT_EQ(names.sourceFile, c.sourceFile);
    EXPECT_EQ(names.baseName, c.baseName);
}

// A name that has a dot keeps its own extension, and the base name is cut at the last dot anywhere
// in it, even inside a folder part: "old.dir\prog" gives "old".
INSTANTIATE_TEST_SUITE_P(Names, DeriveSourceNamesTest,
                         ::testing::Values(NamesCase{"prog", ".asm", "prog.asm", "prog"},
                                           NamesCase{"prog.txt", ".asm", "prog.txt", "prog"},
                                           NamesCase{"a.b.c", ".asm", "a.b.c", "a.b"},
                                           NamesCase{"old.dir\\prog", ".asm", "old.dir\\prog", "old"},
                                           NamesCase{"..\\src\\prog", ".vk", "..\\src\\prog", "."}));

TEST(BaseNameOf, NeverAddsAnExtension) {
    EXPECT_EQ(baseNameOf("Digits"), "Digits");
    EXPECT_EQ(baseNameOf("a.b.c"), "a.b");
    EXPECT_EQ(baseNameOf("x.rom"), "x");
}

TEST(RecordFailure, KeepsTheFirstDescriptionAndTheNewestNumber) {
    ToolFrame frame;
    // The description stays "first" while the number moves to 5.
    recordFailure(frame, 2, "first");
    recordFailure(frame, 5, "second");
    EXPECT_EQ(frame.lastError, 5);
    EXPECT_EQ(frame.lastErrorWhat, "first");
    // A number of 0 still leaves lastError nonzero, so the failure is not lost.
    recordFailure(frame, 0, "zero still counts");
    EXPECT_NE(frame.lastError, 0);
    // A number whose low 16 bits are all zero must not read as "no failure".
    ToolFrame wide;
    recordFailure(wide, 0x10000, "wide number");
    EXPECT_NE(wide.lastError, 0);
}

}  // namespace
