// The front panel and the error screen, painted on the host's in-memory screen.
//
// The panel is a 31 x 10 grid of the large font (28 pixels) with a help line in the small font
// (12 pixels) at the bottom. setupPanel draws everything that never changes; drawPanel redraws
// the value fields, each lit white while the signals that read or write it are active.
#pragma once

#include "screen.h"

#include <cstdint>
#include <string>

struct Emulator;
struct EmulatorHost;

inline constexpr Colour kPanelGreen = rgb(92, 255, 92);
inline constexpr Colour kPanelDarkGreen = rgb(15, 31, 15);
inline constexpr Colour kPanelWhite = rgb(255, 255, 255);
inline constexpr Colour kPanelOrange = rgb(255, 192, 92);
inline constexpr Colour kPanelRed = rgb(255, 92, 92);

inline constexpr int kLargeFontPixels = 28;
inline constexpr int kSmallFontPixels = 12;
inline constexpr int kPanelColumns = 31;
inline constexpr int kPanelRows = 10;
inline constexpr int kErrorColumns = 60;
inline constexpr int kErrorRows = 3;

inline constexpr const char* kHelpLine =
    " R=Reset | M=Clock auto/man | space=manual clock | up/dn=Speed | P=Program ";
inline constexpr const char* kRomErrorMessage = "Control0.bin, Control1.bin and Control2.bin not found !!";

void setupPanel(Emulator& emu);
void drawPanel(Emulator& emu);
// Shows the missing-control-ROM screen and returns after one key (or the window's close).
void showRomError(Emulator& emu);

// The last count characters of "00" followed by the decimal text of value ("007" for 7 and 3,
// "5" for 255 and 1); empty for a count below 1.
std::string decDigits(int16_t value, int16_t count);

// Shared by setupPanel and showRomError: the 950 x 504 screen, the wait for the window and its
// settling pause; then the window centred on the desktop for the screen's size times scale.
void prepareWindowScreen(EmulatorHost& host);
void centreWindow(EmulatorHost& host, int scale);
