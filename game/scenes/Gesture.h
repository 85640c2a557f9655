#pragma once
// What a player's finger does next, as an activity sees it from its own rules: the finisher asks the running
// activity for one gesture at a time and plays it by touches.
#include <vector>

#include "core/Math.h"

namespace engine {
class Node;
}

namespace kit {

struct Gesture {
    // Empty: nothing to touch yet (wait). One point: a tap. More: down at the first, a move to each of the
    // others a frame apart, up at the last.
    std::vector<engine::Vec2> path;
    double settle = 0.25;  // seconds to let pass afterwards
};

inline Gesture waitFor(double seconds) { return {{}, seconds}; }
inline Gesture tapAt(engine::Vec2 p, double settle = 0.6) { return {{p}, settle}; }

// A stroke that takes what lies under `from`, then works each target in turn with `moves` small moves about
// it (a real move each, one unit either way), and lets go on the last.
Gesture rubFrom(engine::Vec2 from, const std::vector<engine::Vec2>& targets, int moves, double settle = 0.25);

// The centre of a node's box on the screen.
engine::Vec2 centreOf(const engine::Node& node);

}  // namespace kit
