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

struct Bounds {
    float minX, minY, maxX, maxY;
    explicit Bounds(const QuadCommand& c) : minX(c.quad[0].pos.x), minY(c.quad[0].pos.y), maxX(minX), maxY(minY) {
        for (const Vertex& v : c.quad) {
            minX = std::min(minX, v.pos.x), maxX = std::max(maxX, v.pos.x);
            minY = std::min(minY, v.pos.y), maxY = std::max(maxY, v.pos.y);
        }
    }
    // Touching counts as overlapping, so that no pixel on a shared edge changes hands.
    bool overlaps(const Bounds& o) const { return minX <= o.maxX && o.minX <= maxX && minY <= o.maxY && o.minY <= maxY; }
};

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
    if (countLeast_) lastFrameLeast_ = leastDrawCalls(frameQueue_.commands());
    // The queue keeps its storage, not the textures: a replaced scene's images go with it.
    frameQueue_.clear();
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

size_t Renderer::leastDrawCalls(const std::vector<QuadCommand>& cmds) {
    std::vector<Bounds> bounds;
    bounds.reserve(cmds.size());
    for (const QuadCommand& c : cmds) bounds.emplace_back(c);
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
                if (bounds[i].overlaps(bounds[j])) layer[j] = std::max(layer[j], layer[i] + (sameBatch(cmds[i], cmds[j]) ? 0 : 1));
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
    // Or each quad joining the last batch of its kind unless a quad drawn since overlaps it.
    auto joined = [&] {
        std::vector<std::pair<size_t, Bounds>> batches;  // first quad, bounds of all its quads
        for (size_t j = 0; j < cmds.size(); ++j) {
            size_t target = batches.size();
            for (size_t g = batches.size(); g-- > 0;) {
                if (sameBatch(cmds[batches[g].first], cmds[j])) {
                    target = g;
                    break;
                }
                if (batches[g].second.overlaps(bounds[j])) break;
            }
            if (target == batches.size()) {
                batches.emplace_back(j, bounds[j]);
            } else {
                Bounds& b = batches[target].second;
                b.minX = std::min(b.minX, bounds[j].minX), b.maxX = std::max(b.maxX, bounds[j].maxX);
                b.minY = std::min(b.minY, bounds[j].minY), b.maxY = std::max(b.maxY, bounds[j].maxY);
            }
        }
        return batches.size();
    };
    return std::min({layered(false), layered(true), joined()});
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
