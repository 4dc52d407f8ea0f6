/*
 * Drives a serial device with non-blocking I/O. Port names map to device paths. Opening applies
 * raw 115200 8N1 settings and reads them back. Writes and input waits loop over poll until a
 * deadline, turning hang-ups and errors into a lost status.
 */
#include "serial_port.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdlib>

namespace {

using SteadyClock = std::chrono::steady_clock;

// Milliseconds left until the deadline, rounded up so that a poll never ends before it.
int msUntil(SteadyClock::time_point deadline) {
    auto left = std::chrono::duration<double, std::milli>(deadline - SteadyClock::now()).count();
    return left <= 0 ? 0 : static_cast<int>(std::ceil(left));
}

// An input speed of B0 is accepted because under termios it means the input speed follows the
// output speed.
bool settingsHold(const termios& t) {
    return cfgetospeed(&t) == B115200 && (cfgetispeed(&t) == B115200 || cfgetispeed(&t) == B0) &&
           (t.c_cflag & CSIZE) == CS8 && (t.c_cflag & (PARENB | CSTOPB)) == 0 && (t.c_cflag & CREAD) != 0 &&
           (t.c_lflag & (ICANON | ECHO | ISIG | IEXTEN)) == 0 && (t.c_oflag & OPOST) == 0 &&
           (t.c_iflag & (IXON | ICRNL | INLCR | IGNCR | ISTRIP)) == 0;
}

}  // namespace

std::string serialDeviceFor(const std::string& portName) {
    if (const char* device = std::getenv(("VELKOR_" + portName).c_str())) return device;
    // Only COM1 to COM9 map. The digit minus one names the device: COM3 gives '2', so /dev/ttyS2.
    if (portName.size() == 4 && portName.compare(0, 3, "COM") == 0 && portName[3] >= '1' && portName[3] <= '9') {
        return "/dev/ttyS" + std::string(1, static_cast<char>(portName[3] - 1));
    }
    return {};
}

int openSerialPort(const std::string& device) {
    if (device.empty()) {
        errno = ENOENT;
        return -1;
    }
    // Non-blocking, so that neither the open (a missing carrier) nor a write (a device that
    // stopped reading) can hang the tool; every wait goes through poll with a time-out.
    int fd = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return -1;
    termios t{};
    // Exclusive mode makes further opens of the terminal fail while this descriptor holds it.
    if (ioctl(fd, TIOCEXCL) != 0 || tcgetattr(fd, &t) != 0) {
        int err = errno;
        ::close(fd);
        errno = err;
        return -1;
    }
    cfmakeraw(&t);
    t.c_cflag &= ~static_cast<tcflag_t>(CSTOPB);
    // CLOCAL makes the port ignore the modem control lines; CREAD enables the receiver.
    t.c_cflag |= CREAD | CLOCAL;
    t.c_cc[VMIN] = 1;
    t.c_cc[VTIME] = 0;
    cfsetspeed(&t, B115200);
    // tcsetattr reports success when any one change took, so the settings are read back.
    termios check{};
    if (tcsetattr(fd, TCSANOW, &t) != 0 || tcgetattr(fd, &check) != 0 || !settingsHold(check)) {
        // When every call succeeded but the settings did not hold, errno may be 0, so EINVAL is
        // reported instead.
        int err = errno != 0 ? errno : EINVAL;
        ::close(fd);
        errno = err;
        return -1;
    }
    return fd;
}

SerialStatus writeSerialByte(int fd, uint8_t byte, int timeoutMs) {
    auto deadline = SteadyClock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        ssize_t n = ::write(fd, &byte, 1);
        if (n == 1) return SerialStatus::ok;
        // EAGAIN means the output queue is full. The loop then polls for writability until the
        // deadline rather than failing.
        if (n < 0 && errno != EAGAIN && errno != EINTR) return SerialStatus::lost;
        int left = msUntil(deadline);
        if (left == 0) return SerialStatus::timedOut;
        pollfd p{fd, POLLOUT, 0};
        int r = ::poll(&p, 1, left);
        if (r < 0 && errno != EINTR) return SerialStatus::lost;
        if (r > 0 && (p.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) return SerialStatus::lost;
    }
}

int serialBytesWaiting(int fd) {
    int count = 0;
    if (ioctl(fd, FIONREAD, &count) != 0) return -1;
    return count;
}

SerialStatus waitSerialInput(int fd, int timeoutMs) {
    auto deadline = SteadyClock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        int waiting = serialBytesWaiting(fd);
        if (waiting < 0) return SerialStatus::lost;
        if (waiting > 0) return SerialStatus::ok;
        int left = msUntil(deadline);
        if (left == 0) return SerialStatus::timedOut;
        pollfd p{fd, POLLIN, 0};
        int r = ::poll(&p, 1, left);
        if (r < 0 && errno != EINTR) return SerialStatus::lost;
        // A hang-up without POLLIN still leaves queued bytes readable, so they are counted before
        // the port is declared lost.
        if (r > 0 && (p.revents & POLLIN) == 0 && (p.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) {
            return serialBytesWaiting(fd) > 0 ? SerialStatus::ok : SerialStatus::lost;
        }
    }
}

SerialStatus readSerialByte(int fd, uint8_t& byte) {
    for (;;) {
        ssize_t n = ::read(fd, &byte, 1);
        if (n == 1) return SerialStatus::ok;
        if (n < 0 && errno == EINTR) continue;
        // EAGAIN here means nothing was waiting. A zero-byte read, meaning end of file, falls
        // through to lost.
        if (n < 0 && errno == EAGAIN) return SerialStatus::timedOut;
        return SerialStatus::lost;
    }
}

void closeSerialPort(int fd) {
    if (fd >= 0) ::close(fd);
}
