// The assembler's fixed instruction set: one row per encoding, 24 mnemonics, 106 encodings,
// 102 distinct opcodes (the four LEA rows reuse the opcodes of MOV r,imm). The microcode
// source must give each of these opcodes its meaning on the machine.
//
// A row's form names its operands by short names, each standing for these operand kinds:
//   A B PC D OUT IN   the registers "0RA" "0RB" "0RC" "0RD" "0RO" "0RI"
//   mem               direct memory "AV" "AH" "AD"   (symbol, or [address])
//   ptr               memory-indirect "PV" "PH" "PD" ([symbol], or [[address]])
//   imm               immediate "VC" "VH" "VD"       (character, hex or decimal value)
// An empty form takes no operand (any operands written are ignored); a form without a comma
// takes one operand (a second one is ignored); "x,y" takes exactly two.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

enum class OperandSource : uint8_t {
    none,      // the opcode alone
    operand1,  // the opcode, then the bytes of the first operand
    operand2,  // the opcode, then the bytes of the second operand
};

struct InstructionEncoding {
    std::string_view mnemonic;
    std::string_view form;
    uint8_t opcode;
    OperandSource bytesFrom;
};

namespace instruction_rows {
inline constexpr OperandSource none = OperandSource::none;
inline constexpr OperandSource op1 = OperandSource::operand1;
inline constexpr OperandSource op2 = OperandSource::operand2;

inline constexpr std::array<InstructionEncoding, 106> kInstructionTable{{
    // Without operands.
    {"NOP", "", 0x00, none},
    {"LST", "", 0xFC, none},
    {"PRG", "", 0xFE, none},
    {"END", "", 0xFF, none},

    // Register first, bytes of the second operand.
    {"MOV", "A,mem", 0x1A, op2}, {"MOV", "B,mem", 0x1B, op2}, {"MOV", "D,mem", 0x1D, op2}, {"MOV", "OUT,mem", 0x1E, op2},
    {"MOV", "A,imm", 0x2A, op2}, {"MOV", "B,imm", 0x2B, op2}, {"MOV", "D,imm", 0x2D, op2}, {"MOV", "OUT,imm", 0x2E, op2},
    {"LEA", "A,mem", 0x2A, op2}, {"LEA", "B,mem", 0x2B, op2}, {"LEA", "D,mem", 0x2D, op2}, {"LEA", "OUT,mem", 0x2E, op2},
    {"MOV", "A,ptr", 0xAA, op2}, {"MOV", "B,ptr", 0xAB, op2}, {"MOV", "D,ptr", 0xAD, op2}, {"MOV", "OUT,ptr", 0xAE, op2},
    {"MOV", "A,IN", 0x40, none}, {"MOV", "B,IN", 0x41, none}, {"MOV", "D,IN", 0x42, none}, {"MOV", "OUT,IN", 0x43, none},

    // Two registers.
    /* A   */ {"MOV", "A,B", 0x30, none},   {"MOV", "A,PC", 0x31, none},   {"MOV", "A,D", 0x32, none},   {"MOV", "A,OUT", 0x33, none},
    /* B   */ {"MOV", "B,A", 0x34, none},   {"MOV", "B,PC", 0x35, none},   {"MOV", "B,D", 0x36, none},   {"MOV", "B,OUT", 0x37, none},
    /* D   */ {"MOV", "D,A", 0x38, none},   {"MOV", "D,B", 0x39, none},    {"MOV", "D,PC", 0x3A, none},  {"MOV", "D,OUT", 0x3B, none},
    /* OUT */ {"MOV", "OUT,A", 0x3C, none}, {"MOV", "OUT,B", 0x3D, none},  {"MOV", "OUT,PC", 0x3E, none}, {"MOV", "OUT,D", 0x3F, none},

    // Memory first, register second, bytes of the first operand.
    {"MOV", "mem,A", 0x4A, op1}, {"MOV", "mem,B", 0x4B, op1}, {"MOV", "mem,PC", 0x4C, op1},
    {"MOV", "mem,D", 0x4D, op1}, {"MOV", "mem,OUT", 0x4E, op1}, {"MOV", "mem,IN", 0x4F, op1},
    {"MOV", "ptr,A", 0xBA, op1}, {"MOV", "ptr,B", 0xBB, op1}, {"MOV", "ptr,PC", 0xBC, op1},
    {"MOV", "ptr,D", 0xBD, op1}, {"MOV", "ptr,OUT", 0xBE, op1}, {"MOV", "ptr,IN", 0xBF, op1},

    // Arithmetic and logic on A.
    {"ADD", "A,mem", 0x50, op2}, {"ADD", "A,imm", 0x51, op2},
    {"ADD", "A,B", 0x5B, none}, {"ADD", "A,PC", 0x5C, none}, {"ADD", "A,D", 0x5D, none}, {"ADD", "A,OUT", 0x5E, none}, {"ADD", "A,IN", 0x5F, none},
    {"ADC", "A,mem", 0x52, op2}, {"ADC", "A,imm", 0x53, op2},
    {"AND", "A,mem", 0x54, op2}, {"AND", "A,imm", 0x55, op2},
    {"SUB", "A,mem", 0x60, op2}, {"SUB", "A,imm", 0x61, op2},
    {"SUB", "A,B", 0x6B, none}, {"SUB", "A,PC", 0x6C, none}, {"SUB", "A,D", 0x6D, none}, {"SUB", "A,OUT", 0x6E, none}, {"SUB", "A,IN", 0x6F, none},
    {"SBB", "A,mem", 0x62, op2}, {"SBB", "A,imm", 0x63, op2},
    {"OR",  "A,mem", 0x64, op2}, {"OR",  "A,imm", 0x65, op2},
    {"CMP", "A,mem", 0x70, op2}, {"CMP", "A,imm", 0x71, op2},
    {"CMP", "A,B", 0x7B, none}, {"CMP", "A,PC", 0x7C, none}, {"CMP", "A,D", 0x7D, none}, {"CMP", "A,OUT", 0x7E, none}, {"CMP", "A,IN", 0x7F, none},
    {"CMB", "A,mem", 0x72, op2}, {"CMB", "A,imm", 0x73, op2},
    {"XOR", "A,mem", 0x74, op2}, {"XOR", "A,imm", 0x75, op2},

    // One operand.
    {"INC", "A", 0x56, none},
    {"DEC", "A", 0x66, none},
    {"NOT", "A", 0x76, none},
    {"JZ",  "mem", 0x90, op1},
    {"JC",  "mem", 0x91, op1},
    {"JNZ", "mem", 0x92, op1},
    {"JNC", "mem", 0x93, op1},
    {"JMP", "mem", 0x99, op1}, {"JMP", "ptr", 0x98, op1},
    {"JMP", "A", 0x9A, none}, {"JMP", "B", 0x9B, none}, {"JMP", "D", 0x9D, none}, {"JMP", "OUT", 0x9E, none}, {"JMP", "IN", 0x9F, none},
    {"OUT", "mem", 0xE0, op1}, {"OUT", "imm", 0xE1, op1},
    {"OUT", "A", 0xEA, none}, {"OUT", "B", 0xEB, none}, {"OUT", "PC", 0xEC, none}, {"OUT", "D", 0xED, none}, {"OUT", "IN", 0xEF, none},
}};
}  // namespace instruction_rows

using instruction_rows::kInstructionTable;

// The short name of an operand kind as the rows write it ("0RA" gives "A", "AH" gives "mem"),
// or "" for a kind that no row accepts.
constexpr std::string_view formName(std::string_view kind) {
    if (kind == "0RA") return "A";
    if (kind == "0RB") return "B";
    if (kind == "0RC") return "PC";
    if (kind == "0RD") return "D";
    if (kind == "0RO") return "OUT";
    if (kind == "0RI") return "IN";
    if (kind == "AV" || kind == "AH" || kind == "AD") return "mem";
    if (kind == "PV" || kind == "PH" || kind == "PD") return "ptr";
    if (kind == "VC" || kind == "VH" || kind == "VD") return "imm";
    return "";
}

// The row that encodes the statement, or nullptr. The mnemonic is compared exactly, case
// included; kind2 is empty when the statement has no comma.
const InstructionEncoding* findEncoding(std::string_view mnemonic, std::string_view kind1, std::string_view kind2);
