#include "scene/RenderTexture.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "render/HiddenQuads.h"
#include "render/VisibleTiles.h"
#include "scene/Director.h"
#include "scene/Sprite.h"

namespace engine {
namespace {

constexpr Color4F kTransparent{0, 0, 0, 0};

// Whether a quad drawn with this blend leaves transparent texels transparent (an erase stamp scales what
// is there), so it cannot widen what the texture shows.
bool keepsTransparent(BlendFunc b) {
    return b.src == BlendFactor::Zero || b.src == BlendFactor::DstAlpha || b.src == BlendFactor::DstColor;
}

}  // namespace

RenderTexture::RenderTexture(int widthPx, int heightPx)
    : width_(widthPx > 0 ? widthPx : 0), height_(heightPx > 0 ? heightPx : 0) {
    Renderer& renderer = Director::get().renderer();
    texture_ = renderer.textures().create(width_, height_, nullptr, "");
    setContentSize(Size(float(width_), float(height_)));
    setAnchorPoint(Vec2(0.5f, 0.5f));
    auto shown = Sprite::createWithTexture(texture_);
    shown->setAnchorPoint(Vec2(0, 0));
    shown->setPosition(0, 0);
    // Target rows run bottom-up, image rows top-down.
    shown->setFlippedY(true);
    sprite_ = addChild(std::move(shown));
    clear(kTransparent);
}

RenderTexture::~RenderTexture() = default;

std::unique_ptr<RenderTexture> RenderTexture::create(int widthPx, int heightPx) {
    return std::make_unique<RenderTexture>(widthPx, heightPx);
}

void RenderTexture::clear(Color4F color) {
    if (!Director::get().renderer().clearTarget(texture_, color)) return;
    const bool transparent = color.r == 0 && color.g == 0 && color.b == 0 && color.a == 0;
    setDrawn(transparent ? TexelRect{} : TexelRect{0, 0, width_, height_});
}

void RenderTexture::setDrawn(TexelRect drawn) {
    drawn_ = drawn;
    // The texture is shown only where something was drawn into it (unless turned off with trimming, to
    // compare shots).
    if (Director::get().renderer().textures().trimming())
        texture_->setVisibleTiles(std::make_shared<const VisibleTiles>(VisibleTiles::within(width_, height_, drawn)));
}

bool RenderTexture::readPixels(std::vector<uint8_t>& out) {
    return Director::get().renderer().readTarget(texture_, out);
}

void RenderTexture::begin() {
    queue_.clear();
    drawing_ = true;
}

void RenderTexture::draw(Node& node) {
    // Drawing outside begin/end would be lost at the next begin: render it on its own.
    bool alone = !drawing_;
    if (alone) begin();
    Node* parent = node.parent();
    Affine parentToWorld = parent ? parent->nodeToWorldTransform() : Affine::identity();
    uint8_t parentOpacity = parent && parent->cascadeOpacity() ? parent->displayedOpacity() : 255;
    // Drawing a tree that holds this texture must not sample the texture being drawn into.
    const bool shown = sprite_->isVisible();
    sprite_->setVisible(false);
    node.visit(queue_, parentToWorld, parentOpacity);
    sprite_->setVisible(shown);
    if (alone) end();
}

void RenderTexture::end() {
    drawing_ = false;
    if (queue_.empty()) return;
    // What hidden quads would cover is never drawn, so it does not widen what the texture shows.
    dropHiddenQuads(queue_);
    // Target pixel rows run bottom-up, as the shown sprite's flipped rows do.
    std::optional<QuadBounds> box;
    if (drawn_.width > 0 && drawn_.height > 0)
        box = QuadBounds{float(drawn_.x), float(drawn_.y), float(drawn_.x + drawn_.width),
                         float(drawn_.y + drawn_.height)};
    for (const QuadCommand& c : queue_.commands()) {
        if (keepsTransparent(c.blend)) continue;
        const QuadBounds b = QuadBounds::of(c);
        if (box)
            box->add(b);
        else
            box = b;
    }
    const bool drawn = Director::get().renderer().drawIntoTarget(texture_, queue_);
    queue_.clear();
    if (!drawn || !box) return;
    const float w = float(width_), h = float(height_);
    const int x0 = int(std::floor(std::clamp(box->minX, 0.0f, w)));
    const int y0 = int(std::floor(std::clamp(box->minY, 0.0f, h)));
    const int x1 = int(std::ceil(std::clamp(box->maxX, 0.0f, w)));
    const int y1 = int(std::ceil(std::clamp(box->maxY, 0.0f, h)));
    const TexelRect rect{x0, y0, x1 - x0, y1 - y0};
    if (x0 < x1 && y0 < y1 && rect != drawn_) setDrawn(rect);
}

}  // namespace engine
