#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <iterator>
#include <limits>
#include <map>
#include <optional>
#include <utility>

#include "platform/Log.h"
#include "platform/PendingWrites.h"
#include "platform/StoreFile.h"
#include "platform/TypedStore.h"

namespace engine {

namespace {

// Statements are prepared once per open; keys and values are always bound, never spliced.
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) "
    "WITHOUT ROWID";
// The table as SQLite keeps its text in the schema (without "IF NOT EXISTS").
constexpr const char* kStoredTable =
    "CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID";
constexpr const char* kSelectOne = "SELECT type, value FROM settings WHERE key = ?1";
constexpr const char* kUpsert =
    "INSERT INTO settings (key, type, value) VALUES (?1, ?2, ?3) "
    "ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value";
constexpr const char* kSelectAll = "SELECT key, type, value FROM settings ORDER BY key";
// Each commit syncs the log, so that a write that has returned survives a power loss too, not only a
// killed process (with NORMAL the last commits before a power loss may be lost).
constexpr const char* kSynchronous = "PRAGMA synchronous = FULL";
// How long opening (and the last try at closing) waits for another connection's lock. A write made
// while the game runs never waits: the frame loop must not stall.
constexpr int kBusyTimeoutMs = 2000;

// The type column holds the index of the value's alternative in SettingValue.
enum StoredType : int { kBool = 0, kInt = 1, kFloat = 2, kString = 3 };
static_assert(std::is_same_v<std::variant_alternative_t<kBool, SettingValue>, bool>);
static_assert(std::is_same_v<std::variant_alternative_t<kInt, SettingValue>, int32_t>);
static_assert(std::is_same_v<std::variant_alternative_t<kFloat, SettingValue>, double>);
static_assert(std::is_same_v<std::variant_alternative_t<kString, SettingValue>, std::string>);

bool isDamage(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// Resets a statement however the scope is left, so it can be stepped again.
struct ResetOnExit {
    sqlite3_stmt* stmt;
    ~ResetOnExit() {
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
    }
};

int32_t clampToInt32(sqlite3_int64 v) {
    if (v < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    if (v > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(v);
}

// Reads the (type, value) pair in columns `col`, `col + 1`; nullopt for an unknown type.
std::optional<SettingValue> decode(sqlite3_stmt* stmt, int col) {
    int valueCol = col + 1;
    switch (sqlite3_column_int(stmt, col)) {
        case kBool:
            return std::optional<SettingValue>(std::in_place, sqlite3_column_int64(stmt, valueCol) != 0);
        case kInt:
            return std::optional<SettingValue>(std::in_place, clampToInt32(sqlite3_column_int64(stmt, valueCol)));
        case kFloat:
            return std::optional<SettingValue>(std::in_place, sqlite3_column_double(stmt, valueCol));
        case kString: {
            auto text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, valueCol));
            int bytes = sqlite3_column_bytes(stmt, valueCol);
            return std::optional<SettingValue>(std::in_place, std::in_place_type<std::string>, text ? text : "",
                                               static_cast<size_t>(bytes));
        }
        default:
            return std::nullopt;
    }
}

int bindValue(sqlite3_stmt* stmt, int index, const SettingValue& value) {
    switch (value.index()) {
        case kBool:
            return sqlite3_bind_int(stmt, index, std::get<bool>(value) ? 1 : 0);
        case kInt:
            return sqlite3_bind_int(stmt, index, std::get<int32_t>(value));
        case kFloat:
            return sqlite3_bind_double(stmt, index, std::get<double>(value));
        default: {
            const auto& s = std::get<std::string>(value);
            return sqlite3_bind_text64(stmt, index, s.data(), s.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
        }
    }
}

// A database that passed its checks, with its statements.
struct Connection {
    sqlite3* db = nullptr;
    sqlite3_stmt* one = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* all = nullptr;

    void close() {
        sqlite3_finalize(one);
        sqlite3_finalize(upsert);
        sqlite3_finalize(all);
        sqlite3_close(db);
        *this = {};
    }
};

// Opens the store at `path`, setting a damaged file aside; nullopt, said in the log, when it cannot.
std::optional<Connection> connect(const std::string& path);

// Which file a path names.
struct FileId {
    dev_t device = 0;
    ino_t inode = 0;
    bool operator==(const FileId& o) const { return device == o.device && inode == o.inode; }
};

FileId identify(const std::string& path) {
    struct stat st;
    if (stat(path.c_str(), &st) != 0) return {};
    return {st.st_dev, st.st_ino};
}

// The database and the companions SQLite keeps beside it, as their paths named them at one moment.
struct StoreFiles {
    FileId db, companions[std::size(storefile::kCompanionSuffixes)];

    explicit StoreFiles(const std::string& path) : db(identify(path)) {
        for (size_t i = 0; i < std::size(companions); ++i)
            companions[i] = identify(path + storefile::kCompanionSuffixes[i]);
    }
};

class SqliteStore : public TypedStore {
public:
    SqliteStore(std::string path, Connection connection) : path_(std::move(path)), c_(connection), files_(path_) {}
    ~SqliteStore() override {
        // A session's last try already made (the driver's verdict) is not made again: the file must hold
        // exactly what that verdict said.
        if (!endFailed_) flushAtEnd();
        if (!pending_.empty()) {
            log("settings store: %zu value(s) could not be written to \"%s\": %s", pending_.size(), path_.c_str(),
                why_.c_str());
        }
        c_.close();
    }
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    void flush() override {
        followFile();
        writeUnwritten();
    }
    void flushAtEnd() override {
        // A store removed with nothing left to write stays removed.
        if (!pending_.empty()) followFile();
        if (c_.db) sqlite3_busy_timeout(c_.db, kBusyTimeoutMs);
        endFailed_ = !writeUnwritten();
        if (c_.db) sqlite3_busy_timeout(c_.db, 0);
    }
    size_t unwritten() const override { return pending_.size(); }

protected:
    Values storedEntries() const override {
        Values all;
        ResetOnExit reset{c_.all};
        while (c_.db && sqlite3_step(c_.all) == SQLITE_ROW) {
            auto key = reinterpret_cast<const char*>(sqlite3_column_text(c_.all, 0));
            std::string name(key ? key : "", static_cast<size_t>(sqlite3_column_bytes(c_.all, 0)));
            if (auto v = decode(c_.all, 1)) all.emplace(std::move(name), std::move(*v));
        }
        pending_.overlay(all);
        return all;
    }

    std::optional<SettingValue> lookup(const std::string& key) const override {
        // Memory is the truth for the running game: a value the file has not taken yet still reads back.
        if (auto held = pending_.find(key)) return held;
        if (!c_.db) return std::nullopt;
        ResetOnExit reset{c_.one};
        sqlite3_bind_text64(c_.one, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
        if (sqlite3_step(c_.one) != SQLITE_ROW) return std::nullopt;
        return decode(c_.one, 0);
    }

    // Committed to the WAL before this returns, unless the file cannot take it (another process holds the
    // lock, the disk is full): then the value is kept in memory and written with the next write or flush.
    void put(const std::string& key, const SettingValue& value) override {
        endFailed_ = false;
        followFile();
        pending_.hold({{key, value}});
        if (startsFailing()) {
            log("settings store: cannot write \"%s\" to \"%s\" now (%s); kept in memory, will retry", key.c_str(),
                path_.c_str(), why_.c_str());
        }
    }

    // One transaction. Values the file cannot take now stay in memory and are written together later: a
    // part of them never reaches the file alone.
    bool putAll(const Values& values) override {
        endFailed_ = false;
        followFile();
        pending_.hold(values);
        if (startsFailing()) {
            log("settings store: cannot write a batch of %zu values to \"%s\" now (%s); kept in memory, will retry",
                values.size(), path_.c_str(), why_.c_str());
        }
        return !pending_.holds(values);
    }

private:
    // Writes what memory holds; true when this write failed after the last one had not (said once, not per write).
    bool startsFailing() {
        const bool wasFailing = failing_;
        failing_ = !writeUnwritten();
        return failing_ && !wasFailing;
    }

    // A store copied or moved over ours, or removed, while the game runs: the old file's log must not be
    // paired with the new one, and writes to a file no path names are lost. The old file is closed (its
    // log folded into it and removed) and the file now at the path is opened, or made.
    // A path that named no usable file is tried again when it names another. SQLite leaves the old file's
    // log where it was (it writes nothing to a moved file), so that is removed here, as long as it is the
    // very one the old connection had.
    void followFile() {
        if (identify(path_) == files_.db) return;
        if (c_.db) {
            log("settings store: \"%s\" was replaced or removed while the game ran; writing to the file now there",
                path_.c_str());
            c_.close();
            for (size_t i = 0; i < std::size(files_.companions); ++i) {
                const std::string companion = path_ + storefile::kCompanionSuffixes[i];
                if (files_.companions[i].inode != 0 && identify(companion) == files_.companions[i])
                    unlink(companion.c_str());
            }
        }
        if (auto fresh = connect(path_)) c_ = *fresh;
        files_ = StoreFiles(path_);
    }

    // Keeps SQLite's message for the log before a rollback replaces it.
    bool failed() {
        why_ = sqlite3_errmsg(c_.db);
        whyCode_ = sqlite3_errcode(c_.db);
        return false;
    }

    int writeOne(const std::string& key, const SettingValue& value) {
        ResetOnExit reset{c_.upsert};
        sqlite3_bind_text64(c_.upsert, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
        sqlite3_bind_int(c_.upsert, 2, static_cast<int>(value.index()));
        int rc = bindValue(c_.upsert, 3, value);
        if (rc == SQLITE_OK) rc = sqlite3_step(c_.upsert);
        return rc;
    }

    // Writes what memory holds, each group in one statement or one transaction; a group the file refuses
    // for want of room does not keep a smaller later one out. A lock or a read-only file refuses them all.
    bool writeUnwritten() {
        if (!c_.db) {
            why_ = "no file open";
            return pending_.empty();
        }
        bool folded = false;
        return pending_.writeEach([this, &folded](const Values& group) {
            bool written = writeGroup(group);
            // The log only grows until it is folded into the file; after that it is written again from its
            // start, into room it already has. So a full disk still takes settings the file already holds.
            if (!written && (whyCode_ & 0xff) == SQLITE_FULL && !std::exchange(folded, true) &&
                sqlite3_wal_checkpoint_v2(c_.db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr) == SQLITE_OK)
                written = writeGroup(group);
            if (written) return PendingWrites::Outcome::Written;
            const int primary = whyCode_ & 0xff;
            const bool nothingGoes = primary == SQLITE_BUSY || primary == SQLITE_LOCKED || primary == SQLITE_READONLY;
            return nothingGoes ? PendingWrites::Outcome::Stop : PendingWrites::Outcome::Refused;
        });
    }

    bool writeGroup(const Values& group) {
        return group.size() == 1 ? writeOne(group.begin()->first, group.begin()->second) == SQLITE_DONE || failed()
                                 : writeTogether(group);
    }

    // All of `values` in one transaction, or none of them.
    bool writeTogether(const Values& values) {
        if (sqlite3_exec(c_.db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return failed();
        for (const auto& [key, value] : values) {
            if (writeOne(key, value) != SQLITE_DONE) {
                failed();
                sqlite3_exec(c_.db, "ROLLBACK", nullptr, nullptr, nullptr);
                return false;
            }
        }
        if (sqlite3_exec(c_.db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
            failed();
            sqlite3_exec(c_.db, "ROLLBACK", nullptr, nullptr, nullptr);
            return false;
        }
        return true;
    }

private:
    std::string path_;
    Connection c_;
    StoreFiles files_;       // what the paths named when the connection was opened
    PendingWrites pending_;  // what the file could not take yet
    bool failing_ = false;   // the last write failed
    std::string why_;        // SQLite's message for the last failed write
    int whyCode_ = SQLITE_OK;
    bool endFailed_ = false;  // the last try at the end failed, and nothing was written since
};

// The outcome of one attempt to open the database.
struct Opened {
    std::optional<Connection> connection;
    bool damaged = false;
    bool readOnly = false;
    int code = SQLITE_OK;
    std::string why;
};

// Runs a statement to the end; fills `rows` with the first column of each row when given.
int runAll(sqlite3* db, const char* sql, std::vector<std::string>* rows = nullptr) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc != SQLITE_OK) return rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        if (rows) {
            auto text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
            rows->push_back(text ? text : "");
        }
    }
    sqlite3_finalize(stmt);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// Closes `db` and says why it could not be used; `detail` replaces SQLite's own message.
Opened failure(sqlite3* db, int rc, const std::string& step, const std::string& detail = {}) {
    Opened out;
    out.damaged = isDamage(rc);
    out.code = rc;
    out.why = step + ": " + (!detail.empty() ? detail : db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    sqlite3_close(db);
    return out;
}

// Reads a single integer answer (a pragma).
int readInt(sqlite3* db, const char* sql, int64_t& out) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc != SQLITE_OK) return rc;
    rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) out = sqlite3_column_int64(stmt, 0);
    sqlite3_finalize(stmt);
    return rc == SQLITE_ROW ? SQLITE_OK : rc == SQLITE_DONE ? SQLITE_ERROR : rc;
}

// Whether the file is ours to use: marked with our application id, or not marked yet and holding
// nothing or only our table (a store made before the mark). Only reads; SQLite's own errors come back
// in `rc` so that a damaged file is still told from someone else's.
bool isOurs(sqlite3* db, bool& marked, int& rc, std::string& why) {
    int64_t id = 0;
    if ((rc = readInt(db, "PRAGMA application_id", id)) != SQLITE_OK) return false;
    marked = id == storefile::kApplicationId;
    if (marked) return true;
    if (id != 0) {
        why = "another program's database (application id " + std::to_string(id) + "); left as it is";
        return false;
    }
    std::vector<std::string> tables;
    if ((rc = runAll(db, "SELECT sql FROM sqlite_schema", &tables)) != SQLITE_OK) return false;
    if (tables.empty() || (tables.size() == 1 && tables[0] == kStoredTable)) return true;
    why = "another program's database; left as it is";
    return false;
}

Opened prepared(sqlite3* db);

// `path` as an SQLite URI that opens it immutable: read as it is, with no -wal or -shm made beside it.
std::string immutableUri(const std::string& path) {
    std::string uri = path[0] == '/' ? "file://" : "file:";
    for (const char c : path) {
        if (c == '%' || c == '?' || c == '#') {
            static constexpr char kHex[] = "0123456789ABCDEF";
            uri += {'%', kHex[(c >> 4) & 0xf], kHex[c & 0xf]};
        } else {
            uri += c;
        }
    }
    return uri + "?immutable=1";
}

// PRAGMA quick_check; `problem` says what it found when the file is not sound.
int quickCheck(sqlite3* db, std::string& problem) {
    std::vector<std::string> rows;
    const int rc = runAll(db, "PRAGMA quick_check", &rows);
    if (rc == SQLITE_OK && (rows.size() != 1 || rows[0] != "ok")) problem = rows.empty() ? "no answer" : rows[0];
    return rc;
}

// A read-only store (one its owner write-protected) is only read: its values are played with, and
// what the game writes stays in memory.
// `alone` keeps the file locked for this connection to its end, which lets SQLite keep the log's index in
// memory: no -shm file, and so no room on the disk, is needed to read the store.
Opened tryOpen(const std::string& path, bool readOnly, bool alone = false) {
    sqlite3* db = nullptr;
    // Read-only in WAL mode, SQLite would leave a -wal and -shm of the file's mode behind, and a read-only
    // -shm keeps the next session from writing once the file is writable again. With no log beside it,
    // the file alone holds every value: read it immutable. A log left by a killed run must be read.
    const bool immutable = readOnly && !storefile::hasCompanion(path);
    const std::string name = immutable ? immutableUri(path) : path;
    const int access = readOnly ? SQLITE_OPEN_READONLY | (immutable ? SQLITE_OPEN_URI : 0) : SQLITE_OPEN_READWRITE;
    int rc = sqlite3_open_v2(name.c_str(), &db, access | SQLITE_OPEN_NOFOLLOW, nullptr);
    if (rc != SQLITE_OK) return failure(db, rc, "open");
    if (alone && (rc = runAll(db, "PRAGMA locking_mode = EXCLUSIVE")) != SQLITE_OK) return failure(db, rc, "lock");
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    // Until the file passes its check, closing must not fold the log into it: a damaged file
    // is set aside with its log exactly as they were found.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    // Before anything is written: another program's database must stay byte for byte as it was.
    bool marked = false;
    std::string notOurs;
    if (!isOurs(db, marked, rc, notOurs)) {
        if (rc != SQLITE_OK) return failure(db, rc, "header");
        return failure(db, SQLITE_ERROR, "check", notOurs);
    }

    // SQLite opens a file it may not write (another user's, a read-only file system) for reading only.
    std::string problem;
    if (readOnly || sqlite3_db_readonly(db, "main") == 1) {
        if ((rc = quickCheck(db, problem)) != SQLITE_OK) return failure(db, rc, "quick check");
        if (!problem.empty()) return failure(db, SQLITE_CORRUPT, "quick check", problem);
        Opened out = prepared(db);
        out.readOnly = true;
        return out;
    }

    // Until the table and the mark are in, nothing needs syncing: a power loss could take only a new,
    // empty store (or the mark of an old one), which the next open makes again. Settings are synced.
    if ((rc = runAll(db, "PRAGMA synchronous = OFF")) != SQLITE_OK) return failure(db, rc, "synchronous");
    std::vector<std::string> rows;
    if ((rc = runAll(db, "PRAGMA journal_mode = WAL", &rows)) != SQLITE_OK) return failure(db, rc, "journal mode");
    if (rows.empty() || rows[0] != "wal") return failure(db, SQLITE_ERROR, "journal mode", "WAL refused");
    if ((rc = quickCheck(db, problem)) != SQLITE_OK) return failure(db, rc, "quick check");
    if (!problem.empty()) return failure(db, SQLITE_CORRUPT, "quick check", problem);
    // The table and the mark of a new store in one commit. A marked store has its table: the statement
    // then writes nothing and needs no lock, so another writer holding one does not keep the game out.
    if (!marked && (rc = runAll(db, "BEGIN IMMEDIATE")) != SQLITE_OK) return failure(db, rc, "create table");
    if ((rc = runAll(db, kCreateTable)) != SQLITE_OK) return failure(db, rc, "create table");
    if (!marked) {
        const std::string mark = "PRAGMA application_id = " + std::to_string(storefile::kApplicationId);
        if ((rc = runAll(db, mark.c_str())) != SQLITE_OK) return failure(db, rc, "mark");
        if ((rc = runAll(db, "COMMIT")) != SQLITE_OK) return failure(db, rc, "mark");
    }
    if ((rc = runAll(db, kSynchronous)) != SQLITE_OK) return failure(db, rc, "synchronous");
    return prepared(db);
}

// The store over a database that passed its checks.
Opened prepared(sqlite3* db) {
    sqlite3_stmt* stmts[3] = {};
    const char* sql[3] = {kSelectOne, kUpsert, kSelectAll};
    for (int i = 0; i < 3; ++i) {
        const int rc = sqlite3_prepare_v3(db, sql[i], -1, SQLITE_PREPARE_PERSISTENT, &stmts[i], nullptr);
        if (rc != SQLITE_OK) {
            // A database of another shape (someone else's file): not ours to set aside.
            std::string why = sqlite3_errmsg(db);
            for (auto* st : stmts) sqlite3_finalize(st);
            return failure(db, SQLITE_ERROR, "prepare", why);
        }
    }
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    sqlite3_busy_timeout(db, 0);
    Opened out;
    out.connection = Connection{db, stmts[0], stmts[1], stmts[2]};
    return out;
}

// What a full disk or a failing device says, as opposed to the file's contents.
bool isFileTrouble(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_IOERR || primary == SQLITE_FULL || primary == SQLITE_CANTOPEN;
}

std::optional<Connection> fail(const std::string& path, const std::string& why) {
    log("settings store: cannot open \"%s\": %s", path.c_str(), why.c_str());
    return std::nullopt;
}

std::optional<Connection> connect(const std::string& path) {
    if (path.empty()) return fail(path, "no path given");
    std::string error;
    bool created = false;
    if (!storefile::makeParentFolders(path, error)) return fail(path, error);
    if (!storefile::prepareFile(path, created, error)) return fail(path, error);
    storefile::tightenModes(path);
    Opened first = tryOpen(path, !created && storefile::isWriteProtected(path));
    if (first.readOnly && first.connection) {
        log("settings store: \"%s\" is read-only; playing on with its values, and nothing is saved", path.c_str());
    }
    if (first.connection) return first.connection;
    if (isFileTrouble(first.code)) {
        // A full disk has no room for the shared memory: the player's values are read all the same, and
        // what the game writes is retried until there is room.
        Opened alone = tryOpen(path, first.readOnly, true);
        if (alone.connection) {
            log("settings store: \"%s\" cannot be shared (%s); playing on with its values and holding it alone, "
                "retrying what cannot be written",
                path.c_str(), first.why.c_str());
            return alone.connection;
        }
    }
    if (!first.damaged) return fail(path, first.why);

    auto aside = storefile::setAside(path, error);
    if (!aside) return fail(path, "damaged (" + first.why + ") and " + error);
    log("settings store: \"%s\" is damaged (%s); moved it to \"%s\" and started a fresh store", path.c_str(),
        first.why.c_str(), aside->c_str());
    if (!storefile::prepareFile(path, created, error)) return fail(path, error);
    Opened fresh = tryOpen(path, false);
    if (!fresh.connection) return fail(path, fresh.why);
    return fresh.connection;
}

}  // namespace

std::unique_ptr<SettingsStore> openSqliteStore(const std::string& path) {
    auto connection = connect(path);
    if (!connection) return nullptr;
    return std::make_unique<SqliteStore>(path, *connection);
}

}  // namespace engine
