#include "serial_link.h"

#include "serial_port.h"
#include "tool_files.h"

#include <cerrno>
#include <cstring>

namespace {

constexpr int kByteTimeoutMs = 1000;
constexpr int kAckTimeoutMs = 1000;
constexpr double kUploadPeriodMs = 10;  // 100 units per second
constexpr double kUnitPauseMs = 100;

PaceClock& clockOf(ProgrammerLink& link) { return link.clock ? *link.clock : realPaceClock(); }

[[noreturn]] void endUpload(ProgrammerLink& link, const std::string& errorLine) {
    if (link.beforeErrorLine) link.beforeErrorLine();
    printLine(errorLine);
    endTool(kToolFailure);
}

[[noreturn]] void endAsLost(ToolFrame& frame, ProgrammerLink& link) {
    endUpload(link, "ERROR: Connection lost on " + frame.comPort);
}

// A write that the device does not take in time is a trapped failure: the run goes on and the
// acknowledgement wait that follows times out.
void writeLinkByte(ToolFrame& frame, ProgrammerLink& link, uint8_t byte) {
    link.ioByte = byte;
    switch (writeSerialByte(link.fd, byte, kByteTimeoutMs)) {
        case SerialStatus::ok:
            return;
        case SerialStatus::timedOut:
            recordFailure(frame, ETIMEDOUT, "write to " + frame.comPort + " timed out");
            return;
        case SerialStatus::lost:
            endAsLost(frame, link);
    }
}

}  // namespace

void openProgrammerLink(ToolFrame& frame, ProgrammerLink& link, int indent, char commandByte) {
    printLine(std::string(static_cast<size_t>(indent), ' ') + frame.comPort + ":115200,N,8,1,BIN");
    link.device = serialDeviceFor(frame.comPort);
    link.fd = openSerialPort(link.device);
    if (link.fd < 0) {
        int err = errno;
        recordFailure(frame, err, "cannot open " + frame.comPort + ": " + std::strerror(err));
        printLine("ERROR: " + frame.comPort + " not found!");
        endTool(kToolFailure);
    }
    flushToolFiles(frame);
    if (frame.lastError != 0) {
        // The port works, so the line names the failure that stops the upload instead.
        closeProgrammerLink(link);
        printLine("ERROR: " + (frame.lastErrorWhat.empty() ? "an earlier operation failed" : frame.lastErrorWhat));
        endTool(kToolFailure);
    }
    writeLinkByte(frame, link, static_cast<uint8_t>(commandByte));
}

void sendUploadUnit(ToolFrame& frame, ProgrammerLink& link, uint8_t first, uint8_t second, uint8_t third) {
    writeLinkByte(frame, link, first);
    writeLinkByte(frame, link, second);
    writeLinkByte(frame, link, third);
    switch (waitSerialInput(link.fd, kAckTimeoutMs)) {
        case SerialStatus::ok:
            break;
        case SerialStatus::timedOut:
            endUpload(link, "ERROR: Timeout on " + frame.comPort);
        case SerialStatus::lost:
            endAsLost(frame, link);
    }
    // Only one byte is taken: a surplus answers the following units at once.
    if (readSerialByte(link.fd, link.ioByte) == SerialStatus::lost) endAsLost(frame, link);
}

void paceUpload(ProgrammerLink& link) { pacePass(link.pace, kUploadPeriodMs, clockOf(link)); }

void pauseAfterUnit(ProgrammerLink& link) {
    PaceClock& clock = clockOf(link);
    double end = clock.nowMs() + kUnitPauseMs;
    for (;;) {
        double rest = end - clock.nowMs();
        if (rest < 0.5) return;
        if (rest >= 10) {
            clock.sleepMs(kPaceSleepPieceMs);
        } else {
            // The last piece is rounded to the nearest millisecond, so that the pause holds
            // 0.1 second on average rather than always running over.
            clock.sleepMs(static_cast<int>(rest + 0.5));
            return;
        }
    }
}

void closeProgrammerLink(ProgrammerLink& link) {
    closeSerialPort(link.fd);
    link.fd = -1;
}
