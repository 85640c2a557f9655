/*
 * Holds the face spa's script as constant tables. Each step row lists what happens on entry, which
 * tools come and go, which hint is shown and the timing. The step and tool tables are linked by
 * tool number, so a tool named in a step needs a row in the tool table. Lookups return references
 * or pointers into function-local statics, so callers may keep them and must not free them.
 */
#include "activities/face_spa/SpaTables.h"

namespace spa {

namespace {

constexpr const char* kWash = "wash with shower.mp3";
constexpr const char* kMaskVoice = "apply the face mask.mp3";
constexpr const char* kHairVoice = "remove the unwanted hair.mp3";
// Rows that end with a tool rubbed over the face mostly use the longer value. Shower rows use
// kShowerToNextStep instead, which at 15.5 outlasts the 15 seconds of kShowerSeconds.
constexpr double kAfterMove = 1.0;
constexpr double kAfterPluck = 0.5;

using kit::in;
using kit::out;
using kit::voice;
// The image travels in the op's file field, where runOwnEntry picks it up for newMask and validate
// checks that the asset exists.
kit::EntryOp mask(const char* image) { return kit::own(kNewMask, image); }

}  // namespace

// One treatment takes several rows. Step 5 puts mask_2.png under a fresh snapshot, sends tool 3
// out and brings tool 4 in; step 6 removes tool 4 for the shower. Tool 3 comes back for steps 4, 9
// and 14, so its progress has to start afresh each time.
const std::vector<kit::StepRow>& steps() {
    static const std::vector<kit::StepRow> table = {
        {1, {in(1)}, kHintTap, 1.0, kAfterMove},
        {2, {kit::own(kResetFace), out(1), in(2)}, kHintRub, 1.0, kAfterMove},
        {3, {out(2), voice(kWash)}, kHintShower, 1.0, kShowerToNextStep},
        {4, {in(3)}, kHintRub, 1.0, kAfterMove},
        {5, {mask("mask_2.png"), voice(kMaskVoice), out(3), in(4)}, kHintRub, 1.0, kAfterMove},
        {6, {out(4), voice(kWash)}, kHintShower, 1.0, kShowerToNextStep},
        {7, {mask("mask_3.png"), voice(kMaskVoice), in(7)}, kHintRub, 1.0, kAfterMove},
        {8, {out(7), voice(kWash)}, kHintShower, 1.0, kShowerToNextStep},
        {9, {in(3)}, kHintRub, 1.0, kAfterMove},
        {10, {out(3), voice(kHairVoice), in(8)}, kHintBrow, 1.0, kAfterPluck},
        {11, {out(8), in(9)}, kHintShadow, 1.0, kAfterPluck},
        {12, {out(9), mask("mask_4.png"), voice(kMaskVoice), in(10)}, kHintRub, 1.0, kAfterMove},
        {13, {out(10), voice(kWash)}, kHintShower, 1.0, kShowerToNextStep},
        {14, {in(3)}, kHintRub, 1.0, kAfterMove},
        {15, {out(3), in(11)}, kHintRub, 1.0, kAfterPluck},
        {16, {out(11), in(12)}, kHintRub, 1.0, kAfterPluck},
        {17, {out(12), kit::own(kFinale)}, kHintNone, 1.0, 0},
    };
    return table;
}

// Modes missing from the map, kHintNone among them, fall back to the parked path.
const kit::HintPath& hintPath(int mode) {
    using kit::moveTo;
    using kit::turnTo;
    using kit::wait;
    static const kit::HintPath none{.parked = true};
    static const kit::HintPath tap{.start = {322, 305}, .blink = true};
    // The legs last 0.5 + 0.5 + 1 + 1 + 1 = 4 seconds. The closing turn takes no time and puts the
    // hand back at its start, upright, so the path can begin again without a visible slide.
    static const kit::HintPath rub{.start = {322, 305},
                                   .legs = {wait(0.5), turnTo(0.5, {337, 684}, -90), moveTo(1.0, {228, 832}),
                                            moveTo(1.0, {147, 595}), moveTo(1.0, {89, 778}), turnTo(0, {322, 305}, 0)}};
    static const kit::HintPath shower{.start = {520, 834}, .rotation = -90, .blink = true};
    static const kit::HintPath brow{.start = {302, 260},
                                    .legs = {wait(0.5), turnTo(1.0, {290, 832}, -90), turnTo(0, {302, 260}, 0)}};
    static const kit::HintPath shadow{.start = {302, 260},
                                      .legs = {wait(0.5), turnTo(1.0, {92, 712}, -90), turnTo(0, {302, 260}, 0)}};
    // The map stores addresses, so the paths it points to must be static as well.
    static const std::map<int, const kit::HintPath*> byMode = {
        {kHintTap, &tap}, {kHintRub, &rub}, {kHintShower, &shower}, {kHintBrow, &brow}, {kHintShadow, &shadow}};
    return kit::pathOfMode(byMode, mode, none);
}

const std::vector<ToolRow>& tools() {
    using K = ToolKind;
    using B = kit::Scale;
    // The number k is a key, not an index: 5 and 6 have no row. It also picks the image files and
    // the slots in panel_Tools and use_Tools.
    static const std::vector<ToolRow> table = {
        {.k = 1, .kind = K::Towels, .rest = {318, 196}},
        {.k = 2, .kind = K::Mask, .rest = {300, 188}, .boxScale = B::FxBoth, .boxFactor = 0.3f},
        {.k = 3, .kind = K::Drying, .rest = {300, 150}, .boxScale = B::Fitted, .boxFactor = 2.0f},
        {.k = 4,
         .kind = K::Mask,
         .rest = {324, 177},
         .boxScale = B::FxBoth,
         .boxFactor = 0.3f,
         .boxOffset = {-50, 100}},
        {.k = 7,
         .kind = K::Mask,
         .rest = {324, 177},
         .boxScale = B::FxBoth,
         .boxFactor = 0.3f,
         .boxOffset = {-50, 100}},
        {.k = 8,
         .kind = K::Tweezers,
         .rest = {297, 136},
         .heldOffset = {20, 80},
         .heldZ = 10,
         .boxFactor = 0.1f,
         .boxOffset = {50, 200}},
        {.k = 9,
         .kind = K::Remover,
         .rest = {301, 143},
         .heldOffset = {0, 80},
         .heldZ = 10,
         .boxFactor = 0.1f,
         .boxOffset = {0, 200}},
        {.k = 10,
         .kind = K::Mask,
         .rest = {324, 177},
         .boxScale = B::FxBoth,
         .boxFactor = 0.3f,
         .boxOffset = {-50, 100}},
        {.k = 11, .kind = K::Dryer, .rest = {327, 219}, .boxFactor = 0.2f, .boxOffset = {-1, 150}},
        {.k = 12, .kind = K::Spray, .rest = {327, 219}, .boxFactor = 0.2f, .boxOffset = {-1, 150}},
    };
    return table;
}

// Callers rely on null for 0, the value active_Tool has when nothing is held.
const ToolRow* toolRow(int k) { return kit::findTool(tools(), k); }

}  // namespace spa
