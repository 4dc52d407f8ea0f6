// A host for tests: a scripted key queue, a fake millisecond clock, a close flag and the titles
// that were set.
#pragma once

#include "host.h"
#include "key_queue.h"
#include "pacing.h"
#include "screen.h"

#include <functional>
#include <string>
#include <vector>

struct FakeClock final : PaceClock {
    double now = 0;
    std::vector<int> sleeps;
    std::function<void()> onSleep;
    double nowMs() override { return now; }
    void sleepMs(int ms) override {
        sleeps.push_back(ms);
        now += ms;
        if (onSleep) onSleep();
    }
};

struct FakeHost final : EmulatorHost {
    KeyQueue keys;
    Screen paintedScreen;
    FakeClock fakeClock;
    bool closed = false;
    std::vector<std::string> titles;
    int polls = 0;
    // Runs at every key poll, that is once per run-loop pass after its clock work.
    std::function<void(int poll)> onPoll;

    void waitForWindow() override {}
    void setIcon() override {}
    bool pollKey(std::string& key) override {
        ++polls;
        if (onPoll) onPoll(polls);
        return popKey(keys, key);
    }
    bool waitKey(std::string& key) override { return popKey(keys, key); }
    bool closeRequested() override { return closed; }
    void setTitle(const std::string& title) override { titles.push_back(title); }
    void setPosition(int, int) override {}
    void desktopSize(int& width, int& height) override {
        width = 1280;
        height = 1024;
    }
    Screen& screen() override { return paintedScreen; }
    PaceClock& clock() override { return fakeClock; }

    void queue(const std::vector<std::string>& texts) {
        for (const std::string& text : texts) pushKey(keys, text);
    }
};

inline const std::string kUpKey = std::string("\0H", 2);
inline const std::string kDownKey = std::string("\0P", 2);
inline const std::string kLeftKey = std::string("\0K", 2);
inline const std::string kRightKey = std::string("\0M", 2);
inline const std::string kEscKey = "\x1b";
