#include "emulator.h"
#include "fake_host.h"
#include "machine_fixture.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using namespace sig;
using testsupport::TempDir;

constexpr uint32_t kFirstWord = CE | PO;  // micro-step 0 of opcode 0

struct Pass {
    double timeMs;
    uint8_t PC, P, step;
    bool clockLevel, resetRequest, programMode;
    uint32_t redrawCounter;
    uint32_t controlWord;
};

struct RunLoopTest : testing::Test {
    TempDir dir;
    std::unique_ptr<Emulator> emu = std::make_unique<Emulator>();
    FakeHost host;
    std::vector<Pass> passes;               // the state at each pass's key check
    std::map<int, std::function<void()>> at;  // run at that pass's key check, before the key

    void SetUp() override {
        host.onPoll = [this](int poll) {
            const CpuState& c = emu->cpu;
            passes.push_back({host.fakeClock.now, c.PC, c.P, c.step, emu->clockLevel, emu->panel.resetRequest,
                              emu->panel.programMode, emu->redrawCounter, emu->controlWord});
            if (auto action = at.find(poll); action != at.end()) action->second();
        };
        emu->host = &host;
        emu->programFolder = dir.path;
    }

    // Control ROM files whose every micro-step counts PC up, with a mark on micro-step 0.
    void writeRoms(uint32_t firstWord = kFirstWord) {
        Emulator store;
        for (int step = 0; step < 16; ++step) setStep(store, 0, step, step == 0 ? firstWord : CE);
        for (int r = 0; r < 3; ++r)
            testsupport::writeFile(dir / ("Control" + std::to_string(r) + ".bin"),
                                   std::string(store.controlRoms[r].begin(), store.controlRoms[r].end()));
    }

    void start(uint32_t rate = 2) {
        writeRoms();
        ASSERT_TRUE(initMachine(*emu, {}));
        emu->clockRate = rate;
        host.fakeClock.sleeps.clear();
    }
    void escAt(int pass) {
        at[pass] = [this] { host.queue({kEscKey}); };
    }
};

TEST_F(RunLoopTest, FirstPassRunsAtOnceResetsTicksAndRedraws) {
    start();
    emu->cpu.PC = 0x33;
    host.queue({kEscKey});
    runLoop(*emu);
    ASSERT_EQ(passes.size(), 1u);
    EXPECT_TRUE(host.fakeClock.sleeps.empty());
    const Pass& first = passes[0];
    EXPECT_EQ(first.controlWord, kFirstWord);  // address 0: IR 0, micro-step 0, flags 0
    EXPECT_EQ(first.step, 0);
    EXPECT_FALSE(first.clockLevel);
    EXPECT_EQ(first.PC, 0);
    EXPECT_FALSE(first.resetRequest);
    EXPECT_EQ(first.redrawCounter, 0u);
    EXPECT_EQ(emu->clockRate, 0u);
}

TEST_F(RunLoopTest, RateTwoTakesAKeyEveryHalfSecond) {
    start(2);
    host.queue({"1", "2", "3", kEscKey});
    runLoop(*emu);
    ASSERT_EQ(passes.size(), 4u);
    for (size_t i = 1; i < passes.size(); ++i) EXPECT_DOUBLE_EQ(passes[i].timeMs - passes[i - 1].timeMs, 500);
    EXPECT_EQ(emu->cpu.P, 0x23);
    // It waits in 9 ms sleeps, checking the window after each.
    EXPECT_EQ(host.fakeClock.sleeps.front(), 9);
}

TEST_F(RunLoopTest, ProgrammingModeRepeatsThePendingResetUntilItIsLeft) {
    start(2);
    host.queue({"P", "R", kRightKey, "P", kEscKey});
    std::map<size_t, int> pcWhileWaiting;  // after that many passes
    host.fakeClock.onSleep = [&] { pcWhileWaiting[passes.size()] = emu->cpu.PC; };
    runLoop(*emu);
    ASSERT_EQ(passes.size(), 5u);
    // Pass 3 resets (PC 0) before its key sets PC to the edit address; pass 4 resets again.
    EXPECT_EQ(pcWhileWaiting.at(3), 1);
    EXPECT_FALSE(passes[1].resetRequest);
    EXPECT_TRUE(passes[2].resetRequest);
    EXPECT_EQ(passes[2].step, 5);  // reset, no tick
    EXPECT_TRUE(passes[3].resetRequest);
    EXPECT_EQ(passes[3].PC, 0);
    // Leaving programming mode: manual, but the reset's step request brings one tick, which
    // clears the request.
    EXPECT_FALSE(passes[4].resetRequest);
    EXPECT_EQ(passes[4].step, 0);
    EXPECT_FALSE(passes[4].clockLevel);
    EXPECT_EQ(passes[4].controlWord, kFirstWord);
}

struct RedrawRateTest : RunLoopTest, testing::WithParamInterface<std::pair<uint32_t, uint32_t>> {};

TEST_P(RedrawRateTest, RedrawsEveryNthTick) {
    const auto [rate, every] = GetParam();
    start(rate);
    escAt(static_cast<int>(2 * every + 1));
    runLoop(*emu);
    ASSERT_EQ(passes.size(), 2 * every + 1);
    for (uint32_t k = 1; k <= passes.size(); ++k) ASSERT_EQ(passes[k - 1].redrawCounter, k % every) << "tick " << k;
}

INSTANTIATE_TEST_SUITE_P(Rates, RedrawRateTest,
                         testing::Values(std::pair{2u, 1u}, std::pair{63u, 1u}, std::pair{64u, 3u},
                                         std::pair{127u, 3u}, std::pair{128u, 5u}, std::pair{1024u, 33u},
                                         std::pair{1048576u, 32769u}));

