#include "ads/AdNetwork.h"

#include <algorithm>
#include <cmath>

#include "bridge/HostCalls.h"
#include "bridge/NativeBridge.h"
#include "bridge/SceneScale.h"
#include "core/Globals.h"
#include "core/StoreKeys.h"
#include "scene/Director.h"

#ifndef BRIDE_APPLOVIN_SDK_KEY
// Used only when the build doesn't define the macro; applovinIdSet returns whichever value
// applies.
#define BRIDE_APPLOVIN_SDK_KEY ""
#endif
#ifndef BRIDE_STARTAPP_APP_ID
#define BRIDE_STARTAPP_APP_ID ""
#endif
#ifndef BRIDE_IRONSOURCE_APP_KEY
#define BRIDE_IRONSOURCE_APP_KEY ""
#endif

namespace {

AdNetwork* g_instance = nullptr;

// The pause check's key on the engine's scheduler; an interval of 0 runs it once per frame.
constexpr const char* kPauseCheckKey = "IsAdmobDisableChack";
constexpr double kEveryFrame = 0;
constexpr int kForever = -1;

// AdMob banner click-throughs in a run that trigger the pause, and its length in hours (180 s).
constexpr int kBannerTapsBeforePause = 3;
constexpr float kAdmobPauseHours = 0.05f;

// The most of the screen's height a banner may take (adaptive banners stay well below).
constexpr float kMaxBannerShare = 0.25f;

// Has to match the spelling in kKindWords letter for letter, because the handlers compare the
// text.
constexpr const char* kBannerWord = "Benner";
constexpr const char* kInterstitialWord = "interstitial";

// The host's kind numbers as the words the AdMob handlers take.
struct KindWord {
    float kind;
    const char* word;
};
// "rewarded" is passed on like the others, but the three AdMob handlers do nothing with it.
const KindWord kKindWords[] = {{1, "Benner"}, {2, "interstitial"}, {3, "rewarded"}};

// Exact float comparison works here because small whole numbers have exact float values. An
// unlisted kind such as 4 gives nullptr, and the callers then drop the event.
const char* wordForKind(float kind) {
    for (const KindWord& k : kKindWords)
        if (k.kind == kind) return k.word;
    return nullptr;
}

int64_t nowSeconds() { return engine::Director::get().clock().nowSeconds(); }

// Ad times are stored as 32-bit ints, which wrap in 2038: a stored time is taken as the one nearest to
// `now` with the same low 32 bits, so the spacing holds past the wrap (and is exact before it).
int64_t unwrapStoredSeconds(int32_t stored, int64_t now) {
    const auto ago = int32_t(uint32_t(now) - uint32_t(stored));
    return now - ago;
}

// The stored form of a time: its low 32 bits, the value itself until 2038.
int32_t storedSeconds(int64_t seconds) { return int32_t(uint32_t(uint64_t(seconds))); }

// GameApp reads this setting at the next start, so a pause can outlast the run that began it.
void saveAdmobEnable() {
    engine::SettingsStore& store = engine::Director::get().store();
    store.setBool(keys::kAdmobEnable, isAdmobEnable);
    store.flush();
}

// The flag is cleared before the host call, so a true left by an earlier video can't count for
// this one. Only rewardAdShowDone sets it again, whatever this call returns.
bool showRewarded(const char* hostMethod) {
    NativeBridge::SetUserDefaultBool(keys::kVideoCompleted, false);
    return callHostBool(hostMethod);
}

}  // namespace

AdNetwork* AdNetwork::getInstance() {
    if (!g_instance) {
        g_instance = new AdNetwork();
        g_instance->init();
    }
    return g_instance;
}

void AdNetwork::resetInstance() {
    // The scheduled lambda holds a raw this pointer, so it must be unscheduled before the delete.
    if (g_instance) g_instance->stopPauseCheck();
    delete g_instance;
    g_instance = nullptr;
}

// --- requests -----------------------------------------------------------------------------------

void AdNetwork::InitAllAdSdk() {
    // Call this once per run: each sequence builder appends to its global list without clearing it
    // first.
    callHostVoid("IntAllAds");
    BennerAdSetSequence();
    FullAdSetSequence();
    RewardAdSetSequence();
}

void AdNetwork::IntloadAds() {
    callHostVoid("LoadAllAds");
    banner_Index = 0;
    BannerAdGetSequence();
}

void AdNetwork::BannerAdsShow() {
    banner_Index = 0;
    BannerAdGetSequence();
}

void AdNetwork::FullAdShow() {
    AdDisplayTime = nowSeconds();
    AdCounter = unwrapStoredSeconds(engine::Director::get().store().getInt(keys::kAdCounter), AdDisplayTime);
    if (AdDisplayTime - AdCounter > SECOND_AFTER_AD) {
        full_Index = 0;
        FullAdGetSequence();
    }
}

void AdNetwork::RewardAdShow() {
    NativeBridge::SetUserDefaultBool(keys::kVideoCompleted, false);
    reward_Index = 0;
    RewardAdGetSequence();
}

