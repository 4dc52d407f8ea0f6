/*
 * Shows the ROM error message in red on dark green in a large-font grid of kErrorColumns by
 * kErrorRows, titles the window as an error, and blocks until one key arrives.
 */
#include "emulator.h"
#include "host.h"
#include "panel.h"

void showRomError(Emulator& emu) {
    EmulatorHost& host = *emu.host;
    Screen& screen = host.screen();
    prepareWindowScreen(host);
    selectFont(screen, loadFont(screen, kLargeFontPixels));
    setTextGrid(screen, kErrorColumns, kErrorRows);
    centreWindow(host, 1);
    host.setTitle(emu.titlePrefix + "- ERROR");
    setColours(screen, kPanelRed, kPanelDarkGreen);
    clearScreen(screen);
    placeCursor(screen, 2, 3);
    printText(screen, kRomErrorMessage);
    // Any key ends the wait, and so does the window's close.
    std::string key;
    host.waitKey(key);
}
