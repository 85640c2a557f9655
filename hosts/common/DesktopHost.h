#pragma once
// The desktop stand-in for the phone's host activity, drawn in the window as a phone would: a banner
// band at the bottom, full-screen interstitials and rewarded videos, the exit dialog and short notices.
// Which networks have ads, connectivity and the ads' timing come from the host settings; share puts
// the text on the clipboard, open-URL goes to the system's browser.
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "bridge/HostActivity.h"
#include "core/Math.h"
#include "common/HostSettings.h"

namespace desktop {

enum class FullScreenAd { Interstitial, Rewarded };

// What the window shows of the host at one moment.
struct AdScreen {
    std::optional<std::string> banner;  // the network whose banner is up
    std::optional<FullScreenAd> overlay;
    std::string overlayNetwork;
    int secondsLeft = 0;     // of a rewarded video, rounded up
    int closeInSeconds = 0;  // an interstitial's close box works when this is 0
    bool dialog = false;     // the exit dialog is up
    bool offline = false;
    std::string notice;  // "" : none
};

// `screen` as a phone would show it: its ads and dialog, without the host's own notice and offline tag.
AdScreen withoutHostNotices(AdScreen screen);

// A short text naming what `screen` shows ("" when nothing).
std::string describeAdScreen(const AdScreen& screen);

// The host methods the desktop host answers, by name.
std::vector<std::string> hostMethodNames();

class DesktopHost : public HostActivity {
public:
    explicit DesktopHost(HostSettings settings = HostSettings());

    HostResult callStatic(const std::string& method, const std::string& signature, const HostArgs& args) override;

    // Ends a rewarded video whose time is up and drops an old notice (once per frame, main thread).
    void deliverDue(int64_t nowMillis);
    // A press at a design point; true when a full-screen ad or the dialog is up and took it (the game
    // must not see it).
    bool pressAt(engine::Vec2 designPoint, engine::Size designSize);
    // The back key; true when it closed a full-screen ad or the dialog (as a phone's back button does)
    // instead of reaching the game.
    bool pressBack();
    // What to draw now.
    AdScreen screen(int64_t nowMillis) const;
    // QuitGame (the dialog's yes) asked the program to end.
    bool quitRequested() const;

    // Connectivity as NetworkisConnected reports it and as the ads see it; says so in the window.
    void setOnline(bool online);
    bool online() const;
    // A line in the window for a moment.
    void showNotice(const std::string& text);
    // Where shared text goes (the desktop's clipboard); false when it could not be put there.
    void setClipboard(std::function<bool(const std::string&)> clipboard) { clipboard_ = std::move(clipboard); }
    // The file name SaveImageToGallery asked for since the last call, if any (the window saves the
    // frame after it is drawn).
    std::optional<std::string> takeGalleryRequest();
    bool hasGalleryRequest() const;

    // Told of every callback the host makes into the game and every boolean answer it gives (a recording).
    void setObservers(std::function<void(const std::string&, const HostArgs&)> callback,
                      std::function<void(const std::string&, bool)> answer) {
        callbackObserver_ = std::move(callback);
        answerObserver_ = std::move(answer);
    }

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
    // Calls the game's callbacks, in order.
    void deliver(const std::vector<Callback>& callbacks);
    bool showFullScreen(FullScreenAd kind, const char* network, std::vector<Callback>& out);
    void closeOverlay(bool watched, std::vector<Callback>& out);
    bool closeBoxReady(int64_t nowMillis) const;
    void share(const std::string& text, const char* what);
    void noticeLocked(const std::string& text);

    const HostSettings settings_;
    mutable std::mutex mutex_;
    std::optional<std::string> banner_;
    std::optional<Overlay> overlay_;
    bool online_;
    bool dialog_ = false;
    bool quit_ = false;
    std::string notice_;
    int64_t noticeUntil_ = 0;
    std::optional<std::string> galleryRequest_;
    std::function<bool(const std::string&)> clipboard_;
    std::function<void(const std::string&, const HostArgs&)> callbackObserver_;
    std::function<void(const std::string&, bool)> answerObserver_;
};

}  // namespace desktop
