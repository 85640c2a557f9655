#pragma once
// Typed key-value settings. An absent key reads as the type's zero; every write is durable on return
// unless unwritten() says otherwise.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

using SettingValue = std::variant<bool, int32_t, double, std::string>;

// Reading a key under another type than it was stored with: numbers and bools convert among
// themselves (bool as 0 / 1, a float read as int is truncated toward zero and clamped, NaN as 0),
// while strings and numbers never cross: a string reads as false / 0 / 0.0 and a number or bool
// reads as "", the same as an absent key.
class SettingsStore {
public:
    virtual ~SettingsStore() = default;
    virtual bool getBool(const std::string& key) const = 0;
    virtual int32_t getInt(const std::string& key) const = 0;
    virtual double getFloat(const std::string& key) const = 0;
    virtual std::string getString(const std::string& key) const = 0;
    virtual void setBool(const std::string& key, bool v) = 0;
    virtual void setInt(const std::string& key, int32_t v) = 0;
    virtual void setFloat(const std::string& key, double v) = 0;
    virtual void setString(const std::string& key, const std::string& v) = 0;
    virtual bool has(const std::string& key) const = 0;
    // Every key with its typed value, sorted by key.
    virtual std::vector<std::pair<std::string, SettingValue>> entries() const = 0;
    // Writes are committed as they are made; flush retries those the file could not take yet.
    virtual void flush() {}
    // How many values are held only in memory because the file could not take them (a lock held by
    // another process, a full disk); they read back all the same and are retried on every write and flush.
    virtual size_t unwritten() const { return 0; }
};

// A store in memory (unit tests).
std::unique_ptr<SettingsStore> makeMemoryStore();

// The SQLite store at `path` (WAL journal, file mode 0600, parent folders created); used from one thread.
// A damaged file is moved aside with a message on stderr and a fresh store is started.
// Returns null with one clear line on stderr when the file cannot be opened or created.
std::unique_ptr<SettingsStore> openSqliteStore(const std::string& path);

// $XDG_DATA_HOME/<appFolder>/settings.db, or ~/.local/share/<appFolder>/settings.db; the host names the
// folder, as the engine does not know which game it runs.
std::string defaultStorePath(const std::string& appFolder);

}  // namespace engine
