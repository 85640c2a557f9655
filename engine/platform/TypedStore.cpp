/*
 * Serves typed settings reads and writes from one untyped lookup and put, with a map of pending
 * writes laid over the stored values. A read takes a key's pending value first, asks the store
 * only when there is none, then converts what it found. Nested batches share the one map, and the
 * endBatch() that closes the outermost hands it to putAll() or drops it.
 */
#include "platform/TypedStore.h"

#include <cmath>
#include <limits>
#include <utility>

namespace engine {

namespace {

// Joins lambdas into one callable, so std::visit picks the branch by the type the value holds.
template <class... F>
struct Overload : F... {
    using F::operator()...;
};
template <class... F>
Overload(F...) -> Overload<F...>;

// The range is checked before the cast because casting a NaN or an out-of-range double is
// undefined behaviour. 3e9 gives 2147483647 and -2.7 gives -2.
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
    return std::visit(
        Overload{[](bool b) { return b; }, [](int32_t i) { return i != 0; },
                 [](double d) { return d != 0.0 && !std::isnan(d); }, [](const std::string&) { return false; }},
        v);
}

int32_t settingAsInt(const SettingValue& v) {
    return std::visit(Overload{[](bool b) { return int32_t(b ? 1 : 0); }, [](int32_t i) { return i; },
                               [](double d) { return doubleToInt(d); }, [](const std::string&) { return int32_t(0); }},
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

std::optional<SettingValue> TypedStore::value(const std::string& key) const {
    if (auto it = batch_.find(key); it != batch_.end()) return it->second;
    return lookup(key);
}

void TypedStore::write(const std::string& key, const SettingValue& v) {
    if (batchDepth_ > 0)
        batch_[key] = v;
    else
        put(key, v);
}

std::vector<std::pair<std::string, SettingValue>> TypedStore::entries() const {
    Values all = storedEntries();
    // Pending values replace stored ones, so the list agrees with what value() returns for each
    // key.
    for (const auto& [key, v] : batch_) all[key] = v;
    return {all.begin(), all.end()};
}

bool TypedStore::endBatch(bool commit) {
    if (batchDepth_ == 0) return false;
    // Dropping an inner batch also discards what the outer ones wrote so far. After two
    // beginBatch() calls, endBatch(false) then endBatch(true) both return false and nothing is
    // stored.
    if (!commit) {
        batch_.clear();
        batchDropped_ = true;
    }
    if (--batchDepth_ > 0) return !batchDropped_;
    // Both members are reset before putAll() runs, so a failed commit leaves nothing behind for
    // the next batch.
    const bool dropped = std::exchange(batchDropped_, false);
    const Values values = std::exchange(batch_, {});
    if (dropped) return false;
    return values.empty() || putAll(values);
}

bool TypedStore::getBool(const std::string& key) const {
    auto v = value(key);
    return v ? settingAsBool(*v) : false;
}

int32_t TypedStore::getInt(const std::string& key) const {
    auto v = value(key);
    return v ? settingAsInt(*v) : 0;
}

double TypedStore::getFloat(const std::string& key) const {
    auto v = value(key);
    return v ? settingAsFloat(*v) : 0.0;
}

std::string TypedStore::getString(const std::string& key) const {
    auto v = value(key);
    return v ? settingAsString(*v) : std::string();
}

}  // namespace engine
