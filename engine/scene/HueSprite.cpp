/*
 * Supplies a sprite's hue program state: setHue only stores the angle, and programState rebuilds
 * the matrix on the next request.
 */
#include "scene/HueSprite.h"

namespace engine {

std::unique_ptr<HueSprite> HueSprite::create(const std::string& imageFile) {
    auto sprite = std::make_unique<HueSprite>();
    sprite->setTexture(imageFile);
    return sprite;
}

void HueSprite::setHue(float radians) { hue_ = radians; }

ProgramState HueSprite::programState(uint8_t displayedOpacity) const {
    // cachedOpacity_ starts at -1, which no uint8_t equals, so the first call builds.
    if (cachedHue_ != hue_ || cachedOpacity_ != displayedOpacity) {
        cached_.kind = ProgramState::Kind::Hue;
        cached_.hue = hueMatrix(hue_, displayedOpacity);
        cached_.alpha = displayedOpacity / 255.0f;
        cachedHue_ = hue_;
        cachedOpacity_ = displayedOpacity;
    }
    return cached_;
}

}  // namespace engine
