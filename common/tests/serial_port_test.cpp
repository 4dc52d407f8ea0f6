/*
 * Tests the serial port functions against a pseudo-terminal pair, with the test playing the device
 * on the master side. The tests check that port names map to device paths and that environment
 * variables override them. They check that opening gives a raw 8-bit line at 115200 that keeps
 * CRTSCTS and IXOFF as found, and that opening fails with errno set for missing paths and
 * non-terminals. They also check that a write to a full line times out after its own time-out, and
 * that a hung-up line reports lost at once instead of timing out.
 */
#include "serial_port.h"

#include <gtest/gtest.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>

namespace {

TEST(SerialPort, PortNamesResolveToDevices) {
    // Clear any overrides in the environment so the default table is what gets checked. By that
    // table COMn gives /dev/ttyS(n-1), so COM3 gives ttyS2, and every other name gives an empty
    // string.
    unsetenv("VELKOR_COM3");
    unsetenv("VELKOR_COMX");
    struct Case {
        const char* port;
        const char* device;
    };
    for (Case c : {Case{"COM1", "/dev/ttyS0"}, Case{"COM3", "/dev/ttyS2"}, Case{"COM9", "/dev/ttyS8"}, Case{"COM", ""},
                   Case{"COM0", ""}, Case{"COMX", ""}, Case{"COMP", ""}, Case{"LPT1", ""}}) {
        EXPECT_EQ(serialDeviceFor(c.port), c.device) << c.port;
    }
    // An override wins for a numbered name (COM3) and also works for a name with no number (COMX).
    // COM4 has no override, so it still falls back to ttyS3.
    setenv("VELKOR_COM3", "/dev/ttyUSB0", 1);
    setenv("VELKOR_COMX", "/dev/ttyACM0", 1);
    EXPECT_EQ(serialDeviceFor("COM3"), "/dev/ttyUSB0");
    EXPECT_EQ(serialDeviceFor("COMX"), "/dev/ttyACM0");
    EXPECT_EQ(serialDeviceFor("COM4"), "/dev/ttyS3");
    // Remove the overrides so that later tests see the defaults.
    unsetenv("VELKOR_COM3");
    unsetenv("VELKOR_COMX");
}

// A pseudo-terminal pair whose device side the test plays by hand.
struct PtyPair {
    int master = -1;
    int slave = -1;
    std::string path;
    PtyPair() {
        char name[256] = {};
        // name receives the path of the slave end; the tests open that path as the port and keep
        // the master end as the device.
        if (openpty(&master, &slave, name, nullptr, nullptr) != 0) throw std::runtime_error("openpty");
        path = name;
    }
    // Only descriptors still at or above 0 are closed, so a test that closes an end itself sets
    // the field to -1 first.
    ~PtyPair() {
        if (master >= 0) close(master);
        if (slave >= 0) close(slave);
    }
};

TEST(SerialPort, OpenSetsRawLineAndKeepsFlowControlAsFound) {
    PtyPair pty;
    termios before{};
    // Put cooked and flow-control flags on the slave before opening it, so that the checks below
    // can tell which flags openSerialPort clears and which it keeps.
    tcgetattr(pty.slave, &before);  // a cooked terminal, as a freshly opened port often is
    before.c_cflag |= CRTSCTS;
    before.c_iflag |= IXOFF | IXON | ICRNL;
    before.c_lflag |= ECHO | ICANON;
    tcsetattr(pty.slave, TCSANOW, &before);

    int fd = openSerialPort(pty.path);
    ASSERT_GE(fd, 0) << std::strerror(errno);
    termios t{};
    ASSERT_EQ(tcgetattr(fd, &t), 0);
    EXPECT_EQ(cfgetospeed(&t), static_cast<speed_t>(B115200));
    EXPECT_EQ(t.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
    EXPECT_EQ(t.c_cflag & (PARENB | CSTOPB), 0u);
    EXPECT_EQ(t.c_lflag & (ECHO | ICANON | ISIG), 0u);
    EXPECT_EQ(t.c_iflag & (IXON | ICRNL), 0u);
    EXPECT_EQ(t.c_oflag & OPOST, 0u);
    // The flow-control flags set at the start are still there, while IXON is cleared.
    EXPECT_NE(t.c_cflag & CRTSCTS, 0u);
    EXPECT_NE(t.c_iflag & IXOFF, 0u);

    // Bytes a cooked line would change or swallow pass both ways unchanged.
    const uint8_t special[] = {0x0D, 0x0A, 0x11, 0x13, 0x03, 0x04, 0x7F, 0xFF};
    for (uint8_t b : special) ASSERT_EQ(writeSerialByte(fd, b, 1000), SerialStatus::ok);
    uint8_t got[sizeof special] = {};
    size_t have = 0;
    // The master may deliver the eight bytes over several reads, so the loop collects until all of
    // them have arrived.
    while (have < sizeof special) {
        ssize_t n = read(pty.master, got + have, sizeof special - have);
        ASSERT_GT(n, 0);
        have += static_cast<size_t>(n);
    }
    EXPECT_EQ(std::basic_string<uint8_t>(got, have), std::basic_string<uint8_t>(special, sizeof special));
    // The other direction: the device sends the same bytes and the port must read each one back
    // unchanged.
    ASSERT_EQ(write(pty.master, special, sizeof special), static_cast<ssize_t>(sizeof special));
    for (uint8_t b : special) {
        ASSERT_EQ(waitSerialInput(fd, 1000), SerialStatus::ok);
        uint8_t in = 0;
        ASSERT_EQ(readSerialByte(fd, in), SerialStatus::ok);
        EXPECT_EQ(in, b);
    }
    closeSerialPort(fd);
}

TEST(SerialPort, OpenFailsForMissingDevicesAndNonTerminals) {
    // Reset errno so that the checks below see only what these calls set. The empty path is
    // checked only for the -1 result.
    errno = 0;
    EXPECT_EQ(openSerialPort(""), -1);
    EXPECT_EQ(openSerialPort("/no/such/device"), -1);
    EXPECT_EQ(errno, ENOENT);
    EXPECT_EQ(openSerialPort("/dev/null"), -1);
    // /dev/null exists but is not a terminal, so opening it fails with ENOTTY instead of ENOENT.
    EXPECT_EQ(errno, ENOTTY);
}

TEST(SerialPort, WriteToADeviceThatStoppedReadingTimesOut) {
    PtyPair pty;
    int fd = openSerialPort(pty.path);
    ASSERT_GE(fd, 0);
    // The line takes some kilobytes, then every write must give up after its time-out.
    SerialStatus status = SerialStatus::ok;
    long written = 0;
    // No one reads the master, so the line fills up. The cap of ten million writes keeps the loop
    // finite if no write ever times out.
    while (status == SerialStatus::ok && written < 10'000'000) {
        status = writeSerialByte(fd, 0x55, 50);
        ++written;
    }
    EXPECT_EQ(status, SerialStatus::timedOut);
    // The timed-out write must have waited its full 50 ms, not returned early.
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(writeSerialByte(fd, 0x55, 50), SerialStatus::timedOut);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(50));
    closeSerialPort(fd);
}

TEST(SerialPort, HangUpIsLostNotTimedOut) {
    PtyPair pty;
    int fd = openSerialPort(pty.path);
    ASSERT_GE(fd, 0);
    // Closing both ends of the pair hangs up the line under the open port.
    close(pty.slave);
    close(pty.master);
    // Mark both ends closed so that the destructor does not close them a second time.
    pty.master = pty.slave = -1;
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(waitSerialInput(fd, 1000), SerialStatus::lost);
    EXPECT_EQ(writeSerialByte(fd, 1, 1000), SerialStatus::lost);
    EXPECT_EQ(serialBytesWaiting(fd), -1);
    // All three calls together take well under a single 1000 ms time-out, so a lost line is
    // reported without waiting.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500));
    closeSerialPort(fd);
}

}  // namespace
