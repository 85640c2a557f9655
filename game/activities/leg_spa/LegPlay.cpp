// The leg spa's player: the step's tool from the step table, worked by its kind over what the step still
// waits for; the shower, strip and cream steps work the scene itself.
#include "activities/leg_spa/LegTables.h"
#include "activities/leg_spa/Leg_Spa.h"
#include "scene/Sprite.h"

using engine::Sprite;
using engine::Vec2;
using leg::ToolKind;

namespace {

constexpr int kSoapMoves = 255 / leg::kFoamRise + 2;
constexpr int kCreamMoves = 255 - leg::kCreamHalf + 10;
// From a squeeze of the tube until the scene has looked at both patches.
constexpr double kSqueezeSettle = leg::kDropCheckDelay + 0.5;

}  // namespace

kit::Gesture Leg_Spa::activityPlay() const {
    if (!steps.entered() || !steps.current()) return kit::waitFor(0.3);
    if (hint_Mode == leg::kHintShower) {
        const engine::Rect& a = leg::kShowerTapArea;
        return kit::tapAt(convertToWorldSpace({a.midX(), a.midY()}), 1.0);
    }
    const int k = kit::toolOfStep(leg::steps(), spa_Step);
    const leg::ToolRow* tool = leg::toolRow(k);
    if (!tool) {
        // Strips pressed on wait to be ripped off; then the cream waits to be rubbed in.
        for (const Sprite* strip : wax_Strips)
            if (strip->tag() == kit::kDoneTag) return kit::tapAt(kit::centreOf(*strip), 0.3);
        for (int side = 1; side <= leg::kSides; ++side)
            if (cream_Ready && cream_Spots[side]->tag() != kit::kDoneTag) {
                const Vec2 at = kit::centreOf(*cream_Spots[side]);
                return kit::rubFrom(at, {at}, kCreamMoves);
            }
        return kit::waitFor(0.3);
    }
    const Sprite* panel = panel_Tools[k];
    if (panel->numberOfRunningActions() > 0 || use_Tools[k]->numberOfRunningActions() > 0) return kit::waitFor(0.2);
    const Vec2 from = kit::centreOf(*panel);
    const Vec2 offset = convertToWorldSpace(tool->boxOffset) - convertToWorldSpace({0, 0});
    auto fingers = [offset](std::vector<Vec2> at) {
        for (Vec2& p : at) p = p - offset;
        return at;
    };
    switch (tool->kind) {
        case ToolKind::Soap:
            return kit::rubFrom(from, fingers(coverage.pendingPoints()), kSoapMoves);
        case ToolKind::Towel: {
            const std::vector<Vec2> homes = drops.pendingHomes();
            if (homes.empty()) return kit::waitFor(0.3);
            return kit::rubFrom(from, fingers({homes.front()}), leg::kTowelWipe.passes());
        }
        case ToolKind::Tweezers: {
            std::vector<Vec2> hairs;
            for (const Sprite* hair : long_Hairs)
                if (hair->tag() != kit::kDoneTag) hairs.push_back(kit::centreOf(*hair));
            return kit::rubFrom(from, fingers(hairs), 1);
        }
        case ToolKind::Wax:
            return kit::rubFrom(from, fingers(coverage.pendingPoints()), 1);
        case ToolKind::Strips: {
            if (!kit::NodeArray<Sprite, leg::kPatches>::contains(strip_Count)) return kit::waitFor(0.3);
            return kit::rubFrom(from, {convertToWorldSpace(wax_Strips[strip_Count]->position())}, 1, 1.1);
        }
        case ToolKind::Tube: {
            const int side = cream_Drops[1]->opacity() == 255 ? 2 : 1;
            if (cream_Drops[side]->opacity() != 0) return kit::waitFor(0.3);  // a squeeze under way
            return kit::rubFrom(from, {kit::centreOf(*cream_Drops[side])}, 1, kSqueezeSettle);
        }
    }
    return kit::waitFor(0.3);
}
