/*
 * Plays a serial device on a pseudo-terminal. The constructor opens a raw pty pair and a stop
 * pipe, then starts a thread in run(). run() polls the master and the pipe and feeds every byte
 * read to takeByte. takeByte, under mutex_, splits the stream into one command byte and then
 * three-byte units. It answers and may hang up with the lock released, then wakes the waiters on
 * changed_. The getters return copies taken under mutex_; stop() writes to the pipe to end the
 * thread before it closes the descriptors.
 */
#include "fake_programmer.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <stdexcept>

namespace testsupport {

namespace {

double steadyMs() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

FakeProgrammer::FakeProgrammer(FakeProgrammerOptions options) : options_(options) {
    termios raw{};
    cfmakeraw(&raw);
    char name[256] = {};
    // Raw mode keeps the terminal layer from echoing or translating bytes, so units arrive exactly
    // as sent; name receives the slave's path.
    if (openpty(&master_, &slave_, name, &raw, nullptr) != 0) throw std::runtime_error("openpty failed");
    path_ = name;
    // Close-on-exec keeps child processes that the tests start from inheriting the pty ends.
    fcntl(master_, F_SETFD, FD_CLOEXEC);
    fcntl(slave_, F_SETFD, FD_CLOEXEC);
    if (pipe2(stopPipe_, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    thread_ = std::thread([this] { run(); });
}

FakeProgrammer::~FakeProgrammer() {
    stop();
    for (int fd : stopPipe_) {
        if (fd >= 0) close(fd);
    }
}

std::map<std::string, std::string> FakeProgrammer::environmentFor(const std::string& port) const {
    return {{"VELKOR_" + port, path_}};
}

void FakeProgrammer::stop() {
    if (thread_.joinable()) {
        char stopByte = 1;
        // The byte sets fds[1].revents in run()'s poll, which makes the thread return; the write's
        // result is not needed.
        ssize_t ignored = write(stopPipe_[1], &stopByte, 1);
        (void)ignored;
        thread_.join();
    }
    // hangUp may already have closed both ends and set them to -1, so the checks under the lock
    // avoid a second close.
    std::lock_guard lock(mutex_);
    if (master_ >= 0) close(master_);
    if (slave_ >= 0) close(slave_);
    master_ = slave_ = -1;
}

void FakeProgrammer::run() {
    for (;;) {
        pollfd fds[2] = {{master_, POLLIN, 0}, {stopPipe_[0], POLLIN, 0}};
        int r = poll(fds, 2, -1);
        if (r < 0 && errno == EINTR) continue;
        if (r < 0 || fds[1].revents != 0) return;
        if (fds[0].revents & POLLIN) {
            uint8_t buf[4096];
            ssize_t n = read(master_, buf, sizeof buf);
            if (n <= 0) continue;
            for (ssize_t i = 0; i < n; ++i) {
                takeByte(buf[i]);
                std::lock_guard lock(mutex_);
                // After a hang-up master_ is closed, so the rest of the buffer is dropped and the
                // thread ends.
                if (hungUp_) return;
            }
        } else if (fds[0].revents != 0) {
            // Hang-up or error on the master with no data to read ends the thread.
            return;
        }
    }
}

void FakeProgrammer::takeByte(uint8_t byte) {
    std::unique_lock lock(mutex_);
    received_.push_back(byte);
    if (command_ < 0) {
        command_ = byte;
        // answer and hangUp take mutex_ themselves, and std::mutex is not recursive, so the lock
        // must be released first.
        lock.unlock();
        if (options_.answerCommandByte) answer(1);
        if (options_.closeAfterUnits == 0) hangUp();
        changed_.notify_all();
        return;
    }
    partial_.push_back(byte);
    if (partial_.size() < 3) {
        lock.unlock();
        changed_.notify_all();
        return;
    }
    units_.push_back({partial_[0], partial_[1], partial_[2]});
    unitTimes_.push_back(steadyMs());
    partial_.clear();
    long count = static_cast<long>(units_.size());
    lock.unlock();
    // With answerFirstUnits 2, units 1 and 2 each get answersPerUnit bytes and unit 3 gets none;
    // count was read under the lock.
    if (options_.answerFirstUnits < 0 || count <= options_.answerFirstUnits) answer(options_.answersPerUnit);
    if (options_.closeAfterUnits >= 0 && count >= options_.closeAfterUnits) hangUp();
    changed_.notify_all();
}

void FakeProgrammer::answer(int count) {
    for (int i = 0; i < count; ++i) {
        uint8_t byte = options_.answerByte;
        // Only bytes actually written are counted, so after a hang-up a failed write adds nothing.
        if (write(master_, &byte, 1) == 1) {
            std::lock_guard lock(mutex_);
            ++answers_;
        }
    }
}

void FakeProgrammer::hangUp() {
    std::lock_guard lock(mutex_);
    close(master_);
    close(slave_);
    master_ = slave_ = -1;
    hungUp_ = true;
}

int FakeProgrammer::commandByte() const {
    std::lock_guard lock(mutex_);
    return command_;
}

std::vector<UploadUnit> FakeProgrammer::units() const {
    std::lock_guard lock(mutex_);
    return units_;
}

std::vector<uint8_t> FakeProgrammer::received() const {
    std::lock_guard lock(mutex_);
    return received_;
}

std::vector<double> FakeProgrammer::unitTimesMs() const {
    std::lock_guard lock(mutex_);
    return unitTimes_;
}

size_t FakeProgrammer::answersSent() const {
    std::lock_guard lock(mutex_);
    return answers_;
}

bool FakeProgrammer::hungUp() const {
    std::lock_guard lock(mutex_);
    return hungUp_;
}

bool FakeProgrammer::waitForUnits(size_t count, int timeoutMs) const {
    std::unique_lock lock(mutex_);
    // The predicate also wakes on a hang-up; the second size check then reports false when too few
    // units came.
    return changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return units_.size() >= count || hungUp_; }) &&
           units_.size() >= count;
}

bool FakeProgrammer::waitForBytes(size_t count, int timeoutMs) const {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                             [&] { return received_.size() >= count || hungUp_; }) &&
           received_.size() >= count;
}

}  // namespace testsupport
