#pragma once
// The driver's command line.
#include <cstdint>
#include <optional>
#include <string>

namespace sim {

// 2026-01-01 12:00 UTC.
inline constexpr int64_t kDefaultNowSeconds = 1767268800;
inline constexpr uint32_t kDefaultSeed = 1;

struct SimOptions {
    std::string store;         // "" : a temporary store deleted at exit
    std::string assets;        // "" : the build's asset folder
    std::string start;         // scene class replacing the splash ("" : none)
    std::string script;        // "" or "-" : standard input
    std::string contactSheet;  // "" : none; else the PNG that gets a frame of every scene and step passed
    uint32_t seed = kDefaultSeed;
    int64_t nowSeconds = kDefaultNowSeconds;
    bool strictAssets = false;
    bool help = false;  // --help: print the usage and stop
    // The monkey and the checks (Monkey.h): --monkey N random events, --check the monkey's checks after
    // every frame of a script, --monkey-replay FILE where the monkey writes its replay.
    int64_t monkey = 0;
    bool check = false;
    std::string monkeyReplay;
    // --finish: after the script, the finisher plays the running activity to its end (Finisher.h).
    // --liveness K: the monkey runs the finisher from its state every K events in an activity and after
    // every finger lifted there.
    bool finish = false;
    int64_t liveness = 0;
    // --finish-every N: the finisher plays on in a forked copy after every N lines of the script
    // (Liveness.h), one JSON line each.
    int64_t finishEvery = 0;
};

struct ParsedOptions {
    std::optional<SimOptions> options;  // empty on a usage error
    std::string error;
};

// Parses argv (without argv[0] handling beyond skipping it); `--opt VALUE` and `--opt=VALUE` both work.
ParsedOptions parseSimOptions(int argc, const char* const* argv);

inline constexpr const char* kSimUsage =
    "usage: bride-sim [--store FILE] [--assets DIR] [--seed N] [--now UNIX_SECONDS] [--start CLASS] "
    "[--strict-assets] [--contact-sheet FILE.png] [--check] [--finish] [--finish-every N] "
    "[--monkey N [--monkey-replay FILE] [--liveness K]] [SCRIPT]";

// What --help prints after the usage line.
inline constexpr const char* kSimHelp =
    "Runs the game on a virtual clock of 1/60 s frames, reading script lines from SCRIPT or standard input\n"
    "and printing JSON lines. Coordinates are design points (640 x 1136, origin bottom-left).\n"
    "\n"
    "  wait S | frames N              advance S seconds (S x 60 frames) or N frames\n"
    "  down X Y | move X Y | up X Y   one touch event, delivered in the next frame\n"
    "  tap X Y                        down, a frame, up, a frame\n"
    "  drag X1 Y1 X2 Y2 N             down, N moves a frame apart, up\n"
    "  back                           the back key, then a frame\n"
    "  background | foreground        the app leaves / returns (no frames run while away)\n"
    "  host NAME [ARG ...]            a host callback\n"
    "  hostset METHOD true|false|missing   what the recording host answers from now on\n"
    "  store KEY VALUE                write the settings store (VALUE is JSON)\n"
    "  dump | stats | shot FILE.png   the state, the frame's figures, the frame as PNG\n"
    "A line is at most 64 KiB and advances at most an hour (216000 frames or drag moves).\n"
    "\n"
    "--contact-sheet FILE.png writes one picture at the end with a labelled frame of every scene and step\n"
    "the run passes through (a frame whenever the running scene's class or its step changes).\n"
    "--monkey N plays N random events from a fresh start (seeded by --seed), checking the game after every\n"
    "frame, and prints one JSON line; --monkey-replay FILE keeps its replay script (kept anyway on a failure).\n"
    "With a SCRIPT the monkey begins where the script leaves the game; the replay begins with the script.\n"
    "--check runs the same checks after every frame of SCRIPT and prints one JSON line with the state's hash.\n"
    "--finish, after SCRIPT, plays the running activity on by touches alone until its level screen is back\n"
    "(or 300 game seconds pass) and prints {\"finish\": true|false, \"scene\", \"seconds\", \"touches\"}; exit 0\n"
    "only when finished. --liveness K runs that finisher from the monkey's state every K events in an\n"
    "activity and after every finger lifted there; a state it cannot finish is a \"soft-lock\" failure.\n"
    "--finish-every N runs that finisher in a copy of the run after every N lines of SCRIPT that leave an\n"
    "activity running, one JSON line each ({\"line\": L, \"finish\": ...}); exit 1 when one did not finish.\n"
    "\n"
    "Exit status: 0 done, 1 the run failed (unreadable script, missing asset under --strict-assets,\n"
    "a store write that could not be made, a failed monkey or --check), 2 a malformed option or script line.";

}  // namespace sim
