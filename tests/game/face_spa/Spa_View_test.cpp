/*
 * Plays the face spa scene by touches and checks how its steps follow each other, with their
 * hints, touch locks and sounds, and what happens on finishing or leaving early. The tests read
 * the result from named nodes and state, the store and the globals isPopupOpen and LevelRateCount.
 * Those globals outlive a scene, so a second visit is tested too. Time runs in simulated frames,
 * 60 to a second.
 */
#include "activities/ActivityTable.h"
#include "activities/face_spa/SpaTables.h"
#include "activities/face_spa/Spa_View.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "game/face_spa/SpaPlayer.h"
#include "scenes/Level_Screen.h"

namespace {

using namespace spa_test;

class SpaViewTest : public ::testing::Test {
protected:
    ShellWorld world{&createActivity<Spa_View>};
    SpaPlayer player{world};
    engine::Node* node(const std::string& name) { return world.node(name); }
};

TEST_F(SpaViewTest, WholeLevelByTouchesUnlocksLevelTwoAndCountsOneCompletion) {
    // Despite its name, the key is true once level 2 is open.
    ASSERT_FALSE(world.store().getBool("Level_Lock_2"));
    for (const Beat& beat : wholeLevel()) {
        beat.play(player);
        ASSERT_EQ(player.step(), beat.stepAfter) << beat.what;
    }
    world.wait(1.1);  // step 17 enters: the Done button shows
    ASSERT_TRUE(node("done_Button")->isVisible());
    world.effects();
    player.tap(kDone);
    EXPECT_TRUE(contains(world.effects(), "tap button 2.mp3"));
    EXPECT_TRUE(world.touchOn()) << "the face spa leaves touches on when Done is pressed";
    world.wait(1.0);
    EXPECT_EQ(world.sceneClass(), "Level_Screen");
    EXPECT_TRUE(world.store().getBool("Level_Lock_2"));
    EXPECT_EQ(LevelRateCount, 1);
}

// Where the hint hand starts for each mode, and where its path has brought it a while later.
struct HintCheck {
    int mode;
    engine::Vec2 start;
    float startRotation;
    double later;
    engine::Vec2 laterAt;
    float laterRotation;
};
// Tap and rub share a start, and so do brow and shadow; only the place a second later tells them
// apart. Tap and shower keep the hand still.
constexpr HintCheck kHints[] = {
    {spa::kHintTap, {322, 305}, 0, 1.0, {322, 305}, 0},        {spa::kHintRub, {322, 305}, 0, 1.0, {337, 684}, -90},
    {spa::kHintShower, {520, 834}, -90, 1.0, {520, 834}, -90}, {spa::kHintBrow, {302, 260}, 0, 1.0, {296, 546}, -45},
    {spa::kHintShadow, {302, 260}, 0, 1.0, {197, 486}, -45},
};

// Watches the next hint: waits for the hand to leave its parking place, then follows it.
void expectHint(ShellWorld& world, int step) {
    auto* hand = world.node("hint_Hand");
    // A parked hand stands at x = 100000, so 10000 separates parked from shown. Single frames stop
    // the loop before the path has moved the hand, which the exact comparison with the start
    // needs. It gives up after 1200 frames, 20 s.
    for (int f = 0; f < 20 * 60 && hand->position().x > 10000; ++f) world.frames(1);
    ASSERT_LT(hand->position().x, 10000) << "no hint in step " << step;
    int mode = int(world.intState("hint_Mode"));
    for (const HintCheck& c : kHints) {
        if (c.mode != mode) continue;
        EXPECT_EQ(hand->position(), c.start) << "step " << step;
        EXPECT_FLOAT_EQ(hand->rotation(), c.startRotation) << "step " << step;
        world.wait(c.later);
        EXPECT_NEAR(hand->position().x, c.laterAt.x, 1.0) << "step " << step;
        EXPECT_NEAR(hand->position().y, c.laterAt.y, 1.0) << "step " << step;
        EXPECT_NEAR(hand->rotation(), c.laterRotation, 0.5) << "step " << step;
        return;
    }
    // Reached only if no row has this mode, as a matching row returns.
    ADD_FAILURE() << "step " << step << " shows hint mode " << mode;
}

TEST_F(SpaViewTest, EveryStepShowsTheHintOfItsKindUntilATouchTakesItAway) {
    // Indexed by step; entry 0 is a filler. The last entry is step 16, so the loop must stop at
    // step 17 before it reads the table.
    const int modes[] = {0, 1, 2, 3, 2, 2, 3, 2, 3, 2, 4, 5, 2, 3, 2, 2, 2};
    expectHint(world, 1);
    for (const Beat& beat : wholeLevel()) {
        if (beat.stepAfter == 1) continue;
        beat.play(player);
        ASSERT_EQ(player.step(), beat.stepAfter) << beat.what;
        if (beat.stepAfter == 17) break;
        // Checked before expectHint runs, which would take a hand still on screen for the next
        // hint.
        EXPECT_EQ(node("hint_Hand")->position().x, 100000) << "the taken tool parks the hand";
        expectHint(world, beat.stepAfter);
        EXPECT_EQ(world.intState("hint_Mode"), modes[beat.stepAfter]);
    }
}

TEST_F(SpaViewTest, FirstSecondIsInertAndTheTowelHintStartsAfterTwoSeconds) {
    engine::Vec2 toolHome{318, 196};
    world.wait(0.5);
    player.tap(toolHome);
    EXPECT_FALSE(world.boolState("touch_Lock"));
    EXPECT_FALSE(isPopupOpen);
    EXPECT_GT(player.view()->panelTool(1)->position().x, 1000) << "tool 1 waits off-screen";

    // The wait took 30 frames and the tap 2, which makes 32. These 29 reach frame 61, the next 58
    // frame 119, and the last one frame 120, which is 2.0 s.
    world.frames(60 - 32 + 1);  // the entry runs on frame 60; its slide first advances in frame 61
    EXPECT_LT(player.view()->panelTool(1)->position().x, 1500);
    EXPECT_EQ(node("hint_Hand")->position().x, 100000);
    world.frames(119 - 61);
    EXPECT_EQ(node("hint_Hand")->position().x, 100000) << "no hint before 2.0 s";
    world.frames(1);
    EXPECT_EQ(node("hint_Hand")->position(), engine::Vec2(322, 305));
    EXPECT_EQ(world.intState("hint_Mode"), spa::kHintTap);
}

TEST_F(SpaViewTest, TowelTapWithinHalfASecondOfThePickerIsIgnoredThenTakesEffect) {
    world.wait(2.6);
    player.tap(player.toolAt(1));
    ASSERT_TRUE(isPopupOpen);
    world.wait(0.3);
    player.tap(kThumbs[5]);
    EXPECT_EQ(player.step(), 1) << "touch lock from the tap on tool 1";
    EXPECT_TRUE(isPopupOpen);

    // About 0.6 s have now passed since the tap on tool 1 but only 0.3 s since the ignored tap, so
    // an ignored tap must not renew the lock.
    world.wait(0.3);
    player.tap(kThumbs[5]);
    EXPECT_EQ(player.step(), 2);
    EXPECT_FALSE(isPopupOpen);
    EXPECT_TRUE(node("hair_Back")->isVisible()) << "the towel goes on a second later";
    world.wait(1.0);
    EXPECT_FALSE(node("hair_Back")->isVisible());
    EXPECT_FALSE(node("hair_Front")->isVisible());
    EXPECT_TRUE(node("towel_Sprite")->isVisible());
    EXPECT_EQ(player.sprite("towel_Sprite")->imageFile(), "Spa_Towal_5.png");
    EXPECT_EQ(node("towel_Dim"), nullptr) << "the dim is gone after 0.5 s";
}

TEST_F(SpaViewTest, DonePressedTwiceReplacesTheSceneOnce) {
    player.playUntil(17);
    world.wait(1.1);
    ASSERT_TRUE(node("done_Button")->isVisible());
    world.effects();
    player.tap(kDone);
    player.tap(kDone);
    EXPECT_EQ(countOf(world.effects(), "tap button 2.mp3"), 2);
    world.wait(0.9);
    ASSERT_EQ(world.sceneClass(), "Spa_View") << "the level screen comes 1.0 s after the last press";
    world.wait(0.2);
    EXPECT_EQ(world.sceneClass(), "Level_Screen");
    // Kept only for comparison: a second replacement, left over from the other press, would put a
    // different scene here within the next 2 s.
    auto* first = world.director().runningScene();
    world.wait(2.0);
    EXPECT_EQ(world.director().runningScene(), first);
    EXPECT_EQ(LevelRateCount, 1);
}

TEST_F(SpaViewTest, LeavingInStepTenAndComingBackStartsAgainWithTheHair) {
    player.playUntil(10);
    ASSERT_FALSE(node("hair_Back")->isVisible());
    world.back();
    ASSERT_EQ(world.sceneClass(), "Level_Screen");
    EXPECT_FALSE(world.store().getBool("Level_Lock_2"));
    EXPECT_EQ(LevelRateCount, 0);

    world.wait(2.0);  // the loading overlay and the list scroll
    world.tapNode(world.layer<Level_Screen>()->levelButton(1));
    world.wait(0.7);
    ASSERT_EQ(world.sceneClass(), "Spa_View");
    EXPECT_EQ(player.step(), 1);
    EXPECT_TRUE(node("hair_Back")->isVisible());
    EXPECT_TRUE(node("hair_Front")->isVisible());
    EXPECT_FALSE(node("towel_Sprite")->isVisible());
    EXPECT_EQ(node("brow_Hairs[0]")->opacity(), 255);
}

TEST_F(SpaViewTest, ToolOneTappedAgainWhileItLeavesCannotPickASecondTowel) {
    world.wait(2.6);
    player.chooseTowel(2);
    ASSERT_EQ(player.step(), 2);
    world.wait(0.85);  // the lock from closing the picker is gone, tool 1 has not left yet
    ASSERT_GT(player.view()->panelTool(1)->position().x, 0);
    player.tap(player.toolAt(1));
    EXPECT_FALSE(isPopupOpen);
    // Longer than the half-second touch lock, so a lock from the tap on tool 1 cannot be what
    // stops the thumbnail.
    world.wait(0.6);
    player.tap(kThumbs[4]);
    EXPECT_EQ(player.step(), 2);
    EXPECT_EQ(player.sprite("towel_Sprite")->imageFile(), "Spa_Towal_2.png");
}

// Knows which looped effects are still playing.
class LoopAudio : public engine::RecordingAudio {
public:
    // Only looped effects are entered, under the id the base class gives out.
    unsigned playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) override {
        unsigned id = RecordingAudio::playEffect(file, loop, pitch, pan, gain);
        if (loop) loops[id] = file;
        return id;
    }
    // Erasing an id that was not entered does nothing, so a one-shot effect may be stopped here
    // too.
    void stopEffect(unsigned id) override { loops.erase(id), RecordingAudio::stopEffect(id); }
    void stopAllEffects() override { loops.clear(), RecordingAudio::stopAllEffects(); }
    std::map<unsigned, std::string> loops;
};

