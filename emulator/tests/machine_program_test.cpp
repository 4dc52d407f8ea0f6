// A hand-made control store with fetch, load, add, output, jumps and halt, running a small
// count-down program on the engine alone.
#include "machine_fixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace sig;

enum Opcode : uint8_t { kNop = 0, kLoad = 1, kAddMem = 2, kOut = 3, kJump = 4, kHalt = 5, kJumpZero = 6 };

constexpr int kZeroFlag = 2;  // the ZF bit of the control ROM address

void writeMicrocode(Emulator& emu) {
    for (int op = 0; op <= kJumpZero; ++op) {
        // Every block starts with the fetch of the next instruction: IR changes at step 1's
        // rising edge, so steps 2 to 5 come from the new opcode's block.
        setStep(emu, op, 0, CO | MI);
        setStep(emu, op, 1, RO | II | CE);
    }
    const uint32_t operandAddress[] = {CO | MI, RO | MI | CE};
    for (int op : {kLoad, kAddMem}) {
        setStep(emu, op, 2, operandAddress[0]);
        setStep(emu, op, 3, operandAddress[1]);
    }
    setStep(emu, kLoad, 4, RO | AI);
    setStep(emu, kAddMem, 4, RO | BI);
    setStep(emu, kAddMem, 5, kAdd | EO | AI);
    setStep(emu, kOut, 2, AO | OI);
    setStep(emu, kJump, 2, CO | MI);
    setStep(emu, kJump, 3, RO | J);
    setStep(emu, kHalt, 2, HLT);
    setStep(emu, kJumpZero, 2, CO | MI);
    for (int flags = 0; flags < 8; ++flags)
        setWordAt(emu, kJumpZero * 128 + 3 * 8 + flags, (flags & kZeroFlag) ? (RO | J) : CE);
}

TEST(MachineProgram, CountsDownToZeroAndHalts) {
    auto emu = resetEmulator();
    writeMicrocode(*emu);
    const uint8_t program[] = {
        kLoad, 0x10,     // 0: A = [10]
        kAddMem, 0x11,   // 2: A = A + [11]  (adds 0xFF: minus one)
        kOut,            // 4: O = A
        kJumpZero, 0x09, // 5: to 9 when zero
        kJump, 0x02,     // 7: loop
        kHalt,           // 9
    };
    std::copy(std::begin(program), std::end(program), emu->ram.begin());
    emu->ram[0x10] = 3;
    emu->ram[0x11] = 0xFF;

    std::vector<int> outputs;
    int ticks = 0;
    while (!emu->signals.HLT && ticks < 1000) {
        clockTick(*emu);
        ++ticks;
        if (emu->clockLevel && emu->signals.OI) outputs.push_back(emu->cpu.O);
    }
    ASSERT_TRUE(emu->signals.HLT);
    EXPECT_EQ(outputs, (std::vector<int>{2, 1, 0}));
    EXPECT_EQ(emu->cpu.A, 0);
    EXPECT_EQ(emu->cpu.PC, 10);
    EXPECT_EQ(emu->cpu.IR, kHalt);
    EXPECT_EQ(emu->ZF, 1);
    EXPECT_EQ(emu->CF, 1);  // 1 + 0xFF carried out
    // Opcode 0's first fetch (two micro-steps), then instructions of six micro-steps each (load,
    // three rounds of add, out and jump-if-zero, two jumps back), then the halt's low phase.
    EXPECT_EQ(ticks, 4 + (1 + 3 * 3 + 2) * 12 + 1);
}

}  // namespace
