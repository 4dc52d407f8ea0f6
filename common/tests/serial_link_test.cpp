// The programmer link against a pseudo-terminal device, through the driver tool so that the
// ends of a run (message, exit status) are seen from outside.
#include "fake_programmer.h"
#include "serial_link.h"
#include "test_support.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

using testsupport::FakeProgrammer;
using testsupport::FakeProgrammerOptions;
using testsupport::RunResult;
using testsupport::UploadUnit;

RunResult runDriver(const std::vector<std::string>& args, const std::map<std::string, std::string>& env) {
    testsupport::TempDir dir;
    return testsupport::runProgram(testsupport::toolPath("serial_link_driver"), args, dir.path, env);
}

std::vector<UploadUnit> expectedUnits(int count) {
    std::vector<UploadUnit> units;
    for (int i = 0; i < count; ++i) {
        auto b = static_cast<uint8_t>(i);
        units.push_back({b, static_cast<uint8_t>(b ^ 0x55), static_cast<uint8_t>(b ^ 0xAA)});
    }
    return units;
}

TEST(SerialLink, UploadSendsCommandByteThenUnitsInOrder) {
    struct Case {
        int indent;
        char command;
    };
    for (Case c : {Case{6, 'C'}, Case{12, 'P'}, Case{6, 'D'}}) {
        FakeProgrammer device;
        RunResult run = runDriver({"COM3", std::to_string(c.indent), std::string(1, c.command), "300"},
                                  device.environmentFor("COM3"));
        EXPECT_EQ(run.out, std::string(static_cast<size_t>(c.indent), ' ') + "COM3:115200,N,8,1,BIN\ndone\n");
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(device.commandByte(), c.command);
        // 300 units run past 255, so every byte value, 0x11, 0x13, CR and LF among them, must
        // pass the line unchanged.
        EXPECT_EQ(device.units(), expectedUnits(300));
        EXPECT_EQ(device.received().size(), 1u + 3 * 300);
    }
}

TEST(SerialLink, PortThatCannotBeOpenedIsNotFound) {
    testsupport::TempDir dir;
    testsupport::writeFile(dir / "plain-file", "not a terminal");
    struct Case {
        std::string port;
        std::map<std::string, std::string> env;
    };
    for (const Case& c : {Case{"COM3", {{"VELKOR_COM3", (dir / "no-such-device").string()}}},
                          Case{"COM3", {{"VELKOR_COM3", (dir / "plain-file").string()}}}, Case{"COM", {}},
                          Case{"COMX", {}}}) {
        RunResult run = runDriver({c.port, "6", "C", "1"}, c.env);
        EXPECT_EQ(run.out, "      " + c.port + ":115200,N,8,1,BIN\nERROR: " + c.port + " not found!\n") << c.port;
        EXPECT_EQ(run.status, 1);
    }
}

TEST(SerialLink, EarlierFailureWithAWorkingPortNamesTheFailureAndSendsNothing) {
    FakeProgrammer device;
    RunResult run = runDriver({"COM3", "12", "P", "1", "earlier-failure"}, device.environmentFor("COM3"));
    EXPECT_EQ(run.out,
              "            COM3:115200,N,8,1,BIN\n"
              "ERROR: cannot create missing-folder/out.bin: No such file or directory\n");
    EXPECT_EQ(run.status, 1);
    EXPECT_FALSE(device.waitForBytes(1, 200));
}

// A write that failed before the port opened stops the upload even while its bytes were still
// buffered, not only once they reach the file.
TEST(SerialLink, BufferedWriteThatFailsBeforeThePortOpensSendsNothing) {
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    FakeProgrammer device;
    RunResult run = runDriver({"COM3", "6", "C", "1", "earlier-write-failure"}, device.environmentFor("COM3"));
    EXPECT_EQ(run.out,
              "      COM3:115200,N,8,1,BIN\n"
              "ERROR: cannot write /dev/full: No space left on device\n");
    EXPECT_EQ(run.status, 1);
    EXPECT_FALSE(device.waitForBytes(1, 200));
}

TEST(SerialLink, CommandByteIsNotAwaited) {
    FakeProgrammerOptions silent;
    silent.answersPerUnit = 0;
    FakeProgrammer device(silent);
    RunResult run = runDriver({"COM3", "12", "P", "0"}, device.environmentFor("COM3"));
    EXPECT_EQ(run.out, "            COM3:115200,N,8,1,BIN\ndone\n");
    EXPECT_EQ(run.status, 0);
    ASSERT_TRUE(device.waitForBytes(1, 2000));
    EXPECT_EQ(device.received(), std::vector<uint8_t>{'P'});
}

