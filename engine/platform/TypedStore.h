#pragma once
// The typed reads and writes shared by every settings store, over one untyped lookup and put.
//
// Reading a key stored under another type:
//   stored \ read   bool       int                         float        string
//   bool            as is      0 / 1                       0.0 / 1.0    ""
//   int             != 0       as is                       exact        ""
//   float           != 0       truncated toward zero,      as is        ""
//                              clamped to int32, NaN -> 0
//   string          false      0                           0.0          as is
// Numbers and bools convert among themselves; strings and numbers never cross, so a
// type-confused read gives the type's zero, the same as an absent key.
#include <optional>

#include "platform/SettingsStore.h"

namespace engine {

bool settingAsBool(const SettingValue& v);
int32_t settingAsInt(const SettingValue& v);
double settingAsFloat(const SettingValue& v);
std::string settingAsString(const SettingValue& v);

class TypedStore : public SettingsStore {
public:
    bool getBool(const std::string& key) const override;
    int32_t getInt(const std::string& key) const override;
    double getFloat(const std::string& key) const override;
    std::string getString(const std::string& key) const override;
    void setBool(const std::string& key, bool v) override { put(key, SettingValue(v)); }
    void setInt(const std::string& key, int32_t v) override { put(key, SettingValue(v)); }
    void setFloat(const std::string& key, double v) override { put(key, SettingValue(v)); }
    void setString(const std::string& key, const std::string& v) override { put(key, SettingValue(v)); }
    bool has(const std::string& key) const override { return lookup(key).has_value(); }

protected:
    virtual std::optional<SettingValue> lookup(const std::string& key) const = 0;
    virtual void put(const std::string& key, const SettingValue& value) = 0;
};

}  // namespace engine
