/*
 * Drives handleKey through a FakeHost key queue and checks the resulting changes to rate, mode,
 * registers, RAM and title. The fixture starts each test with the automatic clock at rate 2 and a
 * fixed title prefix, so each title reads as that prefix plus a mode name or half the rate in Hz.
 * Several cases show key texts whose last character equals an arrow code, such as H, P, M and K,
 * landing in the arrow branches.
 */
#include "emulator.h"
#include "fake_host.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

struct HandleKeyTest : testing::Test {
    std::unique_ptr<Emulator> emu = std::make_unique<Emulator>();
    FakeHost host;

    void SetUp() override {
        emu->host = &host;
        emu->titlePrefix = "prog.bin - Velkor ";
        // Rate 2 shows as 1 Hz, because the titles report half the clock rate.
        emu->clockRate = 2;
        emu->panel.autoClock = true;
    }
    // Each key goes through the host's queue, as in the run loop.
    void press(const std::string& key) {
        host.queue({key});
        handleKey(*emu);
    }
    void pressAll(const std::vector<std::string>& keys) {
        for (const std::string& key : keys) press(key);
    }
    std::string lastTitle() const { return host.titles.empty() ? "" : host.titles.back(); }
};

TEST_F(HandleKeyTest, NoKeyDoesNothing) {
    handleKey(*emu);
    // Exactly one poll ran and it found no key, so no title was set.
    EXPECT_EQ(host.polls, 1);
    EXPECT_TRUE(host.titles.empty());
    EXPECT_EQ(emu->clockRate, 2u);
}

TEST_F(HandleKeyTest, ResetInEveryModeOnlyRequests) {
    press("r");
    EXPECT_TRUE(emu->panel.resetRequest);
    emu->panel.resetRequest = false;
    pressAll({"P", "R"});
    // R is matched before any mode test, so programming mode still raises the reset request.
    EXPECT_TRUE(emu->panel.resetRequest);
    EXPECT_EQ(host.titles.size(), 1u);  // only P rewrote it
}

TEST_F(HandleKeyTest, ClockSwitchSavesAndRestoresTheRate) {
    emu->clockRate = 64;
    press("m");
    EXPECT_FALSE(emu->panel.autoClock);
    // 100 is the manual rate, and the automatic 64 waits in savedClockRate.
    EXPECT_EQ(emu->clockRate, 100u);
    EXPECT_EQ(emu->savedClockRate, 64);
    EXPECT_EQ(lastTitle(), "prog.bin - Velkor (manual)");
    press("M");
    EXPECT_TRUE(emu->panel.autoClock);
    EXPECT_EQ(emu->clockRate, 64u);
    EXPECT_EQ(lastTitle(), "prog.bin - Velkor (32 Hz)");
}

TEST_F(HandleKeyTest, ProgrammingModeFromAutomaticBackToManualThenAutomatic) {
    emu->clockRate = 64;
    emu->cpu.MAR = 0x3C;
    emu->cpu.PC = 0x07;
    press("p");
    EXPECT_TRUE(emu->panel.programMode);
    EXPECT_FALSE(emu->panel.autoClock);
    EXPECT_EQ(emu->clockRate, 100u);
    EXPECT_EQ(emu->editAddress, 0x3C);
    EXPECT_EQ(emu->cpu.PC, 0x07);  // entering does not move PC
    EXPECT_EQ(lastTitle(), "prog.bin - Velkor (programming)");
    press("P");
    EXPECT_FALSE(emu->panel.programMode);
    EXPECT_FALSE(emu->panel.autoClock);
    EXPECT_EQ(emu->clockRate, 100u);
    EXPECT_EQ(lastTitle(), "prog.bin - Velkor (manual)");
    press("M");
    EXPECT_EQ(emu->clockRate, 64u);
    EXPECT_EQ(lastTitle(), "prog.bin - Velkor (32 Hz)");

    // From manual mode the rate saved in automatic mode survives a round through programming.
    pressAll({"M", "P", "P", "M"});
    EXPECT_EQ(emu->clockRate, 64u);
}

TEST_F(HandleKeyTest, HexDigitsShiftIntoPOrTheEditedByte) {
    emu->cpu.P = 0x12;
    // 0x12 shifted one digit left with 3 in the low nibble gives 0x23; a and A then give 0xAA,
    // since case does not matter.
    press("3");
    EXPECT_EQ(emu->cpu.P, 0x23);
    pressAll({"a", "A"});
    EXPECT_EQ(emu->cpu.P, 0xAA);

    emu->cpu.MAR = 0x20;
    press("P");
    emu->ram[0x20] = 0x4F;
    // In programming mode the digit goes into the RAM byte at editAddress, which was taken from
    // MAR as 0x20. 0x4F becomes 0xF7, and P keeps 0xAA.
    press("7");
    EXPECT_EQ(emu->ram[0x20], 0xF7);
    EXPECT_EQ(emu->cpu.P, 0xAA);
    EXPECT_EQ(host.titles.size(), 1u);  // the digits rewrote no title
}

