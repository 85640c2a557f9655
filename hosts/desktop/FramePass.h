#pragma once
// The frames one pass of the window's loop runs, kept apart from SDL so that tests can drive it.
#include <cstdint>
#include <functional>

namespace desktop {

// Runs the frames real time owes, at most `allowed` (-1: any number), through `advance(seconds, most)`
// (the runtime's: frames run), one at a time, and stops after a frame that leaves a picture waiting: a
// picture is of the frame after it was asked for, never of one a slow machine caught up to in the same
// pass. The frames run.
inline int64_t runFramesDue(const std::function<int(double seconds, int64_t most)>& advance, double seconds,
                            int64_t allowed, const std::function<bool()>& pictureWaiting) {
    // Only the first call passes the time on; the rest spend what the runtime owes.
    int64_t ran = advance(seconds, allowed == 0 ? 0 : 1);
    while (ran > 0 && (allowed < 0 || ran < allowed) && !pictureWaiting()) {
        if (advance(0, 1) == 0) break;
        ++ran;
    }
    return ran;
}

}  // namespace desktop
