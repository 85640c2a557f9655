#pragma once
// Turns a visited scene into batched draw calls on the current backend.
#include <memory>
#include <vector>

#include "render/FramePicture.h"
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
    // Whether commands move to join earlier batches (on unless turned off, to compare frames).
    void setBatchReordering(bool on) { reorder_ = on; }

    // Figures of the last renderFrame (for `stats`).
    const RenderStats& lastFrameStats() const { return lastFrame_; }
    // leastDrawCalls of each frame drawn, when asked for (it costs time): for the benchmarks.
    void setCountLeastDrawCalls(bool on) { countLeast_ = on; }
    size_t lastFrameLeastDrawCalls() const { return lastFrameLeast_; }
    // The draw calls `cmds` (in drawing order) need at least with their textures (atlas pages), blends and
    // programs, as far as order allows: each quad goes into a layer one above the highest layer among
    // earlier quads it overlaps that cannot share its batch (the same layer for those that can), and each
    // layer takes one call per texture, blend and program in it. Quads of one layer and different batches
    // never overlap, so drawing layer by layer gives the same pixels. Layers are counted from the first
    // quad on and from the last back; also counted: each quad joining the last batch of its kind that no
    // quad drawn since overlaps (however far back). The smallest of the three counts is the figure.
    static size_t leastDrawCalls(const std::vector<QuadCommand>& cmds);

private:
    std::unique_ptr<RenderBackend> backend_;
    std::unique_ptr<TextureCache> textures_;
    RenderStats lastFrame_;
    RenderQueue frameQueue_;  // kept to reuse its storage frame after frame
    FramePicture lastPicture_, nextPicture_;
    bool reorder_ = true, countLeast_ = false;
    size_t lastFrameLeast_ = 0;
    // A batch the reordering gathers: its first command and the box round its quads.
    struct Group {
        size_t first;
        QuadBounds box;
    };
    // Puts each command in the last group of its kind, unless a group drawn since overlaps it, looking
    // back at most `lookBack` groups; `groupOf` (when given) gets each command's group.
    static void joinGroups(const std::vector<QuadCommand>& cmds, size_t lookBack, std::vector<Group>& groups,
                           std::vector<uint32_t>* groupOf);
    // Scratch of the reordering, kept to reuse its storage.
    std::vector<Group> groups_;
    std::vector<uint32_t> groupOf_, order_;
    std::vector<QuadCommand> reordered_;
    void groupBatches(std::vector<QuadCommand>& cmds);
};

}  // namespace engine
