// The henna on the hand and the leg, played by touches: choosing, painting, lemon, wash, drops, wiping, Done.
#include <gtest/gtest.h>

#include "activities/kit/Layout.h"
#include "activities/kit/Shower.h"
#include "core/Globals.h"
#include "game/henna/HennaPlayer.h"
#include "render/Texture.h"
#include "scenes/Level_Screen.h"
#include "widget/ScrollView.h"

namespace {

using namespace henna_test;
using engine::Sprite;

// Every TEST_P below runs once for the hand and once for the leg. Counts, thresholds and image
// names therefore come from the variant, while places shared by both scenes are written out as
// numbers.
class HennaTest : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        world = std::make_unique<ShellWorld>(GetParam().create);
        player = std::make_unique<HennaPlayer>(*world);
        // A fatal failure here in SetUp keeps the test body from running against the wrong scene.
        ASSERT_EQ(world->sceneClass(), GetParam().variant->className);
    }
    Sprite* sprite(const std::string& name) { return player->sprite(name); }
    std::string image(const std::string& name) { return sprite(name)->texture()->file(); }
    Vec2 at(const std::string& name) { return world->node(name)->position(); }

    std::unique_ptr<ShellWorld> world;
    // Declared after the world it plays on, so it is destroyed before that world.
    std::unique_ptr<HennaPlayer> player;
};

INSTANTIATE_TEST_SUITE_P(Variants, HennaTest, ::testing::ValuesIn(kCases), caseName);

TEST_P(HennaTest, PlaysFromTheStartToTheLevelScreenByTouchesAlone) {
    // The counter is a global that outlives a single test, so the test compares it with its value
    // at the start and not with a fixed number.
    const int counted = LevelRateCount;
    const std::string unlock = "Level_Lock_" + std::to_string(GetParam().unlocks);
    world->tap(kDone);
    EXPECT_FALSE(world->store().getBool(unlock)) << "the hidden Done button does not react";

    player->playToDone();
    ASSERT_TRUE(sprite("done_Button")->isVisible());
    world->tap(kDone);
    EXPECT_TRUE(world->store().getBool(unlock));
    EXPECT_FALSE(world->touchOn()) << "a second tap on Done is never delivered";
    world->wait(0.5);
    EXPECT_EQ(world->sceneClass(), "Level_Screen");
    EXPECT_EQ(LevelRateCount, counted + 1);
}

TEST_P(HennaTest, StartsWithDesignOneBelowTheBareSkinAndOnlyTheConeInThePanel) {
    const henna::Variant& v = *GetParam().variant;
    EXPECT_EQ(image("black_Layer"), kit::numbered(v.blackPattern, 1));
    EXPECT_EQ(sprite("black_Layer")->opacity(), 255);
    EXPECT_EQ(sprite("red_Layer")->opacity(), 0);
    EXPECT_EQ(sprite("lemon_Mask")->opacity(), 0);
    EXPECT_EQ(at("panel_Tools[1]"), (Vec2{330, 130}));
    EXPECT_GT(at("panel_Tools[2]").x, 640);
    EXPECT_GT(at("panel_Tools[3]").x, 640);
    EXPECT_LT(at("use_Tools[1]").y, 0);
    // Looks the marks up by name until one is not found. The total matches only if the names run
    // without a gap from 0 to pointCount - 1 and no further mark follows.
    int marks = 0;
    while (world->node("check_Marks[" + std::to_string(marks) + "]")) ++marks;
    EXPECT_EQ(marks, v.pointCount);
    EXPECT_EQ(at("check_Marks[0]"), (Vec2{v.points[0].x, v.points[0].y}));
}

