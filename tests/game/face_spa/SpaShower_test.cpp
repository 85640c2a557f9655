#include <gtest/gtest.h>

#include <memory>

#include "activities/ActivityTable.h"
#include "activities/face_spa/Spa_View.h"
#include "game/face_spa/SpaPlayer.h"

namespace {

using namespace spa_test;

// How many drops stand off their check point now (falling or just fallen).
int dropsOffHome(ShellWorld& world) {
    int n = 0;
    for (int i = 1; i <= 20; ++i) {
        auto* drop = world.node("water_Drops[" + std::to_string(i) + "]");
        auto* mark = world.node("check_Marks[" + std::to_string(i) + "]");
        n += drop->position() != mark->position();
    }
    return n;
}

// Drops seen leaving their check points over `seconds`, sampled every frame.
int fallsSeen(ShellWorld& world, double seconds) {
    int seen = 0;
    for (int f = 0; f < int(seconds * 60); ++f) {
        world.frames(1);
        seen = std::max(seen, dropsOffHome(world));
    }
    return seen;
}

// The tap area runs from (560, 815) to (610, 865); the touch rectangle reaches 10 units right and up.
TEST(SpaShowerTapTest, TouchRectangleMeetingTheTapAreaStartsTheShower) {
    struct Case {
        engine::Vec2 at;
        bool starts;
    };
    const Case cases[] = {
        {{585, 840}, true},  {{550, 805}, true},  {{610, 865}, true},  {{549, 840}, false},
        {{585, 804}, false}, {{611, 840}, false}, {{585, 866}, false}, {{670, 780}, false},
    };
    for (const Case& c : cases) {
        ShellWorld world{&createActivity<Spa_View>};
        SpaPlayer player{world};
        player.playUntil(3);
        player.tap(c.at);
        EXPECT_EQ(player.step(), c.starts ? 4 : 3) << c.at.x << ", " << c.at.y;
        EXPECT_EQ(world.node("shower_Switch")->tag(), c.starts ? 0 : 10);
    }
}

class SpaShowerTest : public ::testing::Test {
protected:
    ShellWorld world{&createActivity<Spa_View>};
    SpaPlayer player{world};
};

TEST_F(SpaShowerTest, ShowerNeedsAFinishedMaskAndIgnoresASecondTap) {
    player.playUntil(2);
    player.ready();
    player.tap(kShowerTap);
    EXPECT_EQ(player.step(), 2) << "no mask yet";
    player.paintMask(2);
    ASSERT_EQ(player.step(), 3);

    world.effects();
    player.tap(kShowerTap);
    ASSERT_EQ(player.step(), 4);
    EXPECT_EQ(player.sprite("shower_Switch")->imageFile(), "Shower_On.png");
    world.wait(1.0);
    player.tap(kShowerTap);
    EXPECT_EQ(player.step(), 4);
    world.wait(14.5);  // the shower head stops 15.3 s after the first tap
    auto sounds = world.effects();
    EXPECT_EQ(countOf(sounds, "shower_sound.mp3"), 1);
    EXPECT_EQ(countOf(sounds, "free_roll.mp3"), 1) << "one shower ended";
    EXPECT_EQ(player.sprite("shower_Switch")->imageFile(), "Shower_Off.png");
    EXPECT_EQ(world.node("face_Mask")->opacity(), 0);
    EXPECT_EQ(world.node("dirt_Layers[0]")->opacity(), 150);
    EXPECT_EQ(world.node("water_Drops[7]")->opacity(), 255);
}

// Tapped before the step's hint came, the shower keeps the hand away and the tools locked while it runs.
TEST_F(SpaShowerTest, ShowerTappedBeforeItsHintKeepsTheHandParked) {
    player.playUntil(3);
    world.wait(1.5);  // step 3 has been entered; its hint is due at 2.0 s
    player.tap(kShowerTap);
    ASSERT_EQ(player.step(), 4);
    for (int f = 0; f < 15 * 60; ++f) {
        world.frames(1);
        ASSERT_EQ(world.node("hint_Hand")->position().x, 100000) << "frame " << f;
        ASSERT_TRUE(world.boolState("touch_Lock")) << "frame " << f;
    }
}

TEST_F(SpaShowerTest, DropsKeepFallingThroughStepsSevenAndEightUntilStepNineDriesThem) {
    player.playUntil(7);  // the shower of step 6 has been tapped
    world.wait(15.0);
    EXPECT_GT(fallsSeen(world, 1.0), 0) << "falling after the shower";
    player.ready();
    ASSERT_EQ(player.step(), 7);
    EXPECT_GT(fallsSeen(world, 1.0), 0) << "falling in step 7";
    player.paintMask(7);
    player.tap(kShowerTap);
    ASSERT_EQ(player.step(), 9);
    EXPECT_EQ(dropsOffHome(world), 0) << "the shower puts every drop back on its point";
    EXPECT_GT(fallsSeen(world, 2.0), 0) << "still falling during the shower of step 8";

    player.ready();
    player.dry();
    ASSERT_EQ(player.step(), 10);
    world.wait(0.6);  // the last fall ends
    EXPECT_EQ(fallsSeen(world, 3.0), 0) << "drying stopped the drops";
}

}  // namespace
