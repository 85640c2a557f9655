// The henna's player: choose a design, paint its pending marks with the cone, rub the lemon until the wash,
// wipe the drops with the cloth.
#include "activities/henna/Henna_View.h"
#include "activities/kit/Layout.h"
#include "core/Globals.h"
#include "scene/Sprite.h"

using namespace henna;
using engine::Sprite;
using engine::Vec2;

namespace {

// Rubbing moves a lemon stroke makes at most: past the red's mark, the next move starts the wash.
constexpr int kLemonMoves = kRedForWash + 2;

// A panel tool is ready once lit and in its place (the plate blinks there for ever).
bool ready(const engine::Sprite* tool, Vec2 place) { return tool->opacity() == 255 && tool->position() == place; }

}  // namespace

kit::Gesture Henna_View::activityPlay() const {
    if (wash_Begun) {
        const Sprite* cloth = panel_Tools[kCloth];
        std::vector<Vec2> drops = this->drops.pendingHomes();
        if (!ready(cloth, designPoint(kClothPanelAt.x, kClothPanelAt.y)) || drops.empty()) return kit::waitFor(0.5);
        return kit::rubFrom(kit::centreOf(*cloth), {drops.front()}, kWipe.passes());
    }
    if (coverage.done() || panel_Tools[kLemon]->opacity() == 255) {
        if (!ready(panel_Tools[kLemon], designPoint(kLemonPanelAt.x, kLemonPanelAt.y))) return kit::waitFor(0.3);
        for (const Sprite* half : lemon_Pieces)
            if (half->isVisible()) return kit::rubFrom(kit::centreOf(*half), {kit::centreOf(*red_Layer)}, kLemonMoves);
        return kit::waitFor(0.3);
    }
    std::vector<Vec2> fingers;
    const Vec2 stamp = convertToWorldSpace(kStampOffset) - convertToWorldSpace({0, 0});
    for (Vec2 mark : coverage.pendingPoints()) fingers.push_back(mark - stamp);
    // Still taken (a design chosen with the cone in hand), the cone paints under any finger that moves.
    if (active_Tool == kCone && !fingers.empty()) return kit::rubFrom(fingers.front(), fingers, 1);
    // The cone waits beside the body once a design is chosen.
    const Sprite* cone = use_Tools[kCone];
    if (cone->numberOfRunningActions() > 0) return kit::waitFor(0.3);
    if (kit::onScreen(cone->position(), 0)) return kit::rubFrom(kit::centreOf(*cone), fingers, 1);
    if (!design_Open) return kit::tapAt(kit::centreOf(*panel_Tools[kCone]), 0.5);
    for (const Sprite* thumb : design_Thumbs) {
        const Vec2 at = kit::centreOf(*thumb);
        if (inChooserWindow(convertToNodeSpace(at))) return kit::tapAt(at, 0.5);
    }
    return kit::waitFor(0.3);
}
