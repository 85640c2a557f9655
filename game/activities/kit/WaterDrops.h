#pragma once
// The drops a wash leaves: they fade in on their home marks, fall one at a time on a repeating timer,
// and are wiped by a tool's hit box over their homes (a falling drop is wiped at its home too).
#include <cstddef>
#include <vector>

#include "core/Math.h"

namespace engine {
class Node;
class Sprite;
}  // namespace engine

namespace kit {

inline constexpr double kDropInterval = 0.3;
inline constexpr double kDropFallSeconds = 0.5;
inline constexpr float kDropFall = 200;

// A drop below `doneBelow` opacity is wiped; otherwise a pass lowers it by `step` (never below 0).
struct WipeRule {
    int doneBelow;
    int step;
    // Passes that wipe a drop at full opacity.
    int passes() const { return (255 - doneBelow) / step + 2; }
};

class WaterDrops {
public:
    // `scene` owns the falling timer ("Drop_Animation").
    explicit WaterDrops(engine::Node& scene) : scene_(scene) {}

    // Drop i of the table and the mark it returns to.
    void add(engine::Sprite* drop, engine::Sprite* home) { drops_.push_back({drop, home}); }
    size_t size() const { return drops_.size(); }

    // Every drop put back whole on its home, fading in over `seconds`, pending (tag 0).
    void wash(double seconds);
    // Starts the falling, the first drop after `firstDelay`; drops already falling keep their rhythm.
    void startFalling(double firstDelay);
    void stopFalling();
    // One drop, picked uniformly with the shared Mersenne Twister, falls and returns home.
    void fallOne();
    // Wipes the drops whose homes `box` meets; returns how many were wiped just now.
    int wipe(const engine::Node& box, WipeRule rule);
    // Every drop gone and done.
    void clear();
    // Where the drops not yet wiped have their homes, on the screen.
    std::vector<engine::Vec2> pendingHomes() const;

private:
    struct Drop {
        engine::Sprite* drop;
        engine::Sprite* home;
    };
    engine::Node& scene_;
    std::vector<Drop> drops_;
};

}  // namespace kit
