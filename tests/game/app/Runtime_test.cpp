// The one runtime every host starts the game with: what start installs, what stop and a second start
// tear down, and how time turns into frames in the foreground and the background.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "app/GameApp.h"
#include "app/Runtime.h"
#include "app/SceneRegistry.h"
#include "app/SceneRegistry.h"
#include "bridge/HostActivity.h"
#include "bridge/NativeBridge.h"
#include "common/RecordingHost.h"
#include "engine/platform/TempFolder.h"
#include "core/Globals.h"
#include "game/scenes/FallbackAssets.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/SettingsStore.h"
#include "render/Backends.h"
#include "scene/Director.h"

namespace {

// The virtual clock starts here in every run, so the elapsed time is the clock reading less this
// value.
constexpr int64_t kStartMillis = 1767268800000;

// Recording audio that says when it is destroyed, so that a test sees a run's services go.
class WatchedAudio : public engine::RecordingAudio {
public:
    // The flag belongs to the test and is written from the destructor, so it must outlive the
    // audio object.
    explicit WatchedAudio(bool* gone) : gone_(gone) {}
    ~WatchedAudio() override { *gone_ = true; }

private:
    bool* gone_;
};

// Supplies a complete set of services for Runtime::start, and keeps raw pointers to the clock and
// audio so that tests can inspect them after ownership has moved away.
class RuntimeTest : public ::testing::Test {
protected:
    // The director and the globals are shared by the process, so they are cleared even when a test
    // stops early on a failed assertion.
    void TearDown() override { Runtime::resetSingletons(); }

    // The services of a test run: virtual clock, watched audio, memory store, null renderer.
    RuntimeServices services(bool* audioGone = nullptr) {
        // Each call points clock and audio at the newest set, even before that set is started.
        // They dangle once the run that owns the set is stopped.
        RuntimeServices s;
        auto c = std::make_unique<engine::VirtualClock>(kStartMillis);
        clock = c.get();
        s.clock = std::move(c);
        auto a = audioGone ? std::make_unique<WatchedAudio>(audioGone) : std::make_unique<engine::RecordingAudio>();
        audio = a.get();
        s.audio = std::move(a);
        s.store = engine::makeMemoryStore();
        s.renderer = std::make_unique<engine::Renderer>(engine::makeNullBackend());
        s.assetRoot = fallback_assets::root();
        // A plain pointer: the fixture keeps the host, so it survives a stop and can serve several
        // runs.
        s.host = &host;
        s.urlOpener = [this](const std::string& url) {
            urls.push_back(url);
            return true;
        };
        return s;
    }
    // A failed ASSERT leaves only this helper, so the calling test goes on after a start that did
    // not work.
    void start(Runtime& runtime, RuntimeServices s) {
        std::string error;
        ASSERT_TRUE(runtime.start(std::move(s), error)) << error;
    }
    static engine::Director& director() { return engine::Director::get(); }
    // Gives an empty string when there is no running scene or the scene has no main layer, so a
    // comparison fails cleanly instead of dereferencing null.
    static std::string sceneClass() {
        engine::Scene* s = director().runningScene();
        engine::Node* layer = s ? s->mainLayer() : nullptr;
        return layer ? layer->className() : "";
    }

