/*
 * Carries out the logic thread's host calls on the shared WindowState. Window changes are stored
 * as requests under state.mutex for the GLUT thread to apply, keys are taken from the shared key
 * queue, and the screen and clock are handed through.
 */
#include "window_host.h"

#include "pacing.h"

void WindowHost::waitForWindow() {
    std::unique_lock lock(state.mutex);
    // Also wakes when a close was requested, so a window that never appears does not block the
    // logic thread forever.
    state.changed.wait(lock, [&] { return state.windowExists || state.closeRequested.load(); });
}

void WindowHost::setIcon() {
    waitForWindow();
    std::lock_guard lock(state.mutex);
    state.requests.icon = true;
}

bool WindowHost::pollKey(std::string& key) { return popKey(state.keys, key); }
bool WindowHost::waitKey(std::string& key) { return waitForKey(state.keys, key); }
bool WindowHost::closeRequested() { return state.closeRequested.load(); }

void WindowHost::setTitle(const std::string& title) {
    std::lock_guard lock(state.mutex);
    state.requests.title = title;
}

void WindowHost::setPosition(int x, int y) {
    std::lock_guard lock(state.mutex);
    // A later call replaces an earlier position that has not yet been applied.
    state.requests.position = std::make_pair(x, y);
}

void WindowHost::desktopSize(int& width, int& height) {
    std::lock_guard lock(state.mutex);
    width = state.desktopWidth;
    height = state.desktopHeight;
}

Screen& WindowHost::screen() { return state.screen; }
PaceClock& WindowHost::clock() { return realPaceClock(); }
