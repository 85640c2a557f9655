#pragma once
// Plays the henna by touches on the virtual clock: every gesture is aimed at where the scene shows its
// tools and check points, so that a test reads as what a player's finger does.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "activities/ActivityTable.h"
#include "activities/henna/Henna_View.h"
#include "core/Math.h"
#include "game/ActivityPlayer.h"
#include "game/scenes/ShellTestKit.h"
#include "scene/Sprite.h"

namespace henna_test {

using engine::Vec2;

// Both variants, for tests that hold for each.
struct Case {
    const henna::Variant* variant;
    std::unique_ptr<engine::Scene> (*create)();
    int unlocks;
};
inline const Case kCases[] = {{&henna::kHand, &createActivity<Hand_Mehandi>, 4},
                              {&henna::kLeg, &createActivity<Leg_Mehandi>, 6}};
inline std::string caseName(const ::testing::TestParamInfo<Case>& info) { return info.param.variant->className; }

inline constexpr Vec2 kDone{585, 1075};
inline constexpr Vec2 kOnSkin{300, 600};  // a place on the hand and on the leg
inline constexpr int kRubsToRed = 150;    // lemon moves from a fresh design to red 150
inline constexpr int kPassesToWipe = 26;  // a drop at full opacity: 25 passes take it to 5, the next wipes it
// Finger places whose wiping boxes reach every check point of either variant.
inline constexpr Vec2 kWipeGrid[] = {{150, 450}, {350, 450}, {500, 450}, {150, 650}, {350, 650},
                                     {500, 650}, {150, 850}, {350, 850}, {500, 850}};
inline constexpr double kChooserOpen = 2.1;  // the strip has risen and scrolled back to design 1
inline constexpr double kConeUp = 1.1;       // from a chosen design until the cone waits at (300, 310)
inline constexpr double kPlateIn = 0.9;      // from the finished painting until the lemon plate is in
inline constexpr double kClothIn = 17.4;     // from the wash's start until the cloth is in the panel

class HennaPlayer : public ActivityPlayer<Henna_View> {
public:
    using ActivityPlayer::ActivityPlayer;

    const henna::Variant& variant() const { return view()->variant(); }
    engine::Sprite* mark(int i) const { return sprite("check_Marks[" + std::to_string(i) + "]"); }
    engine::Sprite* drop(int i) const { return sprite("water_Drops[" + std::to_string(i) + "]"); }
    int points() const { return variant().pointCount; }
    int paintCount() const { return int(world_.intState("paint_Count")); }
    int activeTool() const { return int(world_.intState("active_Tool")); }
    // Where the finger goes for the cone's paint to land on check point i.
    Vec2 paintFinger(int i) const {
        const kit::DesignPt p = variant().points[i];
        return Vec2{p.x, p.y} - henna::kStampOffset;
    }

    void openChooser() {
        tap(centre("panel_Tools[1]"));
        wait(kChooserOpen);
    }
    void chooseDesign(int k) {
        openChooser();
        tap(centre("design_Thumbs[" + std::to_string(k) + "]"));
        wait(kConeUp);
    }
    void takeCone() { down(centre("use_Tools[1]")); }
    // With the cone held, paints onto check points from..to-1 in order.
    void paintPoints(int from, int to) {
        for (int i = from; i < to; ++i) move(paintFinger(i));
    }
    // Design k chosen and painted over the threshold; the plate is in.
    void paintDesign(int k = 1) {
        chooseDesign(k);
        takeCone();
        paintPoints(0, variant().threshold + 1);
        up(paintFinger(variant().threshold));
        wait(kPlateIn);
    }
    void takeLemon() { down(centre("lemon_Pieces[0]")); }
    // Rubs until the wash begins, then waits for the cloth.
    void rubLemon() {
        takeLemon();
        jiggle(kOnSkin, kRubsToRed + 1);
        up(kOnSkin);
        wait(kClothIn);
    }
    void wipeAll() {
        down(centre("panel_Tools[3]"));
        for (Vec2 at : kWipeGrid) jiggle(at, kPassesToWipe);
        up(kWipeGrid[8]);
    }
    void playToDone() {
        paintDesign(1);
        rubLemon();
        wipeAll();
    }
};

}  // namespace henna_test
