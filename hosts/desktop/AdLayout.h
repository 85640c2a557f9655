#pragma once
// Where the simulated ads sit, in design units (origin bottom-left), shared by the host's hit tests
// and the drawing.
#include <cstdint>

#include "core/Math.h"

namespace desktop {

// A phone banner is 50 points on a 2x screen of the design's height: 100 of 1136.
inline constexpr float kBannerShareOfHeight = 100.0f / 1136.0f;
// A rewarded video plays this long before it counts as watched.
inline constexpr int64_t kRewardedVideoMillis = 3000;
// The close box of a full-screen ad, in the top-right corner.
inline constexpr float kCloseBoxSize = 120.0f;
inline constexpr float kCloseBoxMargin = 24.0f;

// The banner band along the bottom edge. The game squeezes its scene toward the middle, so only half the
// reported height opens below it; the strip fills that band and hides nothing of the game.
inline engine::Rect bannerBand(engine::Size design) {
    return {0, 0, design.width, design.height * kBannerShareOfHeight / 2};
}

// The close box of a full-screen ad.
inline engine::Rect closeBox(engine::Size design) {
    return {design.width - kCloseBoxMargin - kCloseBoxSize, design.height - kCloseBoxMargin - kCloseBoxSize,
            kCloseBoxSize, kCloseBoxSize};
}

}  // namespace desktop
