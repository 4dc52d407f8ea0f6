// Uploads through a pseudo-terminal playing the serial programmer.
#include "fake_programmer.h"
#include "test_support.h"

#include <gtest/gtest.h>

using namespace testsupport;

namespace {

// Console lines expected before every listing in these tests.
const std::string kBanner = "QNL Velkor Assembler Compiler\n";
const std::string kWriting = "Writing to: prog.ram & prog.lst & prog.bin\n";
const std::string kPortLine = "            COM3:115200,N,8,1,BIN\n";

// A console listing line: the code field of 8 (two-byte entries), the label field, the source of 49.
std::string consoleLine(const std::string& address, const std::string& code, const std::string& label,
                        size_t labelWidth, const std::string& source) {
    // Pads text with blanks to the width; each use here passes text no longer than the width.
    auto pad = [](std::string text, size_t width) { return text.append(width - text.size(), ' '); };
    return address + ": " + pad(code, 8) + " " + pad(label, labelWidth) + " " + pad(source, 49) + "\n";
}

// /2 shows in the listing as start address 2, and JMP loop gets loop's address 04 in place of the
// placeholder F0.
TEST(Upload, SendsEveryAssembledByteAsOneUnit) {
    TempDir dir;
    writeFile(dir / "prog.asm", "MOV A,5\nloop: JMP loop\n");
    FakeProgrammer device;
    RunResult run = runProgram(toolPath("quarnel"), {"/com3", "prog", "/2"}, dir.path, device.environmentFor("COM3"));

    EXPECT_EQ(run.out, kBanner + kWriting + kPortLine + "\n" +
                           consoleLine("02", "2A 05", "", 5, "MOV A,5") + consoleLine("04", "99 04", "loop:", 5, "JMP loop") +
                           "\n"
                           "SUCCESS: Program compiled & written to COM3\n");
    EXPECT_EQ(run.status, 0);
    // The first byte the device gets is the command P.
    EXPECT_EQ(device.commandByte(), 'P');
    // Nothing is sent for the zero bytes below the start address.
    EXPECT_EQ(device.units(), (std::vector<UploadUnit>{{0x2A, 0x2A, 0x2A}, {5, 5, 5}, {0x99, 0x99, 0x99}, {4, 4, 4}}));
    std::vector<double> times = device.unitTimesMs();
    ASSERT_EQ(times.size(), 4u);
    // Each unit follows the previous one by at least 95 ms.
    for (size_t i = 1; i < times.size(); ++i) EXPECT_GE(times[i] - times[i - 1], 95.0) << i;
    // prog.bin starts at address 0, so the two bytes below the start are written as zeros.
    // prog.ram is a header line followed by each byte in hex and a blank.
    EXPECT_EQ(readFile(dir / "prog.bin"), std::string("\0\0\x2A\x05\x99\x04", 6));
    EXPECT_EQ(readFile(dir / "prog.ram"), "v2.0 raw\n00 00 2A 05 99 04 ");
}

TEST(Upload, MissingPortLeavesTheOldListing) {
    TempDir dir;
    writeFile(dir / "prog.asm", "NOP\n");
    writeFile(dir / "prog.lst", "old listing\r\n");
    // VELKOR_COM3 points the port at a path that doesn't exist, and -Com3 selects the port like
    // /com3 above.
    RunResult run = runProgram(toolPath("quarnel"), {"prog", "-Com3"}, dir.path,
                               {{"VELKOR_COM3", (dir / "no-such-port").string()}});
    EXPECT_EQ(run.out, kBanner + kWriting + kPortLine + "ERROR: COM3 not found!\n");
    EXPECT_EQ(run.status, 1);
    // Nothing is written to the images, and the old listing is left as it was.
    EXPECT_EQ(readFile(dir / "prog.ram"), "");
    EXPECT_EQ(readFile(dir / "prog.bin"), "");
    EXPECT_EQ(readFile(dir / "prog.lst"), "old listing\r\n");
}

TEST(Upload, SilentDeviceTimesOutAfterTheFirstUnit) {
    TempDir dir;
    writeFile(dir / "prog.asm", "MOV A,5\nNOP\n");
    // With no answer to any unit, only the first unit is sent before the timeout.
    FakeProgrammer device({.answersPerUnit = 0});
    RunResult run = runProgram(toolPath("quarnel"), {"/com3", "prog"}, dir.path, device.environmentFor("COM3"));
    EXPECT_EQ(run.out, kBanner + kWriting + kPortLine + "\n" +
                           consoleLine("00", "2A 05", "", 2, "MOV A,5") + consoleLine("02", "00", "", 2, "NOP") +
                           "\n"
                           "ERROR: Timeout on COM3\n");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(device.units(), (std::vector<UploadUnit>{{0x2A, 0x2A, 0x2A}}));
    // The listing is complete, the image holds the value that timed out, the program image
    // none of the entry it belongs to.
    EXPECT_EQ(readFile(dir / "prog.lst"), "00: 2A 05       MOV A,5\r\n02: 00          NOP\r\n");
    EXPECT_EQ(readFile(dir / "prog.ram"), "v2.0 raw\n2A ");
    EXPECT_EQ(readFile(dir / "prog.bin"), "");
}

TEST(Upload, SyntaxErrorSendsOnlyTheCommandByte) {
    TempDir dir;
    writeFile(dir / "prog.asm", "NOP\nbad\n");
    FakeProgrammer device;
    RunResult run = runProgram(toolPath("quarnel"), {"/com3", "prog"}, dir.path, device.environmentFor("COM3"));
    EXPECT_EQ(run.status, 1);
    // The error names address 01, where the bad line would go.
    EXPECT_NE(run.out.find("ERROR: Syntax error in line 01\n"), std::string::npos);
    // Waits for one byte, with 1000 as the limit, before checking what arrived.
    device.waitForBytes(1, 1000);
    EXPECT_EQ(device.received(), std::vector<uint8_t>{'P'});
}

TEST(Upload, RecordedFailureStopsTheUploadAtThePort) {
    TempDir dir;
    // Seventeen significant hex digits make operandBytes record a failure.
    writeFile(dir / "prog.asm", "MOV A,10000000000000000H\n");
    FakeProgrammer device;
    RunResult run = runProgram(toolPath("quarnel"), {"/com3", "prog"}, dir.path, device.environmentFor("COM3"));
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out.find("SUCCESS"), std::string::npos);
    // The error follows the port line directly with no listing, and the port receives not even the
    // command byte.
    EXPECT_NE(run.out.find(kPortLine + "ERROR: "), std::string::npos) << run.out;
    EXPECT_TRUE(device.received().empty());
}

}  // namespace
