/*
 * Draws text into an in-memory image of opaque 32-bit pixels using FreeType fonts. loadFont reads
 * a font file into memory, fixes a cell size and returns an index. selectFont makes one index
 * current for printing and the cell queries. Each glyph is rendered once, on first print, into a
 * coverage map the size of a whole cell. printText blends it through a 256-entry table built for
 * the current foreground and background pair. The cursor counts rows and columns in cells from 1.
 * imageMutex guards the pixel buffer in resize, clear, print, pixelAt and copyScreenImage.
 */
#include "screen.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <iterator>

namespace {

// A glyph as the coverage of one whole cell, so that printing is a plain copy with blending.
struct CellGlyph {
    // Set before rendering, so a glyph that fails to load stays a blank cell and is not retried.
    bool rendered = false;
    std::vector<uint8_t> coverage;  // cellWidth x cellHeight, row 0 at the top
};

struct LoadedFont {
    // FT_New_Memory_Face reads from this buffer without copying it, so the buffer must live as
    // long as the face.
    std::vector<unsigned char> fileBytes;  // FreeType reads the face from this buffer
    FT_Face face = nullptr;
    int cellWidth = 0;
    int cellHeight = 0;
    int baseline = 0;  // pixel row of the baseline inside the cell
    // Indexed by the byte value of the printed character.
    std::array<CellGlyph, 256> glyphs;
};

// 26.6 fixed point: adding 32 before the shift rounds to the nearest pixel. 1088 (17.0) gives 17,
// and 1120 (17.5) gives 18.
int roundedPixels(FT_Pos value26dot6) { return static_cast<int>((value26dot6 + 32) >> 6); }

// A file that opens but is empty returns true with no bytes; loadFont rejects that case itself.
bool readWholeFile(const std::string& path, std::vector<unsigned char>& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

}  // namespace

struct ScreenFonts {
    FT_Library library = nullptr;
    std::vector<std::unique_ptr<LoadedFont>> loaded;
    // Blended colours for the last foreground/background pair, indexed by coverage.
    Colour lutForeground = 0, lutBackground = 0;
    bool lutValid = false;
    std::array<uint32_t, 256> lut{};

    // Faces are released before the library that owns them.
    ~ScreenFonts() {
        for (auto& font : loaded) FT_Done_Face(font->face);
        if (library) FT_Done_FreeType(library);
    }
};

Screen::Screen() : fonts(std::make_unique<ScreenFonts>()) {}
Screen::~Screen() = default;

namespace {

// Space, a character FreeType cannot load and a bitmap that is not 8-bit grey all leave the
// all-zero cell, which prints as background. Otherwise the bitmap is placed by its left bearing
// and its top against the baseline. Pixels outside the cell are dropped.
const CellGlyph& glyphFor(LoadedFont& font, unsigned char code) {
    CellGlyph& glyph = font.glyphs[code];
    if (glyph.rendered) return glyph;
    glyph.rendered = true;
    glyph.coverage.assign(static_cast<size_t>(font.cellWidth) * font.cellHeight, 0);
    if (code == ' ' || FT_Load_Char(font.face, code, FT_LOAD_RENDER) != 0) return glyph;
    const FT_GlyphSlot slot = font.face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY) return glyph;
    const int top = font.baseline - slot->bitmap_top;
    for (unsigned row = 0; row < bitmap.rows; ++row) {
        const int y = top + static_cast<int>(row);
        if (y < 0 || y >= font.cellHeight) continue;
        const unsigned char* source = bitmap.buffer + static_cast<long>(row) * bitmap.pitch;
        for (unsigned column = 0; column < bitmap.width; ++column) {
            const int x = slot->bitmap_left + static_cast<int>(column);
            if (x < 0 || x >= font.cellWidth) continue;
            glyph.coverage[static_cast<size_t>(y) * font.cellWidth + x] = source[column];
        }
    }
    return glyph;
}

// Null when no font was selected or the index is out of range. The callers then draw nothing or
// report 0.
LoadedFont* selected(const Screen& screen) {
    if (screen.selectedFont < 0 || screen.selectedFont >= static_cast<int>(screen.fonts->loaded.size()))
        return nullptr;
    return screen.fonts->loaded[screen.selectedFont].get();
}

// Forces the alpha byte to FF. The colour must already be 24-bit.
uint32_t opaque(Colour colour) { return 0xFF000000u | colour; }

void fillImage(Screen& screen, Colour colour) {
    std::fill(screen.pixels.begin(), screen.pixels.end(), opaque(colour));
}

// Only one pair is cached, so each change of colours rebuilds all 256 entries. Each channel is
// rounded: with foreground 255, background 0 and coverage 128, the result is (32640 + 127) / 255 =
// 128. Coverage 0 gives the background exactly and 255 the foreground.
const std::array<uint32_t, 256>& blendTable(ScreenFonts& fonts, Colour foreground, Colour background) {
    if (fonts.lutValid && fonts.lutForeground == foreground && fonts.lutBackground == background)
        return fonts.lut;
    for (int alpha = 0; alpha < 256; ++alpha) {
        uint32_t mixed = 0;
        for (int shift = 0; shift <= 16; shift += 8) {
            const int fore = (foreground >> shift) & 0xFF;
            const int back = (background >> shift) & 0xFF;
            const int value = (fore * alpha + back * (255 - alpha) + 127) / 255;
            mixed |= static_cast<uint32_t>(value) << shift;
        }
        fonts.lut[alpha] = opaque(mixed);
    }
    fonts.lutForeground = foreground;
    fonts.lutBackground = background;
    fonts.lutValid = true;
    return fonts.lut;
}

}  // namespace