TEST_F(HandleKeyTest, ProgrammingModeMovesTheEditAddressAndSetsPc) {
    press("P");  // editAddress = MAR = 0
    // Left from editAddress 0 wraps to 255, and PC follows it.
    press(kLeftKey);
    EXPECT_EQ(emu->editAddress, 255);
    EXPECT_EQ(emu->cpu.PC, 255);
    press(kRightKey);
    EXPECT_EQ(emu->editAddress, 0);
    press("M");  // code 77 like the right arrow, and no mode change
    EXPECT_EQ(emu->editAddress, 1);
    EXPECT_TRUE(emu->panel.programMode);
    press("K");
    EXPECT_EQ(emu->editAddress, 0);
    emu->cpu.PC = 0x99;
    // Lower-case m is not upper-cased for the arrow test and matches no arrow code.
    press("m");  // moves nothing but still sets PC
    EXPECT_EQ(emu->editAddress, 0);
    EXPECT_EQ(emu->cpu.PC, 0);
    emu->editAddress = 0x42;
    press(" ");  // no half-period in programming mode
    EXPECT_FALSE(emu->panel.stepRequest);
    EXPECT_EQ(emu->cpu.PC, 0x42);
    EXPECT_EQ(host.titles.size(), 1u);  // only entering programming mode
}

TEST_F(HandleKeyTest, SpaceRequestsAHalfPeriodOutsideProgrammingMode) {
    press(" ");
    EXPECT_TRUE(emu->panel.stepRequest);
    emu->panel.stepRequest = false;
    pressAll({"M", " "});
    EXPECT_TRUE(emu->panel.stepRequest);
}

TEST_F(HandleKeyTest, EscEndsTheRunInEveryMode) {
    for (const std::vector<std::string>& before : {std::vector<std::string>{}, {"M"}, {"P"}}) {
        // SetUp runs again and the panel is cleared, so each round starts in automatic mode at
        // rate 2 before the listed keys change the mode.
        SetUp();
        emu->panel = {};
        emu->panel.autoClock = true;
        pressAll(before);
        press(kEscKey);
        EXPECT_EQ(emu->clockRate, 0u);
    }
}

TEST_F(HandleKeyTest, FasterAndSlowerStayBetweenTheLimits) {
    // Halving 2 falls below the bottom limit, so slower keeps the rate at 2.
    press(kDownKey);
    EXPECT_EQ(emu->clockRate, 2u);
    EXPECT_EQ(lastTitle(), "prog.bin - Velkor (1 Hz)");
    pressAll({kUpKey, kUpKey});
    EXPECT_EQ(emu->clockRate, 8u);
    press("H");  // code 72 like the up arrow
    EXPECT_EQ(emu->clockRate, 16u);
    press("P");  // code 80, but taken by programming mode first
    EXPECT_TRUE(emu->panel.programMode);
    // Leaving programming mode goes manual, and M then restores the saved 16.
    pressAll({"P", "M"});
    EXPECT_EQ(emu->clockRate, 16u);
    // Twenty doublings from 16 stop at the cap of 1048576, which the title shows as 524288 Hz.
    for (int i = 0; i < 20; ++i) press(kUpKey);
    EXPECT_EQ(emu->clockRate, 1048576u);
    EXPECT_EQ(lastTitle(), "prog.bin - Velkor (524288 Hz)");
    press(kDownKey);
    EXPECT_EQ(emu->clockRate, 524288u);

    const size_t titles = host.titles.size();
    press("h");  // no command: the same title again
    EXPECT_EQ(host.titles.size(), titles + 1);
    EXPECT_EQ(lastTitle(), "prog.bin - Velkor (262144 Hz)");
}

TEST_F(HandleKeyTest, SlowerRoundsAHalfToTheEvenNeighbour) {
    // Each pair is a start rate and its expected result. 7 gives 3 with 7 % 4 == 3, rounded up to
    // 4, and 3 rounds up to 2 the same way.
    const std::pair<uint32_t, uint32_t> cases[] = {{5, 2}, {7, 4}, {6, 3}, {3, 2}, {4, 2}};
    for (auto [rate, expected] : cases) {
        emu->clockRate = rate;
        press(kDownKey);
        EXPECT_EQ(emu->clockRate, expected) << "from " << rate;
    }
}

TEST_F(HandleKeyTest, ArrowsInManualModeDoNothing) {
    press("M");
    const size_t titles = host.titles.size();
    // Arrow texts in manual mode reach no branch, and x matches nothing either, so neither the
    // rate nor the title changes.
    pressAll({kUpKey, kDownKey, "x"});
    EXPECT_EQ(emu->clockRate, 100u);
    EXPECT_EQ(host.titles.size(), titles);
}

}  // namespace
