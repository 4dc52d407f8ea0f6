// The programmer link against a pseudo-terminal device, through the driver tool so that the
// ends of a run (message, exit status) are seen from outside.
#include "fake_programmer.h"
#include "test_support.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <chrono>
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

}  // namespace
