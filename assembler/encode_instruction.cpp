/*
 * Finds the table row for the mnemonic and both operand kinds, then emits the row's opcode byte
 * followed, when the row names an operand, by that operand's bytes.
 */
#include "assembler.h"
#include "instruction_table.h"

std::string encodeInstruction(ToolFrame& frame, const AssemblerState& state, std::string_view mnemonic,
                              std::string_view operand1, std::string_view kind1, std::string_view operand2,
                              std::string_view kind2, std::string* symbol) {
    const InstructionEncoding* row = findEncoding(mnemonic, kind1, kind2);
    if (row == nullptr) return {};
    std::string code(1, static_cast<char>(row->opcode));
    if (row->bytesFrom == OperandSource::none) return code;

    bool first = row->bytesFrom == OperandSource::operand1;
    std::string_view operand = first ? operand1 : operand2;
    std::string_view kind = first ? kind1 : kind2;
    code += operandBytes(frame, state, kind, operand);
    // Kinds "AV" and "PV" are symbols; their text is handed back so the fix-up pass can overwrite
    // the byte after the opcode.
    if (symbol != nullptr && kind.size() == 2 && kind[1] == 'V') *symbol = std::string(operand);
    return code;
}
