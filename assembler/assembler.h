// quarnel, the assembler: pass 1 over the source, the fix-up pass that gives symbols their
// addresses, and the output stage (console listing, ".lst", ".ram", ".bin", upload).
//
// Everything a run shares lives in one AssemblerState next to the tool frame, so that a test
// or the fuzzer can assemble a source text in-process without ending the process.
#pragma once

#include "tool_frame.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

inline constexpr int kMemorySize = 256;

struct AssemblerState {
    // Per-address tables, addresses 0 to FF. An entry's bytes all sit in the slot of its first
    // address; the slots it covers further stay empty.
    std::array<std::string, kMemorySize> codeAt;
    std::array<std::string, kMemorySize> sourceAt;  // statement, without its label
    std::array<std::string, kMemorySize> labelAt;   // label with ":" appended
    // The symbol (as classification left it) of an entry whose operand byte is a placeholder;
    // empty for every other entry, so a value that happens to equal the placeholder is left alone.
    std::array<std::string, kMemorySize> symbolAt;

    int16_t startAddress = 0;
    int16_t nextAddress = 0;
    int16_t maxCodeLength = 0;
    int16_t maxLabelLength = 0;
    std::string placeholder;
    int16_t errorAddress = -1;

    // The "ERROR: " line that ends the listing at errorAddress (a syntax error, or a line or
    // cell that would reach past address FF).
    std::string errorLine;
    // The faulty line when it stands at address 100, one past the tables.
    std::string errorLabel;
    std::string errorSource;
};

// Operand kinds are the short codes "VS", "AV", "0RA", "-" and so on. classifyOperand rewrites
// the operand in place (level brackets removed, registers and symbols upper-cased).
std::string classifyOperand(std::string& operand);

// The bytes of one classified operand. A hexadecimal operand of more than 16 significant digits
// is recorded as a failure in the frame and gives 00.
std::string operandBytes(ToolFrame& frame, const AssemblerState& state, std::string_view kind,
                         std::string_view operand);

// The code entry of an instruction statement, or "" when the table has no encoding for it.
// symbol receives the operand text when the entry's operand byte is the placeholder.
std::string encodeInstruction(ToolFrame& frame, const AssemblerState& state, std::string_view mnemonic,
                              std::string_view operand1, std::string_view kind1, std::string_view operand2,
                              std::string_view kind2, std::string* symbol = nullptr);

std::string normaliseLine(std::string_view line);

// The bytes of a labelled statement read as a list of values, or "" when it is no data line.
std::string encodeDataLine(ToolFrame& frame, const AssemblerState& state, std::string_view statement);

// The lines of a source text: CR, LF, CR LF and LF CR end a line, a byte 26 ends the text.
std::vector<std::string_view> splitSourceLines(std::string_view text);

// The start values of a run, before pass 1.
void prepareAssembly(AssemblerState& state, int16_t startAddress);

// Pass 1 over a source text held in memory, and over the named file.
void assembleText(ToolFrame& frame, AssemblerState& state, std::string_view text);
void assembleSource(ToolFrame& frame, AssemblerState& state, const std::string& sourceFile);

// The address of a symbol, defining a cell after the program when no label has it; -1 for a
// name of blanks only, and also when the cell would lie past address FF.
int16_t labelAddress(AssemblerState& state, std::string_view name);
void fixUpPass(ToolFrame& frame, AssemblerState& state);

std::string hexBytes(std::string_view bytes);

struct ListingLine {
    std::string console;  // without line break
    std::string file;     // with its CR LF
};
// The listing lines from the start address up to the end of the program, or up to and
// including the line at errorAddress.
std::vector<ListingLine> listingLines(const AssemblerState& state);

// The program image: zero bytes below the start address, then every assembled byte.
std::string programImage(const AssemblerState& state);

// The output stage. Returns the run's exit status; an unusable port and an upload time-out end
// the run inside the serial link.
int writeOutputs(ToolFrame& frame, AssemblerState& state, const std::string& baseName);

[[noreturn]] void assemblerMain(const std::vector<std::string>& args);
