#pragma once
// The desktop program's command line.
#include <cstdint>
#include <optional>
#include <string>

#include "core/Math.h"

namespace desktop {

// Window sizes from a thumbnail to a large screen (--window, and a script's resize).
inline constexpr int kMinWindow = 64, kMaxWindow = 8192;

struct DesktopOptions {
    std::string store;       // "" : the default settings path
    std::string assets;      // "" : the build's asset folder
    std::string screenshot;  // PNG of the last frame, written at exit ("" : none)
    std::string showAd;      // a host ad method called at launch, to look at that ad ("" : none)
    std::string start;       // a scene class run right after the start sequence, in place of the splash
    std::string input;       // a file of scripted input ("" : none)
    std::string record;      // the session written as a bride-sim script ("" : none)
    engine::Size window;     // the window's size in window units (0 x 0 : fit the screen)
    int64_t frames = -1;     // quit after this many frames (negative: run until closed)
    bool help = false;       // print the usage and stop
};

struct ParsedOptions {
    std::optional<DesktopOptions> options;  // empty on a usage error
    std::string error;
};

// Parses `--opt VALUE` or `--opt=VALUE` options, and --help.
ParsedOptions parseDesktopOptions(int argc, const char* const* argv);

inline constexpr const char* kDesktopUsage =
    "usage: bride [--store FILE] [--assets DIR] [--start CLASS] [--window WIDTHxHEIGHT] [--frames N]\n"
    "             [--screenshot FILE.png] [--show-ad HOST_METHOD] [--input FILE] [--record FILE]\n"
    "             [--help]\n"
    "  --store FILE        the settings database (default: $XDG_DATA_HOME/bride/settings.db)\n"
    "  --assets DIR        play with another asset set\n"
    "  --start CLASS       start at a scene class (Main_Screen, Level_Screen, Spa_View, ...) after the start\n"
    "  --window WxH        the window's size; any shape keeps the game's portrait shape\n"
    "  --frames N          quit after N frames\n"
    "  --screenshot FILE   write the last frame as a PNG at exit\n"
    "  --show-ad METHOD    call a host ad method at launch (displayFacebookFullAd, AlertDialougeBox, ...)\n"
    "  --input FILE        scripted input: lines FRAME click X Y, FRAME key back|f8|f12|enter,\n"
    "                      FRAME resize WIDTH HEIGHT; or a bride-sim script (FILE.sim), its touches drawn\n"
    "                      as a fingertip\n"
    "  --record FILE       write the session as a bride-sim script that replays it (virtual clock, seed 1)\n"
    "keys: mouse = finger, Esc or Backspace = back, F8 = online/offline, F12 = screenshot";

}  // namespace desktop
