#pragma once
// The henna's data: what the hand and the leg differ in, and the timings and sizes both share.
#include "activities/henna/HennaPositions.h"
#include "activities/kit/WaterDrops.h"
#include "core/Math.h"

namespace henna {

// One variant of the activity: the body it decorates, its designs and its check points.
struct Variant {
    const char* className;
    const char* shadowImage;
    const char* skinImage;
    const char* lemonImage;
    const char* blackPattern;  // "Black_Hand_Mhandi_%d.png", design 1..kDesigns
    const char* redPattern;
    const char* thumbPattern;
    BodyPlacement at;
    const kit::DesignPt* points;
    int pointCount;
    // Painting and wiping are done once their count exceeds this.
    int threshold;
};

extern const Variant kHand;
extern const Variant kLeg;

inline constexpr int kDesigns = 8;
inline constexpr int kStartDesign = 1;

// Tools 1 cone, 2 lemon plate, 3 wiping cloth.
inline constexpr int kCone = 1, kLemon = 2, kCloth = 3;
inline constexpr engine::Vec2 kPanelAt{320, 100};
inline constexpr engine::Vec2 kConePanelAt{330, 130};
inline constexpr engine::Vec2 kConePanelDown{330, -500};  // below the screen while the chooser is open
inline constexpr engine::Vec2 kLemonPanelAt{330, 190};
inline constexpr engine::Vec2 kClothWaitAt{1500, 168};
inline constexpr engine::Vec2 kClothPanelAt{320, 160};
inline constexpr float kClothGoneY = 190;             // it leaves at the plate's height
inline constexpr engine::Vec2 kConeHeldAt{300, 310};  // where the cone waits to be picked up
inline constexpr engine::Vec2 kConeOffAt{300, -300};
inline constexpr engine::Vec2 kLemonHalvesAt[2] = {{253, 80}, {79, 90}};  // raw, in the plate
inline constexpr float kLemonHalfScale = 0.8f;
inline constexpr int kDimmedTool = 150;
inline constexpr int kPanelZ = 40, kHeldZ = 50, kShowerZ = 50, kPaintZ = 35;

// The design chooser: a strip of thumbnails in the panel.
inline constexpr engine::Vec2 kStripShown{0, 35}, kStripHidden{0, -500};  // raw, in the panel
inline constexpr engine::Size kStripView{640, 240};
inline constexpr float kThumbGap = 30, kThumbRowY = 100;
inline constexpr engine::Vec2 kCloseAt{580, 260};
inline constexpr double kStripSeconds = 0.5, kStripScrollSeconds = 2.0, kCloseShowDelay = 1.0;
inline constexpr double kChosenDelay = 0.5;  // from a chosen design to the cone coming up
// A release this far or farther from where the touch began scrolled the strip and chooses nothing.
inline constexpr float kTapSlop = 10;

// Painting: the cone sits beside the finger, and the paint lands below-left of it (raw units).
inline constexpr engine::Vec2 kConeOffset{50, 40};
inline constexpr engine::Vec2 kStampOffset{-30, -90};
inline constexpr float kStampScale = 0.5f;     // of the design scale
inline constexpr float kPaintBoxScale = 0.3f;  // of fx, both axes
inline constexpr float kWipeBoxScale = 2.0f;   // fitted
inline constexpr float kBrushBoxScale = 0.8f, kLemonBoxStartScale = 0.3f, kLemonBoxScale = 0.5f;
inline constexpr engine::Vec2 kLemonBoxAt{585, 1078};
inline constexpr float kMarkScale = 0.5f, kDropScale = 0.7f;
inline constexpr int kMarkZ = -100, kDropZ = 1, kHiddenZ = -500;
inline constexpr float kLemonBoxGlobalZ = -300, kStarGlobalZ = 2000;

// Lemon: each rubbing move turns the design one step redder, until the red reaches this.
inline constexpr int kRedForWash = 150;
inline constexpr int kWashStart = 150;  // red and black when the wash begins

// Wash.
inline constexpr double kToolSeconds = 0.3, kToolLeaveDelay = 0.5, kPlateBlinkFrame = 0.1;
inline constexpr double kShowerSoundDelay = 1.0;
inline constexpr double kWashFadeSeconds = 16, kRedFadeSeconds = 32, kDropFadeSeconds = 16;
inline constexpr double kFirstFall = 16, kClothDelay = 17;
inline constexpr kit::WipeRule kWipe{11, 10};

inline constexpr double kUnlockDelay = 0.5;  // "touch_True"
inline constexpr double kRubSoundLock = 0.5;
inline constexpr double kPressHalf = 0.2, kThumbPressHalf = 0.15;

}  // namespace henna
