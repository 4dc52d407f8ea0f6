// The serial programmer link: one command byte, then one three-byte upload unit per address,
// each answered by the device with one acknowledgement byte.
#pragma once

#include "pacing.h"
#include "tool_frame.h"

#include <cstdint>
#include <functional>
#include <string>

struct ProgrammerLink {
    int fd = -1;             // the open serial device, -1 while closed
    std::string device;      // the device path the port name resolved to
    uint8_t ioByte = 0;      // the byte last written or read
    PaceState pace;          // the ROM builder's upload pacing
    PaceClock* clock = nullptr;  // time for pacing and pauses; the real clock when null
    // Called before an error line that ends an upload, so that a tool can end a console line
    // it has left open (the ROM builder's opcode listing runs while the units go out).
    std::function<void()> beforeErrorLine;
};

// Prints the port line (indent blanks, the port, ":115200,N,8,1,BIN"), opens the port and sends
// commandByte ('C', 'D' or 'P') without waiting for an answer. Ends the tool with status 1 after
// "ERROR: " + port + " not found!" when the port cannot be opened, or after "ERROR: " + the
// recorded failure when the port opened but a failure was recorded before.
void openProgrammerLink(ToolFrame& frame, ProgrammerLink& link, int indent, char commandByte);

// Writes the unit's three bytes and waits up to one second for the acknowledgement, blocked in
// poll. Ends the tool with status 1 after "ERROR: Timeout on " + port when none comes, or after
// "ERROR: Connection lost on " + port when the device goes away.
void sendUploadUnit(ToolFrame& frame, ProgrammerLink& link, uint8_t first, uint8_t second, uint8_t third);

// The ROM builder's pacing: at most 100 units per second.
void paceUpload(ProgrammerLink& link);

// The assembler's pause of 0.1 second after each acknowledged unit, in sleeps of 9 ms and the rest.
void pauseAfterUnit(ProgrammerLink& link);

void closeProgrammerLink(ProgrammerLink& link);
