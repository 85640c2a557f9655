/*
 * Plays the level list, its loading overlay, the unlocking by video and the rating prompt in a
 * running game, at 60 frames to the second. LevelScreenTest builds a new world at each open(),
 * while RatePromptTest keeps one world through several activities, because the prompt depends on a
 * count that grows from return to return. Touches are off for a while after entry and after some
 * presses, so the waits before a tap are part of the test: a tap made too early would never
 * arrive. Results are read from the scene class, the store, the host's calls and the sounds.
 */
#include "scenes/Level_Screen.h"

#include <gtest/gtest.h>

#include "activities/ActivityTable.h"
#include "activities/hair_garland/Gajra_View.h"
#include "app/HostCallbacks.h"
#include "app/SceneRegistry.h"
#include "game/scenes/ShellTestKit.h"
#include "scene/Sprite.h"
#include "scenes/ActivityFrame.h"
#include "scenes/StoreLinks.h"
#include "widget/ScrollView.h"

namespace {

constexpr double kPastLoading = 1.6;  // the entry overlay holds touches for 1.5 s

class LevelScreenTest : public ::testing::Test {
protected:
    std::unique_ptr<ShellWorld> world;
    void open(std::function<void()> before = {}) {
        world.reset();  // one game at a time: the director is shared
        // The given step runs inside the scene factory, when the director and its store exist but
        // the screen does not, so the screen finds the flags already set when it is built.
        world = std::make_unique<ShellWorld>([before] {
            if (before) before();
            return Level_Screen::createScene();
        });
    }
    // Looked up afresh at each call, so it still finds the right screen after a test has replaced
    // the scene; a kept pointer would not.
    Level_Screen* screen() { return world->layer<Level_Screen>(); }
    // Shows the bottom of the list, where level 8 sits.
    void showBottomOfList() { screen()->levelList()->setContentOffset({0, 0}); }
};

TEST_F(LevelScreenTest, FreshInstallLocksLevelsTwoToEightBehindVideoBadges) {
    open();
    EXPECT_EQ(screen()->levelButton(1)->opacity(), 255);
    EXPECT_FALSE(screen()->videoBadge(1)->isVisible());
    for (int n = 2; n <= 8; ++n) {
        // Opacity 150 marks a locked level and 255 an open one. Level 1 is open without any flag
        // in the store.
        EXPECT_EQ(screen()->levelButton(n)->opacity(), 150) << n;
        EXPECT_TRUE(screen()->videoBadge(n)->isVisible()) << n;
    }
}

TEST_F(LevelScreenTest, ListIsStackedFromLevelEightUpAndScrollsToLevelOne) {
    open();
    auto* list = screen()->levelList();
    for (int n = 1; n < 8; ++n)
        EXPECT_GT(screen()->levelButton(n)->position().y, screen()->levelButton(n + 1)->position().y) << n;
    EXPECT_FLOAT_EQ(screen()->levelButton(8)->position().y, 120);
    EXPECT_FALSE(list->isTouchEnabled());
    world->wait(1.1);
    // Offset 0 shows the bottom of the list and -rise its top. If the content were 1500 high and
    // the view 900, the list would come to rest at -600.
    float rise = list->scrollContentSize().height - list->viewSize().height;
    EXPECT_FLOAT_EQ(list->contentOffset().y, -rise);
    EXPECT_TRUE(list->isTouchEnabled());
}

TEST_F(LevelScreenTest, EntryFromAnActivityHoldsTouchesForTheLoadingOverlay) {
    open();
    ASSERT_NE(world->node("loading_Layer"), nullptr);
    ASSERT_NE(world->node("loading_Label"), nullptr);
    EXPECT_FALSE(world->touchOn());
    // The hold of 1.5 s is 90 frames: touches are still off after 89, on after 90, and the overlay
    // is gone by frame 91.
    world->frames(89);
    EXPECT_FALSE(world->touchOn());
    world->frames(1);
    EXPECT_TRUE(world->touchOn());
    world->frames(1);
    EXPECT_EQ(world->node("loading_Layer"), nullptr);
}

TEST_F(LevelScreenTest, EntryFromTheMainScreenShowsNoOverlay) {
    open([] { Ismain = true; });
    EXPECT_EQ(world->node("loading_Layer"), nullptr);
    // The flag serves one entry. Left set, it would also suppress the overlay on a later entry
    // from an activity.
    EXPECT_FALSE(Ismain);
    EXPECT_TRUE(world->touchOn());
}

TEST_F(LevelScreenTest, UnlockedLevelStartsItsActivityAfterTheInterstitial) {
    open([] { engine::Director::get().store().setBool("Level_Lock_8", true); });
    world->wait(kPastLoading);
    showBottomOfList();
    world->effects();
    world->tapNode(screen()->levelButton(8));
    // With touches off, no second level can be chosen during the wait. The activity has to switch
    // them on again, which the last check covers.
    EXPECT_FALSE(world->touchOn());
    EXPECT_EQ(world->intState("chosen_Level"), 8);
    EXPECT_TRUE(contains(world->effects(), "play_btn_click 3.mp3"));
    // The two waits enclose the change of scene: not yet at 0.5 s after the tap, done by 0.6 s.
    world->wait(0.5);
    EXPECT_EQ(world->sceneClass(), "Level_Screen");
    world->wait(0.1);
    EXPECT_EQ(world->sceneClass(), "Gajra_View");
    EXPECT_TRUE(world->touchOn());
}

// A finger that moves 10 units or more between down and up was dragging the list.
TEST_F(LevelScreenTest, DragOfTenUnitsOrMoreStartsNoLevel) {
    struct Case {
        float travel;
        bool starts;
    };
    // The first two cases lie on either side of the limit, and the limit itself counts as a drag.
    // Each case opens its own world, so a level started by one cannot reach the next.
    for (Case c : {Case{9.0f, true}, Case{10.0f, false}, Case{40.0f, false}}) {
        open([] { engine::Director::get().store().setBool("Level_Lock_8", true); });
        world->wait(kPastLoading);
        showBottomOfList();
        engine::Rect box = screen()->levelButton(8)->worldBoundingBox();
        engine::Vec2 from{box.midX(), box.midY()};
        world->drag(from, from + engine::Vec2{0, c.travel}, 4);
        EXPECT_EQ(world->intState("chosen_Level") == 8, c.starts) << c.travel;
        EXPECT_EQ(!world->touchOn(), c.starts) << c.travel;
    }
}

TEST_F(LevelScreenTest, WatchedVideoUnlocksAtOnceAndForGoodButWaitsWhileOffline) {
    open();
    world->wait(1.1);  // the list has scrolled up to level 1; level 2 is in view
    // Makes 1.6 s in all, past the 1.5 s for which the overlay holds touches.
    world->wait(0.5);
    world->store().setBool("IsVideoComplated", true);  // left over from an earlier video
    world->tapNode(screen()->levelButton(2));
    EXPECT_EQ(world->intState("video_Level"), 2);
    // The tap clears the old flag, so that only the video asked for now can unlock the level.
    EXPECT_FALSE(world->store().getBool("IsVideoComplated"));
    world->host.setAnswer("NetworkisConnected", false);
    ASSERT_TRUE(invokeHostCallback("rewardAdShowDone", {}));
    // The flag is set again by the callback, but the screen acts on it only with the network up,
    // so ten frames change nothing.
    world->frames(10);
    EXPECT_TRUE(world->store().getBool("IsVideoComplated"));
    EXPECT_EQ(screen()->levelButton(2)->opacity(), 150);
    EXPECT_FALSE(world->store().getBool("Level_Lock_2"));

    world->host.setAnswer("NetworkisConnected", true);
    world->frames(1);
    EXPECT_EQ(screen()->levelButton(2)->opacity(), 255);
    EXPECT_FALSE(screen()->videoBadge(2)->isVisible());
    EXPECT_TRUE(world->store().getBool("Level_Lock_2"));
    EXPECT_EQ(screen()->levelButton(3)->opacity(), 150);

    // A new screen knows only what the store holds, so this shows that the unlock was saved and
    // not just drawn.
    engine::Director::get().replaceScene(Level_Screen::createScene());
    world->frames(1);
    EXPECT_EQ(screen()->levelButton(2)->opacity(), 255);
    EXPECT_FALSE(screen()->videoBadge(2)->isVisible());
}

// Offline a locked level asks for no video, and no poll is left to unlock it with a stale flag later.
TEST_F(LevelScreenTest, OfflineATapOnALockedLevelAsksForNoVideo) {
    open();
    world->wait(kPastLoading);
    world->host.setAnswer("NetworkisConnected", false);
    world->store().setBool("IsVideoComplated", true);
    // Empties the record, so that the loop below sees only the calls caused by the tap.
    world->host.takeCalls();
    world->tapNode(screen()->levelButton(2));
    for (const auto& call : world->host.takeCalls())
        EXPECT_EQ(call.name.find("RewardAd"), std::string::npos) << call.name;
    EXPECT_TRUE(world->store().getBool("IsVideoComplated")) << "nothing was asked, so nothing was cleared";

    world->host.setAnswer("NetworkisConnected", true);
    // In the test above one frame online was enough to unlock the level, so a poll left running
    // would show itself here.
    world->frames(2);
    EXPECT_EQ(screen()->levelButton(2)->opacity(), 150);
    EXPECT_FALSE(world->store().getBool("Level_Lock_2"));
}

TEST_F(LevelScreenTest, HomeButtonAndAnyKeyReturnToTheMainScreen) {
    open();
    world->wait(2.1);  // the home button has slid in
    world->tapNode(world->node("home_Button"));
    EXPECT_EQ(world->sceneClass(), "Main_Screen");

    open();
    // Read after the world has opened, since only the stop caused by the Back key counts.
    int stops = world->audio().stopAllCount();
    world->back();
    EXPECT_EQ(world->sceneClass(), "Main_Screen");
    EXPECT_EQ(world->audio().stopAllCount(), stops + 1);
}

// Leaving while touches are held off (loading overlay, level tap, rate press) must not leave the
// main screen without touches.
TEST_F(LevelScreenTest, BackKeyWhileTouchesAreHeldLeavesAWorkingMainScreen) {
    open();
    ASSERT_FALSE(world->touchOn());
    world->back();
    ASSERT_EQ(world->sceneClass(), "Main_Screen");
    EXPECT_TRUE(world->touchOn());
    world->wait(4.3);
    // The tap shows that touches really arrive at the main screen, not only that the switch reads
    // on.
    world->tapNode(world->node("play_Hit_Area"));
    world->wait(1.0);
    EXPECT_EQ(world->sceneClass(), "Level_Screen");
}

// Completions are counted by the frame's completion operation; the third return asks for a rating.
class RatePromptTest : public ::testing::Test {
protected:
    ShellWorld world{&createActivity<Gajra_View>};
    // Swaps in a new activity and ends it by calling next_View directly, with a frame after each
    // step for the scene to change. LevelRateCount grows by one each time until the prompt resets
    // it.
    void completeActivity() {
        engine::Director::get().replaceScene(createActivity<Gajra_View>());
        world.frames(1);
        ASSERT_EQ(world.sceneClass(), "Gajra_View");
        world.layer<Gajra_View>()->next_View();
        world.frames(1);
        ASSERT_EQ(world.sceneClass(), "Level_Screen");
    }
    // To be asked only while Level_Screen is running, as the layer found is used at once.
    bool promptOpen() { return world.layer<Level_Screen>()->isRatePopupOpen(); }
};

TEST_F(RatePromptTest, ThirdCompletionShowsThePromptAndRateClosesItForGood) {
    completeActivity();
    completeActivity();
    EXPECT_FALSE(promptOpen());
    EXPECT_NE(world.node("loading_Layer"), nullptr);
    world.effects();
    completeActivity();
    EXPECT_TRUE(promptOpen());
    // Showing the prompt starts the count again at 0, and the prompt comes in place of the loading
    // overlay.
    EXPECT_EQ(LevelRateCount, 0);
    EXPECT_EQ(world.node("loading_Layer"), nullptr);
    world.wait(0.3);
    EXPECT_TRUE(contains(world.effects(), "pop up Window open.mp3"));
    world.wait(0.3);
    EXPECT_NEAR(world.node("rate_Popup")->scaleX(), 0.9714f, 1e-3);

    // The home button is blocked while the prompt is open.
    world.wait(1.5);
    world.tapNode(world.node("home_Button"));
    EXPECT_EQ(world.sceneClass(), "Level_Screen");

    world.tapNode(world.node("rate_Button"));
    EXPECT_FALSE(world.touchOn());
    world.wait(0.3);
    EXPECT_EQ(world.urls, std::vector<std::string>{storeLinks().gamePage});
    EXPECT_TRUE(world.store().getBool("IsRivewDone"));
    EXPECT_FALSE(promptOpen());
    EXPECT_TRUE(contains(world.effects(), "pop up Window close.mp3"));
    world.wait(0.2);
    EXPECT_TRUE(world.touchOn());

    // Three more returns reach the count again, but IsRivewDone now keeps the prompt away.
    for (int i = 0; i < 3; ++i) completeActivity();
    EXPECT_FALSE(promptOpen());
}

TEST_F(RatePromptTest, CloseLeavesTheGameUnratedAndThePromptReturns) {
    for (int i = 0; i < 3; ++i) completeActivity();
    ASSERT_TRUE(promptOpen());
    world.wait(0.6);
    world.tapNode(world.node("rate_Close_Button"));
    // Closing holds touches longer than rating does: still off at 1.2 s and on by 1.3 s, against
    // 0.5 s after the rate press.
    world.wait(1.2);
    EXPECT_FALSE(world.touchOn());
    world.wait(0.1);
    EXPECT_TRUE(world.touchOn());
    EXPECT_FALSE(promptOpen());
    EXPECT_TRUE(world.urls.empty());
    EXPECT_FALSE(world.store().getBool("IsRivewDone"));

    // The count began again when the prompt appeared, so it takes three full completions to bring
    // it back, not one.
    for (int i = 0; i < 3; ++i) completeActivity();
    EXPECT_TRUE(promptOpen());
}

// The list takes the finger that presses a prompt button over it once its intro is over; the prompt
// then switches touches off under that finger. The list must follow the next drag all the same.
TEST_F(RatePromptTest, PromptClosedLateLeavesTheListDraggable) {
    for (const char* button : {"rate_Button", "rate_Close_Button"}) {
        SCOPED_TRACE(button);
        for (int i = 0; i < 3; ++i) completeActivity();
        ASSERT_TRUE(promptOpen());
        auto* list = world.layer<Level_Screen>()->levelList();
        // Long enough for the list's intro to end; before that the list takes no touches and could
        // not catch the finger on the button.
        world.wait(1.5);
        ASSERT_TRUE(list->isTouchEnabled());
        world.tapNode(world.node(button));
        // Covers both buttons, as the slower one gives touches back by 1.3 s.
        world.wait(1.4);
        ASSERT_FALSE(promptOpen());
        ASSERT_TRUE(world.touchOn());
        const float top = list->contentOffset().y;
        world.drag({320, 450}, {320, 600}, 15);
        EXPECT_GT(list->contentOffset().y, top + 100);
        // The rate button sets this flag, and the next round would get no prompt if it stayed.
        world.store().setBool("IsRivewDone", false);
    }
}

}  // namespace
