#pragma once
// Draw commands collected by a visit, drawn in global z order (stable) by a backend.
#include <cstddef>
#include <vector>

#include "core/Math.h"
#include "render/RenderTypes.h"
#include "render/Texture.h"

namespace engine {

class RenderQueue {
public:
    // A sprite drawn opaque over the commands queued before it (`before` of them), where its texture's
    // texels are: what it hides of them is culled before the queue is drawn (dropHiddenQuads).
    struct Cover {
        size_t before;
        TexturePtr texture;
        ImageQuad whole;  // the sprite's quad in node space
        Affine toWorld;
        float globalZ;
    };

    void push(QuadCommand cmd) { commands_.push_back(std::move(cmd)); }
    // A new default command at the end, to be filled in place (no copy of the finished command).
    QuadCommand& add() { return commands_.emplace_back(); }
    const std::vector<QuadCommand>& commands() const { return commands_; }
    std::vector<QuadCommand>& commands() { return commands_; }
    bool empty() const { return commands_.empty(); }
    void clear() {
        commands_.clear();
        covers_.clear();
    }
    void addCover(Cover cover) { covers_.push_back(std::move(cover)); }
    const std::vector<Cover>& covers() const { return covers_; }
    void clearCovers() { covers_.clear(); }
    // Stable sort by global z: equal z keeps visit order.
    void sortByGlobalZ();

private:
    std::vector<QuadCommand> commands_;
    std::vector<Cover> covers_;
};

}  // namespace engine
