/*
 * Draws the front panel's fixed parts: a large-font grid of kPanelColumns by kPanelRows cells
 * cleared to green on dark green, the help line in the small font with the colours swapped, and
 * then the register labels. The window is centred and titled at the end.
 */
#include "emulator.h"
#include "host.h"
#include "panel.h"

namespace {

struct StaticText {
    int row;
    int column;
    const char* text;
};

constexpr StaticText kStaticTexts[] = {
    {2, 2, " PC=                 CLK="},
    {3, 2, " IR=   /"},
    {5, 2, "RAM=   :             BUS="},
    {7, 2, "ALU=      CF=  ZF=  OF="},
    {8, 2, "  A=                   P="},
    {9, 2, "  B=       D=          O="},
};

}  // namespace

void setupPanel(Emulator& emu) {
    EmulatorHost& host = *emu.host;
    Screen& screen = host.screen();
    prepareWindowScreen(host);
    const int small = loadFont(screen, kSmallFontPixels);
    const int large = loadFont(screen, kLargeFontPixels);
    selectFont(screen, large);
    // The grid is sized while the large font is selected, because setTextGrid uses the selected
    // font's cells.
    setTextGrid(screen, kPanelColumns, kPanelRows);
    centreWindow(host, 2);

    setColours(screen, kPanelGreen, kPanelDarkGreen);
    clearScreen(screen);

    selectFont(screen, small);
    setColours(screen, kPanelDarkGreen, kPanelGreen);
    placeCursor(screen, 23, 1);
    printText(screen, kHelpLine);

    selectFont(screen, large);
    setColours(screen, kPanelGreen, kPanelDarkGreen);
    for (const StaticText& item : kStaticTexts) {
        placeCursor(screen, item.row, item.column);
        printText(screen, item.text);
    }
    updateTitle(emu);
}
