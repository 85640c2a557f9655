#pragma once
// The desktop stand-in for the phone's host activity: online, every ad shows at once, watched rewarded
// videos and closed interstitials are reported back after a short delay, the exit dialog quits, and
// share/open-URL go to the terminal or the system's browser.
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "bridge/HostActivity.h"

namespace desktop {

// How long a simulated full-screen ad stays up before the host reports it.
inline constexpr int64_t kSimulatedAdMillis = 1500;

class DesktopHost : public HostActivity {
public:
    HostResult callStatic(const std::string& method, const std::string& signature, const HostArgs& args) override;

    // Sends the callbacks that are due by `nowMillis` (call once per frame on the main thread).
    void deliverDue(int64_t nowMillis);
    // The exit dialog or QuitGame asked the program to end.
    bool quitRequested() const { return quit_; }
    // Opens a link in the browser without a shell (also the engine's open-URL handler).
    static bool openInBrowser(const std::string& url);

private:
    struct Pending {
        int64_t dueMillis;
        std::string callback;
    };
    void later(const std::string& callback);

    std::mutex mutex_;
    std::vector<Pending> pending_;
    bool quit_ = false;
};

}  // namespace desktop
