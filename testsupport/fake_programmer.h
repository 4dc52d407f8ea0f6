// A serial programmer played on a pseudo-terminal, for upload tests.
//
//   testsupport::FakeProgrammer device;                    // answers every unit with one byte
//   auto run = testsupport::runProgram(testsupport::toolPath("quarnel"), {"/com3", "prog"},
//                                      dir.path, device.environmentFor("COM3"));
//   EXPECT_EQ(device.commandByte(), 'P');
//   EXPECT_EQ(device.units(), (std::vector<testsupport::UploadUnit>{{1, 1, 1}, {2, 2, 2}}));
//
// The device runs on its own thread from construction to stop() or destruction. It takes the
// first byte as the command byte and every following three bytes as one unit, and answers as
// its options say. Everything it heard can be read at any time. Make a fresh device for each
// run of a tool: the tool opens the line exclusively.
#pragma once

#include <array>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

using UploadUnit = std::array<uint8_t, 3>;

struct FakeProgrammerOptions {
    int answersPerUnit = 1;          // 0: never answers; 2: answers every unit twice
    long answerFirstUnits = -1;      // answers only the first k units, then stays silent; -1: all
    long closeAfterUnits = -1;       // hangs up once k units have come (0: right after the command byte); -1: never
    bool answerCommandByte = false;  // sends one byte in answer to the command byte
    uint8_t answerByte = 0x06;       // the value of every answer
};

struct FakeProgrammer {
    explicit FakeProgrammer(FakeProgrammerOptions options = {});
    ~FakeProgrammer();
    FakeProgrammer(const FakeProgrammer&) = delete;
    FakeProgrammer& operator=(const FakeProgrammer&) = delete;

    // The device path for the tool: pass it as VELKOR_COM<n>.
    const std::string& devicePath() const { return path_; }
    // {"VELKOR_" + port, devicePath()}, ready for runProgram's extra environment.
    std::map<std::string, std::string> environmentFor(const std::string& port) const;

    int commandByte() const;                 // -1 while none has come
    std::vector<UploadUnit> units() const;   // complete units, in arrival order
    std::vector<uint8_t> received() const;   // every byte, the command byte and a partial unit included
    std::vector<double> unitTimesMs() const; // steady-clock milliseconds at each unit's third byte
    size_t answersSent() const;
    bool hungUp() const;                     // the device closed the line (closeAfterUnits)

    // Waits up to timeoutMs until at least count units have come; true when they have.
    bool waitForUnits(size_t count, int timeoutMs) const;
    // Waits up to timeoutMs until at least count bytes have come (1: the command byte).
    bool waitForBytes(size_t count, int timeoutMs) const;

    // Ends the device thread and closes the line; called by the destructor.
    void stop();

private:
    void run();
    void takeByte(uint8_t byte);
    void answer(int count);
    void hangUp();

    FakeProgrammerOptions options_;
    std::string path_;
    int master_ = -1;
    int slave_ = -1;  // held open so that bytes written just before the tool ends are not lost
    int stopPipe_[2] = {-1, -1};
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    int command_ = -1;
    std::vector<uint8_t> received_;
    std::vector<uint8_t> partial_;
    std::vector<UploadUnit> units_;
    std::vector<double> unitTimes_;
    size_t answers_ = 0;
    bool hungUp_ = false;
    std::thread thread_;
};

}  // namespace testsupport
