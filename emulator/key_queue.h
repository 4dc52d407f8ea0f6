// First-in first-out queue of key presses from the window thread to the logic thread. It holds
// at most 15 keys; a key pressed while 15 wait is dropped.
#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>

struct KeyQueue {
    static constexpr size_t kCapacity = 15;
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<std::string> keys;
    bool closed = false;
};

// False when the key was dropped because the queue is full.
bool pushKey(KeyQueue& queue, std::string key);
bool popKey(KeyQueue& queue, std::string& key);
// Waits for a key; false when the queue was closed (the window went away) first.
bool waitForKey(KeyQueue& queue, std::string& key);
void closeKeyQueue(KeyQueue& queue);
