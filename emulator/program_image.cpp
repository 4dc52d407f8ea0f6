/*
 * Loads the program image named by the command-line words into RAM. At the end of a run it writes
 * RAM back, but only when the file was missing or empty. loadProgramImage records the name, the
 * byte count and an unreadable flag, and it puts an asterisk in the title prefix for a missing
 * file. saveProgramImage reads those three fields to decide whether to write.
 */
#include "emulator.h"
#include "emulator_files.h"
#include "tool_files.h"
#include "tool_frame.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

void loadProgramImage(Emulator& emu, const std::vector<std::string>& args) {
    // Arguments are joined with single spaces, so a name containing blanks may arrive as several
    // words.
    std::string joined;
    for (size_t i = 0; i < args.size(); ++i) {
        if (i > 0) joined += ' ';
        joined += args[i];
    }
    emu.programFile = trimBlanks(joined);
    emu.programLength = 0;
    emu.programUnreadable = false;
    if (emu.programFile.empty()) {
        emu.titlePrefix = "Velkor ";
        return;
    }
    // Any dot counts, one in a folder name too.
    if (emu.programFile.find('.') == std::string::npos) emu.programFile += ".bin";

    const std::string path = resolveInProgramFolder(emu, emu.programFile);
    if (!fileExists(path)) {
        emu.titlePrefix = emu.programFile + "* - Velkor ";
        return;
    }
    emu.titlePrefix = emu.programFile + " - Velkor ";
    const long got = readFileStart(path, emu.ram.data(), kRamSize);
    if (got < 0) {
        // Saving would write over bytes that were never seen.
        std::fprintf(stderr, "ERROR: Cannot read %s: %s\n", path.c_str(), std::strerror(errno));
        emu.programUnreadable = true;
        return;
    }
    emu.programLength = static_cast<int>(got);
}

bool saveProgramImage(Emulator& emu) {
    // Nothing is written when bytes were loaded, when no name was given or when the read failed;
    // each of these counts as success.
    if (emu.programLength != 0 || emu.programFile.empty() || emu.programUnreadable) return true;
    const std::string path = resolveInProgramFolder(emu, emu.programFile);
    // Written in place, not truncated: only a missing or empty file gets here.
    int error = 0;
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) {
        error = errno;
    } else {
        size_t done = 0;
        // pwrite at offset done continues a partial write. EINTR retries the write, and a write of
        // zero bytes becomes EIO so the loop cannot spin.
        while (error == 0 && done < kRamSize) {
            const ssize_t n = ::pwrite(fd, emu.ram.data() + done, kRamSize - done, static_cast<off_t>(done));
            if (n < 0 && errno != EINTR) error = errno;
            if (n == 0) error = EIO;
            if (n > 0) done += static_cast<size_t>(n);
        }
        // A failing close counts only when no earlier error was recorded.
        if (::close(fd) != 0 && error == 0) error = errno;
    }
    if (error == 0) return true;
    std::fprintf(stderr, "ERROR: Cannot save %s: %s\n", path.c_str(), std::strerror(error));
    return false;
}
