#include "emulator.h"

void resetMachine(Emulator& emu) {
    emu.cpu.PC = 0;
    // With step 5 and the clock high, the next tick goes low and wraps to micro-step 0 of IR.
    emu.cpu.step = kLastMicroStep;
    emu.cpu.O = 0;
    emu.CF = emu.ZF = emu.OF = 0;
    emu.clockLevel = true;
    emu.signals.HLT = false;
    emu.panel.stepRequest = true;  // so that the first tick comes in manual mode too
}
