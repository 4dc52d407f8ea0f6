/*
 * Walks the entries from the start address to the end of pass 1 and writes the address from
 * labelAddress into the second byte of each entry that holds a symbol. An unknown symbol gets a
 * cell appended after the program, which moves nextAddress; the loop re-reads that bound on every
 * step.
 */
#include "assembler.h"

#include "text_format.h"

namespace {

constexpr int kBlankSymbolError = 13;

}  // namespace

void fixUpPass(ToolFrame& frame, AssemblerState& state) {
    // The end moves on as cells are defined; the cells hold no code and are passed over.
    for (int a = state.startAddress; a < state.nextAddress && a < kMemorySize; ++a) {
        const std::string& symbol = state.symbolAt[a];
        if (symbol.empty()) continue;
        int16_t address = labelAddress(state, symbol);
        if (address < 0) {
            // A blank symbol is recorded as a failure, and its placeholder byte stays in the code.
            recordFailure(frame, kBlankSymbolError, "symbol of blanks only in line " + hex2(a));
            continue;
        }
        if (address >= kMemorySize) {
            std::string name = trimBlanks(symbol);
            // A cell past FF ends the pass; the listing then stops at this line.
            state.errorAddress = static_cast<int16_t>(a);
            state.errorLine = "ERROR: Cell " + name + " of line " + hex2(a) + " reaches past address FF";
            state.errorLabel.clear();
            state.errorSource.clear();
            return;
        }
        // Byte 1 is the operand byte that follows the opcode.
        state.codeAt[a][1] = static_cast<char>(address);
    }
}
