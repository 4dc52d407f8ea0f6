#include "emulator.h"
#include "host.h"
#include "panel.h"
#include "text_format.h"

#include <algorithm>

namespace {

constexpr int kSignalFieldColumn = 10;
constexpr size_t kSignalTextWidth = 18;

Colour lit(bool on) { return on ? kPanelWhite : kPanelGreen; }

void field(Screen& screen, int row, int column, Colour colour, const std::string& text) {
    setForeground(screen, colour);
    placeCursor(screen, row, column);
    printText(screen, text);
}

// The step digit, a blank and the signal texts, padded with blanks so that the previous redraw
// is wiped: to at least 18 signal characters, and out to the row's right edge, where it is cut,
// so that a long text (seven or more signals) neither runs off the screen nor leaves stale
// characters behind for the next redraw.
std::string signalField(const Emulator& emu, int cellsLeft) {
    std::string text = decDigits(emu.cpu.step, 1) + " " + emu.signals.signalText;
    text.resize(std::max<size_t>(2 + kSignalTextWidth, static_cast<size_t>(std::max(cellsLeft, 0))), ' ');
    return text;
}

}  // namespace

void drawPanel(Emulator& emu) {
    Screen& screen = emu.host->screen();
    const CpuState& cpu = emu.cpu;
    const ControlSignals& s = emu.signals;
    const PanelState& panel = emu.panel;
    const int shownAddress = panel.programMode ? (emu.editAddress & 0xFF) : cpu.MAR;

    field(screen, 2, 7, lit(panel.resetRequest || s.CE || s.CO || s.J), hex2(cpu.PC));
    field(screen, 2, 28, emu.clockLevel ? kPanelOrange : kPanelGreen, decDigits(emu.clockLevel ? 1 : 0, 1));
    field(screen, 3, 7, lit(s.II), hex2(cpu.IR));
    field(screen, 3, kSignalFieldColumn, emu.clockLevel ? kPanelGreen : kPanelWhite,
          signalField(emu, textColumns(screen) - kSignalFieldColumn + 1));
    field(screen, 5, 7, lit(s.MI), hex2(shownAddress));
    field(screen, 5, 10, panel.programMode ? kPanelRed : lit(s.RO || s.RI), hex2(emu.ram[shownAddress]));
    field(screen, 5, 28, kPanelWhite, hex2(cpu.BUS));
    field(screen, 7, 7, lit(s.E0 || s.E1 || s.E2 || s.EO), decDigits(cpu.ALU, 3));
    const Colour flags = lit(panel.resetRequest || s.EO);
    field(screen, 7, 15, flags, decDigits(emu.CF, 1));
    field(screen, 7, 20, flags, decDigits(emu.ZF, 1));
    field(screen, 7, 25, flags, decDigits(emu.OF, 1));
    field(screen, 8, 7, lit(s.AO || s.AI), decDigits(cpu.A, 3));
    field(screen, 8, 28, lit(s.PO), hex2(cpu.P));
    field(screen, 9, 7, lit(s.BO || s.BI), decDigits(cpu.B, 3));
    field(screen, 9, 16, lit(s.DO || s.DI), decDigits(cpu.D, 3));
    field(screen, 9, 28, lit(panel.resetRequest || s.OO || s.OI), decDigits(cpu.O, 3));
}