// Exactly the threshold of covered marks is not yet the design; one more is.
TEST_P(HennaTest, PaintingCompletesOnTheMarkAfterTheThreshold) {
    const int threshold = GetParam().variant->threshold;
    player->chooseDesign(2);
    player->takeCone();
    ASSERT_EQ(player->activeTool(), 1);
    // Mark i is the only new one under the paint at step i, so the count must read i + 1 after
    // each move. A stamp that reached a neighbour as well would break this at once and shift the
    // moment of finishing.
    for (int i = 0; i < threshold; ++i) {
        player->move(player->paintFinger(i));
        ASSERT_EQ(player->paintCount(), i + 1) << "each move onto a new point covers that mark alone";
    }
    EXPECT_EQ(player->activeTool(), 1) << "the threshold itself does not finish";
    player->move(player->paintFinger(threshold - 1) + Vec2{0, 1});  // a move of 2 units or less covers nothing new
    EXPECT_EQ(player->paintCount(), threshold);
    // This is a long move, unlike the one before it, so the mark's earlier covering is what keeps
    // the count still.
    player->move(player->paintFinger(0));
    EXPECT_EQ(player->paintCount(), threshold) << "a covered mark never counts twice";

    // Takes the sounds played so far, so that free_roll.mp3 below has to come from the finishing
    // move.
    world->effects();
    player->move(player->paintFinger(threshold));
    // The count goes back to zero within the finishing move itself, so threshold + 1 can never be
    // read after it. Completion shows in the tool, the sound and the panel instead.
    EXPECT_EQ(player->paintCount(), 0);
    EXPECT_EQ(player->activeTool(), 0);
    EXPECT_TRUE(contains(world->effects(), "free_roll.mp3"));
    EXPECT_EQ(sprite("panel_Tools[2]")->opacity(), 255);
    EXPECT_FALSE(world->boolState("design_Open")) << "the chooser closes with the finished painting";
    player->up(player->paintFinger(threshold));
    world->wait(0.9);
    EXPECT_EQ(at("use_Tools[1]"), kit::kParked);
    EXPECT_EQ(at("panel_Tools[1]"), (Vec2{-500, 130}));
    EXPECT_EQ(at("panel_Tools[2]"), (Vec2{330, 190}));
    EXPECT_FALSE(world->boolState("touch_Lock"));
}

// The cone is back in its place after 0.4 seconds, but the test takes it again only after 0.6,
// when the touch lock that follows a lift has ended. Painting can then go on from the three marks
// already counted.
TEST_P(HennaTest, LiftingTheConeBringsItBackAndKeepsThePaintedMarks) {
    player->chooseDesign(1);
    player->takeCone();
    player->paintPoints(0, 3);
    player->up(player->paintFinger(2));
    world->wait(0.4);
    EXPECT_EQ(at("use_Tools[1]"), (Vec2{300, 310}));
    EXPECT_EQ(player->paintCount(), 3);
    EXPECT_EQ(player->activeTool(), 0);
    world->wait(0.2);
    player->takeCone();
    EXPECT_EQ(player->activeTool(), 1) << "taken again after the lock";
}

// The chooser: a release that moved 10 units or more was a scroll of the strip and chooses nothing.
TEST_P(HennaTest, AReleaseThatMovedTenUnitsChoosesNoDesign) {
    const henna::Variant& v = *GetParam().variant;
    player->openChooser();
    EXPECT_TRUE(world->boolState("design_Open"));
    EXPECT_EQ(at("design_Scroll"), (Vec2{0, 35}));
    EXPECT_TRUE(sprite("close_Button")->isVisible());
    const Vec2 thumb = player->centre("design_Thumbs[2]");
    // The distance is measured along the straight line and not per axis: (6, 8) gives the root of
    // 36 + 64, exactly 10, and is refused although neither part reaches 10. The accepted row has
    // to stay last, because design 2 remains on the layer once chosen and would make any later
    // refusing row fail.
    for (auto [dx, dy, chooses] : {std::tuple{10.0f, 0.0f, false}, std::tuple{0.0f, 10.0f, false},
                                   std::tuple{6.0f, 8.0f, false}, std::tuple{9.0f, 0.0f, true}}) {
        world->down(thumb);
        world->frames(1);
        world->up(thumb + Vec2{dx, dy});
        world->frames(1);
        EXPECT_EQ(image("black_Layer") == kit::numbered(v.blackPattern, 2), chooses) << dx << ", " << dy;
    }
}

// The panel tool and the strip change places: while the strip is at y 35 the tool waits at -500,
// and closing swaps them back. The flag and the close button change at once, whereas the positions
// need the wait.
TEST_P(HennaTest, CloseButtonShutsTheChooserAndThePanelToolReopensIt) {
    player->openChooser();
    world->tapNode(world->node("close_Button"));
    EXPECT_FALSE(world->boolState("design_Open"));
    EXPECT_FALSE(sprite("close_Button")->isVisible());
    world->wait(0.6);
    EXPECT_EQ(at("panel_Tools[1]"), (Vec2{330, 130}));
    EXPECT_EQ(at("design_Scroll"), (Vec2{0, -500}));
    player->openChooser();
    EXPECT_TRUE(world->boolState("design_Open"));
    EXPECT_EQ(at("panel_Tools[1]"), (Vec2{330, -500}));
}

