#include "activities/kit/StrokePainter.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "render/ImageDecode.h"
#include "render/Renderer.h"
#include "render/Texture.h"
#include "scene/Director.h"
#include "scene/RenderTexture.h"
#include "scene/Sprite.h"

using namespace engine;

namespace kit {

StrokePainter::StrokePainter() = default;
StrokePainter::~StrokePainter() = default;

void StrokePainter::attach(RenderTexture* texture, Sprite* brushTemplate, BlendFunc blend) {
    texture_ = texture;
    template_ = brushTemplate;
    blend_ = blend;
    stamp_.reset();
    sizedFrom_.reset();
    // Made now, so that a stroke costs its one draw call.
    if (texture_ && template_) prepareStamp();
}

namespace {

// The image smoothly scaled to w × h as the GL backend samples it (texel centres, clamped edges), rows top
// first, premultiplied; empty when the file cannot be read.
std::vector<uint8_t> scaledImage(const std::string& file, int w, int h) {
    Image image;
    const auto bytes = Director::get().files().read(file, engine::kMaxImageFileBytes);
    if (!bytes || !decodeImage(*bytes, image) || image.width <= 0 || image.height <= 0) return {};
    premultiply(image);
    struct Tap {
        int a, b;
        int t;  // weight of b, in 256ths, as the GPU's 8-bit filter takes it
    };
    auto taps = [](int out, int in) {
        std::vector<Tap> v(static_cast<size_t>(out));
        for (int i = 0; i < out; ++i) {
            const float at = (float(i) + 0.5f) * float(in) / float(out) - 0.5f;
            const int a = int(std::floor(at));
            v[size_t(i)] = {std::clamp(a, 0, in - 1), std::clamp(a + 1, 0, in - 1), int((at - float(a)) * 256.0f)};
        }
        return v;
    };
    const std::vector<Tap> xs = taps(w, image.width), ys = taps(h, image.height);
    std::vector<uint8_t> out(size_t(w) * size_t(h) * 4);
    auto texel = [&](int x, int y, int c) {
        return int(image.rgba[(size_t(y) * size_t(image.width) + size_t(x)) * 4 + size_t(c)]);
    };
    auto lerp = [](int a, int b, int t) { return (a * (256 - t) + b * t + 128) >> 8; };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 4; ++c) {
                const Tap &tx = xs[size_t(x)], &ty = ys[size_t(y)];
                const int top = lerp(texel(tx.a, ty.a, c), texel(tx.b, ty.a, c), tx.t);
                const int bottom = lerp(texel(tx.a, ty.b, c), texel(tx.b, ty.b, c), tx.t);
                out[(size_t(y) * size_t(w) + size_t(x)) * 4 + size_t(c)] = uint8_t(lerp(top, bottom, ty.t));
            }
    return out;
}

}  // namespace

void StrokePainter::prepareStamp() {
    const TexturePtr& image = template_->texture();
    const float sx = template_->scaleX(), sy = template_->scaleY();
    if (stamp_ && image == sizedFrom_ && sx == sizedScaleX_ && sy == sizedScaleY_) return;
    sizedFrom_ = image;
    sizedScaleX_ = sx, sizedScaleY_ = sy;
    const int w = image ? int(std::lround(float(image->width()) * std::fabs(sx))) : 0;
    const int h = image ? int(std::lround(float(image->height()) * std::fabs(sy))) : 0;
    // Made from the file, not drawn by the GPU: sampling a texture the GPU is still drawing would wait for it.
    const std::vector<uint8_t> pixels =
        w > 0 && h > 0 ? scaledImage(template_->imageFile(), w, h) : std::vector<uint8_t>{};
    TexturePtr sized = pixels.empty() ? nullptr : Director::get().renderer().textures().create(w, h, pixels.data(), "");
    if (sized && sized->hasHandle()) {
        stamp_ = Sprite::createWithTexture(std::move(sized));
        stamp_->setFlippedX(sx < 0);
        stamp_->setFlippedY(sy < 0);
        snap_ = true;
    } else {
        // No file or no GPU texture (the null backend): the template's own image, scaled at each stamp.
        stamp_ = Sprite::createWithTexture(image);
        stamp_->setScale(sx, sy);
        snap_ = false;
    }
    stamp_->setBlendFunc(blend_);
}

int StrokePainter::stroke(Vec2 from, Vec2 to, Vec2 offset, Node* follow) {
    const float d = from.distance(to);
    if (!texture_ || !template_ || !(d > kMinStroke)) return 0;
    prepareStamp();
    stamp_->setColor(template_->color());
    // The stamp's bottom-left corner on a whole pixel: one texture pixel is one design unit.
    const Vec2 half{stamp_->contentSize().width / 2, stamp_->contentSize().height / 2};
    const int n = int(d);
    texture_->begin();
    for (int i = 0; i < n; ++i) {
        const Vec2 at = from + (to - from) * (float(i) / d) + offset;
        stamp_->setPosition(snap_ ? Vec2(std::floor(at.x - half.x + 0.5f), std::floor(at.y - half.y + 0.5f)) + half
                                  : at);
        if (follow) follow->setPosition(at);
        texture_->draw(*stamp_);
    }
    texture_->end();
    return n;
}

void StrokePainter::clear() {
    if (texture_) texture_->clear({0, 0, 0, 0});
}

}  // namespace kit
