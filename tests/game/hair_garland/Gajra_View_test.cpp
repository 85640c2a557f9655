/*
 * Taps through the garland scene, where each of three buttons steps its ornament through numbered
 * variants, and checks pictures, sounds, the touch lock and the ways out. Changing all three
 * ornaments finishes the garland: it celebrates once and opens the settings panel, whose level
 * button leads back to the level screen.
 */
#include "activities/hair_garland/Gajra_View.h"

#include <gtest/gtest.h>

#include "activities/ActivityTable.h"
#include "game/scenes/ShellTestKit.h"
#include "scene/Sprite.h"
#include "scenes/SettingPanel.h"
#include "widget/MenuItemImage.h"

namespace {

constexpr double kPastLock = 0.6;  // the touch lock lasts 0.5 s

class GajraTest : public ::testing::Test {
protected:
    ShellWorld world{&createActivity<Gajra_View>};
    Gajra_View* view() { return world.layer<Gajra_View>(); }
    // Waits out the touch lock, so that presses in a row all count. Tests that look at the lock or
    // at a single tap's effects use tapNode instead.
    void press(int k) {
        world.tapNode(view()->button(k));
        world.wait(kPastLock);
    }
    std::string ornamentFile(int k) { return view()->ornament(k)->imageFile(); }
};

TEST_F(GajraTest, StartsUndecoratedWithHiddenDoneAndClosedPanel) {
    ASSERT_NE(view(), nullptr);
    for (int k = 1; k <= 3; ++k) {
        EXPECT_EQ(ornamentFile(k), "Gajra_Item_" + std::to_string(k) + "_0.png");
        EXPECT_EQ(view()->variantOf(k), 0);
    }
    EXPECT_FALSE(world.node("done_Button")->isVisible());
    EXPECT_FALSE(world.boolState("settings_Panel.open"));
    EXPECT_FALSE(world.boolState("finished"));
    EXPECT_TRUE(world.touchOn());
}

// Ornament 2 has 8 variants and ornaments 1 and 3 have 15; the next tap wraps to variant 1.
TEST_F(GajraTest, EachButtonCyclesItsOrnamentAndWraps) {
    struct Case {
        int button, variants;
    };
    for (Case c : {Case{2, 8}, Case{1, 15}, Case{3, 15}}) {
        for (int v = 1; v <= c.variants; ++v) {
            press(c.button);
            ASSERT_EQ(ornamentFile(c.button),
                      "Gajra_Item_" + std::to_string(c.button) + "_" + std::to_string(v) + ".png");
        }
        // One tap past the last variant gives 1, not 0: the undecorated picture does not come
        // back.
        press(c.button);
        EXPECT_EQ(ornamentFile(c.button), "Gajra_Item_" + std::to_string(c.button) + "_1.png");
        EXPECT_EQ(view()->variantOf(c.button), 1);
    }
}

TEST_F(GajraTest, SecondTapWithinHalfASecondIsIgnored) {
    world.tapNode(view()->button(1));
    world.wait(0.3);
    // At 0.3 s the lock holds for both buttons, not just the one tapped. At 0.6 s button 3 works,
    // so ignored taps do not renew the lock.
    world.tapNode(view()->button(3));
    world.tapNode(view()->button(1));
    EXPECT_EQ(view()->variantOf(1), 1);
    EXPECT_EQ(view()->variantOf(3), 0);
    world.wait(0.3);
    world.tapNode(view()->button(3));
    EXPECT_EQ(view()->variantOf(3), 1);
}

TEST_F(GajraTest, TapCutsBinSoundThenVoiceAndSparkleSounds) {
    // Reading the effects also empties the list, so the next call returns just the sounds made
    // since.
    world.effects();
    int stopsBefore = world.audio().stopAllCount();
    world.tapNode(view()->button(2));
    auto first = world.effects();
    ASSERT_EQ(first.size(), 3u);
    EXPECT_EQ(first[0], "object put in bin.mp3");
    // A match at position 0 checks the prefix only and leaves the rest of the file name open.
    EXPECT_EQ(first[1].rfind("appritation_", 0), 0u) << first[1];
    EXPECT_EQ(first[2], "particle 1.mp3");
    EXPECT_EQ(world.audio().stopAllCount(), stopsBefore + 1);
    EXPECT_EQ(world.node("sparkle")->position(), view()->ornament(2)->position());

    // Within 5 s of the voice no other voice starts.
    world.wait(kPastLock);
    world.tapNode(view()->button(2));
    EXPECT_EQ(world.effects(), (std::vector<std::string>{"object put in bin.mp3", "particle 1.mp3"}));
}

TEST_F(GajraTest, AllThreeChangedCelebratesOnceAndOpensPanel) {
    world.effects();
    press(1);
    press(2);
    EXPECT_FALSE(world.boolState("finished"));
    // A bare tap, because the wait in press would use up part of the 1.0 s measured below from the
    // panel's opening.
    world.tapNode(view()->button(3));
    auto sounds = world.effects();
    EXPECT_EQ(countOf(sounds, "particle 2.mp3"), 1);
    EXPECT_TRUE(world.boolState("finished"));
    EXPECT_TRUE(world.boolState("settings_Panel.open"));

    // The level button starts pulsing 1.0 s after the panel opens.
    auto* levelItem = view()->settingsPanel()->item(2);
    world.wait(0.9);
    world.frames(1);
    // A baseline just before the 1.0 s mark, since the item may already be running other actions.
    int before = levelItem->numberOfRunningActions();
    world.wait(0.2);
    EXPECT_GT(levelItem->numberOfRunningActions(), before);

    for (int k = 1; k <= 3; ++k) press(k);
    EXPECT_EQ(countOf(world.effects(), "particle 2.mp3"), 0);
    EXPECT_TRUE(world.boolState("settings_Panel.open"));
    EXPECT_EQ(view()->variantOf(1), 2);
}

// A share hides the panel, and the finished garland's only way back is that panel's level button:
// whether the player shares before or after finishing, the finish leaves it on screen.
TEST_F(GajraTest, ShareBeforeOrAfterTheFinishLeavesTheWayBackToTheLevels) {
    SettingPanel* panel = view()->settingsPanel();
    // Captures panel by reference, so it follows the reassignment in each round. Item 1 opens a
    // closed panel, and item 4 then shares.
    auto share = [&] {
        if (!panel->isOpen()) {
            world.tapNode(panel->item(1));
            world.wait(kPastLock);
        }
        world.tapNode(panel->item(4));
        world.wait(kPastLock);
    };
    for (bool shareFirst : {true, false}) {
        SCOPED_TRACE(shareFirst ? "share, then finish" : "finish, then share");
        engine::Director::get().replaceScene(createActivity<Gajra_View>());
        world.frames(1);
        // The scene was replaced, so the pointer fetched earlier belongs to the old view.
        panel = view()->settingsPanel();
        // The host's count runs on over both rounds, so each round compares with its own start.
        int shares = world.host.count("ShareGameLink");
        if (shareFirst) {
            share();
            ASSERT_FALSE(panel->isVisible());
        }
        for (int k = 1; k <= 3; ++k) press(k);
        ASSERT_TRUE(world.boolState("finished"));
        if (!shareFirst) share();
        EXPECT_EQ(world.host.count("ShareGameLink"), shares + 1);
        EXPECT_TRUE(panel->isVisible());
        world.wait(1.0);
        world.tapNode(panel->item(2));
        world.wait(0.6);
        EXPECT_EQ(world.sceneClass(), "Level_Screen");
    }
}

TEST_F(GajraTest, BackKeyLeavesWithoutUnlockingOrCounting) {
    press(1);
    int count = LevelRateCount;
    world.back();
    world.frames(1);
    EXPECT_EQ(world.sceneClass(), "Level_Screen");
    EXPECT_EQ(LevelRateCount, count);
    for (int n = 1; n <= 16; ++n) EXPECT_FALSE(world.store().getBool("Level_Lock_" + std::to_string(n))) << n;
}

}  // namespace
