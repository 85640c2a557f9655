#include "android/RenderThread.h"

#include <string>

#include "platform/Log.h"

namespace android {

namespace {

// A flood of wrong calls logs a line at the 1st, 2nd, 4th, 8th... refusal, not one per call.
bool worthLogging(uint64_t count) { return (count & (count - 1)) == 0; }

}  // namespace

RenderThreadGate::Pass RenderThreadGate::enter(const char* native, bool claim) {
    const std::thread::id self = std::this_thread::get_id();
    auto mine = [&] {
        std::lock_guard<std::mutex> g(ownerMutex_);
        return owner_ == std::thread::id() || owner_ == self;
    };
    Pass pass;
    // Another thread's call is refused at once, without waiting for the render thread.
    if (claim || mine()) {
        std::unique_lock<std::recursive_mutex> lock(mutex_);
        std::lock_guard<std::mutex> g(ownerMutex_);
        // A claim may have come in while this call waited.
        if (claim || owner_ == std::thread::id() || owner_ == self) {
            owner_ = self;
            pass.lock_ = std::move(lock);
            return pass;
        }
    }
    uint64_t count = 0;
    {
        std::lock_guard<std::mutex> g(ownerMutex_);
        count = ++refused_;
    }
    if (worthLogging(count))
        engine::logLine(std::string("bride: ") + native +
                        " called on a thread that is not the render thread: refused (" + std::to_string(count) +
                        " so far)");
    return pass;
}

uint64_t RenderThreadGate::refused() const {
    std::lock_guard<std::mutex> g(ownerMutex_);
    return refused_;
}

}  // namespace android
