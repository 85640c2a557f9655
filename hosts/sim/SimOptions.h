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
    std::string store;   // "" : a temporary store deleted at exit
    std::string assets;  // "" : the build's asset folder
    std::string start;   // scene class replacing the splash ("" : none)
    std::string script;  // "" or "-" : standard input
    uint32_t seed = kDefaultSeed;
    int64_t nowSeconds = kDefaultNowSeconds;
    bool strictAssets = false;
    bool help = false;  // print the usage and stop
};

struct ParsedOptions {
    std::optional<SimOptions> options;  // empty on a usage error
    std::string error;
};

// Parses argv (without argv[0] handling beyond skipping it); `--opt VALUE` and `--opt=VALUE` both work.
ParsedOptions parseSimOptions(int argc, const char* const* argv);

inline constexpr const char* kSimUsage =
    "usage: bride-sim [--store FILE] [--assets DIR] [--seed N] [--now UNIX_SECONDS] [--start CLASS] "
    "[--strict-assets] [--help] [SCRIPT]";

}  // namespace sim
