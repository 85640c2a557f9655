#pragma once
// The rewarded-video unlock the level screen and the dress-up colour panel share: clear the watched flag,
// ask the ad network for a video, then poll each frame until it has been watched and store the lock key.
#include <functional>
#include <string>

namespace engine {
class Node;
}

// Asks for a rewarded video that unlocks `lockKey`. While online, the frame after the host reports the
// video watched stores `lockKey` true, stops the poll and calls `unlocked` (to hide the badge). Offline
// nothing is asked and the answer is false. A new ask on the same owner replaces a pending one.
bool askRewardedUnlock(engine::Node& owner, std::string lockKey, std::function<void()> unlocked);
