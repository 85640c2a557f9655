// The face spa's player: the step's tool from the step table, worked by its kind over what the step still
// waits for; the shower steps tap the shower.
#include "activities/face_spa/SpaTables.h"
#include "activities/face_spa/Spa_View.h"
#include "core/Globals.h"
#include "scene/Sprite.h"

using engine::Sprite;
using engine::Vec2;
using spa::ToolKind;

namespace {

// Moves that take a hair or dark circle at full opacity below its mark.
constexpr int kPluckMoves = 255 / spa::kOpacityStep + 2;
constexpr int kBlowMoves = spa::kBlowerDoneTag + 3;

}  // namespace

kit::Gesture Spa_View::activityPlay() const {
    if (!steps.entered() || !steps.current()) return kit::waitFor(0.3);
    if (hint_Mode == spa::kHintShower) {
        const engine::Rect& a = spa::kShowerTapArea;
        return kit::tapAt(convertToWorldSpace({a.midX(), a.midY()}), 1.0);
    }
    const int k = kit::toolOfStep(spa::steps(), spa_Step);
    const spa::ToolRow* tool = spa::toolRow(k);
    if (!tool) return kit::waitFor(0.3);
    const Sprite* panel = panel_Tools[k];
    if (panel->numberOfRunningActions() > 0) return kit::waitFor(0.2);
    const Vec2 from = kit::centreOf(*panel);
    // The finger stands off the brush by the tool's box offset.
    const Vec2 offset = convertToWorldSpace(tool->boxOffset) - convertToWorldSpace({0, 0});
    auto fingers = [offset](std::vector<Vec2> at) {
        for (Vec2& p : at) p = p - offset;
        return at;
    };
    auto pending = [](const auto& nodes) {
        std::vector<Vec2> at;
        for (const Sprite* n : nodes)
            if (n->tag() != kit::kDoneTag) at.push_back(kit::centreOf(*n));
        return at;
    };
    switch (tool->kind) {
        case ToolKind::Towels:
            if (pickerOpen()) return kit::tapAt(kit::centreOf(*towel_Thumbs[1]), 0.6);
            return kit::tapAt(from, 0.8);
        case ToolKind::Mask:
            return kit::rubFrom(from, fingers(coverage.pendingPoints()), 1);
        case ToolKind::Drying: {
            // One drop a stroke: the sponge wipes its neighbours with it.
            const std::vector<Vec2> homes = drops.pendingHomes();
            if (homes.empty()) return kit::waitFor(0.3);
            return kit::rubFrom(from, fingers({homes.front()}), spa::kDrying.passes());
        }
        case ToolKind::Tweezers:
            return kit::rubFrom(from, fingers(pending(brow_Hairs)), kPluckMoves);
        case ToolKind::Remover:
            return kit::rubFrom(from, fingers(pending(eye_Shadows)), kPluckMoves);
        case ToolKind::Dryer:
            return kit::rubFrom(from, fingers({kit::centreOf(*face_Mask)}), kBlowMoves);
        case ToolKind::Spray:
            return kit::rubFrom(from, fingers({kit::centreOf(*char_Sprite)}), kBlowMoves);
    }
    return kit::waitFor(0.3);
}
