/*
 * Runs passes of pacing, reset, clock tick and key poll until a key sets the clock rate to 0 or
 * the window is closed. checkClose throws during the pacing sleep and again after it, and the
 * catch records windowClosed.
 */
#include "emulator.h"
#include "host.h"
#include "panel.h"

#include <cassert>
#include <functional>

namespace {

// Unwinds a pass from inside the pacing's sleep when the window is closed there.
struct WindowClosed {};

}  // namespace

void runLoop(Emulator& emu) {
    assert(emu.host != nullptr);
    EmulatorHost& host = *emu.host;
    PaceClock& clock = host.clock();
    PanelState& panel = emu.panel;
    const std::function<void()> checkClose = [&host] {
        if (host.closeRequested()) throw WindowClosed{};
    };
    try {
        do {
            pacePass(emu.pace, 1000.0 / emu.clockRate, clock, checkClose);
            checkClose();
            if (panel.resetRequest) resetMachine(emu);
            if (!panel.programMode && (panel.autoClock || panel.stepRequest)) {
                clockTick(emu);
                ++emu.redrawCounter;
                // In automatic mode the panel is redrawn only after more than twice clockRate / 64
                // ticks; at 1024 that is 32, so every 33rd tick. Manual ticks redraw every time.
                if (!panel.autoClock || emu.redrawCounter > (emu.clockRate / 64) * 2) {
                    drawPanel(emu);
                    emu.redrawCounter = 0;
                }
                panel.resetRequest = false;
            }
            handleKey(emu);
        } while (emu.clockRate != 0);
    } catch (const WindowClosed&) {
        emu.windowClosed = true;
    }
}