// Surplus answers stay waiting and acknowledge the following units at once; a unit that finds
// none waiting and gets no answer times out.
TEST(SerialLink, SurplusAnswersAcknowledgeLaterUnits) {
    FakeProgrammerOptions twice;
    twice.answersPerUnit = 2;
    twice.answerFirstUnits = 3;
    FakeProgrammerOptions commandAnswered;
    commandAnswered.answerCommandByte = true;
    commandAnswered.answerFirstUnits = 2;
    struct Case {
        FakeProgrammerOptions options;
        int unitsAcknowledged;
    };
    for (const Case& c : {Case{twice, 6}, Case{commandAnswered, 3}}) {
        {
            FakeProgrammer device(c.options);
            RunResult run = runDriver({"COM3", "6", "C", std::to_string(c.unitsAcknowledged)},
                                      device.environmentFor("COM3"));
            EXPECT_EQ(run.out, "      COM3:115200,N,8,1,BIN\ndone\n");
            EXPECT_EQ(device.units(), expectedUnits(c.unitsAcknowledged));
        }
        FakeProgrammer device(c.options);
        RunResult run = runDriver({"COM3", "6", "C", std::to_string(c.unitsAcknowledged + 1)},
                                  device.environmentFor("COM3"));
        EXPECT_EQ(run.out, "      COM3:115200,N,8,1,BIN\nERROR: Timeout on COM3\n");
        EXPECT_EQ(run.status, 1);
    }
}

double childCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

TEST(SerialLink, SilentDeviceTimesOutAfterOneSecondWithoutSpinning) {
    FakeProgrammerOptions silent;
    silent.answersPerUnit = 0;
    FakeProgrammer device(silent);
    double cpuBefore = childCpuSeconds();
    auto start = std::chrono::steady_clock::now();
    RunResult run = runDriver({"COM7", "12", "P", "5"}, device.environmentFor("COM7"));
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(run.out, "            COM7:115200,N,8,1,BIN\nERROR: Timeout on COM7\n");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(device.units(), expectedUnits(1));
    EXPECT_GE(seconds, 1.0);
    EXPECT_LT(seconds, 3.0);
    // A wait that polled the port in a loop would burn about the whole second.
    EXPECT_LT(childCpuSeconds() - cpuBefore, 0.3);
}

TEST(SerialLink, DeviceThatHangsUpEndsTheRunAtOnce) {
    for (long unitsBeforeHangUp : {0L, 2L}) {
        FakeProgrammerOptions options;
        options.closeAfterUnits = unitsBeforeHangUp;
        FakeProgrammer device(options);
        auto start = std::chrono::steady_clock::now();
        RunResult run = runDriver({"COM3", "6", "D", "5"}, device.environmentFor("COM3"));
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        EXPECT_EQ(run.out, "      COM3:115200,N,8,1,BIN\nERROR: Connection lost on COM3\n") << unitsBeforeHangUp;
        EXPECT_EQ(run.status, 1);
        EXPECT_TRUE(device.hungUp());
        EXPECT_EQ(device.units(), expectedUnits(static_cast<int>(unitsBeforeHangUp)));
        // Before the acknowledgement time-out could have ended it.
        EXPECT_LT(seconds, 0.9);
    }
}

// A clock whose sleeps take overshootMs longer than asked, as real sleeps do.
struct StepClock final : PaceClock {
    double now = 5000;
    double overshootMs = 0;
    std::vector<int> sleeps;
    double nowMs() override { return now; }
    void sleepMs(int ms) override {
        sleeps.push_back(ms);
        now += ms + overshootMs;
    }
};

TEST(SerialLinkPacing, HundredUnitsTakeOneSecondAndALongStallRestarts) {
    StepClock clock;
    clock.overshootMs = 0.08;
    ProgrammerLink link;
    link.clock = &clock;
    for (int unit = 0; unit <= 100; ++unit) {
        paceUpload(link);
        clock.now += 0.3;  // the unit's own round trip
    }
    EXPECT_NEAR(clock.now - 5000, 1000, 1.0);

    clock.now += 50;  // more than 42 ms behind: no catching up on the lost time
    size_t sleepsBefore = clock.sleeps.size();
    paceUpload(link);
    EXPECT_EQ(clock.sleeps.size(), sleepsBefore);
    double restart = clock.now;
    EXPECT_EQ(link.pace.dueMs, restart);
    clock.now += 0.3;
    paceUpload(link);  // the fresh schedule: one period after the restart
    EXPECT_EQ(link.pace.dueMs, restart + 10);
    EXPECT_NEAR(clock.now - restart, 10, 0.5);
}

TEST(SerialLinkPacing, PauseAfterUnitHoldsATenthOfASecondInNineMsPieces) {
    StepClock exact;
    ProgrammerLink link;
    link.clock = &exact;
    pauseAfterUnit(link);
    EXPECT_EQ(exact.sleeps, (std::vector<int>{9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 1}));
    EXPECT_EQ(exact.now, 5100);

    // Overshooting sleeps do not add up: the pause is measured against its own end.
    StepClock late;
    late.overshootMs = 0.3;
    link.clock = &late;
    for (int i = 0; i < 10; ++i) pauseAfterUnit(link);
    EXPECT_NEAR(late.now - 5000, 1000, 5);
}

}  // namespace
