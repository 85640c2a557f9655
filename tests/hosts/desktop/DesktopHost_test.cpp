// The desktop stand-in for the host activity, against the real game callbacks on a virtual clock.
#include <gtest/gtest.h>

#include "ads/AdNetwork.h"
#include "app/HostCallbacks.h"
#include "app/Runtime.h"
#include "bridge/NativeBridge.h"
#include "common/AdLayout.h"
#include "common/DesktopHost.h"
#include "common/HostSettings.h"
#include "common/UserFolders.h"
#include "core/Globals.h"
#include "hosts/sim/ProcessRun.h"
#include "platform/Audio.h"
#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/SettingsStore.h"
#include "scene/Director.h"
#include "scene/Scene.h"

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

// Drives a DesktopHost through ad requests, presses, back keys, sharing and the exit dialog, and
// checks both what it shows and what the game stores. A request goes in by callStatic or through
// AdNetwork; the host changes its screen, and its reports reach the game as callbacks applied at
// the next Director tick. Time is the Director's virtual clock, so seconds pass by running frames,
// and a frame must run between a report and a check of the game's side. The tests at the end use
// no fixture: they cover the settings file, its log lines and the pictures folder.
constexpr engine::Size kDesign{640, 1136};

// Sets or (null) removes an environment variable for one test.
void testEnv(const char* name, const char* value) {
    if (value)
        setenv(name, value, 1);
    else
        unsetenv(name);
}

// GoogleTest builds a new fixture for each test, so host, store and clock start over. TearDown
// runs before the members are destroyed, so host still exists while the singletons are reset.
class DesktopHostTest : public ::testing::Test {
protected:
    void SetUp() override {
        fresh();
        setHostActivity(&host);
    }
    void TearDown() override { Runtime::resetSingletons(); }
    // The host's own behaviour is under test: services by hand and an empty scene, no game start.
    void fresh() {
        Runtime::resetSingletons();
        auto& d = engine::Director::get();
        d.setClock(std::make_unique<engine::VirtualClock>(1767268800000));
        // The tests rely on this store being empty: AdCounter reads 0 and IsVideoComplated reads
        // false until a callback changes them.
        d.setStore(engine::makeMemoryStore());
        auto a = std::make_unique<engine::RecordingAudio>();
        // The Director takes ownership in setAudio, so the plain pointer is taken before the move.
        // It is good only while the Director keeps this audio.
        audio = a.get();
        d.setAudio(std::move(a));
        d.setFrameSize({640, 1136});
        CurscreenSize = d.frameSize();
        isAdmobEnable = true;
        d.runWithScene(engine::Scene::create());
    }

    // Frames as the desktop loop runs them: the host's due work, then the frame.
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            // Delivery comes before the tick so that a callback falling due is applied in the same
            // frame. The clock moves in the tick, so after n frames the host has last seen the
            // time of n - 1 ticks: at 60 frames a second a 3-second video needs 3 * 60 + 1 = 181
            // frames.
            host.deliverDue(now());
            engine::Director::get().tick();
        }
    }
    int64_t now() const { return engine::Director::get().clock().nowMillis(); }
    engine::SettingsStore& store() { return engine::Director::get().store(); }
    bool videoWatched() { return store().getBool("IsVideoComplated"); }
    desktop::AdScreen screen() const { return host.screen(now()); }
    static engine::Vec2 onClose() {
        const engine::Rect r = desktop::closeBox(kDesign);
        return {r.midX(), r.midY()};
    }
    static constexpr engine::Vec2 kMiddle{320, 568};

    desktop::DesktopHost host;
    engine::RecordingAudio* audio = nullptr;
};

