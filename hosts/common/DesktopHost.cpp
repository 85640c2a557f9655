/*
 * Plays the part of the phone's host on a desktop: it answers the game's calls by method name with
 * simulated ads, an exit dialog, the clipboard and requests the main program picks up. A call is
 * looked up in a table, changes the state under `mutex_` and collects callbacks, which are
 * delivered only after the lock is released, so that a callback may call the host again. Presses,
 * the back key and the passing of time move the ad and the dialog on in the same way. The screen
 * method copies the state out for drawing. The helpers showFullScreen, closeOverlay, closeBoxReady
 * and noticeLocked expect the caller to hold the lock.
 */
#include "common/DesktopHost.h"

#include <cmath>
#include <cstdio>

#include "app/HostCallbacks.h"
#include "common/AdLayout.h"
#include "platform/Log.h"
#include "platform/OpenUrl.h"
#include "scene/Director.h"

namespace desktop {
namespace {

// What a call does, apart from its name: many methods share one reply and differ only in the
// network of their row. A method without a row is treated as Plain.
enum class Reply {
    Plain,         // exists and does nothing more
    Connected,     // NetworkisConnected
    Banner,        // shows the network's banner and reports its height
    HideBanner,    // takes the network's banner away
    Interstitial,  // full-screen until its close box is pressed
    Rewarded,      // full-screen until watched to the end or closed early
    ExitDialog,    // asks whether to quit
    Quit,          // ends the program
    Share,         // puts the text on the clipboard
    Gallery,       // saves the frame into the pictures folder
};

constexpr const char* kAdMob = "AdMob";

// `network` is null where the reply does not use it. Banner and full-screen rows must have one,
// because a std::string is built from it. For Share it holds the noun used in the printed line and
// the notice.
struct MethodRow {
    const char* method;
    Reply reply;
    const char* network;
};

// The names are matched exactly, case and odd spellings included, so correcting one here would
// turn that call into a Plain reply.
constexpr MethodRow kMethods[] = {
    {"NetworkisConnected", Reply::Connected, nullptr},
    {"AlertDialougeBox", Reply::ExitDialog, nullptr},
    {"QuitGame", Reply::Quit, nullptr},
    {"callShare", Reply::Share, "picture"},
    {"ShareGameLink", Reply::Share, "link"},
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

// The result points into the static table, so it stays valid after the call. Null means the name
// is unknown.
const MethodRow* rowFor(const std::string& method) {
    for (const auto& row : kMethods)
        if (method == row.method) return &row;
    return nullptr;
}

// Skips arguments of other types, so the text may stand anywhere in the list; empty when there is
// none.
std::string firstText(const HostArgs& args) {
    for (const auto& a : args)
        if (const auto* s = std::get_if<std::string>(&a)) return *s;
    return "";
}

// Start times and notice ends are stamped with this clock. The `nowMillis` handed to deliverDue
// and screen has to come from the same one, or the comparisons mean nothing.
int64_t clockMillis() { return engine::Director::get().clock().nowMillis(); }

// Rounds to the nearest millisecond, so a product that falls just under a whole number does not
// lose one.
int64_t millisOf(double seconds) { return int64_t(std::llround(seconds * 1000)); }

// Rounds up, so 0 appears only when the moment has come: 1 ms left gives 1, 1000 ms gives 1 and
// 1001 ms gives 2.
int secondsUntil(int64_t when, int64_t now) { return when > now ? int((when - now + 999) / 1000) : 0; }

// The banner's height in device pixels, the unit the game divides by its screen height.
double bannerHeightPixels() {
    // A frame 2272 pixels high gives about 200.
    return double(engine::Director::get().frameSize().height) * double(kBannerShareOfHeight);
}

// Flushed at once, so a program reading the output through a pipe sees the line without waiting
// for the buffer to fill.
void say(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

}  // namespace

std::vector<std::string> hostMethodNames() {
    std::vector<std::string> names;
    for (const auto& row : kMethods) names.push_back(row.method);
    return names;
}

// Works on its own copy; the ads and the dialog stay in it.
AdScreen withoutHostNotices(AdScreen screen) {
    screen.notice.clear();
    screen.offline = false;
    return screen;
}

// AdView uses this text as its cache key and takes an empty one to mean that there is nothing to
// draw, so each visible part of the screen needs an entry here. A Unity banner while offline gives
// "Unity banner, offline".
std::string describeAdScreen(const AdScreen& s) {
    std::vector<std::string> parts;
    if (s.banner) parts.push_back(*s.banner + " banner");
    if (s.overlay) {
        if (*s.overlay == FullScreenAd::Rewarded)
            parts.push_back(s.overlayNetwork + " rewarded video, " + std::to_string(s.secondsLeft) + " s left");
        else if (s.closeInSeconds > 0)
            parts.push_back(s.overlayNetwork + " interstitial, close in " + std::to_string(s.closeInSeconds) + " s");
        else
            parts.push_back(s.overlayNetwork + " interstitial");
    }
    if (s.dialog) parts.push_back("exit dialog");
    if (s.offline) parts.push_back("offline");
    if (!s.notice.empty()) parts.push_back("notice: " + s.notice);
    std::string out;
    for (const auto& p : parts) out += (out.empty() ? "" : ", ") + p;
    return out;
}

// `online_` reads the member, not the parameter, which has been moved from by then. This relies on
// `settings_` being declared before `online_`.
DesktopHost::DesktopHost(HostSettings settings) : settings_(std::move(settings)), online_(settings_.online) {}

bool DesktopHost::openInBrowser(const std::string& url) {
    say("open link: " + url);
    return engine::spawnDetached({"xdg-open", url});
}

// Must be called without `mutex_` held. The observer sees each callback before the game does, and
// the order in the list is kept.
void DesktopHost::deliver(const std::vector<Callback>& callbacks) {
    for (const auto& c : callbacks) {
        if (callbackObserver_) callbackObserver_(c.name, c.args);
        invokeHostCallback(c.name, c.args);
    }
}

// Returns false with the state and `out` unchanged when the ad cannot be shown. On success the
// time of showing is stored, and both the close delay and the video's length are counted from it.
bool DesktopHost::showFullScreen(FullScreenAd kind, const char* network, std::vector<Callback>& out) {
    const AdKind adKind = kind == FullScreenAd::Rewarded ? AdKind::Rewarded : AdKind::Interstitial;
    // One full-screen ad at a time: a second network asked meanwhile has nothing to show; nor has
    // one without an ad of the kind, or any network while offline.
    if (overlay_ || dialog_ || !online_ || !settings_.hasAd(adKind, network)) return false;
    const bool admob = std::string(network) == kAdMob;
    overlay_ = Overlay{kind, network, admob, clockMillis()};
    engine::log("desktop host: %s shown (%s)", kind == FullScreenAd::Rewarded ? "rewarded video" : "interstitial",
                network);
    // The AdMob interstitial reports its opening, which mutes the game; the others mute it as a
    // phone's host does while something full-screen plays.
    if (admob && kind == FullScreenAd::Interstitial)
        out.push_back({"adViewWillPresentScreen", {kKindInterstitial}});
    else
        out.push_back({"soundOff", {}});
    return true;
}

// Needs an open overlay. `watched` matters only for a rewarded video: true adds the reward before
// the sound comes back on, false brings back the sound alone.
void DesktopHost::closeOverlay(bool watched, std::vector<Callback>& out) {
    // Copied before the reset, because the callbacks below depend on the kind and the network of
    // the ad just closed.
    const Overlay o = *overlay_;
    overlay_.reset();
    if (o.kind == FullScreenAd::Rewarded) {
        // Closed early: the attempt is over. No reward, and no failure either: a failure would send
        // the game on to the next network's video, which the player just declined.
        if (watched) out.push_back({"rewardAdShowDone", {}});
        out.push_back({"soundOn", {}});
        return;
    }
    if (o.admob) out.push_back({"adViewDidDismissScreen", {kKindInterstitial}});
    out.push_back({"fulladCloseAnroid", {}});
}

// Only an interstitial makes the player wait; a rewarded video can be closed at any time. With a
// delay of 5 seconds, an ad shown at 10000 can be closed from 15000 on, the same moment at which
// screen counts down to 0.
bool DesktopHost::closeBoxReady(int64_t nowMillis) const {
    if (!overlay_ || overlay_->kind != FullScreenAd::Interstitial) return true;
    return nowMillis >= overlay_->shownMillis + millisOf(settings_.interstitialCloseDelay);
}

// Replaces a notice still on show and starts its time anew: set at 10000, it is gone at 12500.
void DesktopHost::noticeLocked(const std::string& text) {
    notice_ = text;
    noticeUntil_ = clockMillis() + kNoticeMillis;
}

// Takes the lock itself, and only after the clipboard function has returned, so that function runs
// without the lock held. No clipboard function and one that reports failure lead to the same
// notice.
void DesktopHost::share(const std::string& text, const char* what) {
    say(std::string("share ") + what + ": " + text);
    const bool copied = clipboard_ && clipboard_(text);
    std::lock_guard lock(mutex_);
    noticeLocked(copied ? std::string("Share: the ") + what + " is on the clipboard"
                        : std::string("Share: the clipboard is not available"));
}

// Reports each method as found, known or not; an unknown one changes nothing and answers true if
// it returns a boolean.
HostResult DesktopHost::callStatic(const std::string& method, const std::string& signature, const HostArgs& args) {
    HostResult r;
    r.found = true;
    const auto close = signature.find(')');
    // The return type follows the closing bracket of a JNI signature: "(I)Z" returns a boolean,
    // "(I)V" nothing. `r.value` is set only for a boolean.
    const bool boolean = close != std::string::npos && signature.substr(close + 1) == "Z";
    bool answer = true;
    std::vector<Callback> callbacks;
    const MethodRow* row = rowFor(method);
    const Reply reply = row ? row->reply : Reply::Plain;
    // Handled before the lock below is taken, because share locks `mutex_` on its own.
    if (reply == Reply::Share) {
        share(firstText(args), row->network);
        if (boolean) r.value = true;
        if (boolean && answerObserver_) answerObserver_(method, true);
        return r;
    }
    {
        std::lock_guard lock(mutex_);
        switch (reply) {
            case Reply::Plain:
            case Reply::Share:
                break;
            case Reply::Connected:
                answer = online_;
                break;
            case Reply::Banner:
                if (!online_ || !settings_.hasAd(AdKind::Banner, row->network)) {
                    // The AdMob banner simply never loads; the others say so and the waterfall goes on.
                    answer = false;
                    if (std::string(row->network) != kAdMob) callbacks.push_back({"bannerAdNotShow", {}});
                    break;
                }
                // There is one banner at a time: a new one replaces the one showing, whichever
                // network that belongs to.
                banner_ = row->network;
                if (std::string(row->network) == kAdMob) {
                    // The height goes out before the report that the banner has loaded.
                    callbacks.push_back({"bannerAdScaleGet", {kAdMobBannerHeight, bannerHeightPixels()}});
                    callbacks.push_back({"admobAdReceive", {kKindBanner}});
                } else {
                    callbacks.push_back({"bannerAdScaleGet", {kOtherBannerHeight, bannerHeightPixels()}});
                }
                break;
            case Reply::HideBanner:
                // A network can take away only its own banner: hiding Unity's while AppLovin's is
                // up changes nothing.
                if (banner_ == row->network) banner_.reset();
                break;
            case Reply::Interstitial:
                answer = showFullScreen(FullScreenAd::Interstitial, row->network, callbacks);
                break;
            case Reply::Rewarded:
                answer = showFullScreen(FullScreenAd::Rewarded, row->network, callbacks);
                // A void network's video that cannot play reports its failure, as a phone's host does.
                if (!answer && !boolean) callbacks.push_back({"rewardAdShowFailed", {}});
                break;
            case Reply::ExitDialog:
                // Together with the check in showFullScreen this keeps the dialog and a
                // full-screen ad from being up at once, which lets the press and back handling
                // look at one and then the other.
                if (!overlay_) dialog_ = true;
                break;
            case Reply::Quit:
                say("quit");
                quit_ = true;
                break;
            case Reply::Gallery:
                // There is a single slot, so a second request before the first is taken replaces
                // it. A call without text still counts as a request, with an empty string.
                galleryRequest_ = firstText(args);
                break;
        }
    }
    // The lock has been released by here. The answer's observer runs before the callbacks, and
    // these are delivered before the caller gets the result.
    if (boolean) r.value = answer;
    if (boolean && answerObserver_) answerObserver_(method, answer);
    deliver(callbacks);
    return r;
}

// Has to be called regularly, as nothing else ends a video that was watched through. One of 15
// seconds shown at 2000 is due at 17000; a late call still gives the reward, and only once, since
// closing clears the overlay. An interstitial stays until it is closed by hand.
void DesktopHost::deliverDue(int64_t nowMillis) {
    std::vector<Callback> callbacks;
    {
        std::lock_guard lock(mutex_);
        if (overlay_ && overlay_->kind == FullScreenAd::Rewarded &&
            nowMillis >= overlay_->shownMillis + millisOf(settings_.rewardedVideoLength))
            closeOverlay(true, callbacks);
        if (!notice_.empty() && nowMillis >= noticeUntil_) notice_.clear();
    }
    deliver(callbacks);
}

// Returns true when the press is used up and must not reach the game. While an ad or the dialog is
// up that holds for the whole screen, also for a press beside the buttons or on a close box that
// is still waiting.
bool DesktopHost::pressAt(engine::Vec2 designPoint, engine::Size designSize) {
    std::vector<Callback> callbacks;
    bool quit = false;
    {
        std::lock_guard lock(mutex_);
        if (overlay_) {
            if (closeBox(designSize).containsPoint(designPoint) && closeBoxReady(clockMillis()))
                closeOverlay(false, callbacks);
        } else if (dialog_) {
            if (dialogNoButton(designSize).containsPoint(designPoint)) {
                dialog_ = false;
                say("exit dialog: no");
            } else if (dialogYesButton(designSize).containsPoint(designPoint)) {
                dialog_ = false;
                say("exit dialog: yes");
                // Only remembered here: callStatic takes `mutex_` itself, so the call has to wait
                // until this block has released it.
                quit = true;
            }
        } else {
            // A banner does not take presses; they go on to the game.
            return false;
        }
    }
    deliver(callbacks);
    // Yes goes through the host's own QuitGame, as the phone's dialog does.
    if (quit) callStatic("QuitGame", "(I)V", {int32_t(0)});
    return true;
}

// Follows the same rule as pressAt: true means the key was used up, even when an interstitial
// cannot be closed yet. For the dialog, back counts as No.
bool DesktopHost::pressBack() {
    std::vector<Callback> callbacks;
    {
        std::lock_guard lock(mutex_);
        if (overlay_) {
            // An interstitial's back key works when its close box does.
            if (closeBoxReady(clockMillis())) closeOverlay(false, callbacks);
        } else if (dialog_) {
            dialog_ = false;
            say("exit dialog: no");
        } else {
            return false;
        }
    }
    deliver(callbacks);
    return true;
}

// Gives a copy made under the lock, so the caller can draw from it while other calls change the
// host.
AdScreen DesktopHost::screen(int64_t nowMillis) const {
    std::lock_guard lock(mutex_);
    AdScreen s;
    s.banner = banner_;
    s.dialog = dialog_;
    s.offline = !online_;
    // The time is checked here as well, so an expired notice is not shown even before deliverDue
    // has cleared it.
    if (nowMillis < noticeUntil_) s.notice = notice_;
    if (overlay_) {
        s.overlay = overlay_->kind;
        s.overlayNetwork = overlay_->network;
        if (overlay_->kind == FullScreenAd::Rewarded)
            s.secondsLeft = secondsUntil(overlay_->shownMillis + millisOf(settings_.rewardedVideoLength), nowMillis);
        else
            s.closeInSeconds =
                secondsUntil(overlay_->shownMillis + millisOf(settings_.interstitialCloseDelay), nowMillis);
    }
    return s;
}

// QuitGame only raises this flag; ending the program is left to whoever asks.
bool DesktopHost::quitRequested() const {
    std::lock_guard lock(mutex_);
    return quit_;
}

// An ad already on screen runs on too; the new state counts from the next request. The notice
// appears even when the state was the same before.
void DesktopHost::setOnline(bool online) {
    std::lock_guard lock(mutex_);
    online_ = online;
    // Going offline does not take a banner already shown away, as on a phone.
    noticeLocked(online ? "Online: ads can load" : "Offline: no ads, no videos");
}

bool DesktopHost::online() const {
    std::lock_guard lock(mutex_);
    return online_;
}

// The locking way in for callers outside; code already holding the lock uses noticeLocked.
void DesktopHost::showNotice(const std::string& text) {
    std::lock_guard lock(mutex_);
    noticeLocked(text);
}

std::optional<std::string> DesktopHost::takeGalleryRequest() {
    std::lock_guard lock(mutex_);
    auto r = std::move(galleryRequest_);
    // A moved-from optional still holds a value, so without the reset hasGalleryRequest would stay
    // true and the next take would return a leftover string.
    galleryRequest_.reset();
    return r;
}

// Looks without taking, so the request stays for takeGalleryRequest.
bool DesktopHost::hasGalleryRequest() const {
    std::lock_guard lock(mutex_);
    return galleryRequest_.has_value();
}

}  // namespace desktop
