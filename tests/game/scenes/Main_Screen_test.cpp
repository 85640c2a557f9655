/*
 * Checks the main screen frame by frame on the virtual clock: its entrance, its buttons, the back
 * key and what a newly created screen takes over from the last one. The tests build a ShellWorld
 * with Main_Screen as first scene, step it to a chosen time, tap nodes by name and read the
 * outcome from the recorded audio, the host calls, the opened links and the globals Ismain,
 * isMusicOn and isSoundOn. Touches stay off until the entrance is over, so the tests that tap
 * first wait kSettled.
 */
#include "scenes/Main_Screen.h"

#include <gtest/gtest.h>

#include "game/scenes/ShellTestKit.h"
#include "scene/Sprite.h"
#include "scenes/StoreLinks.h"

namespace {

constexpr double kSettled = 4.3;  // entrance done and touches on (1.0 s + 3.22 s)

class MainScreenTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture object for each test, so screen, clock and recordings start
    // afresh every time.
    ShellWorld world{&Main_Screen::createScene};
    Main_Screen* screen() { return world.layer<Main_Screen>(); }
    // Null when no node has this name or the node is not a Sprite; the tests dereference the
    // result without checking it.
    engine::Sprite* sprite(const std::string& name) { return dynamic_cast<engine::Sprite*>(world.node(name)); }
};

TEST_F(MainScreenTest, StartsMusicAndMarksTheWayToTheLevelScreen) {
    EXPECT_TRUE(Ismain);
    EXPECT_EQ(world.audio().music(), "Music_Sound.mp3");
    EXPECT_TRUE(world.audio().musicLooping());
    EXPECT_FLOAT_EQ(world.audio().backgroundMusicVolume(), 0.1f);
    EXPECT_FLOAT_EQ(world.audio().effectsVolume(), 1.0f);
}

// The entrance starts at 1.0 s and re-arms the touch timer: touches open for good at 1.0 + 3.22 s.
TEST_F(MainScreenTest, EntranceThenTouches) {
    EXPECT_FALSE(screen()->touchesOn());
    world.frames(59);
    EXPECT_FALSE(screen()->touchesOn());
    EXPECT_EQ(world.node("title")->position(), (engine::Vec2{313, 1500}));
    world.frames(61);  // 2.0 s: the title has dropped
    EXPECT_EQ(world.node("title")->position(), (engine::Vec2{313, 930}));
    world.frames(120);  // 4.0 s: the buttons have slid in
    EXPECT_EQ(world.node("sound_Button")->position(), (engine::Vec2{55, 55}));
    EXPECT_EQ(world.node("more_Games_Button")->position(), (engine::Vec2{583, 55}));
    EXPECT_EQ(world.node("share_Button")->position(), (engine::Vec2{320, 55}));
    world.frames(13);  // 4.22 s falls in frame 254
    EXPECT_FALSE(screen()->touchesOn());
    world.frames(1);
    EXPECT_TRUE(screen()->touchesOn());
}

TEST_F(MainScreenTest, PlayLeadsToTheLevelScreenWithoutOverlay) {
    world.wait(kSettled);
    // Throws away the effects of the entrance, so that the comparison below sees only what the tap
    // started.
    world.effects();
    world.tapNode(world.node("play_Hit_Area"));
    EXPECT_EQ(world.effects(), std::vector<std::string>{"start.mp3"});
    EXPECT_FALSE(screen()->touchesOn());
    // 57 frames on top of the two the tap takes still show the old scene; three more bring the
    // change, about a second after the tap.
    world.wait(0.95);
    EXPECT_EQ(world.sceneClass(), "Main_Screen");
    world.wait(0.05);
    EXPECT_EQ(world.sceneClass(), "Level_Screen");
    EXPECT_EQ(world.node("loading_Layer"), nullptr);
    EXPECT_TRUE(world.touchOn());
    EXPECT_FALSE(Ismain);
}

