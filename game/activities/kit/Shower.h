#pragma once
// The shower of the washing activities: the switch's tap area, the head's swing with its looped sound,
// and the water running down the pipe.
#include <functional>
#include <string>
#include <vector>

#include "action/Action.h"
#include "activities/kit/NodeArray.h"
#include "core/Math.h"

namespace engine {
class Sprite;
}

namespace kit {

// The frames of a swinging shower head: first..last, then back down to `first`, `swings` times.
struct ShowerSwing {
    const char* pattern;  // "Shower_Animation_%d.png": frame 1 is the head at rest
    double soundDelay;    // from the start to the looped sound
    int first = 2;
    int last = 27;
    int backFrom = 25;
    double frame = 0.1;
    int swings = 3;
};

// The head's whole run: wait, `soundOn`, the swings, frame 1 again, then `done`.
engine::ActionPtr showerSwing(engine::Sprite& head, const ShowerSwing& swing, std::function<void()> soundOn,
                              std::function<void()> done);
// The pipe filling with water, flowing for the length of a wash, and back to its resting frame.
engine::ActionPtr pipeFlow(engine::Sprite& pipe);

// True when a release at `point` meets the switch's tap area (design rectangle), with the touch taken as a
// small rectangle of `touchSize` design units.
bool showerTapped(engine::Vec2 point, engine::Rect area, engine::Size touchSize = {10, 10});

// Frames from..to, counting up or down.
std::vector<std::string> frameNames(const char* pattern, int from, int to);

}  // namespace kit