// A design taken from the rising strip, before the close button's delayed show: the button stays hidden,
// so it cannot close the chooser behind the cone.
TEST_P(HennaTest, ADesignChosenEarlyKeepsTheCloseButtonHidden) {
    world->tap(player->centre("panel_Tools[1]"));
    // Stops the clock while the strip is still moving, before the close button's delayed show is
    // due.
    world->wait(0.45);
    // Which thumbnail is on screen at this moment depends on the scroll, so the first one whose
    // centre lies right of x 20 is taken. The assertions below make sure that one was found and
    // that its centre is where a finger can tap it.
    int k = 1;
    while (k <= henna::kDesigns && !(player->centre(kit::indexedName("design_Thumbs", k)).x > 20)) ++k;
    ASSERT_LE(k, henna::kDesigns);
    const Vec2 thumb = player->centre(kit::indexedName("design_Thumbs", k));
    ASSERT_LT(thumb.x, 620);
    ASSERT_GT(thumb.y, 0);
    world->tap(thumb);
    ASSERT_EQ(image("black_Layer"), kit::numbered(GetParam().variant->blackPattern, k));
    // Long enough for the delayed show to have come due, so a button that is still hidden was
    // really kept hidden.
    world->wait(1.0);
    EXPECT_FALSE(sprite("close_Button")->isVisible());
    EXPECT_EQ(at("use_Tools[1]"), (Vec2{300, 310}));
}

// Closing the chooser in the half second after a choice leaves the cone and the panel tool both on screen:
// a second design chosen then starts the painting afresh, and the finished painting leaves the chooser shut.
TEST_P(HennaTest, ChoosingADesignResetsEveryMarkAndTheCount) {
    const henna::Variant& v = *GetParam().variant;
    // Spelled out instead of calling chooseDesign, whose wait of 1.1 seconds would let the half
    // second pass in which the chooser can still be closed.
    player->openChooser();
    world->tapNode(world->node("design_Thumbs[2]"));
    world->tapNode(world->node("close_Button"));
    world->wait(1.2);
    ASSERT_EQ(at("use_Tools[1]"), (Vec2{300, 310}));
    ASSERT_EQ(at("panel_Tools[1]"), (Vec2{330, 130}));

    player->takeCone();
    player->paintPoints(0, 5);
    player->up(player->paintFinger(4));
    world->wait(0.6);
    ASSERT_EQ(player->paintCount(), 5);
    ASSERT_EQ(player->mark(0)->tag(), kit::kDoneTag);

    player->chooseDesign(3);
    EXPECT_EQ(image("black_Layer"), kit::numbered(v.blackPattern, 3));
    EXPECT_EQ(image("red_Layer"), kit::numbered(v.redPattern, 3));
    EXPECT_EQ(sprite("red_Layer")->opacity(), 0);
    EXPECT_EQ(player->paintCount(), 0);
    // Both the tag and the opacity have to be reset: a mark that kept its done tag would not count
    // again, and the new design could then run short of marks.
    for (int i = 0; i < v.pointCount; ++i) {
        ASSERT_NE(player->mark(i)->tag(), kit::kDoneTag) << i;
        ASSERT_EQ(player->mark(i)->opacity(), 255) << i;
    }
    // Painted to the end; the chooser was open again and closes with it.
    player->takeCone();
    // Starts again from mark 0, so the five marks painted under the earlier design must count a
    // second time for the threshold to be passed.
    player->paintPoints(0, v.threshold + 1);
    EXPECT_EQ(player->activeTool(), 0);
    EXPECT_FALSE(world->boolState("design_Open"));
    // Leaves time for a late show of the close button or a late rise of the strip, either of which
    // would put the chooser back over the finished painting.
    world->wait(1.2);
    EXPECT_FALSE(sprite("close_Button")->isVisible());
    EXPECT_EQ(at("design_Scroll"), (Vec2{0, -500}));
}