TEST_F(MainScreenTest, SoundButtonSwitchesMusicAndEffectsTogether) {
    world.wait(kSettled);
    world.tapNode(world.node("sound_Button"));
    EXPECT_FALSE(isMusicOn);
    EXPECT_FALSE(isSoundOn);
    EXPECT_EQ(sprite("sound_Button")->imageFile(), "mainscreen_soundof.png");
    EXPECT_EQ(world.audio().music(), "Music_Sound.mp3");  // still playing, at volume 0
    EXPECT_FLOAT_EQ(world.audio().backgroundMusicVolume(), 0.0f);
    EXPECT_FLOAT_EQ(world.audio().effectsVolume(), 0.0f);
    EXPECT_FALSE(screen()->touchesOn());
    // The button switches touches off; the second tap needs them on again, which they are after
    // these 60 frames.
    world.wait(1.0);
    EXPECT_TRUE(screen()->touchesOn());

    world.tapNode(world.node("sound_Button"));
    EXPECT_TRUE(isMusicOn && isSoundOn);
    EXPECT_EQ(sprite("sound_Button")->imageFile(), "mainscreen_soundon.png");
    EXPECT_FLOAT_EQ(world.audio().backgroundMusicVolume(), 0.1f);
    EXPECT_FLOAT_EQ(world.audio().effectsVolume(), 1.0f);
}

TEST_F(MainScreenTest, StoreLinksGoToTheOpenerAndTheHost) {
    world.wait(kSettled);
    world.tapNode(world.node("more_Games_Button"));
    EXPECT_EQ(world.urls, std::vector<std::string>{storeLinks().developerPage});
    world.wait(1.0);
    // Empties the host's record, so the last call read below can only come from the share tap.
    world.hostCalls();
    world.tapNode(world.node("share_Button"));
    auto calls = world.host.calls();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back().name, "ShareGameLink");
    EXPECT_EQ(std::get<std::string>(calls.back().args.at(0)), storeLinks().gamePage);
    EXPECT_EQ(world.sceneClass(), "Main_Screen");
}

TEST_F(MainScreenTest, TitleTapReplaysItsSoundAndPausesTouchesLonger) {
    world.wait(kSettled);
    world.effects();
    world.tapNode(world.node("title"));
    EXPECT_EQ(world.effects(), std::vector<std::string>{"title_Sound.mp3"});
    // After 129 frames touches are still off and six frames later they are on, while the sound
    // button's pause is over within 60.
    world.wait(2.15);
    EXPECT_FALSE(screen()->touchesOn());
    world.wait(0.1);
    EXPECT_TRUE(screen()->touchesOn());
}

TEST_F(MainScreenTest, BackKeyAsksTheHostAndStays) {
    world.wait(1.0);
    world.hostCalls();
    world.back();
    world.wait(0.5);
    EXPECT_EQ(world.host.count("AlertDialougeBox"), 1);
    EXPECT_EQ(world.sceneClass(), "Main_Screen");
}

TEST_F(MainScreenTest, ReturningFromTheLevelScreenReappliesStoredSwitches) {
    world.wait(kSettled);
    world.tapNode(world.node("sound_Button"));
    // The scene is replaced directly, without a visit to the level screen: a new Main_Screen must
    // pick up the switches that the tap turned off. Nodes are looked up in the running scene, so
    // one frame passes before the checks.
    engine::Director::get().replaceScene(Main_Screen::createScene());
    world.frames(1);
    EXPECT_EQ(sprite("sound_Button")->imageFile(), "mainscreen_soundof.png");
    EXPECT_FLOAT_EQ(world.audio().backgroundMusicVolume(), 0.0f);
    // The title waits at the height from which the entrance drops it, so a new scene plays its
    // entrance again.
    EXPECT_EQ(world.node("title")->position(), (engine::Vec2{313, 1500}));
}

}  // namespace
