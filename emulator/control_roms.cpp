#include "emulator.h"
#include "emulator_files.h"
#include "tool_files.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

bool loadControlRoms(Emulator& emu) {
    std::string paths[kControlRomCount];
    for (int r = 0; r < kControlRomCount; ++r) {
        paths[r] = resolveInProgramFolder(emu, "Control" + std::to_string(r) + ".bin");
        if (!fileExists(paths[r])) return false;  // before any file is opened
    }
    for (int r = 0; r < kControlRomCount; ++r) {
        auto& rom = emu.controlRoms[r];
        const long got = readFileStart(paths[r], rom.data(), rom.size());
        if (got < 0) {
            // An unreadable image must not run as zeros: end with the error screen instead.
            std::fprintf(stderr, "ERROR: Cannot read %s: %s\n", paths[r].c_str(), std::strerror(errno));
            for (auto& clear : emu.controlRoms) clear.fill(0);
            return false;
        }
        // A short image reads as zeros past its end.
        std::fill(rom.begin() + got, rom.end(), uint8_t{0});
    }
    return true;
}
