/*
 * Entry point of the assembler tool. Arguments are read into the frame, and each one handed to the
 * callback is parsed as a hexadecimal start-address switch. The start address, the file argument
 * and the existence of the source file are then checked, and any problem prints the usage text and
 * ends with failure. After that it runs prepareAssembly, pass 1, the fix-up pass and the output
 * stage, and exits with the status writeOutputs returns.
 */
#include "assembler.h"

#include "tool_files.h"

#include <cctype>
#include <memory>

namespace {

// Sixteen hex digits are as many as fit in uint64_t, so the digit loop below cannot overflow.
constexpr size_t kMaxStartDigits = 16;

struct StartSwitch {
    uint64_t value = 0;
    std::string lastArg;      // the switch that set the value
    std::string overflowArg;  // the first switch with too many digits
};

void readStartSwitch(StartSwitch& start, const std::string& arg) {
    // The first character, the switch mark, is skipped, and reading stops at the first non-hex
    // character. "/1A" gives 0x1A, while "/" alone gives 0.
    std::string_view text = arg.size() > 1 ? std::string_view(arg).substr(1) : std::string_view();
    size_t end = 0;
    while (end < text.size() && std::isxdigit(static_cast<unsigned char>(text[end]))) ++end;
    std::string_view digits = text.substr(0, end);
    size_t first = digits.find_first_not_of('0');
    // Leading zeros do not count, so a switch of twenty zeros followed by "1A" is accepted.
    if (first != std::string_view::npos && digits.size() - first > kMaxStartDigits) {
        // Only the first overflowing switch is reported; valid later switches still set the value.
        if (start.overflowArg.empty()) start.overflowArg = arg;
        return;
    }
    uint64_t value = 0;
    for (char c : digits) {
        // OR-ing 0x20 lowercases letters, so 'A' and 'a' both give 10.
        int digit = c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10;
        value = value * 16 + static_cast<uint64_t>(digit);
    }
    start.value = value;
    start.lastArg = arg;
}

[[noreturn]] void usageEnd(const std::string& errorLine) {
    printLine("");
    printLine(errorLine);
    printLine("");
    printLine("Usage: qnl [/com#] <assemblerfile> [/hh]");
    printLine("     hh = hex start address of program");
    endTool(kToolFailure);
}

}  // namespace

void assemblerMain(const std::vector<std::string>& args) {
    startUp();
    printLine("QNL Velkor Assembler Compiler");

    ToolFrame frame;
    StartSwitch start;
    readToolArguments(frame, args, [&](const std::string& arg) { readStartSwitch(start, arg); });

    // Nothing may be placed outside the 256 addresses, so a start address past FF is refused
    // before anything is read.
    if (!start.overflowArg.empty()) usageEnd("ERROR: Start address " + start.overflowArg + " has more than 16 digits !");
    // A switch such as "/100" gives 256 and is refused here.
    if (start.value > 0xFF) usageEnd("ERROR: Start address " + start.lastArg + " lies outside 00 to FF !");
    if (frame.fileArg.empty()) usageEnd("ERROR: No File specified !");
    SourceNames names = deriveSourceNames(frame.fileArg, ".asm");
    if (!fileExists(names.sourceFile)) usageEnd("ERROR: File " + names.sourceFile + " not found !");

    armErrorTrap(frame);
    auto state = std::make_unique<AssemblerState>();
    // The value is at most FF at this point, so it fits int16_t.
    prepareAssembly(*state, static_cast<int16_t>(start.value));
    assembleSource(frame, *state, names.sourceFile);
    fixUpPass(frame, *state);
    endTool(writeOutputs(frame, *state, names.baseName));
}
