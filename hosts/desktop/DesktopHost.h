#pragma once
// The desktop stand-in for the phone's host activity: online; every ad network has an ad, shown in the
// window as a phone would (a banner band at the bottom, full-screen interstitials and rewarded videos);
// the exit dialog quits, and share/open-URL go to the terminal or the system's browser.
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "bridge/HostActivity.h"
#include "core/Math.h"

namespace desktop {

enum class FullScreenAd { Interstitial, Rewarded };

// What the window shows of the simulated ads at one moment.
struct AdScreen {
    std::optional<std::string> banner;  // the network whose banner is up
    std::optional<FullScreenAd> overlay;
    std::string overlayNetwork;
    int secondsLeft = 0;  // of a rewarded video, rounded up
};

// A short text naming what `screen` shows ("" when nothing).
std::string describeAdScreen(const AdScreen& screen);

class DesktopHost : public HostActivity {
public:
    HostResult callStatic(const std::string& method, const std::string& signature, const HostArgs& args) override;

    // Ends a rewarded video whose time is up (call once per frame on the main thread).
    void deliverDue(int64_t nowMillis);
    // A press at a design point; true when a full-screen ad is up and took it (the game must not see it).
    bool pressAt(engine::Vec2 designPoint, engine::Size designSize);
    // The back key; true when it closed a full-screen ad (as a phone's back button does) instead of
    // reaching the game.
    bool pressBack();
    // What to draw now.
    AdScreen screen(int64_t nowMillis) const;
    // The exit dialog or QuitGame asked the program to end.
    bool quitRequested() const { return quit_; }
    // Opens a link in the browser without a shell (also the engine's open-URL handler).
    static bool openInBrowser(const std::string& url);

private:
    struct Overlay {
        FullScreenAd kind;
        std::string network;
        bool admob;
        int64_t shownMillis;
    };
    struct Callback {
        std::string name;
        HostArgs args;
    };
    bool showFullScreen(FullScreenAd kind, const char* network, std::vector<Callback>& out);
    void closeOverlay(bool watched, std::vector<Callback>& out);
    // Input while a full-screen ad is up is the ad's; `closes` says whether this input closes it.
    bool takeInput(bool closes);

    mutable std::mutex mutex_;
    std::optional<std::string> banner_;
    std::optional<Overlay> overlay_;
    bool quit_ = false;
};

}  // namespace desktop
