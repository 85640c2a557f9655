#pragma once
// A fingertip drawn over the game where scripted touches press, so that a played-back session (the demo)
// shows what a player's finger would be doing.
#include <memory>
#include <optional>

#include "core/Color.h"
#include "core/Math.h"
#include "render/RenderQueue.h"

namespace engine {
class Renderer;
class Sprite;
}  // namespace engine

namespace desktop {

// The fingertip's solid middle, for tests that look for it in a frame.
inline constexpr engine::Color3B kFingertipColour{236, 72, 153};

class Fingertip {
public:
    Fingertip();
    ~Fingertip();
    // Draws the tip at `at` (design points) over the frame, or nothing when no finger is down.
    void draw(std::optional<engine::Vec2> at, engine::Renderer& renderer, engine::Size framePixels,
              engine::Size design);

private:
    std::unique_ptr<engine::Sprite> tip_;
    engine::RenderQueue queue_;
};

}  // namespace desktop
