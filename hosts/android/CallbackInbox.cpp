/*
 * Holds host callbacks under a mutex until they are drained: post() appends an entry or counts a
 * drop, and take() swaps the whole batch out and resets the drop count with it.
 */
#include "android/CallbackInbox.h"

#include "platform/Log.h"

namespace android {

bool CallbackInbox::post(std::string name, HostArgs args) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (entries_.size() >= capacity_) {
        if (dropped_++ == 0) firstDropped_ = std::move(name);
        return false;
    }
    entries_.emplace_back(std::move(name), std::move(args));
    return true;
}

std::vector<CallbackInbox::Entry> CallbackInbox::take() {
    std::vector<Entry> work;
    size_t dropped = 0;
    std::string first;
    {
        // Only swaps happen under the lock, so posting threads do not wait for the log line below.
        std::lock_guard<std::mutex> lock(mutex_);
        work.swap(entries_);
        std::swap(dropped, dropped_);
        first.swap(firstDropped_);
    }
    if (dropped)
        engine::logLine("bride: the host callback inbox was full (" + std::to_string(capacity_) +
                        "): " + std::to_string(dropped) + " callbacks dropped, the first " + first);
    return work;
}

}  // namespace android
