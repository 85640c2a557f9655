#pragma once
// The natives a host calls on its render thread touch the game, which is not thread-safe: a call from any
// other thread is refused (and logged), never run alongside the render thread's.
#include <cstdint>
#include <mutex>
#include <thread>

namespace android {

class RenderThreadGate {
public:
    // Held for the length of one native call; false when the call was refused.
    class Pass {
    public:
        explicit operator bool() const { return lock_.owns_lock(); }

    private:
        friend class RenderThreadGate;
        std::unique_lock<std::recursive_mutex> lock_;
    };

    // `native` names the call for the log. The first caller becomes the render thread; `claim` (a new
    // game: a recreated activity has a new render thread) makes the caller the render thread from now on,
    // once a call running on the old one has returned.
    Pass enter(const char* native, bool claim = false);

    // How many calls were refused since construction.
    uint64_t refused() const;

private:
    std::recursive_mutex mutex_;  // the render thread may re-enter through a host method
    mutable std::mutex ownerMutex_;
    std::thread::id owner_;
    uint64_t refused_ = 0;
};

}  // namespace android
