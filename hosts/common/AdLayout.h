#pragma once
// Where the host's own drawings sit, in design units (origin bottom-left), shared by the host's hit
// tests and the drawing: the simulated ads, the exit dialog and the notices.
#include <cstdint>

#include "core/Math.h"

namespace desktop {

// A phone banner is 50 points on a 2x screen of the design's height: 100 of 1136.
inline constexpr float kBannerShareOfHeight = 100.0f / 1136.0f;
// The close box of a full-screen ad, in the top-right corner.
inline constexpr float kCloseBoxSize = 120.0f;
inline constexpr float kCloseBoxMargin = 24.0f;
// A notice stays up this long.
inline constexpr int64_t kNoticeMillis = 2500;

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

// The exit dialog: a panel in the middle with its question and two buttons.
inline constexpr float kDialogWidth = 520, kDialogHeight = 320;
inline constexpr float kDialogButtonWidth = 190, kDialogButtonHeight = 100, kDialogButtonMargin = 40;

inline engine::Rect dialogPanel(engine::Size design) {
    return {(design.width - kDialogWidth) / 2, (design.height - kDialogHeight) / 2, kDialogWidth, kDialogHeight};
}
inline engine::Rect dialogYesButton(engine::Size design) {
    const engine::Rect p = dialogPanel(design);
    return {p.minX() + kDialogButtonMargin, p.minY() + kDialogButtonMargin, kDialogButtonWidth, kDialogButtonHeight};
}
inline engine::Rect dialogNoButton(engine::Size design) {
    const engine::Rect p = dialogPanel(design);
    return {p.maxX() - kDialogButtonMargin - kDialogButtonWidth, p.minY() + kDialogButtonMargin, kDialogButtonWidth,
            kDialogButtonHeight};
}

// A notice ("Link copied", "Offline") is a band across the upper part of the screen.
inline engine::Rect noticeBand(engine::Size design) { return {20, design.height * 0.78f, design.width - 40, 76}; }
// While offline a small upright tag stays at the left edge, in the one place no screen has a control: between
// the colour sliders' top (828) and the level screen's home button (940), clear of the settings row above.
inline engine::Rect offlineTag(engine::Size design) {
    return {2, design.height * (836.0f / 1136.0f), 30, design.height * (96.0f / 1136.0f)};
}

}  // namespace desktop
