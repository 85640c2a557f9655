// The three dress-up scenes played by touches: dressing, the look carried between them, the lists, the pages,
// the colour panel and the locked entries.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "activities/ActivityTable.h"
#include "activities/dress_up/DressUpScene.h"
#include "app/HostCallbacks.h"
#include "core/Globals.h"
#include "game/dress_up/DressPlayer.h"
#include "scenes/Level_Screen.h"

namespace {

using namespace dress_test;
using engine::Vec2;

constexpr double kOpened = 2.5;  // the makeup's list panel has slid in and the first list has run through

struct SceneCase {
    const char* name;
    std::unique_ptr<engine::Scene> (*create)();
    int unlocks;
    bool doneAtStart;
};
const SceneCase kScenes[] = {
    {"Makup_up", &createActivity<Makup_up>, 3, false},
    {"Garment_View", &createActivity<Garment_View>, 7, false},
    {"Dressup_View", &createActivity<Dressup_View>, 8, true},
};

class DressUpTest : public ::testing::Test {
protected:
    void open(std::unique_ptr<engine::Scene> (*create)()) {
        world.reset();  // one game at a time: the director is shared
        world = std::make_unique<ShellWorld>(create);
        player = std::make_unique<DressPlayer>(*world);
        world->wait(kOpened);
    }
    // The next scene of the same run: the look state stays as it was left.
    void next(std::unique_ptr<engine::Scene> (*create)()) {
        engine::Director::get().replaceScene(create());
        world->frames(1);
        world->wait(kOpened);
    }
    DressUpScene* view() const { return player->view(); }
    float hueOf(int c) const { return view()->bodyLayer(c)->hue(); }
    static float turn(float v) { return float(double(v) * M_PI * 2); }