TEST_F(DesktopHostTest, EveryMethodExistsAndBooleansSayYes) {
    for (const char* method : {"NetworkisConnected", "displayAppLovinFullAd", "displayIronSourceRewardAd"}) {
        const HostResult r = host.callStatic(method, "()Z", {});
        EXPECT_TRUE(r.found) << method;
        EXPECT_EQ(r.value, HostValue(true)) << method;
        frames(3 * 60 + 1);  // past the close delay and the video
        // An ad still up would make the next request answer false, so each round clears it. The
        // interstitial needs this press; the video has already ended by itself.
        host.pressAt(onClose(), kDesign);
    }
    const HostResult v = host.callStatic("LoadAllAds", "()V", {});
    EXPECT_TRUE(v.found);
    EXPECT_TRUE(std::holds_alternative<std::monostate>(v.value));
    EXPECT_FALSE(host.quitRequested());
}

TEST_F(DesktopHostTest, ABannerShowsItsNetworkAndSqueezesTheGameByItsHeight) {
    const float squeezed = 1.0f - desktop::kBannerShareOfHeight;
    struct Case {
        const char* show;
        const char* network;
    };
    const Case cases[] = {
        {"displayAppLovinBennerAd", "AppLovin"},
        {"showStartAppBannerAds", "StartApp"},
        {"displayFacebookBennerAd", "Facebook"},
        {"displayIronSourceBannerAd", "IronSource"},
        {"showBannerAd", "AdMob"},  // reports its height, then its load: the game squeezes on the load
    };
    for (const auto& c : cases) {
        // Back to full size before each banner; otherwise the value left by the previous case
        // would pass the check below even if this network reported nothing.
        store().setFloat("AdScale", 1.0f);
        host.callStatic(c.show, "()V", {});
        // No banner is hidden between the cases, so from the second one on this also shows that a
        // new banner takes the old one's place.
        EXPECT_EQ(screen().banner, std::optional<std::string>(c.network));
        frames(1);
        EXPECT_NEAR(store().getFloat("AdScale"), squeezed, 1e-5) << c.show;
    }
}

TEST_F(DesktopHostTest, HidingABannerTakesOnlyThatNetworksBannerAway) {
    host.callStatic("displayAppLovinBennerAd", "()V", {});
    host.callStatic("hideBannerAd", "()V", {});  // the AdMob banner is not the one up
    EXPECT_EQ(screen().banner, std::optional<std::string>("AppLovin"));
    host.callStatic("hideBannerAppLovin", "()V", {});
    EXPECT_FALSE(screen().banner);
    EXPECT_EQ(desktop::describeAdScreen(screen()), "");
}

TEST_F(DesktopHostTest, TheTapGuardSwapsTheAdMobBannerForAnAppLovinOne) {
    host.callStatic("showBannerAd", "()V", {});
    frames(1);
    for (int tap = 0; tap < 3; ++tap) {
        // Each report of an opened banner counts as a tap, and the frame after it lets the game
        // act on it. After three the game hides its AdMob banner.
        ASSERT_TRUE(invokeHostCallback("adViewWillPresentScreen", {1.0}));
        frames(1);
    }
    EXPECT_FALSE(screen().banner) << "the game hid the AdMob banner";
    // The replacement comes only after the game hears that the opened ad was dismissed; until then
    // no banner is up.
    ASSERT_TRUE(invokeHostCallback("adViewDidDismissScreen", {1.0}));
    frames(1);
    EXPECT_EQ(screen().banner, std::optional<std::string>("AppLovin"));
}

TEST_F(DesktopHostTest, AnInterstitialStaysUpSwallowingPressesUntilItsCloseBox) {
    EXPECT_FALSE(host.pressAt(kMiddle, kDesign)) << "no ad: the press is the game's";
    host.callStatic("displayFacebookFullAd", "()Z", {});
    EXPECT_EQ(desktop::describeAdScreen(screen()), "Facebook interstitial, close in 2 s");
    // 600 frames are 10 seconds, well past the 2-second delay, which only makes the close box
    // work.
    frames(600);
    EXPECT_TRUE(screen().overlay) << "an interstitial never closes by itself";

    EXPECT_TRUE(host.pressAt(kMiddle, kDesign));
    frames(1);
    EXPECT_TRUE(screen().overlay);
    EXPECT_EQ(store().getInt("AdCounter"), 0) << "no close reported yet";

    EXPECT_TRUE(host.pressAt(onClose(), kDesign));
    // The overlay goes with the press itself, but the close reaches the game as a callback, so
    // AdCounter moves only after another frame.
    EXPECT_FALSE(screen().overlay);
    frames(1);
    EXPECT_GT(store().getInt("AdCounter"), 0) << "the game saw the close";
    EXPECT_FALSE(videoWatched());
    EXPECT_FALSE(host.pressAt(kMiddle, kDesign));
}

