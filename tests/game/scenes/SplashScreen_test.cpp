/*
 * Pins the splash screen's timeline to single frames at 60 per second: advertising start and sound
 * at frame 60, a banner call at 480 and the change to Main_Screen at 630. The second test shows
 * that input neither shortens nor lengthens it.
 */
#include "scenes/SplashScreen.h"

#include <gtest/gtest.h>

#include "game/scenes/ShellTestKit.h"

namespace {

// Leaving out the first letter matches either case, and the second pattern accepts names spelled
// with an e.
bool anyBannerCall(const std::vector<std::string>& calls) {
    for (auto& c : calls)
        if (c.find("anner") != std::string::npos || c.find("enner") != std::string::npos) return true;
    return false;
}

// The game starts as on a phone: the start sequence runs the splash before the first frame.
TEST(SplashScreen, TimelineFromAdStartToMainScreen) {
    ShellWorld world;
    ASSERT_EQ(world.sceneClass(), "SplashScreen");
    world.hostCalls();
    world.effects();

    world.frames(59);
    EXPECT_FALSE(contains(world.hostCalls(), "IntAllAds"));
    EXPECT_TRUE(world.effects().empty());
    world.frames(1);  // 1.0 s
    EXPECT_TRUE(contains(world.hostCalls(), "IntAllAds"));
    EXPECT_EQ(world.effects(), std::vector<std::string>{"Splash_Sound.mp3"});

    world.frames(479 - 60);
    // Drops everything up to frame 479, so the banner call must come from frame 480 itself.
    world.hostCalls();
    world.frames(1);  // 8.0 s
    auto atEight = world.hostCalls();
    EXPECT_TRUE(anyBannerCall(atEight)) << ::testing::PrintToString(atEight);
    EXPECT_EQ(world.sceneClass(), "SplashScreen");

    world.frames(629 - 480);
    EXPECT_EQ(world.sceneClass(), "SplashScreen");
    world.frames(1);  // 10.5 s
    EXPECT_EQ(world.sceneClass(), "Main_Screen");
}

TEST(SplashScreen, TapsAndTheBackKeyDoNothing) {
    ShellWorld world;
    world.wait(2.0);
    world.effects();
    for (float y : {200.0f, 568.0f, 735.0f, 1000.0f}) world.tap({320, y});
    world.back();
    EXPECT_EQ(world.sceneClass(), "SplashScreen");
    EXPECT_TRUE(world.effects().empty());
    EXPECT_FALSE(contains(world.hostCalls(), "AlertDialougeBox"));
    // 120 frames of waiting, four taps of two frames and one frame for the key make 129; this
    // stops at 629, one before the change.
    world.frames(629 - 129);  // two seconds, four taps and the back key have taken 129 frames
    EXPECT_EQ(world.sceneClass(), "SplashScreen");
    world.frames(1);
    EXPECT_EQ(world.sceneClass(), "Main_Screen");
}

}  // namespace
