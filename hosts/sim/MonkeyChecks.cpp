/*
 * Judges stored settings against a table of rules, and walks a scene tree for numbers that are not
 * finite. Both tests return text describing the first problem they meet. A setting passes through
 * three stages, key lookup, type, then content, and the order matters because the last stage reads
 * the value out as the type its rule names. The remaining code names the running scene and moves a
 * watched store's contents into memory.
 */
#include "sim/MonkeyChecks.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <type_traits>
#include <variant>

#include "core/StoreKeys.h"
#include "scene/Director.h"

namespace sim {
namespace {

// Bool, Int and Float are stored as bool, int32_t and double. Millis and NetworkName are both
// strings, told apart only by their content test. A kind added here counts as a string, with its
// content untested, until checkStoredKey and kindName handle it.
enum class Kind { Bool, Int, Float, Millis, NetworkName };

// One family of keys: `%d` in the pattern stands for a whole number.
struct KeyRule {
    const char* pattern;
    Kind kind;
    double low = 0, high = 0;  // Int and Float: the range, both ends included
    bool upToNow = false;      // Int: a time in seconds no later than the clock
};

constexpr double kVolumeLow = 0, kVolumeHigh = 1;
// The banner squeeze leaves some of the scene; a host's banner is never the whole screen.
constexpr double kAdScaleLow = 1e-6, kAdScaleHigh = 1;
// Comes to 31129999, within int32_t. Only the range is tested, not whether the digits form a real
// date.
constexpr double kLargestDate = 31 * 1000000.0 + 12 * 10000 + 9999;
constexpr double kMostNetworks = 16;
constexpr double kSequenceVersion = 31;

// A key that no row matches is reported as a failure, so a new key in the game needs a row here.
// Fixed names and `%d` patterns share the table.
const KeyRule kRules[] = {
    {keys::kFirstLaunchDone, Kind::Bool},
    {keys::kAdSpacingStarted, Kind::Bool},
    {keys::kPlayFirstTime, Kind::Bool},
    {keys::kPlayFirstTimeStart, Kind::Bool},
    {keys::kSpinEnable, Kind::Bool},
    {keys::kPreviousDate, Kind::Int, 0, kLargestDate},
    {keys::kMusicOn, Kind::Bool},
    {keys::kSoundOn, Kind::Bool},
    {keys::kMusicVolume, Kind::Float, kVolumeLow, kVolumeHigh},
    {keys::kEffectsVolume, Kind::Float, kVolumeLow, kVolumeHigh},
    {keys::kRated, Kind::Bool},
    {keys::kAdmobEnable, Kind::Bool},
    {keys::kNextAdmobSeconds, Kind::Millis},
    {keys::kNextAdmobTime, Kind::Millis},
    {keys::kAdCounter, Kind::Int, 0, 0, true},
    {keys::kAdDisplayTime, Kind::Int, 0, 0, true},
    {keys::kOpenAdCounter, Kind::Int, 0, 0, true},
    {keys::kOpenAdDisplayTime, Kind::Int, 0, 0, true},
    {keys::kAdScale, Kind::Float, kAdScaleLow, kAdScaleHigh},
    {keys::kVideoCompleted, Kind::Bool},
    {keys::kBannerSequence.count, Kind::Int, 0, kMostNetworks},
    {keys::kFullSequence.count, Kind::Int, 0, kMostNetworks},
    {keys::kRewardSequence.count, Kind::Int, 0, kMostNetworks},
    {keys::kBannerSequence.version, Kind::Int, kSequenceVersion, kSequenceVersion},
    {keys::kFullSequence.version, Kind::Int, kSequenceVersion, kSequenceVersion},
    {keys::kRewardSequence.version, Kind::Int, kSequenceVersion, kSequenceVersion},
    {keys::kBannerSequence.name, Kind::NetworkName},
    {keys::kFullSequence.name, Kind::NetworkName},
    {keys::kRewardSequence.name, Kind::NetworkName},
    {keys::kLevelLockFormat, Kind::Bool},
    {keys::kMakeupItemFormat, Kind::Bool},
    {keys::kDressupItemFormat, Kind::Bool},
    {keys::kGarmentItemFormat, Kind::Bool},
};

const char* const kNetworkNames[] = {"ADMOB", "APPLOVIN", "FACEBOOK", "IRONSOURCE", "STARTAPP", "UNITY"};

// `%d` matches one or more digits.
bool matches(const char* pattern, const std::string& key) {
    // k is the next unread character of the key. With the pattern "a%d_%d", the key "a12_3"
    // matches, while "a_3" fails for want of a digit and "a12_3x" fails on what is left over.
    size_t k = 0;
    for (const char* p = pattern; *p; ++p) {
        if (p[0] == '%' && p[1] == 'd') {
            // The digits are taken greedily and without backtracking, so a pattern with a digit
            // straight after `%d` could not match. The number's size is not limited.
            const size_t start = k;
            while (k < key.size() && key[k] >= '0' && key[k] <= '9') ++k;
            if (k == start) return false;
            ++p;
        } else if (k >= key.size() || key[k++] != *p) {
            return false;
        }
    }
    return k == key.size();
}

const char* kindName(Kind k) {
    switch (k) {
        case Kind::Bool:
            return "a bool";
        case Kind::Int:
            return "an int";
        case Kind::Float:
            return "a float";
        default:
            return "a string";
    }
}

std::string valueText(const engine::SettingValue& v) {
    return std::visit(
        [](const auto& x) -> std::string {
            using T = std::decay_t<decltype(x)>;
            // Strings and bools need their own branches: to_string takes no string and would print
            // a bool as 1 or 0. For a double it prints six decimals, so 1e-7 is reported as
            // 0.000000.
            if constexpr (std::is_same_v<T, std::string>)
                return "\"" + x + "\"";
            else if constexpr (std::is_same_v<T, bool>)
                return x ? "true" : "false";
            else
                return std::to_string(x);
        },
        v);
}

bool isDecimalMillis(const std::string& s) {
    int64_t v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // Requiring the parse to end at the last character rejects "12x". Empty text and numbers too
    // big for int64_t set ec, and "-5" parses but fails the sign test.
    return ec == std::errc() && end == s.data() + s.size() && v >= 0;
}

}  // namespace

std::string checkStoredKey(const std::string& key, const engine::SettingValue& value, int64_t nowSeconds) {
    const KeyRule* rule = nullptr;
    // The loop does not stop at a match, so if two patterns fit a key, the later row decides.
    for (const KeyRule& r : kRules)
        if (matches(r.pattern, key)) rule = &r;
    if (!rule) return "store key " + key + " is not one the game writes";
    const std::string bad = "store key " + key + " = " + valueText(value);
    // The type must match exactly: an int 1 under a Bool rule fails. This also keeps the std::get
    // calls below from throwing.
    const bool typeOk = rule->kind == Kind::Bool    ? std::holds_alternative<bool>(value)
                        : rule->kind == Kind::Int   ? std::holds_alternative<int32_t>(value)
                        : rule->kind == Kind::Float ? std::holds_alternative<double>(value)
                                                    : std::holds_alternative<std::string>(value);
    if (!typeOk) return bad + " is not " + kindName(rule->kind);
    if (rule->kind == Kind::Int) {
        const double v = std::get<int32_t>(value);
        // With upToNow the row's own high of 0 is ignored. At nowSeconds 1000, a stored 1000
        // passes, while 1001 and -1 fail.
        const double high = rule->upToNow ? double(nowSeconds) : rule->high;
        if (v < rule->low || v > high) return bad + " is out of its range";
    } else if (rule->kind == Kind::Float) {
        const double v = std::get<double>(value);
        // Written as a negated "inside the range" so that NaN, for which every comparison is
        // false, is reported too.
        if (!(v >= rule->low && v <= rule->high)) return bad + " is out of its range";
    } else if (rule->kind == Kind::Millis) {
        if (!isDecimalMillis(std::get<std::string>(value))) return bad + " is not a time in milliseconds";
    } else if (rule->kind == Kind::NetworkName) {
        const std::string& s = std::get<std::string>(value);
        bool known = false;
        for (const char* n : kNetworkNames) known = known || s == n;
        if (!known) return bad + " is not an ad network's name";
    }
    return "";
}

std::string findBadNode(const engine::Node& root) {
    const engine::Vec2 p = root.position();
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(root.scaleX()) || !std::isfinite(root.scaleY())) {
        const std::string name = root.name().empty() ? std::string("a ") + root.className() : root.name();
        return "node " + name + " has position (" + std::to_string(p.x) + ", " + std::to_string(p.y) + ") and scale (" +
               std::to_string(root.scaleX()) + ", " + std::to_string(root.scaleY()) + ")";
    }
    // Parents are tested before their children, and the first bad node ends the walk.
    for (const auto& child : root.children())
        if (std::string bad = findBadNode(*child); !bad.empty()) return bad;
    return "";
}

// Copies each entry under its own type, so later reads give the same values and later writes reach
// only the memory copy. The copying bypasses this class's setters, so written_ gains no keys from
// it.
void WatchedStore::divertToMemory() {
    auto memory = engine::makeMemoryStore();
    for (const auto& entry : inner_->entries()) {
        const auto& key = entry.first;  // clang 14 cannot capture a structured binding
        std::visit(
            [&memory, &key](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, bool>)
                    memory->setBool(key, v);
                else if constexpr (std::is_same_v<T, int32_t>)
                    memory->setInt(key, v);
                else if constexpr (std::is_same_v<T, double>)
                    memory->setFloat(key, v);
                else
                    memory->setString(key, v);
            },
            entry.second);
    }
    (void)inner_.release();
    // The old store was released, not destroyed: its destructor never runs, and the object is
    // deliberately left allocated.
    inner_ = std::move(memory);
}

std::string runningSceneClass() {
    const engine::Scene* scene = engine::Director::get().runningScene();
    // A scene without a main layer is reported by its own class instead.
    const engine::Node* layer = scene ? scene->mainLayer() : nullptr;
    return layer ? layer->className() : scene ? scene->className() : "";
}

}  // namespace sim
