/*
 * Tests Screen without a window, against the fixed test font: cell and image sizes, how printText
 * paints cells and moves the cursor, what happens with a file that is no font, and how
 * findFontFile chooses between SYSTEMROOT and fontconfig. Pixels are read back and compared as the
 * set of colours in each cell.
 */
#include "screen.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>

namespace {

// Ink and paper differ from each other and from rgb(4, 5, 6), so a cell's colour set shows which
// colours painted it.
constexpr Colour kInk = rgb(255, 255, 255);
constexpr Colour kPaper = rgb(15, 31, 15);

// The colours found in one cell (row and column from 1) of the given cell size.
std::set<Colour> cellColours(const Screen& screen, int row, int column, int width, int height) {
    std::set<Colour> colours;
    for (int y = (row - 1) * height; y < row * height; ++y)
        for (int x = (column - 1) * width; x < column * width; ++x) colours.insert(pixelAt(screen, x, y));
    return colours;
}

struct ScreenTest : ::testing::Test {
    Screen screen;
    void SetUp() override { screen.fontFile = VELKOR_TEST_FONT; }
};

TEST_F(ScreenTest, CellsComeFromTheFontAndTheGridSizesTheImage) {
    const int small = loadFont(screen, 12);
    const int large = loadFont(screen, 28);
    ASSERT_GE(small, 0);
    ASSERT_GE(large, 0);
    ASSERT_TRUE(selectFont(screen, large));
    EXPECT_EQ(cellWidth(screen), 17);
    EXPECT_EQ(cellHeight(screen), 28);
    setTextGrid(screen, 31, 10);
    // 31 cells of 17 pixels give 527, and 10 rows of 28 give 280.
    EXPECT_EQ(screen.width, 527);
    EXPECT_EQ(screen.height, 280);
    EXPECT_EQ(textColumns(screen), 31);
    ASSERT_TRUE(selectFont(screen, small));
    EXPECT_EQ(cellWidth(screen), 7);
    EXPECT_EQ(cellHeight(screen), 12);
    // The grid belongs to the large font; the small one fits 75 cells in it.
    EXPECT_EQ(textColumns(screen), 75);
}

TEST_F(ScreenTest, PrintingPaintsEachCellAndMovesTheCursorWithoutWrapping) {
    ASSERT_TRUE(selectFont(screen, loadFont(screen, 28)));
    setColours(screen, rgb(1, 2, 3), rgb(4, 5, 6));
    // The grid clears to rgb(4, 5, 6), and that colour stays in every cell that is not printed
    // over after the colours change.
    setTextGrid(screen, 4, 2);
    setColours(screen, kInk, kPaper);
    placeCursor(screen, 1, 3);
    printText(screen, "X XYZ");  // "YZ" lie past the right edge
    // The cursor advances by all five characters, from column 3 to column 8, although only columns
    // 3 and 4 exist.
    EXPECT_EQ(screen.cursorColumn, 8);

    EXPECT_EQ(cellColours(screen, 1, 1, 17, 28), std::set<Colour>{rgb(4, 5, 6)});
    EXPECT_EQ(cellColours(screen, 1, 2, 17, 28), std::set<Colour>{rgb(4, 5, 6)});
    const auto x = cellColours(screen, 1, 3, 17, 28);
    EXPECT_TRUE(x.count(kInk) && x.count(kPaper)) << "glyph in the ink on the paper";
    EXPECT_EQ(cellColours(screen, 1, 4, 17, 28), std::set<Colour>{kPaper}) << "a blank paints its background";
    EXPECT_EQ(cellColours(screen, 2, 1, 17, 28), std::set<Colour>{rgb(4, 5, 6)}) << "no wrap to the next row";

    // Printing the same glyph again (from the cache) gives the same pixels.
    std::vector<uint32_t> before, after;
    int width = 0, height = 0;
    copyScreenImage(screen, before, width, height);
    EXPECT_EQ(width, 68);
    EXPECT_EQ(height, 56);
    placeCursor(screen, 1, 3);
    printText(screen, "X");
    copyScreenImage(screen, after, width, height);
    EXPECT_EQ(before, after);

    clearScreen(screen);
    EXPECT_EQ(cellColours(screen, 1, 3, 17, 28), std::set<Colour>{kPaper});
}

TEST_F(ScreenTest, AFileThatIsNoFontLoadsNothingAndDrawsNothing) {
    testsupport::TempDir dir;
    testsupport::writeFile(dir / "broken.ttf", "not a font");
    screen.fontFile = (dir / "broken.ttf").string();
    // A file FreeType cannot open gives -1, so no font is ever selected and the text calls after
    // it change nothing.
    EXPECT_EQ(loadFont(screen, 28), -1);
    EXPECT_FALSE(selectFont(screen, -1));
    EXPECT_FALSE(selectFont(screen, 0));
    resizeScreen(screen, 10, 10);
    // Without a selected font, setTextGrid keeps the 10 x 10 image and printText paints nothing,
    // so pixel (0, 0) keeps the default black background.
    setTextGrid(screen, 31, 10);
    printText(screen, "ABC");
    EXPECT_EQ(screen.width, 10);
    EXPECT_EQ(pixelAt(screen, 0, 0), rgb(0, 0, 0));

    std::string problem;
    EXPECT_FALSE(checkFontFile(screen.fontFile, problem));
    EXPECT_NE(problem.find("broken.ttf"), std::string::npos) << problem;
    EXPECT_FALSE(checkFontFile("", problem));
    EXPECT_TRUE(checkFontFile(VELKOR_TEST_FONT, problem));
}

// Saves SYSTEMROOT when constructed and restores or removes it when destroyed, so the lookup test
// leaves the environment as it found it.
struct SystemRootGuard {
    std::string saved;
    bool had = false;
    SystemRootGuard() {
        if (const char* value = std::getenv("SYSTEMROOT")) had = true, saved = value;
    }
    ~SystemRootGuard() {
        if (had) setenv("SYSTEMROOT", saved.c_str(), 1);
        else unsetenv("SYSTEMROOT");
    }
};

TEST(FontLookup, SystemRootFontWhenPresentElseFontconfigMonospace) {
    SystemRootGuard guard;
    testsupport::TempDir root;
    std::filesystem::create_directory(root / "fonts");
    setenv("SYSTEMROOT", root.path.c_str(), 1);
    const std::string fallback = findFontFile();
    EXPECT_FALSE(fallback.empty()) << "fontconfig matches a monospace font";
    // The fonts folder is still empty, so the result is fontconfig's match and lies outside the
    // temporary root.
    EXPECT_EQ(fallback.find(root.path.string()), std::string::npos);

    std::filesystem::create_directory(root / "fonts" / "lucon.ttf");  // a folder is no font file
    EXPECT_EQ(findFontFile(), fallback);
    std::filesystem::remove(root / "fonts" / "lucon.ttf");

    // A symlink to the test font makes lucon.ttf exist as a file, so the SYSTEMROOT path is
    // chosen.
    std::filesystem::create_symlink(VELKOR_TEST_FONT, root / "fonts" / "lucon.ttf");
    EXPECT_EQ(findFontFile(), (root / "fonts" / "lucon.ttf").string());

    unsetenv("SYSTEMROOT");
    EXPECT_EQ(findFontFile(), fallback);
}

}  // namespace
