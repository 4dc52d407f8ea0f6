/*
 * storeFrame copies the screen, outside the lock, into a slot that is neither newest nor showing,
 * then publishes it with a number; showNewestFrame pins the newest slot as showing, or returns
 * null while newest is negative.
 */
#include "window_state.h"

void storeFrame(FrameSlots& frames, const Screen& screen) {
    int slot = 0;
    {
        std::lock_guard lock(frames.mutex);
        while (slot == frames.newest || slot == frames.showing) ++slot;
    }
    Frame& frame = frames.slots[slot];
    copyScreenImage(screen, frame.pixels, frame.width, frame.height);
    std::lock_guard lock(frames.mutex);
    frame.number = ++frames.stored;
    frames.newest = slot;
}

const Frame* showNewestFrame(FrameSlots& frames) {
    std::lock_guard lock(frames.mutex);
    frames.showing = frames.newest;
    return frames.showing < 0 ? nullptr : &frames.slots[frames.showing];
}