    engine::LogCapture quiet;  // missing placeholder assets
    RecordingHost host;
    std::vector<std::string> urls;
    engine::VirtualClock* clock = nullptr;
    engine::RecordingAudio* audio = nullptr;
};

TEST_F(RuntimeTest, StartInstallsTheServicesAndRunsTheStartSequence) {
    // Notes the first number that seed 7 yields, then reseeds with 99. Getting that number again
    // after the start proves that the start applied its seed and that nothing drew from the
    // generator since.
    engine::random::seed(7);
    const uint32_t firstOfSeven = engine::random::next32();
    engine::random::seed(99);

    Runtime runtime;
    RuntimeServices s = services();
    // Read before the services are moved into the start, after which s.store is empty.
    engine::SettingsStore* store = s.store.get();
    s.strictAssets = true;
    s.frameSize = {320, 568};
    s.seed = 7;
    start(runtime, std::move(s));

    ASSERT_TRUE(runtime.isRunning());
    EXPECT_EQ(runtime.app(), GameApp::getInstance());
    EXPECT_EQ(&director().clock(), clock);
    EXPECT_EQ(&director().audio(), audio);
    EXPECT_EQ(&director().store(), store);
    EXPECT_EQ(hostActivity(), &host);
    EXPECT_TRUE(engine::openUrl("https://example.org/bride"));
    EXPECT_EQ(urls, std::vector<std::string>{"https://example.org/bride"});
    EXPECT_EQ(director().files().assetRoot(), fallback_assets::root());
    EXPECT_TRUE(director().files().strict());
    EXPECT_EQ(engine::random::next32(), firstOfSeven);
    // The start sequence ran: the view over the frame, the first-launch defaults, the splash.
    EXPECT_EQ(director().frameSize(), (engine::Size{320, 568}));
    EXPECT_EQ(CurscreenSize, (engine::Size{320, 568}));
    EXPECT_EQ(director().designSize(), (engine::Size{640, 1136}));
    EXPECT_TRUE(store->getBool("isGameLaunchFirstTime1"));
    EXPECT_EQ(sceneClass(), "SplashScreen");
    // The splash is already running although no frame has been: starting does not tick the
    // director.
    EXPECT_EQ(director().frameCount(), 0u);
}

TEST_F(RuntimeTest, FirstSceneReplacesTheSplashBeforeAnyFrame) {
    // A factory that names an unknown class must behave like no factory at all and leave the
    // splash in place.
    const struct {
        const char* factoryClass;  // nullptr: no factory
        const char* running;
    } cases[] = {{"Level_Screen", "Level_Screen"}, {"NoSuchScene", "SplashScreen"}, {nullptr, "SplashScreen"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.factoryClass ? c.factoryClass : "no factory");
        Runtime runtime;
        RuntimeServices s = services();
        // The name is copied into the closure as a string, so the factory does not depend on the
        // table row.
        if (c.factoryClass) s.firstScene = [name = std::string(c.factoryClass)] { return createSceneByClass(name); };
        start(runtime, std::move(s));
        EXPECT_EQ(sceneClass(), c.running);
        EXPECT_EQ(director().frameCount(), 0u);
    }
}

TEST_F(RuntimeTest, AnotherStartDestroysTheRunningGameFirst) {
    // The running game must give way whether the new start comes from its own runtime or from a
    // different one.
    for (const bool sameRuntime : {true, false}) {
        SCOPED_TRACE(sameRuntime ? "the same runtime" : "another runtime");
        Runtime first, second;
        bool firstAudioGone = false;
        start(first, services(&firstAudioGone));
        // A mark in the first run's store; its absence later shows that the director has the
        // second store.
        director().store().setBool("fromTheFirstRun", true);
        Ismain = true;
        // Moves the frame count off zero, so that the zero checked after the second start means a
        // reset.
        first.step();

        Runtime& next = sameRuntime ? first : second;
        start(next, services());
        EXPECT_TRUE(firstAudioGone);
        // With one runtime, first is the new game and still runs; with two, it must have noticed
        // that its game was taken over.
        EXPECT_EQ(first.isRunning(), sameRuntime);
        EXPECT_TRUE(next.isRunning());
        EXPECT_EQ(GameApp::getInstance(), next.app());
        EXPECT_FALSE(director().store().getBool("fromTheFirstRun"));
        EXPECT_EQ(director().frameCount(), 0u);
        EXPECT_EQ(sceneClass(), "SplashScreen");
        EXPECT_FALSE(Ismain) << "the globals start afresh";
        // The first runtime no longer owns anything: stopping it leaves the new game alone.
        if (!sameRuntime) first.stop();
        EXPECT_TRUE(next.isRunning());
        EXPECT_EQ(hostActivity(), &host);
    }
}

TEST_F(RuntimeTest, StopTearsEverythingDownAndIsSafeTwice) {
    // Declared outside both blocks because the second check reads it after the runtime's
    // destructor has run.
    bool audioGone = false;
    {
        Runtime runtime;
        start(runtime, services(&audioGone));
        Ismain = true;
        NativeBridge::SetUserDefaultBool("isMusicOn", true);
        runtime.step();
        bool lateWorkRan = false;
        // Posted after the last step, so nothing has drained it when the stop comes.
        director().mainQueue().post([&] { lateWorkRan = true; });  // a host callback just before the end
        runtime.stop();
        EXPECT_EQ(director().mainQueue().pending(), 0u);
        // An explicit drain shows that the work was thrown away, not merely left waiting for the
        // next game's queue.
        director().mainQueue().drain();
        EXPECT_FALSE(lateWorkRan) << "work for the stopped game must not run in the next";
        EXPECT_TRUE(audioGone);
        EXPECT_FALSE(runtime.isRunning());
        EXPECT_EQ(runtime.app(), nullptr);
        EXPECT_EQ(GameApp::getInstance(), nullptr);
        EXPECT_EQ(hostActivity(), nullptr);
        EXPECT_FALSE(engine::openUrl("https://example.org"));
        EXPECT_EQ(director().runningScene(), nullptr);
        EXPECT_EQ(director().frameCount(), 0u);
        EXPECT_FALSE(Ismain);
        // From here on the runtime is stopped, and stop, step and advance must all be harmless: no
        // frame is counted and advance reports 0.
        runtime.stop();
        runtime.step();  // nothing runs
        EXPECT_EQ(director().frameCount(), 0u);
        EXPECT_EQ(runtime.advance(1.0), 0);
    }
    // Cleared so that the second half proves destruction by the destructor and not by the earlier
    // stop.
    audioGone = false;
    {
        Runtime runtime;
        start(runtime, services(&audioGone));
    }
    EXPECT_TRUE(audioGone) << "the destructor stops a running game";
    EXPECT_EQ(GameApp::getInstance(), nullptr);
}

TEST_F(RuntimeTest, AMissingAssetFolderStartsNothing) {
    Runtime running;
    bool audioGone = false;
    // A game is already running, so the test also shows what a failing start does to it.
    start(running, services(&audioGone));
    Runtime runtime;
    RuntimeServices s = services();
    s.assetRoot = fallback_assets::root() + "/no-such-folder";
    std::string error;
    // The services are handed over even though the start fails, and no host or application may
    // remain installed afterwards.
    EXPECT_FALSE(runtime.start(std::move(s), error));
    EXPECT_EQ(error, "the asset folder " + fallback_assets::root() + "/no-such-folder does not exist");
    EXPECT_FALSE(runtime.isRunning());
    EXPECT_FALSE(running.isRunning()) << "a start replaces the running game even when it then fails";
    EXPECT_TRUE(audioGone);
    EXPECT_EQ(GameApp::getInstance(), nullptr);
    EXPECT_EQ(hostActivity(), nullptr);
}

TEST_F(RuntimeTest, AdvanceRunsFixedFramesAndCatchesUpAtMostAQuarterSecond) {
    const struct {
        double seconds;
        int64_t maxFrames;
        int ran;
    } calls[] = {
        {0.0, -1, 1},              // the first frame runs at once
        {1.0 / 120, -1, 0},        // half a frame is owed...
        {1.0 / 120, -1, 1},        // ...and then a whole one
        {1.0 / 60 - 1e-7, -1, 1},  // timer drift below a microsecond still counts as a frame
        {5.0, -1, 15},             // a stall catches up 0.25 s only
        {0.1, 2, 2},               // a frame limit stops early and keeps the rest owed
        {0.0, -1, 4},
        {-1.0, -1, 0},  // time never runs backwards
    };
    Runtime runtime;
    RuntimeServices s = services();
    std::vector<uint64_t> seenBefore;
    s.beforeEachFrame = [&seenBefore] { seenBefore.push_back(engine::Director::get().frameCount()); };
    start(runtime, std::move(s));
    uint64_t total = 0;
    for (const auto& c : calls) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(runtime.advance(c.seconds, c.maxFrames), c.ran);
        total += uint64_t(c.ran);
        EXPECT_EQ(director().frameCount(), total);
    }
    // The hook runs once before each frame, never after it.
    ASSERT_EQ(seenBefore.size(), total);
    for (uint64_t i = 0; i < total; ++i) EXPECT_EQ(seenBefore[i], i);
    EXPECT_EQ(clock->nowMillis(), kStartMillis + int64_t(std::lround(double(total) * 1000 / 60)));
}