TEST_F(DesktopHostTest, ASecondFullScreenAdWhileOneIsUpIsNotShown) {
    host.callStatic("displayAppLovinFullAd", "()Z", {});
    const HostResult second = host.callStatic("displayStartAppRewardAd", "()Z", {});
    EXPECT_EQ(second.value, HostValue(false));
    EXPECT_EQ(desktop::describeAdScreen(screen()), "AppLovin interstitial, close in 2 s");
}

TEST_F(DesktopHostTest, AnAdMobInterstitialMutesTheGameWhileItIsUp) {
    audio->setEffectsVolume(1.0f);
    host.callStatic("showinterstitialAd", "()V", {});
    frames(1);
    EXPECT_EQ(audio->effectsVolume(), 0.0f);
    // With the frame above this makes 121, past the 2-second delay; an earlier press would be
    // swallowed and no close reported.
    frames(2 * 60);
    host.pressAt(onClose(), kDesign);
    frames(1);
    EXPECT_GT(store().getInt("AdCounter"), 0);
}

TEST_F(DesktopHostTest, ARewardedVideoCountsDownAndIsWatchedAfterThreeSeconds) {
    host.callStatic("ShowrewardUnityAds", "()V", {});
    const int64_t shown = now();
    // Seconds left are rounded up: 3000 ms and 2999 ms both show 3, and the 999 ms left at shown +
    // 2001 show 1. The count does not reach 0 while the video still runs.
    EXPECT_EQ(host.screen(shown).secondsLeft, 3);
    EXPECT_EQ(host.screen(shown + 1).secondsLeft, 3);
    EXPECT_EQ(host.screen(shown + 2001).secondsLeft, 1);
    EXPECT_EQ(desktop::describeAdScreen(host.screen(shown + 1000)), "Unity rewarded video, 2 s left");

    EXPECT_TRUE(host.pressAt(kMiddle, kDesign));
    const int64_t length = int64_t(desktop::HostSettings().rewardedVideoLength * 1000);
    EXPECT_EQ(length, 3000) << "the default video";
    // Passing the time in directly allows steps of one millisecond: at 2999 ms nothing is due, at
    // 3000 ms the video ends. The game's own clock moves by just one frame in between.
    host.deliverDue(shown + length - 1);
    engine::Director::get().tick();
    EXPECT_FALSE(videoWatched()) << "too early";
    EXPECT_TRUE(screen().overlay);
    host.deliverDue(shown + length);
    EXPECT_FALSE(screen().overlay);
    engine::Director::get().tick();  // callbacks apply at the start of the next frame
    EXPECT_TRUE(videoWatched());
}

TEST_F(DesktopHostTest, ClosingARewardedVideoEarlyEndsTheAttemptWithoutRewardOrASecondVideo) {
    AdNetwork::getInstance()->InitAllAdSdk();
    // Half volume, here and in the game's own setting, can be told at the end from both full
    // volume and the muted 0.
    audio->setBackgroundMusicVolume(0.5f);
    isMusicOn = true;
    MusicSound = 0.5f;
    AdNetwork::getInstance()->RewardAdShow();
    EXPECT_EQ(desktop::describeAdScreen(screen()), "AppLovin rewarded video, 3 s left");
    frames(1);
    EXPECT_EQ(audio->backgroundMusicVolume(), 0.0f) << "the video mutes the game";
    // 61 frames in all put the press about 1 second in: short of the video's 3 seconds, and sooner
    // than an interstitial's 2-second delay would allow. A rewarded video has no such wait.
    frames(60);
    EXPECT_TRUE(host.pressAt(onClose(), kDesign));
    frames(5 * 60);
    EXPECT_FALSE(videoWatched());
    EXPECT_FALSE(screen().overlay) << "no other network's video follows";
    EXPECT_EQ(audio->backgroundMusicVolume(), 0.5f) << "the game's sound is back";
}