// --- one network each ---------------------------------------------------------------------------

bool AdNetwork::DisplayAppLovinFullAd() { return callHostBool("displayAppLovinFullAd"); }
bool AdNetwork::DisplayStartAppFullAd() { return callHostBool("displayStartAppFullAd"); }
bool AdNetwork::DisplayFacebookFullAd() { return callHostBool("displayFacebookFullAd"); }
bool AdNetwork::ShowIronSourceFullAd() { return callHostBool("displayIronSourceFullAd"); }
bool AdNetwork::DisplayAppLovinRewardAd() { return showRewarded("displayAppLovinRewardAd"); }
bool AdNetwork::DisplayStartAppRewardAd() { return showRewarded("displayStartAppRewardAd"); }
bool AdNetwork::DisplayFacebookRewardAd() { return showRewarded("displayFacebookRewardAd"); }
bool AdNetwork::ShowIronSourceRewardAd() { return showRewarded("displayIronSourceRewardAd"); }

void AdNetwork::showAdMobBannerAd() { callHostVoid("showBannerAd"); }
void AdNetwork::DisplayAppLovinBennerAd() { callHostVoid("displayAppLovinBennerAd"); }
void AdNetwork::DisplayStartAppBennerAd() { callHostVoid("showStartAppBannerAds"); }
void AdNetwork::DisplayFacebookBennerAd() { callHostVoid("displayFacebookBennerAd"); }
void AdNetwork::ShowIronSourceBennerAd() { callHostVoid("displayIronSourceBannerAd"); }
void AdNetwork::hideAdMobBannerAd() { callHostVoid("hideBannerAd"); }
void AdNetwork::HideBannerAppLovin() { callHostVoid("hideBannerAppLovin"); }
void AdNetwork::showUnityBannerAd() { callHostVoid("showUnityBannerAd"); }
void AdNetwork::hideUnityBannerAd() { callHostVoid("hideUnityBannerAd"); }
void AdNetwork::HideIronSourceBennerAd() { callHostVoid("HideIronSourceBennerAd"); }
void AdNetwork::showAdMobFullAd() { callHostVoid("showinterstitialAd"); }
void AdNetwork::showUnityFullAd() { callHostVoid("ShowFullUnityAds"); }
void AdNetwork::showAdMobRewardAd() { callHostVoid("showRewardedAd"); }
void AdNetwork::showUnityRewardAd() { callHostVoid("ShowrewardUnityAds"); }
void AdNetwork::showAdMobOpenAd() { callHostVoid("showAdIfAvailable"); }
void AdNetwork::FireBaseEvent() { callHostVoid("FireBaseStutus"); }

// --- AdMob events and the banner tap guard ------------------------------------------------------

void AdNetwork::AdmobAdReceiveAd(const std::string& kind) {
    if (kind != kBannerWord) return;
    if (isAdmobEnable) {
        squeezeForBanner(admob_Banner_Height, 1);
        return;
    }
    hideAdMobBannerAd();
    restoreFullHeight();
    DisplayAppLovinBennerAd();
    startPauseCheck();
}

void AdNetwork::AdmobadViewWillPresentScreen(const std::string& kind) {
    if (kind == kInterstitialWord) {
        NativeBridge::SoundOff();
        return;
    }
    if (kind != kBannerWord) return;
    // Taps 1 and 2 only count up; tap 3 goes on, resets the count and starts the pause. The count
    // isn't reset by time or by a dismissal.
    if (++TapBannerAds < kBannerTapsBeforePause) return;
    TapBannerAds = 0;
    NativeBridge::startSpinTimer(kAdmobPauseHours);
    isAdmobEnable = false;
    saveAdmobEnable();
    hideAdMobBannerAd();
    restoreFullHeight();
}

// The third tap hides the AdMob banner when its screen opens; the AppLovin replacement waits until
// the player comes back from that screen.
void AdNetwork::AdmobadViewDidDismissScreen(const std::string& kind) {
    if (kind != kBannerWord || isAdmobEnable) return;
    DisplayAppLovinBennerAd();
    startPauseCheck();
}

void AdNetwork::IsAdmobDisableChack() {
    // Zero in either global means no pause end is known, so there is nothing to wait for.
    if (nextAdmobSeconds == 0 || nextAdmobTime == 0 || isAdmobEnable) return;
    isAdmobTimerStart = true;
    if (NativeBridge::getCurrentTime() < nextAdmobTime) return;
    // The check and timer stop first, then the flag is saved, and AppLovin's banner goes before
    // AdMob's is requested, so the two don't share the slot.
    stopPauseCheck();
    NativeBridge::stopSpinTimer();
    isAdmobEnable = true;
    saveAdmobEnable();
    HideBannerAppLovin();
    restoreFullHeight();
    showAdMobBannerAd();
}

