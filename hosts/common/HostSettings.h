#pragma once
// The desktop host's own settings: which simulated networks have an ad of each kind, whether the
// machine counts as online, and how long the full-screen ads take. Read once at start from a
// `key=value` file; whatever is absent or unusable keeps its default.
#include <array>
#include <istream>
#include <set>
#include <string>
#include <vector>

namespace desktop {

enum class AdKind { Banner, Interstitial, Rewarded };
inline constexpr int kAdKinds = 3;

// The six networks by the names the window shows.
inline constexpr std::array<const char*, 6> kNetworkNames = {"AdMob",    "AppLovin", "StartApp",
                                                             "Facebook", "Unity",    "IronSource"};

struct HostSettings {
    HostSettings();
    // Networks that have an ad of each kind (by AdKind); the others answer that they have none.
    std::array<std::set<std::string>, kAdKinds> fills;
    bool online = true;
    // Seconds before an interstitial's close box can be pressed.
    double interstitialCloseDelay = 2.0;
    // Seconds a rewarded video plays before it counts as watched.
    double rewardedVideoLength = 3.0;

    bool hasAd(AdKind kind, const std::string& network) const { return fills[int(kind)].count(network) > 0; }
};

// Applies the file's lines over `base`; every line that is not used is described in `problems`.
HostSettings readHostSettings(std::istream& in, HostSettings base, std::vector<std::string>& problems);

// $BRIDE_HOST_FILE, else $XDG_CONFIG_HOME/bride/host.conf, else ~/.config/bride/host.conf ("" : none).
std::string hostSettingsPath();

// The most of the file read: far more than every key needs, read at start on the main thread.
inline constexpr size_t kMaxHostSettingsBytes = 64 * 1024;
// The most lines of problems logged; the rest are counted in one more line.
inline constexpr size_t kMaxLoggedProblems = 20;

// Reads the file at hostSettingsPath() (defaults when there is none): only a regular file (a named pipe
// or a device is not waited on or read), and only its first kMaxHostSettingsBytes. Problems go to the
// debug log, each line of it short.
HostSettings loadHostSettings();

}  // namespace desktop
