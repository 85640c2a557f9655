/*
 * Records clears and drawn queues per render target and replays them in order through carryOut.
 * Targets are held weakly, so work for a destroyed one is discarded. quads_ must follow every
 * change to work_, since it is the running total of the queued commands.
 */
#include "render/DeferredTargets.h"

#include <algorithm>

namespace engine {

bool DeferredTargets::drawnElsewhere(const Texture* target) const {
    for (const Work& w : work_) {
        if (w.target.lock().get() == target) continue;
        for (const QuadCommand& c : w.queue.commands())
            if (c.texture.get() == target) return true;
    }
    return false;
}

void DeferredTargets::clear(const TexturePtr& target, Color4F color) {
    dropGone();
    // A clear covers all that was drawn into the target before, unless another target drew it meanwhile.
    if (!drawnElsewhere(target.get()))
        std::erase_if(work_, [&](const Work& w) {
            if (w.target.lock() != target) return false;
            quads_ -= w.queue.commands().size();
            return true;
        });
    work_.push_back({target, color, {}});
}

void DeferredTargets::draw(const TexturePtr& target, RenderQueue& queue) {
    quads_ += queue.commands().size();
    work_.push_back({target, std::nullopt, std::move(queue)});
    queue.clear();
}

void DeferredTargets::dropGone() {
    std::erase_if(work_, [&](const Work& w) {
        if (!w.target.expired()) return false;
        quads_ -= w.queue.commands().size();
        return true;
    });
}

void DeferredTargets::carryOut(const std::function<void(Texture& target, Work&)>& run) {
    // Taken out first, so that work added by run goes into a fresh list instead of disturbing this
    // loop.
    std::vector<Work> work = std::move(work_);
    work_.clear();
    quads_ = 0;
    for (Work& w : work)
        if (const TexturePtr target = w.target.lock()) run(*target, w);
}

}  // namespace engine
