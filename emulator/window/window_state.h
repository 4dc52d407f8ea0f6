// What the logic thread, the GLUT thread and the frame thread share: the screen the logic
// paints, the key queue, the three frame slots the window shows from, and the requests that
// only the GLUT thread may carry out (FreeGLUT keeps its state without locks).
#pragma once

#include "key_queue.h"
#include "screen.h"

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

struct Frame {
    std::vector<uint32_t> pixels;
    int width = 0;
    int height = 0;
    uint64_t number = 0;  // counts up with every stored frame
};

// Triple buffering: the frame thread writes a slot that is neither the newest nor the one the
// window is reading, so neither side waits for the other's copy.
struct FrameSlots {
    std::mutex mutex;
    std::array<Frame, 3> slots;
    int newest = -1;
    int showing = -1;
    uint64_t stored = 0;
};

// Copies the screen, as it stands, into a free slot and makes it the newest.
void storeFrame(FrameSlots& frames, const Screen& screen);
// The newest frame, which then stays untouched until the next call; null before the first.
const Frame* showNewestFrame(FrameSlots& frames);

struct WindowRequests {
    std::optional<std::string> title;
    std::optional<std::pair<int, int>> position;
    bool icon = false;
};

struct WindowState {
    Screen screen;
    KeyQueue keys;
    FrameSlots frames;

    std::mutex mutex;
    std::condition_variable changed;
    bool windowExists = false;
    int desktopWidth = 0;
    int desktopHeight = 0;
    WindowRequests requests;  // carried out by the GLUT thread's timer

    std::atomic<bool> closeRequested{false};
};

// Wakes about every 16 ms and stores a frame on every second pass, for as long as the process runs.
void runFrameThread(WindowState& state);
// Runs the window on the calling thread: FreeGLUT, GLEW, the texture, the callbacks and the
// main loop, which returns after the window was closed.
void runGlutWindow(WindowState& state, int argc, char** argv);