// Negative sizes become 0. The new image is filled with the background and the cursor goes home.
void resizeScreen(Screen& screen, int width, int height) {
    std::lock_guard lock(screen.imageMutex);
    screen.width = std::max(width, 0);
    screen.height = std::max(height, 0);
    screen.pixels.assign(static_cast<size_t>(screen.width) * screen.height, opaque(screen.background));
    screen.cursorRow = 1;
    screen.cursorColumn = 1;
}

int loadFont(Screen& screen, int pixelHeight) {
    ScreenFonts& fonts = *screen.fonts;
    // The font file is looked up on the first load only when none was set.
    if (screen.fontFile.empty()) screen.fontFile = findFontFile();
    if (pixelHeight <= 0 || screen.fontFile.empty()) return -1;
    if (!fonts.library && FT_Init_FreeType(&fonts.library) != 0) {
        fonts.library = nullptr;
        return -1;
    }
    auto font = std::make_unique<LoadedFont>();
    // Failures before the face exists only drop the buffer. The fail lambda below also frees the
    // face.
    if (!readWholeFile(screen.fontFile, font->fileBytes) || font->fileBytes.empty()) return -1;
    if (FT_New_Memory_Face(fonts.library, font->fileBytes.data(), static_cast<FT_Long>(font->fileBytes.size()),
                           0, &font->face) != 0)
        return -1;
    auto fail = [&] {
        FT_Done_Face(font->face);
        return -1;
    };
    if (FT_Set_Pixel_Sizes(font->face, 0, static_cast<FT_UInt>(pixelHeight)) != 0) return fail();
    // Monospace cells: every character gets the advance of "M", whatever its own width.
    if (FT_Load_Char(font->face, 'M', FT_LOAD_DEFAULT) != 0) return fail();
    font->cellWidth = roundedPixels(font->face->glyph->advance.x);
    if (font->cellWidth <= 0) return fail();
    font->cellHeight = pixelHeight;
    // The cell is the pixel height, less than the font's line, so the baseline splits it in the
    // ratio of ascender to descender.
    const double ascender = static_cast<double>(font->face->size->metrics.ascender);
    const double descender = -static_cast<double>(font->face->size->metrics.descender);
    // For a 28-pixel cell with an ascender of 24 and a descender of 8, the baseline is round(28 ×
    // 24 / 32) = 21. Zero metrics put it at the cell's bottom.
    font->baseline = ascender + descender > 0
                         ? static_cast<int>(std::lround(pixelHeight * ascender / (ascender + descender)))
                         : pixelHeight;
    fonts.loaded.push_back(std::move(font));
    // Fonts are never unloaded, so a returned index stays valid for the screen's life.
    return static_cast<int>(fonts.loaded.size()) - 1;
}