TEST_P(HennaTest, TheLemonsTintSurvivesALiftedFingerAndItsFinishingRubStartsTheWash) {
    player->paintDesign(1);
    player->takeLemon();
    ASSERT_EQ(player->activeTool(), 2);
    EXPECT_FALSE(sprite("lemon_Pieces[0]")->isVisible());
    // Each rub moves the tint by one step: after 50 rubs red and the mask have risen from 0 to 50,
    // and black has dropped from 255 to 205.
    player->jiggle(kOnSkin, 50);
    player->up(kOnSkin);
    EXPECT_EQ(sprite("red_Layer")->opacity(), 50);
    EXPECT_EQ(sprite("black_Layer")->opacity(), 205);
    EXPECT_EQ(sprite("lemon_Mask")->opacity(), 50);
    EXPECT_EQ(at("use_Tools[2]"), kit::kParked);
    EXPECT_TRUE(sprite("lemon_Pieces[0]")->isVisible());

    player->takeLemon();
    // Only the remaining 100 rubs are made. Red reaches 150 just if the second grip goes on from
    // 50 and does not start over.
    player->jiggle(kOnSkin, kRubsToRed - 50);
    EXPECT_EQ(sprite("red_Layer")->opacity(), 150);
    EXPECT_EQ(player->activeTool(), 2) << "red 150 is reached, the wash waits for the next rub";
    world->effects();
    player->move(kOnSkin);
    EXPECT_EQ(player->activeTool(), 0);
    // The finishing rub sets these values outright. Counted in single steps, 150 rubs would have
    // brought the mask to 150 and black to 105, not to 255 and 150.
    EXPECT_EQ(sprite("lemon_Mask")->opacity(), 255);
    EXPECT_EQ(sprite("black_Layer")->opacity(), 150);
    EXPECT_TRUE(contains(world->effects(), "free_roll.mp3"));
    EXPECT_TRUE(sprite("lemon_Pieces[0]")->isVisible());

    // Grabbed again before the plate leaves, the lemon starts no second wash.
    player->up(kOnSkin);
    player->takeLemon();
    EXPECT_EQ(player->activeTool(), 0);
    player->jiggle(kOnSkin, 5);
    player->up(kOnSkin);

    world->wait(1.0);
    EXPECT_TRUE(contains(world->effects(), "shower_sound.mp3"));
    EXPECT_EQ(at("panel_Tools[2]"), (Vec2{-500, 190}));
    // Image 1 is what the shower shows at rest, so any other image means that the animation is
    // running, and its return in the later check means that it has ended.
    EXPECT_NE(image("shower_Sprite"), "Mahndi_Shower_Animation_1.png");
    world->wait(16.0);
    EXPECT_EQ(image("shower_Sprite"), "Mahndi_Shower_Animation_1.png");
    EXPECT_EQ(sprite("lemon_Mask")->opacity(), 0);
    EXPECT_EQ(sprite("black_Layer")->opacity(), 0);
    // Together with the waits before it this makes 33 seconds, well past the 17.4 the cloth needs,
    // so the tool's place and the full red are read as final values.
    world->wait(16.0);
    EXPECT_EQ(at("panel_Tools[3]"), (Vec2{320, 160}));
    EXPECT_EQ(sprite("red_Layer")->opacity(), 255);
}

// Red reaches its mark one rub before the wash: a finger lifted on exactly that rub must find the lemon again.
TEST_P(HennaTest, ALemonLiftedOnTheRubThatReachesRedStillStartsTheWashAndTheLevelFinishes) {
    player->paintDesign(1);
    player->takeLemon();
    // One rub fewer than rubLemon makes, so the finger leaves at red 150 with the wash not yet
    // begun.
    player->jiggle(kOnSkin, kRubsToRed);
    player->up(kOnSkin);
    ASSERT_EQ(sprite("red_Layer")->opacity(), 150);
    world->effects();

    player->takeLemon();
    EXPECT_EQ(player->activeTool(), 2) << "the half comes to the finger again";
    // The first of these rubs is enough to start the wash; the others must do no harm after it.
    player->jiggle(kOnSkin, 3);
    player->up(kOnSkin);
    world->wait(2.0);
    EXPECT_TRUE(contains(world->effects(), "shower_sound.mp3"));
    EXPECT_NE(image("shower_Sprite"), "Mahndi_Shower_Animation_1.png");

    // The wash began before the two seconds already waited, so this full wait leaves time to spare
    // and the cloth is certainly in the panel.
    world->wait(kClothIn);
    player->wipeAll();
    ASSERT_TRUE(sprite("done_Button")->isVisible());
    world->tap(kDone);
    world->wait(0.5);
    EXPECT_EQ(world->sceneClass(), "Level_Screen");
}

