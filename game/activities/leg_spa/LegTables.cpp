/*
 * Holds the leg spa's fixed data in function-local tables, built on the first call and returned by
 * reference, so callers share one copy. The step number picks a step row, whose own actions run in
 * Leg_Spa::runOwnEntry; a hint mode picks the hand's path; the number of the tool in hand picks a
 * tool row, whose kind decides which move method follows the finger.
 */
#include "activities/leg_spa/LegTables.h"

namespace leg {

namespace {

constexpr const char* kWash = "wash with shower.mp3";
constexpr const char* kHairVoice = "remove the unwanted hair.mp3";
constexpr double kAfterMove = 1.0;

using kit::in;
using kit::out;
using kit::own;
using kit::voice;

}  // namespace

const std::vector<kit::StepRow>& steps() {
    // Rows stay in step order, as a step is found at index step - 1. Step 7 sets the strip count
    // back to 1 because placing four strips leaves it at 5. The shower rows carry 15.5 seconds
    // because startShower ends its step when the water starts, and the water runs for 15.
    static const std::vector<kit::StepRow> table = {
        {1, {in(1)}, kHintRub, 1.0, kAfterMove},
        {2, {out(1), voice(kWash)}, kHintShower, 1.0, kShowerToNextStep},
        {3, {in(2)}, kHintRub, 1.0, kAfterMove},
        {4, {out(2), in(3), voice(kHairVoice)}, kHintPluck, 1.0, kAfterMove},
        {5, {out(3), own(kWaxReady), in(4)}, kHintRub, 1.0, kAfterMove},
        {6, {own(kStripsFromFirst), out(4), in(5)}, kHintTool, 1.0, kAfterMove},
        {7, {own(kStripsFromFirst), out(5)}, kHintStrip, 1.0, kAfterMove},
        {8, {in(6)}, kHintTool, 1.0, kAfterMove},
        {9, {out(6), own(kCreamReady)}, kHintCreamRub, 0.5, kAfterMove},
        {10, {voice(kWash)}, kHintShower, 1.0, kShowerToNextStep},
    };
    return table;
}

const kit::HintPath& hintPath(int mode) {
    using kit::moveTo;
    using kit::turnTo;
    using kit::wait;
    static const kit::HintPath none{.parked = true, .legs = {}};
    static const kit::HintPath rub{
        .start = {322, 305},
        .legs = {wait(0.5), turnTo(0.5, {142, 704}, -90), moveTo(1.0, {95, 477}), moveTo(0.2, {274, 660}),
                 moveTo(1.0, {359, 440}), turnTo(0, {322, 305}, 0)}};
    static const kit::HintPath shower{.start = {520, 764}, .rotation = -90, .blink = true, .legs = {}};
    static const kit::HintPath pluck{.start = {318, 270},
                                     .legs = {wait(0.5), turnTo(0.5, {143, 564}, -90), turnTo(0, {318, 270}, 0)}};
    static const kit::HintPath tool{.start = {322, 305}, .blink = true, .legs = {}};
    // Hand_Animation puts the strip's position plus this offset into a copy, so the shared path
    // stays unchanged.
    static const kit::HintPath strip{
        .start = kStripHintOffset, .rotation = -90, .blink = true, .legs = {}, .rawStart = true};
    static const kit::HintPath creamOne{.start = {144, 603}, .rotation = -90, .blink = true, .legs = {}};
    static const kit::HintPath creamTwo{.start = {299, 571}, .rotation = -90, .blink = true, .legs = {}};
    // The tube is put away by now, so the hand starts on the leg instead of fetching a tool; the
    // first move goes to its own start, which holds it there for a second.
    static const kit::HintPath creamRub{.start = {142, 704},
                                        .rotation = -90,
                                        .legs = {wait(0.5), moveTo(1.0, {142, 704}), moveTo(1.0, {95, 477}),
                                                 moveTo(0.2, {274, 660}), moveTo(1.0, {359, 440})}};
    static const std::map<int, const kit::HintPath*> byMode = {
        {kHintRub, &rub},     {kHintShower, &shower},     {kHintPluck, &pluck},       {kHintTool, &tool},
        {kHintStrip, &strip}, {kHintCreamOne, &creamOne}, {kHintCreamTwo, &creamTwo}, {kHintCreamRub, &creamRub}};
    return kit::pathOfMode(byMode, mode, none);
}

const std::vector<ToolRow>& tools() {
    using K = ToolKind;
    using B = kit::Scale;
    // Strips and tube set no hit box: moveStrip and moveTube test a square at the finger instead.
    static const std::vector<ToolRow> table = {
        {.k = 1, .kind = K::Soap, .rest = {318, 196}, .boxScale = B::FxBoth, .boxFactor = 0.3f},
        {.k = 2, .kind = K::Towel, .rest = {300, 150}, .boxScale = B::Fitted, .boxFactor = 2.0f},
        {.k = 3,
         .kind = K::Tweezers,
         .rest = {297, 136},
         .heldOffset = {20, 80},
         .heldZ = 10,
         .boxScale = B::Design,
         .boxFactor = 0.1f,
         .boxOffset = {50, 200}},
        {.k = 4, .kind = K::Wax, .rest = {324, 177}, .boxScale = B::FxBoth, .boxFactor = 0.3f, .boxOffset = {-70, 80}},
        {.k = 5, .kind = K::Strips, .rest = {324, 200}},
        {.k = 6, .kind = K::Tube, .rest = {310, 200}},
    };
    return table;
}

const ToolRow* toolRow(int k) { return kit::findTool(tools(), k); }

}  // namespace leg
