// The desktop stand-in for the host activity, against the real game callbacks on a virtual clock.
#include <gtest/gtest.h>

// The desktop program is not a library; its host has no SDL in it, so it is built into this test.
#include "desktop/DesktopHost.cpp"

#include "ads/AdNetwork.h"
#include "app/Globals.h"
#include "app/Runtime.h"
#include "bridge/NativeBridge.h"
#include "desktop/AdLayout.h"
#include "platform/Audio.h"
#include "platform/Clock.h"
#include "platform/SettingsStore.h"
#include "scene/Director.h"
#include "scene/Scene.h"

namespace {

constexpr engine::Size kDesign{640, 1136};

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
        d.setStore(engine::makeMemoryStore());
        auto a = std::make_unique<engine::RecordingAudio>();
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
        {"displayAppLovinBennerAd", "AppLovin"}, {"showStartAppBannerAds", "StartApp"},
        {"displayFacebookBennerAd", "Facebook"}, {"displayIronSourceBannerAd", "IronSource"},
        {"showBannerAd", "AdMob"},  // reports its height, then its load: the game squeezes on the load
    };
    for (const auto& c : cases) {
        store().setFloat("AdScale", 1.0f);
        host.callStatic(c.show, "()V", {});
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
        ASSERT_TRUE(invokeHostCallback("adViewWillPresentScreen", {1.0}));
        frames(1);
    }
    EXPECT_FALSE(screen().banner) << "the game hid the AdMob banner";
    ASSERT_TRUE(invokeHostCallback("adViewDidDismissScreen", {1.0}));
    frames(1);
    EXPECT_EQ(screen().banner, std::optional<std::string>("AppLovin"));
}

TEST_F(DesktopHostTest, AnInterstitialStaysUpSwallowingPressesUntilItsCloseBox) {
    EXPECT_FALSE(host.pressAt(kMiddle, kDesign)) << "no ad: the press is the game's";
    host.callStatic("displayFacebookFullAd", "()Z", {});
    EXPECT_EQ(desktop::describeAdScreen(screen()), "Facebook interstitial");
    frames(600);
    EXPECT_TRUE(screen().overlay) << "an interstitial never closes by itself";

    EXPECT_TRUE(host.pressAt(kMiddle, kDesign));
    frames(1);
    EXPECT_TRUE(screen().overlay);
    EXPECT_EQ(store().getInt("AdCounter"), 0) << "no close reported yet";

    EXPECT_TRUE(host.pressAt(onClose(), kDesign));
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
    EXPECT_EQ(desktop::describeAdScreen(screen()), "AppLovin interstitial");
}

TEST_F(DesktopHostTest, AnAdMobInterstitialMutesTheGameWhileItIsUp) {
    audio->setEffectsVolume(1.0f);
    host.callStatic("showinterstitialAd", "()V", {});
    frames(1);
    EXPECT_EQ(audio->effectsVolume(), 0.0f);
    host.pressAt(onClose(), kDesign);
    frames(1);
    EXPECT_GT(store().getInt("AdCounter"), 0);
}

TEST_F(DesktopHostTest, ARewardedVideoCountsDownAndIsWatchedAfterThreeSeconds) {
    host.callStatic("ShowrewardUnityAds", "()V", {});
    const int64_t shown = now();
    EXPECT_EQ(host.screen(shown).secondsLeft, 3);
    EXPECT_EQ(host.screen(shown + 1).secondsLeft, 3);
    EXPECT_EQ(host.screen(shown + 2001).secondsLeft, 1);
    EXPECT_EQ(desktop::describeAdScreen(host.screen(shown + 1000)), "Unity rewarded video, 2 s left");

    EXPECT_TRUE(host.pressAt(kMiddle, kDesign));
    host.deliverDue(shown + desktop::kRewardedVideoMillis - 1);
    engine::Director::get().tick();
    EXPECT_FALSE(videoWatched()) << "too early";
    EXPECT_TRUE(screen().overlay);
    host.deliverDue(shown + desktop::kRewardedVideoMillis);
    EXPECT_FALSE(screen().overlay);
    engine::Director::get().tick();  // callbacks apply at the start of the next frame
    EXPECT_TRUE(videoWatched());
}

TEST_F(DesktopHostTest, ClosingARewardedVideoEarlyGivesNoRewardAndTheNextNetworkIsTried) {
    AdNetwork::getInstance()->InitAllAdSdk();
    AdNetwork::getInstance()->RewardAdShow();
    EXPECT_EQ(desktop::describeAdScreen(screen()), "AppLovin rewarded video, 3 s left");
    frames(60);
    EXPECT_TRUE(host.pressAt(onClose(), kDesign));
    frames(1);
    EXPECT_FALSE(videoWatched());
    ASSERT_TRUE(screen().overlay) << "the failure moved the waterfall on";
    EXPECT_EQ(screen().overlayNetwork, "Unity");

    frames(3 * 60 + 1);
    EXPECT_TRUE(videoWatched());
    EXPECT_FALSE(screen().overlay);
}

TEST_F(DesktopHostTest, TheBackKeyClosesAFullScreenAdAndOtherwiseIsTheGames) {
    EXPECT_FALSE(host.pressBack());
    host.callStatic("displayIronSourceFullAd", "()Z", {});
    EXPECT_TRUE(host.pressBack());
    EXPECT_FALSE(screen().overlay);
    frames(1);
    EXPECT_GT(store().getInt("AdCounter"), 0);

    host.callStatic("displayFacebookRewardAd", "()Z", {});
    EXPECT_TRUE(host.pressBack());
    frames(3 * 60 + 1);
    EXPECT_FALSE(videoWatched());
    EXPECT_FALSE(host.quitRequested());
}

TEST_F(DesktopHostTest, TheExitDialogQuits) {
    host.callStatic("AlertDialougeBox", "(I)V", {int32_t(0)});
    EXPECT_TRUE(host.quitRequested());
}

}  // namespace
