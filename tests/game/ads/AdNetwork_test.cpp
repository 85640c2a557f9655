/*
 * Drives the ad waterfalls from both ends: a test calls AdNetwork directly or posts a host
 * callback by name, then checks which host methods were called, in what order, and what reached
 * the store and the globals. Reading hostCalls() also empties the record, so each expectation
 * covers only the calls since the last reading, and a bare hostCalls() discards those of the
 * set-up. Time moves only through the fixture's clock and frames, which makes the pacing and pause
 * limits exact.
 */
#include <gtest/gtest.h>

#include "app/HostCallbacks.h"
#include "game/app/GameFixture.h"

namespace {

using Names = std::vector<std::string>;

class AdNetworkTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        // The banner heights used below are round shares of this height: 113.6 is a tenth of 1136,
        // 227.2 a fifth and 284 a quarter.
        CurscreenSize = {640, 1136};
        isAdmobEnable = true;
        engine::Director::get().runWithScene(engine::Scene::create());
        scene = engine::Director::get().runningScene();
    }

    AdNetwork& ads() { return *AdNetwork::getInstance(); }

    // The host's callback as it arrives: posted, then applied in the next frame.
    void hostCallback(const std::string& name, HostArgs args = {}) {
        // A failed ASSERT leaves only this helper, so the calling test carries on with the
        // callback not applied.
        ASSERT_TRUE(invokeHostCallback(name, args)) << name;
        frames(1);
    }

    // The count is stored as given, not taken from names, so a test can make the two disagree.
    // nameKey is a printf pattern with one %d, filled from 0.
    void storeSequence(const char* countKey, int count, const char* versionKey, int version, const char* nameKey,
                       const Names& names) {
        store().setInt(countKey, count);
        store().setInt(versionKey, version);
        for (size_t i = 0; i < names.size(); ++i) {
            char key[64];
            std::snprintf(key, sizeof key, nameKey, int(i));
            store().setString(key, names[i]);
        }
    }

    engine::Scene* scene = nullptr;
};

// Order matters in these lists: it is the order in which the waterfall tries the networks. Banners
// have no UNITY entry, hence four names against five.
const Names kBannerDefaults = {"APPLOVIN", "FACEBOOK", "IRONSOURCE", "STARTAPP"};
const Names kFullDefaults = {"APPLOVIN", "UNITY", "FACEBOOK", "IRONSOURCE", "STARTAPP"};
const Names kRewardDefaults = {"APPLOVIN", "UNITY", "STARTAPP", "FACEBOOK", "IRONSOURCE"};

}  // namespace

// --- sequences ------------------------------------------------------------------------------------

TEST_F(AdNetworkTest, FreshStoreGetsTheDefaultSequencesWrittenBack) {
    ads().InitAllAdSdk();
    EXPECT_EQ(hostCalls(), Names{"IntAllAds"});
    EXPECT_EQ(BannerAd, kBannerDefaults);
    EXPECT_EQ(FullAd, kFullDefaults);
    EXPECT_EQ(RewardAd, kRewardDefaults);
    // The count key holds 4 while the names are numbered from 0, so bannerAd_3 is the last banner
    // entry.
    EXPECT_EQ(store().getInt("BannerAdUserDefalt"), 4);
    EXPECT_EQ(store().getInt("FVirsionCode"), 31);
    EXPECT_EQ(store().getInt("RewardAdUserDefalt"), 5);
    EXPECT_EQ(store().getString("bannerAd_3"), "STARTAPP");
    EXPECT_EQ(store().getString("FullAd_1"), "UNITY");
    EXPECT_EQ(store().getString("RewardAd_4"), "IRONSOURCE");
}

TEST_F(AdNetworkTest, StoredSequenceIsUsedOnlyAtVersion31) {
    struct Case {
        int count, version;
        Names stored, expected;
    };
    // The fourth case stores two names but counts one, so only ADMOB is read. A count of 0 is
    // treated like a wrong version and gives the defaults.
    const Case cases[] = {
        {2, 31, {"ADMOB", "UNITY"}, {"ADMOB", "UNITY"}},
        {2, 30, {"ADMOB", "UNITY"}, kFullDefaults},
        {0, 31, {"ADMOB"}, kFullDefaults},
        {1, 31, {"ADMOB", "UNITY"}, {"ADMOB"}},
        {1000000, 31, {"ADMOB", "UNITY"}, {"ADMOB", "UNITY"}},  // count beyond the names stops where they end
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count * 100 + c.version);
        // Each case needs its own store: a fallback writes the defaults back, and those names
        // would otherwise be read by the next case.
        freshDirector(engine::makeMemoryStore());
        storeSequence("FullAdUserDefalt", c.count, "FVirsionCode", c.version, "FullAd_%d", c.stored);
        ads().FullAdSetSequence();
        EXPECT_EQ(FullAd, c.expected);
        // After a fallback the stored version and count are valid again, so the next start reads
        // the sequence from the store.
        if (c.version != 31 || c.count < 1) {
            EXPECT_EQ(store().getInt("FVirsionCode"), 31);
            EXPECT_EQ(store().getInt("FullAdUserDefalt"), 5);
            EXPECT_EQ(store().getString("FullAd_1"), "UNITY");
        }
    }
}

