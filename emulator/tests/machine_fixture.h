// A fresh emulator with a hand-written control store, for engine and run-loop tests.
#pragma once

#include "emulator.h"

#include <memory>

namespace sig {
inline constexpr uint32_t HLT = 0x800000, CE = 0x400000, CO = 0x200000, J = 0x100000, MI = 0x80000,
                          II = 0x40000, RO = 0x20000, RI = 0x10000, AI = 0x8000, AO = 0x4000, BI = 0x2000,
                          BO = 0x1000, DI = 0x800, DO = 0x400, OI = 0x200, OO = 0x100, EO = 0x80, E0 = 0x40,
                          E1 = 0x20, E2 = 0x10, EC = 0x8, PO = 0x4;
inline constexpr uint32_t kAdd = E1 | E0;  // select 0 1 1
}  // namespace sig

inline void setWordAt(Emulator& emu, uint32_t address, uint32_t word) {
    emu.controlRoms[0][address] = static_cast<uint8_t>(word >> 16);
    emu.controlRoms[1][address] = static_cast<uint8_t>(word >> 8);
    emu.controlRoms[2][address] = static_cast<uint8_t>(word);
}

// The word of one micro-step of an opcode, for every flag value.
inline void setStep(Emulator& emu, int opcode, int step, uint32_t word) {
    for (int flags = 0; flags < 8; ++flags) setWordAt(emu, opcode * 128 + step * 8 + flags, word);
}

inline std::unique_ptr<Emulator> resetEmulator() {
    auto emu = std::make_unique<Emulator>();
    resetMachine(*emu);
    return emu;
}

// Runs one micro-step (its low and its high phase).
inline void microStep(Emulator& emu) {
    clockTick(emu);
    clockTick(emu);
}