TEST_F(DesktopHostTest, AnInterstitialsCloseBoxWorksOnlyAfterItsDelay) {
    host.callStatic("displayStartAppFullAd", "()Z", {});
    EXPECT_EQ(desktop::describeAdScreen(screen()), "StartApp interstitial, close in 2 s");
    // True means that the host took the press, not that the ad closed; the game must not get it
    // either way.
    EXPECT_TRUE(host.pressAt(onClose(), kDesign));
    EXPECT_TRUE(screen().overlay) << "too early";
    frames(2 * 60);
    EXPECT_EQ(screen().closeInSeconds, 0);
    EXPECT_TRUE(host.pressAt(onClose(), kDesign));
    EXPECT_FALSE(screen().overlay);
}

TEST_F(DesktopHostTest, TheBackKeyClosesAFullScreenAdAndOtherwiseIsTheGames) {
    EXPECT_FALSE(host.pressBack());
    host.callStatic("displayIronSourceFullAd", "()Z", {});
    EXPECT_TRUE(host.pressBack()) << "taken, though too early to close";
    EXPECT_TRUE(screen().overlay);
    frames(2 * 60);
    EXPECT_TRUE(host.pressBack());
    EXPECT_FALSE(screen().overlay);
    frames(1);
    EXPECT_GT(store().getInt("AdCounter"), 0);

    host.callStatic("displayFacebookRewardAd", "()Z", {});
    // Back closes a video at once. The 181 frames then run past the moment at which it would have
    // been rewarded.
    EXPECT_TRUE(host.pressBack());
    frames(3 * 60 + 1);
    EXPECT_FALSE(videoWatched());
    EXPECT_FALSE(host.quitRequested());
}

TEST_F(DesktopHostTest, TheExitDialogAsksAndOnlyYesQuits) {
    const engine::Rect yes = desktop::dialogYesButton(kDesign), no = desktop::dialogNoButton(kDesign);
    host.callStatic("AlertDialougeBox", "(I)V", {int32_t(0)});
    EXPECT_EQ(desktop::describeAdScreen(screen()), "exit dialog");
    EXPECT_FALSE(host.quitRequested());
    EXPECT_TRUE(host.pressAt(kMiddle + engine::Vec2{0, 140}, kDesign)) << "the panel takes presses off its buttons";
    EXPECT_TRUE(screen().dialog);
    EXPECT_FALSE(host.callStatic("displayFacebookFullAd", "()Z", {}).value == HostValue(true))
        << "no ad over the dialog";

    EXPECT_TRUE(host.pressAt({no.midX(), no.midY()}, kDesign));
    EXPECT_FALSE(screen().dialog);
    EXPECT_FALSE(host.quitRequested());
    EXPECT_FALSE(host.pressAt(kMiddle, kDesign)) << "the game has its presses back";

    // The dialog is gone after each answer, so it has to be asked for again before the next one is
    // tried.
    host.callStatic("AlertDialougeBox", "(I)V", {int32_t(0)});
    EXPECT_TRUE(host.pressBack()) << "back answers no";
    EXPECT_FALSE(screen().dialog);
    EXPECT_FALSE(host.quitRequested());

    host.callStatic("AlertDialougeBox", "(I)V", {int32_t(0)});
    EXPECT_TRUE(host.pressAt({yes.midX(), yes.midY()}, kDesign));
    EXPECT_TRUE(host.quitRequested());
}

