#pragma once
// Draws the simulated ads over the game's frame: the banner band and the full-screen ads.
#include <memory>
#include <string>

#include "core/Math.h"
#include "common/DesktopHost.h"
#include "render/RenderQueue.h"

namespace engine {
class Node;
class Renderer;
}  // namespace engine

namespace desktop {

class AdView {
public:
    AdView();
    ~AdView();
    // Draws `screen` into the screen target on top of what is there (the game's frame).
    void draw(const AdScreen& screen, engine::Renderer& renderer, engine::Size framePixels, engine::Size design);

private:
    std::unique_ptr<engine::Node> root_;
    std::string shownKey_;  // what root_ was built for; labels are rendered only when it changes
    engine::RenderQueue queue_;
};

}  // namespace desktop