TEST_F(RunLoopTest, RedrawCounterSurvivesARateChange) {
    start(1024);
    at[20] = [this] { emu->clockRate = 64; };
    escAt(21);
    runLoop(*emu);
    EXPECT_EQ(passes[19].redrawCounter, 20u);
    EXPECT_EQ(passes[20].redrawCounter, 0u);  // 21 > 2 at once
}

TEST_F(RunLoopTest, ManualModeTicksOnlyOnSpaceOrResetAndRedrawsEveryTick) {
    start(2);
    host.queue({"M", "x", " ", "x", " ", "R", kEscKey});
    runLoop(*emu);
    ASSERT_EQ(passes.size(), 7u);
    // Pass 1 ticked (low); pass 2 is manual without a request; the spaces of passes 3 and 5
    // bring the ticks of passes 4 and 6.
    EXPECT_FALSE(passes[2].clockLevel);
    EXPECT_TRUE(passes[3].clockLevel);
    EXPECT_TRUE(passes[4].clockLevel);
    EXPECT_FALSE(passes[5].clockLevel);
    EXPECT_EQ(passes[5].step, 1);
    // R: the next pass resets and makes the first low phase after it.
    EXPECT_EQ(passes[6].step, 0);
    EXPECT_FALSE(passes[6].clockLevel);
    EXPECT_FALSE(passes[6].resetRequest);
    EXPECT_EQ(passes[6].controlWord, kFirstWord);
    for (const Pass& pass : passes) EXPECT_EQ(pass.redrawCounter, 0u);
    // Manual mode paces at 100 passes per second.
    EXPECT_DOUBLE_EQ(passes[5].timeMs - passes[4].timeMs, 10);
}

TEST_F(RunLoopTest, HaltedMachineStillTicksInAutomaticMode) {
    writeRoms(HLT);
    ASSERT_TRUE(initMachine(*emu, {}));
    emu->clockRate = 64;
    escAt(7);
    runLoop(*emu);
    for (const Pass& pass : passes) {
        EXPECT_FALSE(pass.clockLevel);
        EXPECT_EQ(pass.step, 0);
    }
    EXPECT_EQ(passes[5].redrawCounter, 0u);
    EXPECT_EQ(passes[6].redrawCounter, 1u);
}

TEST_F(RunLoopTest, QueueHoldsFifteenKeysAndTheRunLoopTakesOnePerPass) {
    start(1048576);
    const std::string digits = "123456789ABCDEF0";
    for (size_t i = 0; i < digits.size(); ++i)
        EXPECT_EQ(pushKey(host.keys, std::string(1, digits[i])), i < 15) << i;
    escAt(15);
    runLoop(*emu);
    ASSERT_EQ(passes.size(), 16u);
    EXPECT_EQ(passes[0].P, 0x00);  // the state is recorded before each pass's key
    EXPECT_EQ(passes[2].P, 0x12);
    EXPECT_EQ(emu->cpu.P, 0xEF);  // the 16th key, 0, was dropped
}

struct EmulatorRunTest : RunLoopTest {};

TEST_F(EmulatorRunTest, EscSavesTheEditedRamIntoANewImage) {
    writeRoms();
    host.queue({"P", "4", "2", kEscKey});
    EXPECT_EQ(runEmulator(*emu, {"new"}), 0);
    const std::vector<uint8_t> saved = testsupport::readBytes(dir / "new.bin");
    ASSERT_EQ(saved.size(), 256u);
    EXPECT_EQ(saved[0], 0x42);  // MAR was 0 when programming mode began
    EXPECT_EQ(host.titles.front(), "new.bin* - Velkor (1 Hz)");
}

TEST_F(EmulatorRunTest, CloseEndsWithinTheSleepAndSavesNothing) {
    writeRoms();
    host.fakeClock.onSleep = [this] {
        if (passes.size() == 1 && host.fakeClock.now > passes[0].timeMs + 40) host.closed = true;
    };
    EXPECT_EQ(runEmulator(*emu, {"new"}), 0);
    EXPECT_EQ(passes.size(), 1u);
    EXPECT_LT(host.fakeClock.now, passes[0].timeMs + 60);  // not the 500 ms of a full period
    EXPECT_FALSE(std::filesystem::exists(dir / "new.bin"));
}

TEST_F(EmulatorRunTest, FailedSaveIsReportedWithStatusOne) {
    writeRoms();
    host.queue({kEscKey});
    testing::internal::CaptureStderr();
    EXPECT_EQ(runEmulator(*emu, {"gone/prog.bin"}), 1);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find((dir / "gone/prog.bin").string()), std::string::npos) << err;
    EXPECT_NE(err.find("No such file or directory"), std::string::npos) << err;

    // A folder standing where the image should be written fails the same way.
    std::filesystem::create_directory(dir / "folder.bin");
    auto again = std::make_unique<Emulator>();
    again->host = &host;
    again->programFolder = dir.path;
    host.queue({kEscKey});
    testing::internal::CaptureStderr();
    EXPECT_EQ(runEmulator(*again, {"folder.bin"}), 1);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("folder.bin"), std::string::npos);
}

TEST_F(EmulatorRunTest, MissingControlRomsShowTheErrorAndEndWithoutRunning) {
    host.queue({kLeftKey});
    EXPECT_EQ(runEmulator(*emu, {"new"}), 0);
    EXPECT_TRUE(passes.empty());
    EXPECT_EQ(host.titles, std::vector<std::string>{"new.bin* - Velkor - ERROR"});
    EXPECT_FALSE(std::filesystem::exists(dir / "new.bin"));
}

}  // namespace
