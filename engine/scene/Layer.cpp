/*
 * Gives a plain layer the design size and a bottom-left anchor, and draws a colour layer as one
 * flat quad. The colour layer stores its fill in the node's ordinary colour and opacity, so later
 * changes to either show at the next draw.
 */
#include "scene/Layer.h"

#include "render/RenderQueue.h"
#include "scene/Director.h"

namespace engine {

Layer::Layer() {
    setAnchorPoint({0, 0});
    setContentSize(Director::get().designSize());
}

LayerColor::LayerColor(Color4B color, Size size) {
    setContentSize(size);
    setColor({color.r, color.g, color.b});
    setOpacity(color.a);
}

std::unique_ptr<LayerColor> LayerColor::create(Color4B color) {
    return std::make_unique<LayerColor>(color, Director::get().designSize());
}

std::unique_ptr<LayerColor> LayerColor::create(Color4B color, Size size) {
    return std::make_unique<LayerColor>(color, size);
}

void LayerColor::draw(RenderQueue& queue, const Affine& toWorld, uint8_t displayedOpacity) {
    const Size s = contentSize();
    const Color3B c = color();
    // Premultiplied blending needs the colour already scaled by alpha. The product is taken as int
    // before the division, so it cannot wrap at 8 bits: red 200 at opacity 128 gives 25600 / 255 =
    // 100.
    const Color4B vertexColor{uint8_t(c.r * displayedOpacity / 255), uint8_t(c.g * displayedOpacity / 255),
                              uint8_t(c.b * displayedOpacity / 255), displayedOpacity};
    QuadCommand cmd;
    cmd.globalZ = globalZOrder();
    cmd.blend = blend::premultiplied;
    cmd.quad = {Vertex{toWorld.apply({0, 0}), 0, 0, vertexColor},
                Vertex{toWorld.apply({s.width, 0}), 0, 0, vertexColor},
                Vertex{toWorld.apply({0, s.height}), 0, 0, vertexColor},
                Vertex{toWorld.apply({s.width, s.height}), 0, 0, vertexColor}};
    queue.push(std::move(cmd));
}

}  // namespace engine
