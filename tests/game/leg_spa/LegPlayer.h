#pragma once
// Plays the leg spa by touches on the virtual clock: each gesture names the point a player's finger
// would use, from the scene's own layout, so that a test reads as a script.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "activities/leg_spa/LegPositions.h"
#include "activities/leg_spa/LegTables.h"
#include "activities/leg_spa/Leg_Spa.h"
#include "core/Math.h"
#include "game/ActivityPlayer.h"
#include "game/scenes/ShellTestKit.h"
#include "scene/Sprite.h"

namespace leg_test {

using engine::Vec2;

inline constexpr Vec2 at(kit::DesignPt p) { return {p.x, p.y}; }
inline Vec2 foam(int m) { return at(leg::kFoamAt[m - 1]); }
inline Vec2 strip(int i) { return at(leg::kWaxStripAt[i - 1]); }
inline Vec2 cream(int k) { return at(leg::kCreamAt[k - 1]); }

inline constexpr Vec2 kShowerTap{585, 770};  // the middle of the shower tap
inline constexpr Vec2 kDone{585, 1075};
// The wax is laid 70 left of and 80 above the finger; the tweezers' tip is 50 right of and 200 above it.
inline Vec2 waxFinger(int m) { return foam(m) + Vec2{70, -80}; }
inline Vec2 pluckFinger(int j) { return at(leg::kLongHairAt[j - 1]) - Vec2{50, 200}; }
// The towel's wide box: the first two places reach 25 drops between them, the third one more.
inline constexpr Vec2 kTowelA{105, 580}, kTowelB{275, 600}, kTowelOneMore{290, 350};
// Fingers whose 100-unit square reaches one cream drop each (its lower-left corner is the finger).
inline constexpr Vec2 kTubeAt[3] = {{0, 0}, {230, 590}, {390, 560}};
inline constexpr int kMovesToFoam = 26;    // a foam mark from nothing
inline constexpr int kMovesToWipe = 86;    // a drop at full opacity
inline constexpr int kMovesToRubIn = 251;  // a cream patch from nothing
// Time from a step's end until the next step's tool is in place and its hint has freed the touch lock.
inline constexpr double kNextStepReady = 2.6;
inline constexpr double kShowerReady = 17.1;
inline constexpr double kNextStripReady = 1.1;
inline constexpr double kTubeAgainReady = 4.1;

class LegPlayer : public PanelToolPlayer<Leg_Spa> {
public:
    using PanelToolPlayer::PanelToolPlayer;

    int count() const { return int(world_.intState("clean_Count")); }

    // Soaps mark after mark until the step ends.
    void soap() {
        take(1);
        for (int m = 1; m <= leg::kFoamMarks && step() == 1; ++m)
            while (step() == 1 && numbered("foam_Marks", m)->tag() != 10) move(foam(m));
        up(foam(1));
    }
    void dry() {
        take(2);
        jiggle(kTowelA, kMovesToWipe);
        jiggle(kTowelB, kMovesToWipe);
        jiggle(kTowelOneMore, kMovesToWipe);
        up(kTowelOneMore);
    }
    void pluck() {
        take(3);
        for (int j = 1; j <= leg::kLongHairs; ++j) move(pluckFinger(j));
        up(pluckFinger(leg::kLongHairs));
    }
    // Lays wax over marks first..last, one move each.
    void wax(int first = 1, int last = leg::kFoamMarks) {
        take(4);
        for (int m = first; m <= last; ++m) move(waxFinger(m));
        up(waxFinger(last));
    }
    // Takes a strip from the box and presses it on at `where`.
    void placeStrip(Vec2 where) {
        take(5);
        move(where);
        up(where);
    }
    void placeStrips() {
        for (int i = 1; i <= leg::kPatches; ++i) {
            placeStrip(strip(i));
            wait(i < leg::kPatches ? kNextStripReady : 0);
        }
    }
    void rip(int i) { tap(strip(i)); }
    void squeeze(int k) {
        take(6);
        move(kTubeAt[k]);
        up(kTubeAt[k]);
    }
    void rubIn(int k, int moves = kMovesToRubIn) {
        down(cream(k));
        jiggle(cream(k), moves);
        up(cream(k));
    }
    void shower() { tap(kShowerTap); }
};

// One beat of the level: how long the player waits for the step to be ready, what they do, and the step
// the scene must be in afterwards.
struct Beat {
    const char* what;
    double ready;
    std::function<void(LegPlayer&)> play;
    int stepAfter;
};

// The whole level, step by step, as a player would go through it.
inline const std::vector<Beat>& wholeLevel() {
    static const std::vector<Beat> beats = {
        {"soap the legs", kNextStepReady, [](LegPlayer& p) { p.soap(); }, 2},
        {"shower", kNextStepReady, [](LegPlayer& p) { p.shower(); }, 3},
        {"dry the drops", kShowerReady, [](LegPlayer& p) { p.dry(); }, 4},
        {"pluck the long hairs", kNextStepReady, [](LegPlayer& p) { p.pluck(); }, 5},
        {"lay the wax", kNextStepReady, [](LegPlayer& p) { p.wax(); }, 6},
        {"press the strips on", kNextStepReady, [](LegPlayer& p) { p.placeStrips(); }, 7},
        {"rip the strips off", kNextStepReady,
         [](LegPlayer& p) {
             for (int i : {3, 1, 4, 2}) p.rip(i);
         },
         8},
        {"cream on both patches", kNextStepReady,
         [](LegPlayer& p) {
             p.squeeze(1);
             p.wait(kTubeAgainReady);
             p.squeeze(2);
             p.wait(leg::kDropCheckDelay);
         },
         9},
        {"rub the cream in", kNextStepReady, [](LegPlayer& p) { p.rubIn(1), p.rubIn(2); }, 10},
        {"final shower", kNextStepReady, [](LegPlayer& p) { p.shower(); }, 11},
    };
    return beats;
}

inline void play(LegPlayer& player, const Beat& beat) {
    player.wait(beat.ready);
    beat.play(player);
}

// Plays from the start of the scene until step `last` has begun (its entry may still be pending).
inline void playUntil(LegPlayer& player, int last) {
    for (const Beat& beat : wholeLevel()) {
        if (player.step() >= last) break;
        play(player, beat);
        ASSERT_EQ(player.step(), beat.stepAfter) << beat.what;
    }
}

}  // namespace leg_test
