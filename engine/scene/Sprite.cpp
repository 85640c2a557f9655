#include "scene/Sprite.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>
#include <vector>

#include "render/RenderQueue.h"
#include "render/Renderer.h"
#include "render/VisibleTiles.h"
#include "scene/Director.h"

namespace engine {

Sprite::Sprite() { setAnchorPoint({0.5f, 0.5f}); }

std::unique_ptr<Sprite> Sprite::create(const std::string& imageFile) {
    auto sprite = std::make_unique<Sprite>();
    sprite->setTexture(imageFile);
    return sprite;
}

std::unique_ptr<Sprite> Sprite::createWithTexture(TexturePtr texture) {
    auto sprite = std::make_unique<Sprite>();
    sprite->setTexture(std::move(texture));
    return sprite;
}

TexturePtr Sprite::imageTexture(const std::string& imageFile) {
    return Director::get().renderer().textures().get(imageFile);
}

void Sprite::setTexture(const std::string& imageFile) {
    setTexture(imageTexture(imageFile));
    imageFile_ = imageFile;
}

void Sprite::setTexture(TexturePtr texture) {
    texture_ = std::move(texture);
    imageFile_ = texture_ ? texture_->file() : std::string();
    setContentSize(texture_ ? Size(float(texture_->width()), float(texture_->height())) : Size());
}

ProgramState Sprite::programState(uint8_t) const { return ProgramState{}; }

void Sprite::draw(RenderQueue& queue, const Affine& toWorld, uint8_t displayedOpacity) {
    if (!texture_) return;
    // Wholly transparent (a layer faded out, waiting to fade in), it would change no pixel.
    if (displayedOpacity == 0 && clearSourceLeavesDestination(blend_)) return;
    const Size s = contentSize();
    // Image rows are stored top first, so v = 0 is the top edge.
    ImageQuad q{Rect(0, 0, s.width, s.height), flipX_ ? 1.0f : 0.0f, flipY_ ? 0.0f : 1.0f, flipX_ ? 0.0f : 1.0f,
                flipY_ ? 1.0f : 0.0f};
    // Only the stored part of a trimmed image is drawn, at its place in the whole, and of that only the
    // rectangles holding visible tiles where the sprite is not turned.
    static thread_local std::vector<ImageQuad> quads;
    quads.clear();
    const bool axisAligned = toWorld.b == 0 && toWorld.c == 0;
    texture_->mapQuads(q, blend_, axisAligned, quads);
    if (quads.empty()) return;
    const ProgramState program = programState(displayedOpacity);
    // Drawn opaque over them, what it covers of the quads queued before it would change no pixel.
    if (axisAligned && displayedOpacity == 255 && blend_ == blend::premultiplied && texture_->visibleTiles() &&
        texture_->visibleTiles()->anyOpaque() && program.kind == ProgramState::Kind::Texture)
        queue.addCover({queue.commands().size(), texture_, q, toWorld, globalZOrder()});
    const Color3B c = color();
    const Color4B vertexColor{uint8_t(c.r * displayedOpacity / 255), uint8_t(c.g * displayedOpacity / 255),
                              uint8_t(c.b * displayedOpacity / 255), displayedOpacity};
    for (const ImageQuad& part : quads) {
        const float x0 = part.rect.minX(), x1 = part.rect.maxX(), y0 = part.rect.minY(), y1 = part.rect.maxY();
        QuadCommand& cmd = queue.add();
        cmd.globalZ = globalZOrder();
        cmd.texture = texture_;
        cmd.blend = blend_;
        cmd.program = program;
        cmd.quad = {Vertex{toWorld.apply({x0, y0}), part.uLeft, part.vBottom, vertexColor},
                    Vertex{toWorld.apply({x1, y0}), part.uRight, part.vBottom, vertexColor},
                    Vertex{toWorld.apply({x0, y1}), part.uLeft, part.vTop, vertexColor},
                    Vertex{toWorld.apply({x1, y1}), part.uRight, part.vTop, vertexColor}};
    }
}

}  // namespace engine
