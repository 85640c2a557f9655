#include "render/Renderer.h"

#include <algorithm>

#include "render/Drawable.h"

namespace engine {
namespace {

// Images packed on one atlas page are one GPU texture.
bool sameTexture(const TexturePtr& a, const TexturePtr& b) {
    return a == b || (a && b && a->handle() != 0 && a->handle() == b->handle());
}

// Whether two neighbouring commands can go to the backend in one call.
bool sameBatch(const QuadCommand& a, const QuadCommand& b) {
    return sameTexture(a.texture, b.texture) && a.blend == b.blend && a.program == b.program;
}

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
    frameQueue_.clear();
    root.visit(frameQueue_, Affine::identity(), 255);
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
    if (countLeast_) lastFrameLeast_ = leastDrawCalls(frameQueue_.commands());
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

void Renderer::joinGroups(const std::vector<QuadCommand>& cmds, size_t lookBack, std::vector<Group>& groups,
                          std::vector<uint32_t>* groupOf) {
    groups.clear();
    if (groupOf) groupOf->resize(cmds.size());
    for (size_t i = 0; i < cmds.size(); ++i) {
        const QuadCommand& c = cmds[i];
        const QuadBounds box = QuadBounds::of(c);
        // Walk back over the groups drawn since one it could join; the first it overlaps stops it.
        size_t target = groups.size();
        for (size_t g = groups.size(); g-- > 0 && groups.size() - g <= lookBack;) {
            if (sameBatch(cmds[groups[g].first], c)) {
                target = g;
                break;
            }
            if (groups[g].box.overlaps(box)) break;
        }
        if (target == groups.size()) groups.push_back({i, box});
        else groups[target].box.add(box);
        if (groupOf) (*groupOf)[i] = uint32_t(target);
    }
}

void Renderer::groupBatches(std::vector<QuadCommand>& cmds) {
    // How many batches back a command may move: bounds the work per command.
    constexpr size_t kLookBack = 32;
    joinGroups(cmds, kLookBack, groups_, &groupOf_);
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

size_t Renderer::leastDrawCalls(const std::vector<QuadCommand>& cmds) {
    std::vector<QuadBounds> bounds;
    bounds.reserve(cmds.size());
    for (const QuadCommand& c : cmds) bounds.push_back(QuadBounds::of(c));
    // Layers counted from the first quad on (each as early as it can go) or from the last back (each as
    // late as it can): whichever needs fewer calls.
    auto layered = [&](bool fromLast) {
        const size_t n = cmds.size();
        auto at = [&](size_t k) { return fromLast ? n - 1 - k : k; };
        std::vector<size_t> layer(n, 0);
        std::vector<std::vector<size_t>> batches;  // per layer, the first quad of each batch
        size_t count = 0;
        for (size_t b = 0; b < n; ++b) {
            const size_t j = at(b);
            for (size_t a = 0; a < b; ++a) {
                const size_t i = at(a);
                if (bounds[i].overlaps(bounds[j]))
                    layer[j] = std::max(layer[j], layer[i] + (sameBatch(cmds[i], cmds[j]) ? 0 : 1));
            }
            if (layer[j] >= batches.size()) batches.resize(layer[j] + 1);
            auto& row = batches[layer[j]];
            if (std::none_of(row.begin(), row.end(), [&](size_t first) { return sameBatch(cmds[first], cmds[j]); })) {
                row.push_back(j);
                ++count;
            }
        }
        return count;
    };
    // Or each quad joining the last batch of its kind unless a quad drawn since overlaps it, however far back.
    std::vector<Group> groups;
    joinGroups(cmds, cmds.size(), groups, nullptr);
    return std::min({layered(false), layered(true), groups.size()});
}

void Renderer::drawQueue(RenderQueue& queue) {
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
