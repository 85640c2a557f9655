#include "activities/face_spa/SpaTables.h"

#include "activities/face_spa/Spa_View.h"

namespace spa {

namespace {

constexpr const char* kWash = "wash with shower.mp3";
constexpr const char* kMaskVoice = "apply the face mask.mp3";
constexpr const char* kHairVoice = "remove the unwanted hair.mp3";
constexpr double kAfterMove = 1.0;
constexpr double kAfterPluck = 0.5;

EntryOp in(int k) { return {Entry::In, k}; }
EntryOp out(int k) { return {Entry::Out, k}; }
EntryOp voice(const char* f) { return {Entry::Voice, 0, f}; }
EntryOp mask(const char* m) { return {Entry::NewMask, 0, m}; }

}  // namespace

const std::vector<StepRow>& steps() {
    using V = Spa_View;
    static const std::vector<StepRow> table = {
        {1, {in(1)}, V::kHintTap, kAfterMove},
        {2, {{Entry::ResetFace}, out(1), in(2)}, V::kHintRub, kAfterMove},
        {3, {out(2), voice(kWash)}, V::kHintShower, kShowerToNextStep},
        {4, {in(3)}, V::kHintRub, kAfterMove},
        {5, {mask("mask_2.png"), voice(kMaskVoice), out(3), in(4)}, V::kHintRub, kAfterMove},
        {6, {out(4), voice(kWash)}, V::kHintShower, kShowerToNextStep},
        {7, {mask("mask_3.png"), voice(kMaskVoice), in(7)}, V::kHintRub, kAfterMove},
        {8, {out(7), voice(kWash)}, V::kHintShower, kShowerToNextStep},
        {9, {in(3)}, V::kHintRub, kAfterMove},
        {10, {out(3), voice(kHairVoice), in(8)}, V::kHintBrow, kAfterPluck},
        {11, {out(8), in(9)}, V::kHintShadow, kAfterPluck},
        {12, {out(9), mask("mask_4.png"), voice(kMaskVoice), in(10)}, V::kHintRub, kAfterMove},
        {13, {out(10), voice(kWash)}, V::kHintShower, kShowerToNextStep},
        {14, {in(3)}, V::kHintRub, kAfterMove},
        {15, {out(3), in(11)}, V::kHintRub, kAfterPluck},
        {16, {out(11), in(12)}, V::kHintRub, kAfterPluck},
        {17, {out(12), {Entry::Finale}}, V::kHintNone, 0},
    };
    return table;
}

const HintPath& hintPath(int mode) {
    static const HintPath none{kParked, 0, false, {}};
    static const HintPath tap{{322, 305}, 0, true, {}};
    static const HintPath rub{{322, 305}, 0, false,
                              {{0.5, false, {}, false, 0},
                               {0.5, true, {337, 684}, true, -90},
                               {1.0, true, {228, 832}, false, 0},
                               {1.0, true, {147, 595}, false, 0},
                               {1.0, true, {89, 778}, false, 0},
                               {0, true, {322, 305}, true, 0}}};
    static const HintPath shower{{520, 834}, -90, true, {}};
    static const HintPath brow{{302, 260}, 0, false,
                               {{0.5, false, {}, false, 0},
                                {1.0, true, {290, 832}, true, -90},
                                {0, true, {302, 260}, true, 0}}};
    static const HintPath shadow{{302, 260}, 0, false,
                                 {{0.5, false, {}, false, 0},
                                  {1.0, true, {92, 712}, true, -90},
                                  {0, true, {302, 260}, true, 0}}};
    switch (mode) {
        case Spa_View::kHintTap: return tap;
        case Spa_View::kHintRub: return rub;
        case Spa_View::kHintShower: return shower;
        case Spa_View::kHintBrow: return brow;
        case Spa_View::kHintShadow: return shadow;
        default: return none;
    }
}

namespace {

// Tool k: kind, held sprite offset and z, brush_Box scale and offset.
const std::vector<ToolRow>& tools() {
    using K = ToolKind;
    using B = ScaleBasis;
    static const std::vector<ToolRow> table = {
        {1, K::Towels, {0, 0}, 0, B::Design, 0, {0, 0}},
        {2, K::Mask, {0, 0}, 0, B::FxBoth, 0.3f, {0, 0}},
        {3, K::Drying, {0, 0}, 0, B::Fitted, 2.0f, {0, 0}},
        {4, K::Mask, {0, 0}, 0, B::FxBoth, 0.3f, {-50, 100}},
        {7, K::Mask, {0, 0}, 0, B::FxBoth, 0.3f, {-50, 100}},
        {8, K::Tweezers, {20, 80}, 10, B::Design, 0.1f, {50, 200}},
        {9, K::Remover, {0, 80}, 10, B::Design, 0.1f, {0, 200}},
        {10, K::Mask, {0, 0}, 0, B::FxBoth, 0.3f, {-50, 100}},
        {11, K::Dryer, {0, 0}, 0, B::Design, 0.2f, {-1, 150}},
        {12, K::Spray, {0, 0}, 0, B::Design, 0.2f, {-1, 150}},
    };
    return table;
}

struct Target {
    int k;
    engine::Vec2 at;
};
constexpr Target kTargets[] = {{1, {318, 196}}, {2, {300, 188}}, {3, {300, 150}}, {4, {324, 177}},
                               {7, {324, 177}}, {8, {297, 136}}, {9, {301, 143}}, {10, {324, 177}},
                               {11, {327, 219}}, {12, {327, 219}}};

constexpr engine::Vec2 kCheckPoints[Spa_View::kPoints] = {
    {257, 576}, {222, 618}, {184, 677}, {160, 744}, {216, 703}, {257, 647}, {364, 570},
    {412, 612}, {449, 675}, {472, 754}, {417, 695}, {373, 663}, {316, 729}, {316, 814},
    {257, 866}, {209, 898}, {322, 924}, {396, 918}, {426, 865}, {338, 875}};

}  // namespace

const ToolRow* toolRow(int k) {
    for (const ToolRow& row : tools())
        if (row.k == k) return &row;
    return nullptr;
}

const std::vector<int>& toolOrder() {
    static const std::vector<int> order = {1, 2, 3, 4, 7, 8, 9, 10, 11, 12};
    return order;
}

engine::Vec2 itemTarget(int k) {
    for (const Target& t : kTargets)
        if (t.k == k) return t.at;
    return kParked;
}

engine::Vec2 checkPoint(int i) { return kCheckPoints[i - 1]; }

}  // namespace spa
