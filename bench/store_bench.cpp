// First launch writes some 800 settings as one batch: our store (WAL, synchronous FULL, one commit)
// against SQLite's defaults (rollback journal, synchronous FULL, a commit per write). And one later
// write, committed on its own: ours against WAL with synchronous NORMAL (no sync at a commit).
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "platform/SettingsStore.h"

namespace {

// These sizes set the batch: 16 categories × (16 items × 3 locks + 1 level lock) = 784 writes, and
// the 13 before the loops and 3 after them make 800.
constexpr int kCategories = 16;
constexpr int kItems = 16;
// Items 1 to 5 of a category get true for their locks and items 6 to 16 get false.
constexpr int kFreeItems = 5;

struct Write {
    std::string key;
    // The alternative held matters as much as the value: it picks the setter in writeThroughStore
    // and the type number in BareDatabase::write.
    engine::SettingValue value;
};

// The first-launch sequence: flags and numbers, then per category three item locks per item
// and a level lock, then the ad counters.
std::vector<Write> firstLaunchWrites() {
    std::vector<Write> w = {
        {"isGamePlayFirstTime", true},
        {"isGamePlayFirstTimeStart", true},
        {"isGameLaunchFirstTime1", true},
        {"isSpinEnable", true},
        {"IsRivewDone", false},
        {"PrvDate", int32_t(1012026)},
        {"SFXSound", 1.0},
        {"MusicSound", 0.1},
        {"isAdmobEnable", true},
        {"FullAdUserDefalt", int32_t(0)},
        {"BannerAdUserDefalt", int32_t(0)},
        {"RewardAdUserDefalt", int32_t(0)},
        {"AdVersion", int32_t(31)},
    };
    // One buffer serves every key, since push_back stores a std::string copy. The longest key,
    // such as Garment_Ad_16_16, has 16 characters.
    char key[64];
    for (int c = 1; c <= kCategories; ++c) {
        for (int i = 1; i <= kItems; ++i) {
            for (const char* format : {"Makeup_Ad_%d_%d", "Dressup_Ad_%d_%d", "Garment_Ad_%d_%d"}) {
                snprintf(key, sizeof key, format, c, i);
                w.push_back({key, i <= kFreeItems});
            }
        }
        snprintf(key, sizeof key, "Level_Lock_%d", c);
        w.push_back({key, false});
    }
    w.push_back({"AdCounter", int32_t(1767268790)});
    w.push_back({"OpenAdCounter", int32_t(1767268790)});
    // The explicit std::string settles the alternative; a bare literal is a pointer, which can
    // also convert to bool.
    w.push_back({"nextAdmobTime", std::string("0")});
    return w;
}

// Built on the first call and shared from then on, so both sides write the same keys and values in
// the same order.
const std::vector<Write>& writes() {
    static const std::vector<Write> w = firstLaunchWrites();
    return w;
}

// Makes a new directory for one benchmark, which removes it at its end. mkdtemp fills in the X's
// in place, hence the writable string; the result is empty if the directory cannot be made.
std::string benchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "bride-store-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return {};
    return pattern;
}

void removeDatabase(const std::string& path) {
    // The side files have to go with the database, or SQLite could take a stale log or journal for
    // part of the next file of that name. Removing a file that does not exist is no error, so the
    // first round passes too.
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) std::filesystem::remove(path + suffix);
}

void writeThroughStore(engine::SettingsStore& store, const Write& w) {
    std::visit(
        [&](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            // The test must be at compile time: v has a different type for each alternative, and
            // each setter call is compiled only for its own. Whatever is not bool, int32_t or
            // double reaches setString.
            if constexpr (std::is_same_v<T, bool>)
                store.setBool(w.key, v);
            else if constexpr (std::is_same_v<T, int32_t>)
                store.setInt(w.key, v);
            else if constexpr (std::is_same_v<T, double>)
                store.setFloat(w.key, v);
            else
                store.setString(w.key, v);
        },
        w.value);
}