    std::unique_ptr<ShellWorld> world;
    std::unique_ptr<DressPlayer> player;
};

TEST_F(DressUpTest, EachSceneIsDressedAndLeftThroughDoneByTouches) {
    for (const SceneCase& s : kScenes) {
        SCOPED_TRACE(s.name);
        open(s.create);
        ASSERT_EQ(world->sceneClass(), s.name);
        EXPECT_EQ(world->node("done_Button")->isVisible(), s.doneAtStart);
        world->effects();
        player->dressEveryCategory();
        const auto sounds = world->effects();
        EXPECT_EQ(countOf(sounds, "object put in bin.mp3"), view()->variant().count());
        EXPECT_EQ(countOf(sounds, "particle 1.mp3"), view()->variant().count());
        // The completion plays once where Done had to be earned, never where it was there from the start.
        EXPECT_EQ(countOf(sounds, "particle 2.mp3"), s.doneAtStart ? 0 : 1);
        EXPECT_TRUE(world->node("done_Button")->isVisible());
        for (int c = 1; c <= view()->variant().count(); ++c)
            EXPECT_TRUE(world->boolState(kit::indexedName("visited_Categories", c))) << c;

        const int before = LevelRateCount;
        player->tapDone();
        EXPECT_EQ(world->sceneClass(), "Level_Screen");
        EXPECT_TRUE(world->store().getBool("Level_Lock_" + std::to_string(s.unlocks)));
        EXPECT_EQ(LevelRateCount, before + 1);
    }
}

TEST_F(DressUpTest, TheLevelScreenOpensLevelsTwoSixAndSeven) {
    for (const SceneCase& s : kScenes) {
        const int level = s.unlocks - 1;
        world.reset();
        world = std::make_unique<ShellWorld>([level] {
            Ismain = true;  // no loading overlay
            engine::Director::get().store().setBool("Level_Lock_" + std::to_string(level), true);
            return Level_Screen::createScene();
        });
        world->wait(1.2);
        auto* screen = world->layer<Level_Screen>();
        ASSERT_NE(screen, nullptr);
        // Scroll the list until the level's button is wholly in view.
        engine::ScrollView* list = screen->levelList();
        auto inView = [&] {
            const engine::Rect win = list->worldBoundingBox(), box = screen->levelButton(level)->worldBoundingBox();
            return box.minY() >= win.minY() && box.maxY() <= win.maxY();
        };
        for (float y = list->minContainerOffset().y; !inView() && y <= list->maxContainerOffset().y; y += 20)
            list->setContentOffset({0, y});
        ASSERT_TRUE(inView()) << level;
        world->tapNode(screen->levelButton(level));
        world->wait(0.7);
        EXPECT_EQ(world->sceneClass(), s.name);
    }
}

TEST_F(DressUpTest, DoneWaitsForEveryCategoryInMakeupAndJewellery) {
    open(&createActivity<Garment_View>);
    for (int c = 1; c <= 5; ++c) {
        if (c > 1) player->choose(c);
        player->putOn(2);
    }
    EXPECT_FALSE(world->node("done_Button")->isVisible());
    player->choose(6);
    player->putOn(3);
    EXPECT_TRUE(world->node("done_Button")->isVisible());
}

// Hair and makeup chosen in the makeup are worn in the jewellery and the dress-up; the jewellery and its
// colours follow the link both ways; a hair chosen in the dress-up is the makeup's hair too.
TEST_F(DressUpTest, TheLookIsCarriedAcrossTheThreeScenes) {
    open(&createActivity<Makup_up>);
    player->choose(2);
    player->putOn(3);
    player->slide(0.25f);
    const float eyes = MakeUpItemColor[2];
    EXPECT_NEAR(eyes, 0.25f, 0.01f);
    EXPECT_FLOAT_EQ(hueOf(2), turn(eyes));
    player->choose(7);
    player->putOn(2);
    EXPECT_EQ(Eyeball_count, 3);
    EXPECT_EQ(Hair_Count, 2);
    EXPECT_EQ(player->image("back_Hair"), "makeup_use_item_7_2_1.png");

    next(&createActivity<Garment_View>);
    // Layers 1 to 9 and 11 show the makeup, tinted as it was left.
    EXPECT_EQ(player->image("back_Hair"), "makeup_use_item_7_2_1.png");
    EXPECT_EQ(player->image("bride_Layers[3]"), "makeup_use_item_2_3.png");
    EXPECT_FLOAT_EQ(dynamic_cast<engine::HueSprite*>(world->node("bride_Layers[3]"))->hue(), turn(eyes));
    EXPECT_EQ(player->image("bride_Layers[11]"), "makeup_use_item_7_2.png");
    // A new piece starts untinted here and in the dress-up slot it shares.
    player->putOn(2);
    EXPECT_EQ(Garment_Item[1], 2);
    EXPECT_EQ(DressUpItemColor[7], 0.0f);
    player->slide(0.5f);
    const float necklace = GarmentViewColor[1];
    EXPECT_NEAR(necklace, 0.5f, 0.01f);
    EXPECT_EQ(DressUpItemColor[7], necklace);

    next(&createActivity<Dressup_View>);
    EXPECT_EQ(player->image("body_Layers[7]"), "Dressup_use_item_7_2.png");
    EXPECT_FLOAT_EQ(hueOf(7), turn(necklace));
    EXPECT_EQ(player->image("body_Layers[4]"), "Dressup_use_item_4_2.png");
    EXPECT_EQ(player->image("back_Hair"), "Dressup_use_item_4_2_1.png");
    EXPECT_EQ(player->image("bride_Layers[3]"), "Dressup_Eye_Ball_1_3.png");
    // Dress-up 5 is jewellery 3; 4 is the hair the makeup shares.
    player->choose(5);
    player->putOn(4);
    player->slide(0.75f);
    const float pendant = DressUpItemColor[5];
    EXPECT_EQ(Garment_Item[3], 4);
    EXPECT_EQ(GarmentViewColor[3], pendant);
    player->choose(4);
    player->putOn(3);
    EXPECT_EQ(Hair_Count, 3);
    EXPECT_EQ(player->image("back_Hair"), "Dressup_use_item_4_3_1.png");

    next(&createActivity<Makup_up>);
    EXPECT_EQ(player->image("body_Layers[7]"), "makeup_use_item_7_3.png");
    EXPECT_EQ(player->image("back_Hair"), "makeup_use_item_7_3_1.png");
    next(&createActivity<Garment_View>);
    EXPECT_EQ(player->image("body_Layers[3]"), "Garment_use_item_3_4.png");
    EXPECT_FLOAT_EQ(hueOf(3), turn(pendant));
    EXPECT_EQ(player->image("bride_Layers[11]"), "makeup_use_item_7_3.png");
}

TEST_F(DressUpTest, EntryZeroTakesOffOnlyAfterSomethingWasPutOn) {
    open(&createActivity<Dressup_View>);
    world->effects();
    player->tapEntry(0);
    world->wait(kWorn);
    EXPECT_TRUE(world->effects().empty());
    EXPECT_FALSE(world->boolState("visited_Categories[1]"));

    player->putOn(2);
    player->tapEntry(2);  // the entry worn last does nothing
    world->wait(kWorn);
    EXPECT_EQ(countOf(world->effects(), "object put in bin.mp3"), 1);

    DressUpItemColor[1] = 0.4f;
    player->putOn(0);
    EXPECT_EQ(world->effects(), std::vector<std::string>{"object put in bin.mp3"});  // no sparkle
    EXPECT_EQ(Saree_count, 0);
    EXPECT_EQ(player->image("body_Layers[1]"), "Dressup_use_item_1_0.png");
    EXPECT_EQ(DressUpItemColor[1], 0.0f);

    // A category change makes entry 0 the selected one again.
    player->putOn(1);
    player->choose(2);
    player->choose(1);
    world->effects();
    player->tapEntry(0);
    world->wait(kWorn);
    EXPECT_TRUE(world->effects().empty());
    EXPECT_EQ(Saree_count, 1);
}

TEST_F(DressUpTest, AFingerMovingTenUnitsOverAListChoosesNothing) {
    struct Case {
        float travel;
        bool chooses;
    };
    for (Case c : {Case{9.0f, true}, Case{10.0f, false}, Case{30.0f, false}}) {
        SCOPED_TRACE(c.travel);
        open(&createActivity<Makup_up>);
        const Vec2 at = DressPlayer::middle(view()->thumb(1, 2));
        world->drag(at, at + Vec2{c.travel, 0}, 3);  // sideways: the vertical list does not scroll
        EXPECT_EQ(world->intState("selected_Item") == 2, c.chooses);
    }
    // A finger that moves and ends on a category button still switches.
    const Vec2 button = DressPlayer::middle(view()->categoryButton(2));
    world->drag(button + Vec2{40, 0}, button, 4);
    EXPECT_EQ(view()->currentCategory(), 1);
}

TEST_F(DressUpTest, MakeupPagesSlideBetweenTheFirstAndTheLastPage) {
    open(&createActivity<Makup_up>);
    auto opacity = [&](int c) { return int(view()->categoryButton(c)->opacity()); };
    EXPECT_EQ(opacity(1), 255);
    EXPECT_EQ(opacity(2), 255);
    for (int c = 3; c <= 7; ++c) EXPECT_EQ(opacity(c), 254) << c;

    // At page 0 the previous arrow does nothing.
    world->effects();
    world->tapNode(world->node("prev_Arrow"));
    world->wait(kPageSlid);
    EXPECT_EQ(view()->pageIndex(), 0);
    EXPECT_TRUE(world->effects().empty());

    // A second tap while the pages slide does nothing.
    world->tapNode(world->node("next_Arrow"));
    world->tapNode(world->node("next_Arrow"));
    world->wait(kPageSlid);
    EXPECT_EQ(view()->pageIndex(), 1);
    EXPECT_EQ(opacity(1), 254);
    EXPECT_EQ(opacity(3), 255);
    EXPECT_EQ(opacity(4), 255);
    EXPECT_FLOAT_EQ(world->node("page_Container")->position().x, -768);

    for (int i = 0; i < 3; ++i) {
        world->tapNode(world->node("next_Arrow"));
        world->wait(kPageSlid);
    }
    EXPECT_EQ(view()->pageIndex(), 3);
    EXPECT_EQ(world->node("next_Arrow")->opacity(), 150);
    EXPECT_EQ(opacity(7), 255);

    // The button in view is chosen; where page 0's button stood there is now button 7's page.
    player->choose(7);
    EXPECT_EQ(view()->currentCategory(), 6);
    world->tap({205, 98});
    world->wait(0.3);
    EXPECT_EQ(view()->currentCategory(), 6);

    for (int i = 0; i < 4; ++i) {
        world->tapNode(world->node("prev_Arrow"));
        world->wait(kPageSlid);
    }
    EXPECT_EQ(view()->pageIndex(), 0);
    EXPECT_EQ(world->node("prev_Arrow")->opacity(), 150);
    player->choose(1);
    EXPECT_EQ(view()->currentCategory(), 0);
}

TEST_F(DressUpTest, ColourPanelHidesInTheUncolouredCategoriesOnly) {
    struct Case {
        std::unique_ptr<engine::Scene> (*create)();
        int uncoloured;  // 0: none
    };
    for (Case s : {Case{&createActivity<Makup_up>, 7}, Case{&createActivity<Garment_View>, 0},
                   Case{&createActivity<Dressup_View>, 4}}) {
        open(s.create);
        SCOPED_TRACE(world->sceneClass());
        for (int c = 2; c <= view()->variant().count(); ++c) {
            player->choose(c);
            EXPECT_EQ(view()->colourPanel()->scaleX(), c == s.uncoloured ? 0.0f : 1.0f) << c;
        }
        player->choose(1);
        EXPECT_EQ(view()->colourPanel()->scaleX(), 1.0f);
    }
    // Chosen before the panel's opening has run, the hair keeps it hidden.
    world.reset();
    world = std::make_unique<ShellWorld>(&createActivity<Dressup_View>);
    player = std::make_unique<DressPlayer>(*world);
    world->wait(0.2);
    world->tapNode(view()->categoryButton(4));
    world->wait(3.0);
    EXPECT_EQ(view()->colourPanel()->scaleX(), 0.0f);
}

TEST_F(DressUpTest, ExclusiveCategoriesTakeEachOtherOff) {
    open(&createActivity<Garment_View>);
    player->putOn(3);
    player->choose(4);
    player->putOn(4);
    EXPECT_EQ(Garment_Item[1], 0);
    EXPECT_EQ(Garment_Item[4], 4);
    EXPECT_EQ(player->image("body_Layers[1]"), "Garment_use_item_1_0.png");
    player->choose(3);
    player->putOn(2);  // not in the group
    EXPECT_EQ(Garment_Item[4], 4);

    // In the dress-up the same pieces exclude each other along the link (6, 7, 8 are jewellery 2, 1, 4).
    next(&createActivity<Dressup_View>);
    EXPECT_EQ(player->image("body_Layers[8]"), "Dressup_use_item_8_4.png");
    player->choose(7);
    player->putOn(1);
    EXPECT_EQ(Garment_Item[1], 1);
    EXPECT_EQ(Garment_Item[4], 0);
    EXPECT_EQ(Garment_Item[3], 2);
    EXPECT_EQ(player->image("body_Layers[8]"), "Dressup_use_item_8_0.png");
}

// The back key within the half second between a put-on and its wearing leaves the look as wearing it
// would: the exclusive partners taken off and the shared piece's two colours alike, here and in the
// dress-up that shows the same pieces.
TEST_F(DressUpTest, APutOnLeftBeforeItIsWornIsStoredWhole) {
    open(&createActivity<Garment_View>);
    player->choose(2);
    player->putOn(1);
    player->slide(0.5f);  // a tinted choker (category 2)
    player->choose(1);
    player->putOn(2);  // a necklace, its partner, takes the choker off
    ASSERT_EQ(Garment_Item[1], 2);
    ASSERT_GT(GarmentViewColor[2], 0.4f);
    player->choose(2);
    player->tapEntry(3);  // another choker
    world->wait(0.2);
    world->back();
    ASSERT_EQ(world->sceneClass(), "Level_Screen");
    EXPECT_EQ(Garment_Item[2], 3);
    EXPECT_EQ(Garment_Item[1], 0);
    EXPECT_EQ(Garment_Item[4], 0);
    EXPECT_EQ(GarmentViewColor[2], 0.0f);
    EXPECT_EQ(DressUpItemColor[6], 0.0f);

    next(&createActivity<Dressup_View>);  // dress-up 6 and 7 are jewellery 2 and 1
    EXPECT_EQ(player->image("body_Layers[6]"), "Dressup_use_item_6_3.png");
    EXPECT_EQ(player->image("body_Layers[7]"), "Dressup_use_item_7_0.png");
    player->choose(6);
    EXPECT_EQ(view()->colourSlider()->value(), 0.0f);
    EXPECT_EQ(hueOf(6), 0.0f);
    player->dressEveryCategory();
    player->tapDone();
    EXPECT_EQ(world->sceneClass(), "Level_Screen");
}

// ---- locked entries ------------------------------------------------------------------------------------

class LockedEntryTest : public DressUpTest {
protected:
    bool badge(int c, int j) { return view()->lockBadge(c, j)->isVisible(); }
    bool unlocked(int c, int j) {
        return world->store().getBool("Makeup_Ad_" + std::to_string(c) + "_" + std::to_string(j + 1));
    }
    // Taps entry j of the current list and tells whether a video was asked for: the request clears the
    // flag a video left behind.
    bool tapAsksForVideo(int j) {
        world->store().setBool("IsVideoComplated", true);
        player->tapEntry(j);
        return !world->store().getBool("IsVideoComplated");
    }
};

TEST_F(LockedEntryTest, OnlyEntriesFiveAndLaterCarryABadgeAtFirstLaunch) {
    open(&createActivity<Makup_up>);
    for (int c = 1; c <= 7; ++c)
        for (int j = 0; j <= 8; ++j) EXPECT_EQ(badge(c, j), j >= 5) << c << ", " << j;
}

TEST_F(LockedEntryTest, AWatchedVideoUnlocksTheEntryAFailedOneDoesNot) {
    open(&createActivity<Makup_up>);
    EXPECT_TRUE(tapAsksForVideo(5));
    world->wait(kWorn);
    EXPECT_EQ(world->intState("pending_Item"), 5);
    EXPECT_EQ(Blush_count, 0) << "a locked entry is not put on";

    ASSERT_TRUE(invokeHostCallback("rewardAdShowFailed", {}));
    world->wait(1.0);
    EXPECT_TRUE(badge(1, 5));
    EXPECT_FALSE(unlocked(1, 5));

    // The poll goes on after a failure: the next watched video still lands.
    player->tapEntry(5);
    ASSERT_TRUE(invokeHostCallback("rewardAdShowDone", {}));
    world->frames(2);
    EXPECT_FALSE(badge(1, 5));
    EXPECT_TRUE(unlocked(1, 5));
    EXPECT_EQ(world->intState("pending_Item"), 0);
    player->putOn(5);
    EXPECT_EQ(Blush_count, 5);
}

TEST_F(LockedEntryTest, OfflineTheTapDoesNothingAndThePollWaits) {
    open(&createActivity<Makup_up>);
    world->host.setAnswer("NetworkisConnected", false);
    EXPECT_FALSE(tapAsksForVideo(6));
    world->frames(2);
    EXPECT_EQ(world->intState("pending_Item"), 0);
    EXPECT_TRUE(badge(1, 6));

    world->host.setAnswer("NetworkisConnected", true);
    player->tapEntry(6);
    world->host.setAnswer("NetworkisConnected", false);
    ASSERT_TRUE(invokeHostCallback("rewardAdShowDone", {}));
    world->frames(5);
    EXPECT_TRUE(badge(1, 6));
    world->host.setAnswer("NetworkisConnected", true);
    world->frames(1);
    EXPECT_FALSE(badge(1, 6));
}

TEST_F(LockedEntryTest, ASecondLockedTapReplacesThePendingEntry) {
    open(&createActivity<Makup_up>);
    player->tapEntry(5);
    player->tapEntry(7);
    EXPECT_EQ(world->intState("pending_Item"), 7);
    ASSERT_TRUE(invokeHostCallback("rewardAdShowDone", {}));
    world->frames(2);
    EXPECT_FALSE(badge(1, 7));
    EXPECT_TRUE(badge(1, 5));
    EXPECT_TRUE(unlocked(1, 7));
    EXPECT_FALSE(unlocked(1, 5));
}

// The reward belongs to the entry the video was asked for, even when the player switched category meanwhile.
TEST_F(LockedEntryTest, TheRewardLandsInTheCategoryItWasAskedIn) {
    open(&createActivity<Makup_up>);
    player->tapEntry(6);
    player->choose(2);
    ASSERT_TRUE(invokeHostCallback("rewardAdShowDone", {}));
    world->frames(2);
    EXPECT_TRUE(unlocked(1, 6));
    EXPECT_FALSE(badge(1, 6));
    EXPECT_FALSE(unlocked(2, 6));
    EXPECT_TRUE(badge(2, 6));
}

}  // namespace
