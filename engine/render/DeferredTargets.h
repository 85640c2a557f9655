#pragma once
// Render-target work kept in order while the backend waits to start (a driver that draws only when asked):
// each clear and each drawn queue is carried out, as it was given, when something must be drawn, so that a
// run that never shows a pixel never starts GL. Work that nothing can show any more is dropped.
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "core/Color.h"
#include "render/RenderQueue.h"
#include "render/Texture.h"

namespace engine {

class DeferredTargets {
public:
    struct Work {
        std::weak_ptr<Texture> target;  // a target gone takes its work with it (whatever drew it holds it)
        std::optional<Color4F> clear;   // a clear of the whole target, or else
        RenderQueue queue;              // a queue drawn into it, hidden quads already dropped
    };

    // Past this many deferred quads the work is carried out at once instead: it would cost more memory
    // kept than drawn.
    static constexpr size_t kMaxQuads = size_t(1) << 16;

    void clear(const TexturePtr& target, Color4F color);
    // Takes the queue's commands.
    void draw(const TexturePtr& target, RenderQueue& queue);
    bool empty() const { return work_.empty(); }
    size_t quads() const { return quads_; }
    // Hands every piece of work, in the order given, to `run`, and forgets it.
    void carryOut(const std::function<void(Texture& target, Work&)>& run);
    // Forgets the work of targets that are gone.
    void dropGone();

private:
    // Whether some work of another target draws `target`'s texture.
    bool drawnElsewhere(const Texture* target) const;

    std::vector<Work> work_;
    size_t quads_ = 0;
};

}  // namespace engine
