/*
 * Stores a frame on every second 16 ms sleep, about every 32 ms, without end.
 */
#include "window_state.h"

#include <chrono>
#include <thread>

void runFrameThread(WindowState& state) {
    for (unsigned pass = 1;; ++pass) {
        std::this_thread::sleep_for(std::chrono::milliseconds(16));
        if (pass % 2 == 0) storeFrame(state.frames, state.screen);
    }
}
