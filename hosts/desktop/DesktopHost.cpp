#include "desktop/DesktopHost.h"

#include <algorithm>
#include <cstdio>

#include "bridge/HostCallbacks.h"
#include "platform/Log.h"
#include "platform/OpenUrl.h"
#include "scene/Director.h"

namespace desktop {
namespace {

enum class Reply {
    Plain,         // exists and does nothing more
    Interstitial,  // shows at once; closed after a while
    Rewarded,      // shows at once; watched to the end after a while
    Quit,          // the exit dialog: on the desktop, closing is the answer
    Share,         // prints what would be shared
    Gallery,       // prints where the picture would be saved
};

struct MethodRow {
    const char* method;
    Reply reply;
};

constexpr MethodRow kMethods[] = {
    {"AlertDialougeBox", Reply::Quit},
    {"QuitGame", Reply::Quit},
    {"callShare", Reply::Share},
    {"ShareGameLink", Reply::Share},
    {"SaveImageToGallery", Reply::Gallery},
    {"showinterstitialAd", Reply::Interstitial},
    {"ShowFullUnityAds", Reply::Interstitial},
    {"displayAppLovinFullAd", Reply::Interstitial},
    {"displayStartAppFullAd", Reply::Interstitial},
    {"displayFacebookFullAd", Reply::Interstitial},
    {"displayIronSourceFullAd", Reply::Interstitial},
    {"showRewardedAd", Reply::Rewarded},
    {"ShowrewardUnityAds", Reply::Rewarded},
    {"displayAppLovinRewardAd", Reply::Rewarded},
    {"displayStartAppRewardAd", Reply::Rewarded},
    {"displayFacebookRewardAd", Reply::Rewarded},
    {"displayIronSourceRewardAd", Reply::Rewarded},
};

Reply replyFor(const std::string& method) {
    for (const auto& row : kMethods)
        if (method == row.method) return row.reply;
    return Reply::Plain;
}

std::string firstText(const HostArgs& args) {
    for (const auto& a : args)
        if (const auto* s = std::get_if<std::string>(&a)) return *s;
    return "";
}

}  // namespace

bool DesktopHost::openInBrowser(const std::string& url) {
    std::printf("open link: %s\n", url.c_str());
    std::fflush(stdout);
    return engine::spawnDetached({"xdg-open", url});
}

void DesktopHost::later(const std::string& callback) {
    std::lock_guard lock(mutex_);
    pending_.push_back({engine::Director::get().clock().nowMillis() + kSimulatedAdMillis, callback});
}

HostResult DesktopHost::callStatic(const std::string& method, const std::string& signature, const HostArgs& args) {
    HostResult r;
    r.found = true;
    const auto close = signature.find(')');
    if (close != std::string::npos && signature.substr(close + 1) == "Z") r.value = true;  // online; ads show
    switch (replyFor(method)) {
        case Reply::Plain:
            break;
        case Reply::Interstitial:
            engine::log("desktop host: interstitial shown (%s)", method.c_str());
            later("fulladCloseAnroid");
            break;
        case Reply::Rewarded:
            engine::log("desktop host: rewarded video shown (%s)", method.c_str());
            later("rewardAdShowDone");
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
    return r;
}

void DesktopHost::deliverDue(int64_t nowMillis) {
    std::vector<std::string> due;
    {
        std::lock_guard lock(mutex_);
        auto split = std::stable_partition(pending_.begin(), pending_.end(),
                                           [&](const Pending& p) { return p.dueMillis > nowMillis; });
        for (auto it = split; it != pending_.end(); ++it) due.push_back(it->callback);
        pending_.erase(split, pending_.end());
    }
    for (const auto& callback : due) invokeHostCallback(callback, {});
}

}  // namespace desktop
