// The desktop stand-in for the host activity, against the real game callbacks on a virtual clock.
#include <gtest/gtest.h>

// The desktop program is not a library; its host has no SDL in it, so it is built into this test.
#include "desktop/DesktopHost.cpp"

#include "platform/Audio.h"
#include "platform/Clock.h"
#include "platform/SettingsStore.h"
#include "scene/Director.h"

namespace {

class DesktopHostTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Director::reset();
        auto& d = engine::Director::get();
        d.setClock(std::make_unique<engine::VirtualClock>(1000000));
        d.setStore(engine::makeMemoryStore());
        d.setAudio(std::make_unique<engine::RecordingAudio>());
    }
    void TearDown() override { engine::Director::reset(); }

    int64_t now() const { return engine::Director::get().clock().nowMillis(); }
    bool videoWatched() const { return engine::Director::get().store().getBool("IsVideoComplated"); }

    desktop::DesktopHost host;
};

TEST_F(DesktopHostTest, EveryMethodExistsAndBooleansSayYes) {
    for (const char* method : {"NetworkisConnected", "displayAppLovinFullAd", "displayIronSourceRewardAd"}) {
        const HostResult r = host.callStatic(method, "()Z", {});
        EXPECT_TRUE(r.found) << method;
        EXPECT_EQ(r.value, HostValue(true)) << method;
    }
    const HostResult v = host.callStatic("showBannerAd", "()V", {});
    EXPECT_TRUE(v.found);
    EXPECT_TRUE(std::holds_alternative<std::monostate>(v.value));
    EXPECT_FALSE(host.quitRequested());
}

TEST_F(DesktopHostTest, ARewardedVideoIsReportedWatchedAfterTheDelay) {
    for (const char* method : {"displayStartAppRewardAd", "showRewardedAd"}) {
        engine::Director::get().store().setBool("IsVideoComplated", false);
        host.callStatic(method, "()Z", {});
        host.deliverDue(now() + desktop::kSimulatedAdMillis - 1);
        engine::Director::get().tick();
        EXPECT_FALSE(videoWatched()) << method << ": too early";
        host.deliverDue(now() + desktop::kSimulatedAdMillis);
        engine::Director::get().tick();  // callbacks apply at the start of the next frame
        EXPECT_TRUE(videoWatched()) << method;
    }
}

TEST_F(DesktopHostTest, AnInterstitialIsNotAReward) {
    host.callStatic("displayFacebookFullAd", "()Z", {});
    host.deliverDue(now() + 10 * desktop::kSimulatedAdMillis);
    engine::Director::get().tick();
    EXPECT_FALSE(videoWatched());
}

TEST_F(DesktopHostTest, TheExitDialogQuits) {
    host.callStatic("AlertDialougeBox", "(I)V", {int32_t(0)});
    EXPECT_TRUE(host.quitRequested());
}

}  // namespace
