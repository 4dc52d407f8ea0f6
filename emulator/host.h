// The seam between the emulator's logic and the platform: everything the logic thread needs
// from the window (keys, the screen it paints, title, position, desktop size, close request)
// and from time. The real window fills it; tests fill it with fakes.
#pragma once

#include <string>

struct PaceClock;
struct Screen;

struct EmulatorHost {
    virtual ~EmulatorHost() = default;
    // Blocks until the window exists.
    virtual void waitForWindow() = 0;
    // Sets the window icon (the program's own 32 x 32 and 16 x 16 images).
    virtual void setIcon() = 0;
    // The next queued key without waiting: one character, or "\0" + the code of an extended key
    // (the arrows: 72 up, 80 down, 75 left, 77 right). False when no key waits.
    virtual bool pollKey(std::string& key) = 0;
    // Waits for one key. False when the window was closed instead.
    virtual bool waitKey(std::string& key) = 0;
    // True once the user asked to close the window.
    virtual bool closeRequested() = 0;
    virtual void setTitle(const std::string& title) = 0;
    virtual void setPosition(int x, int y) = 0;
    virtual void desktopSize(int& width, int& height) = 0;
    // The off-screen image that the panel paints and the window shows.
    virtual Screen& screen() = 0;
    virtual PaceClock& clock() = 0;
};
