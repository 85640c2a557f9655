/*
 * Runs a TestActivity inside a whole ShellWorld and checks the Done press with its delay and
 * unlock, the Back key, the spacing of voices and redraws into a texture. A test picks its level
 * through TestActivity::at, acts by taps, keys or direct calls, lets frames pass, then reads the
 * scene class, the store, the sounds or LevelRateCount. The Done press takes its expected values
 * from the activity table, so a changed row changes what is demanded. Reading world.effects() also
 * empties it, so some calls are there just to drop earlier sounds.
 */
#include "scenes/ActivityFrame.h"

#include <gtest/gtest.h>

#include "activities/ActivityTable.h"
#include "game/scenes/ShellTestKit.h"
#include "game/scenes/TestActivity.h"
#include "render/EglContext.h"
#include "scene/Layer.h"
#include "scene/RenderTexture.h"

namespace {

// The key holds true once the level is open, in spite of its name.
std::string lockKey(int n) { return "Level_Lock_" + std::to_string(n); }

// Every level with a Done press: the key it unlocks, the touch switch, its sound and its delay.
class DonePress : public ::testing::TestWithParam<int> {};

TEST_P(DonePress, UnlocksNextLevelAndReturnsAfterTheDelay) {
    const ActivityRow& p = *findActivityRow(gameActivityRows(), GetParam());
    ShellWorld world(TestActivity::at(p.level));
    auto* activity = world.layer<TestActivity>();
    ASSERT_NE(activity, nullptr);
    EXPECT_EQ(activity->doneButton()->isVisible(), !p.doneHidden);
    activity->finishTask();
    world.effects();

    // A double tap: where the press switches touches off, the second one never arrives.
    world.tapNode(activity->doneButton());
    world.tapNode(activity->doneButton());
    EXPECT_TRUE(world.store().getBool(lockKey(p.unlocksLevel)));
    EXPECT_FALSE(world.store().getBool(lockKey(p.unlocksLevel + 1)));
    EXPECT_EQ(world.touchOn(), !p.touchOffOnDone);
    EXPECT_EQ(countOf(world.effects(), p.tapSound), p.touchOffOnDone ? 1 : 2);

    // Four frames have passed since the first press was handled; where the second press arrives it
    // schedules the completion again under the same key, two frames later.
    int delayFrames = int(p.completionDelay * 60);
    // With a delay of 0.5 s, delayFrames is 30: 26 more frames make 30 since the first press, and
    // the activity still runs. The scene then changes in frame 31, or in frame 33 where the second
    // press started the delay again.
    world.frames(delayFrames - 4);
    EXPECT_EQ(world.sceneClass(), "TestActivity");
    EXPECT_EQ(LevelRateCount, 0);
    world.frames(p.touchOffOnDone ? 1 : 3);
    EXPECT_EQ(world.sceneClass(), "Level_Screen");
    EXPECT_EQ(LevelRateCount, 1);
}

// The end of the range is left out, so levels 1 to 7 run; level 8 unlocks nothing and has its own
// test below.
INSTANTIATE_TEST_SUITE_P(Levels, DonePress, ::testing::Range(1, 8));

TEST(ActivityFrame, HiddenDoneButtonIgnoresTaps) {
    ShellWorld world(TestActivity::at(3));
    auto* activity = world.layer<TestActivity>();
    engine::Rect box = activity->doneButton()->worldBoundingBox();
    // Aimed at where the button would be; finishTask has not been called.
    world.tap({box.midX(), box.midY()});
    world.wait(1.0);
    EXPECT_FALSE(world.store().getBool(lockKey(4)));
    EXPECT_EQ(world.sceneClass(), "TestActivity");
}

TEST(ActivityFrame, NewActivitySwitchesTouchDispatchBackOn) {
    ShellWorld world;
    engine::Director::get().dispatcher().setTouchEnabled(false);
    engine::Director::get().replaceScene(TestActivity::at(4)());
    world.frames(1);
    EXPECT_EQ(world.sceneClass(), "TestActivity");
    EXPECT_TRUE(world.touchOn());
}

TEST(ActivityFrame, AtMostOneAppreciationVoiceInFiveSeconds) {
    ShellWorld world(TestActivity::at(2));
    auto* activity = world.layer<TestActivity>();
    world.effects();
    // The calls fall at 0, 0.4 and so on up to 3.6 s, all within five seconds of the first, and
    // the loop ends at 4.0 s.
    for (int i = 0; i < 10; ++i) {
        activity->rendum_Sound();
        world.wait(0.4);
    }
    auto first = world.effects();
    ASSERT_EQ(first.size(), 1u);
    // stoi stops at the dot, so appritation_7.mp3 gives 7; building the name again from the number
    // then checks the rest of it.
    int n = std::stoi(first[0].substr(std::string("appritation_").size()));
    EXPECT_GE(n, 1);
    EXPECT_LE(n, 11);
    EXPECT_EQ(first[0], "appritation_" + std::to_string(n) + ".mp3");

    world.wait(1.0);  // 5.0 s after the first voice
    activity->rendum_Sound();
    EXPECT_EQ(world.effects().size(), 1u);
}

TEST(ActivityFrame, BackKeyReturnsAtOnceWithoutUnlocking) {
    ShellWorld world(TestActivity::at(5));
    world.wait(0.5);
    world.back();
    EXPECT_EQ(world.sceneClass(), "Level_Screen");
    EXPECT_FALSE(world.store().getBool(lockKey(6)));
    EXPECT_EQ(LevelRateCount, 0);
}

TEST(ActivityFrame, TextureRedrawHappensUnsqueezedAndSqueezesBack) {
    struct Case {
        float adScale, after;
    };
    for (Case c : {Case{0.9f, 0.9f}, Case{1.0f, 1.0f}}) {
        ShellWorld world(TestActivity::at(3));
        world.store().setFloat("AdScale", c.adScale);
        engine::Scene* scene = engine::Director::get().runningScene();
        scene->setScaleY(c.adScale);
        // Stays at -1 if redraw never calls the function, which fails the check for 1.
        float during = -1;
        world.layer<TestActivity>()->redraw([&] { during = scene->scaleY(); });
        EXPECT_FLOAT_EQ(during, 1.0f);
        EXPECT_FLOAT_EQ(scene->scaleY(), c.after);
        EXPECT_FLOAT_EQ(scene->scaleX(), 1.0f);
    }
}

// With a banner squeeze of 0.9 a full-screen source still fills the whole texture, top rows included.
TEST(ActivityFrame, TextureRedrawFillsTheTextureWhileSqueezed) {
    std::string why;
    auto backend = engine::makeGlesOffscreenBackend(640, 1136, &why);
    if (!backend) GTEST_SKIP() << "no GL: " << why;
    ShellWorld world(TestActivity::at(3));
    engine::Director::get().setRenderer(std::make_unique<engine::Renderer>(std::move(backend)));
    auto* activity = world.layer<TestActivity>();
    auto* source = activity->addChild(engine::LayerColor::create({255, 255, 255, 255}));
    auto* texture = activity->addChild(engine::RenderTexture::create(640, 1136));
    world.store().setFloat("AdScale", 0.9f);
    engine::Scene* scene = engine::Director::get().runningScene();
    scene->setScaleY(0.9f);

    activity->redraw(*texture, source);
    std::vector<uint8_t> px;
    ASSERT_TRUE(texture->readPixels(px));
    auto alphaAt = [&](int x, int y) { return px[(size_t(y) * 640 + x) * 4 + 3]; };
    // A squeezed picture would cover about 1022 of the 1136 rows, too few to reach from row 3 to
    // row 1130, so one of the two would stay clear.
    EXPECT_EQ(alphaAt(320, 1130), 255);
    EXPECT_EQ(alphaAt(320, 3), 255);
    EXPECT_FLOAT_EQ(scene->scaleY(), 0.9f);
}

TEST(ActivityFrame, LevelWithoutDonePressHasInertRow) {
    EXPECT_EQ(findActivityRow(gameActivityRows(), 8)->unlocksLevel, 0);
    EXPECT_EQ(findActivityRow(gameActivityRows(), 0), nullptr);
    EXPECT_EQ(findActivityRow(gameActivityRows(), 9), nullptr);
    ShellWorld world(TestActivity::at(8));
    auto* activity = world.layer<TestActivity>();
    activity->finishTask();
    world.tapNode(activity->doneButton());
    // The row unlocks nothing, so even after finishTask the press must neither end the activity
    // nor count a completion.
    world.wait(1.5);
    EXPECT_EQ(world.sceneClass(), "TestActivity");
    EXPECT_EQ(LevelRateCount, 0);
}

}  // namespace
