// A small console tool around the programmer link, so that tests can watch the ends of a run
// (messages, exit status) from outside the process.
//
//   serial_link_driver PORT INDENT COMMAND UNITS [pace | pause | earlier-failure | earlier-write-failure]
//
// Unit i is the bytes i, i ^ 0x55, i ^ 0xAA (each modulo 256). Prints "done" after the last unit.
#include "serial_link.h"
#include "tool_files.h"
#include "tool_frame.h"

#include <cstdint>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    startUp();
    if (argc < 5) {
        printLine("usage: serial_link_driver PORT INDENT COMMAND UNITS "
                  "[pace | pause | earlier-failure | earlier-write-failure]");
        endTool(kToolFailure);
    }
    ToolFrame frame;
    frame.comPort = argv[1];
    int indent = std::atoi(argv[2]);
    char command = argv[3][0];
    long units = std::atol(argv[4]);
    std::string mode = argc > 5 ? argv[5] : "";
    armErrorTrap(frame);

    ToolFile output;
    if (mode == "earlier-failure") createToolFile(frame, output, "missing-folder/out.bin");
    // A header that a full disk refuses, still in the file's buffer when the port opens.
    if (mode == "earlier-write-failure" && createToolFile(frame, output, "/dev/full")) {
        writeToolFile(frame, output, "v2.0 raw\r\n");
    }

    ProgrammerLink link;
    openProgrammerLink(frame, link, indent, command);
    for (long i = 0; i < units; ++i) {
        if (mode == "pace") paceUpload(link);
        auto b = static_cast<uint8_t>(i);
        sendUploadUnit(frame, link, b, static_cast<uint8_t>(b ^ 0x55), static_cast<uint8_t>(b ^ 0xAA));
        if (mode == "pause") pauseAfterUnit(link);
    }
    closeProgrammerLink(link);
    printLine("done");
    endTool(kToolSuccess);
}
