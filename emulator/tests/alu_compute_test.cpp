/*
 * Checks aluCompute against a table of operands, operations and EC, and checks that the two unused
 * select codes output 0. Each row starts from a fresh Emulator whose flag outputs hold the
 * opposite of the expected values, so a flag left unwritten fails the test.
 */
#include "emulator.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

enum class Op { Add, Subtract, ReverseSubtract, And, Or, Xor };

// Maps each operation to its three-bit select code and spreads that code over E2, E1 and E0. Add
// is 3, so E1 and E0 are set; And is 6, so E2 and E1 are set.
void select(Emulator& emu, Op op) {
    const int code = op == Op::Add ? 3 : op == Op::Subtract ? 2 : op == Op::ReverseSubtract ? 1
                     : op == Op::And ? 6 : op == Op::Or ? 5 : 4;
    emu.signals.E2 = code & 4;
    emu.signals.E1 = code & 2;
    emu.signals.E0 = code & 1;
}

struct AluRow {
    Op op;
    uint8_t a, b;
    bool ec;
    // carry, zero and overflow are expected as 0 or 1 and are compared with the Emulator's outputs
    // of the same names.
    uint8_t result, carry, zero, overflow;
};

// The worked values, plus the edges: raw -256 in both subtractions, the reverse subtraction's
// overflow always 0, the logic operations' flags only for 0xFF with EC.
const AluRow kRows[] = {
    {Op::Add, 0x10, 0xF0, false, 0x00, 1, 1, 1},
    {Op::Add, 0x80, 0x80, false, 0x00, 1, 1, 0},
    {Op::Add, 0x40, 0x40, false, 0x80, 0, 0, 1},
    {Op::Add, 0x7F, 0x00, true, 0x80, 0, 0, 1},
    {Op::Add, 0xFF, 0xFF, true, 0xFF, 1, 0, 0},
    {Op::Subtract, 0x80, 0x80, true, 0x00, 1, 1, 1},
    {Op::Subtract, 0x80, 0x01, true, 0x7F, 1, 0, 1},
    {Op::Subtract, 0x05, 0x07, true, 0xFE, 0, 0, 0},
    {Op::Subtract, 0x05, 0x05, false, 0xFF, 0, 0, 0},
    {Op::Subtract, 0x00, 0xFF, false, 0x00, 0, 1, 0},
    {Op::Subtract, 0x90, 0x20, true, 0x70, 1, 0, 1},
    {Op::ReverseSubtract, 0x01, 0x03, true, 0x02, 1, 0, 0},
    {Op::ReverseSubtract, 0xFF, 0x00, false, 0x00, 0, 1, 0},
    {Op::ReverseSubtract, 0x80, 0x00, true, 0x80, 0, 0, 0},
    {Op::And, 0xFF, 0xFF, true, 0xFF, 1, 0, 1},
    {Op::And, 0xFF, 0xFF, false, 0xFF, 0, 0, 0},
    {Op::And, 0xF0, 0x3C, true, 0x30, 0, 0, 0},
    {Op::Or, 0x0F, 0xF0, true, 0xFF, 1, 0, 1},
    {Op::Or, 0x00, 0x00, true, 0x00, 0, 1, 0},
    {Op::Xor, 0xAA, 0xAA, true, 0x00, 0, 1, 0},
    {Op::Xor, 0xAA, 0x55, true, 0xFF, 1, 0, 1},
};

// For example, the row 0x40 + 0x40 with Add and no EC expects 0x80 with overflow set but neither
// carry nor zero.
TEST(AluCompute, EveryRowOfTheTable) {
    for (const AluRow& row : kRows) {
        auto emu = std::make_unique<Emulator>();
        // Stale outputs from a previous evaluation must be overwritten.
        emu->aluCarry = !row.carry;
        emu->aluZero = !row.zero;
        emu->aluOverflow = !row.overflow;
        emu->cpu.A = row.a;
        emu->cpu.B = row.b;
        emu->signals.EC = row.ec;
        select(*emu, row.op);
        SCOPED_TRACE(testing::Message() << "op " << static_cast<int>(row.op) << " A " << int(row.a) << " B "
                                        << int(row.b) << " EC " << row.ec);
        EXPECT_EQ(aluCompute(*emu), row.result);
        EXPECT_EQ(emu->aluCarry, row.carry);
        EXPECT_EQ(emu->aluZero, row.zero);
        EXPECT_EQ(emu->aluOverflow, row.overflow);
    }
}

TEST(AluCompute, IdleSelectCodesGiveZeroAndKeepCarryAndOverflow) {
    for (bool all : {false, true}) {  // 0 0 0 with EC alone, and 1 1 1
        auto emu = std::make_unique<Emulator>();
        emu->cpu.A = 0x12;
        emu->cpu.B = 0x34;
        // EC is set only with the 0 0 0 code, which also shows that EC alone selects no operation.
        emu->signals.EC = !all;
        emu->signals.E0 = emu->signals.E1 = emu->signals.E2 = all;
        emu->aluCarry = 1;
        emu->aluOverflow = 1;
        EXPECT_EQ(aluCompute(*emu), 0);
        EXPECT_EQ(emu->aluZero, 1);
        EXPECT_EQ(emu->aluCarry, 1);
        EXPECT_EQ(emu->aluOverflow, 1);
        // A second evaluation with the flags cleared shows that carry and overflow are kept, not
        // forced to 1.
        emu->aluCarry = 0;
        emu->aluOverflow = 0;
        aluCompute(*emu);
        EXPECT_EQ(emu->aluCarry, 0);
        EXPECT_EQ(emu->aluOverflow, 0);
    }
}

}  // namespace
