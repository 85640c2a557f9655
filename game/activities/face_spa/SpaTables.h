#pragma once
// The face spa's data: step table, hint paths, tool table, check points and tuning numbers.
#include <vector>

#include "activities/kit/HintHand.h"
#include "activities/kit/Steps.h"
#include "activities/kit/ToolRow.h"
#include "activities/kit/WaterDrops.h"
#include "core/Math.h"

namespace spa {

inline constexpr double kHintUnlockDelay = 0.5;
inline constexpr double kFirstEntryDelay = 1.0;
inline constexpr double kPickerUnlockDelay = 0.5;
inline constexpr double kPickerCloseUnlockDelay = 0.8;
inline constexpr double kTowelOnDelay = 1.0;
inline constexpr double kPickerSeconds = 0.5;
inline constexpr float kPickerElasticPeriod = 0.3f;
inline constexpr double kRubSoundLock = 1.0;
inline constexpr double kDonePressHalf = 0.2;
inline constexpr double kDonePulseHalf = 0.5;
inline constexpr float kDoneSquash = 0.9f;
inline constexpr double kDoneLeaveSeconds = 0.5;
inline constexpr engine::Vec2 kDoneGone{800, 1085};

// Progress rules of the tools.
inline constexpr int kTowelStep = 1;
inline constexpr int kCoverageToFinish = 18;
inline constexpr kit::WipeRule kDrying{.doneBelow = 1, .step = 3};  // a drop goes in threes, done at 0
inline constexpr int kOpacityStep = 3;                              // one move over a hair or dark circle
inline constexpr int kNearlyGone = 6;                               // a hair or dark circle below this is done
inline constexpr int kBrowPerSide = 5;
inline constexpr int kBrowDone = 10;
inline constexpr int kBlowerDoneTag = 200;  // the dryer and spray finish on the move after this tag
inline constexpr int kBlowerFinished = 255;
inline constexpr float kBlowerGlobalZ = 300;
inline constexpr double kPluckFlight = 0.5;
inline constexpr float kPluckDrop = 100;
inline constexpr double kPluckFrame = 0.3;
inline constexpr double kSprayFrame = 0.3;
inline constexpr double kSprayCycle = 0.9;
inline constexpr double kRemoverFrame = 0.1;

// Shower.
inline constexpr engine::Rect kShowerTapArea{560, 815, 50, 50};
inline constexpr double kShowerSeconds = 15.0;
inline constexpr double kShowerToNextStep = 15.5;
inline constexpr double kHeadSoundDelay = 0.3;

// Eyes: blink once over a second, twice, then open for two seconds.
inline constexpr double kBlinkSeconds = 1.0;
inline constexpr double kEyesOpenSeconds = 2.0;

// The face spa's own entry actions.
enum Own { kResetFace = 1, kNewMask, kFinale };

// What the hint hand shows.
enum HintMode { kHintNone = 0, kHintTap, kHintRub, kHintShower, kHintBrow, kHintShadow };

// The seventeen steps, indexed by step - 1.
const std::vector<kit::StepRow>& steps();
// The path of a hint mode (kHintNone gives a parked hand).
const kit::HintPath& hintPath(int mode);

// How a tool behaves while it is held.
enum class ToolKind { Towels, Mask, Drying, Tweezers, Remover, Dryer, Spray };
using ToolRow = kit::ToolRow<ToolKind>;
// Every panel tool, in the order a touch tests them.
const std::vector<ToolRow>& tools();
// The row of tool k, or null when k is not a panel tool.
const ToolRow* toolRow(int k);

}  // namespace spa
