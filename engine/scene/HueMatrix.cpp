#include <cmath>
#include <numbers>

#include "scene/HueSprite.h"

namespace engine {

std::array<float, 9> hueMatrix(float radians, uint8_t displayedOpacity) {
    // Rodrigues' rotation about (1, 1, 1)/√3, right-handed, without luminance correction.
    double theta = radians;
    double cosT = std::cos(theta), sinT = std::sin(theta);
    double third = (1 - cosT) / 3, side = sinT / std::numbers::sqrt3;
    double k = displayedOpacity / 255.0;  // premultiplied alpha
    float a = float((cosT + third) * k), b = float((third - side) * k), c = float((third + side) * k);
    // Columns (a, c, b), (b, a, c), (c, b, a).
    return {a, c, b, b, a, c, c, b, a};
}

}  // namespace engine
