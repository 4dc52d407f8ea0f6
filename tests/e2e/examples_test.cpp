// The bundled microcode through the real ROM builder, and the example programs through the real
// assembler, run on the emulator's engine.
#include "instruction_table.h"
#include "machine_case.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>

namespace {

// The opcodes that trelvan's listing shows as present: after "Instructions: " come 16 rows,
// each three blanks and then 16 entries of three characters ("1A " or three blanks).
std::set<int> listedOpcodes(const std::string& out) {
    std::set<int> present;
    std::istringstream lines(out);
    std::string line;
    while (std::getline(lines, line) && line != "Instructions: ") {
    }
    for (int row = 0; row < 16 && std::getline(lines, line); ++row) {
        for (int column = 0; column < 16; ++column) {
            const std::string entry = line.substr(3 + 3 * column, 3);
            if (entry != "   ") present.insert(std::stoi(entry, nullptr, 16));
            EXPECT_TRUE(entry == "   " || std::stoi(entry, nullptr, 16) == row * 16 + column) << line;
        }
    }
    return present;
}

TEST(BundledMicrocode, DefinesExactlyTheOpcodesOfTheInstructionTable) {
    testsupport::TempDir dir;
    const std::string out = road::buildControlRoms(dir.path);
    std::set<int> tableOpcodes;
    for (const auto& row : kInstructionTable) tableOpcodes.insert(row.opcode);
    ASSERT_EQ(tableOpcodes.size(), 102u);
    EXPECT_EQ(listedOpcodes(out), tableOpcodes) << out;
    EXPECT_NE(out.find("\ndone\n"), std::string::npos) << out;
}

class ExampleProgram : public testing::TestWithParam<MachineCase> {};

TEST_P(ExampleProgram, RunsToItsExpectedOutput) {
    const MachineCase& c = GetParam();
    const auto& folder = road::sharedRomFolder();
    const std::string source = testsupport::readFile(road::examplesFolder() / (c.source + ".asm"));
    road::assemble(folder, c.source, source);
    const auto run = road::runMachine(folder, c.source + ".bin", c.input);
    expectFinalState(c, run);
}

MachineCase counter() {
    MachineCase c{.name = "counter", .source = "counter"};
    c.A = 16, c.B = 16, c.O = 15, c.CF = 1, c.ZF = 1;
    for (int n = 0; n < 16; ++n) c.outputs.push_back(uint8_t(n));
    return c;
}

MachineCase fibonacci() {
    MachineCase c{.name = "fibonacci", .source = "fibonacci"};
    // 144 + 233 = 377 leaves 121 in A with the carry that ends the loop.
    c.A = 121, c.B = 144, c.D = 144, c.O = 233, c.CF = 1;
    c.outputs = {0, 1, 1, 2, 3, 5, 8, 13, 21, 34, 55, 89, 144, 233};
    c.ram = {{0x0F, 233}};  // the cell newest, right after END
    return c;
}

MachineCase multiply() {
    MachineCase c{.name = "multiply", .source = "multiply"};
    c.A = 0, c.B = 0, c.D = 143, c.O = 143, c.CF = 1, c.ZF = 1;
    for (int n = 1; n <= 11; ++n) c.outputs.push_back(uint8_t(13 * n));
    c.ram = {{0x17, 13}, {0x18, 11}, {0x19, 0}};  // multiplicand, multiplier and the cell count
    return c;
}

INSTANTIATE_TEST_SUITE_P(Examples, ExampleProgram, testing::Values(counter(), fibonacci(), multiply()), caseName);

// END leaves FF in IR, and a reset keeps it: R must start the program again from address 0.
TEST(ResetAfterEnd, RunsTheCounterAgain) {
    const auto& folder = road::sharedRomFolder();
    road::assemble(folder, "counter", testsupport::readFile(road::examplesFolder() / "counter.asm"));
    auto run = road::runMachine(folder, "counter.bin");
    ASSERT_TRUE(run.halted);
    ASSERT_EQ(run.emu->cpu.IR, 0xFF);
    run.outputs.clear();
    road::runFromReset(run);
    expectFinalState(counter(), run);
}

}  // namespace
