/*
 * Answers the game's calls to host methods by name and keeps the state of the simulated ads.
 * callStatic looks the method up in kMethods, changes the state under mutex_ and sends the game
 * its callbacks after unlocking. A rewarded video ends through deliverDue when its time is up, or
 * early through pressAt or pressBack; closeOverlay picks the callbacks in both cases. screen
 * copies the state out for drawing.
 */
#include "desktop/DesktopHost.h"

#include <cstdio>

#include "bridge/HostCallbacks.h"
#include "desktop/AdLayout.h"
#include "platform/Log.h"
#include "platform/OpenUrl.h"
#include "scene/Director.h"

namespace desktop {
namespace {

enum class Reply {
    Plain,         // exists and does nothing more
    Banner,        // shows the network's banner and reports its height
    HideBanner,    // takes the network's banner away
    Interstitial,  // full-screen until its close box is pressed
    Rewarded,      // full-screen until watched to the end or closed early
    Quit,          // the exit dialog: on the desktop, closing is the answer
    Share,         // prints what would be shared
    Gallery,       // prints where the picture would be saved
};

constexpr const char* kAdMob = "AdMob";

// network is null in the rows that have nothing to do with ads. The ad replies use it unchecked,
// so a row with such a reply must name one.
struct MethodRow {
    const char* method;
    Reply reply;
    const char* network;
};

constexpr MethodRow kMethods[] = {
    {"AlertDialougeBox", Reply::Quit, nullptr},
    {"QuitGame", Reply::Quit, nullptr},
    {"callShare", Reply::Share, nullptr},
    {"ShareGameLink", Reply::Share, nullptr},
    {"SaveImageToGallery", Reply::Gallery, nullptr},
    {"showBannerAd", Reply::Banner, kAdMob},
    {"displayAppLovinBennerAd", Reply::Banner, "AppLovin"},
    {"showStartAppBannerAds", Reply::Banner, "StartApp"},
    {"displayFacebookBennerAd", Reply::Banner, "Facebook"},
    {"displayIronSourceBannerAd", Reply::Banner, "IronSource"},
    {"showUnityBannerAd", Reply::Banner, "Unity"},
    {"hideBannerAd", Reply::HideBanner, kAdMob},
    {"hideBannerAppLovin", Reply::HideBanner, "AppLovin"},
    {"HideIronSourceBennerAd", Reply::HideBanner, "IronSource"},
    {"hideUnityBannerAd", Reply::HideBanner, "Unity"},
    {"showinterstitialAd", Reply::Interstitial, kAdMob},
    {"ShowFullUnityAds", Reply::Interstitial, "Unity"},
    {"displayAppLovinFullAd", Reply::Interstitial, "AppLovin"},
    {"displayStartAppFullAd", Reply::Interstitial, "StartApp"},
    {"displayFacebookFullAd", Reply::Interstitial, "Facebook"},
    {"displayIronSourceFullAd", Reply::Interstitial, "IronSource"},
    {"showRewardedAd", Reply::Rewarded, kAdMob},
    {"ShowrewardUnityAds", Reply::Rewarded, "Unity"},
    {"displayAppLovinRewardAd", Reply::Rewarded, "AppLovin"},
    {"displayStartAppRewardAd", Reply::Rewarded, "StartApp"},
    {"displayFacebookRewardAd", Reply::Rewarded, "Facebook"},
    {"displayIronSourceRewardAd", Reply::Rewarded, "IronSource"},
};

// The kinds of the AdMob callbacks.
constexpr double kKindBanner = 1, kKindInterstitial = 2;
// The first argument of the banner-height callback: 1 is the AdMob banner, which waits for its load.
constexpr int32_t kAdMobBannerHeight = 1, kOtherBannerHeight = 2;

// The match is exact, letter case included. Null means no row, and callStatic then gives the Plain
// reply, so an unlisted method still counts as found.
const MethodRow* rowFor(const std::string& method) {
    for (const auto& row : kMethods)
        if (method == row.method) return &row;
    return nullptr;
}

std::string firstText(const HostArgs& args) {
    for (const auto& a : args)
        if (const auto* s = std::get_if<std::string>(&a)) return *s;
    return "";
}

int64_t clockMillis() { return engine::Director::get().clock().nowMillis(); }

// The banner's height in device pixels, the unit the game divides by its screen height.
double bannerHeightPixels() {
    // A frame 1704 pixels high gives about 150. This is the full height, while bannerBand fills
    // only half that share.
    return double(engine::Director::get().frameSize().height) * double(kBannerShareOfHeight);
}

}  // namespace

// AdView also uses this text in its rebuild key, so whatever changes the drawing has to change the
// text too.
std::string describeAdScreen(const AdScreen& s) {
    std::string out;
    if (s.banner) out = *s.banner + " banner";
    if (s.overlay) {
        if (!out.empty()) out += ", ";
        out += s.overlayNetwork + (*s.overlay == FullScreenAd::Rewarded ? " rewarded video, " +
                                                                              std::to_string(s.secondsLeft) + " s left"
                                                                        : " interstitial");
    }
    return out;
}

bool DesktopHost::openInBrowser(const std::string& url) {
    std::printf("open link: %s\n", url.c_str());
    std::fflush(stdout);
    return engine::spawnDetached({"xdg-open", url});
}

// The caller must hold mutex_. Callbacks are only gathered in out, for the caller to send once it
// has unlocked; a false result leaves the overlay and out as they were.
bool DesktopHost::showFullScreen(FullScreenAd kind, const char* network, std::vector<Callback>& out) {
    // One full-screen ad at a time: a second network asked meanwhile has nothing to show.
    if (overlay_) return false;
    const bool admob = std::string(network) == kAdMob;
    // The start time is read from the director's clock, so the nowMillis given to deliverDue and
    // screen has to come from that clock too.
    overlay_ = Overlay{kind, network, admob, clockMillis()};
    engine::log("desktop host: %s shown (%s)", kind == FullScreenAd::Rewarded ? "rewarded video" : "interstitial",
                network);
    if (admob && kind == FullScreenAd::Interstitial) out.push_back({"adViewWillPresentScreen", {kKindInterstitial}});
    return true;
}

// Needs mutex_ held and overlay_ set. watched matters only for a rewarded video, where it chooses
// between the done and the failed callback. An interstitial sends fulladCloseAnroid for any
// network, with adViewDidDismissScreen before it for AdMob.
void DesktopHost::closeOverlay(bool watched, std::vector<Callback>& out) {
    const Overlay o = *overlay_;
    overlay_.reset();
    if (o.kind == FullScreenAd::Rewarded) {
        out.push_back({watched ? "rewardAdShowDone" : "rewardAdShowFailed", {}});
        return;
    }
    if (o.admob) out.push_back({"adViewDidDismissScreen", {kKindInterstitial}});
    out.push_back({"fulladCloseAnroid", {}});
}

HostResult DesktopHost::callStatic(const std::string& method, const std::string& signature, const HostArgs& args) {
    HostResult r;
    r.found = true;
    const auto close = signature.find(')');
    // A JNI signature has its return type after the closing bracket: "(I)Z" leaves "Z", a boolean.
    // With another return type r.value is not set here.
    const bool boolean = close != std::string::npos && signature.substr(close + 1) == "Z";
    bool shown = true;  // online, and every network has an ad
    std::vector<Callback> callbacks;
    const MethodRow* row = rowFor(method);
    {
        // The lock covers only the state change. mutex_ is not recursive, so a callback sent from
        // inside this block that called the host again would deadlock.
        std::lock_guard lock(mutex_);
        switch (row ? row->reply : Reply::Plain) {
            case Reply::Plain:
                break;
            case Reply::Banner:
                banner_ = row->network;
                if (std::string(row->network) == kAdMob) {
                    callbacks.push_back({"bannerAdScaleGet", {kAdMobBannerHeight, bannerHeightPixels()}});
                    callbacks.push_back({"admobAdReceive", {kKindBanner}});
                } else {
                    callbacks.push_back({"bannerAdScaleGet", {kOtherBannerHeight, bannerHeightPixels()}});
                }
                break;
            case Reply::HideBanner:
                // Hiding one network's banner leaves another's up; with no banner the comparison
                // is false.
                if (banner_ == row->network) banner_.reset();
                break;
            case Reply::Interstitial:
                shown = showFullScreen(FullScreenAd::Interstitial, row->network, callbacks);
                break;
            case Reply::Rewarded:
                shown = showFullScreen(FullScreenAd::Rewarded, row->network, callbacks);
                break;
            case Reply::Quit:
                quit_ = true;
                break;
            case Reply::Share:
                std::printf("share: %s\n", firstText(args).c_str());
                std::fflush(stdout);
                break;
            case Reply::Gallery:
                std::printf("save to gallery: %s\n", firstText(args).c_str());
                std::fflush(stdout);
                break;
        }
    }
    // shown is false only when a full-screen ad was asked for while another was up; other boolean
    // methods answer true.
    if (boolean) r.value = shown;
    for (const auto& c : callbacks) invokeHostCallback(c.name, c.args);
    return r;
}

void DesktopHost::deliverDue(int64_t nowMillis) {
    std::vector<Callback> callbacks;
    {
        std::lock_guard lock(mutex_);
        // A video shown at 10000 is due from 13000 on. closeOverlay empties overlay_, so the next
        // call finds nothing and the reward is sent once.
        if (overlay_ && overlay_->kind == FullScreenAd::Rewarded &&
            nowMillis >= overlay_->shownMillis + kRewardedVideoMillis)
            closeOverlay(true, callbacks);
    }
    for (const auto& c : callbacks) invokeHostCallback(c.name, c.args);
}

bool DesktopHost::takeInput(bool closes) {
    std::vector<Callback> callbacks;
    {
        std::lock_guard lock(mutex_);
        if (!overlay_) return false;
        if (closes) closeOverlay(false, callbacks);
    }
    for (const auto& c : callbacks) invokeHostCallback(c.name, c.args);
    return true;
}

bool DesktopHost::pressAt(engine::Vec2 designPoint, engine::Size designSize) {
    // While an ad is up, a press outside the close box is taken too but closes nothing. In a 640 x
    // 1136 design the box spans 496 to 616 across and 992 to 1112 up.
    return takeInput(closeBox(designSize).containsPoint(designPoint));
}

bool DesktopHost::pressBack() { return takeInput(true); }

AdScreen DesktopHost::screen(int64_t nowMillis) const {
    std::lock_guard lock(mutex_);
    AdScreen s;
    s.banner = banner_;
    if (overlay_) {
        s.overlay = overlay_->kind;
        s.overlayNetwork = overlay_->network;
        if (overlay_->kind == FullScreenAd::Rewarded) {
            const int64_t left = overlay_->shownMillis + kRewardedVideoMillis - nowMillis;
            // Rounds up: 1500 ms left gives 2499 / 1000 = 2, and 1 ms left still gives 1. A frame
            // past the end gives 0, not a negative count.
            s.secondsLeft = left > 0 ? int((left + 999) / 1000) : 0;
        }
    }
    return s;
}

}  // namespace desktop