// --- interstitials --------------------------------------------------------------------------------

// The spacing holds on either side of the 32-bit wraps of the stored times (2038 and 2106).
TEST_F(AdNetworkTest, InterstitialIsPacedAfterTheLastClose) {
    host.setAnswer("displayAppLovinFullAd", true);
    ads().InitAllAdSdk();
    hostCalls();
    // 2147483640 is 8 s before 2^31 and 4294967290 is 6 s before 2^32, so the ten-second step
    // below crosses each wrap. 2147483700 is already past the first.
    for (const int64_t startSeconds :
         {int64_t(1767268800), int64_t(2147483700), int64_t(2147483640), int64_t(4294967290)}) {
        SCOPED_TRACE(startSeconds);
        clock->set(startSeconds * 1000);
        hostCallback("fulladCloseAnroid");
        const int64_t closed = clock->nowSeconds();
        // The store keeps 32 bits, so a close at 2147483700 reads back as -2147483596.
        EXPECT_EQ(store().getInt("AdCounter"), int32_t(uint32_t(closed)));
        EXPECT_EQ(store().getInt("AdDisplayTime"), int32_t(uint32_t(closed)));

        // Ten seconds after the close is still too soon; the eleventh lets the ad through.
        clock->set(clock->nowMillis() + 10000);
        ads().FullAdShow();
        EXPECT_EQ(hostCalls(), Names{});
        // The global holds the full 64-bit time again, rebuilt from the wrapped value in the
        // store.
        EXPECT_EQ(AdCounter, closed);
        EXPECT_EQ(AdDisplayTime - AdCounter, 10);

        clock->set(clock->nowMillis() + 1000);
        ads().FullAdShow();
        EXPECT_EQ(hostCalls(), Names{"displayAppLovinFullAd"});
    }
}

TEST_F(AdNetworkTest, InterstitialWaterfallSkipsFalseAndMissingNetworksAndStopsAtAVoidOne) {
    ads().InitAllAdSdk();
    hostCalls();
    // A last close at 0 is long past, so pacing does not hold back the calls below.
    store().setInt("AdCounter", 0);
    for (const char* m :
         {"displayAppLovinFullAd", "displayStartAppFullAd", "displayFacebookFullAd", "displayIronSourceFullAd"})
        host.setAnswer(m, false);
    ads().FullAdShow();
    // The Unity method gives no true or false to act on, so the chain ends there and the three
    // networks after it are not tried.
    EXPECT_EQ(hostCalls(), (Names{"displayAppLovinFullAd", "ShowFullUnityAds"}));

    FullAd = {"FACEBOOK", "APPLOVIN", "STARTAPP", "IRONSOURCE"};
    host.removeMethod("displayAppLovinFullAd");
    ads().FullAdShow();
    EXPECT_EQ(hostCalls(), (Names{"displayFacebookFullAd", "displayStartAppFullAd", "displayIronSourceFullAd"}));

    // Names are matched by case: "Unity" is not "UNITY", and ADMOB behind it is not reached.
    FullAd = {"FACEBOOK", "Unity", "ADMOB"};  // an unknown name ends the chain
    ads().FullAdShow();
    EXPECT_EQ(hostCalls(), Names{"displayFacebookFullAd"});
}

TEST_F(AdNetworkTest, InterstitialOpeningMutesAndClosingRestoresSound) {
    isMusicOn = true;
    MusicSound = 0.1f;
    // The argument tells the ad kinds apart: 2.0 is the interstitial, while the banner tests send
    // 1.0.
    hostCallback("adViewWillPresentScreen", {2.0});
    EXPECT_EQ(audio->backgroundMusicVolume(), 0.0f);
    hostCallback("fulladCloseAnroid");
    EXPECT_FLOAT_EQ(audio->backgroundMusicVolume(), 0.1f);
    hostCallback("openadCloseAnroid");
    EXPECT_EQ(store().getInt("OpenAdCounter"), int(clock->nowSeconds()));
    EXPECT_EQ(store().getInt("OpenAdDisplayTime"), int(clock->nowSeconds()));
}

// --- rewarded videos ------------------------------------------------------------------------------

