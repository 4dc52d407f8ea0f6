// The emulator's graphics screen with text: an in-memory 32-bit image with a text grid in cells
// of the selected TrueType font. The logic thread alone draws on it; the window (or a test)
// only copies the image. A Screen needs no window, so tests paint into it and read pixels back.
//
// Rows and columns count from 1. A cell is the selected font's advance wide and its pixel height
// high. Printing paints each cell's background and its glyph and moves the cursor to the right;
// text never wraps: what lies past the right edge is cut.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

// 0xRRGGBB; pixels hold it with 0xFF in the top byte.
using Colour = uint32_t;

constexpr Colour rgb(int red, int green, int blue) {
    return static_cast<Colour>((red & 0xFF) << 16 | (green & 0xFF) << 8 | (blue & 0xFF));
}

struct ScreenFonts;  // the FreeType library, loaded faces and their glyph caches (screen.cpp)

struct Screen {
    Screen();
    ~Screen();
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;

    // The font file that loadFont reads; empty means findFontFile() at the first load.
    std::string fontFile;

    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;  // row 0 at the top, 0xFFRRGGBB

    int selectedFont = -1;
    Colour foreground = rgb(255, 255, 255);
    Colour background = rgb(0, 0, 0);
    int cursorRow = 1;
    int cursorColumn = 1;

    // Held while the image changes shape or is painted, so that a copy taken by another thread
    // never sees a vector being reallocated.
    mutable std::mutex imageMutex;

    std::unique_ptr<ScreenFonts> fonts;
};

// The font path: SYSTEMROOT/fonts/lucon.ttf, made absolute, when the variable is set and that
// file exists, otherwise the file that fontconfig matches for "monospace"; empty when neither
// gives one.
std::string findFontFile();
// True when FreeType can open path as a scalable font; otherwise problem says why.
bool checkFontFile(const std::string& path, std::string& problem);

// A new image of width x height pixels, cleared to the background colour.
void resizeScreen(Screen& screen, int width, int height);
// Loads the screen's font file at pixelHeight in monospace cells. Gives the font's number for
// selectFont, or -1 when the file cannot be loaded.
int loadFont(Screen& screen, int pixelHeight);
// False (and nothing changes) for a font number that loadFont did not give.
bool selectFont(Screen& screen, int font);
int cellWidth(const Screen& screen);   // of the selected font, 0 without one
int cellHeight(const Screen& screen);  // of the selected font, 0 without one
// The image becomes columns x rows cells of the selected font, cleared. Without a selected
// font nothing changes.
void setTextGrid(Screen& screen, int columns, int rows);
// Whole cells of the selected font that fit across the image.
int textColumns(const Screen& screen);

void setColours(Screen& screen, Colour foreground, Colour background);
void setForeground(Screen& screen, Colour foreground);
void clearScreen(Screen& screen);
void placeCursor(Screen& screen, int row, int column);
// Prints text (one byte one character, Latin-1) at the cursor in the selected font.
void printText(Screen& screen, std::string_view text);

// The colour at pixel (x, y), 0 outside the image.
Colour pixelAt(const Screen& screen, int x, int y);
// A copy of the whole image as it stands, for the window's frames.
void copyScreenImage(const Screen& screen, std::vector<uint32_t>& image, int& width, int& height);
