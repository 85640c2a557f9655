/*
 * Holds settings in one in-memory container that reads and writes reach directly, so they vanish
 * with the store.
 */
#include <map>

#include "platform/TypedStore.h"

namespace engine {

namespace {

class MemoryStore : public TypedStore {
protected:
    std::optional<SettingValue> lookup(const std::string& key) const override {
        auto it = values_.find(key);
        if (it == values_.end()) return std::nullopt;
        return it->second;
    }
    // A copy: later writes do not change it.
    Values storedEntries() const override { return values_; }
    void put(const std::string& key, const SettingValue& value) override { values_[key] = value; }
    // Merges into what is held: keys outside the batch keep their values. With no file to refuse
    // it, even an empty batch returns true.
    bool putAll(const Values& values) override {
        for (const auto& [key, value] : values) values_[key] = value;
        return true;
    }

private:
    Values values_;
};

}  // namespace

std::unique_ptr<SettingsStore> makeMemoryStore() { return std::make_unique<MemoryStore>(); }

}  // namespace engine