TEST_F(AdNetworkTest, RewardedFlagTurnsTrueOnlyWhenTheVideoWasWatched) {
    ads().InitAllAdSdk();
    hostCalls();
    // Set to true first, so that the false below shows RewardAdShow itself clearing the flag.
    store().setBool("IsVideoComplated", true);
    host.setAnswer("displayAppLovinRewardAd", false);
    ads().RewardAdShow();
    EXPECT_EQ(hostCalls(), (Names{"displayAppLovinRewardAd", "ShowrewardUnityAds"}));
    EXPECT_FALSE(store().getBool("IsVideoComplated"));

    // The failure resumes after Unity, where the chain had stopped, and not from the first
    // network.
    hostCallback("rewardAdShowFailed");
    EXPECT_EQ(hostCalls(), Names{"displayStartAppRewardAd"});
    hostCallback("rewardAdShowDone");
    EXPECT_TRUE(store().getBool("IsVideoComplated"));
}

TEST_F(AdNetworkTest, RewardFailurePastTheLastNetworkLeavesTheFlagFalse) {
    ads().InitAllAdSdk();
    hostCalls();
    ads().RewardAdShow();
    // The first show tries one network and four failures try the other four, which uses up all
    // five names.
    for (int i = 0; i < 4; ++i) hostCallback("rewardAdShowFailed");
    EXPECT_EQ(hostCalls(), (Names{"displayAppLovinRewardAd", "ShowrewardUnityAds", "displayStartAppRewardAd",
                                  "displayFacebookRewardAd", "displayIronSourceRewardAd"}));
    store().setBool("IsVideoComplated", true);
    hostCallback("rewardAdShowFailed");
    EXPECT_EQ(hostCalls(), Names{});
    EXPECT_FALSE(store().getBool("IsVideoComplated"));
}

// --- banners --------------------------------------------------------------------------------------

TEST_F(AdNetworkTest, BannerWaterfallMovesOnWhenTheHostHasNoBanner) {
    ads().InitAllAdSdk();
    ads().IntloadAds();
    EXPECT_EQ(hostCalls(), (Names{"IntAllAds", "LoadAllAds", "displayAppLovinBennerAd"}));
    for (int i = 0; i < 4; ++i) hostCallback("bannerAdNotShow");
    // Four failures give only three calls, because the last one finds the sequence used up. A new
    // BannerAdsShow starts again from the first name.
    EXPECT_EQ(hostCalls(), (Names{"displayFacebookBennerAd", "displayIronSourceBannerAd", "showStartAppBannerAds"}));
    ads().BannerAdsShow();
    EXPECT_EQ(hostCalls(), Names{"displayAppLovinBennerAd"});
    BannerAd = {"ADMOB", "UNITY"};
    ads().BannerAdsShow();
    hostCallback("bannerAdNotShow");
    EXPECT_EQ(hostCalls(), Names{"showBannerAd"});
}

// The stored scale is 1 minus the banner's share of the screen height: 1 - 113.6 / 1136 = 0.9. For
// banner 1 the height is only remembered until admobAdReceive arrives; for banner 2 it takes
// effect at once.
TEST_F(AdNetworkTest, AdmobBannerGetsRoomFromItsReportedHeight) {
    store().setFloat("AdScale", 1.0);
    hostCallback("bannerAdScaleGet", {int32_t(1), 113.6});
    EXPECT_EQ(store().getFloat("AdScale"), 1.0);
    hostCallback("admobAdReceive", {1.0});
    EXPECT_FLOAT_EQ(float(store().getFloat("AdScale")), 0.9f);
    frames(60);
    EXPECT_FLOAT_EQ(scene->scaleY(), 0.9f);

    hostCallback("bannerAdScaleGet", {int32_t(2), 227.2});
    EXPECT_FLOAT_EQ(float(store().getFloat("AdScale")), 0.8f);
    hostCallback("bannerAdScaleFaild");
    EXPECT_EQ(store().getFloat("AdScale"), 1.0);
    frames(61);
    EXPECT_FLOAT_EQ(scene->scaleY(), 1.0f);
    hostCallback("bannerAdScaleFaild");
    // The scale is already 1, so the repeated failure must not start another scaling action.
    EXPECT_EQ(scene->numberOfRunningActions(), 0);
}

