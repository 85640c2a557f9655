#pragma once
// Typed key-value settings. An absent key reads as the type's zero; every write is durable on return
// unless unwritten() says otherwise, or a batch (SettingsBatch below) holds it back.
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
    // Writes are committed as they are made; flush retries those the file could not take yet, and
    // follows the path to another file when the store's file was replaced or removed meanwhile.
    virtual void flush() {}
    // The last flush of a session, when no frame waits for it: waits a little for another process's lock.
    // What unwritten() says after it is what the session could not save.
    virtual void flushAtEnd() { flush(); }
    // How many values are held only in memory because the file could not take them (a lock held by
    // another process, a full disk); they read back all the same and are retried on every write and flush.
    virtual size_t unwritten() const { return 0; }

    // A batch, opened and ended through SettingsBatch. While it is open, writes read back at once but
    // reach the file only when it ends: all of them together, or none. A batch opened inside another
    // joins it, and the outermost end decides for all.
    virtual void beginBatch() = 0;
    // Ends the batch opened last. `commit` false, or any joined batch that ended that way, drops every
    // write of the batch. True when the batch's writes are in the file (or nothing was to be written);
    // false when they were dropped, or the file could not take them now: they still read back, and a
    // store that retries (see unwritten()) retries them all together, never a part alone.
    virtual bool endBatch(bool commit) = 0;
};

// Makes every write to `store` while it lives one all-or-nothing change: commit() writes them in one
// transaction; a batch left without commit() (an early return, an exception) drops them all.
class SettingsBatch {
public:
    explicit SettingsBatch(SettingsStore& store) : store_(&store) { store.beginBatch(); }
    ~SettingsBatch() {
        if (store_) store_->endBatch(false);
    }
    SettingsBatch(const SettingsBatch&) = delete;
    SettingsBatch& operator=(const SettingsBatch&) = delete;

    // Ends the batch; what SettingsStore::endBatch(true) says. A second call does nothing and says false.
    bool commit() { return store_ && std::exchange(store_, nullptr)->endBatch(true); }

private:
    SettingsStore* store_;
};

// A store in memory (unit tests).
std::unique_ptr<SettingsStore> makeMemoryStore();

// The SQLite store at `path` (WAL journal, file mode 0600, parent folders created); used from one thread.
// A damaged file is moved aside with a message on stderr and a fresh store is started. A store its owner
// made read-only is read, never made writable: what the game writes then stays in memory (unwritten()).
// Returns null with one clear line on stderr when the file cannot be opened or created.
std::unique_ptr<SettingsStore> openSqliteStore(const std::string& path);

// $XDG_DATA_HOME/<appFolder>/settings.db, or ~/.local/share/<appFolder>/settings.db; the host names the
// folder, as the engine does not know which game it runs.
std::string defaultStorePath(const std::string& appFolder);

}  // namespace engine
