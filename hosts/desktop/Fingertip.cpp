/*
 * Paints a round pad into an image in code, keeps it as a sprite and draws it over a frame that is
 * already there. The picture is made on the first draw that has a point, because a texture needs
 * the renderer; later draws only move the sprite and refill the queue.
 */
#include "desktop/Fingertip.h"

#include <cmath>

#include "render/Renderer.h"
#include "render/Texture.h"
#include "scene/Sprite.h"

namespace desktop {
namespace {

constexpr int kSize = 72;  // design points across
constexpr float kCore = 10, kRim = 34;

// A pale translucent pad with a darker edge around a solid middle, soft at its borders.
engine::Image fingertipImage() {
    engine::Image im{kSize, kSize, std::vector<uint8_t>(size_t(kSize) * kSize * 4, 0)};
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            // Measured from the pixel's centre: the middle is at 36, so columns 35 and 36 both lie
            // half a point from it and the disc stays symmetrical.
            const float d = std::hypot(float(x) + 0.5f - kSize / 2.0f, float(y) + 0.5f - kSize / 2.0f);
            uint8_t* p = &im.rgba[(size_t(y) * kSize + size_t(x)) * 4];
            if (d <= kCore) {
                p[0] = kFingertipColour.r, p[1] = kFingertipColour.g, p[2] = kFingertipColour.b, p[3] = 255;
            } else if (d <= kRim) {
                const bool edge = d > kRim - 3;
                p[0] = edge ? 120 : 255, p[1] = edge ? 40 : 255, p[2] = edge ? 90 : 255;
                p[3] = uint8_t(edge ? 200 : 110);
            }
        }
    return im;
}

}  // namespace

// Defined here, where Sprite is a complete type: the header only declares it, and the unique_ptr
// must be able to delete it.
Fingertip::Fingertip() = default;
Fingertip::~Fingertip() = default;

void Fingertip::draw(std::optional<engine::Vec2> at, engine::Renderer& renderer, engine::Size framePixels,
                     engine::Size design) {
    if (!at) return;
    if (!tip_) tip_ = engine::Sprite::createWithTexture(renderer.textures().fromImage(fingertipImage(), "fingertip"));
    tip_->setPosition(*at);
    queue_.clear();
    tip_->visit(queue_, engine::Affine::identity(), 255);
    auto& backend = renderer.backend();
    backend.beginTarget(0, int(framePixels.width), int(framePixels.height), design);
    renderer.drawQueue(queue_);
    backend.endTarget();
}

}  // namespace desktop
