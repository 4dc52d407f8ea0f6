// The real velkor in a window on a private Xvfb display, driven like a user: xdotool for the
// keys, a WM_DELETE_WINDOW message for the close, the window's pixels for what it shows.
#include "panel.h"
#include "test_support.h"
#include "x_session.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

constexpr int kCellWidth = 17;  // DejaVu Sans Mono at 28 pixels
constexpr int kCellHeight = 28;

struct VelkorWindowTest : ::testing::Test {
    testsupport::TempDir dir;
    std::unique_ptr<xsession::XvfbServer> x;
    std::unique_ptr<xsession::Background> velkor;
    std::string xdotoolPath;

    void SetUp() override {
        xdotoolPath = xsession::findOnPath("xdotool");
        if (xdotoolPath.empty()) GTEST_SKIP() << "xdotool is not installed: window tests skipped";
        x = std::make_unique<xsession::XvfbServer>();
        if (!x->running()) GTEST_SKIP() << "Xvfb cannot start here (" << x->problem << "): window tests skipped";
        // velkor reads its control ROMs from its own folder, and its font from SYSTEMROOT.
        fs::copy_file(testsupport::toolPath("velkor"), dir / "velkor");
        fs::create_directory(dir / "fonts");
        fs::create_symlink("/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf", dir / "fonts" / "lucon.ttf");
        for (const char* name : {"Control0.bin", "Control1.bin", "Control2.bin"})
            testsupport::writeFile(dir / name, std::string(16, '\0'));  // the rest reads as zero
    }

    void start(const std::vector<std::string>& args) {
        velkor = std::make_unique<xsession::Background>(
            (dir / "velkor").string(), args, dir.path,
            std::map<std::string, std::string>{{"DISPLAY", x->name}, {"SYSTEMROOT", dir.path.string()}});
    }

    // The window once its title is exactly title.
    unsigned long windowTitled(const std::string& title) {
        unsigned long found = 0;
        xsession::eventually(
            [&] {
                for (unsigned long window : xsession::windowsTitled(*x, "Velkor"))
                    if (xsession::windowTitle(*x, window) == title) return (found = window) != 0;
                return false;
            },
            10s);
        return found;
    }

    bool titleBecomes(unsigned long window, const std::string& title) {
        return xsession::eventually([&] { return xsession::windowTitle(*x, window) == title; }, 5s);
    }

    // A key that ends velkor may take the window away before xdotool sends its release.
    void key(unsigned long window, const std::string& name, bool endsTheProgram = false) {
        const auto result = testsupport::runProgram(xdotoolPath, {"key", "--window", std::to_string(window), name},
                                                    dir.path, {{"DISPLAY", x->name}});
        if (!endsTheProgram) {
            ASSERT_EQ(result.status, 0) << result.err;
        }
    }

    bool hasGeometry(unsigned long window, int left, int top, int width, int height) {
        return xsession::eventually(
            [&] {
                const auto g = xsession::windowGeometry(*x, window);
                return g.x == left && g.y == top && g.width == width && g.height == height;
            },
            5s);
    }

    // The colours inside one large-font cell of the window (row and column from 1).
    std::set<Colour> cellColours(unsigned long window, int row, int column) {
        xsession::Geometry size;
        const std::vector<uint32_t> pixels = xsession::windowPixels(*x, window, size);
        std::set<Colour> colours;
        for (int y = (row - 1) * kCellHeight; y < row * kCellHeight && y < size.height; ++y)
            for (int cx = (column - 1) * kCellWidth; cx < column * kCellWidth && cx < size.width; ++cx)
                colours.insert(pixels[static_cast<size_t>(y) * size.width + cx]);
        return colours;
    }

    bool cellShows(unsigned long window, int row, int column, const std::set<Colour>& expected) {
        return xsession::eventually([&] { return cellColours(window, row, column) == expected; }, 3s);
    }

    bool cellHas(unsigned long window, int row, int column, Colour ink) {
        return xsession::eventually(
            [&] {
                const auto colours = cellColours(window, row, column);
                return colours.count(ink) && colours.count(kPanelDarkGreen);
            },
            3s);
    }
};

TEST_F(VelkorWindowTest, TitleFollowsTheKeysAndEscSavesTheEditedImage) {
    testsupport::writeFile(dir / "prog.bin", "");  // present but empty: nothing loaded, so Esc saves
    start({"prog"});
    const unsigned long window = windowTitled("prog.bin - Velkor (1 Hz)");
    ASSERT_NE(window, 0u) << velkor->errorText();
    // The doubled panel size centred on the 1280 x 1024 desktop, 32 pixels up; the window is
    // the panel's 31 x 10 cells.
    EXPECT_TRUE(hasGeometry(window, 113, 200, 527, 280));
    const auto icon = xsession::windowIcon(*x, window);
    ASSERT_EQ(icon.size(), 2u + 32 * 32 + 2 + 16 * 16);
    EXPECT_EQ(icon[0], 32u);
    EXPECT_EQ(icon[2 + 32 * 32], 16u);

    key(window, "m");
    EXPECT_TRUE(titleBecomes(window, "prog.bin - Velkor (manual)"));
    key(window, "p");
    EXPECT_TRUE(titleBecomes(window, "prog.bin - Velkor (programming)"));
    key(window, "a");  // RAM(0) = 0x0A, then 0xA7
    key(window, "7");
    key(window, "p");
    EXPECT_TRUE(titleBecomes(window, "prog.bin - Velkor (manual)"));
    key(window, "M");
    EXPECT_TRUE(titleBecomes(window, "prog.bin - Velkor (1 Hz)"));
    // Two identical presses in quick succession are two keys: 1 Hz doubled twice.
    key(window, "Up");
    key(window, "Up");
    EXPECT_TRUE(titleBecomes(window, "prog.bin - Velkor (4 Hz)"));

    key(window, "Escape", true);
    EXPECT_EQ(velkor->waitForExit(10s), 0) << velkor->errorText();
    const std::vector<uint8_t> saved = testsupport::readBytes(dir / "prog.bin");
    ASSERT_EQ(saved.size(), 256u);
    EXPECT_EQ(saved[0], 0xA7);
    EXPECT_EQ(std::count(saved.begin(), saved.end(), 0), 255);
}

