#include "render/Renderer.h"

#include <algorithm>

#include "render/BatchGroups.h"
#include "render/Drawable.h"
#include "render/HiddenQuads.h"

namespace engine {
namespace {

// A quad wholly outside the design area (a node parked off screen) cannot show: skip it.
bool offScreen(const QuadCommand& cmd, Size design) {
    const QuadBounds b = QuadBounds::of(cmd);
    return b.maxX <= 0 || b.maxY <= 0 || b.minX >= design.width || b.minY >= design.height;
}

// The screen is cleared to opaque black, as a phone shows nothing behind the game.
constexpr Color4F kScreenClear{0, 0, 0, 1};

}  // namespace

Renderer::Renderer(std::unique_ptr<RenderBackend> backend)
    : backend_(std::move(backend)), textures_(std::make_unique<TextureCache>(backend_.get())) {}

Renderer::~Renderer() = default;

bool Renderer::restoreContext(std::string* why) {
    lastPicture_.clear();  // the screen's picture went with the context
    return backend_->restoreContext(why);
}

void Renderer::renderFrame(Drawable& root, int widthPx, int heightPx, Size designSize) {
    renderFrameIfChanged(root, widthPx, heightPx, designSize, true);
}

bool Renderer::renderFrameIfChanged(Drawable& root, int widthPx, int heightPx, Size designSize, bool force) {
    // What the frame shows of render targets is drawn into them first.
    drawDeferredTargets();
    frameQueue_.clear();
    root.visit(frameQueue_, Affine::identity(), 255);
    // Before anything leaves the queue: each cover counts the commands queued before it.
    dropHiddenQuads(frameQueue_);
    std::erase_if(frameQueue_.commands(), [&](const QuadCommand& c) { return offScreen(c, designSize); });
    nextPicture_.take(frameQueue_.commands(), widthPx, heightPx, designSize, &root, backend_->pictureChanges());
    if (!force && nextPicture_ == lastPicture_) {
        frameQueue_.clear();
        return false;
    }
    // Only a frame drawn counts: what a skipped one would show is still on screen from the last.
    textures_->startFrame();
    RenderStats before = backend_->stats();
    backend_->beginTarget(0, widthPx, heightPx, designSize);
    backend_->clear(kScreenClear);
    drawQueue(frameQueue_);
    backend_->endTarget();
    if (frameObserver_) frameObserver_(frameQueue_.commands());
    // The queue keeps its storage, not the textures: a replaced scene's images go with it.
    frameQueue_.clear();
    const RenderStats& after = backend_->stats();
    lastFrame_.commands = after.commands - before.commands;
    lastFrame_.drawCalls = after.drawCalls - before.drawCalls;
    lastFrame_.pixels = after.pixels - before.pixels;
    std::swap(lastPicture_, nextPicture_);
    // What this frame uploaded or packed is in its picture already.
    lastPicture_.setPictureChanges(backend_->pictureChanges());
    return true;
}

bool Renderer::clearTarget(const TexturePtr& target, Color4F color) {
    if (!target) return false;
    if (backend_->defersUploads()) {
        if (!target->hasHandle()) return false;
        deferred_.clear(target, color);
    } else {
        if (!beginTargetNow(target)) return false;
        backend_->clear(color);
        backend_->endTarget();
    }
    backend_->notePictureChange();
    return true;
}

bool Renderer::drawIntoTarget(const TexturePtr& target, RenderQueue& queue) {
    if (!target) return false;
    if (backend_->defersUploads()) {
        if (!target->hasHandle()) return false;
        // Hidden quads go now, while the textures are placed as the queue saw them.
        dropHiddenQuads(queue);
        deferred_.draw(target, queue);
        if (deferred_.quads() > DeferredTargets::kMaxQuads) drawDeferredTargets();
    } else {
        if (!beginTargetNow(target)) return false;
        drawQueue(queue);
        backend_->endTarget();
    }
    backend_->notePictureChange();
    return true;
}

bool Renderer::readTarget(const TexturePtr& target, std::vector<uint8_t>& out) {
    out.clear();
    if (!target || !beginTargetNow(target)) return false;
    const bool ok = backend_->readPixels(0, 0, target->storedWidth(), target->storedHeight(), out);
    backend_->endTarget();
    return ok;
}

bool Renderer::beginTargetNow(const TexturePtr& target) {
    drawDeferredTargets();
    if (target->handle() == 0) return false;
    const int w = target->storedWidth(), h = target->storedHeight();
    backend_->beginTarget(target->handle(), w, h, Size(float(w), float(h)));
    return true;
}

void Renderer::drawDeferredTargets() {
    if (deferred_.empty()) return;
    deferred_.carryOut([&](Texture& target, DeferredTargets::Work& work) {
        const int w = target.storedWidth(), h = target.storedHeight();
        backend_->beginTarget(target.handle(), w, h, Size(float(w), float(h)));
        if (work.clear) {
            backend_->clear(*work.clear);
        } else {
            drawQueue(work.queue);
        }
        backend_->endTarget();
    });
}

void Renderer::releaseUnused() {
    deferred_.dropGone();
    // Deferred draws know their images where they were placed when queued: no image moves meanwhile.
    textures_->setRepacking(deferred_.empty());
    textures_->releaseUnused();
}

void Renderer::groupBatches(std::vector<QuadCommand>& cmds) {
    // How many batches back a command may move: bounds the work per command.
    constexpr size_t kLookBack = 32;
    joinBatchGroups(cmds, kLookBack, groups_, &groupOf_);
    if (groups_.size() == cmds.size()) return;  // nothing joined an earlier batch
    // Batches in order, each keeping the order of its commands.
    order_.resize(cmds.size());
    for (size_t i = 0; i < cmds.size(); ++i) order_[i] = uint32_t(i);
    std::stable_sort(order_.begin(), order_.end(), [&](uint32_t a, uint32_t b) { return groupOf_[a] < groupOf_[b]; });
    reordered_.clear();
    reordered_.reserve(cmds.size());
    for (uint32_t i : order_) reordered_.push_back(std::move(cmds[i]));
    cmds.swap(reordered_);
}

void Renderer::drawQueue(RenderQueue& queue) {
    dropHiddenQuads(queue);
    queue.sortByGlobalZ();
    if (reorder_) groupBatches(queue.commands());
    const auto& cmds = queue.commands();
    size_t start = 0;
    for (size_t i = 1; i <= cmds.size(); ++i) {
        if (i == cmds.size() || !sameBatch(cmds[start], cmds[i])) {
            backend_->drawQuads(&cmds[start], i - start);
            start = i;
        }
    }
}

}  // namespace engine