TEST_F(DesktopHostTest, OfflineEveryAdRequestFailsAndTheWindowSaysSo) {
    AdNetwork::getInstance()->InitAllAdSdk();
    host.setOnline(false);
    EXPECT_EQ(host.callStatic("NetworkisConnected", "()Z", {}).value, HostValue(false));
    EXPECT_NE(desktop::describeAdScreen(screen()).find("offline"), std::string::npos);
    EXPECT_NE(screen().notice.find("Offline"), std::string::npos);
    for (const char* video : {"displayAppLovinRewardAd", "displayStartAppRewardAd", "displayFacebookRewardAd",
                              "displayIronSourceRewardAd", "displayAppLovinFullAd"})
        EXPECT_EQ(host.callStatic(video, "()Z", {}).value, HostValue(false)) << video;
    // The whole waterfall, through the void networks too: nothing plays, nothing is rewarded.
    AdNetwork::getInstance()->RewardAdShow();
    // Long enough for both checks: a video that had started would have ended and been rewarded,
    // and the notice has run out.
    frames(5 * 60);
    EXPECT_FALSE(screen().overlay);
    EXPECT_FALSE(videoWatched());
    EXPECT_TRUE(screen().notice.empty()) << "the notice goes after a while";
    EXPECT_TRUE(screen().offline) << "the tag stays";

    // Coming back online needs no second InitAllAdSdk; the next request plays a video.
    host.setOnline(true);
    EXPECT_EQ(host.callStatic("NetworkisConnected", "()Z", {}).value, HostValue(true));
    AdNetwork::getInstance()->RewardAdShow();
    EXPECT_TRUE(screen().overlay);
}

TEST_F(DesktopHostTest, SharingPutsTheTextOnTheClipboardAndSaysSo) {
    std::vector<std::string> copied;
    // The returned bool tells the host whether the copy worked, and the notice is worded by it.
    // The function holds copied by reference, so it must not be called once this test's locals are
    // gone.
    host.setClipboard([&](const std::string& text) {
        copied.push_back(text);
        return true;
    });
    host.callStatic("ShareGameLink", "(Ljava/lang/String;)V", {std::string("https://example.org/bride")});
    ASSERT_EQ(copied, std::vector<std::string>{"https://example.org/bride"});
    EXPECT_NE(screen().notice.find("clipboard"), std::string::npos);
    frames(3 * 60);
    EXPECT_EQ(screen().notice, "");

    host.setClipboard([](const std::string&) { return false; });
    host.callStatic("callShare", "(Ljava/lang/String;)V", {std::string("/tmp/look.png")});
    EXPECT_NE(screen().notice.find("not available"), std::string::npos) << "a failed copy is not reported as done";

    host.callStatic("SaveImageToGallery", "(Ljava/lang/String;)V", {std::string("/Brisella_PS.png")});
    // Taking the request also clears it, so a caller that asks again does not save the same
    // picture twice.
    EXPECT_EQ(host.takeGalleryRequest(), std::optional<std::string>("/Brisella_PS.png"));
    EXPECT_EQ(host.takeGalleryRequest(), std::nullopt);
}

TEST_F(DesktopHostTest, NetworksWithoutAnAdOfAKindAnswerThatTheyHaveNone) {
    desktop::HostSettings s;
    // fills holds, for each kind of ad, the networks that have one. A kind not set here keeps its
    // default of all six.
    s.fills[int(desktop::AdKind::Rewarded)] = {"Facebook"};
    s.fills[int(desktop::AdKind::Banner)] = {};
    s.rewardedVideoLength = 1;
    desktop::DesktopHost picky(s);
    // picky stands in for the fixture's host, so frames() and screen() are no use in this test:
    // they ask host.
    setHostActivity(&picky);
    AdNetwork::getInstance()->InitAllAdSdk();
    AdNetwork::getInstance()->RewardAdShow();
    engine::Director::get().tick();  // Unity's failure comes back as a callback
    EXPECT_EQ(picky.screen(now()).overlayNetwork, "Facebook") << "AppLovin, Unity and StartApp had none";
    // The last of the 61 deliveries sees the time 60 ticks after the video began, which is the one
    // second set above, and the tick after it applies the reward.
    for (int i = 0; i < 61; ++i) {
        picky.deliverDue(now());
        engine::Director::get().tick();
    }
    EXPECT_TRUE(videoWatched()) << "a one-second video";
    AdNetwork::getInstance()->BannerAdsShow();
    EXPECT_FALSE(picky.screen(now()).banner) << "no network has a banner";
    // picky is a local and is destroyed before TearDown runs, so the activity is pointed back at a
    // host that is still alive then.
    setHostActivity(&host);
}

