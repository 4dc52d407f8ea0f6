// One program run on the machine and what the registers, the output register and RAM must hold
// once it has halted.
#pragma once

#include "road.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct MachineCase {
    std::string name{};
    std::string source{};  // assembly source, or the name of an example in examples/
    uint8_t input = 0;   // the input register P (IN)
    uint8_t A = 0, B = 0, D = 0, O = 0;
    uint8_t CF = 0, ZF = 0, OF = 0;
    std::vector<uint8_t> outputs{};                 // every value loaded into O, in order
    std::vector<std::pair<uint8_t, uint8_t>> ram{};  // address, value
};

inline void PrintTo(const MachineCase& c, std::ostream* os) { *os << c.name; }
inline std::string caseName(const testing::TestParamInfo<MachineCase>& info) { return info.param.name; }

inline void expectFinalState(const MachineCase& c, const road::MachineRun& run) {
    ASSERT_TRUE(run.halted) << "no halt within " << run.ticks << " ticks";
    const Emulator& emu = *run.emu;
    EXPECT_EQ(emu.cpu.A, c.A);
    EXPECT_EQ(emu.cpu.B, c.B);
    EXPECT_EQ(emu.cpu.D, c.D);
    EXPECT_EQ(emu.cpu.O, c.O);
    EXPECT_EQ(emu.CF, c.CF);
    EXPECT_EQ(emu.ZF, c.ZF);
    EXPECT_EQ(emu.OF, c.OF);
    EXPECT_EQ(run.outputs, c.outputs);
    for (const auto& [address, value] : c.ram) EXPECT_EQ(emu.ram[address], value) << "RAM " << int(address);
    // An instruction that took one byte too many or too few makes the next fetch land inside an
    // entry, even where the stray byte then runs as a harmless NOP.
    ASSERT_FALSE(run.entries.empty());
    ASSERT_FALSE(run.fetchedFrom.empty());
    for (const uint8_t address : run.fetchedFrom) {
        ASSERT_TRUE(run.entries.count(address)) << "opcode fetched from " << int(address) << ", inside an entry";
    }
    EXPECT_EQ(emu.cpu.PC, uint8_t(run.fetchedFrom.back() + 1)) << "END halts with PC just past its own byte";
}