TEST_F(VelkorWindowTest, ClosingTheWindowEndsAtOnceWithoutSaving) {
    start({"new"});
    const unsigned long window = windowTitled("new.bin* - Velkor (1 Hz)");
    ASSERT_NE(window, 0u) << velkor->errorText();
    xsession::sendDeleteWindow(*x, window);
    EXPECT_EQ(velkor->waitForExit(3s), 0) << velkor->errorText();
    EXPECT_FALSE(fs::exists(dir / "new.bin"));
}

TEST_F(VelkorWindowTest, ScreenshotShowsThePanelColours) {
    start({});
    const unsigned long window = windowTitled("Velkor (1 Hz)");
    ASSERT_NE(window, 0u) << velkor->errorText();
    key(window, "p");
    ASSERT_TRUE(titleBecomes(window, "Velkor (programming)"));
    key(window, "c");

    EXPECT_TRUE(cellShows(window, 1, 1, {kPanelDarkGreen})) << "empty row";
    EXPECT_TRUE(cellHas(window, 2, 23, kPanelGreen)) << "the C of CLK=";
    EXPECT_TRUE(cellHas(window, 5, 10, kPanelRed)) << "the edited RAM byte";
    EXPECT_TRUE(cellHas(window, 5, 11, kPanelRed)) << "the edited RAM byte, 0C";
    EXPECT_TRUE(cellHas(window, 5, 28, kPanelWhite)) << "BUS";
    EXPECT_TRUE(cellShows(window, 5, 30, {kPanelDarkGreen}));
    // The help line: dark green text on green in pixel rows 264 to 275.
    xsession::Geometry size;
    const auto pixels = xsession::windowPixels(*x, window, size);
    ASSERT_EQ(size.width, 527);
    std::set<Colour> help;
    for (int y = 264; y <= 275; ++y)
        for (int px = 0; px < 525; ++px) help.insert(pixels[static_cast<size_t>(y) * size.width + px]);
    EXPECT_TRUE(help.count(kPanelGreen) && help.count(kPanelDarkGreen));
    EXPECT_EQ(pixels[static_cast<size_t>(263) * size.width + 10], kPanelDarkGreen);
}

TEST_F(VelkorWindowTest, RelativeSystemRootStillGivesTheFontAfterTheMoveToTheProgramFolder) {
    // Started from a subfolder, SYSTEMROOT ".." names the program folder; velkor then works
    // from its own folder, where ".." is somewhere else.
    fs::create_directory(dir / "elsewhere");
    velkor = std::make_unique<xsession::Background>(
        (dir / "velkor").string(), std::vector<std::string>{}, dir / "elsewhere",
        std::map<std::string, std::string>{{"DISPLAY", x->name}, {"SYSTEMROOT", ".."}});
    const unsigned long window = windowTitled("Velkor (1 Hz)");
    ASSERT_NE(window, 0u) << velkor->errorText();
    EXPECT_TRUE(hasGeometry(window, 113, 200, 527, 280));
    EXPECT_TRUE(cellHas(window, 2, 23, kPanelGreen)) << "the C of CLK=";
}

TEST_F(VelkorWindowTest, MissingControlRomShowsTheErrorScreenUntilAKey) {
    fs::remove(dir / "Control1.bin");
    testsupport::writeFile(dir / "prog.bin", std::string(3, '\x11'));
    start({"prog.bin"});
    const unsigned long window = windowTitled("prog.bin - Velkor - ERROR");
    ASSERT_NE(window, 0u) << velkor->errorText();
    EXPECT_TRUE(hasGeometry(window, 130, 438, 1020, 84));  // 60 x 3 cells, centred undoubled
    EXPECT_TRUE(cellHas(window, 2, 3, kPanelRed)) << "the C of Control0.bin";
    EXPECT_EQ(velkor->waitForExit(300ms), -1) << "it waits for a key";
    key(window, "Right", true);
    EXPECT_EQ(velkor->waitForExit(5s), 0) << velkor->errorText();
    EXPECT_EQ(testsupport::readFile(dir / "prog.bin"), std::string(3, '\x11'));
}

// These end before any window opens, so they need no X server.
TEST(VelkorStartUp, AFontOrDisplayThatIsMissingEndsWithAMessage) {
    testsupport::TempDir dir;
    fs::create_directory(dir / "fonts");
    testsupport::writeFile(dir / "fonts" / "lucon.ttf", "not a font");
    const struct {
        std::map<std::string, std::string> env;
        std::string message;
    } cases[] = {
        {{{"SYSTEMROOT", dir.path.string()}}, "velkor: cannot load the font " + (dir / "fonts" / "lucon.ttf").string()},
        {{{"SYSTEMROOT", "/nonexistent"}, {"DISPLAY", ""}}, "velkor: cannot open an X display (DISPLAY is not set)"},
    };
    for (const auto& c : cases) {
        const auto result = testsupport::runProgram(testsupport::toolPath("velkor"), {}, dir.path, c.env);
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.err, c.message + "\n");
        EXPECT_EQ(result.out, "");
    }
}

}  // namespace
