/*
 * Exercises the settings panel inside a TestActivity scene: item 1 is the toggle that folds and
 * unfolds the row, and items 2 to 4 lead to the level screen, switch the sound and share the game.
 * Sliding, enabling and leaving each run on their own delay, so the tests place taps just before
 * and just after those times. Most outcomes are read through the panel itself, the rest through
 * the recorded audio, the store and the host.
 */
#include "scenes/SettingPanel.h"

#include <gtest/gtest.h>

#include "game/scenes/ShellTestKit.h"
#include "game/scenes/TestActivity.h"
#include "scenes/StoreLinks.h"
#include "widget/MenuItemImage.h"

namespace {

class SettingPanelTest : public ::testing::Test {
protected:
    ShellWorld world{TestActivity::at(3)};
    // Looked up in the running scene on each call, so after a scene change it gives the new panel.
    // It dereferences the layer, so it may only be called while a TestActivity is running.
    SettingPanel* panel() { return world.layer<TestActivity>()->settingsPanel(); }
    engine::MenuItemImage* item(int n) { return panel()->item(n); }
    void tapItem(int n) { world.tapNode(item(n)); }
};

TEST_F(SettingPanelTest, StartsFoldedWithOnlyTheToggleUsable) {
    EXPECT_FALSE(panel()->isOpen());
    EXPECT_TRUE(item(1)->isVisible());
    for (int n = 2; n <= 4; ++n) {
        EXPECT_FALSE(item(n)->isVisible()) << n;
        EXPECT_FALSE(item(n)->isEnabled()) << n;
        // All items lie folded under the toggle, which is where the slide starts.
        EXPECT_EQ(item(n)->position(), item(1)->position()) << n;
        EXPECT_EQ(item(n)->tag(), 100 + n);
    }
}

TEST_F(SettingPanelTest, UnfoldSlidesItemsBesideTheToggleAndEnablesThemAfterHalfASecond) {
    world.effects();
    tapItem(1);
    EXPECT_TRUE(panel()->isOpen());
    // A tap on the toggle starts this sound twice, whereas penal_open() starts it once.
    EXPECT_EQ(countOf(world.effects(), "tap button 2.mp3"), 2);
    world.wait(0.3);
    engine::Vec2 toggle = item(1)->position();
    for (int k = 1; k <= 3; ++k) {
        auto* it = item(k + 1);
        EXPECT_TRUE(it->isVisible());
        // Item k + 1 ends k of its own widths to the right of the toggle: item 4 stands three
        // widths away.
        EXPECT_FLOAT_EQ(it->position().x, toggle.x + k * it->contentSize().width) << k;
        EXPECT_FLOAT_EQ(it->position().y, toggle.y);
    }
    // Still disabled before 0.5 s: a share tap now is lost.
    tapItem(4);
    EXPECT_EQ(world.host.count("ShareGameLink"), 0);
    EXPECT_TRUE(panel()->isVisible());
    // 18 frames, the lost tap's two and these 12 make 32 since the unfolding tap, just past the 30
    // of half a second.
    world.wait(0.2);
    tapItem(4);
    EXPECT_EQ(world.host.count("ShareGameLink"), 1);
}

TEST_F(SettingPanelTest, SecondToggleWithinHalfASecondFoldsButPendingEnableStillRuns) {
    tapItem(1);
    world.wait(0.1);
    tapItem(1);
    EXPECT_FALSE(panel()->isOpen());
    world.wait(0.3);
    for (int n = 2; n <= 4; ++n) {
        EXPECT_FALSE(item(n)->isVisible()) << n;
        EXPECT_EQ(item(n)->position(), item(1)->position()) << n;
    }
    world.wait(0.3);
    // Folding does not cancel the enabling that the first tap scheduled, so the items end up
    // enabled although they are hidden. A test for a folded panel must therefore look at
    // visibility, not at isEnabled().
    for (int n = 2; n <= 4; ++n) EXPECT_TRUE(item(n)->isEnabled()) << n;
}

// A toggle tapped while the items are still moving must not push them further out.
TEST_F(SettingPanelTest, RepeatedTogglingKeepsTheUnfoldedRow) {
    // Five taps, an odd number, leave the panel open. A round lasts five frames, two for the tap
    // and three more, so each tap meets items still on their way.
    for (int i = 0; i < 5; ++i) {
        tapItem(1);
        world.frames(3);
    }
    ASSERT_TRUE(panel()->isOpen());
    world.wait(0.5);
    engine::Vec2 toggle = item(1)->position();
    EXPECT_FLOAT_EQ(item(4)->position().x, toggle.x + 3 * item(4)->contentSize().width);
}

TEST_F(SettingPanelTest, LevelItemLeavesHalfASecondLaterWithoutUnlocking) {
    tapItem(1);
    world.wait(0.6);
    tapItem(2);
    // 24 frames after the tap the activity is still there; six more complete the half second.
    world.wait(0.4);
    EXPECT_EQ(world.sceneClass(), "TestActivity");
    world.wait(0.1);
    EXPECT_EQ(world.sceneClass(), "Level_Screen");
    EXPECT_EQ(LevelRateCount, 0);
    // The scene was made with at(3), and leaving through the menu must not open the lock numbered
    // 4.
    EXPECT_FALSE(world.store().getBool("Level_Lock_4"));
}

TEST_F(SettingPanelTest, SoundItemSwitchesMusicAndEffectsTogether) {
    tapItem(1);
    world.wait(0.6);
    world.effects();
    tapItem(3);
    // The effect is recorded even though the same tap turns the effects volume to 0.
    EXPECT_EQ(world.effects(), std::vector<std::string>{"tap button 2.mp3"});
    EXPECT_FALSE(isMusicOn);
    EXPECT_FALSE(isSoundOn);
    EXPECT_FALSE(world.store().getBool("isMusicOn"));
    EXPECT_FALSE(world.store().getBool("isSoundOn"));
    EXPECT_FLOAT_EQ(world.audio().backgroundMusicVolume(), 0.0f);
    EXPECT_FLOAT_EQ(world.audio().effectsVolume(), 0.0f);
    EXPECT_EQ(item(3)->normalImage(), "setting_Penal_3_off_Btn.png");
    // Items are disabled for 0.3 s after the tap.
    EXPECT_FALSE(item(2)->isEnabled());
    world.wait(0.3);
    EXPECT_TRUE(item(2)->isEnabled());

    // The next activity's panel shows the switch as it is.
    engine::Director::get().replaceScene(TestActivity::at(4)());
    world.frames(1);
    EXPECT_EQ(panel()->item(3)->normalImage(), "setting_Penal_3_off_Btn.png");

    tapItem(1);
    world.wait(0.6);
    tapItem(3);
    EXPECT_TRUE(isMusicOn && isSoundOn);
    EXPECT_FLOAT_EQ(world.audio().backgroundMusicVolume(), 0.1f);
    EXPECT_FLOAT_EQ(world.audio().effectsVolume(), 1.0f);
    EXPECT_EQ(item(3)->normalImage(), "setting_Penal_3.png");
}

TEST_F(SettingPanelTest, ShareHandsTheStoreLinkToTheHostAndHidesThePanel) {
    tapItem(1);
    world.wait(0.6);
    world.hostCalls();
    tapItem(4);
    auto calls = world.host.calls();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back().name, "ShareGameLink");
    ASSERT_EQ(calls.back().args.size(), 1u);
    EXPECT_EQ(std::get<std::string>(calls.back().args[0]), storeLinks().gamePage);
    EXPECT_FALSE(panel()->isVisible());
    // Hidden for good: the toggle no longer answers.
    world.wait(1.0);
    world.effects();
    // Works out the toggle's screen point from its position in the parent, since the panel that
    // holds it is hidden.
    world.tap(item(1)->parent()->convertToWorldSpace(item(1)->position()));
    EXPECT_TRUE(world.effects().empty());
}