TEST(SpaViewSoundTest, LeavingDuringTheShowerOrWithTheDryerEndsTheirLoopedSounds) {
    struct Case {
        int step;
        const char* sound;
    };
    for (Case c : {Case{3, "shower_sound.mp3"}, Case{15, "hair dryer.mp3"}}) {
        LoopAudio* audio = nullptr;
        // The audio is installed before the scene is created, so the scene's loops are all
        // recorded. The Director takes ownership; the raw pointer, fetched before the move, serves
        // to look into the map.
        ShellWorld world([&audio] {
            auto owned = std::make_unique<LoopAudio>();
            audio = owned.get();
            engine::Director::get().setAudio(std::move(owned));
            return createActivity<Spa_View>();
        });
        SpaPlayer player(world);
        player.playUntil(c.step);
        if (c.step == 3) {
            player.tap(kShowerTap);
            world.wait(1.0);
        } else {
            player.ready();
            player.take(11);
        }
        // Without a loop playing now, the empty map after leaving would prove nothing, and begin()
        // could not be read.
        ASSERT_EQ(audio->loops.size(), 1u);
        EXPECT_EQ(audio->loops.begin()->second, c.sound);
        world.back();
        ASSERT_EQ(world.sceneClass(), "Level_Screen");
        EXPECT_TRUE(audio->loops.empty()) << c.sound << " still loops on the level screen";
    }
}

// isPopupOpen is a global, so a value left true by the closed scene would carry over into the next
// visit. Choosing a towel there shows that the picker still works.
TEST_F(SpaViewTest, BackKeyWithThePickerOpenDoesNotStrandTheNextVisit) {
    world.wait(2.6);
    player.tap(player.toolAt(1));
    ASSERT_TRUE(isPopupOpen);
    world.back();
    ASSERT_EQ(world.sceneClass(), "Level_Screen");
    world.wait(0.1);
    EXPECT_FALSE(isPopupOpen);
    world.director().replaceScene(createActivity<Spa_View>());
    world.frames(1);
    player.wait(2.6);
    player.chooseTowel(1);
    EXPECT_EQ(player.step(), 2);
}

}  // namespace
