#include "platform/TypedStore.h"

#include <cmath>
#include <limits>

namespace engine {

namespace {

template <class... F>
struct Overload : F... {
    using F::operator()...;
};
template <class... F>
Overload(F...) -> Overload<F...>;

int32_t doubleToInt(double d) {
    constexpr double lo = std::numeric_limits<int32_t>::min();
    constexpr double hi = std::numeric_limits<int32_t>::max();
    if (std::isnan(d)) return 0;
    if (d <= lo) return std::numeric_limits<int32_t>::min();
    if (d >= hi) return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(d);
}

}  // namespace

bool settingAsBool(const SettingValue& v) {
    return std::visit(Overload{[](bool b) { return b; }, [](int32_t i) { return i != 0; },
                               [](double d) { return d != 0.0 && !std::isnan(d); },
                               [](const std::string&) { return false; }},
                      v);
}

int32_t settingAsInt(const SettingValue& v) {
    return std::visit(Overload{[](bool b) { return int32_t(b ? 1 : 0); }, [](int32_t i) { return i; },
                               [](double d) { return doubleToInt(d); },
                               [](const std::string&) { return int32_t(0); }},
                      v);
}

double settingAsFloat(const SettingValue& v) {
    return std::visit(Overload{[](bool b) { return b ? 1.0 : 0.0; }, [](int32_t i) { return double(i); },
                               [](double d) { return d; }, [](const std::string&) { return 0.0; }},
                      v);
}

std::string settingAsString(const SettingValue& v) {
    if (const auto* s = std::get_if<std::string>(&v)) return *s;
    return {};
}

bool TypedStore::getBool(const std::string& key) const {
    auto v = lookup(key);
    return v ? settingAsBool(*v) : false;
}

int32_t TypedStore::getInt(const std::string& key) const {
    auto v = lookup(key);
    return v ? settingAsInt(*v) : 0;
}

double TypedStore::getFloat(const std::string& key) const {
    auto v = lookup(key);
    return v ? settingAsFloat(*v) : 0.0;
}

std::string TypedStore::getString(const std::string& key) const {
    auto v = lookup(key);
    return v ? settingAsString(*v) : std::string();
}

}  // namespace engine
