#include "widget/WidgetSupport.h"

#include <cmath>

#include "scene/Node.h"

namespace engine {

namespace {
// Below this the transform maps the node onto a line or a point.
constexpr float kCollapsedDeterminant = 1e-9f;
}  // namespace

Color4B premultipliedColor(Color3B color, uint8_t opacity) {
    auto scale = [opacity](uint8_t c) { return uint8_t((unsigned(c) * opacity + 127) / 255); };
    return {scale(color.r), scale(color.g), scale(color.b), opacity};
}

QuadCommand makeQuad(const Affine& toWorld, const Rect& local, float u0, float v0, float u1, float v1, Color4B color) {
    QuadCommand cmd;
    const float x0 = local.minX(), x1 = local.maxX(), y0 = local.minY(), y1 = local.maxY();
    // Image rows run top to bottom, so the bottom edge shows the larger v.
    cmd.quad[0] = {toWorld.apply({x0, y0}), u0, v1, color};
    cmd.quad[1] = {toWorld.apply({x1, y0}), u1, v1, color};
    cmd.quad[2] = {toWorld.apply({x0, y1}), u0, v0, color};
    cmd.quad[3] = {toWorld.apply({x1, y1}), u1, v0, color};
    return cmd;
}

bool isTouchable(const Node& node) {
    if (!node.isRunning()) return false;
    for (const Node* n = &node; n; n = n->parent())
        if (!n->isVisible()) return false;
    const Affine t = node.nodeToWorldTransform();
    return std::fabs(t.a * t.d - t.b * t.c) > kCollapsedDeterminant;
}

}  // namespace engine
