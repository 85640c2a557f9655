#pragma once
// The face spa's data: step table, hint paths, tool table, check points and tuning numbers.
#include <vector>

#include "core/Math.h"

namespace spa {

// A node out of play waits here.
inline constexpr engine::Vec2 kParked{100000, 100000};
inline constexpr float kToolWaitX = 1500;
inline constexpr float kToolGoneX = -500;
inline constexpr double kSlideInSeconds = 0.5;
inline constexpr double kSlideOutSeconds = 0.1;
inline constexpr double kVoiceDelay = 1.0;
inline constexpr double kHintDelay = 1.0;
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
inline constexpr double kNextViewDelay = 1.0;

// Progress rules of the tools.
inline constexpr int kTowelStep = 1;
inline constexpr int kCoverageToFinish = 18;
inline constexpr int kOpacityStep = 3;      // one move over a drop, hair or dark circle
inline constexpr int kNearlyGone = 6;       // a hair or dark circle below this is done
inline constexpr int kBrowPerSide = 5;
inline constexpr int kBrowDone = 10;
inline constexpr int kBlowerDoneTag = 200;  // the dryer and spray finish on the move after this tag
inline constexpr int kBlowerFinished = 255;
inline constexpr float kBlowerGlobalZ = 300;
inline constexpr float kMinStroke = 2.0f;   // moves this short paint nothing
inline constexpr double kPluckFlight = 0.5;
inline constexpr float kPluckDrop = 100;
inline constexpr double kPluckFrame = 0.3;
inline constexpr double kSprayFrame = 0.3;
inline constexpr double kSprayCycle = 0.9;
inline constexpr double kRemoverFrame = 0.1;

// Shower and drops.
inline constexpr engine::Rect kShowerTapArea{560, 815, 50, 50};
inline constexpr engine::Size kTouchRect{10, 10};
inline constexpr double kShowerSeconds = 15.0;
inline constexpr double kShowerToNextStep = 15.5;
inline constexpr double kDropInterval = 0.3;
inline constexpr double kDropFallSeconds = 0.5;
inline constexpr float kDropFall = 200;

// Eyes: blink once over a second, twice, then open for two seconds.
inline constexpr double kBlinkSeconds = 1.0;
inline constexpr double kEyesOpenSeconds = 2.0;

// One action of a step's entry, in table order.
enum class Entry { In, Out, Voice, ResetFace, NewMask, Finale };
struct EntryOp {
    Entry kind;
    int tool = 0;
    const char* file = nullptr;
};

struct StepRow {
    int step;
    std::vector<EntryOp> entry;
    int hint;             // Spa_View::HintMode
    double advanceDelay;  // from the step's end to the next entry
};

// The seventeen steps, indexed by step - 1.
const std::vector<StepRow>& steps();

// One leg of a hint path: over `seconds` (0 = at once) move and/or turn; neither is a plain wait.
struct HintLeg {
    double seconds;
    bool move;
    engine::Vec2 to;
    bool turn;
    float rotation;
};
struct HintPath {
    engine::Vec2 start;
    float rotation;
    bool blink;  // blink in place instead of following the legs
    std::vector<HintLeg> legs;
};
// The path of a hint mode (kHintNone gives an empty, parked path).
const HintPath& hintPath(int mode);
inline constexpr double kHintBlinkSeconds = 1.0;

// How a tool behaves while it is held.
enum class ToolKind { Towels, Mask, Drying, Tweezers, Remover, Dryer, Spray };
enum class ScaleBasis { FxBoth, Fitted, Design };
struct ToolRow {
    int k;
    ToolKind kind;
    engine::Vec2 heldOffset;   // the held sprite from the touch point
    int heldZ;                 // local z of the held sprite while in use (0: unchanged)
    ScaleBasis boxBasis;
    float boxFactor;
    engine::Vec2 boxOffset;    // brush_Box from the touch point
};
// The row of tool k, or null when k is not a panel tool.
const ToolRow* toolRow(int k);
// Panel tools in the order a touch tests them.
const std::vector<int>& toolOrder();
// Where each panel tool rests while its step is on.
engine::Vec2 itemTarget(int k);
// Check point i (1..20).
engine::Vec2 checkPoint(int i);

}  // namespace spa
