/*
 * Runs pass 1 of the assembler over a source text. Each line is split off and normalised, and
 * empty results are skipped. A line's label, statement and encoded bytes go into the
 * AssemblerState tables at nextAddress, which then advances by the byte count. A labelled
 * statement is tried first as a data line and then as an instruction; only the instruction path
 * can yield a symbol, whose operand byte the fix-up pass fills in later. The first line that fails
 * to encode, or that would reach past FF, sets errorAddress and errorLine and ends the pass.
 * prepareAssembly must run first.
 */
#include "assembler.h"

#include "text_format.h"
#include "tool_files.h"

#include <algorithm>
#include <cstdio>

namespace {

// The address as two hex digits, or three for the one address past the tables.
std::string addressText(int address) {
    if (address < kMemorySize) return hex2(address);
    char text[8];
    // Only address 256 reaches this branch in practice; masking to twelve bits and printing in hex
    // gives "100" for it.
    std::snprintf(text, sizeof text, "%X", static_cast<unsigned>(address) & 0xFFFu);
    return text;
}

void raiseLabelLength(AssemblerState& state, const std::string& label) {
    // The size is clamped to 0x7FFF before the int16_t cast so a huge label cannot wrap negative;
    // the maximum only ever grows, and it counts the colon.
    state.maxLabelLength = std::max<int16_t>(state.maxLabelLength, static_cast<int16_t>(std::min<size_t>(label.size(), 0x7FFF)));
}

std::string instructionBytes(ToolFrame& frame, const AssemblerState& state, const std::string& statement,
                             std::string& symbol) {
    // split is the index of the first blank, or the statement size when there is none. For
    // example, "MOV A,5" gives split 3, comma 5, operand1 "A" and operand2 "5".
    size_t split = std::min(statement.find(' '), statement.size());
    std::string mnemonic = statement.substr(0, split);
    size_t comma = statement.find(',');
    std::string operand1;
    std::string operand2;
    std::string kind1;
    std::string kind2;
    if (comma != std::string::npos) {
        // When the comma comes directly after the mnemonic, as in "MOV,5", operand1 stays empty
        // and classifies as "-".
        if (comma > split + 1) operand1 = statement.substr(split + 1, comma - split - 1);
        operand2 = statement.substr(comma + 1);
        // classifyOperand strips brackets and upper-cases names in place, so encodeInstruction
        // receives the rewritten texts.
        kind1 = classifyOperand(operand1);
        kind2 = classifyOperand(operand2);
    } else {
        // Without a comma, everything after the first blank is one operand and kind2 stays empty.
        if (split < statement.size()) operand1 = statement.substr(split + 1);
        kind1 = classifyOperand(operand1);
    }
    return encodeInstruction(frame, state, mnemonic, operand1, kind1, operand2, kind2, &symbol);
}

// Treats one normalised, non-empty line; false when it ends pass 1.
bool assembleLine(ToolFrame& frame, AssemblerState& state, const std::string& line) {
    // at can be 256, one past the tables, after an entry ends exactly at FF; in that case nothing
    // is written to the tables.
    const int at = state.nextAddress;
    const bool inTables = at < kMemorySize;

    std::string statement = line;
    std::string label;
    size_t colon = line.find(':');
    if (colon != std::string::npos) {
        // The label keeps its colon, the form labelAddress compares against.
        label = line.substr(0, colon + 1);
        // The statement starts at the first non-blank after the colon; when only blanks follow,
        // npos is clamped to the size, which gives an empty statement.
        statement = line.substr(std::min(line.find_first_not_of(' ', colon + 1), line.size()));
        if (statement.empty()) {
            // A label alone takes no address; past the tables there is no slot to hold it, and
            // a reference to it then asks for a cell there, which is reported.
            if (!inTables) return true;
            // The label attaches to the next statement's address because nextAddress does not
            // move; a later label at the same address replaces it.
            state.labelAt[at] = label;
            state.sourceAt[at].clear();
            state.codeAt[at].clear();
            raiseLabelLength(state, label);
            return true;
        }
        raiseLabelLength(state, label);
        if (inTables) state.labelAt[at] = label;
    }
    if (inTables) state.sourceAt[at] = statement;

    std::string code;
    std::string symbol;
    // Only labelled lines can be data; for "start: MOV A,5" this returns "" and the line falls
    // back to instruction encoding.
    if (colon != std::string::npos) code = encodeDataLine(frame, state, statement);
    if (code.empty()) code = instructionBytes(frame, state, statement, symbol);

    // The whole entry must fit below 256. For example, three bytes at FE give 257, so the line is
    // reported as reaching past FF.
    if (!code.empty() && at + code.size() <= kMemorySize) {
        state.codeAt[at] = code;
        state.symbolAt[at] = symbol;
        // The recorded maximum is capped at 10, the most bytes one listing line shows.
        state.maxCodeLength = static_cast<int16_t>(std::min<size_t>(10, std::max<size_t>(state.maxCodeLength, code.size())));
        state.nextAddress = static_cast<int16_t>(at + static_cast<int>(code.size()));
        return true;
    }

    state.errorAddress = static_cast<int16_t>(at);
    // Stepping one past the faulty address lets the listing loop, which runs below nextAddress,
    // reach errorAddress.
    state.nextAddress = static_cast<int16_t>(at + 1);
    if (code.empty()) {
        state.errorLine = "ERROR: Syntax error in line " + addressText(at);
    } else {
        state.errorLine = "ERROR: Line " + addressText(at) + " reaches past address FF";
    }
    // At address 256 the tables have no slot, so the label and statement are kept separately for
    // the listing's line "100".
    if (!inTables) {
        state.errorLabel = label;
        state.errorSource = statement;
    }
    return false;
}

}  // namespace

void prepareAssembly(AssemblerState& state, int16_t startAddress) {
    // Replacing the whole state clears every table left by an earlier run.
    state = AssemblerState{};
    state.startAddress = startAddress;
    state.placeholder = std::string(1, '\xF0');
    state.maxCodeLength = 0;
    state.maxLabelLength = 0;
    state.errorAddress = -1;
    state.nextAddress = startAddress;
}

void assembleText(ToolFrame& frame, AssemblerState& state, std::string_view text) {
    // Pass 1 always starts at the start address, but the tables are only cleared by
    // prepareAssembly.
    state.nextAddress = state.startAddress;
    for (std::string_view line : splitSourceLines(text)) {
        std::string normal = normaliseLine(line);
        if (normal.empty()) continue;
        // Stops at the first failing line; later lines are not read.
        if (!assembleLine(frame, state, normal)) break;
    }
}

void assembleSource(ToolFrame& frame, AssemblerState& state, const std::string& sourceFile) {
    ToolInput input;
    // The whole file is read into input.data before pass 1 begins, and it is closed after the
    // pass.
    openToolInput(frame, input, sourceFile);
    assembleText(frame, state, input.data);
    closeToolInput(input);
}
