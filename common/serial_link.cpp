#include "serial_link.h"

// Placeholder until the serial port layer lands: every port is missing.
void openProgrammerLink(ToolFrame& frame, ProgrammerLink&, int indent, char) {
    printLine(std::string(static_cast<size_t>(indent), ' ') + frame.comPort + ":115200,N,8,1,BIN");
    printLine("ERROR: " + frame.comPort + " not found!");
    endTool(kToolFailure);
}

void sendUploadUnit(ToolFrame&, ProgrammerLink&, uint8_t, uint8_t, uint8_t) {}

void paceUpload(ProgrammerLink& link) {
    pacePass(link.pace, 10, link.clock ? *link.clock : realPaceClock());
}

void pauseAfterUnit(ProgrammerLink&) {}

void closeProgrammerLink(ProgrammerLink&) {}
