#pragma once
// Ad mediation over the host's six networks: the banner, interstitial and rewarded waterfalls,
// interstitial pacing, the rewarded-video flag, the banner room and the AdMob banner tap guard.
// A process-wide singleton that is never part of a scene; everything runs on the main thread.
#include <cstdint>
#include <string>

#include "scene/Layer.h"

class AdNetwork : public engine::Layer {
public:
    // The singleton, created on first use.
    static AdNetwork* getInstance();
    // Stops the pause check and drops the singleton (tests).
    static void resetInstance();
    bool init() { return true; }
    const char* className() const override { return "AdNetwork"; }

    // --- what the game calls --------------------------------------------------------------------
    // Initialises the host's SDKs and builds the three sequences.
    void InitAllAdSdk();
    // Starts the host loading ads, then the banner waterfall from the top.
    void IntloadAds();
    // The banner waterfall from the top.
    void BannerAdsShow();
    // An interstitial, unless the last one closed SECOND_AFTER_AD seconds ago or less.
    void FullAdShow();
    // A rewarded video; "IsVideoComplated" turns true only when the host reports it watched.
    void RewardAdShow();

    // --- sequences and waterfalls -----------------------------------------------------------------
    void BennerAdSetSequence();
    void FullAdSetSequence();
    void RewardAdSetSequence();
    void BannerAdGetSequence();
    void FullAdGetSequence();
    void RewardAdGetSequence();

    // Interstitial of one network; true when it showed.
    bool DisplayAppLovinFullAd();
    bool DisplayStartAppFullAd();
    bool DisplayFacebookFullAd();
    bool ShowIronSourceFullAd();
    // Rewarded video of one network; true when it showed. Each clears "IsVideoComplated" first.
    bool DisplayAppLovinRewardAd();
    bool DisplayStartAppRewardAd();
    bool DisplayFacebookRewardAd();
    bool ShowIronSourceRewardAd();

    // --- AdMob events by kind word ("Benner", "interstitial", "rewarded") -----------------------
    void AdmobAdReceiveAd(const std::string& kind);
    void AdmobadViewWillPresentScreen(const std::string& kind);
    void AdmobadViewDidDismissScreen(const std::string& kind);
    // Per-frame check that lifts the AdMob banner pause when it has run out.
    void IsAdmobDisableChack();
    void FullAdComplateTapCloseBtn();
    void OpenadComplateTapCloseBtn();

    // --- single-network wrappers --------------------------------------------------------------
    void showAdMobBannerAd();
    void DisplayAppLovinBennerAd();
    void DisplayStartAppBennerAd();
    void DisplayFacebookBennerAd();
    void ShowIronSourceBennerAd();
    void hideAdMobBannerAd();
    void HideBannerAppLovin();
    void showUnityBannerAd();
    void hideUnityBannerAd();
    void HideIronSourceBennerAd();
    void showAdMobFullAd();
    void showUnityFullAd();
    void showAdMobRewardAd();
    void showUnityRewardAd();
    void showAdMobOpenAd();
    void FireBaseEvent();

    // --- host callbacks, applied on the main thread ---------------------------------------------
    // which 1: remember the AdMob banner height; otherwise squeeze the game for a banner that high.
    void bannerAdScaleGet(int which, float height);
    // kind: 1 banner, 2 interstitial, 3 rewarded.
    void admobAdReceive(float kind);
    void adViewWillPresentScreen(float kind);
    void adViewDidDismissScreen(float kind);
    void bannerAdScaleFaild();
    void bannerAdNotShow();
    void rewardAdShowDone();
    void rewardAdShowFailed();
    void fulladCloseAnroid();
    void openadCloseAnroid();
    // Network identifiers and analytics strings (build settings and globals; safe from any thread).
    static std::string applovinIdSet();
    static std::string startAppIdSet();
    static std::string ironSourceIdSet();
    static std::string firebaseid();
    static std::string firebasename();
    static std::string firebasetype();

    // Whether the AdMob pause check runs.
    bool isPauseCheckRunning() const;

    uint64_t banner_Index = 0;
    uint64_t reward_Index = 0;
    uint64_t full_Index = 0;
    float admob_Banner_Height = 0;

private:
    void startPauseCheck();
    void stopPauseCheck();
    // "AdScale" back to 1 and the running scene at full height at once.
    void restoreFullHeight();
    // The squeeze that leaves room for a banner `height` points high.
    void squeezeForBanner(float height, int code);
};
