#pragma once
// The leg spa's data: step table, hint paths, tool table and tuning numbers.
#include <vector>

#include "activities/kit/HintHand.h"
#include "activities/kit/Steps.h"
#include "activities/kit/ToolRow.h"
#include "activities/kit/WaterDrops.h"
#include "core/Math.h"

namespace leg {

inline constexpr double kFirstEntryDelay = 1.0;
inline constexpr double kHintUnlockDelay = 0.5;
inline constexpr double kSoapSoundLock = 0.5;
inline constexpr double kRubSoundLock = 1.0;
inline constexpr double kNextHintDelay = 0.5;   // after a strip is placed or ripped off
inline constexpr double kCreamHintDelay = 1.0;  // after Drop_Chack finds a patch still empty
inline constexpr double kDropCheckDelay = 2.5;  // from squeezing the tube to Drop_Chack

// Progress rules of the tools. Opacities are 8-bit: a value never leaves 0..255.
inline constexpr int kFoamRise = 10;  // one soap move over a foam mark
inline constexpr int kFoamFullAbove = 249;
inline constexpr int kFoamToFinish = 25;                               // full foam marks that end the soap step
inline constexpr kit::WipeRule kTowelWipe{.doneBelow = 1, .step = 3};  // a drop goes in threes, done at 0
inline constexpr int kDropsToFinish = 26;
inline constexpr int kHairsToPluck = 6;
inline constexpr int kWaxToFinish = 26;  // wax marks covered
inline constexpr int kCreamFullAbove = 249;
inline constexpr float kStripReach = 50;  // the finger's square and the strip's, design units
inline constexpr float kTubeReach = 100;
inline constexpr float kTouchSquare = 10;  // a cream-rubbing finger

// Tweezers and tube timings.
inline constexpr double kPluckFlight = 0.5;
inline constexpr float kPluckedY = 200;
inline constexpr double kPluckFrame = 0.3;
inline constexpr double kTweezersBack = 0.6;
inline constexpr double kTubeMove = 0.5;
inline constexpr double kTubeSqueeze = 2.0;
inline constexpr double kDripDelay = 0.5;
inline constexpr double kDripFall = 0.8;
inline constexpr float kDripDrop = 100;
inline constexpr int kDrips = 2;
inline constexpr double kCreamStage = 0.8;
inline constexpr int kCreamHalf = 150;

// Shower: the first wash is step 2, the final one step 10.
inline constexpr int kFirstWash = 2;
inline constexpr int kFinalWash = 10;
inline constexpr engine::Rect kShowerTapArea{560, 745, 50, 50};
inline constexpr double kShowerSeconds = 15.0;
inline constexpr double kShowerToNextStep = 15.5;
inline constexpr double kHeadSoundDelay = 0.3;

inline constexpr engine::Vec2 kFinishSparkle{303, 553};  // where the wax, strips and cream sparkle

// Images a tool or the shower switches to while in use (and back).
inline constexpr const char* kSoapDishTaken = "Spa_Penal_tiem_2_4.png";
inline constexpr const char* kSoapDishRest = "Spa_Penal_tiem_2_1.png";
inline constexpr const char* kTweezersShut = "Leg_use_item_3_1.png";
inline constexpr const char* kTweezersOpen = "Leg_use_item_3.png";
inline constexpr const char* kTubeSqueezed = "Leg_use_item_6_1.png";
inline constexpr const char* kTubeRest = "Leg_use_item_6.png";
inline constexpr const char* kShowerOn = "Shower_On.png";
inline constexpr const char* kShowerOff = "Shower_Off.png";
inline constexpr const char* kInUseImages[] = {kSoapDishTaken, kSoapDishRest, kTweezersShut, kTweezersOpen,
                                               kTubeSqueezed,  kTubeRest,     kShowerOn,     kShowerOff};

// The leg spa's own entry actions.
enum Own { kWaxReady = 1, kStripsFromFirst, kCreamReady };

// What the hint hand shows (the numbers are the scene's hint_Mode).
enum HintMode {
    kHintNone = 0,
    kHintRub,  // over the whole leg
    kHintShower,
    kHintPluck,
    kHintTool,   // tap the tool in the panel
    kHintStrip,  // at strip strip_Count
    kHintCreamOne,
    kHintCreamTwo,
    kHintCreamRub,
};
// The hand's place beside the strip it points at (raw).
inline constexpr engine::Vec2 kStripHintOffset{-100, -25};

// The ten steps, indexed by step - 1.
const std::vector<kit::StepRow>& steps();
// The path of a hint mode; kHintStrip's start is kStripHintOffset from the strip, set by the scene.
const kit::HintPath& hintPath(int mode);

// How a tool behaves while it is held.
enum class ToolKind { Soap, Towel, Tweezers, Wax, Strips, Tube };
using ToolRow = kit::ToolRow<ToolKind>;
inline constexpr int kTools = 6;
// Every panel tool, in the order a touch tests them.
const std::vector<ToolRow>& tools();
// The row of tool k, or null when k is not a panel tool.
const ToolRow* toolRow(int k);

// active_Tool while a cream patch (1 or 2) is being rubbed in.
inline constexpr int kRubbingPatch = 100;

}  // namespace leg
