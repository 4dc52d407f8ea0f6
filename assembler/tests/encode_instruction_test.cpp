/*
 * Assembles single instruction statements in-process and compares the code placed at address 0
 * with the expected opcode and operand bytes. For a rejected statement it checks that the error is
 * recorded at address 0 and that no code is placed. The cases are grouped by instruction family.
 * In these cases a name operand contributes F0, the placeholder byte used before labels are
 * resolved.
 */
#include "assembler.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

struct StatementCase {
    std::string statement;
    std::optional<std::vector<uint8_t>> bytes;  // nullopt: a syntax error
};

void PrintTo(const StatementCase& c, std::ostream* os) { *os << c.statement; }

class InstructionStatement : public testing::TestWithParam<StatementCase> {};

// Each statement stands alone on an unlabelled line; the bytes are those before the fix-up.
TEST_P(InstructionStatement, AssemblesToTheTableBytes) {
    ToolFrame frame;
    AssemblerState state;
    // Start address 0, so the statement's code lands at codeAt[0].
    prepareAssembly(state, 0);
    assembleText(frame, state, GetParam().statement);
    if (!GetParam().bytes) {
        // errorAddress holds the address of the failing line; -1 below means no error.
        EXPECT_EQ(state.errorAddress, 0);
        EXPECT_TRUE(state.codeAt[0].empty());
        return;
    }
    EXPECT_EQ(state.errorAddress, -1);
    const std::string& code = state.codeAt[0];
    EXPECT_EQ(std::vector<uint8_t>(code.begin(), code.end()), *GetParam().bytes);
}

using B = std::vector<uint8_t>;
constexpr std::nullopt_t kRejected = std::nullopt;

// Operands after NOP and END are ignored, and mnemonics must be upper case.
INSTANTIATE_TEST_SUITE_P(
    NoOperands, InstructionStatement,
    testing::Values(StatementCase{"NOP", B{0x00}}, StatementCase{"NOP A,B", B{0x00}}, StatementCase{"LST", B{0xFC}},
                    StatementCase{"PRG", B{0xFE}}, StatementCase{"END", B{0xFF}}, StatementCase{"END x", B{0xFF}},
                    StatementCase{"nop", kRejected}, StatementCase{"NOPE", kRejected}));

// A register pair takes one byte, and a number, a name or a bracketed operand adds operand bytes,
// with 300 taking two. In "MOV A ,B" the blank makes "A " a name, so the line reads as storing B
// to a memory operand, 4B F0.
INSTANTIATE_TEST_SUITE_P(
    Move, InstructionStatement,
    testing::Values(
        StatementCase{"MOV A,B", B{0x30}}, StatementCase{"MOV B,A", B{0x34}}, StatementCase{"MOV D,PC", B{0x3A}},
        StatementCase{"MOV OUT,D", B{0x3F}}, StatementCase{"mov A,B", kRejected}, StatementCase{"MOV A,A", kRejected},
        StatementCase{"MOV A,5", B{0x2A, 0x05}}, StatementCase{"MOV OUT,'a'", B{0x2E, 0x61}},
        StatementCase{"LEA A,[5]", B{0x2A, 0x05}}, StatementCase{"LEA D,x", B{0x2D, 0xF0}},
        StatementCase{"LEA A,5", kRejected}, StatementCase{"MOV A,[5]", B{0x1A, 0x05}},
        StatementCase{"MOV B,x", B{0x1B, 0xF0}}, StatementCase{"MOV A,[[5]]", B{0xAA, 0x05}},
        StatementCase{"MOV OUT,[x]", B{0xAE, 0xF0}}, StatementCase{"MOV [5],A", B{0x4A, 0x05}},
        StatementCase{"MOV x,IN", B{0x4F, 0xF0}}, StatementCase{"MOV [[5]],PC", B{0xBC, 0x05}},
        StatementCase{"MOV [x],OUT", B{0xBE, 0xF0}}, StatementCase{"MOV A,IN", B{0x40}},
        StatementCase{"MOV OUT,IN", B{0x43}}, StatementCase{"MOV IN,A", kRejected},
        StatementCase{"MOV PC,A", kRejected}, StatementCase{"MOV A", kRejected}, StatementCase{"MOV A ,B", B{0x4B, 0xF0}},
        StatementCase{"MOV A,[B]", kRejected}, StatementCase{"MOV A,\"x\"", kRejected},
        StatementCase{"MOV A,['x']", kRejected}, StatementCase{"MOV [5],5", kRejected},
        StatementCase{"MOV A,300", B{0x2A, 0x01, 0x2C}}, StatementCase{"MOV,A B", kRejected}));

