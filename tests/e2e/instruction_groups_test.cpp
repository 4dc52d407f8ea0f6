// One small program per case, grouped by instruction group, assembled by the real quarnel and run
// on the control ROMs that the real trelvan built from the bundled microcode. Together the cases
// run every opcode of the instruction table.
#include "instruction_table.h"
#include "machine_case.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <set>

namespace {

road::MachineRun assembleAndRun(const MachineCase& c) {
    const auto& folder = road::sharedRomFolder();
    road::assemble(folder, c.name, c.source);
    return road::runMachine(folder, c.name + ".bin", c.input);
}

class InstructionGroup : public testing::TestWithParam<MachineCase> {};

TEST_P(InstructionGroup, LeavesTheExpectedMachineState) {
    const MachineCase& c = GetParam();
    expectFinalState(c, assembleAndRun(c));
}

const std::vector<MachineCase> kMoves = {
    {.name = "immediates", .source = "MOV A,5\nMOV B,0A0H\nMOV D,'x'\nMOV OUT,200\nEND\n",
     .A = 5, .B = 0xA0, .D = 'x', .O = 200, .outputs = {200}},
    {.name = "lea_takes_the_address", .source = "LEA A,[10H]\nLEA B,[11H]\nLEA D,[12H]\nLEA OUT,[13H]\nEND\n",
     .A = 0x10, .B = 0x11, .D = 0x12, .O = 0x13, .outputs = {0x13}},
    {.name = "direct_reads",
     .source = "MOV A,valueA\nMOV B,valueB\nMOV D,valueD\nMOV OUT,valueO\nEND\n"
               "valueA: 11H\nvalueB: 22H\nvalueD: 33H\nvalueO: 44H\n",
     .A = 0x11, .B = 0x22, .D = 0x33, .O = 0x44, .outputs = {0x44}},
    // ptr is a cell that LEA and a store fill with the address of target.
    {.name = "indirect_reads",
     .source = "LEA A,target\nMOV ptr,A\nMOV A,0\nMOV B,[ptr]\nMOV D,[ptr]\nMOV OUT,[ptr]\nMOV A,[ptr]\nEND\n"
               "target: 5AH\n",
     .A = 0x5A, .B = 0x5A, .D = 0x5A, .O = 0x5A, .outputs = {0x5A}, .ram = {{0x0F, 0x5A}, {0x10, 0x0F}}},
    {.name = "reads_from_in", .source = "MOV A,IN\nMOV B,IN\nMOV D,IN\nMOV OUT,IN\nEND\n", .input = 0x5C,
     .A = 0x5C, .B = 0x5C, .D = 0x5C, .O = 0x5C, .outputs = {0x5C}},
    // PC as a source reads the address of the next instruction: END at 10H.
    {.name = "into_A",
     .source = "MOV B,11H\nMOV D,22H\nMOV OUT,33H\nMOV A,OUT\nMOV [80H],A\nMOV A,B\nMOV [81H],A\n"
               "MOV A,D\nMOV [82H],A\nMOV A,PC\nEND\n",
     .A = 0x10, .B = 0x11, .D = 0x22, .O = 0x33, .outputs = {0x33}, .ram = {{0x80, 0x33}, {0x81, 0x11}, {0x82, 0x22}}},
    {.name = "into_B",
     .source = "MOV A,11H\nMOV D,22H\nMOV OUT,33H\nMOV B,OUT\nMOV [80H],B\nMOV B,D\nMOV [81H],B\n"
               "MOV B,A\nMOV [82H],B\nMOV B,PC\nEND\n",
     .A = 0x11, .B = 0x10, .D = 0x22, .O = 0x33, .outputs = {0x33}, .ram = {{0x80, 0x33}, {0x81, 0x22}, {0x82, 0x11}}},
    {.name = "into_D",
     .source = "MOV A,11H\nMOV B,22H\nMOV OUT,33H\nMOV D,OUT\nMOV [80H],D\nMOV D,B\nMOV [81H],D\n"
               "MOV D,A\nMOV [82H],D\nMOV D,PC\nEND\n",
     .A = 0x11, .B = 0x22, .D = 0x10, .O = 0x33, .outputs = {0x33}, .ram = {{0x80, 0x33}, {0x81, 0x22}, {0x82, 0x11}}},
    {.name = "into_OUT", .source = "MOV A,11H\nMOV B,22H\nMOV D,33H\nMOV OUT,A\nMOV OUT,B\nMOV OUT,D\nMOV OUT,PC\nEND\n",
     .A = 0x11, .B = 0x22, .D = 0x33, .O = 0x0A, .outputs = {0x11, 0x22, 0x33, 0x0A}},
    {.name = "direct_stores",
     .source = "MOV A,1\nMOV B,2\nMOV D,3\nMOV OUT,4\nMOV [80H],A\nMOV [81H],B\nMOV [82H],D\n"
               "MOV [83H],OUT\nMOV [84H],IN\nMOV [85H],PC\nEND\n",
     .input = 0x99, .A = 1, .B = 2, .D = 3, .O = 4, .outputs = {4},
     .ram = {{0x80, 1}, {0x81, 2}, {0x82, 3}, {0x83, 4}, {0x84, 0x99}, {0x85, 0x14}}},
    // The pointers sit at 2 to 7, behind the first jump.
    {.name = "indirect_stores",
     .source = "JMP main\npointers: 90H,91H,92H,93H,94H,95H\nmain:\nMOV A,1\nMOV B,2\nMOV D,3\nMOV OUT,4\n"
               "MOV [[2]],A\nMOV [[3]],B\nMOV [[4]],D\nMOV [[5]],OUT\nMOV [[6]],IN\nMOV [[7]],PC\nEND\n",
     .input = 0x77, .A = 1, .B = 2, .D = 3, .O = 4, .outputs = {4},
     .ram = {{0x90, 1}, {0x91, 2}, {0x92, 3}, {0x93, 4}, {0x94, 0x77}, {0x95, 0x1C}, {0x02, 0x90}}},
};
INSTANTIATE_TEST_SUITE_P(Moves, InstructionGroup, testing::ValuesIn(kMoves), caseName);

// After a subtraction CF is 1 when no borrow was needed.
const std::vector<MachineCase> kArithmetic = {
    {.name = "add_carry_and_zero", .source = "MOV A,0F0H\nADD A,10H\nEND\n", .A = 0, .B = 0x10, .CF = 1, .ZF = 1},
    {.name = "add_overflow", .source = "MOV A,40H\nADD A,40H\nEND\n", .A = 0x80, .B = 0x40, .OF = 1},
    {.name = "add_forms",
     .source = "MOV A,1\nMOV B,2\nADD A,B\nMOV D,4\nADD A,D\nMOV OUT,8\nADD A,OUT\nADD A,IN\nADD A,PC\n"
               "ADD A,value\nEND\nvalue: 20H\n",
     .input = 0x10, .A = 0x4C, .B = 0x20, .D = 4, .O = 8, .outputs = {8}},
    {.name = "adc_takes_the_carry_in",
     .source = "MOV A,0FFH\nADD A,1\nADC A,10H\nADC A,value\nEND\nvalue: 5\n", .A = 0x16, .B = 5},
    // Both carry paths of both ADC forms, with A not 0, so that a wrong select code shows.
    {.name = "adc_both_carry_paths",
     .source = "MOV A,0FFH\nADD A,2\nADC A,10H\nADC A,value\nADD A,0F0H\nADC A,value\nADC A,10H\nEND\nvalue: 5\n",
     .A = 0x1D, .B = 0x10},
    {.name = "sub_and_sbb_borrow",
     .source = "MOV A,5\nSUB A,7\nSBB A,value\nSBB A,0FCH\nEND\nvalue: 1\n",
     .A = 0, .B = 0xFC, .CF = 1, .ZF = 1, .OF = 1},
    // The other borrow path of each SBB form.
    {.name = "sbb_other_borrow_paths", .source = "MOV A,5\nSUB A,7\nSBB A,0FCH\nSBB A,value\nEND\nvalue: 1\n",
     .A = 0, .B = 1, .CF = 1, .ZF = 1},
    {.name = "sub_forms",
     .source = "MOV A,50H\nMOV B,10H\nSUB A,B\nMOV D,8\nSUB A,D\nMOV OUT,8\nSUB A,OUT\nSUB A,IN\nSUB A,PC\n"
               "SUB A,value\nEND\nvalue: 0F3H\n",
     .input = 0x30, .A = 0, .B = 0xF3, .D = 8, .O = 8, .CF = 1, .ZF = 1, .OF = 1, .outputs = {8}},
    // OUT and IN differ from the B before them, so each form must load B itself.
    {.name = "sub_out_and_in", .source = "MOV A,50H\nMOV OUT,8\nSUB A,OUT\nSUB A,IN\nEND\n", .input = 0x30,
     .A = 0x18, .B = 0x30, .O = 8, .CF = 1, .outputs = {8}},
    {.name = "cmp_equal", .source = "MOV A,40H\nCMP A,40H\nEND\n", .A = 0x40, .B = 0x40, .CF = 1, .ZF = 1},
    {.name = "cmp_below", .source = "MOV A,3\nMOV B,5\nCMP A,B\nEND\n", .A = 3, .B = 5},
    {.name = "cmp_above_with_overflow", .source = "MOV A,90H\nCMP A,value\nEND\nvalue: 20H\n",
     .A = 0x90, .B = 0x20, .CF = 1, .OF = 1},
    // Equal compares: a compare that did not run would leave both flags 0.
    {.name = "cmp_b_equal", .source = "MOV A,5\nMOV B,5\nCMP A,B\nEND\n", .A = 5, .B = 5, .CF = 1, .ZF = 1},
    {.name = "cmp_out_equal", .source = "MOV A,7\nMOV OUT,7\nCMP A,OUT\nEND\n", .A = 7, .B = 7, .O = 7, .CF = 1,
     .ZF = 1, .outputs = {7}},
    {.name = "cmp_d_equal", .source = "MOV A,7\nMOV D,7\nCMP A,D\nEND\n", .A = 7, .B = 7, .D = 7, .CF = 1, .ZF = 1},
    {.name = "cmp_out_below", .source = "MOV A,7\nMOV OUT,8\nCMP A,OUT\nEND\n", .A = 7, .B = 8, .O = 8,
     .outputs = {8}},
    {.name = "cmp_in_above", .source = "MOV A,7\nCMP A,IN\nEND\n", .input = 6, .A = 7, .B = 6, .CF = 1},
    {.name = "cmp_pc", .source = "MOV A,3\nCMP A,PC\nEND\n", .A = 3, .B = 3, .CF = 1, .ZF = 1},
    {.name = "cmb_with_borrow", .source = "MOV A,5\nCMP A,6\nCMB A,4\nEND\n", .A = 5, .B = 4, .CF = 1, .ZF = 1},
    {.name = "cmb_without_borrow", .source = "MOV A,5\nCMP A,5\nCMB A,value\nEND\nvalue: 6\n", .A = 5, .B = 6},
    // Each CMB form on each borrow path, ending equal so that a wrong borrow shows in ZF and CF.
    {.name = "cmb_equal_without_borrow", .source = "MOV A,5\nCMP A,4\nCMB A,5\nEND\n", .A = 5, .B = 5, .CF = 1,
     .ZF = 1},
    {.name = "cmb_below_without_borrow", .source = "MOV A,5\nCMP A,5\nCMB A,6\nEND\n", .A = 5, .B = 6},
    {.name = "cmb_mem_equal_without_borrow", .source = "MOV A,5\nCMP A,4\nCMB A,value\nEND\nvalue: 5\n", .A = 5,
     .B = 5, .CF = 1, .ZF = 1},
    {.name = "cmb_mem_with_borrow", .source = "MOV A,5\nCMP A,6\nCMB A,value\nEND\nvalue: 4\n", .A = 5, .B = 4,
     .CF = 1, .ZF = 1},
    {.name = "inc_wraps", .source = "MOV A,0FFH\nMOV B,9\nINC A\nEND\n", .A = 0, .B = 0, .CF = 1, .ZF = 1},
    {.name = "inc_overflow", .source = "MOV A,7FH\nINC A\nEND\n", .A = 0x80, .OF = 1},
    {.name = "dec_borrows", .source = "MOV A,0\nMOV B,9\nDEC A\nEND\n", .A = 0xFF, .B = 0},
    {.name = "dec_to_zero", .source = "MOV A,1\nDEC A\nEND\n", .A = 0, .CF = 1, .ZF = 1},
};
INSTANTIATE_TEST_SUITE_P(Arithmetic, InstructionGroup, testing::ValuesIn(kArithmetic), caseName);

const std::vector<MachineCase> kLogic = {
    {.name = "and", .source = "MOV A,0F0H\nAND A,3CH\nMOV [80H],A\nAND A,value\nEND\nvalue: 0FH\n",
     .A = 0, .B = 0x0F, .ZF = 1, .ram = {{0x80, 0x30}}},
    {.name = "or", .source = "MOV A,0F0H\nOR A,0FH\nMOV [80H],A\nMOV A,1\nOR A,value\nEND\nvalue: 80H\n",
     .A = 0x81, .B = 0x80, .ram = {{0x80, 0xFF}}},
    // Bits set on both sides: OR keeps them where XOR would clear them.
    {.name = "or_overlapping_bits", .source = "MOV A,0F0H\nOR A,3CH\nOR A,value\nEND\nvalue: 0C3H\n", .A = 0xFF,
     .B = 0xC3},
    {.name = "xor", .source = "MOV A,0AAH\nXOR A,0FFH\nMOV [80H],A\nXOR A,value\nEND\nvalue: 55H\n",
     .A = 0, .B = 0x55, .ZF = 1, .ram = {{0x80, 0x55}}},
    {.name = "logic_clears_the_carry", .source = "MOV A,0FFH\nADD A,1\nAND A,0FFH\nEND\n", .A = 0, .B = 0xFF, .ZF = 1},
    {.name = "not", .source = "MOV A,0FH\nMOV B,7\nNOT A\nEND\n", .A = 0xF0, .B = 0},
    {.name = "not_to_zero", .source = "MOV A,0FFH\nNOT A\nEND\n", .A = 0, .ZF = 1},
};
INSTANTIATE_TEST_SUITE_P(Logic, InstructionGroup, testing::ValuesIn(kLogic), caseName);

// 0EEH on OUT marks a path that must not run.
const std::vector<MachineCase> kJumps = {
    {.name = "jz",
     .source = "MOV A,1\nCMP A,1\nJZ equal\nOUT 0EEH\nequal:\nOUT 1\nCMP A,2\nJZ wrong\nOUT 2\nEND\n"
               "wrong:\nOUT 0EEH\nEND\n",
     .A = 1, .B = 2, .O = 2, .outputs = {1, 2}},
    {.name = "jc",
     .source = "MOV A,5\nCMP A,6\nJC wrong\nOUT 1\nCMP A,5\nJC right\nOUT 0EEH\nEND\n"
               "wrong:\nOUT 0EEH\nEND\nright:\nOUT 2\nEND\n",
     .A = 5, .B = 5, .O = 2, .CF = 1, .ZF = 1, .outputs = {1, 2}},
    {.name = "jnz_loops_backward", .source = "MOV A,3\nagain:\nOUT A\nDEC A\nJNZ again\nEND\n",
     .A = 0, .B = 0, .O = 1, .CF = 1, .ZF = 1, .outputs = {3, 2, 1}},
    {.name = "jnc_loops_until_the_carry", .source = "MOV A,0FEH\nmore:\nOUT A\nINC A\nJNC more\nEND\n",
     .A = 0, .B = 0, .O = 0xFF, .CF = 1, .ZF = 1, .outputs = {0xFE, 0xFF}},
    // vector is a cell (11H) that holds the address of second (0EH).
    {.name = "jmp_direct_and_through_memory",
     .source = "JMP first\nOUT 0EEH\nfirst:\nOUT 1\nLEA A,second\nMOV vector,A\nJMP [vector]\nOUT 0EEH\n"
               "second:\nOUT 2\nEND\n",
     .A = 0x0E, .O = 2, .outputs = {1, 2}, .ram = {{0x11, 0x0E}}},
    // IN holds 1FH, the address of the last END.
    {.name = "jmp_to_registers",
     .source = "LEA A,ta\nJMP A\nOUT 0EEH\nta:\nOUT 1\nLEA B,tb\nJMP B\nOUT 0EEH\ntb:\nOUT 2\n"
               "LEA D,td\nJMP D\nOUT 0EEH\ntd:\nOUT 3\nLEA OUT,tout\nJMP OUT\nOUT 0EEH\ntout:\nOUT 4\n"
               "JMP IN\nOUT 0EEH\nEND\n",
     .input = 0x1F, .A = 0x05, .B = 0x0C, .D = 0x13, .O = 4, .outputs = {1, 2, 3, 0x1A, 4}},
    // EA is the opcode of OUT A: a jump that ran its operand byte as code would show on OUT.
    {.name = "untaken_jumps_skip_their_operand",
     .source = "MOV A,1\nCMP A,1\nJNZ [0EAH]\nJNC [0EAH]\nCMP A,2\nJZ [0EAH]\nJC [0EAH]\nEND\n", .A = 1, .B = 2},
};
INSTANTIATE_TEST_SUITE_P(Jumps, InstructionGroup, testing::ValuesIn(kJumps), caseName);

const std::vector<MachineCase> kOutput = {
    {.name = "out_forms",
     .source = "MOV A,1\nMOV B,2\nMOV D,3\nOUT A\nOUT B\nOUT D\nOUT IN\nOUT 5\nOUT value\nOUT PC\nEND\nvalue: 6\n",
     .input = 4, .A = 1, .B = 2, .D = 3, .O = 0x0F, .outputs = {1, 2, 3, 4, 5, 6, 0x0F}},
};
INSTANTIATE_TEST_SUITE_P(Output, InstructionGroup, testing::ValuesIn(kOutput), caseName);

// The data byte 01 is no opcode of the table: it runs as NOP. Nothing runs after END.
const std::vector<MachineCase> kControl = {
    {.name = "no_ops_and_end", .source = "MOV A,1\nNOP\nLST\nPRG\nunused: 1\nOUT A\nEND\nOUT 0EEH\n",
     .A = 1, .O = 1, .outputs = {1}},
};
INSTANTIATE_TEST_SUITE_P(Control, InstructionGroup, testing::ValuesIn(kControl), caseName);

TEST(InstructionGroups, RunEveryOpcodeOfTheTable) {
    std::set<int> executed;
    for (const auto* group : {&kMoves, &kArithmetic, &kLogic, &kJumps, &kOutput, &kControl}) {
        for (const MachineCase& c : *group) {
            const auto run = assembleAndRun(c);
            EXPECT_TRUE(run.halted) << c.name;
            executed.insert(run.executed.begin(), run.executed.end());
        }
    }
    std::set<int> missing;
    for (const auto& row : kInstructionTable) {
        if (!executed.count(row.opcode)) missing.insert(row.opcode);
    }
    EXPECT_TRUE(missing.empty()) << "never ran: " << testing::PrintToString(missing);
}

}  // namespace
