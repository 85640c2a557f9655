#include "platform/Clock.h"

#include <chrono>

namespace engine {

std::tm Clock::localTime() const {
    // Floor division so that instants before the epoch fall into the right second.
    int64_t ms = nowMillis();
    int64_t seconds = ms / 1000 - (ms % 1000 < 0 ? 1 : 0);
    std::time_t t = static_cast<std::time_t>(seconds);
    std::tm out{};
    localtime_r(&t, &out);
    return out;
}

int64_t RealClock::nowMillis() const {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace engine
