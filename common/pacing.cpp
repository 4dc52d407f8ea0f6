/*
 * Provides the real clock behind pacing and the rule that decides when the next pass may run. It
 * either sleeps until one period after the due time or resets the due time when the caller is too
 * far behind or the clock went back.
 */
#include "pacing.h"

#include <chrono>
#include <thread>

namespace {

struct SteadyPaceClock final : PaceClock {
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    double nowMs() override {
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }
    void sleepMs(int ms) override { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }
};

}  // namespace

// One static instance, so every caller measures from the same start.
PaceClock& realPaceClock() {
    static SteadyPaceClock clock;
    return clock;
}

void pacePass(PaceState& state, double periodMs, PaceClock& clock, const std::function<void()>& afterLongSleep) {
    double now = clock.nowMs();
    if (!state.started) {
        state.started = true;
        state.dueMs = now;
        return;
    }
    for (;;) {
        if (state.dueMs > now) {  // the clock went back
            state.dueMs = now;
            return;
        }
        double elapsed = now - state.dueMs;
        if (elapsed > periodMs + kPaceCatchUpMs) {
            state.dueMs = now;
            return;
        }
        if (elapsed >= periodMs) {
            state.dueMs += periodMs;
            return;
        }
        // Truncated to whole milliseconds and raised to at least 1, so a sub-millisecond period
        // still sleeps instead of spinning; the loop then rechecks the clock.
        int rest = static_cast<int>(periodMs - elapsed);
        if (rest < 1) rest = 1;
        if (rest < 10) {
            clock.sleepMs(rest);
        } else {
            clock.sleepMs(kPaceSleepPieceMs);
            if (afterLongSleep) afterLongSleep();
        }
        now = clock.nowMs();
    }
}
