/*
 * A single mutex guards the key deque. Pushes and closes wake waiters through the condition
 * variable, pops never block, and waitForKey blocks until a key arrives or the queue is closed.
 */
#include "key_queue.h"

bool pushKey(KeyQueue& queue, std::string key) {
    {
        std::lock_guard lock(queue.mutex);
        if (queue.keys.size() >= KeyQueue::kCapacity) return false;
        queue.keys.push_back(std::move(key));
    }
    // Notifies after the lock is released, so a woken waiter does not block on it at once.
    queue.changed.notify_all();
    return true;
}

bool popKey(KeyQueue& queue, std::string& key) {
    std::lock_guard lock(queue.mutex);
    if (queue.keys.empty()) return false;
    key = std::move(queue.keys.front());
    queue.keys.pop_front();
    return true;
}

bool waitForKey(KeyQueue& queue, std::string& key) {
    std::unique_lock lock(queue.mutex);
    queue.changed.wait(lock, [&] { return !queue.keys.empty() || queue.closed; });
    // Keys already queued are still handed out after a close; false comes only once the queue is
    // empty.
    if (queue.keys.empty()) return false;
    key = std::move(queue.keys.front());
    queue.keys.pop_front();
    return true;
}

void closeKeyQueue(KeyQueue& queue) {
    {
        std::lock_guard lock(queue.mutex);
        queue.closed = true;
    }
    queue.changed.notify_all();
}
