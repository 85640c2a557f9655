#include "render/Renderer.h"

#include <algorithm>

#include "render/Drawable.h"

namespace engine {
namespace {

// Whether two neighbouring commands can go to the backend in one call.
bool sameBatch(const QuadCommand& a, const QuadCommand& b) {
    return a.texture == b.texture && a.blend == b.blend && a.program == b.program;
}

// A quad wholly outside the design area (a node parked off screen) cannot show: skip it.
bool offScreen(const QuadCommand& cmd, Size design) {
    float minX = cmd.quad[0].pos.x, maxX = minX, minY = cmd.quad[0].pos.y, maxY = minY;
    for (const Vertex& v : cmd.quad) {
        minX = std::min(minX, v.pos.x);
        maxX = std::max(maxX, v.pos.x);
        minY = std::min(minY, v.pos.y);
        maxY = std::max(maxY, v.pos.y);
    }
    return maxX <= 0 || maxY <= 0 || minX >= design.width || minY >= design.height;
}

// The screen is cleared to opaque black, as a phone shows nothing behind the game.
constexpr Color4F kScreenClear{0, 0, 0, 1};

}  // namespace

Renderer::Renderer(std::unique_ptr<RenderBackend> backend)
    : backend_(std::move(backend)), textures_(std::make_unique<TextureCache>(backend_.get())) {}

Renderer::~Renderer() = default;

void Renderer::renderFrame(Drawable& root, int widthPx, int heightPx, Size designSize) {
    frameQueue_.clear();
    root.visit(frameQueue_, Affine::identity(), 255);
    std::erase_if(frameQueue_.commands(), [&](const QuadCommand& c) { return offScreen(c, designSize); });
    RenderStats before = backend_->stats();
    backend_->beginTarget(0, widthPx, heightPx, designSize);
    backend_->clear(kScreenClear);
    drawQueue(frameQueue_);
    backend_->endTarget();
    const RenderStats& after = backend_->stats();
    lastFrame_.commands = after.commands - before.commands;
    lastFrame_.drawCalls = after.drawCalls - before.drawCalls;
    lastFrame_.pixels = after.pixels - before.pixels;
}

void Renderer::groupBatches(std::vector<QuadCommand>& cmds) {
    // How many batches back a command may move: bounds the work per command.
    constexpr size_t kLookBack = 32;
    groups_.clear();
    groupOf_.resize(cmds.size());
    for (size_t i = 0; i < cmds.size(); ++i) {
        const QuadCommand& c = cmds[i];
        float minX = c.quad[0].pos.x, maxX = minX, minY = c.quad[0].pos.y, maxY = minY;
        for (const Vertex& v : c.quad) {
            minX = std::min(minX, v.pos.x), maxX = std::max(maxX, v.pos.x);
            minY = std::min(minY, v.pos.y), maxY = std::max(maxY, v.pos.y);
        }
        // Walk back over the batches drawn since one it could join; the first it overlaps stops it.
        // Touching counts as overlapping, so that no pixel on a shared edge changes hands.
        size_t target = groups_.size();
        for (size_t g = groups_.size(); g-- > 0 && groups_.size() - g <= kLookBack;) {
            Group& group = groups_[g];
            if (sameBatch(cmds[group.first], c)) {
                target = g;
                break;
            }
            if (minX <= group.maxX && group.minX <= maxX && minY <= group.maxY && group.minY <= maxY) break;
        }
        if (target == groups_.size()) {
            groups_.push_back({i, minX, minY, maxX, maxY});
        } else {
            Group& group = groups_[target];
            group.minX = std::min(group.minX, minX), group.maxX = std::max(group.maxX, maxX);
            group.minY = std::min(group.minY, minY), group.maxY = std::max(group.maxY, maxY);
        }
        groupOf_[i] = uint32_t(target);
    }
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
