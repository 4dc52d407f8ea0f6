#include "emulator.h"
#include "host.h"
#include "panel.h"

#include <memory>
#include <system_error>

std::filesystem::path programFolderOfExecutable() {
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return {};
    return self.parent_path();
}

bool initMachine(Emulator& emu, const std::vector<std::string>& args) {
    // First: the panel's and the error screen's titles both start with its title prefix.
    loadProgramImage(emu, args);
    if (!loadControlRoms(emu)) {
        if (emu.host) showRomError(emu);
        return false;
    }
    emu.clockRate = kBottomClockRate;
    emu.cpu.P = 0;
    emu.panel.autoClock = true;
    emu.panel.programMode = false;
    emu.panel.resetRequest = true;
    if (emu.host) setupPanel(emu);
    return true;
}

int runEmulator(Emulator& emu, const std::vector<std::string>& args) {
    if (emu.host) emu.host->setIcon();
    if (!initMachine(emu, args)) return 0;
    runLoop(emu);
    if (emu.windowClosed) return 0;  // a close ends the run without saving
    return saveProgramImage(emu) ? 0 : 1;
}

int emulatorMain(const std::vector<std::string>& args, EmulatorHost& host) {
    auto emu = std::make_unique<Emulator>();  // all zero: registers, RAM, ROMs, modes, rate
    emu->host = &host;
    // Relative names are the program folder's, wherever the emulator was started from.
    emu->programFolder = programFolderOfExecutable();
    if (!emu->programFolder.empty()) {
        std::error_code ignored;
        std::filesystem::current_path(emu->programFolder, ignored);
    }
    return runEmulator(*emu, args);
}
