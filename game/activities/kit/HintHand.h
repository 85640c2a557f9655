#pragma once
// The pointing hand: a hint path as data, turned into the hand's actions.
#include <map>
#include <vector>

#include "core/Math.h"

namespace engine {
class Sprite;
}

namespace kit {

// One leg of a path: over `seconds` (0 = at once) move and/or turn; a leg that does neither is a plain wait.
struct HintLeg {
    double seconds = 0;
    bool move = false;
    engine::Vec2 to{};
    bool turn = false;
    float rotation = 0;
};
inline HintLeg wait(double seconds) { return {seconds}; }
inline HintLeg moveTo(double seconds, engine::Vec2 to) { return {seconds, true, to}; }
inline HintLeg turnTo(double seconds, engine::Vec2 to, float rotation) { return {seconds, true, to, true, rotation}; }

struct HintPath {
    bool parked = false;  // no hint: the hand waits out of play
    engine::Vec2 start{};
    float rotation = 0;
    bool blink = false;           // blink in place instead of following the legs
    std::vector<HintLeg> legs{};  // repeated for ever
    bool rawStart = false;        // `start` is already a point of the scene (not a design point)
};

inline constexpr double kHintBlinkSeconds = 1.0;

// The path a hint mode shows: its row in `byMode`, or `none` when it has none.
inline const HintPath& pathOfMode(const std::map<int, const HintPath*>& byMode, int mode, const HintPath& none) {
    const auto row = byMode.find(mode);
    return row == byMode.end() ? none : *row->second;
}

// Stops the hand and starts the path from its start.
void showHint(engine::Sprite& hand, const HintPath& path);
// Stops the hand and parks it.
void parkHint(engine::Sprite& hand);

}  // namespace kit
