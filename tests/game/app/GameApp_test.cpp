/*
 * Checks what a game start writes to the settings store, what a later start keeps or rewrites, and
 * how the audio switches, a saved ad pause and a trip to the background behave. The fixture
 * supplies the director, virtual clock, recording audio and memory store, and start() runs a
 * GameApp over them. Tests about restarts put an SQLite file in place of the memory store through
 * restartOn, so values pass from one run to the next through that file. Expected counters and
 * pause ends are computed from the fixture's fixed start time.
 */
#include <cstdio>
#include <filesystem>
#include <map>

#include "game/app/GameFixture.h"

namespace {

using engine::SettingValue;
using Entries = std::map<std::string, SettingValue>;

// A pattern with a single %d still receives b, which snprintf ignores, so both key shapes can
// share this helper. The longest key built here, such as Garment_Ad_16_16, has 16 characters; a
// result over 63 would be cut off.
std::string fmt(const char* pattern, int a, int b = 0) {
    char buf[64];
    std::snprintf(buf, sizeof buf, pattern, a, b);
    return buf;
}

// Every key a first start on a fresh store leaves, with its value and type (clock at 2026-01-01 12:00 UTC).
Entries expectedFreshStore() {
    // The counters are in whole seconds and lie ten seconds behind the clock: 1767268800000 ms is
    // 1767268800 s, less 10 gives 1767268790.
    const int32_t spaced = int32_t(1767268800 - 10);
    // The casts matter because the type is compared along with the value. MusicSound is written as
    // double(0.1f) since a float 0.1 widened to double does not equal the double 0.1.
    Entries e = {
        {"AdScale", 1.0},
        {"IsVideoComplated", false},
        {"isGameLaunchFirstTime1", true},
        {"isGamePlayFirstTime", true},
        {"isGamePlayFirstTimeStart", true},
        {"isSpinEnable", true},
        {"IsRivewDone", false},
        {"PrvDate", int32_t(1012026)},
        {"SFXSound", 1.0},
        {"MusicSound", double(0.1f)},
        {"isAdmobEnable", true},
        {"FullAdUserDefalt", int32_t(0)},
        {"BannerAdUserDefalt", int32_t(0)},
        {"RewardAdUserDefalt", int32_t(0)},
        {"AdCounter", spaced},
        {"OpenAdCounter", spaced},
        {"isMusicOn", true},
        {"isSoundOn", true},
    };
    // Adds 16 x 16 x 3 = 768 ad flags and 16 level flags to the 18 entries above, 802 in total.
    // For each c, items 1 to 5 are true and 6 to 16 are false.
    for (int c = 1; c <= 16; ++c) {
        for (int i = 1; i <= 16; ++i)
            for (const char* p : {"Makeup_Ad_%d_%d", "Dressup_Ad_%d_%d", "Garment_Ad_%d_%d"}) e[fmt(p, c, i)] = i <= 5;
        e[fmt("Level_Lock_%d", c)] = false;
    }
    return e;
}

// Collecting into a map makes a comparison independent of the order in which the store lists its
// entries.
Entries entriesOf(const engine::SettingsStore& s) {
    Entries out;
    for (const auto& [k, v] : s.entries()) out[k] = v;
    return out;
}

class GameAppTest : public GameFixture {
protected:
    // A restart: a new director and application on the same SQLite file.
    void restartOn(const std::string& path) {
        // Both arguments are evaluated before freshDirector resets anything. The time must be read
        // that early, because clock points at an object the old director owns; the new run then
        // carries on from the old run's time.
        freshDirector(engine::openSqliteStore(path), clock ? clock->nowMillis() : kStartMillis);
        start();
    }

