/*
 * Reads the desktop host's key=value settings line by line over the built-in defaults.
 * loadHostSettings finds the path, reads a bounded part of the file and hands the text to
 * readHostSettings, which trims a line, splits it at '=' and picks a parser by its key. The
 * parsers report success as a bool; a failure leaves the setting in `base` as it was and adds a
 * text to `problems`, which loadHostSettings then logs. readHostSettings itself opens no file and
 * logs nothing, so it works from a plain stream.
 */
#include "common/HostSettings.h"

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <sstream>

#include "common/Escaped.h"
#include "platform/Files.h"
#include "platform/Log.h"

namespace desktop {
namespace {

// Longer waits would only look like a hang.
constexpr double kMaxSeconds = 120;
// The most of a line's text a problem quotes.
constexpr size_t kQuotedChars = 60;

struct KindKey {
    const char* key;
    AdKind kind;
};
// The keys whose value is a list of networks; `kind` picks the set in HostSettings::fills that the
// list replaces.
constexpr KindKey kFillKeys[] = {
    {"banner_networks", AdKind::Banner},
    {"interstitial_networks", AdKind::Interstitial},
    {"rewarded_networks", AdKind::Rewarded},
};

std::string trim(const std::string& s) {
    const char* space = " \t\r\n";
    const size_t first = s.find_first_not_of(space);
    // A line of nothing but blanks has no first character to cut from.
    if (first == std::string::npos) return "";
    return s.substr(first, s.find_last_not_of(space) - first + 1);
}

// Text from the file for a problem line: in double quotes, cut short when long.
std::string inQuotes(const std::string& text) {
    // Appended piece by piece: GCC 12 warns of an overlap that cannot happen in `"\"" + text + "\""`.
    std::string out = "\"";
    // The text is cut before it is escaped, so an escape is not split and the size given is that
    // of the raw text.
    if (text.size() <= kQuotedChars) return out.append(escaped(text)).append("\"");
    return out.append(escaped(text.substr(0, kQuotedChars)))
        .append("...\" (")
        .append(std::to_string(text.size()))
        .append(" bytes)");
}

std::string lower(std::string s) {
    // tolower is undefined for negative values, which a plain char above 0x7f can be.
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The network's window name for a name in any case, or "".
std::string networkNamed(const std::string& name) {
    // Both sides are lowered but the table's spelling is returned, because hasAd looks names up by
    // exact text: "applovin" is stored as "AppLovin".
    for (const char* n : kNetworkNames)
        if (lower(n) == lower(name)) return n;
    return "";
}

// "AppLovin, Unity" or "none"; false when a name is not one of the six.
bool parseNetworks(const std::string& value, std::set<std::string>& out, std::string& bad) {
    out.clear();
    if (lower(value) == "none") return true;
    size_t start = 0;
    while (start <= value.size()) {
        // Without a further comma the piece runs to the end and `start` passes the size, which
        // ends the loop. For "AppLovin, Unity" (15 characters) the comma is at 8, then 15, and
        // `start` goes 0, 9, 16.
        const size_t comma = std::min(value.find(',', start), value.size());
        const std::string name = trim(value.substr(start, comma - start));
        start = comma + 1;
        // Empty pieces are skipped, so a trailing comma does no harm and an empty value gives an
        // empty set, the same as "none".
        if (name.empty()) continue;
        const std::string known = networkNamed(name);
        if (known.empty()) {
            // The first unknown name stops the parse with `out` perhaps half filled, so the caller
            // must pass a scratch set and drop it on failure.
            bad = name;
            return false;
        }
        out.insert(known);
    }
    return true;
}

// A number as from_chars reads one, written with strtod because the web build's C++ library has no
// floating from_chars: no leading space or '+', no hex, "inf" or "nan" (strtod would take them).
bool parseSeconds(const std::string& value, double& out) {
    if (value.empty() || value[0] == '+' || value.find_first_not_of("0123456789.eE+-") != std::string::npos)
        return false;
    char* end = nullptr;
    const double v = std::strtod(value.c_str(), &end);
    // `end` short of the last character means trailing text, as in "1-2". The range test is
    // written negated so that a NaN would fail it too. `out` is written only after both tests.
    if (end != value.c_str() + value.size() || !(v >= 0 && v <= kMaxSeconds)) return false;
    out = v;
    return true;
}

bool parseSwitch(const std::string& value, bool& out) {
    const std::string v = lower(value);
    // The comma operator sets `out` and then yields true as the result of the parse; an unknown
    // word leaves `out` alone.
    if (v == "true" || v == "yes" || v == "on" || v == "1") return out = true, true;
    if (v == "false" || v == "no" || v == "off" || v == "0") return out = false, true;
    return false;
}

}  // namespace

// By default all six networks have an ad of each kind, so a file needs to name a kind only to
// narrow it.
HostSettings::HostSettings() {
    for (auto& kind : fills)
        for (const char* n : kNetworkNames) kind.insert(n);
}

// `base` is a copy that is changed and returned. When a key comes twice, the later usable line
// wins; a network list replaces the earlier one and is not merged with it.
HostSettings readHostSettings(std::istream& in, HostSettings base, std::vector<std::string>& problems) {
    std::string line;
    // Blank and comment lines are counted too, so the number in a problem matches the line in an
    // editor.
    for (int number = 1; std::getline(in, line); ++number) {
        line = trim(line);
        if (line.empty() || line[0] == '#') continue;
        const std::string where = "line " + std::to_string(number) + ": ";
        // The first '=' splits the line; further ones belong to the value.
        const size_t eq = line.find('=');
        if (eq == std::string::npos) {
            problems.push_back(where + "no '=' in " + inQuotes(line));
            continue;
        }
        const std::string key = trim(line.substr(0, eq)), value = trim(line.substr(eq + 1));
        bool used = false, known = false;
        for (const auto& k : kFillKeys) {
            if (key != k.key) continue;
            known = true;
            std::set<std::string> networks;
            std::string bad;
            used = parseNetworks(value, networks, bad);
            // The set is replaced whole or not at all: one bad name in a list keeps the previous
            // networks for that kind.
            if (used)
                base.fills[int(k.kind)] = networks;
            else
                problems.push_back(where + "unknown network " + inQuotes(bad) + " in " + key);
        }
        // A bad list has already been reported with the name at fault; going on would add a second
        // problem for the same line.
        if (known) continue;
        if (key == "online") {
            known = true;
            used = parseSwitch(value, base.online);
        } else if (key == "interstitial_close_delay") {
            known = true;
            used = parseSeconds(value, base.interstitialCloseDelay);
        } else if (key == "rewarded_video_length") {
            known = true;
            used = parseSeconds(value, base.rewardedVideoLength);
        }
        if (!known)
            problems.push_back(where + "unknown key " + inQuotes(key));
        else if (!used)
            problems.push_back(where + "unusable value " + inQuotes(value) + " for " + key);
    }
    return base;
}

std::string hostSettingsPath() {
    // A variable that is set but empty counts as unset, and the next place is tried.
    if (const char* file = std::getenv("BRIDE_HOST_FILE"); file && *file) return file;
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config)
        return std::string(config) + "/bride/host.conf";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.config/bride/host.conf";
    return "";
}

HostSettings loadHostSettings() {
    const std::string path = hostSettingsPath();
    if (path.empty()) return HostSettings();
    const engine::FileRead read = engine::readRegularFile(path, kMaxHostSettingsBytes, engine::LongerFile::ReadStart);
    if (!read.bytes) {
        // No file is the usual case; anything else is worth a line.
        if (read.code != ENOENT)
            engine::log("host settings %s: %s; the defaults are used", path.c_str(), read.error.c_str());
        return HostSettings();
    }
    std::istringstream in(std::string(read.bytes->begin(), read.bytes->end()));
    std::vector<std::string> problems;
    HostSettings s = readHostSettings(in, HostSettings(), problems);
    // With 25 problems, 20 are logged here and the line below counts the other 5.
    for (size_t i = 0; i < problems.size() && i < kMaxLoggedProblems; ++i)
        engine::log("host settings %s, %s (ignored)", path.c_str(), problems[i].c_str());
    if (problems.size() > kMaxLoggedProblems)
        engine::log("host settings %s: %zu more lines not used", path.c_str(), problems.size() - kMaxLoggedProblems);
    if (read.cut)
        engine::log("host settings %s is longer than %zu bytes; the rest is ignored", path.c_str(),
                    kMaxHostSettingsBytes);
    return s;
}

}  // namespace desktop
