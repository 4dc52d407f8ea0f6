#include "tool_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fstream>
#include <iterator>

namespace {

// The files open at this moment, for the flush at an end that does not return (endTool or a
// signal). Plain pointers in a fixed table so that a signal handler may walk it.
constexpr int kMaxOpenFiles = 32;
ToolFile* volatile gOpenFiles[kMaxOpenFiles];

void registerFile(ToolFile* file) {
    for (auto& slot : gOpenFiles) {
        if (slot == nullptr) {
            slot = file;
            return;
        }
    }
}

void unregisterFile(ToolFile* file) {
    for (auto& slot : gOpenFiles) {
        if (slot == file) slot = nullptr;
    }
}

constexpr int kFlushSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE};

sigset_t flushSignalSet() {
    sigset_t set;
    sigemptyset(&set);
    for (int sig : kFlushSignals) sigaddset(&set, sig);
    return set;
}

// Holds off the flush signals while a buffer goes out: a handler that ran between a finished
// write and the buffer's reset would write the same bytes to the file a second time.
struct FlushSignalsBlocked {
    sigset_t previous;
    FlushSignalsBlocked() {
        sigset_t set = flushSignalSet();
        sigprocmask(SIG_BLOCK, &set, &previous);
    }
    ~FlushSignalsBlocked() { sigprocmask(SIG_SETMASK, &previous, nullptr); }
    FlushSignalsBlocked(const FlushSignalsBlocked&) = delete;
    FlushSignalsBlocked& operator=(const FlushSignalsBlocked&) = delete;
};

// Writes the buffer out with write(2) and sigprocmask only, so that it can run inside a signal
// handler.
bool writeOut(ToolFile& file) {
    FlushSignalsBlocked blocked;
    size_t done = 0;
    while (done < file.used) {
        ssize_t n = ::write(file.fd, file.buffer.data() + done, file.used - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            file.used = 0;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    file.used = 0;
    return true;
}

void flushOrRecord(ToolFrame& frame, ToolFile& file) {
    if (file.used == 0) return;
    if (!writeOut(file)) {
        int err = errno;
        file.failed = true;
        recordFailure(frame, err, "cannot write " + file.path + ": " + std::strerror(err));
    }
}

extern "C" void flushOnSignal(int sig) {
    flushAllToolFiles();
    _exit(128 + sig);
}

}  // namespace

ToolFile::~ToolFile() {
    if (fd < 0) return;
    if (!failed) writeOut(*this);
    unregisterFile(this);
    ::close(fd);
}

bool createToolFile(ToolFrame& frame, ToolFile& file, const std::string& path) {
    if (file.fd >= 0) closeToolFile(frame, file);
    file.path = path;
    file.used = 0;
    file.failed = false;
    file.fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (file.fd < 0) {
        int err = errno;
        file.failed = true;
        recordFailure(frame, err, "cannot create " + path + ": " + std::strerror(err));
        return false;
    }
    registerFile(&file);
    return true;
}

bool isOpen(const ToolFile& file) { return file.fd >= 0; }

void writeToolFile(ToolFrame& frame, ToolFile& file, std::string_view bytes) {
    if (file.fd < 0) {
        recordFailure(frame, EBADF, "cannot write " + file.path + ": file is not open");
        return;
    }
    if (file.failed) {
        recordFailure(frame, EIO, "cannot write " + file.path);
        return;
    }
    while (!bytes.empty()) {
        if (file.used == file.buffer.size()) {
            flushOrRecord(frame, file);
            if (file.failed) return;
        }
        size_t n = std::min(bytes.size(), file.buffer.size() - file.used);
        std::memcpy(file.buffer.data() + file.used, bytes.data(), n);
        file.used += n;
        bytes.remove_prefix(n);
    }
}

void writeToolByte(ToolFrame& frame, ToolFile& file, uint8_t byte) {
    if (file.fd >= 0 && !file.failed && file.used < file.buffer.size()) {
        file.buffer[file.used++] = static_cast<char>(byte);
        return;
    }
    char c = static_cast<char>(byte);
    writeToolFile(frame, file, std::string_view(&c, 1));
}

void closeToolFile(ToolFrame& frame, ToolFile& file) {
    if (file.fd < 0) return;
    if (!file.failed) flushOrRecord(frame, file);
    unregisterFile(&file);
    if (::close(file.fd) != 0 && !file.failed) {
        int err = errno;
        file.failed = true;
        recordFailure(frame, err, "cannot write " + file.path + ": " + std::strerror(err));
    }
    file.fd = -1;
}

void flushAllToolFiles() {
    for (auto& slot : gOpenFiles) {
        ToolFile* file = slot;
        if (file != nullptr && file->fd >= 0 && !file->failed) writeOut(*file);
    }
}

void flushToolFiles(ToolFrame& frame) {
    for (auto& slot : gOpenFiles) {
        ToolFile* file = slot;
        if (file != nullptr && file->fd >= 0 && !file->failed) flushOrRecord(frame, *file);
    }
}

void installToolFileSignalFlush() {
    struct sigaction action {};
    action.sa_handler = flushOnSignal;
    action.sa_mask = flushSignalSet();
    // SIGPIPE too: a console piped into a reader that has gone ends the run like an interrupt.
    // A signal the parent ignores (nohup, a background job) stays ignored, so that a long
    // upload outlives the terminal it was started from.
    for (int sig : kFlushSignals) {
        struct sigaction current {};
        if (sigaction(sig, nullptr, &current) == 0 && current.sa_handler == SIG_IGN) continue;
        sigaction(sig, &action, nullptr);
    }
}

bool openToolInput(ToolFrame& frame, ToolInput& input, const std::string& path) {
    input.path = path;
    input.pos = 0;
    input.data.clear();
    input.open = false;
    std::ifstream in(path, std::ios::binary);
    if (!in || !fileExists(path)) {
        recordFailure(frame, ENOENT, "cannot open " + path);
        return false;
    }
    input.data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) {
        input.data.clear();
        recordFailure(frame, EIO, "cannot read " + path);
        return false;
    }
    input.open = true;
    return true;
}

bool atEnd(const ToolInput& input) { return !input.open || input.pos >= input.data.size(); }

int readToolByte(ToolFrame& frame, ToolInput& input) {
    if (!input.open) {
        recordFailure(frame, EBADF, "cannot read " + input.path + ": file is not open");
        return -1;
    }
    if (input.pos >= input.data.size()) return -1;
    return static_cast<unsigned char>(input.data[input.pos++]);
}

void closeToolInput(ToolInput& input) {
    input.open = false;
    input.data.clear();
    input.pos = 0;
}

bool fileExists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}