TEST_F(SettingPanelTest, EveryItemIsInertWhileAPopupIsOpen) {
    tapItem(1);
    world.wait(0.6);
    // The items have been enabled since half a second after the toggle tap, so it is this flag
    // alone that makes the taps below do nothing.
    isPopupOpen = true;
    world.effects();
    for (int n = 1; n <= 4; ++n) tapItem(n);
    world.wait(1.0);
    EXPECT_TRUE(world.effects().empty());
    EXPECT_TRUE(panel()->isOpen());
    EXPECT_TRUE(panel()->isVisible());
    EXPECT_TRUE(isMusicOn);
    EXPECT_EQ(world.sceneClass(), "TestActivity");
}

TEST_F(SettingPanelTest, PenalOpenUnfoldsAndPulsesTheLevelButton) {
    world.effects();
    panel()->penal_open();
    EXPECT_TRUE(panel()->isOpen());
    EXPECT_EQ(world.effects(), std::vector<std::string>{"tap button 2.mp3"});
    world.wait(0.95);
    // The slide has ended and the pulse has not begun; it starts between frame 57 and frame 63.
    EXPECT_EQ(item(2)->numberOfRunningActions(), 0);
    world.wait(0.1);
    EXPECT_EQ(item(2)->numberOfRunningActions(), 1);
    world.wait(0.3);
    // A scale below designScale() shows that the pulse is really shrinking the button and not just
    // registered as an action.
    EXPECT_LT(item(2)->scaleX(), designScale());
}

}  // namespace