    // The process id and test name keep parallel runs apart, and remove_all clears what an earlier
    // run may have left. Call it once per test: a second call yields the same path and deletes the
    // store already there.
    std::string storePath() {
        const auto dir =
            std::filesystem::temp_directory_path() / ("bride_app_test_" + std::to_string(::getpid()) + "_" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        dirs_.push_back(dir);
        return (dir / "settings.db").string();
    }

    // The base teardown goes first so that the application and director are reset before the
    // folder with their store is deleted.
    void TearDown() override {
        GameFixture::TearDown();
        for (const auto& d : dirs_) std::filesystem::remove_all(d);
    }

    std::vector<std::filesystem::path> dirs_;
};

}  // namespace

TEST_F(GameAppTest, FirstStartOnFreshStoreWritesEveryDefaultWithItsType) {
    start();
    EXPECT_EQ(entriesOf(store()), expectedFreshStore());
    // Items 5 and 6 sit on either side of the limit between true and false.
    EXPECT_TRUE(store().getBool("Makeup_Ad_3_5"));
    EXPECT_FALSE(store().getBool("Makeup_Ad_3_6"));

    EXPECT_EQ(screenSize, engine::Size(640, 1136));
    EXPECT_EQ(CurscreenSize, engine::Director::get().frameSize());
    EXPECT_EQ(engine::Director::get().designSize(), engine::Size(640, 1136));
    EXPECT_TRUE(isMusicOn);
    EXPECT_TRUE(isSoundOn);
    EXPECT_FLOAT_EQ(MusicSound, 0.1f);
    EXPECT_FLOAT_EQ(SFXSound, 1.0f);
    EXPECT_TRUE(isAdmobEnable);
    EXPECT_FALSE(isAdmobTimerStart);
    ASSERT_NE(engine::Director::get().runningScene(), nullptr);
    const engine::Node* first = engine::Director::get().runningScene()->mainLayer();
    ASSERT_NE(first, nullptr);
    EXPECT_STREQ(first->className(), "SplashScreen");
}

// The start's writes are in the file, with their types, when the start returns; a later write is in it
// as soon as its call returns.
TEST_F(GameAppTest, FirstStartOnAFileHasItsDefaultsInTheFileAtOnceAndLaterWritesToo) {
    const std::string path = storePath();
    restartOn(path);
    // A second connection reads the file while the game still has its own open, so values held
    // back in the first store would be missing here.
    EXPECT_EQ(entriesOf(*engine::openSqliteStore(path)), expectedFreshStore());
    NativeBridge::SetUserDefaultBool("Level_Lock_2", true);
    NativeBridge::SetUserDefaultInt("LevelRateCount", 2);
    auto other = engine::openSqliteStore(path);
    ASSERT_NE(other, nullptr);
    // One more entry, not two: Level_Lock_2 is already there as a default and is overwritten,
    // while LevelRateCount is new, which makes 803.
    EXPECT_EQ(other->entries().size(), expectedFreshStore().size() + 1);
    EXPECT_EQ(entriesOf(*other)["Level_Lock_2"], SettingValue(true));
    EXPECT_EQ(entriesOf(*other)["LevelRateCount"], SettingValue(int32_t(2)));
}

TEST_F(GameAppTest, SecondStartKeepsProgressAndSkipsTheDefaults) {
    const std::string path = storePath();
    restartOn(path);
    // Each of these differs from its default (Makeup_Ad_4_9 starts false because 9 is above 5), so
    // a start that wrote the defaults again would show.
    NativeBridge::SetUserDefaultBool("Level_Lock_2", true);
    NativeBridge::SetUserDefaultBool("Makeup_Ad_4_9", true);
    NativeBridge::SetUserDefaultBool("IsRivewDone", true);
    NativeBridge::SetUserDefaultFloat("AdScale", 0.8f);
    // restartOn hands this time to the next clock, so the counter checked below must move on by
    // 3600 seconds, to 1767272390.
    clock->set(kStartMillis + 3600 * 1000);

    restartOn(path);
    EXPECT_TRUE(store().getBool("Level_Lock_2"));
    EXPECT_TRUE(store().getBool("Makeup_Ad_4_9"));
    EXPECT_TRUE(store().getBool("IsRivewDone"));
    // Written at every start.
    EXPECT_EQ(store().getFloat("AdScale"), 1.0);
    EXPECT_EQ(store().getInt("AdCounter"), int32_t(1767268800 + 3600 - 10));
}

TEST_F(GameAppTest, MusicSwitchedOffIsOnAgainAfterRestartAndAudible) {
    const std::string path = storePath();
    restartOn(path);
    GameApp::setMusicStatus(0);
    EXPECT_FALSE(isMusicOn);
    EXPECT_FALSE(store().getBool("isMusicOn"));
    EXPECT_EQ(store().getFloat("MusicSound"), 0.0);
    EXPECT_EQ(audio->backgroundMusicVolume(), 0.0f);

    // The file now holds isMusicOn as false and a volume of 0, so the values below can only come
    // from the start itself.
    restartOn(path);
    EXPECT_TRUE(isMusicOn);
    EXPECT_TRUE(store().getBool("isMusicOn"));
    EXPECT_FLOAT_EQ(MusicSound, 0.1f);
}

TEST_F(GameAppTest, MusicAndSoundSwitchesStoreTheirVolumes) {
    start();
    struct Case {
        void (*set)(float);
        float on;
        bool* flag;
        float* volume;
        const char* volumeKey;
        float expectedVolume;
        float (engine::RecordingAudio::*played)() const;
    };
    // The order matters, as the cases share one running game: each switch goes off first, so the
    // following "on" case has to bring the volume back from 0 instead of finding the start value.
    const Case cases[] = {
        {&GameApp::setMusicStatus, 0, &isMusicOn, &MusicSound, "MusicSound", 0.0f,
         &engine::RecordingAudio::backgroundMusicVolume},
        {&GameApp::setMusicStatus, 1, &isMusicOn, &MusicSound, "MusicSound", 0.1f,
         &engine::RecordingAudio::backgroundMusicVolume},
        {&GameApp::setSoundStatus, 0, &isSoundOn, &SFXSound, "SFXSound", 0.0f, &engine::RecordingAudio::effectsVolume},
        {&GameApp::setSoundStatus, 1, &isSoundOn, &SFXSound, "SFXSound", 1.0f, &engine::RecordingAudio::effectsVolume},
    };
    for (const Case& c : cases) {
        c.set(c.on);
        EXPECT_EQ(*c.flag, c.on != 0);
        EXPECT_FLOAT_EQ(*c.volume, c.expectedVolume);
        EXPECT_FLOAT_EQ(float(store().getFloat(c.volumeKey)), c.expectedVolume);
        EXPECT_FLOAT_EQ((audio->*c.played)(), c.expectedVolume);
    }
}

TEST_F(GameAppTest, SavedAdmobPauseIsLiftedOnlyWhenItHasEnded) {
    struct Case {
        int64_t endOffsetMillis;
        bool enabledAfter;
        const char* storedTime;  // nullptr: the saved value is kept
    };
    // The offsets are relative to the clock. A pause that ended 1 ms ago is over, one ending
    // exactly now counts as over too, and one with 60000 ms left stays in force.
    const Case cases[] = {{-1, true, "0"}, {0, true, "0"}, {60000, false, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.endOffsetMillis);
        freshDirector(engine::makeMemoryStore());
        start();
        const std::string end = std::to_string(kStartMillis + c.endOffsetMillis);
        NativeBridge::SetUserDefaultBool("isAdmobEnable", false);
        NativeBridge::SetUserDefaultString("nextAdmobSeconds", "180000");
        NativeBridge::SetUserDefaultString("nextAdmobTime", end);
        // The pause is saved between two starts on the same store. The first start writes
        // isAdmobEnable as true among its defaults and would overwrite a pause saved earlier; the
        // second finds those defaults in place and judges the pause.
        start();
        EXPECT_EQ(isAdmobEnable, c.enabledAfter);
        EXPECT_EQ(store().getBool("isAdmobEnable"), c.enabledAfter);
        EXPECT_EQ(store().getString("nextAdmobTime"), c.storedTime ? c.storedTime : end);
        EXPECT_EQ(store().getString("nextAdmobSeconds"), c.storedTime ? "0" : "180000");
        EXPECT_EQ(isAdmobTimerStart, !c.enabledAfter);
        EXPECT_EQ(nextAdmobSeconds, c.enabledAfter ? 0 : 180000);
    }
}

TEST_F(GameAppTest, MalformedSavedPauseReadsAsNoPause) {
    // With this flag set, the store looks like one that an earlier start has filled, so the broken
    // strings below are what the start has to read.
    NativeBridge::SetUserDefaultBool("isGameLaunchFirstTime1", true);
    NativeBridge::SetUserDefaultString("nextAdmobSeconds", "soon");
    // Out of range must not turn into a pause that never ends.
    NativeBridge::SetUserDefaultString("nextAdmobTime", "99999999999999999999999");
    start();
    EXPECT_EQ(nextAdmobSeconds, 0);
    EXPECT_EQ(nextAdmobTime, 0);
    EXPECT_FALSE(isAdmobTimerStart);
}

TEST_F(GameAppTest, BackgroundSilencesAndForegroundRestoresOnlySwitchesThatAreOn) {
    start();
    // With music off and sound on, the return to the foreground must treat the two differently:
    // music stays at 0 and effects go back to 1.
    GameApp::setMusicStatus(0);
    app->applicationDidEnterBackground();
    EXPECT_TRUE(engine::Director::get().isPaused());
    EXPECT_EQ(audio->backgroundMusicVolume(), 0.0f);
    EXPECT_EQ(audio->effectsVolume(), 0.0f);

    app->applicationWillEnterForeground();
    EXPECT_FALSE(engine::Director::get().isPaused());
    EXPECT_EQ(audio->backgroundMusicVolume(), 0.0f);
    EXPECT_FLOAT_EQ(audio->effectsVolume(), 1.0f);

    // The same round trip with music on must end at the music's own volume of 0.1, not at full
    // volume.
    GameApp::setMusicStatus(1);
    app->applicationDidEnterBackground();
    app->applicationWillEnterForeground();
    EXPECT_FLOAT_EQ(audio->backgroundMusicVolume(), 0.1f);
}

TEST_F(GameAppTest, DestructionStopsTheAudio) {
    start();
    audio->playBackgroundMusic("bg.mp3", true);
    // Counted relative to this point, since earlier steps may have stopped the audio already. Only
    // the application is destroyed below; the director still owns the audio, so the pointer stays
    // usable.
    const int stopsBefore = audio->stopAllCount();
    app.reset();
    EXPECT_EQ(audio->music(), "");
    EXPECT_EQ(audio->stopAllCount(), stopsBefore + 1);
    EXPECT_EQ(GameApp::getInstance(), nullptr);
}
