#include "emulator.h"
#include "host.h"
#include "key_queue.h"
#include "panel.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <utility>

namespace {

struct NoTimeClock final : PaceClock {
    std::vector<int> sleeps;
    double nowMs() override { return 0; }
    void sleepMs(int ms) override { sleeps.push_back(ms); }
};

// A window that exists at once, with a screen of the deterministic test font.
struct PanelHost final : EmulatorHost {
    Screen screenImage;
    NoTimeClock noTime;
    KeyQueue keys;
    std::vector<std::string> titles;
    std::vector<std::pair<int, int>> positions;
    int desktopWidth = 1280, desktopHeight = 1024;
    int windowWaits = 0;

    PanelHost() { screenImage.fontFile = VELKOR_TEST_FONT; }
    void waitForWindow() override { ++windowWaits; }
    void setIcon() override {}
    bool pollKey(std::string& key) override { return popKey(keys, key); }
    bool waitKey(std::string& key) override { return waitForKey(keys, key); }
    bool closeRequested() override { return keys.closed; }
    void setTitle(const std::string& title) override { titles.push_back(title); }
    void setPosition(int x, int y) override { positions.emplace_back(x, y); }
    void desktopSize(int& width, int& height) override {
        width = desktopWidth;
        height = desktopHeight;
    }
    Screen& screen() override { return screenImage; }
    PaceClock& clock() override { return noTime; }
};

constexpr int kCellWidth = 17;  // DejaVu Sans Mono at 28 pixels
constexpr int kCellHeight = 28;

std::vector<Colour> cellsImage(const Screen& screen, int row, int column, int count) {
    std::vector<Colour> image;
    for (int y = (row - 1) * kCellHeight; y < row * kCellHeight; ++y)
        for (int x = (column - 1) * kCellWidth; x < (column - 1 + count) * kCellWidth; ++x)
            image.push_back(pixelAt(screen, x, y));
    return image;
}

// The cells from (row, column) must look exactly like text printed there in colour on dark
// green: the right characters at the right place in the right colour.
void expectCells(const Screen& screen, int row, int column, const std::string& text, Colour colour) {
    Screen reference;
    reference.fontFile = VELKOR_TEST_FONT;
    selectFont(reference, loadFont(reference, kLargeFontPixels));
    setColours(reference, colour, kPanelDarkGreen);
    setTextGrid(reference, kPanelColumns, kPanelRows);
    placeCursor(reference, row, column);
    printText(reference, text);
    EXPECT_TRUE(cellsImage(screen, row, column, static_cast<int>(text.size())) ==
                cellsImage(reference, row, column, static_cast<int>(text.size())))
        << "row " << row << ", column " << column << ": expected \"" << text << "\" in " << std::hex << colour;
}

struct PanelTest : ::testing::Test {
    PanelHost host;
    std::unique_ptr<Emulator> emu = std::make_unique<Emulator>();
    void SetUp() override {
        emu->host = &host;
        emu->titlePrefix = "prog.bin - Velkor ";
        emu->clockRate = 2;
        emu->panel.autoClock = true;
    }
    Screen& screen() { return host.screenImage; }
};

TEST_F(PanelTest, SetupSizesPlacesAndTitlesTheWindow) {
    setupPanel(*emu);
    EXPECT_EQ(host.windowWaits, 1);
    EXPECT_EQ(host.noTime.sleeps, std::vector<int>{100});
    EXPECT_EQ(screen().width, 527);
    EXPECT_EQ(screen().height, 280);
    ASSERT_EQ(host.positions.size(), 1u);
    EXPECT_EQ(host.positions[0], std::make_pair(113, 200));  // the doubled size centred, 32 higher
    EXPECT_EQ(host.titles, std::vector<std::string>{"prog.bin - Velkor (1 Hz)"});
}

TEST_F(PanelTest, WindowPositionRoundsHalvesToEven) {
    // (desktop - 1054) / 2 and (desktop - 560) / 2 - 32 with halves.
    const std::pair<int, int> desktops[] = {{1281, 1025}, {1283, 1027}};
    const std::pair<int, int> expected[] = {{114, 200}, {114, 202}};
    for (int i = 0; i < 2; ++i) {
        PanelHost other;
        other.desktopWidth = desktops[i].first;
        other.desktopHeight = desktops[i].second;
        emu->host = &other;
        setupPanel(*emu);
        EXPECT_EQ(other.positions.back(), expected[i]) << desktops[i].first;
    }
}

TEST_F(PanelTest, StaticTextsAndHelpLineStandWhereTheyBelong) {
    setupPanel(*emu);
    const struct {
        int row, column;
        const char* text;
    } labels[] = {
        {2, 3, "PC="},  {2, 23, "CLK="}, {3, 3, "IR="},  {3, 9, "/"},  {5, 2, "RAM="},
        {5, 9, ":"},    {5, 23, "BUS="}, {7, 2, "ALU="}, {7, 12, "CF="}, {7, 17, "ZF="},
        {7, 22, "OF="}, {8, 4, "A="},    {8, 25, "P="},  {9, 4, "B="},  {9, 13, "D="},
        {9, 25, "O="},
    };
    for (const auto& label : labels) expectCells(screen(), label.row, label.column, label.text, kPanelGreen);
    // Rows 1, 4 and 6 and the value fields stay empty until the first drawPanel.
    for (int row : {1, 4, 6}) {
        const auto cells = cellsImage(screen(), row, 1, 31);
        EXPECT_EQ(std::set<Colour>(cells.begin(), cells.end()), std::set<Colour>{kPanelDarkGreen}) << row;
    }
    expectCells(screen(), 2, 7, "  ", kPanelGreen);

    // The help line: green behind dark green text in pixel rows 264 to 275, over 75 cells of 7.
    std::set<Colour> help, below;
    for (int y = 264; y <= 275; ++y)
        for (int x = 0; x < 525; ++x) help.insert(pixelAt(screen(), x, y));
    EXPECT_TRUE(help.count(kPanelGreen) && help.count(kPanelDarkGreen));
    for (int x = 0; x < 525; ++x) below.insert(pixelAt(screen(), x, 263));
    EXPECT_EQ(below, std::set<Colour>{kPanelDarkGreen});
    EXPECT_EQ(pixelAt(screen(), 0, 264), kPanelGreen);  // the line starts with a blank
    EXPECT_EQ(pixelAt(screen(), 526, 270), kPanelDarkGreen);  // and is 2 pixels short of the edge
    for (int y = 276; y < 280; ++y) EXPECT_EQ(pixelAt(screen(), 100, y), kPanelDarkGreen);
}

TEST_F(PanelTest, ValueColoursFollowTheSignalsAndModes) {
    setupPanel(*emu);
    Emulator& e = *emu;

    // A reset pending, no signals, the clock high: PC, the flags and O lit whatever the signals
    // say; the clock digit orange, the step field green; BUS white.
    e.panel.resetRequest = true;
    e.clockLevel = true;
    e.cpu.PC = 0x3C;
    e.cpu.step = 5;
    e.cpu.BUS = 0x9E;
    e.cpu.ALU = 5;
    e.cpu.A = 200;
    e.CF = 1;
    drawPanel(e);
    expectCells(screen(), 2, 7, "3C", kPanelWhite);
    expectCells(screen(), 2, 28, "1", kPanelOrange);
    expectCells(screen(), 3, 10, "5 " + std::string(18, ' '), kPanelGreen);
    expectCells(screen(), 5, 28, "9E", kPanelWhite);
    expectCells(screen(), 7, 7, "005", kPanelGreen);
    expectCells(screen(), 7, 15, "1", kPanelWhite);
    expectCells(screen(), 7, 20, "0", kPanelWhite);
    expectCells(screen(), 7, 25, "0", kPanelWhite);
    expectCells(screen(), 8, 7, "200", kPanelGreen);
    expectCells(screen(), 9, 28, "000", kPanelWhite);

    // No reset, the clock low, EO and AI active: the flags follow EO, A and ALU lit, PC green.
    e.panel.resetRequest = false;
    e.clockLevel = false;
    e.signals.EO = e.signals.AI = true;
    e.signals.signalText = "AI EO ";
    e.cpu.step = 2;
    drawPanel(e);
    expectCells(screen(), 2, 7, "3C", kPanelGreen);
    expectCells(screen(), 2, 28, "0", kPanelGreen);
    expectCells(screen(), 3, 10, "2 AI EO " + std::string(12, ' '), kPanelWhite);
    expectCells(screen(), 5, 28, "9E", kPanelWhite);
    expectCells(screen(), 7, 7, "005", kPanelWhite);
    expectCells(screen(), 7, 15, "1", kPanelWhite);
    expectCells(screen(), 8, 7, "200", kPanelWhite);
    expectCells(screen(), 9, 28, "000", kPanelGreen);

    // Only EC: it lights nothing, the flags included.
    e.signals = ControlSignals{};
    e.signals.EC = true;
    drawPanel(e);
    expectCells(screen(), 7, 7, "005", kPanelGreen);
    expectCells(screen(), 7, 15, "1", kPanelGreen);
    expectCells(screen(), 5, 28, "9E", kPanelWhite);
}

TEST_F(PanelTest, ProgrammingModeShowsTheEditedByteInRed) {
    setupPanel(*emu);
    Emulator& e = *emu;
    e.panel.programMode = true;
    e.editAddress = 0x1F;
    e.ram[0x1F] = 0xA7;
    e.cpu.MAR = 0x05;
    e.ram[0x05] = 0x66;
    e.signals.MI = e.signals.RO = true;
    drawPanel(e);
    expectCells(screen(), 5, 7, "1F", kPanelWhite);  // still lit by MI
    expectCells(screen(), 5, 10, "A7", kPanelRed);

    e.panel.programMode = false;
    e.signals.MI = e.signals.RO = false;
    drawPanel(e);
    expectCells(screen(), 5, 7, "05", kPanelGreen);
    expectCells(screen(), 5, 10, "66", kPanelGreen);
}

TEST_F(PanelTest, SignalTextFieldWipesTheLastRedrawAndStopsAtTheEdge) {
    setupPanel(*emu);
    Emulator& e = *emu;
    e.cpu.step = 3;
    e.signals.HLT = true;
    e.signals.signalText = "HLT ";
    drawPanel(e);
    expectCells(screen(), 3, 10, "3 HLT" + std::string(15, ' '), kPanelWhite);

    // All 21 signals but HLT: 62 characters, cut at the right edge of row 3.
    const std::string all = "CE CO J MI II RO RI AI AO BI BO DI DO OI OO EO E0 E1 E2 EC PO ";
    e.signals = ControlSignals{};
    e.signals.signalText = all;
    drawPanel(e);
    expectCells(screen(), 3, 10, "3 " + all.substr(0, 20), kPanelWhite);
    EXPECT_EQ(cellsImage(screen(), 4, 1, 31), cellsImage(screen(), 1, 1, 31)) << "nothing spills into row 4";

    // A short text afterwards leaves nothing of the long one behind, to the edge.
    e.signals.signalText = "PO ";
    drawPanel(e);
    expectCells(screen(), 3, 10, "3 PO" + std::string(18, ' '), kPanelWhite);
}

TEST_F(PanelTest, RomErrorScreenWaitsForOneKey) {
    emu->titlePrefix = "Velkor ";
    pushKey(host.keys, std::string("\0H", 2));  // an arrow ends the wait as well
    pushKey(host.keys, "x");
    showRomError(*emu);
    EXPECT_EQ(host.keys.keys.size(), 1u) << "exactly one key taken";
    EXPECT_EQ(host.titles, std::vector<std::string>{"Velkor - ERROR"});
    EXPECT_EQ(screen().width, 60 * kCellWidth);
    EXPECT_EQ(screen().height, 84);
    ASSERT_EQ(host.positions.size(), 1u);
    EXPECT_EQ(host.positions[0], std::make_pair(130, 438));  // not doubled

    // The message in red from row 2, column 3; the rest dark green.
    Screen reference;
    reference.fontFile = VELKOR_TEST_FONT;
    selectFont(reference, loadFont(reference, kLargeFontPixels));
    setColours(reference, kPanelRed, kPanelDarkGreen);
    setTextGrid(reference, kErrorColumns, kErrorRows);
    placeCursor(reference, 2, 3);
    printText(reference, kRomErrorMessage);
    std::vector<uint32_t> shown, expected;
    int width = 0, height = 0;
    copyScreenImage(screen(), shown, width, height);
    copyScreenImage(reference, expected, width, height);
    EXPECT_TRUE(shown == expected);
}

TEST_F(PanelTest, RomErrorScreenEndsWhenTheWindowCloses) {
    closeKeyQueue(host.keys);
    showRomError(*emu);  // returns instead of waiting forever
    EXPECT_EQ(host.titles, std::vector<std::string>{"prog.bin - Velkor - ERROR"});
}

TEST(DecDigits, LastDigitsOfZeroPaddedDecimal) {
    const struct {
        int16_t value, count;
        const char* text;
    } cases[] = {
        {7, 3, "007"}, {42, 3, "042"}, {255, 3, "255"}, {255, 1, "5"}, {0, 1, "0"},
        {1, 1, "1"},   {5, 5, "005"},  {-5, 3, "0-5"},  {9, 0, ""},    {12345, 2, "45"},
    };
    for (const auto& c : cases) EXPECT_EQ(decDigits(c.value, c.count), c.text) << c.value << ", " << c.count;
}

}  // namespace
