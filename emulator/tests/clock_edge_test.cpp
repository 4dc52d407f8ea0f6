#include "machine_fixture.h"

#include <gtest/gtest.h>

namespace {

using namespace sig;

// After a reset the next tick decodes micro-step 0 of IR 0; these tests put the word there.
std::unique_ptr<Emulator> machineWithFirstWord(uint32_t word) {
    auto emu = resetEmulator();
    setStep(*emu, 0, 0, word);
    return emu;
}

TEST(ClockEdge, NoSignalsDriveZeroAndLoadNothing) {
    auto emu = machineWithFirstWord(0);
    emu->cpu.BUS = 0x55;
    emu->cpu.A = 7;
    emu->cpu.PC = 9;  // the reset put 0; make sure nothing writes it back
    clockTick(*emu);
    EXPECT_FALSE(emu->clockLevel);
    EXPECT_EQ(emu->cpu.step, 0);
    EXPECT_EQ(emu->signals.signalText, "");
    EXPECT_EQ(emu->cpu.BUS, 0);
    clockTick(*emu);
    EXPECT_TRUE(emu->clockLevel);
    EXPECT_EQ(emu->cpu.A, 7);
    EXPECT_EQ(emu->cpu.PC, 9);
    EXPECT_EQ(emu->cpu.IR, 0);
}

TEST(ClockEdge, LastBusDriverWins) {
    struct Case {
        uint32_t word;
        const char* text;
        uint8_t bus;
    };
    // PC 0x11, RAM(MAR) 0x22, A 0x33, B 0x44, D 0x55, O 0x66, P 0x77; ALU = A + B = 0x77 + 1.
    const Case cases[] = {
        {PO, "PO ", 0x77},
        {CO | AO, "CO AO ", 0x33},
        {RO | kAdd | EC | EO, "RO E0 E1 EC EO ", 0x78},
        {PO | kAdd | EC | EO, "PO E0 E1 EC EO ", 0x78},
        {CO | RO | AO | BO | DO | OO, "CO RO AO BO DO OO ", 0x66},
        {CO | RO, "CO RO ", 0x22},
        {CO, "CO ", 0x11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto emu = machineWithFirstWord(c.word);
        emu->cpu.PC = 0x11;
        emu->cpu.MAR = 0x80;
        emu->ram[0x80] = 0x22;
        emu->cpu.A = 0x33;
        emu->cpu.B = 0x44;
        emu->cpu.D = 0x55;
        emu->cpu.O = 0x66;
        emu->cpu.P = 0x77;
        clockTick(*emu);
        EXPECT_EQ(emu->signals.signalText, c.text);
        EXPECT_EQ(emu->cpu.BUS, c.bus);
    }
}

TEST(ClockEdge, HaltKeepsTheOtherSignalsTheBusAndTheStep) {
    auto emu = resetEmulator();
    setStep(*emu, 0, 0, PO | AI | kAdd);
    setStep(*emu, 0, 1, HLT | CO | OI | BO | E2);
    emu->cpu.P = 0x21;
    emu->cpu.B = 0x03;
    microStep(*emu);  // PO AI with an add: A = 0x21, ALU = 0x24 after the high phase
    ASSERT_EQ(emu->cpu.ALU, 0x24);
    clockTick(*emu);
    EXPECT_TRUE(emu->signals.HLT);
    EXPECT_EQ(emu->signals.signalText, "HLT ");
    EXPECT_EQ(emu->cpu.step, 1);
    EXPECT_EQ(emu->controlWord, HLT | CO | OI | BO | E2);
    EXPECT_TRUE(emu->signals.PO && emu->signals.AI && emu->signals.E0 && emu->signals.E1);
    EXPECT_FALSE(emu->signals.CO || emu->signals.OI || emu->signals.BO || emu->signals.E2);
    EXPECT_EQ(emu->cpu.BUS, 0x21);
    EXPECT_EQ(emu->cpu.ALU, 0x24);
    // Halted: the clock stays low and every tick repeats the low phase on the same step.
    for (int i = 0; i < 3; ++i) clockTick(*emu);
    EXPECT_FALSE(emu->clockLevel);
    EXPECT_EQ(emu->cpu.step, 1);
    EXPECT_EQ(emu->cpu.A, 0x21);
    EXPECT_EQ(emu->cpu.O, 0);

    // A reset ends the halt and clears HLT alone of the decoded signals.
    resetMachine(*emu);
    EXPECT_FALSE(emu->signals.HLT);
    EXPECT_TRUE(emu->signals.PO && emu->signals.AI);
    EXPECT_EQ(emu->signals.signalText, "HLT ");
    clockTick(*emu);
    EXPECT_EQ(emu->cpu.step, 0);
    EXPECT_EQ(emu->signals.signalText, "AI PO E0 E1 ");
}

TEST(ClockEdge, ProgramCounterCountJumpAndWrap) {
    auto emu = machineWithFirstWord(CE | J | PO);
    emu->cpu.P = 0x42;
    microStep(*emu);
    EXPECT_EQ(emu->cpu.PC, 0x42);  // J after CE wins

    emu = machineWithFirstWord(CE);
    emu->cpu.PC = 255;
    microStep(*emu);
    EXPECT_EQ(emu->cpu.PC, 0);
}

TEST(ClockEdge, MemoryInAndRamInStoreTheBusAtItsOwnAddress) {
    auto emu = machineWithFirstWord(PO | MI | RI);
    emu->cpu.P = 0x40;
    emu->cpu.MAR = 0x10;
    microStep(*emu);
    EXPECT_EQ(emu->cpu.MAR, 0x40);
    EXPECT_EQ(emu->ram[0x40], 0x40);
    EXPECT_EQ(emu->ram[0x10], 0);
}

TEST(ClockEdge, InstructionInChangesTheBlockOfTheNextStep) {
    auto emu = resetEmulator();
    setStep(*emu, 0, 2, PO | II);
    emu->cpu.P = 0x12;
    emu->cpu.step = 1;
    emu->clockLevel = true;
    microStep(*emu);
    ASSERT_EQ(emu->cpu.IR, 0x12);
    clockTick(*emu);
    EXPECT_EQ(emu->cpu.step, 3);
    EXPECT_EQ(controlRomAddress(*emu), 0x12u * 128 + 3 * 8);
}

TEST(ClockEdge, StepWrapsAfterFiveAndTheHighestAddressIs32687) {
    auto emu = resetEmulator();
    emu->cpu.IR = 255;
    emu->CF = emu->ZF = emu->OF = 1;
    setWordAt(*emu, 32687, 0x123456);
    emu->cpu.step = 4;
    clockTick(*emu);
    EXPECT_EQ(emu->cpu.step, 5);
    EXPECT_EQ(controlRomAddress(*emu), 32687u);
    EXPECT_EQ(emu->controlWord, 0x123456u);
    microStep(*emu);
    EXPECT_EQ(emu->cpu.step, 0);
}

TEST(ClockEdge, AluRunsOnceWithEoAndAgainWithoutIt) {
    // E bits, EO and AI: one low-phase evaluation; A takes it, the ALU keeps the old sum.
    auto emu = machineWithFirstWord(kAdd | EO | AI);
    emu->cpu.A = 1;
    emu->cpu.B = 2;
    microStep(*emu);
    EXPECT_EQ(emu->cpu.A, 3);
    EXPECT_EQ(emu->cpu.ALU, 3);

    // E bits and AI without EO: evaluated again with the new A; the flags do not latch next.
    emu = resetEmulator();
    setStep(*emu, 0, 0, PO | AI | kAdd);
    emu->cpu.P = 0xFF;
    emu->cpu.A = 1;
    emu->cpu.B = 1;
    emu->CF = 0;
    clockTick(*emu);
    EXPECT_EQ(emu->cpu.ALU, 2);
    clockTick(*emu);
    EXPECT_EQ(emu->cpu.ALU, 0);  // 0xFF + 1
    EXPECT_EQ(emu->aluCarry, 1);
    clockTick(*emu);
    EXPECT_EQ(emu->CF, 0);
    EXPECT_EQ(emu->ZF, 0);
}

TEST(ClockEdge, EoWithoutSelectLatchesTheLastEvaluationEvenFromAHighPhase) {
    // Step 0 adds in its low phase (1 + 0x80: overflow only) and again in its high phase with
    // the new A (0x80 + 0x80: carry and zero); step 1 drives that result with EO alone.
    auto emu = resetEmulator();
    setStep(*emu, 0, 0, PO | AI | kAdd);
    setStep(*emu, 0, 1, EO);
    emu->cpu.A = 0x01;
    emu->cpu.B = 0x80;
    emu->cpu.P = 0x80;
    microStep(*emu);
    clockTick(*emu);
    EXPECT_EQ(emu->CF + emu->ZF + emu->OF, 0);  // step 0 had no EO
    EXPECT_EQ(emu->cpu.BUS, 0x00);
    clockTick(*emu);
    clockTick(*emu);
    EXPECT_EQ(emu->CF, 1);
    EXPECT_EQ(emu->ZF, 1);
    EXPECT_EQ(emu->OF, 0);
    EXPECT_EQ(controlRomAddress(*emu), 2u * 8 + 4 + 2);
}

TEST(ClockEdge, AllSignalsButHaltMakeThe62CharacterText) {
    auto emu = machineWithFirstWord(0x7FFFFC);
    clockTick(*emu);
    const std::string expected = "CE CO J MI II RO RI AI AO BI BO DI DO OI OO PO E0 E1 E2 EC EO ";
    EXPECT_EQ(expected.size(), 62u);
    EXPECT_EQ(emu->signals.signalText, expected);
}

TEST(ClockEdge, FlagsLatchAtTheNextStepAndAgainAfterAReset) {
    auto emu = resetEmulator();
    setStep(*emu, 0, 0, kAdd | EO);  // 0x80 + 0x80: carry and zero
    setStep(*emu, 0, 1, 0);
    emu->cpu.A = 0x80;
    emu->cpu.B = 0x80;
    microStep(*emu);
    EXPECT_EQ(emu->CF + emu->ZF + emu->OF, 0);
    clockTick(*emu);  // micro-step 1 is addressed with the new flags already
    EXPECT_EQ(emu->CF, 1);
    EXPECT_EQ(emu->ZF, 1);
    EXPECT_EQ(emu->OF, 0);
    EXPECT_EQ(controlRomAddress(*emu), 1u * 8 + 4 + 2);

    // The reset clears the flags, but EO is still the last decoding's: the first tick takes
    // the ALU outputs back.
    emu = resetEmulator();
    setStep(*emu, 0, 0, kAdd | EO);
    emu->cpu.A = 0x80;
    emu->cpu.B = 0x80;
    microStep(*emu);
    resetMachine(*emu);
    EXPECT_EQ(emu->CF, 0);
    clockTick(*emu);
    EXPECT_EQ(emu->CF, 1);
    EXPECT_EQ(emu->ZF, 1);
    EXPECT_EQ(controlRomAddress(*emu), 4u + 2);
}

}  // namespace
