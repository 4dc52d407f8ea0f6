/*
 * Drives the pacing rule with a fake clock whose sleeps advance time exactly. Tests cover the
 * first pass, early, late and restarted passes, and very short periods.
 */
#include "pacing.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct FakeClock final : PaceClock {
    double now = 1000;
    std::vector<int> sleeps;
    double nowMs() override { return now; }
    void sleepMs(int ms) override {
        sleeps.push_back(ms);
        now += ms;
    }
};

TEST(Pacing, FirstPassRunsAtOnce) {
    FakeClock clock;
    PaceState state;
    pacePass(state, 10, clock);
    EXPECT_TRUE(clock.sleeps.empty());
    EXPECT_EQ(state.dueMs, 1000);
}

TEST(Pacing, EarlyPassSleepsTheRestOrNineMsPieces) {
    FakeClock clock;
    PaceState state;
    pacePass(state, 10, clock);
    clock.now += 3;
    pacePass(state, 10, clock);
    // The second pass finds 3 ms elapsed, sleeps the remaining 7, then sees 10 elapsed and moves
    // the due time to 1010.
    EXPECT_EQ(clock.sleeps, std::vector<int>{7});
    EXPECT_EQ(state.dueMs, 1010);

    FakeClock slow;
    PaceState s2;
    int checks = 0;
    pacePass(s2, 500, slow);
    pacePass(s2, 500, slow, [&] { ++checks; });
    // 500 ms in 9 ms pieces while 10 ms or more remain, then the rest in one piece.
    int total = 0;
    for (int ms : slow.sleeps) total += ms;
    EXPECT_EQ(total, 500);
    EXPECT_EQ(slow.sleeps.front(), 9);
    EXPECT_LT(slow.sleeps.back(), 10);
    // Sleeps of 9 ms continue while 10 ms or more remain. After 55 of them, 495 ms have passed and
    // the last 5 ms go in one sleep.
    EXPECT_EQ(checks, 55);
    EXPECT_EQ(s2.dueMs, 1500);
}

TEST(Pacing, LatePassCatchesUpWithin32MsAndRestartsBeyond) {
    FakeClock clock;
    PaceState state;
    pacePass(state, 10, clock);
    clock.now += 40;  // 30 ms late: runs now, schedule moves by one period
    pacePass(state, 10, clock);
    // At 1040 the pass is 40 ms behind, within 10 + 32, so it runs at once. The next one is 30
    // behind and runs at once too.
    EXPECT_EQ(state.dueMs, 1010);
    pacePass(state, 10, clock);  // still behind: back to back
    EXPECT_EQ(state.dueMs, 1020);
    EXPECT_TRUE(clock.sleeps.empty());

    clock.now += 100;  // more than period + 32 behind: backlog dropped
    pacePass(state, 10, clock);
    EXPECT_EQ(state.dueMs, clock.now);
}

TEST(Pacing, BoundaryAtPeriodPlus32) {
    FakeClock clock;
    PaceState state;
    pacePass(state, 10, clock);
    clock.now += 42;
    pacePass(state, 10, clock);
    // Exactly 42 ms late is not beyond period plus 32, so it catches up. At 42.5 the schedule
    // restarts.
    EXPECT_EQ(state.dueMs, 1010);
    FakeClock c2;
    PaceState s2;
    pacePass(s2, 10, c2);
    c2.now += 42.5;
    pacePass(s2, 10, c2);
    EXPECT_EQ(s2.dueMs, c2.now);
}

TEST(Pacing, ClockThatWentBackRestarts) {
    FakeClock clock;
    PaceState state;
    pacePass(state, 10, clock);
    clock.now -= 500;
    pacePass(state, 10, clock);
    EXPECT_TRUE(clock.sleeps.empty());
    EXPECT_EQ(state.dueMs, clock.now);
}

TEST(Pacing, SubMillisecondPeriodSleepsAtLeastOneMs) {
    FakeClock clock;
    PaceState state;
    double period = 1000.0 / 1048576;
    pacePass(state, period, clock);
    pacePass(state, period, clock);
    EXPECT_EQ(clock.sleeps, std::vector<int>{1});
}

}  // namespace