TEST_P(HennaTest, DropsFadeInOnTheirMarksAndFallAfterSixteenSeconds) {
    const int n = GetParam().variant->pointCount;
    player->paintDesign(1);
    player->takeLemon();
    player->jiggle(kOnSkin, kRubsToRed + 1);
    player->up(kOnSkin);
    for (int i = 0; i < n; ++i) {
        ASSERT_EQ(player->drop(i)->position(), player->mark(i)->position()) << i;
        // A tag of 0 means not yet wiped; a drop that began with the done tag could not be counted
        // later.
        ASSERT_EQ(player->drop(i)->tag(), 0);
    }
    // Half of the sixteen seconds gives half of the full opacity, 255 / 2 or about 128; the
    // tolerance of 3 allows for the frames played before the wait.
    world->wait(8.0);
    EXPECT_NEAR(player->drop(0)->opacity(), 128, 3);
    // The waits add up to 15.9 seconds here and to 16.4 after the next one, which places the first
    // fall between the two.
    world->wait(7.9);
    for (int i = 0; i < n; ++i) ASSERT_EQ(player->drop(i)->position(), player->mark(i)->position()) << "none falls yet";
    world->wait(0.5);
    int falling = 0;
    for (int i = 0; i < n; ++i) falling += player->drop(i)->position() != player->mark(i)->position();
    EXPECT_GE(falling, 1);
}

// A drop is wiped once it is below 11: a pass over it takes 10 off until then.
TEST_P(HennaTest, DropsNeedAsManyPassesAsTheirOpacityAsks) {
    player->paintDesign(1);
    player->rubLemon();
    player->down(player->centre("panel_Tools[3]"));
    ASSERT_EQ(player->activeTool(), 3);
    struct Drop {
        int opacity;
        int passes;
    };
    int index = 0;
    // Traced by the rule above: 11 is not below 11, so the first pass leaves 1 and the second
    // wipes it; 21 goes to 11, then to 1, and is wiped on the third. 10 and 0 are below the limit
    // already and take a single pass.
    for (Drop d : {Drop{11, 2}, Drop{10, 1}, Drop{0, 1}, Drop{21, 3}}) {
        Sprite* drop = player->drop(index);
        Vec2 home = player->mark(index)->position();
        index += 1;
        world->frames(1);
        // Without this the drop's own fade or fall could change the opacity or place set below,
        // and the number of passes would no longer follow from the table.
        drop->stopAllActions();
        drop->setPosition(home);
        drop->setOpacity(d.opacity);
        const int wiped = int(world->intState("wipe_Count"));
        for (int pass = 1; pass <= d.passes; ++pass) {
            ASSERT_NE(drop->tag(), kit::kDoneTag) << d.opacity << " before pass " << pass;
            // The finger swings between one unit right and one unit left of the mark, so each pass
            // is a real move while the box stays on the drop.
            player->move(home + Vec2{pass % 2 ? 1.0f : -1.0f, 0});
        }
        EXPECT_EQ(drop->tag(), kit::kDoneTag) << d.opacity;
        EXPECT_EQ(drop->opacity(), 0);
        // At least one more, not exactly one, because the same passes may also wipe neighbouring
        // drops within the box.
        EXPECT_GE(world->intState("wipe_Count"), wiped + 1);
    }
}

// Wiping goes by the place of the drop's mark and not by the drop itself: the finger moves to the
// mark while the drop hangs far below, and the drop still has to be wiped. Otherwise drops that
// happen to be falling would escape the cloth.
TEST_P(HennaTest, AFallingDropIsWipedWhereItSits) {
    const int n = GetParam().variant->pointCount;
    player->paintDesign(1);
    player->rubLemon();
    player->down(player->centre("panel_Tools[3]"));
    int falling = -1;
    // Which drop falls, and when, is not fixed here, so up to 120 frames are searched for the
    // first one more than 130 units below its mark. That leaves a margin over the 116 checked
    // after the move.
    for (int frame = 0; frame < 120 && falling < 0; ++frame) {
        world->frames(1);
        for (int i = 0; i < n && falling < 0; ++i)
            if (player->mark(i)->position().y - player->drop(i)->position().y > 130) falling = i;
    }
    ASSERT_GE(falling, 0) << "no drop fell 130 units";
    Sprite* drop = player->drop(falling);
    // 5 is below the limit of 11, so the single move that follows is enough to wipe it.
    drop->setOpacity(5);
    const Vec2 home = player->mark(falling)->position();
    player->move(home);
    // Read after the move, to show that the drop was still out of the box's reach when it was
    // wiped and had not been put back on its mark.
    EXPECT_GT(home.y - drop->position().y, 116) << "the wiping box cannot reach the drop itself";
    EXPECT_EQ(drop->tag(), kit::kDoneTag);
}

