/*
 * Drives the face spa scene with simulated touches and checks after how many moves a tool's work
 * counts as done. A test plays up to a step, takes a tool, moves it, and reads the outcome by name
 * from the scene's state and nodes. Progress lives in counters such as clean_Count and in node
 * tags and opacities, so moves are counted exactly.
 */
#include <gtest/gtest.h>

#include "activities/ActivityTable.h"
#include "activities/face_spa/Spa_View.h"
#include "game/face_spa/SpaPlayer.h"
#include "render/RenderBackend.h"

namespace {

using namespace spa_test;

class SpaToolsTest : public ::testing::Test {
protected:
    // Declared before player, because members are built in this order and player takes a reference
    // to world.
    ShellWorld world{&createActivity<Spa_View>};
    SpaPlayer player{world};
    engine::Node* node(const std::string& name) { return world.node(name); }
    int64_t state(const char* key) { return world.intState(key); }
    std::string drop(int i) { return "water_Drops[" + std::to_string(i) + "]"; }
    // A running total, so tests compare the values before and after a move.
    uint64_t quadsSubmitted() { return world.director().renderer().backend().stats().commands; }
};

TEST_F(SpaToolsTest, MaskFinishesOnTheEighteenthCheckPointAndCoverageSurvivesARelease) {
    player.playUntil(2);
    player.ready();
    player.take(2);
    for (int i = 1; i <= 8; ++i) player.move(kCheckPoints[i]);
    player.up(kCheckPoints[8]);
    int64_t held = state("clean_Count");
    EXPECT_GE(held, 8);
    EXPECT_FALSE(world.boolState("touch_Lock"));

    player.take(2);
    EXPECT_EQ(state("clean_Count"), held) << "taking the tool again continues the mask";
    // One move may cover several points, so the loop goes by the count and stops one short of the
    // eighteen that finish the mask.
    int next = 9;
    while (state("clean_Count") < 17 && next <= 20) player.move(kCheckPoints[next++]);
    ASSERT_EQ(state("clean_Count"), 17);
    EXPECT_EQ(player.step(), 2);
    EXPECT_EQ(node("shower_Switch")->tag(), 0) << "the shower stays unarmed until the mask is on";
    int covered = 0;
    // Tag 10 marks a covered point; each comparison adds 0 or 1, so the sum must agree with
    // clean_Count.
    for (int i = 1; i <= 20; ++i) covered += node("check_Marks[" + std::to_string(i) + "]")->tag() == 10;
    EXPECT_EQ(covered, 17);

    player.move(kCheckPoints[next]);
    EXPECT_EQ(player.step(), 3) << "the eighteenth point finishes the mask";
    EXPECT_EQ(state("clean_Count"), 0);
    EXPECT_EQ(state("active_Tool"), 0);
    EXPECT_EQ(node("shower_Switch")->tag(), 10);
    EXPECT_EQ(node("use_Tools[2]")->position().x, 100000);
    EXPECT_TRUE(world.boolState("touch_Lock")) << "tools wait for the next hint";
}

// Tapping the shower at once after the mask must not leave the mask tool over the drying tool.
TEST_F(SpaToolsTest, ShowerTappedAtOnceAfterTheMaskStillClearsThePanel) {
    player.playUntil(4);
    world.wait(0.2);
    EXPECT_LT(player.view()->panelTool(2)->position().x, 0) << "the mask tool has left the panel";
    player.ready();
    player.take(3);
    EXPECT_EQ(state("active_Tool"), 3);
}

TEST_F(SpaToolsTest, MovesOfTwoUnitsOrLessPaintNothingButStillCount) {
    player.playUntil(2);
    player.ready();
    player.take(2);
    const Vec2 from = kCheckPoints[13], to = kCheckPoints[14];  // nothing else lies between them
    player.move(from);
    ASSERT_EQ(state("clean_Count"), 1);
    world.wait(1.1);  // the rubbing sound may start again
    world.effects();
    uint64_t before = quadsSubmitted();
    // Each pass moves exactly two units on from the last touch, the longest move that still paints
    // nothing.
    for (float y = from.y + 2; y <= to.y; y += 2) player.move({from.x, y});
    EXPECT_EQ(quadsSubmitted(), before) << "no stamp was drawn";
    EXPECT_FALSE(contains(world.effects(), "blue mask.mp3"));
    EXPECT_EQ(state("clean_Count"), 2) << "check point 14 counts all the same";

    player.move({to.x + 3, to.y});
    EXPECT_EQ(quadsSubmitted(), before + 3) << "three units, three stamps";
    EXPECT_TRUE(contains(world.effects(), "blue mask.mp3"));
}

// Each move over a drop takes 3 off its opacity: 255 - 85 x 3 = 0. Reaching 0 does not wipe it
// yet; the next move sets tag 10 and counts the point.
TEST_F(SpaToolsTest, DropAtFullOpacityIsWipedOnThe86thMoveOverIt) {
    player.playUntil(4);
    player.ready();
    ASSERT_EQ(node(drop(1))->opacity(), 255);
    player.take(3);
    player.jiggle(kDryLeft, 85);
    EXPECT_EQ(node(drop(1))->opacity(), 0);
    EXPECT_NE(node(drop(1))->tag(), 10);
    EXPECT_EQ(state("clean_Count"), 0);
    player.jiggle(kDryLeft, 1);
    EXPECT_EQ(node(drop(1))->tag(), 10);
    EXPECT_EQ(state("clean_Count"), 10) << "all ten points under the sponge";
    EXPECT_EQ(node(drop(10))->opacity(), 255) << "a point out of reach keeps its drop";
}

// Opacity is 8-bit: a step of 3 from a low value stops at 0 instead of wrapping to nearly opaque.
TEST_F(SpaToolsTest, LoweringALowOpacityStopsAtZero) {
    struct Case {
        int start, after;
    };
    // One move takes off 3, so 4 leaves 1 and the rest end at 0. Plain 8-bit arithmetic would turn
    // 1 into 254.
    const Case cases[] = {{1, 0}, {2, 0}, {3, 0}, {4, 1}};
    player.playUntil(4);
    player.ready();
    // Drops 1, 2, 3 and 5 all lie under the sponge at the left place.
    const int drops[] = {1, 2, 3, 5};
    for (int i = 0; i < 4; ++i) node(drop(drops[i]))->setOpacity(cases[i].start);
    player.take(3);
    player.move(kDryLeft);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(node(drop(drops[i]))->opacity(), cases[i].after) << cases[i].start;
}

// A hair needs one move fewer than a drop: 255 - 84 x 3 = 3, and the 85th move both brings it to 0
// and finishes it.
TEST_F(SpaToolsTest, TweezersFinishAHairOnThe85thMoveAndTheStepAfterBoth) {
    player.playUntil(10);
    player.ready();
    player.take(8);
    player.jiggle(kBrowLeft, 84);
    EXPECT_EQ(node("brow_Hairs[0]")->opacity(), 3);
    EXPECT_EQ(state("brow_Count"), 0);
    player.jiggle(kBrowLeft, 1);
    EXPECT_EQ(node("brow_Hairs[0]")->tag(), 10);
    EXPECT_EQ(state("brow_Count"), 5);
    EXPECT_EQ(node("brow_Hairs[1]")->opacity(), 255) << "the right hair is out of reach";

    player.jiggle(kBrowRight, 85);
    EXPECT_EQ(player.step(), 11);
    EXPECT_EQ(state("active_Tool"), 0);
    EXPECT_FALSE(world.boolState("touch_Lock"));
}

// The remover finishes its step once: taken again before it leaves the panel, it cannot skip a step.
TEST_F(SpaToolsTest, DarkCircleRemoverTakenAgainAfterItsStepDoesNotSkipTheNext) {
    player.playUntil(11);
    player.ready();
    player.removeCircles();
    ASSERT_EQ(player.step(), 12);
    EXPECT_EQ(node("eye_Shadows[0]")->opacity(), 0);
    player.take(9);
    ASSERT_EQ(state("active_Tool"), 9);
    // The left circle is already at opacity 0, so these moves work on one that is done.
    player.jiggle(kCircleLeft, 3);
    EXPECT_EQ(player.step(), 12);
}

// The target's tag holds the count and runs one behind the hits: 100 hits give 99, 101 more give
// 200, and hit 202 ends the step and sets 255.
TEST_F(SpaToolsTest, DryerAndSprayFinishOnThe202ndHitAndKeepTheirCountOverARelease) {
    struct Case {
        int tool;
        const char* target;
        int stepAfter;
    };
    player.playUntil(15);
    // The order matters: the dryer's end brings step 16, in which the spray is used.
    for (Case c : {Case{11, "face_Mask", 16}, Case{12, "char_Sprite", 17}}) {
        player.ready();
        player.take(c.tool);
        player.jiggle(kBlowAt, 100);
        player.up(kBlowAt);
        EXPECT_EQ(node(c.target)->tag(), 99) << c.target;
        player.take(c.tool);
        player.jiggle(kBlowAt, 101);
        EXPECT_EQ(node(c.target)->tag(), 200) << c.target;
        EXPECT_EQ(player.step(), c.stepAfter - 1);
        player.jiggle(kBlowAt, 1);
        EXPECT_EQ(player.step(), c.stepAfter) << c.target;
        EXPECT_EQ(node(c.target)->tag(), 255);
        player.up(kBlowAt);
    }
}

}  // namespace
