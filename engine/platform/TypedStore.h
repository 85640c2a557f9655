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
#include <map>
#include <optional>

#include "platform/SettingsStore.h"

namespace engine {

bool settingAsBool(const SettingValue& v);
int32_t settingAsInt(const SettingValue& v);
double settingAsFloat(const SettingValue& v);
std::string settingAsString(const SettingValue& v);

// Also the batches of every store: the writes of an open batch are held here, read back first, and
// handed to the store whole by putAll() when the outermost batch commits.
class TypedStore : public SettingsStore {
public:
    using Values = std::map<std::string, SettingValue>;

    bool getBool(const std::string& key) const override;
    int32_t getInt(const std::string& key) const override;
    double getFloat(const std::string& key) const override;
    std::string getString(const std::string& key) const override;
    void setBool(const std::string& key, bool v) override { write(key, SettingValue(v)); }
    void setInt(const std::string& key, int32_t v) override { write(key, SettingValue(v)); }
    void setFloat(const std::string& key, double v) override { write(key, SettingValue(v)); }
    void setString(const std::string& key, const std::string& v) override { write(key, SettingValue(v)); }
    bool has(const std::string& key) const override { return value(key).has_value(); }
    std::vector<std::pair<std::string, SettingValue>> entries() const final;

    void beginBatch() override { ++batchDepth_; }
    bool endBatch(bool commit) override;

protected:
    // What the store holds, apart from an open batch.
    virtual std::optional<SettingValue> lookup(const std::string& key) const = 0;
    virtual Values storedEntries() const = 0;
    // One write, durable on return as the store can make it.
    virtual void put(const std::string& key, const SettingValue& value) = 0;
    // Several writes that must reach the file all together or not at all; true when they did.
    virtual bool putAll(const Values& values) = 0;

private:
    std::optional<SettingValue> value(const std::string& key) const;
    void write(const std::string& key, const SettingValue& v);

    Values batch_;               // the writes of the open batch
    int batchDepth_ = 0;         // batches open, joined ones included
    bool batchDropped_ = false;  // a joined batch ended without commit: the whole is dropped
};

}  // namespace engine
