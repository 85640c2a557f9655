#include "scene/RenderTexture.h"

#include "scene/Director.h"
#include "scene/Sprite.h"

namespace engine {
namespace {

constexpr Color4F kTransparent{0, 0, 0, 0};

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
    if (!texture_ || texture_->handle() == 0) return;
    RenderBackend& backend = Director::get().renderer().backend();
    backend.beginTarget(texture_->handle(), width_, height_, Size(float(width_), float(height_)));
    backend.clear(color);
    backend.endTarget();
}

bool RenderTexture::readPixels(std::vector<uint8_t>& out) {
    out.clear();
    if (!texture_ || texture_->handle() == 0) return false;
    RenderBackend& backend = Director::get().renderer().backend();
    backend.beginTarget(texture_->handle(), width_, height_, Size(float(width_), float(height_)));
    bool ok = backend.readPixels(0, 0, width_, height_, out);
    backend.endTarget();
    return ok;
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
    if (texture_ && texture_->handle() != 0 && !queue_.empty()) {
        Renderer& renderer = Director::get().renderer();
        RenderBackend& backend = renderer.backend();
        backend.beginTarget(texture_->handle(), width_, height_, Size(float(width_), float(height_)));
        renderer.drawQueue(queue_);
        backend.endTarget();
    }
    queue_.clear();
}

}  // namespace engine