// Only A is accepted as destination. CMB takes a bracketed number but not a bracketed name, and
// XOR A,-1 shows -1 reduced to the single byte FF.
INSTANTIATE_TEST_SUITE_P(
    Arithmetic, InstructionStatement,
    testing::Values(StatementCase{"ADD A,B", B{0x5B}}, StatementCase{"ADD A,IN", B{0x5F}},
                    StatementCase{"SUB A,PC", B{0x6C}}, StatementCase{"CMP A,OUT", B{0x7E}},
                    StatementCase{"ADD A,[5]", B{0x50, 0x05}}, StatementCase{"ADC A,5", B{0x53, 0x05}},
                    StatementCase{"AND A,x", B{0x54, 0xF0}}, StatementCase{"SBB A,0FH", B{0x63, 0x0F}},
                    StatementCase{"OR A,1", B{0x65, 0x01}}, StatementCase{"CMB A,[x]", kRejected},
                    StatementCase{"CMB A,[9]", B{0x72, 0x09}}, StatementCase{"XOR A,-1", B{0x75, 0xFF}},
                    StatementCase{"ADD A,A", kRejected}, StatementCase{"ADC A,B", kRejected},
                    StatementCase{"ADD B,5", kRejected}, StatementCase{"XOR A,[[5]]", kRejected}));

// INC, DEC and NOT accept only A and ignore a second operand. Conditional jumps take a bare name
// or a bracketed number, and JMP also takes a register other than PC. OUT takes a character, a
// number, a bare name or any register but OUT.
INSTANTIATE_TEST_SUITE_P(
    OneOperand, InstructionStatement,
    testing::Values(
        StatementCase{"INC A", B{0x56}}, StatementCase{"INC A,B", B{0x56}}, StatementCase{"DEC A", B{0x66}},
        StatementCase{"NOT A", B{0x76}}, StatementCase{"INC B", kRejected}, StatementCase{"INC", kRejected},
        StatementCase{"JZ loop", B{0x90, 0xF0}}, StatementCase{"JZ [5]", B{0x90, 0x05}}, StatementCase{"JZ 5", kRejected},
        StatementCase{"JC x", B{0x91, 0xF0}}, StatementCase{"JNZ x", B{0x92, 0xF0}}, StatementCase{"JNC [3]", B{0x93, 0x03}},
        StatementCase{"JNC [x]", kRejected}, StatementCase{"JMP loop", B{0x99, 0xF0}},
        StatementCase{"JMP [loop]", B{0x98, 0xF0}}, StatementCase{"JMP [[7]]", B{0x98, 0x07}},
        StatementCase{"JMP A", B{0x9A}}, StatementCase{"JMP IN", B{0x9F}}, StatementCase{"JMP PC", kRejected},
        StatementCase{"JMP 5", kRejected}, StatementCase{"OUT 'A'", B{0xE1, 0x41}}, StatementCase{"OUT A", B{0xEA}},
        StatementCase{"OUT PC", B{0xEC}}, StatementCase{"OUT [x]", kRejected}, StatementCase{"OUT x", B{0xE0, 0xF0}},
        StatementCase{"OUT OUT", kRejected}, StatementCase{"OUT 300", B{0xE1, 0x01, 0x2C}}));

}  // namespace
