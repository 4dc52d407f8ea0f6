/*
 * Builds the title from the prefix and the panel mode, and sends it to any attached host.
 */
#include "emulator.h"
#include "host.h"

std::string titleText(const Emulator& emu) {
    if (emu.panel.programMode) return emu.titlePrefix + "(programming)";
    // Integer half of the rate: rate 2 shows 1 Hz.
    if (emu.panel.autoClock) return emu.titlePrefix + "(" + std::to_string(emu.clockRate / 2) + " Hz)";
    return emu.titlePrefix + "(manual)";
}

void updateTitle(Emulator& emu) {
    if (emu.host) emu.host->setTitle(titleText(emu));
}
