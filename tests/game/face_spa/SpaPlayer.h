#pragma once
// Plays the face spa by touches on the virtual clock: each gesture names the point a player's finger
// would use, from the scene's own layout, so that a test reads as a script.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "activities/face_spa/Spa_View.h"
#include "core/Math.h"
#include "game/ActivityPlayer.h"
#include "game/scenes/ShellTestKit.h"
#include "scene/RenderTexture.h"
#include "scene/Sprite.h"

namespace spa_test {

using engine::Vec2;

// Where the player touches (design points).
inline constexpr Vec2 kShowerTap{585, 840};  // the middle of the shower tap
inline constexpr Vec2 kDone{585, 1085};
inline constexpr Vec2 kThumbs[10] = {{0, 0},     {143, 870}, {323, 870}, {498, 870}, {143, 652},
                                     {323, 652}, {498, 652}, {143, 406}, {323, 406}, {498, 406}};
// Two places for the drying sponge that between them reach 18 of the 20 check points.
inline constexpr Vec2 kDryLeft{250, 700};
inline constexpr Vec2 kDryRight{390, 800};
// Fingers that put the tweezers' tip on each stray hair and the roller on each dark circle.
inline constexpr Vec2 kBrowLeft{180, 635}, kBrowRight{347, 631};
inline constexpr Vec2 kCircleLeft{226, 549}, kCircleRight{398, 548};
// A finger that holds the dryer's air on the face.
inline constexpr Vec2 kBlowAt{320, 500};
inline constexpr int kMovesToWipe = 86;   // a drop at full opacity
inline constexpr int kMovesToPluck = 85;  // a hair or dark circle at full opacity
inline constexpr int kMovesToBlow = 202;
// Time from a step's end until its successor's hint has released the touch lock.
inline constexpr double kNextStepReady = 2.6;
inline constexpr double kShowerReady = 17.1;

// The check points in the order the painting finger visits them.
inline const engine::Vec2 kCheckPoints[21] = {{0, 0},     {257, 576}, {222, 618}, {184, 677}, {160, 744}, {216, 703},
                                              {257, 647}, {364, 570}, {412, 612}, {449, 675}, {472, 754}, {417, 695},
                                              {373, 663}, {316, 729}, {316, 814}, {257, 866}, {209, 898}, {322, 924},
                                              {396, 918}, {426, 865}, {338, 875}};

class SpaPlayer : public PanelToolPlayer<Spa_View> {
public:
    using PanelToolPlayer::PanelToolPlayer;

    // Step 1: opens the picker, waits for it, picks towel n.
    void chooseTowel(int n) {
        tap(toolAt(1));
        wait(0.6);
        tap(kThumbs[n]);
    }
    // Paints mask tool k over the first `points` check points, the finger offset so the brush lands on them.
    void paintMask(int k, int points = 20) {
        Vec2 offset = k == 2 ? Vec2{0, 0} : Vec2{50, -100};
        take(k);
        for (int i = 1; i <= points; ++i) move(kCheckPoints[i] + offset);
        up(kCheckPoints[points] + offset);
    }
    void dry() {
        take(3);
        jiggle(kDryLeft, kMovesToWipe);
        jiggle(kDryRight, kMovesToWipe);
        up(kDryRight);
    }
    void pluck() {
        take(8);
        jiggle(kBrowLeft, kMovesToPluck);
        jiggle(kBrowRight, kMovesToPluck);
        up(kBrowRight);
    }
    void removeCircles() {
        take(9);
        jiggle(kCircleLeft, kMovesToPluck);
        jiggle(kCircleRight, kMovesToPluck);
        up(kCircleRight);
    }
    void blow(int k) {
        take(k);
        jiggle(kBlowAt, kMovesToBlow);
        up(kBlowAt);
    }
    // Plays from the start of the scene until step `last` has begun (its entry may still be pending).
    void playUntil(int last);
    // Waits until the current step's tool is in the panel and its hint has released the touch lock.
    void ready() { wait(afterShower_ ? kShowerReady : kNextStepReady); }

private:
    bool afterShower_ = false;
};

// One beat of the level: what the player does, and the step the scene must be in afterwards.
struct Beat {
    const char* what;
    std::function<void(SpaPlayer&)> play;
    int stepAfter;
};

// The whole level, step by step, as a player would go through it.
inline const std::vector<Beat>& wholeLevel() {
    static const std::vector<Beat> beats = {
        {"wait for the towel hint", [](SpaPlayer& p) { p.wait(2.6); }, 1},
        {"pick towel 3", [](SpaPlayer& p) { p.chooseTowel(3); }, 2},
        {"paint the first mask", [](SpaPlayer& p) { p.wait(kNextStepReady), p.paintMask(2); }, 3},
        {"shower", [](SpaPlayer& p) { p.tap(kShowerTap); }, 4},
        {"dry the drops", [](SpaPlayer& p) { p.wait(kShowerReady), p.dry(); }, 5},
        {"paint the second mask", [](SpaPlayer& p) { p.wait(kNextStepReady), p.paintMask(4); }, 6},
        {"shower", [](SpaPlayer& p) { p.tap(kShowerTap); }, 7},
        {"paint the third mask", [](SpaPlayer& p) { p.wait(kShowerReady), p.paintMask(7); }, 8},
        {"shower", [](SpaPlayer& p) { p.tap(kShowerTap); }, 9},
        {"dry the drops", [](SpaPlayer& p) { p.wait(kShowerReady), p.dry(); }, 10},
        {"pluck both stray hairs", [](SpaPlayer& p) { p.wait(kNextStepReady), p.pluck(); }, 11},
        {"roll away the dark circles", [](SpaPlayer& p) { p.wait(kNextStepReady), p.removeCircles(); }, 12},
        {"paint the fourth mask", [](SpaPlayer& p) { p.wait(kNextStepReady), p.paintMask(10); }, 13},
        {"shower", [](SpaPlayer& p) { p.tap(kShowerTap); }, 14},
        {"dry the drops", [](SpaPlayer& p) { p.wait(kShowerReady), p.dry(); }, 15},
        {"blow-dry the face", [](SpaPlayer& p) { p.wait(kNextStepReady), p.blow(11); }, 16},
        {"spray the face", [](SpaPlayer& p) { p.wait(kNextStepReady), p.blow(12); }, 17},
    };
    return beats;
}

inline void SpaPlayer::playUntil(int last) {
    for (const Beat& beat : wholeLevel()) {
        if (step() >= last) break;
        beat.play(*this);
        ASSERT_EQ(step(), beat.stepAfter) << beat.what;
        afterShower_ = std::string(beat.what) == "shower";
    }
}

}  // namespace spa_test
