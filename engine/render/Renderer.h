#pragma once
// Turns a visited scene into batched draw calls on the current backend.
#include <memory>

#include "render/RenderBackend.h"
#include "render/RenderQueue.h"
#include "render/Texture.h"

namespace engine {

class Drawable;

class Renderer {
public:
    explicit Renderer(std::unique_ptr<RenderBackend> backend);
    ~Renderer();

    RenderBackend& backend() { return *backend_; }
    TextureCache& textures() { return *textures_; }

    // Visits `root` (a scene) and draws it into the screen target of the given pixel size.
    void renderFrame(Drawable& root, int widthPx, int heightPx, Size designSize);
    // Sorts and draws a queue into whatever target is current, batching equal neighbours.
    void drawQueue(RenderQueue& queue);

    // Figures of the last renderFrame (for `stats`).
    const RenderStats& lastFrameStats() const { return lastFrame_; }

private:
    std::unique_ptr<RenderBackend> backend_;
    std::unique_ptr<TextureCache> textures_;
    RenderStats lastFrame_;
    RenderQueue frameQueue_;  // kept to reuse its storage frame after frame
};

}  // namespace engine
