/*
 * Drives the leg spa scene with scripted touches and checks the step number, opacities, tags and
 * positions that result. Most tests use playUntil to reach a step, wait until that step is ready,
 * and then make single moves around a threshold to pin the exact move that changes something.
 * Since a step's number changes about a second before its entry work runs, the last tests act
 * inside that gap on purpose. Tag 10 marks an item as finished or armed, and x 100000 is where
 * hidden items are parked.
 */
#include "activities/leg_spa/Leg_Spa.h"

#include <gtest/gtest.h>

#include <string>

#include "activities/ActivityTable.h"
#include "activities/leg_spa/LegTables.h"
#include "game/leg_spa/LegPlayer.h"
#include "scene/RenderTexture.h"
#include "scenes/Level_Screen.h"
#include "widget/ScrollView.h"

namespace {

using namespace leg_test;

// Gives each test a fresh world with the scene already started. The player is built from the
// world, so world must stay declared first. Item numbers start at 1, as in the dumped member
// names.
class LegSpaTest : public ::testing::Test {
protected:
    ShellWorld world{&createActivity<Leg_Spa>};
    LegPlayer player{world};
    engine::Node* node(const std::string& name) { return world.node(name); }
    engine::Sprite* item(const std::string& member, int i) { return player.numbered(member, i); }
    int state(const std::string& key) { return int(world.intState(key)); }
};

// Plays the ten beats without a break, then checks both sides of the 15 second mark: nothing at
// 14.9 s, the button and its sound at 15.0 s. Level five is unlocked by the tap on the button.
TEST_F(LegSpaTest, WholeLevelByTouchesShowsDoneFifteenSecondsAfterTheFinalShowerAndUnlocksLevelFive) {
    ASSERT_FALSE(world.store().getBool("Level_Lock_5"));
    for (const Beat& beat : wholeLevel()) {
        play(player, beat);
        ASSERT_EQ(player.step(), beat.stepAfter) << beat.what;
    }
    EXPECT_EQ(item("cream_Spots", 1)->opacity(), 255) << "the cream is rubbed in before the final wash";
    // The result is dropped on purpose: this clears the sounds of the level so far, so that the
    // checks below see only what plays during the final wash.
    world.effects();
    world.wait(14.9);
    EXPECT_FALSE(node("done_Button")->isVisible());
    EXPECT_FALSE(contains(world.effects(), "particle 2.mp3"));
    world.wait(0.1);
    EXPECT_TRUE(node("done_Button")->isVisible());
    EXPECT_TRUE(contains(world.effects(), "particle 2.mp3"));
    EXPECT_EQ(item("cream_Spots", 1)->opacity(), 0) << "the final wash takes the cream off";

    player.tap(kDone);
    EXPECT_TRUE(world.store().getBool("Level_Lock_5"));
    world.wait(0.6);
    EXPECT_EQ(world.sceneClass(), "Level_Screen");
    EXPECT_EQ(LevelRateCount, 1);
}

TEST(LegSpaRouteTest, TheLevelScreenStartsTheLegSpaForAnUnlockedLevelFour) {
    ShellWorld world([] {
        // The lock is set inside the factory, before the screen is created, so that the screen is
        // built with level four already open.
        engine::Director::get().store().setBool("Level_Lock_4", true);
        return Level_Screen::createScene();
    });
    world.wait(1.6);  // the loading overlay
    auto* screen = world.layer<Level_Screen>();
    engine::Sprite* button = screen->levelButton(4);
    // Scrolls the button to the middle of the list so that the tap can reach it. With a button at
    // y 900 in a view 800 high, the offset is -(900 - 400) = -500, which shows the button at 400.
    screen->levelList()->setContentOffset({0, -(button->position().y - screen->levelList()->viewSize().height / 2)});
    world.tapNode(button);
    world.wait(0.7);
    EXPECT_EQ(world.sceneClass(), "Leg_Spa");
    EXPECT_EQ(world.intState("spa_Step"), 1);
}

TEST_F(LegSpaTest, EveryStepPointsItsHintAndSlidesItsToolIn) {
    // Hint mode and the tool in the panel once each step is ready (0: none).
    struct Ready {
        int step, hint, tool;
    };
    // One row for each step from 1 to 10, in the order of wholeLevel(), because the loop finds a
    // step's beat at index step - 1.
    const Ready ready[] = {{1, 1, 1}, {2, 2, 0}, {3, 1, 2}, {4, 3, 3}, {5, 1, 4},
                           {6, 4, 5}, {7, 5, 0}, {8, 4, 6}, {9, 8, 0}, {10, 2, 0}};
    for (const Ready& r : ready) {
        const Beat& beat = wholeLevel()[size_t(r.step - 1)];
        // The wait and the play of a beat are split here, unlike in play(), so that the checks
        // fall when the step is ready but not yet touched.
        player.wait(beat.ready);
        ASSERT_EQ(player.step(), r.step);
        EXPECT_EQ(state("hint_Mode"), r.hint) << "step " << r.step;
        EXPECT_LT(node("hint_Hand")->position().x, 10000) << "step " << r.step << " shows its hint";
        EXPECT_FALSE(world.boolState("touch_Lock")) << "step " << r.step;
        for (int k = 1; k <= 6; ++k) {
            const float x = player.view()->panelTool(k)->position().x;
            // A tool counts as in the panel when its x lies between 0 and 640. Waiting tools stand
            // to the right and used ones to the left, so a row with tool 0 requires all six to be
            // outside.
            EXPECT_EQ(x > 0 && x < 640, k == r.tool) << "tool " << k << " in step " << r.step;
        }
        beat.play(player);
        ASSERT_EQ(player.step(), beat.stepAfter) << beat.what;
    }
}

TEST_F(LegSpaTest, SoapEndsOnTheTwentyFifthFullFoamMarkAndAFreshMarkTakesTwentySixMoves) {
    // Fingers whose soap box meets one foam mark only; marks 8, 9, 10, 13, 15, 17 and 20 have none.
    const std::pair<int, Vec2> alone[] = {
        {1, {130, 402}},  {2, {235, 402}},  {3, {128, 457}},  {4, {233, 507}},  {5, {140, 563}},  {6, {285, 513}},
        {7, {144, 616}},  {11, {136, 625}}, {12, {168, 730}}, {14, {214, 784}}, {16, {320, 757}}, {18, {412, 670}},
        {19, {297, 550}}, {21, {443, 621}}, {22, {476, 576}}, {23, {322, 508}}, {24, {337, 463}}, {25, {482, 533}},
        {26, {495, 489}}, {27, {360, 418}}, {28, {388, 376}}, {29, {494, 383}}};
    world.wait(kNextStepReady);
    player.take(1);
    // Each move adds 10 to the opacity: 25 moves give 250, and the 26th is capped at 255. Only
    // that last move counts the mark.
    player.jiggle(alone[0].second, kMovesToFoam - 1);
    EXPECT_EQ(item("foam_Marks", 1)->opacity(), 250);
    EXPECT_EQ(player.count(), 0);
    player.jiggle(alone[0].second, 1);
    EXPECT_EQ(item("foam_Marks", 1)->opacity(), 255);
    EXPECT_EQ(player.count(), 1);

    // The marks without a place of their own first (neighbours may fill with them), then one at a time.
    for (int m : {8, 9, 10, 13, 15, 17, 20})
        while (item("foam_Marks", m)->tag() != 10) player.move(foam(m));
    ASSERT_LT(player.count(), 24);
    size_t next = 1;
    // Each finger place here fills one mark at most, so the count cannot jump past 24. Marks
    // already filled by their neighbours cost no moves. The search starts at 1 because entry 0 was
    // filled above, and next ends on the first entry not yet tried.
    for (; player.count() < 24; ++next)
        while (item("foam_Marks", alone[next].first)->tag() != 10) player.move(alone[next].second);
    ASSERT_EQ(player.count(), 24);
    EXPECT_EQ(player.step(), 1) << "24 full marks are one short";
    EXPECT_NE(node("shower_Switch")->tag(), 10);

    while (item("foam_Marks", alone[next].first)->tag() != 10) {
        ASSERT_EQ(player.step(), 1);
        player.move(alone[next].second);
    }
    EXPECT_EQ(player.step(), 2);
    EXPECT_EQ(node("shower_Switch")->tag(), 10) << "the shower is armed";
    // Ending the step sets the count back to 0 for the next tool and fills the marks that were
    // never completed.
    EXPECT_EQ(player.count(), 0);
    for (int m = 1; m <= leg::kFoamMarks; ++m) EXPECT_EQ(item("foam_Marks", m)->opacity(), 255) << m;
}

TEST_F(LegSpaTest, TowelNeedsTwentySixWipedDropsAndTheWaxTwentySixMarks) {
    playUntil(player, 3);
    player.wait(kShowerReady);
    player.take(2);
    player.jiggle(kTowelA, kMovesToWipe);
    player.jiggle(kTowelB, kMovesToWipe);
    EXPECT_EQ(player.count(), 25);
    // One move short of the full wipe. This fits a fall of 3 a move, 85 x 3 = 255: the drop is
    // then at 0, but it takes one more move to count it and end the step.
    player.jiggle(kTowelOneMore, kMovesToWipe - 1);
    EXPECT_EQ(player.step(), 3) << "the 27th drop is at 0 but not yet counted";
    player.jiggle(kTowelOneMore, 1);
    EXPECT_EQ(player.step(), 4);
    player.up(kTowelOneMore);
    for (int m = 1; m <= leg::kFoamMarks; ++m) EXPECT_EQ(item("water_Drops", m)->opacity(), 0) << m;

    player.wait(kNextStepReady), player.pluck();
    ASSERT_EQ(player.step(), 5);
    player.wait(kNextStepReady);
    player.take(4);
    // Wax needs a single move for each mark, so the count follows m exactly and the 26th mark ends
    // the step with three still bare.
    for (int m = 1; m <= 25; ++m) player.move(waxFinger(m));
    EXPECT_EQ(player.count(), 25);
    EXPECT_EQ(player.step(), 5);
    player.move(waxFinger(26));
    EXPECT_EQ(player.step(), 6);
    EXPECT_EQ(node("shower_Switch")->tag(), 10) << "the shower is armed again";
}

TEST_F(LegSpaTest, APluckedHairStaysCountedWhenTheTweezersPassAgain) {
    playUntil(player, 4);
    player.wait(kNextStepReady);
    player.take(3);
    player.move(pluckFinger(1));
    // A second pass one unit to the side. Counted twice, hair 1 would end the step at the fifth
    // hair; uncounted, it would keep the sixth from ending it. Both are checked below.
    player.move(pluckFinger(1) + Vec2{1, 0});
    EXPECT_EQ(player.count(), 1);
    for (int j = 2; j <= 5; ++j) player.move(pluckFinger(j));
    EXPECT_EQ(player.step(), 4);
    player.move(pluckFinger(6));
    EXPECT_EQ(player.step(), 5);
}

TEST_F(LegSpaTest, AStripIsPlacedOnlyAtTheNextExpectedPlace) {
    playUntil(player, 6);
    player.wait(kNextStepReady);
    player.take(5);
    EXPECT_EQ(state("hint_Mode"), leg::kHintStrip);
    EXPECT_EQ(node("hint_Hand")->position(), strip(1) + Vec2(-100, -25)) << "the hand beside the first strip";
    EXPECT_FLOAT_EQ(node("hint_Hand")->rotation(), -90);
    // stripCount holds the number of the next place to fill, 1 at this point, so passing over
    // places 2 and 3 with the strip in hand must leave nothing behind.
    player.move(strip(2));
    player.move(strip(3));
    EXPECT_FALSE(item("wax_Strips", 2)->isVisible());
    EXPECT_FALSE(item("wax_Strips", 3)->isVisible());
    EXPECT_EQ(player.view()->stripCount(), 1);
    // 49 units off on both axes is just inside the 50 unit reach, so the strip is accepted without
    // being exactly on its place.
    player.move(strip(1) + Vec2{49, -49});
    EXPECT_TRUE(item("wax_Strips", 1)->isVisible()) << "the squares meet within 50 units";
    EXPECT_EQ(player.view()->stripCount(), 2);
    player.up(strip(1));
    for (int i = 2; i <= 4; ++i) {
        player.wait(kNextStripReady);
        player.placeStrip(strip(i));
    }
    EXPECT_EQ(player.step(), 7);
    for (int i = 1; i <= 4; ++i) EXPECT_EQ(item("wax_Strips", i)->tag(), 10) << "strip " << i << " is ready to rip";
}

// Each order needs its own world, since ripping cannot be undone within a level.
TEST(LegSpaStripsTest, StripsComeOffInAnyOrderAndEachRedPatchShowsWhenItsPairIsOff) {
    const int orders[][4] = {{1, 2, 3, 4}, {4, 3, 2, 1}, {2, 4, 1, 3}, {3, 1, 4, 2}};
    for (const auto& order : orders) {
        ShellWorld world{&createActivity<Leg_Spa>};
        LegPlayer player{world};
        playUntil(player, 7);
        player.wait(kNextStepReady);
        bool off[5] = {};
        for (int n = 0; n < 4; ++n) {
            const int i = order[n];
            ASSERT_EQ(player.step(), 7);
            player.rip(i);
            off[i] = true;
            EXPECT_EQ(player.numbered("wax_Strips", i)->position().x, 100000) << "strip " << i;
            EXPECT_EQ(player.numbered("leg_Hair", i)->position().x, 100000) << "hair under strip " << i;
            // Strips 1 and 2 cover the first red patch, 3 and 4 the second. In the order 2, 4, 1,
            // 3 neither shows after two rips, the first appears with strip 1 and the second with
            // strip 3.
            EXPECT_EQ(player.numbered("pain_Marks", 1)->opacity(), off[1] && off[2] ? 255 : 0) << "after " << i;
            EXPECT_EQ(player.numbered("pain_Marks", 2)->opacity(), off[3] && off[4] ? 255 : 0) << "after " << i;
            if (n < 3) {
                // While ripping, the count goes up by one for each strip, whichever it was: 2, 3,
                // then 4.
                EXPECT_EQ(player.view()->stripCount(), n + 2);
            }
        }
        EXPECT_EQ(player.step(), 8) << "the fourth strip ends the step";
    }
}

TEST_F(LegSpaTest, TubeIsRefusedOnTheSecondPatchBeforeTheFirstIsFullAndOnAFullPatch) {
    playUntil(player, 8);
    player.wait(kNextStepReady);
    player.take(6);
    EXPECT_EQ(state("hint_Mode"), leg::kHintCreamOne);
    EXPECT_EQ(node("hint_Hand")->position(), Vec2(144, 603));
    // The tube stays in hand when a patch refuses it, so activeTool is still 6 after the wait. An
    // accepted squeeze sets it to 0 at once, and the drop then fades in over time.
    player.move(kTubeAt[2]);
    player.wait(2.0);
    EXPECT_EQ(item("cream_Drops", 2)->opacity(), 0) << "patch 2 before patch 1";
    EXPECT_EQ(player.view()->activeTool(), 6);
    player.move(kTubeAt[1]);
    EXPECT_EQ(player.view()->activeTool(), 0);
    player.up(kTubeAt[1]);
    player.wait(0.8);
    EXPECT_EQ(item("cream_Drops", 1)->opacity(), 150);
    player.wait(0.8);
    EXPECT_EQ(item("cream_Drops", 1)->opacity(), 255);

    // 1.6 s of the delay have already passed in the two waits above, which leaves 2.5 s.
    player.wait(kTubeAgainReady - 1.6);
    EXPECT_EQ(player.step(), 8);
    EXPECT_EQ(state("hint_Mode"), leg::kHintTool) << "Drop_Chack points at the tube again";
    player.take(6);
    EXPECT_EQ(state("hint_Mode"), leg::kHintCreamTwo);
    EXPECT_EQ(node("hint_Hand")->position(), Vec2(299, 571));
    player.move(kTubeAt[1]);
    EXPECT_EQ(player.view()->activeTool(), 6) << "patch 1 is full";
    player.move(kTubeAt[2]);
    EXPECT_EQ(player.view()->activeTool(), 0);
    player.up(kTubeAt[2]);
    player.wait(2.5);
    EXPECT_EQ(player.step(), 9);
}

TEST_F(LegSpaTest, CreamRubbingCarriesAcrossTouchesUntilThePatchFinishesOnTheTwoHundredFiftyFirstMove) {
    playUntil(player, 9);
    player.wait(kNextStepReady);
    // One move changes the opacities by 1: after 100 moves the cream is at 100 and the red patch
    // at 255 - 100 = 155.
    player.rubIn(1, 100);
    EXPECT_EQ(item("cream_Spots", 1)->opacity(), 100);
    EXPECT_EQ(item("pain_Marks", 1)->opacity(), 155);
    // A later touch off the patch keeps it chosen; the finger comes back to it.
    player.down({100, 900});
    player.jiggle(cream(1), 150);
    EXPECT_EQ(item("cream_Spots", 1)->opacity(), 250);
    EXPECT_NE(item("cream_Spots", 1)->tag(), 10);
    // Move 100 + 150 + 1 = 251 finishes the patch, taking the cream from 250 straight to 255 and
    // clearing the red patch and the drop.
    player.move(cream(1));
    EXPECT_EQ(item("cream_Spots", 1)->tag(), 10);
    EXPECT_EQ(item("cream_Spots", 1)->opacity(), 255);
    EXPECT_EQ(item("pain_Marks", 1)->opacity(), 0);
    EXPECT_EQ(item("cream_Drops", 1)->opacity(), 0);
    EXPECT_EQ(player.view()->activeTool(), 0);
    player.up(cream(1));
    EXPECT_EQ(player.step(), 9) << "patch 2 is still to do";
    player.down(cream(1));
    EXPECT_EQ(player.view()->activeTool(), 0) << "a finished patch cannot be chosen again";
    player.up(cream(1));
    player.rubIn(2);
    EXPECT_EQ(player.step(), 10);
}

TEST_F(LegSpaTest, RubbingNeverWrapsAnOpacityRoundPastZero) {
    playUntil(player, 9);
    player.wait(kNextStepReady);
    item("pain_Marks", 1)->setOpacity(2);  // a red patch almost gone before the cream is rubbed in
    // The red patch goes 2, 1, 0 and must then stay at 0 for the other three moves. The drop, at
    // 255 - 5 = 250, shows that all five moves took effect.
    player.rubIn(1, 5);
    EXPECT_EQ(item("pain_Marks", 1)->opacity(), 0);
    EXPECT_EQ(item("cream_Drops", 1)->opacity(), 250);
}

// --- faults mended ----------------------------------------------------------------------------------

TEST_F(LegSpaTest, ShowerTappedBeforeItsStepHasEnteredStillTakesTheSoapOutOfThePanel) {
    world.wait(kNextStepReady);
    player.soap();
    ASSERT_EQ(player.step(), 2);
    player.shower();  // within the second before step 2's entry
    EXPECT_EQ(player.step(), 3);
    world.wait(kShowerReady);
    // The early tap moves the scene to step 3 before step 2's entry has run, so the soap must
    // leave the panel by some way other than that entry.
    EXPECT_LT(player.view()->panelTool(1)->position().x, 0) << "the soap has left the panel";
    player.take(2);
    EXPECT_EQ(player.view()->activeTool(), 2) << "the towel, not the soap, is under the finger";
    player.up(player.toolAt(2));
}

TEST_F(LegSpaTest, ShowerTappedBeforeItsHintCancelsTheHint) {
    world.wait(kNextStepReady);
    player.soap();
    world.wait(1.5);  // step 2 has entered; its hint is due at 2.0 s
    player.shower();
    // This runs to 2.5 s, past the 2.0 s at which the hint was due, so a hint left pending would
    // have shown the hand and opened the lock.
    world.wait(1.0);
    EXPECT_EQ(node("hint_Hand")->position().x, 100000);
    EXPECT_TRUE(world.boolState("touch_Lock")) << "no hint frees the tools during the wash";
}

TEST_F(LegSpaTest, ShowerOutsideTheWashStepsIsIgnoredAndTheFinalWashStillRuns) {
    // The wax step has already armed the switch for the final wash, so its tag alone cannot tell
    // whether a tap is due; the step has to decide.
    playUntil(player, 6);
    ASSERT_EQ(node("shower_Switch")->tag(), 10);
    world.effects();
    player.shower();
    world.wait(1.0);
    EXPECT_EQ(player.step(), 6);
    EXPECT_FALSE(contains(world.effects(), "shower_sound.mp3"));
    EXPECT_EQ(node("shower_Switch")->tag(), 10) << "still armed for the final wash";
    // Index 5 is the beat for step 6, the one the level is standing in. Playing on to the end
    // proves that the ignored tap did not use up the final wash.
    for (size_t b = 5; b < wholeLevel().size(); ++b) {
        play(player, wholeLevel()[b]);
        ASSERT_EQ(player.step(), wholeLevel()[b].stepAfter) << wholeLevel()[b].what;
    }
    world.wait(15.0);
    EXPECT_TRUE(node("done_Button")->isVisible());
}

TEST_F(LegSpaTest, StripsRippedBeforeTheRippingStepEntersStillEndItAndTakeTheBoxAway) {
    playUntil(player, 6);
    player.wait(kNextStepReady);
    player.placeStrips();
    ASSERT_EQ(player.step(), 7);
    player.rip(2);  // within the second before step 7's entry
    EXPECT_EQ(player.view()->stripCount(), 2);
    world.wait(1.0);
    EXPECT_EQ(player.view()->stripCount(), 1) << "the entry starts the hint at strip 1 again";
    // The count was set back to 1, so these rips and the next bring it only to 4, although four
    // strips are off by then. The step must therefore end on the strips really removed, not on
    // this count.
    for (int i : {1, 3}) player.rip(i);
    EXPECT_EQ(player.step(), 7);
    player.rip(4);
    EXPECT_EQ(player.step(), 8) << "the fourth strip off ends the step";

    // All four off before the entry: the strip box still leaves the panel for the tube.
    ShellWorld again{&createActivity<Leg_Spa>};
    LegPlayer fast{again};
    playUntil(fast, 6);
    fast.wait(kNextStepReady);
    fast.placeStrips();
    // Without any wait, all four rips land before step 7's entry, and the scene is at step 8 while
    // the strip box is still due to leave.
    for (int i : {1, 2, 3, 4}) fast.rip(i);
    EXPECT_EQ(fast.step(), 8);
    fast.wait(kNextStepReady);
    EXPECT_LT(fast.view()->panelTool(5)->position().x, 0);
    fast.take(6);
    EXPECT_EQ(fast.view()->activeTool(), 6);
}

}  // namespace