// The settings file: each key, and what a bad line does (it is reported and keeps the default).
TEST(HostSettingsFile, KeysApplyAndBadLinesKeepTheDefault) {
    std::istringstream in(
        "# comment\n"
        "rewarded_networks = unity, AdMob\n"
        "banner_networks=none\n"
        "online = off\n"
        "interstitial_close_delay=0.5\n"
        "rewarded_video_length = 10\n"
        "interstitial_networks = AppLovin, Nowhere\n"
        "rewarded_video_length = -1\n"
        "speed = 3\n"
        "no equals sign\n");
    std::vector<std::string> problems;
    // Problems are collected and reading goes on, so a bad line does not cost the good ones after
    // it.
    const desktop::HostSettings s = desktop::readHostSettings(in, desktop::HostSettings(), problems);
    // Network names match whatever their case and are stored in one spelling: unity becomes Unity.
    EXPECT_EQ(s.fills[int(desktop::AdKind::Rewarded)], (std::set<std::string>{"AdMob", "Unity"}));
    EXPECT_TRUE(s.fills[int(desktop::AdKind::Banner)].empty());
    EXPECT_EQ(s.fills[int(desktop::AdKind::Interstitial)].size(), 6u) << "a bad list leaves all six";
    EXPECT_FALSE(s.online);
    EXPECT_DOUBLE_EQ(s.interstitialCloseDelay, 0.5);
    EXPECT_DOUBLE_EQ(s.rewardedVideoLength, 10);
    ASSERT_EQ(problems.size(), 4u);
    EXPECT_EQ(problems[0].rfind("line 7: unknown network \"Nowhere\"", 0), 0u) << problems[0];
    EXPECT_EQ(problems[1].rfind("line 8: unusable value", 0), 0u) << problems[1];
    EXPECT_EQ(problems[2].rfind("line 9: unknown key", 0), 0u) << problems[2];
    EXPECT_EQ(problems[3].rfind("line 10: no '='", 0), 0u) << problems[3];

    const desktop::HostSettings d;
    EXPECT_TRUE(d.online);
    for (const auto& kind : d.fills) EXPECT_EQ(kind.size(), 6u);
}