// An invalid index leaves the previous selection in place.
bool selectFont(Screen& screen, int font) {
    if (font < 0 || font >= static_cast<int>(screen.fonts->loaded.size())) return false;
    screen.selectedFont = font;
    return true;
}

int cellWidth(const Screen& screen) {
    const LoadedFont* font = selected(screen);
    return font ? font->cellWidth : 0;
}

int cellHeight(const Screen& screen) {
    const LoadedFont* font = selected(screen);
    return font ? font->cellHeight : 0;
}

// For example, 31 columns of a 17-pixel cell give a width of 527. Nothing changes while no font is
// selected.
void setTextGrid(Screen& screen, int columns, int rows) {
    const LoadedFont* font = selected(screen);
    if (!font) return;
    resizeScreen(screen, columns * font->cellWidth, rows * font->cellHeight);
}

// Only whole cells count: 950 pixels with a 17-pixel cell give 55.
int textColumns(const Screen& screen) {
    const int cell = cellWidth(screen);
    return cell > 0 ? screen.width / cell : 0;
}

// The masking keeps the alpha byte for opaque() and makes equal colours match the blend table's
// cache.
void setColours(Screen& screen, Colour foreground, Colour background) {
    screen.foreground = foreground & 0xFFFFFF;
    screen.background = background & 0xFFFFFF;
}

void setForeground(Screen& screen, Colour foreground) { screen.foreground = foreground & 0xFFFFFF; }

void clearScreen(Screen& screen) {
    std::lock_guard lock(screen.imageMutex);
    fillImage(screen, screen.background);
    screen.cursorRow = 1;
    screen.cursorColumn = 1;
}

// Not checked here; printText skips cells that fall outside the image.
void placeCursor(Screen& screen, int row, int column) {
    screen.cursorRow = row;
    screen.cursorColumn = column;
}

// Every character advances the cursor, even one that is clipped, and there is no wrapping. Each
// cell overwrites all its pixels, background included, so new text wipes what was under it. A cell
// cut by the right or bottom edge is drawn in part.
void printText(Screen& screen, std::string_view text) {
    LoadedFont* font = selected(screen);
    if (!font) return;
    const auto& table = blendTable(*screen.fonts, screen.foreground, screen.background);
    std::lock_guard lock(screen.imageMutex);
    const int top = (screen.cursorRow - 1) * font->cellHeight;
    for (unsigned char code : text) {
        const int left = (screen.cursorColumn - 1) * font->cellWidth;
        ++screen.cursorColumn;
        if (left < 0 || top < 0 || left >= screen.width || top >= screen.height) continue;
        const CellGlyph& glyph = glyphFor(*font, code);
        const int columns = std::min(font->cellWidth, screen.width - left);
        const int rows = std::min(font->cellHeight, screen.height - top);
        for (int y = 0; y < rows; ++y) {
            uint32_t* target = screen.pixels.data() + static_cast<size_t>(top + y) * screen.width + left;
            const uint8_t* coverage = glyph.coverage.data() + static_cast<size_t>(y) * font->cellWidth;
            for (int x = 0; x < columns; ++x) target[x] = table[coverage[x]];
        }
    }
}

// Outside the image the result is 0. The alpha byte is stripped from the stored pixel.
Colour pixelAt(const Screen& screen, int x, int y) {
    std::lock_guard lock(screen.imageMutex);
    if (x < 0 || y < 0 || x >= screen.width || y >= screen.height) return 0;
    return screen.pixels[static_cast<size_t>(y) * screen.width + x] & 0xFFFFFF;
}

// The copy is taken under the lock, so it never shows a resize or print half done.
void copyScreenImage(const Screen& screen, std::vector<uint32_t>& image, int& width, int& height) {
    std::lock_guard lock(screen.imageMutex);
    image = screen.pixels;
    width = screen.width;
    height = screen.height;
}