TEST_F(RuntimeTest, InTheBackgroundNoFrameRunsButTimeAndPostedWorkGoOn) {
    Runtime runtime;
    start(runtime, services());
    runtime.step();
    // Both switches must be on, or the volumes would stay at zero for another reason and the
    // checks below would show nothing.
    ASSERT_TRUE(isMusicOn && isSoundOn);
    // An interstitial silenced the game: a foreground that follows no background must not bring the sound back.
    NativeBridge::SoundOff();
    runtime.foreground();
    EXPECT_EQ(audio->backgroundMusicVolume(), 0.0f);
    NativeBridge::SoundOn();

    runtime.background();
    runtime.background();  // a repeat changes nothing
    EXPECT_TRUE(runtime.isInBackground());
    EXPECT_EQ(audio->backgroundMusicVolume(), 0.0f);
    EXPECT_EQ(audio->effectsVolume(), 0.0f);

    // Taken after entering the background, so the differences below come from the background steps
    // alone.
    const uint64_t frame = director().frameCount();
    const int64_t before = clock->nowMillis();
    int posted = 0;
    director().mainQueue().post([&posted] { ++posted; });
    // 60 steps of 1/60 s must move the clock by exactly 1000 ms while the frame count stands
    // still. The posted work runs once, in one of these steps.
    for (int i = 0; i < 60; ++i) runtime.step();
    EXPECT_EQ(director().frameCount(), frame);
    EXPECT_EQ(clock->nowMillis(), before + 1000);
    EXPECT_EQ(posted, 1);

    runtime.foreground();
    EXPECT_FALSE(runtime.isInBackground());
    EXPECT_FLOAT_EQ(audio->backgroundMusicVolume(), MusicSound);
    EXPECT_FLOAT_EQ(audio->effectsVolume(), SFXSound);
    // A single step gives a single frame: the second spent in the background is not made up
    // afterwards.
    runtime.step();
    EXPECT_EQ(director().frameCount(), frame + 1);
}

// A backup put back over the store while the app was away is what the game reads when it returns.
TEST_F(RuntimeTest, ForegroundFollowsAStoreReplacedInTheBackground) {
    TempFolder dir;
    const std::string path = dir.file("settings.db"), backup = dir.file("backup.db");
    engine::openSqliteStore(backup)->setInt("LevelRateCount", 7);
    Runtime runtime;
    RuntimeServices s = services();
    s.store = engine::openSqliteStore(path);
    ASSERT_NE(s.store, nullptr);
    start(runtime, std::move(s));
    runtime.step();
    runtime.background();
    ASSERT_EQ(rename(backup.c_str(), path.c_str()), 0);
    runtime.foreground();
    EXPECT_EQ(director().store().getInt("LevelRateCount"), 7);
    runtime.stop();
}

}  // namespace
