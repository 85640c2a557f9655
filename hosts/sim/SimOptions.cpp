/*
 * Turns the command line into a SimOptions, or into an error text that ends the parse at the first
 * problem. Plain flags and the script name are handled in the argument loop; options with a value
 * are split into name and value there and then checked and stored by applyValue. Rules about
 * combinations are tested after the loop, so the order of the options does not matter. An empty
 * error string means success throughout.
 */
#include "sim/SimOptions.h"

#include <charconv>
#include <vector>

#include "common/ScriptLine.h"

namespace sim {
namespace {

// The last second of the year 9999: far from the clock's limit however long a script runs on.
constexpr int64_t kMaxNowSeconds = 253402300799;
// A hundred times the long soak's runs: hours under the sanitizers, and a replay of some gigabytes.
constexpr int64_t kMaxMonkeyEvents = 10000000;

// Accepts the text only when from_chars consumes all of it: "12x" stops early and " 12" or "+12"
// does not start. The range is that of T, so 4294967296 fails for a uint32_t. On failure out may
// already hold the leading digits, so callers must give up on it.
template <class T>
bool parseWhole(const std::string& s, T& out) {
    const auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && ptr == s.data() + s.size() && !s.empty();
}

// Applies one option with a value; returns an error or "".
std::string applyValue(const std::string& name, const std::string& value, SimOptions& o) {
    if (name == "--store") {
        // An empty value, as in `--store=`, is refused because an empty field means "not given"
        // and would quietly select the default.
        if (value.empty()) return "--store needs a file name";
        o.store = value;
    } else if (name == "--assets") {
        if (value.empty()) return "--assets needs a folder";
        o.assets = value;
    } else if (name == "--start") {
        if (value.empty()) return "--start needs a scene class";
        o.start = value;
    } else if (name == "--contact-sheet") {
        if (value.empty()) return "--contact-sheet needs a PNG file name";
        o.contactSheet = value;
    } else if (name == "--seed") {
        if (!parseWhole(value, o.seed)) return "--seed needs a whole number from 0 to 4294967295, got " + shown(value);
    } else if (name == "--now") {
        // The upper bound also keeps the later conversion to milliseconds well inside int64_t.
        if (!parseWhole(value, o.nowSeconds) || o.nowSeconds < 0 || o.nowSeconds > kMaxNowSeconds)
            return "--now needs Unix seconds from 0 to " + std::to_string(kMaxNowSeconds) + " (the year 9999), got " +
                   shown(value);
    } else if (name == "--monkey") {
        // Zero is refused here and for the two counts below, because it is the value that stands
        // for "off".
        if (!parseWhole(value, o.monkey) || o.monkey < 1 || o.monkey > kMaxMonkeyEvents)
            return "--monkey needs a number of events from 1 to " + std::to_string(kMaxMonkeyEvents) + ", got " +
                   shown(value);
    } else if (name == "--liveness") {
        if (!parseWhole(value, o.liveness) || o.liveness < 1)
            return "--liveness needs a number of events (1 or more), got " + shown(value);
    } else if (name == "--finish-every") {
        if (!parseWhole(value, o.finishEvery) || o.finishEvery < 1)
            return "--finish-every needs a number of lines (1 or more), got " + shown(value);
    } else if (name == "--monkey-replay") {
        if (value.empty()) return "--monkey-replay needs a file name";
        o.monkeyReplay = value;
    } else {
        // A plain flag written with a value also ends here: `--check=1` is split and arrives as
        // "--check", which takes none.
        return "unknown option " + shown(name);
    }
    return "";
}

}  // namespace

ParsedOptions parseSimOptions(int argc, const char* const* argv) {
    SimOptions o;
    bool haveScript = false;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--strict-assets") {
            o.strictAssets = true;
            continue;
        }
        if (arg == "--check") {
            o.check = true;
            continue;
        }
        if (arg == "--finish") {
            o.finish = true;
            continue;
        }
        // Must come before the script test, which would take "-h" for a file name. Parsing goes
        // on, so a later bad option is still reported.
        if (arg == "--help" || arg == "-h") {
            o.help = true;
            continue;
        }
        if (arg.rfind("--", 0) != 0 || arg == "-") {
            // A separate flag is needed because the script may be given as an empty string, which
            // looks the same as none.
            if (haveScript) return {std::nullopt, "more than one script given: " + shown(arg)};
            o.script = arg;
            haveScript = true;
            continue;
        }
        std::string value;
        // Splits at the first '=', so `--store=a=b.db` gives the value "a=b.db". An option added
        // to applyValue must be added to the list below too, or its VALUE after a space would be
        // read as the script.
        if (const auto eq = arg.find('='); eq != std::string::npos) {
            value = arg.substr(eq + 1);
            arg = arg.substr(0, eq);
        } else if (arg == "--store" || arg == "--assets" || arg == "--start" || arg == "--seed" || arg == "--now" ||
                   arg == "--contact-sheet" || arg == "--monkey" || arg == "--monkey-replay" || arg == "--liveness" ||
                   arg == "--finish-every") {
            if (i + 1 >= argc) return {std::nullopt, arg + " needs a value"};
            // Moves i on, so the loop does not see the value again as an argument of its own.
            value = argv[++i];
        }
        if (auto e = applyValue(arg, value, o); !e.empty()) return {std::nullopt, e};
    }
    // The replay must reach the same states from the command line `--check --seed S REPLAY`: a SCRIPT played
    // first goes into it, a --start could not.
    if (o.monkey > 0 && !o.start.empty())
        return {std::nullopt, "--monkey plays from a fresh start (after SCRIPT, when given): no --start with it"};
    // A count of 0 can only mean that --monkey was not given, as applyValue refuses an explicit 0.
    if (!o.monkeyReplay.empty() && o.monkey == 0) return {std::nullopt, "--monkey-replay goes with --monkey"};
    if (o.liveness > 0 && o.monkey == 0) return {std::nullopt, "--liveness goes with --monkey"};
    if ((o.finish || o.finishEvery > 0) && o.monkey > 0)
        return {std::nullopt, "--finish and --finish-every play a script, not the monkey"};
    return {o, ""};
}

}  // namespace sim