// The file is read at start on the main thread: only a regular file, only its start, and a few short
// lines in the log however bad it is.
TEST(HostSettingsFile, OnlyTheStartOfARegularFileIsReadAndItsProblemsLogShort) {
    testrun::TempDir dir;
    const std::string pipe = dir.file("pipe.conf"), big = dir.file("big.conf");
    // Opening a pipe for reading can wait for a writer that never comes, so this case would hang
    // if the kind of file were not checked.
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    {
        std::ofstream out(big);
        // The online line lies in the part that is read, so it counts although the rest is cut.
        // These two lines take 13 + 5009 = 5022 bytes, which leaves room within 65536 for 30257 of
        // the two-byte lines below, enough to reach the log's cap.
        out << "online = off\nspeed = " << std::string(5000, '9') << "\n";
        for (int i = 0; i < 200000; ++i) out << "x\n";  // 400 KB of lines with no '='
    }
    const struct {
        std::string file;
        bool online;
        size_t lines;
        const char* says;  // in the last line
    } cases[] = {
        {pipe, true, 1, "not a regular file; the defaults are used"},
        {"/dev/zero", true, 1, "not a regular file; the defaults are used"},
        {dir.path(), true, 1, "not a regular file; the defaults are used"},
        {dir.file("absent.conf"), true, 0, ""},
        {big, false, desktop::kMaxLoggedProblems + 2, "is longer than 65536 bytes; the rest is ignored"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        setenv("BRIDE_HOST_FILE", c.file.c_str(), 1);
        // A new capture for each case, made before the load, so only this file's lines are
        // counted.
        engine::LogCapture log;
        EXPECT_EQ(desktop::loadHostSettings().online, c.online);
        ASSERT_EQ(log.lines().size(), c.lines);
        size_t bytes = 0;
        for (const auto& line : log.lines()) bytes += line.size();
        // The limit is on the whole case: 200 bytes a line, plus room for the path that a line may
        // quote.
        EXPECT_LE(bytes, c.lines * (200 + c.file.size()));
        // An absent file logs nothing, and back() on an empty vector is undefined.
        if (c.lines) {
            EXPECT_NE(log.lines().back().find(c.says), std::string::npos) << log.lines().back();
        }
    }
    unsetenv("BRIDE_HOST_FILE");

    // What a problem quotes is escaped: the log goes to a terminal.
    std::istringstream controls("ke\x1b[2Jy = 1\n");
    std::vector<std::string> problems;
    desktop::readHostSettings(controls, desktop::HostSettings(), problems);
    ASSERT_EQ(problems.size(), 1u);
    // The escape byte comes out as the four characters \x1b, which a terminal prints instead of
    // acting on.
    EXPECT_EQ(problems[0], "line 1: unknown key \"ke\\x1b[2Jy\"");
}

TEST(UserFolders, PicturesGoWhereTheDesktopSaysAndNamesStayInside) {
    // Copied into a string because the pointer from getenv may not survive the setenv calls below.
    const std::string oldHome = std::getenv("HOME") ? std::getenv("HOME") : "";
    testEnv("XDG_PICTURES_DIR", nullptr);
    const std::string home = ::testing::TempDir() + "bride-home";
    // The folder can have the same name on the next run, and a user-dirs file left in it would
    // break the first check.
    std::filesystem::remove_all(home);
    std::filesystem::create_directories(home + "/.config");
    testEnv("HOME", home.c_str());
    // Without this variable the config folder is .config under HOME, here the test's own, so the
    // user's real setting is not read.
    testEnv("XDG_CONFIG_HOME", nullptr);
    EXPECT_EQ(desktop::picturesFolder(), home + "/Pictures") << "no user-dirs file";
    {
        std::ofstream dirs(home + "/.config/user-dirs.dirs");
        dirs << "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n";
    }
    // picturesFolder fills in the $HOME written in the file and passes over the lines for other
    // folders.
    EXPECT_EQ(desktop::picturesFolder(), home + "/Bilder");
    // The variable wins over the file, which is still there and still names Bilder.
    testEnv("XDG_PICTURES_DIR", "/srv/shots");
    EXPECT_EQ(desktop::picturesFolder(), "/srv/shots");
    testEnv("XDG_PICTURES_DIR", nullptr);
    testEnv("HOME", oldHome.c_str());

    // Only the last part of the path is kept, so a name cannot lead to another folder. If that
    // part is unusable, as with "/", ".." or a line break, the answer is empty, not a repaired
    // name.
    EXPECT_EQ(desktop::pictureFileName("/Brisella_PS.png"), "Brisella_PS.png");
    EXPECT_EQ(desktop::pictureFileName("../../etc/x.png"), "x.png");
    EXPECT_EQ(desktop::pictureFileName("/"), "");
    EXPECT_EQ(desktop::pictureFileName(".."), "");
    EXPECT_EQ(desktop::pictureFileName("a\nb.png"), "");
}

}  // namespace
