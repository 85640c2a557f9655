#include "activities/kit/StrokePainter.h"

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
}

int StrokePainter::stroke(Vec2 from, Vec2 to, Vec2 offset, Node* follow) {
    const float d = from.distance(to);
    if (!texture_ || !template_ || !(d > kMinStroke)) return 0;
    // One stamp for every stroke: each draw records its quad where the stamp stands at that moment.
    if (!stamp_) {
        stamp_ = Sprite::createWithTexture(template_->texture());
        stamp_->setBlendFunc(blend_);
    }
    stamp_->setColor(template_->color());
    stamp_->setScale(template_->scaleX(), template_->scaleY());
    const int n = int(d);
    texture_->begin();
    for (int i = 0; i < n; ++i) {
        const Vec2 at = from + (to - from) * (float(i) / d) + offset;
        stamp_->setPosition(at);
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
