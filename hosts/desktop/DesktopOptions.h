#pragma once
// The desktop program's command line.
#include <cstdint>
#include <optional>
#include <string>

namespace desktop {

struct DesktopOptions {
    std::string store;       // "" : the default settings path
    std::string assets;      // "" : the build's asset folder
    std::string screenshot;  // PNG of the last frame, written at exit ("" : none)
    std::string showAd;      // a host ad method called at launch, to look at that ad ("" : none)
    int64_t frames = -1;     // quit after this many frames (negative: run until closed)
};

struct ParsedOptions {
    std::optional<DesktopOptions> options;  // empty on a usage error
    std::string error;
};

// Parses `--opt VALUE` or `--opt=VALUE` options.
ParsedOptions parseDesktopOptions(int argc, const char* const* argv);

inline constexpr const char* kDesktopUsage =
    "usage: bride [--store FILE] [--assets DIR] [--frames N] [--screenshot FILE.png] [--show-ad HOST_METHOD]";

}  // namespace desktop
