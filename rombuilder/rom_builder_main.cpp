/*
 * Runs trelvan from the command line: prints the banner, reads the arguments into the frame while
 * noting which generator a switch names, then runs that generator or prints the usage text. The
 * process ends with the run's status. Console output goes to rb.console, or to standard output
 * when that is null.
 */
#include "rombuilder.h"

#include <cctype>
#include <iostream>
#include <memory>

namespace {

// Tests and benchmarks redirect output through rb.console.
std::ostream& console(RomBuilder& rb) { return rb.console != nullptr ? *rb.console : std::cout; }

void printUsage(RomBuilder& rb) {
    consoleLine(rb, "Usage: trelvan /control [/com#] <in-filename>");
    consoleLine(rb, "       trelvan /digit [/com#] [<out-filename>]");
    consoleLine(rb, "");
    consoleLine(rb, "         /control = generate microcode ROMs");
    consoleLine(rb, "         /digit   = generate digits ROM");
    consoleLine(rb, "         /com#    = send binary format to COM#");
}

}  // namespace

void consoleText(RomBuilder& rb, std::string_view text) {
    console(rb) << text;
    // An upload takes minutes: show the progress as it happens.
    if (!rb.frame.comPort.empty()) console(rb).flush();
}

void consoleLine(RomBuilder& rb, std::string_view text) {
    console(rb) << text << '\n';
    if (!rb.frame.comPort.empty()) console(rb).flush();
}

void romBuilderMain(const std::vector<std::string>& args) {
    startUp();
    // On the heap: the open image files must stay where they are until the process ends.
    auto rb = std::make_unique<RomBuilder>();
    rb->tabChar = '\t';
    consoleLine(*rb, "Trelvan for Velkor");
    // Only the switch's second character counts, in either case: "/Cxyz" and "-c" both choose
    // control, and a later switch replaces an earlier one.
    readToolArguments(rb->frame, args, [&rb](const std::string& arg) {
        const char generator =
            arg.size() >= 2 ? static_cast<char>(std::tolower(static_cast<unsigned char>(arg[1]))) : 0;
        if (generator == 'c') rb->mode = "/control";
        if (generator == 'd') rb->mode = "/digit";
    });
    armErrorTrap(rb->frame);

    int status;
    // The control generator needs a source name; the digit generator falls back to "Digits".
    if (rb->mode == "/control" && !rb->frame.fileArg.empty()) {
        status = generateMicrocodeRoms(*rb, rb->frame.fileArg);
    } else if (rb->mode == "/digit") {
        status = generateDigitRom(*rb, rb->frame.fileArg.empty() ? "Digits" : rb->frame.fileArg);
    } else {
        printUsage(*rb);
        status = kToolFailure;
    }
    // endTool ends the process, as romBuilderMain is declared never to return.
    endTool(status);
}
