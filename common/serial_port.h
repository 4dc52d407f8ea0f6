// The Linux serial port layer under the programmer link: a port name resolves to a device
// path, and the device is driven through a few operations on its file descriptor.
#pragma once

#include <cstdint>
#include <string>

// VELKOR_<port> from the environment when set (VELKOR_COM3=/dev/ttyUSB0); otherwise COM1 to
// COM9 are /dev/ttyS0 to /dev/ttyS8. Any other name has no device and gives "".
std::string serialDeviceFor(const std::string& portName);

enum class SerialStatus {
    ok,
    timedOut,  // the device did not take or send the byte in time
    lost,      // the device went away (hang-up, I/O error): nothing more can pass
};

// Opens the device for reading and writing, without a controlling terminal and exclusively,
// set to 115200 baud, 8 data bits, no parity, 1 stop bit, raw bytes. Hardware flow control,
// XOFF sending and the handshake lines stay as the device holds them; XON/XOFF bytes coming
// from the device are not taken as flow control, since an acknowledgement may have any value.
// Returns the open descriptor, or -1 with errno set.
int openSerialPort(const std::string& device);

// Waits up to timeoutMs for the device to take the byte.
SerialStatus writeSerialByte(int fd, uint8_t byte, int timeoutMs);

// The number of received bytes waiting, or -1 when the device is gone.
int serialBytesWaiting(int fd);

// Blocks until a byte waits, the time runs out or the device goes away; a byte that arrived
// just before a hang-up still counts as waiting.
SerialStatus waitSerialInput(int fd, int timeoutMs);

// Reads one waiting byte.
SerialStatus readSerialByte(int fd, uint8_t& byte);

void closeSerialPort(int fd);
