#include "emulator.h"

void clockTick(Emulator& emu) {
    // A halted machine keeps the clock low, so each tick repeats the low phase.
    if (!emu.signals.HLT) emu.clockLevel = !emu.clockLevel;
    clockEdge(emu);
    emu.panel.stepRequest = false;
}
