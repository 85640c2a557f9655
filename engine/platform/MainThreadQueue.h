#pragma once
// Work posted from any thread, run on the main thread at the start of the next frame.
#include <functional>
#include <mutex>
#include <vector>

namespace engine {

class MainThreadQueue {
public:
    // The process's queue. Host callbacks may arrive from any thread at any moment, also while the
    // director is torn down and rebuilt or the process exits: this queue outlives all of them (it is
    // never destroyed), so a late post is always safe.
    static MainThreadQueue& shared();

    // Safe from any thread.
    void post(std::function<void()> fn);
    // Runs everything posted so far, in order; work posted while running waits for the next drain.
    void drain();
    size_t pending() const;
    // Drops what was posted but has not run: the game it was meant for is gone.
    void discard();

private:
    mutable std::mutex mutex_;
    std::vector<std::function<void()>> queue_;
};

}  // namespace engine
