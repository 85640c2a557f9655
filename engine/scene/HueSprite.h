#pragma once
// A sprite whose colours are turned about the grey axis by a hue angle ("hue_program").
#include <memory>
#include <string>

#include "scene/Sprite.h"

namespace engine {

// The colour matrix of a hue angle (radians) scaled by opacity / 255, column-major.
std::array<float, 9> hueMatrix(float radians, uint8_t displayedOpacity);

class HueSprite : public Sprite {
public:
    HueSprite() = default;
    // A hue sprite showing the image, hue 0.
    static std::unique_ptr<HueSprite> create(const std::string& imageFile);
    const char* className() const override { return "HueSprite"; }

    // Hue angle in radians (a colour value v of the game is v · 2π); takes effect when next drawn.
    void setHue(float radians);
    float hue() const { return hue_; }

    // The hue program with the matrix for the current hue and displayed opacity.
    ProgramState programState() const { return programState(displayedOpacity()); }

protected:
    ProgramState programState(uint8_t displayedOpacity) const override;

private:
    float hue_ = 0;
    // Rebuilt only when the hue or the displayed opacity changes.
    mutable ProgramState cached_;
    mutable float cachedHue_ = -1;
    mutable int cachedOpacity_ = -1;
};

}  // namespace engine