void AdNetwork::FullAdComplateTapCloseBtn() {
    NativeBridge::SoundOn();
    const int32_t now = storedSeconds(nowSeconds());
    NativeBridge::SetUserDefaultInt(keys::kAdDisplayTime, now);
    NativeBridge::SetUserDefaultInt(keys::kAdCounter, now);
}

void AdNetwork::OpenadComplateTapCloseBtn() {
    const int32_t now = storedSeconds(nowSeconds());
    NativeBridge::SetUserDefaultInt(keys::kOpenAdDisplayTime, now);
    NativeBridge::SetUserDefaultInt(keys::kOpenAdCounter, now);
}

bool AdNetwork::isPauseCheckRunning() const {
    return engine::Director::get().scheduler().isScheduled(this, kPauseCheckKey);
}

void AdNetwork::startPauseCheck() {
    // A banner arrival and a dismissal can both ask for the check during one pause; the second
    // request is dropped.
    if (isPauseCheckRunning()) return;
    engine::Director::get().scheduler().schedule(this, kPauseCheckKey, kEveryFrame, kForever, 0,
                                                 [this](double) { IsAdmobDisableChack(); });
}

void AdNetwork::stopPauseCheck() { engine::Director::get().scheduler().unschedule(this, kPauseCheckKey); }

void AdNetwork::restoreFullHeight() {
    NativeBridge::SetUserDefaultFloat(keys::kAdScale, 1.0f);
    scaleRunningSceneToAdScale(0);
}

void AdNetwork::squeezeForBanner(float height, int code) {
    // Without a known screen height (or with a nonsense height) there is no scale to compute.
    if (!(CurscreenSize.height > 0) || !std::isfinite(height)) return;
    // No banner takes more than a quarter of the screen: a wilder height from the host would shrink the
    // scene to nothing or turn it over, and the scale is stored for the next start.
    const float room = std::clamp(height, 0.0f, CurscreenSize.height * kMaxBannerShare);
    // With a screen height of 2000, a banner of 100 gives 1 - 100/2000 = 0.95. A height of 900 is
    // cut to 500 and gives 0.75; a negative one counts as 0 and gives 1.
    NativeBridge::GameAdsScaleSet(1.0f - room / CurscreenSize.height, code);
}

// --- host callbacks -----------------------------------------------------------------------------

void AdNetwork::bannerAdScaleGet(int which, float height) {
    // The AdMob height is only remembered here and takes effect when admobAdReceive reports the
    // banner; other heights apply at once.
    if (which == 1)
        admob_Banner_Height = height;
    else
        squeezeForBanner(height, 2);
}

void AdNetwork::admobAdReceive(float kind) {
    if (const char* word = wordForKind(kind)) AdmobAdReceiveAd(word);
}

void AdNetwork::adViewWillPresentScreen(float kind) {
    if (const char* word = wordForKind(kind)) AdmobadViewWillPresentScreen(word);
}

void AdNetwork::adViewDidDismissScreen(float kind) {
    if (const char* word = wordForKind(kind)) AdmobadViewDidDismissScreen(word);
}

void AdNetwork::bannerAdScaleFaild() {
    // 1.0 has an exact float value, so equality reliably detects a scene already at full height,
    // and the reset is skipped.
    if (NativeBridge::GetUserDefaultFloat(keys::kAdScale) == 1.0f) return;
    NativeBridge::SetUserDefaultFloat(keys::kAdScale, 1.0f);
    NativeBridge::resetGameAdsScale();
}

// The waterfall moved banner_Index past the failed network before showing it, so this tries the
// next one: after a failure at entry 0 the index is already 1. Past the end of the list nothing is
// shown.
void AdNetwork::bannerAdNotShow() { BannerAdGetSequence(); }
void AdNetwork::rewardAdShowDone() { NativeBridge::SetUserDefaultBool(keys::kVideoCompleted, true); }
// Goes on from reward_Index in the same way, and clears the video flag again before each try.
void AdNetwork::rewardAdShowFailed() { RewardAdGetSequence(); }
void AdNetwork::fulladCloseAnroid() { FullAdComplateTapCloseBtn(); }
void AdNetwork::openadCloseAnroid() { OpenadComplateTapCloseBtn(); }

std::string AdNetwork::applovinIdSet() { return BRIDE_APPLOVIN_SDK_KEY; }
std::string AdNetwork::startAppIdSet() { return BRIDE_STARTAPP_APP_ID; }
std::string AdNetwork::ironSourceIdSet() { return BRIDE_IRONSOURCE_APP_KEY; }
// Called on the host's threads while a start or stop on the main thread resets the strings.
std::string AdNetwork::firebaseid() {
    std::lock_guard<std::mutex> lock(analyticsStringsMutex());
    return FireBaseIdString;
}
std::string AdNetwork::firebasename() {
    std::lock_guard<std::mutex> lock(analyticsStringsMutex());
    return FireBaseNameString;
}
std::string AdNetwork::firebasetype() {
    std::lock_guard<std::mutex> lock(analyticsStringsMutex());
    return FireBaseTypeString;
}
