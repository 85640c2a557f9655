#pragma once
// Host callbacks from any thread, held until the render thread's next frame. Bounded: a host that floods
// it must not make that frame take seconds; what does not fit is dropped and counted for the log.
#include <cstddef>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "bridge/HostActivity.h"

namespace android {

class CallbackInbox {
public:
    using Entry = std::pair<std::string, HostArgs>;

    explicit CallbackInbox(size_t capacity) : capacity_(capacity) {}

    // False (and counted) when the inbox is full.
    bool post(std::string name, HostArgs args);

    // Everything held, oldest first; logs once what was dropped since the last take.
    std::vector<Entry> take();

private:
    const size_t capacity_;
    std::mutex mutex_;
    std::vector<Entry> entries_;
    size_t dropped_ = 0;
    std::string firstDropped_;
};

}  // namespace android
