/*
 * Checks the instruction table's size and uniqueness. It also checks that findEncoding picks the
 * row for a mnemonic and two operand kinds, or returns null when none matches.
 */
#include "instruction_table.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

TEST(InstructionTable, HoldsTheWholeInstructionSet) {
    std::set<std::string_view> mnemonics;
    std::set<int> opcodes;
    std::set<std::pair<std::string_view, std::string_view>> forms;
    for (const InstructionEncoding& row : kInstructionTable) {
        mnemonics.insert(row.mnemonic);
        opcodes.insert(row.opcode);
        // insert reports false for a pair already seen, so each mnemonic and form pair may appear
        // only once.
        EXPECT_TRUE(forms.insert({row.mnemonic, row.form}).second) << row.mnemonic << " " << row.form;
    }
    EXPECT_EQ(mnemonics.size(), 24u);
    // Distinct opcodes are counted, not rows, since forms may share one: MOV A,5 and LEA A,[5]
    // both give 2A.
    EXPECT_EQ(opcodes.size(), 102u);
}

TEST(InstructionTable, FindsEncodingsByKind) {
    struct Case {
        const char* mnemonic;
        const char* kind1;
        const char* kind2;
        int opcode;  // -1: not accepted
    };
    // NOP matches any kinds, INC ignores its second kind, and a lower-case mnemonic finds nothing.
    const Case cases[] = {
        {"NOP", "-", "", 0x00},   {"NOP", "0RA", "0RB", 0x00}, {"MOV", "0RA", "0RB", 0x30},
        {"MOV", "0RA", "0RA", -1}, {"mov", "0RA", "0RB", -1},   {"MOV", "0RA", "VD", 0x2A},
        {"LEA", "0RA", "AD", 0x2A}, {"MOV", "0RA", "PD", 0xAA},  {"MOV", "0RI", "0RA", -1},
        {"MOV", "0RA", "", -1},    {"INC", "0RA", "0RB", 0x56}, {"INC", "-", "", -1},
        {"JZ", "VD", "", -1},      {"JMP", "PV", "", 0x98},      {"JMP", "0RC", "", -1},
        {"OUT", "VC", "", 0xE1},   {"OUT", "0RO", "", -1},       {"ADD", "0RA", "0RA", -1},
        {"MOV", "1RA", "0RB", -1}, {"MOV", "0RA", "VS", -1},     {"MOV", "AV", "0RC", 0x4C},
    };
    for (const Case& c : cases) {
        const InstructionEncoding* row = findEncoding(c.mnemonic, c.kind1, c.kind2);
        if (c.opcode < 0) {
            EXPECT_EQ(row, nullptr) << c.mnemonic << " " << c.kind1 << "," << c.kind2;
        } else {
            // ASSERT stops this test before a null row is dereferenced.
            ASSERT_NE(row, nullptr) << c.mnemonic << " " << c.kind1 << "," << c.kind2;
            EXPECT_EQ(row->opcode, c.opcode) << c.mnemonic << " " << c.kind1 << "," << c.kind2;
        }
    }
}
