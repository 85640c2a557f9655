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

void Renderer::drawQueue(RenderQueue& queue) {
    queue.sortByGlobalZ();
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
