#pragma once
// Turns a visited scene into batched draw calls on the current backend.
#include <functional>
#include <memory>
#include <vector>

#include "render/BatchGroups.h"
#include "render/DeferredTargets.h"
#include "render/FramePicture.h"
#include "render/RenderBackend.h"
#include "render/RenderQueue.h"
#include "render/Texture.h"
#include "render/TextureCache.h"

namespace engine {

class Drawable;

class Renderer {
public:
    explicit Renderer(std::unique_ptr<RenderBackend> backend);
    ~Renderer();

    RenderBackend& backend() { return *backend_; }
    TextureCache& textures() { return *textures_; }

    // The GL context was made anew (a phone's app back from the background): the backend sets itself up on
    // the new one, and every texture is made again as it is next drawn. False, with `why`, when GL fails.
    bool restoreContext(std::string* why);
    // Visits `root` (a scene) and draws it into the screen target of the given pixel size.
    void renderFrame(Drawable& root, int widthPx, int heightPx, Size designSize);
    // The same, unless it would draw the same picture as the last frame drawn (the same commands, no
    // texture made and no render target drawn into since, the same target size and scene) and `force`
    // is off: then it draws nothing and returns false, so that the host can skip its swap too.
    bool renderFrameIfChanged(Drawable& root, int widthPx, int heightPx, Size designSize, bool force = false);
    // Sorts and draws a queue into whatever target is current, batching equal neighbours. A command also
    // joins an earlier batch of its texture, blend and program when nothing drawn in between overlaps it:
    // blending order shows only where quads overlap, so the pixels are the same.
    void drawQueue(RenderQueue& queue);
    // Render targets (`target` a texture made without pixels). While the backend waits to start, the work
    // is kept and carried out, in order, when anything is drawn or read: a driver that never shows a pixel
    // never starts GL. False when the target has no texture to draw into (nothing is done then).
    bool clearTarget(const TexturePtr& target, Color4F color);
    // Draws the queue into the target; takes its commands.
    bool drawIntoTarget(const TexturePtr& target, RenderQueue& queue);
    // The target's pixels, RGBA bottom row first; false on a backend without pixels.
    bool readTarget(const TexturePtr& target, std::vector<uint8_t>& out);
    // Carries out the render-target work kept so far (starting the backend).
    void drawDeferredTargets();
    // A replaced scene is gone: lets go of the images only it showed (TextureCache::releaseUnused), and of
    // deferred work on its targets.
    void releaseUnused();

    // Whether commands move to join earlier batches (on unless turned off, to compare frames).
    void setBatchReordering(bool on) { reorder_ = on; }

    // Figures of the last renderFrame (for `stats`).
    const RenderStats& lastFrameStats() const { return lastFrame_; }
    // Called after each frame drawn with its commands in drawing order (the benchmarks' figures).
    void setFrameObserver(std::function<void(const std::vector<QuadCommand>&)> observer) {
        frameObserver_ = std::move(observer);
    }

private:
    std::unique_ptr<RenderBackend> backend_;
    std::unique_ptr<TextureCache> textures_;
    RenderStats lastFrame_;
    RenderQueue frameQueue_;  // kept to reuse its storage frame after frame
    FramePicture lastPicture_, nextPicture_;
    DeferredTargets deferred_;
    bool reorder_ = true;
    std::function<void(const std::vector<QuadCommand>&)> frameObserver_;
    // Scratch of the reordering, kept to reuse its storage.
    std::vector<BatchGroup> groups_;
    std::vector<uint32_t> groupOf_, order_;
    std::vector<QuadCommand> reordered_;
    void groupBatches(std::vector<QuadCommand>& cmds);
    // Begins the target for drawing now, carrying out what was deferred first; false when it has no texture.
    bool beginTargetNow(const TexturePtr& target);
};

}  // namespace engine
