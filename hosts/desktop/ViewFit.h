#pragma once
// Keeps the portrait design space undistorted in a window of any shape: the game is drawn in the
// largest rectangle of the design's shape, centred, with bars beside it (pillarbox) or above and below
// (letterbox). Clicks go through the same rectangle.
#include <algorithm>
#include <cmath>

#include "core/Math.h"

namespace desktop {

// A rectangle of the window in pixels, origin top-left.
struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const PixelRect&) const = default;
};

// The game's rectangle in a drawable of `pixels`.
inline PixelRect fitDesign(engine::Size pixels, engine::Size design) {
    if (pixels.width <= 0 || pixels.height <= 0 || design.width <= 0 || design.height <= 0) return {};
    const float scale = std::min(pixels.width / design.width, pixels.height / design.height);
    const int w = std::max(1, int(std::lround(design.width * scale)));
    const int h = std::max(1, int(std::lround(design.height * scale)));
    return {(int(pixels.width) - w) / 2, (int(pixels.height) - h) / 2, w, h};
}

// A window point (origin top-left, window units, which high-density screens scale to pixels) to a
// design point (origin bottom-left). Points on the bars map outside the design space.
inline engine::Vec2 windowToDesign(engine::Vec2 point, engine::Size windowUnits, engine::Size pixels,
                                   engine::Size design) {
    const PixelRect fit = fitDesign(pixels, design);
    if (fit.width <= 0 || windowUnits.width <= 0 || windowUnits.height <= 0) return {};
    const float px = point.x * pixels.width / windowUnits.width - float(fit.x);
    const float py = point.y * pixels.height / windowUnits.height - float(fit.y);
    return {px * design.width / float(fit.width), (float(fit.height) - py) * design.height / float(fit.height)};
}

// The other way: a design point to the window point that maps to it.
inline engine::Vec2 designToWindow(engine::Vec2 point, engine::Size windowUnits, engine::Size pixels,
                                   engine::Size design) {
    const PixelRect fit = fitDesign(pixels, design);
    if (fit.width <= 0 || pixels.width <= 0 || pixels.height <= 0 || design.width <= 0 || design.height <= 0) return {};
    const float px = point.x * float(fit.width) / design.width + float(fit.x);
    const float py = float(fit.height) - point.y * float(fit.height) / design.height + float(fit.y);
    return {px * windowUnits.width / pixels.width, py * windowUnits.height / pixels.height};
}

}  // namespace desktop
