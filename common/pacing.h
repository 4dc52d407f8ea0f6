// One pacing rule for loops that run at most n passes per second (the ROM builder's upload at
// 100, the emulator's run loop at its clock rate): a pass runs when one period has passed since
// the previous pass's due time; a pass up to 32 ms late runs at once and advances the schedule
// by one period; a later one restarts the schedule and drops the backlog.
#pragma once

#include <functional>

// The platform seam for time, so that tests can drive the schedule without real time.
struct PaceClock {
    virtual ~PaceClock() = default;
    virtual double nowMs() = 0;  // milliseconds on a monotonic clock
    virtual void sleepMs(int ms) = 0;
};

// A steady clock counting from the first call and a real sleep.
PaceClock& realPaceClock();

struct PaceState {
    bool started = false;
    double dueMs = 0;
};

inline constexpr double kPaceCatchUpMs = 32;
inline constexpr int kPaceSleepPieceMs = 9;

// Waits until the next pass is due. afterLongSleep, when given, runs after every 9 ms sleep
// (the emulator checks its window events there).
void pacePass(PaceState& state, double periodMs, PaceClock& clock,
              const std::function<void()>& afterLongSleep = {});
