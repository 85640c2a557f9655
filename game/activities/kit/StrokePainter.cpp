#include "activities/kit/StrokePainter.h"

#include <cmath>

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
    sized_.reset();
    sizedFrom_.reset();
    // Made now, so that a stroke costs its one draw call.
    if (texture_ && template_) prepareStamp();
}

void StrokePainter::prepareStamp() {
    const TexturePtr& image = template_->texture();
    const float sx = template_->scaleX(), sy = template_->scaleY();
    if (stamp_ && image == sizedFrom_ && sx == sizedScaleX_ && sy == sizedScaleY_) return;
    sizedFrom_ = image;
    sizedScaleX_ = sx, sizedScaleY_ = sy;
    const int w = image ? int(std::lround(float(image->width()) * std::fabs(sx))) : 0;
    const int h = image ? int(std::lround(float(image->height()) * std::fabs(sy))) : 0;
    sized_.reset();
    if (w > 0 && h > 0 && image->handle() != 0) sized_ = RenderTexture::create(w, h);
    if (!sized_ || sized_->texture()->handle() == 0) {
        // No texture to draw into (the null backend): the template's own image, scaled at each stamp.
        sized_.reset();
        stamp_ = Sprite::createWithTexture(image);
        stamp_->setScale(sx, sy);
        snap_ = false;
    } else {
        auto source = Sprite::createWithTexture(image);
        source->setAnchorPoint(Vec2(0, 0));
        source->setScale(float(w) / float(image->width()), float(h) / float(image->height()));
        source->setFlippedX(sx < 0);
        source->setFlippedY(sy < 0);
        sized_->draw(*source);
        stamp_ = Sprite::createWithTexture(sized_->texture());
        stamp_->setFlippedY(true);  // target rows run bottom-up
        snap_ = true;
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