TEST_P(HennaTest, WipingPastTheThresholdClearsTheDropsAndShowsDone) {
    const int threshold = GetParam().variant->threshold;
    player->paintDesign(1);
    player->rubLemon();
    player->down(player->centre("panel_Tools[3]"));
    EXPECT_EQ(player->activeTool(), 3);
    world->effects();
    bool done = false;
    for (Vec2 at : kWipeGrid) {
        // Plays the same grid as wipeAll, but looks for Done after every pass and stops there, so
        // the state below is that of the very move that crossed the threshold.
        for (int pass = 0; pass < kPassesToWipe && !done; ++pass) {
            player->move(at + Vec2{pass % 2 ? 1.0f : -1.0f, 0});
            done = sprite("done_Button")->isVisible();
            if (!done) {
                ASSERT_LE(world->intState("wipe_Count"), threshold) << "the count passed the threshold without Done";
            }
        }
    }
    ASSERT_TRUE(done);
    EXPECT_EQ(world->intState("wipe_Count"), 0);
    EXPECT_EQ(player->activeTool(), 0);
    EXPECT_TRUE(contains(world->effects(), "free_roll.mp3"));
    // Goes over all drops, not just those the cloth reached: finishing must also clear the ones
    // left over when the threshold was passed.
    for (int i = 0; i < GetParam().variant->pointCount; ++i) {
        ASSERT_EQ(player->drop(i)->opacity(), 0) << i;
        ASSERT_EQ(player->drop(i)->tag(), kit::kDoneTag) << i;
    }
    // A drop animation that stayed scheduled could set the cleared drops moving again behind the
    // Done button.
    EXPECT_FALSE(player->view()->isScheduled("Drop_Animation"));
    EXPECT_EQ(sprite("panel_Tools[3]")->opacity(), 150);
    world->wait(0.9);
    EXPECT_EQ(at("panel_Tools[3]"), (Vec2{-500, 190}));
}

// The level screen opens both henna levels.
TEST(HennaRoutes, LevelsThreeAndFiveOpenTheirHenna) {
    for (auto [level, name] : {std::pair{3, "Hand_Mehandi"}, std::pair{5, "Leg_Mehandi"}}) {
        // The level is copied into a new capture because a structured binding cannot be captured
        // by name in C++17. The lock is opened before the scene is created, so the level screen is
        // built with this level already unlocked.
        ShellWorld world([level = level] {
            engine::Director::get().store().setBool("Level_Lock_" + std::to_string(level), true);
            return Level_Screen::createScene();
        });
        world.wait(1.6);
        // The list scrolled so that the button stands in the middle of its window.
        engine::ScrollView* list = world.layer<Level_Screen>()->levelList();
        engine::Node* button = world.layer<Level_Screen>()->levelButton(level);
        // A button at height y appears at y plus the offset. With a window 800 high and a button
        // at 300 the offset is 100, which puts the button at 400, the middle.
        list->setContentOffset({0, list->viewSize().height / 2 - button->position().y});
        world.tapNode(button);
        world.wait(0.7);
        EXPECT_EQ(world.sceneClass(), name);
    }
}

}  // namespace

namespace {

TEST(HennaTables, AMissingImageOrAnUnreachableThresholdIsNamed) {
    const auto allBut = [](std::string missing) { return [missing](const std::string& f) { return f != missing; }; };
    for (const char* missing : {"Red_Leg_Mhandi_8.png", "Leg_Mahendi_Thumb_1.png", "Mahndi_Shower_Animation_27.png",
                                "Lemon_Leg_Mask.png", "Mahndi_Penal_Tool_2_1.png"}) {
        const TableProblems problems = Leg_Mehandi::validate(allBut(missing));
        // Exactly one problem is wanted: the missing file is reported, it is not repeated, and
        // nothing else in the table is blamed.
        ASSERT_EQ(problems.size(), 1u) << missing;
        EXPECT_NE(problems[0].find(missing), std::string::npos) << problems[0];
    }
    EXPECT_TRUE(Hand_Mehandi::validate(allBut("")).empty());
    // A copy, so the shared hand variant stays as it is for the other tests.
    henna::Variant unreachable = henna::kHand;
    // Finishing takes one mark more than the threshold. With 10 points and a threshold of 10 an
    // eleventh mark would be needed, so the level could never be finished.
    unreachable.threshold = unreachable.pointCount;
    EXPECT_EQ(Henna_View::validateVariant(unreachable, allBut("")).size(), 1u);
}

}  // namespace
