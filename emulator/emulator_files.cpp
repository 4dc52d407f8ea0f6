/*
 * Resolves a name against the program folder and reads a file's opening bytes, retrying reads a
 * signal interrupted and keeping errno across the close on failure.
 */
#include "emulator_files.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

std::string resolveInProgramFolder(const Emulator& emu, const std::string& name) {
    if (emu.programFolder.empty()) return name;
    return (emu.programFolder / name).string();
}

long readFileStart(const std::string& path, uint8_t* bytes, size_t limit) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return -1;
    size_t done = 0;
    // Loops because one read may return fewer bytes than asked; a short file ends the loop early
    // at n == 0.
    while (done < limit) {
        const ssize_t n = ::read(fd, bytes + done, limit - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            const int savedErrno = errno;
            ::close(fd);
            errno = savedErrno;
            return -1;
        }
        if (n == 0) break;
        done += static_cast<size_t>(n);
    }
    ::close(fd);
    return static_cast<long>(done);
}