// Heights from the host are clamped to a quarter of the screen: the scene is never collapsed, turned over
// or blown up, and the scale stored for the next start stays sane.
TEST_F(AdNetworkTest, AWildBannerHeightIsClampedToAQuarterOfTheScreen) {
    const struct {
        double height;
        float scale;
    } cases[] = {
        {1136.0, 0.75f}, {5000.0, 0.75f}, {1e30, 0.75f}, {284.0, 0.75f}, {-1136.0, 1.0f}, {113.6, 0.9f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.height);
        for (int which : {1, 2}) {
            // No case expects 0.5, so a callback that failed to write the scale would be noticed.
            store().setFloat("AdScale", 0.5);
            hostCallback("bannerAdScaleGet", {int32_t(which), c.height});
            if (which == 1) hostCallback("admobAdReceive", {1.0});
            EXPECT_FLOAT_EQ(float(store().getFloat("AdScale")), c.scale) << "banner " << which;
        }
    }
    // The scene follows the last case, 113.6, and ends at 0.9 whatever the wild heights before it
    // asked for.
    frames(61);
    EXPECT_FLOAT_EQ(scene->scaleY(), 0.9f);
}

// With a zero height there is nothing to divide by, so the stored scale must stay as it was.
TEST_F(AdNetworkTest, NoRoomIsComputedWithoutAScreenHeight) {
    CurscreenSize = {};
    store().setFloat("AdScale", 1.0);
    hostCallback("bannerAdScaleGet", {int32_t(2), 100.0});
    EXPECT_EQ(store().getFloat("AdScale"), 1.0);
}

TEST_F(AdNetworkTest, ThirdBannerClickThroughPausesAdmobForThreeMinutes) {
    ads().InitAllAdSdk();
    hostCalls();
    // Starts below 1 so that the reset to 1.0 at the third tap can be seen.
    store().setFloat("AdScale", 0.9);
    for (int tap = 1; tap <= 2; ++tap) {
        hostCallback("adViewWillPresentScreen", {1.0});
        hostCallback("adViewDidDismissScreen", {1.0});
    }
    EXPECT_EQ(TapBannerAds, 2);
    EXPECT_EQ(hostCalls(), Names{});

    // Read before the frame runs, because the pause's end is counted from the moment the callback
    // is applied.
    const int64_t tappedAt = clock->nowMillis();
    ASSERT_TRUE(invokeHostCallback("adViewWillPresentScreen", {1.0}));
    frames(1);  // applied at the start of this frame, before the clock moves
    EXPECT_EQ(TapBannerAds, 0);
    EXPECT_FALSE(isAdmobEnable);
    EXPECT_FALSE(store().getBool("isAdmobEnable"));
    // Both values are strings in milliseconds: the length of the pause, and the clock time at
    // which it ends.
    EXPECT_EQ(store().getString("nextAdmobSeconds"), "180000");
    EXPECT_EQ(store().getString("nextAdmobTime"), std::to_string(tappedAt + 180000));
    EXPECT_EQ(store().getFloat("AdScale"), 1.0);
    EXPECT_EQ(hostCalls(), Names{"hideBannerAd"});

    hostCallback("adViewDidDismissScreen", {1.0});
    EXPECT_EQ(hostCalls(), Names{"displayAppLovinBennerAd"});
    EXPECT_TRUE(ads().isPauseCheckRunning());

    // An AdMob banner that loads during the pause is swapped for AppLovin; still one check.
    hostCallback("admobAdReceive", {1.0});
    EXPECT_EQ(hostCalls(), (Names{"hideBannerAd", "displayAppLovinBennerAd"}));

    while (clock->nowMillis() < tappedAt + 180000 - 20) frames(1);
    // The loop stops within the last 20 ms of the pause, so AdMob must still be off here; three
    // more frames carry the clock past the end.
    EXPECT_FALSE(isAdmobEnable);
    EXPECT_TRUE(isAdmobTimerStart);
    frames(3);
    EXPECT_TRUE(isAdmobEnable);
    EXPECT_TRUE(store().getBool("isAdmobEnable"));
    EXPECT_FALSE(isAdmobTimerStart);
    EXPECT_EQ(store().getString("nextAdmobTime"), "0");
    EXPECT_EQ(store().getString("nextAdmobSeconds"), "0");
    EXPECT_EQ(hostCalls(), (Names{"hideBannerAppLovin", "showBannerAd"}));
    EXPECT_FALSE(ads().isPauseCheckRunning());
    // A further second without calls shows that the check really ended and does not show the
    // banner again.
    frames(60);
    EXPECT_EQ(hostCalls(), Names{});
}

TEST_F(AdNetworkTest, IdentifiersAndAnalyticsAreStrings) {
    EXPECT_EQ(AdNetwork::firebaseid(), "");
    EXPECT_EQ(AdNetwork::firebasename(), "");
    EXPECT_EQ(AdNetwork::firebasetype(), "");
    HostValue answer;
    ASSERT_TRUE(invokeHostCallback("applovinIdSet", {}, answer));
    // std::get throws if the answer holds another type, so this checks the type as well as the
    // value.
    EXPECT_EQ(std::get<std::string>(answer), AdNetwork::applovinIdSet());
}
