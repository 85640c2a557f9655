#include <map>

#include "platform/TypedStore.h"

namespace engine {

namespace {

class MemoryStore : public TypedStore {
public:
    std::vector<std::pair<std::string, SettingValue>> entries() const override {
        return {values_.begin(), values_.end()};
    }

protected:
    std::optional<SettingValue> lookup(const std::string& key) const override {
        auto it = values_.find(key);
        if (it == values_.end()) return std::nullopt;
        return it->second;
    }
    void put(const std::string& key, const SettingValue& value) override { values_[key] = value; }

private:
    std::map<std::string, SettingValue> values_;
};

}  // namespace

std::unique_ptr<SettingsStore> makeMemoryStore() { return std::make_unique<MemoryStore>(); }

}  // namespace engine
