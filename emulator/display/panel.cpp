#include "panel.h"

// Placeholder bodies until the panel drawing lands.
void setupPanel(Emulator&) {}
void drawPanel(Emulator&) {}
void showRomError(Emulator&) {}
