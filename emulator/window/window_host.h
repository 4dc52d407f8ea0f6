// The real host: the logic thread's side of the window. Window changes become requests that
// the GLUT thread carries out; keys come from the queue the GLUT thread fills.
#pragma once

#include "host.h"
#include "window_state.h"

struct WindowHost final : EmulatorHost {
    explicit WindowHost(WindowState& state) : state(state) {}
    void waitForWindow() override;
    void setIcon() override;
    bool pollKey(std::string& key) override;
    bool waitKey(std::string& key) override;
    bool closeRequested() override;
    void setTitle(const std::string& title) override;
    void setPosition(int x, int y) override;
    void desktopSize(int& width, int& height) override;
    Screen& screen() override;
    PaceClock& clock() override;

    WindowState& state;
};