void reportPerWrite(benchmark::State& state) {
    state.counters["writes"] = double(writes().size());
    // The rate is writes × iterations / wall time, and kInvert turns it into seconds per write:
    // 800 writes × 10 iterations in 4 s is 2000 a second, shown as 0.0005 s.
    state.counters["per_write"] = benchmark::Counter(
        double(writes().size()), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_OurStore_FirstLaunch(benchmark::State& state) {
    std::string folder = benchFolder();
    std::string path = folder + "/settings.db";
    for (auto _ : state) {
        state.PauseTiming();
        // Starting each round without a database keeps the writes inserts into a new table, not
        // updates of rows left by the round before.
        removeDatabase(path);
        auto store = engine::openSqliteStore(path);
        if (!store) {
            state.SkipWithError("cannot open the store");
            break;
        }
        // Opening the store stays outside the measured time; the setter calls and the commit are
        // inside it.
        state.ResumeTiming();
        engine::SettingsBatch batch(*store);
        for (const auto& w : writes()) writeThroughStore(*store, w);
        if (!batch.commit()) state.SkipWithError("the batch was not written");
        state.PauseTiming();
        store.reset();
        // The timer must be running again when the loop takes its next step, as the library stops
        // it itself after the last iteration.
        state.ResumeTiming();
    }
    reportPerWrite(state);
    std::filesystem::remove_all(folder);
}

// The same table and statement on a bare connection with the given pragmas.
struct BareDatabase {
    sqlite3* db = nullptr;
    // Prepared once and reused, so the timed writes do not pay for parsing SQL.
    sqlite3_stmt* upsert = nullptr;

    BareDatabase(const std::string& path, const char* pragmas) {
        sqlite3_open(path.c_str(), &db);
        sqlite3_exec(db, pragmas, nullptr, nullptr, nullptr);
        sqlite3_exec(db,
                     "CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, "
                     "value) WITHOUT ROWID",
                     nullptr, nullptr, nullptr);
        // Preparing looks the table up in the schema, so this has to follow its creation.
        sqlite3_prepare_v2(db,
                           "INSERT INTO settings (key, type, value) VALUES (?1, ?2, ?3) ON CONFLICT (key) "
                           "DO UPDATE SET type = excluded.type, value = excluded.value",
                           -1, &upsert, nullptr);
    }
    ~BareDatabase() {
        // Order matters: sqlite3_close refuses to close a connection that still has an unfinalized
        // statement.
        sqlite3_finalize(upsert);
        sqlite3_close(db);
    }

    bool write(const Write& w) {
        // SQLITE_STATIC makes no copy, so w must outlive the step below. Each call binds all three
        // parameters again before stepping, so no pointer from an earlier write is read.
        sqlite3_bind_text(upsert, 1, w.key.c_str(), int(w.key.size()), SQLITE_STATIC);
        // The type column holds the alternative's position in the variant; reordering the
        // alternatives changes the numbers written.
        sqlite3_bind_int(upsert, 2, int(w.value.index()));
        if (const auto* s = std::get_if<std::string>(&w.value)) {
            sqlite3_bind_text(upsert, 3, s->c_str(), int(s->size()), SQLITE_STATIC);
        } else if (const auto* d = std::get_if<double>(&w.value)) {
            sqlite3_bind_double(upsert, 3, *d);
        } else if (const auto* i = std::get_if<int32_t>(&w.value)) {
            sqlite3_bind_int(upsert, 3, *i);
        } else {
            // A bool is stored as integer 0 or 1, and only the type column tells it from an
            // int32_t.
            sqlite3_bind_int(upsert, 3, std::get<bool>(w.value) ? 1 : 0);
        }
        const bool done = sqlite3_step(upsert) == SQLITE_DONE;
        // Without the reset, the next call's binds would be refused as misuse. The step's result
        // is saved first.
        sqlite3_reset(upsert);
        return done;
    }
};

// SQLite left at its defaults except synchronous FULL, each write committed on its own.
void BM_RollbackJournalFull_FirstLaunch(benchmark::State& state) {
    std::string folder = benchFolder();
    std::string path = folder + "/baseline.db";
    for (auto _ : state) {
        state.PauseTiming();
        removeDatabase(path);
        auto bare = std::make_unique<BareDatabase>(path, "PRAGMA journal_mode = DELETE; PRAGMA synchronous = FULL;");
        state.ResumeTiming();
        // No BEGIN is issued, so each write is its own transaction: 800 commits an iteration
        // against one for the batch.
        for (const auto& w : writes())
            if (!bare->write(w)) state.SkipWithError("baseline write failed");
        state.PauseTiming();
        // Closes the connection off the clock, before the next round deletes its files.
        bare.reset();
        state.ResumeTiming();
    }
    reportPerWrite(state);
    std::filesystem::remove_all(folder);
}

// A later write (a level unlocked) on a store that holds the first launch: committed before it returns.
void BM_OurStore_OneLaterWrite(benchmark::State& state) {
    std::string folder = benchFolder();
    std::string path = folder + "/settings.db";
    auto store = engine::openSqliteStore(path);
    if (!store) {
        state.SkipWithError("cannot open the store");
        return;
    }
    {
        // The batch lives in its own block so that it has ended before the timed writes start.
        engine::SettingsBatch batch(*store);
        for (const auto& w : writes()) writeThroughStore(*store, w);
        batch.commit();
    }
    bool unlocked = false;
    // Flipping the value makes each write a real change: the first launch left this lock false, so
    // the writes go true, false, true.
    for (auto _ : state) store->setBool("Level_Lock_2", unlocked = !unlocked);
    // Checked once after the loop, which keeps the check out of the measured time.
    if (store->unwritten() != 0) state.SkipWithError("a write did not reach the file");
    store.reset();
    std::filesystem::remove_all(folder);
}

// The same write on WAL with synchronous NORMAL: committed, but not synced.
void BM_WalNormal_OneLaterWrite(benchmark::State& state) {
    std::string folder = benchFolder();
    std::string path = folder + "/baseline.db";
    {
        BareDatabase bare(path, "PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL;");
        // One transaction for the 800 setup rows; after COMMIT the connection is back to
        // committing each write by itself, which is what the loop times.
        sqlite3_exec(bare.db, "BEGIN", nullptr, nullptr, nullptr);
        for (const auto& w : writes()) bare.write(w);
        sqlite3_exec(bare.db, "COMMIT", nullptr, nullptr, nullptr);
        bool unlocked = false;
        for (auto _ : state)
            if (!bare.write({"Level_Lock_2", unlocked = !unlocked})) state.SkipWithError("baseline write failed");
    }
    std::filesystem::remove_all(folder);
}

}  // namespace

// Wall time is used because waiting for the disk to sync takes hardly any CPU time.
BENCHMARK(BM_OurStore_FirstLaunch)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RollbackJournalFull_FirstLaunch)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OurStore_OneLaterWrite)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_WalNormal_OneLaterWrite)->Unit(benchmark::kMicrosecond)->UseRealTime();

BENCHMARK_MAIN();
