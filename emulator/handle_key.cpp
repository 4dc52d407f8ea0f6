/*
 * Turns one key text from the host into a panel action: reset, clock switching, programming mode,
 * hex entry, half-period steps, ending the run, or moving the edit address or clock rate.
 * handleKey polls at most one key per call, and handleKeyText tests the upper-cased text in a
 * fixed order. R and P never reach the arrow-code branches, but M reaches them in programming
 * mode. Clock and mode changes share savedClockRate, and each rewrites the title through
 * updateTitle.
 */
#include "emulator.h"
#include "host.h"
#include "panel.h"

#include <string_view>

namespace {

constexpr char kEsc = 27;
constexpr int kUpCode = 72;
constexpr int kDownCode = 80;
constexpr int kLeftCode = 75;
constexpr int kRightCode = 77;

// Only a to z change; the arrows' texts start with code 0 and never match a letter.
std::string upperCased(const std::string& key) {
    std::string upper = key;
    for (char& c : upper)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return upper;
}

void redraw(Emulator& emu) {
    if (emu.host) drawPanel(emu);
}

// Going manual stores the running rate in savedClockRate and puts kManualClockRate in its place;
// going back to automatic restores the stored rate.
void switchClock(Emulator& emu) {
    emu.panel.autoClock = !emu.panel.autoClock;
    if (!emu.panel.autoClock) {
        emu.savedClockRate = static_cast<int32_t>(emu.clockRate);
        emu.clockRate = kManualClockRate;
    } else {
        emu.clockRate = static_cast<uint32_t>(emu.savedClockRate);
    }
    updateTitle(emu);
}

// Entering programming mode from automatic forces the manual clock the way switchClock does.
// Entering from manual leaves savedClockRate alone, so the automatic rate survives the round trip.
// Leaving never turns automatic mode back on.
void toggleProgramMode(Emulator& emu) {
    emu.panel.programMode = !emu.panel.programMode;
    if (emu.panel.programMode) {
        if (emu.panel.autoClock) {
            emu.panel.autoClock = false;
            emu.savedClockRate = static_cast<int32_t>(emu.clockRate);
            emu.clockRate = kManualClockRate;
        }
        updateTitle(emu);
        emu.editAddress = emu.cpu.MAR;
    } else {
        updateTitle(emu);  // the clock stays manual at rate 100
    }
    redraw(emu);
}

uint32_t faster(uint32_t rate) { return rate * 2 > kTopClockRate ? kTopClockRate : rate * 2; }

uint32_t slower(uint32_t rate) {
    // Example: 7 / 2 is 3 and 7 % 4 is 3, so the result is 4; 5 / 2 is 2 and 5 % 4 is 1, so it
    // stays 2.
    uint32_t half = rate / 2;
    if (rate % 4 == 3) ++half;  // x.5 with an odd x goes to the even neighbour
    return half < kBottomClockRate ? kBottomClockRate : half;
}

}  // namespace

void handleKeyText(Emulator& emu, const std::string& key) {
    if (key.empty()) return;
    const std::string upper = upperCased(key);
    constexpr std::string_view kHexDigits = "0123456789ABCDEF";
    PanelState& panel = emu.panel;

    if (upper == "R") {
        panel.resetRequest = true;
    } else if (upper == "M" && !panel.programMode) {
        switchClock(emu);
    } else if (upper == "P") {
        toggleProgramMode(emu);
    } else if (upper.size() == 1 && kHexDigits.find(upper[0]) != std::string_view::npos) {
        // The digit shifts in as the new low nibble, and the high nibble drops off: P 0x12
        // followed by 3 gives 0x23.
        const int digit = static_cast<int>(kHexDigits.find(upper[0]));
        if (panel.programMode) {
            uint8_t& cell = emu.ram[emu.editAddress & 0xFF];
            cell = static_cast<uint8_t>(cell * 16 + digit);
        } else {
            emu.cpu.P = static_cast<uint8_t>(emu.cpu.P * 16 + digit);
        }
        redraw(emu);
    } else if (key == " " && !panel.programMode) {
        panel.stepRequest = true;
    } else if (key.size() == 1 && key[0] == kEsc) {
        // A clock rate of 0 ends the run loop after the current pass.
        emu.clockRate = 0;
    } else if (panel.programMode) {
        // The last character decides, so a typed M or K moves like the right or left arrow.
        const int code = static_cast<unsigned char>(key.back());
        // editAddress wraps around 256 in both directions: left from 0 gives 255.
        if (code == kRightCode) emu.editAddress = (emu.editAddress + 1) % 256;
        if (code == kLeftCode) emu.editAddress = (emu.editAddress + 255) % 256;
        // PC follows editAddress even when the key moved nothing.
        emu.cpu.PC = static_cast<uint8_t>(emu.editAddress);
        redraw(emu);
    } else if (panel.autoClock) {
        const int code = static_cast<unsigned char>(key.back());
        if (code == kUpCode) emu.clockRate = faster(emu.clockRate);
        if (code == kDownCode) emu.clockRate = slower(emu.clockRate);
        updateTitle(emu);
    }
}

void handleKey(Emulator& emu) {
    std::string key;
    if (emu.host && emu.host->pollKey(key)) handleKeyText(emu, key);
}
