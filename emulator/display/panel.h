// The front panel and the error screen, painted on the host's in-memory screen.
#pragma once

struct Emulator;

void setupPanel(Emulator& emu);
void drawPanel(Emulator& emu);
// Shows the missing-control-ROM screen and returns after one key (or the window's close).
void showRomError(Emulator& emu);
