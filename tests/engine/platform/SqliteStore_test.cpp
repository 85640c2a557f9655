// What only the file-backed store does: durability, file modes, damaged files, bad folders.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <random>

#include "TempFolder.h"
#include "platform/SettingsStore.h"
#include "platform/StoreFile.h"

using engine::openSqliteStore;

namespace {

// Gives 0 when the file cannot be examined, so a missing file fails a comparison with a mode such
// as 0600 instead of passing unnoticed. The mask drops the file type bits, and stat() follows
// symlinks.
mode_t modeOf(const std::string& path) {
    struct stat st;
    if (stat(path.c_str(), &st) != 0) return 0;
    return st.st_mode & 0777;
}

bool exists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

// Runs `work` in a child process, which must end it by killing itself with SIGKILL (as the system kills an
// app) while what it opened is still open, and waits for the child.
void killed(const std::function<void()>& work) {
    // The ASSERT macros only return from this function, so a caller that must stop as well wraps
    // the call in ASSERT_NO_FATAL_FAILURE.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        work();
        // _exit skips the exit handlers and stdio buffers copied from the parent, which would
        // otherwise run or print twice. The message below tells the cases apart: 3 is a caller's
        // own "store did not open", 4 means `work` came back alive.
        _exit(4);  // not killed: reported below
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "child exited with " << WEXITSTATUS(status);
    ASSERT_EQ(WTERMSIG(status), SIGKILL);
}

// Opens the store at `path` with stderr captured; returns the store and what was printed.
std::pair<std::unique_ptr<engine::SettingsStore>, std::string> openCapturing(const std::string& path) {
    // gtest allows one stderr capture at a time, so a caller must have ended its own capture
    // before calling this.
    testing::internal::CaptureStderr();
    auto store = openSqliteStore(path);
    // Elements of a braced list are evaluated left to right, and the open above has already
    // finished, so the text holds all that the open printed. A null store is passed on with its
    // text, which lets callers show why the open failed.
    return {std::move(store), testing::internal::GetCapturedStderr()};
}

// Counts newline characters, so a message without a closing newline counts as 0 and "one line"
// means exactly one finished line.
int lineCount(const std::string& text) { return int(std::count(text.begin(), text.end(), '\n')); }

}  // namespace

// The inner block destroys the first store before the second opens, so the values can only come
// from the file.
TEST(SqliteStore, ValuesSurviveClosingAndReopening) {
    TempFolder dir;
    std::string path = dir.file("settings.db");
    {
        auto store = openSqliteStore(path);
        ASSERT_NE(store, nullptr);
        store->setBool("isSpinEnable", true);
        store->setInt("AdCounter", 1767268790);
        store->setFloat("SFXSound", 1.0);
        store->setString("BannerAdSequence", "ADMOB,APPLOVIN");
    }
    auto store = openSqliteStore(path);
    ASSERT_NE(store, nullptr);
    EXPECT_TRUE(store->getBool("isSpinEnable"));
    EXPECT_EQ(store->getInt("AdCounter"), 1767268790);
    EXPECT_EQ(store->getFloat("SFXSound"), 1.0);
    EXPECT_EQ(store->getString("BannerAdSequence"), "ADMOB,APPLOVIN");
}

// The store is a local of the child's lambda and SIGKILL cannot be handled, so neither its
// destructor nor any closing step runs. What the parent finds was put in the file by the set calls
// themselves.
TEST(SqliteStore, WriteJustBeforeSigkillIsKept) {
    TempFolder dir;
    std::string path = dir.file("settings.db");
    ASSERT_NO_FATAL_FAILURE(killed([&] {
        auto store = openSqliteStore(path);
        if (!store) _exit(3);
        for (int level = 2; level <= 8; ++level) store->setBool("Level_Lock_" + std::to_string(level), true);
        store->setInt("LevelRateCount", 3);
        store->setString("nextAdmobTime", "1767272400000");
        raise(SIGKILL);
    }));

    auto store = openSqliteStore(path);
    ASSERT_NE(store, nullptr);
    for (int level = 2; level <= 8; ++level) EXPECT_TRUE(store->getBool("Level_Lock_" + std::to_string(level)));
    EXPECT_EQ(store->getInt("LevelRateCount"), 3);
    EXPECT_EQ(store->getString("nextAdmobTime"), "1767272400000");
}

// What a fresh open of the file at `path` finds, as another process starting would.
std::vector<std::pair<std::string, engine::SettingValue>> inTheFile(const std::string& path) {
    // A file that cannot be opened gives an empty list, the same as a store without entries. The
    // callers here expect at least one entry, so a failed open still fails their tests. `other`
    // closes again on return, while the store under test stays open.
    auto other = openSqliteStore(path);
    return other ? other->entries() : decltype(other->entries()){};
}

// A batch reaches the file at its outermost commit, every value with its type; a write outside a batch
// is in the file as soon as the call returns.
TEST(SqliteStore, BatchReachesTheFileWholeAtItsCommitAndSingleWritesAtOnce) {
    TempFolder dir;
    std::string path = dir.file("settings.db");
    auto store = openSqliteStore(path);
    ASSERT_NE(store, nullptr);
    store->setInt("AdVersion", 31);
    EXPECT_EQ(inTheFile(path).size(), 1u);
    {
        engine::SettingsBatch outer(*store);
        // Only level 1 is stored as true; levels 2 to 16 are stored as false, so the later checks
        // can tell a written false from a value changed after the batch.
        for (int level = 1; level <= 16; ++level) store->setBool("Level_Lock_" + std::to_string(level), level == 1);
        store->setFloat("MusicSound", 0.1);
        store->setString("nextAdmobTime", "");
        store->setInt("AdVersion", 32);
        {
            engine::SettingsBatch joined(*store);
            store->setInt("FullAdUserDefalt", 0);
            // The inner commit reports success although nothing has reached the file yet: it only
            // ends the joined batch, and the outer one still decides.
            EXPECT_TRUE(joined.commit());
        }
        store->flush();  // a flush inside a batch does not commit it
        // The file still shows 31 although the store was given 32 inside the batch. The outer
        // parentheses are needed because the preprocessor would split the macro's arguments at the
        // comma within the braces.
        EXPECT_EQ(inTheFile(path), (decltype(inTheFile(path)){{"AdVersion", int32_t(31)}}));
        EXPECT_TRUE(outer.commit());
    }
    const auto written = store->entries();
    // 16 level keys, MusicSound, nextAdmobTime, AdVersion and FullAdUserDefalt make 20; setting
    // AdVersion again replaces its entry and adds none.
    EXPECT_EQ(written.size(), 20u);
    // Vectors compare element by element, so the running store and a fresh open must list their
    // entries in the same order as well as with the same values.
    EXPECT_EQ(inTheFile(path), written);
    store->setBool("Level_Lock_2", true);
    auto reopened = openSqliteStore(path);
    ASSERT_NE(reopened, nullptr);
    EXPECT_TRUE(reopened->getBool("Level_Lock_2"));
    EXPECT_FALSE(reopened->getBool("Level_Lock_3"));
    EXPECT_EQ(reopened->getFloat("MusicSound"), 0.1);
    EXPECT_EQ(reopened->getInt("AdVersion"), 32);
    // has() is asked because getString() alone would not show whether the key was stored or is
    // missing.
    EXPECT_TRUE(reopened->has("nextAdmobTime"));
}

TEST(SqliteStore, ProcessKilledInsideABatchLeavesNoneOfIt) {
    TempFolder dir;
    std::string path = dir.file("settings.db");
    ASSERT_NO_FATAL_FAILURE(killed([&] {
        auto store = openSqliteStore(path);
        if (!store) _exit(3);
        // Written before the batch begins, so it is in the file by itself; the 4 set later inside
        // the batch must not replace it.
        store->setInt("LevelRateCount", 3);
        engine::SettingsBatch batch(*store);
        for (int i = 0; i < 800; ++i) store->setBool("Makeup_Ad_" + std::to_string(i), true);
        store->setInt("LevelRateCount", 4);
        store->flush();
        // Raised while `batch` is still in scope, so neither commit() nor its destructor gets to
        // run.
        raise(SIGKILL);
    }));
    EXPECT_EQ(inTheFile(path), (decltype(inTheFile(path)){{"LevelRateCount", int32_t(3)}}));
}

// A batch the file refuses, at its start (another writer holds the lock) or part-way (a row is refused),
// leaves nothing in the file; it stays readable in memory and is written whole once the file takes it.
TEST(SqliteStore, BatchTheFileRefusesLeavesNothingThereAndIsWrittenWholeLater) {
    // BEGIN IMMEDIATE takes SQLite's write lock without changing anything, so the batch cannot
    // start. The trigger lets levels 1 to 4 in and refuses the fifth; RAISE(ABORT) undoes only the
    // failing statement, so the rows before it vanish only if the store rolls the whole
    // transaction back.
    const struct {
        const char* name;
        const char* block;
        const char* unblock;
    } cases[] = {
        {"lock held", "BEGIN IMMEDIATE", "COMMIT"},
        {"row refused",
         "CREATE TRIGGER refuse BEFORE INSERT ON settings WHEN NEW.key = 'Level_Lock_5' "
         "BEGIN SELECT RAISE(ABORT, 'refused'); END",
         "DROP TRIGGER refuse"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder dir;
        std::string path = dir.file("settings.db");
        auto store = openSqliteStore(path);
        ASSERT_NE(store, nullptr);
        // One row is in the file before the block is set up. That makes the expected counts 1
        // after the refusal and 1 + 9 = 10 after the later flush.
        store->setInt("LevelRateCount", 1);
        sqlite3* other = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(other, c.block, nullptr, nullptr, nullptr), SQLITE_OK);

        testing::internal::CaptureStderr();
        engine::SettingsBatch batch(*store);
        for (int level = 1; level <= 9; ++level) store->setBool("Level_Lock_" + std::to_string(level), true);
        EXPECT_FALSE(batch.commit());
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(lineCount(err), 1) << err;
        EXPECT_EQ(store->unwritten(), 9u);
        EXPECT_TRUE(store->getBool("Level_Lock_9"));
        int64_t rows = -1;
        sqlite3_stmt* count = nullptr;
        // Counted through the blocking connection and before the block is lifted, so the number
        // shows what the refused batch left behind and not what a retry wrote.
        ASSERT_EQ(sqlite3_prepare_v2(other, "SELECT count(*) FROM settings", -1, &count, nullptr), SQLITE_OK);
        ASSERT_EQ(sqlite3_step(count), SQLITE_ROW);
        rows = sqlite3_column_int64(count, 0);
        // The statement has to be finalized before the next steps: while it is unfinished,
        // sqlite3_close() refuses to close the connection, and its pending read can stop DROP
        // TRIGGER.
        sqlite3_finalize(count);
        EXPECT_EQ(rows, 1);

        ASSERT_EQ(sqlite3_exec(other, c.unblock, nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(other);
        // `batch` is still in scope here. Its failed commit() must already have ended the batch,
        // since a flush inside an open one would write nothing and leave the 9 values waiting.
        store->flush();
        EXPECT_EQ(store->unwritten(), 0u);
        EXPECT_EQ(inTheFile(path).size(), 10u);
    }
}

TEST(SqliteStore, FilesArePrivateAndFoldersCreated) {
    TempFolder dir;
    std::string path = dir.file("a/b/settings.db");
    mode_t old = umask(0);  // even a permissive umask must not widen the modes
    auto store = openSqliteStore(path);
    // The umask belongs to the whole process, so it is put back before the first ASSERT; a failure
    // there would otherwise leave later tests running with 0.
    umask(old);
    ASSERT_NE(store, nullptr);
    store->setBool("isAdmobEnable", true);
    EXPECT_EQ(modeOf(dir.file("a")), 0700u);
    EXPECT_EQ(modeOf(dir.file("a/b")), 0700u);
    EXPECT_EQ(modeOf(path), 0600u);
    // Checked while the store is open, because a clean close removes the log and the shared memory
    // file.
    ASSERT_TRUE(exists(path + "-wal"));
    EXPECT_EQ(modeOf(path + "-wal"), 0600u);
    EXPECT_EQ(modeOf(path + "-shm"), 0600u);
}

// An existing store loses what 0600 does not allow and gains nothing: one its owner made read-only is
// played read-only, its file unchanged, and the writes it could not take are said once with SQLite's reason.
TEST(SqliteStore, LooseModeOfAnExistingFileIsTightenedAndAReadOnlyOneStaysReadOnly) {
    // `after` is `before & 0600`: 0644 and 0666 become 0600, while 0444 becomes 0400, since the
    // owner's missing write bit is not added.
    const struct {
        mode_t before, after;
        bool writable;
    } cases[] = {{0644, 0600, true}, {0666, 0600, true}, {0444, 0400, false}, {0400, 0400, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before);
        TempFolder dir;
        std::string path = dir.file("settings.db");
        // The temporary store is destroyed at the end of this statement, so the file is closed and
        // complete before its mode is changed.
        openSqliteStore(path)->setInt("x", 1);
        ASSERT_EQ(chmod(path.c_str(), c.before), 0);
        auto [store, err] = openCapturing(path);
        ASSERT_NE(store, nullptr) << err;
        EXPECT_EQ(modeOf(path), c.after);
        EXPECT_EQ(store->getInt("x"), 1);
        EXPECT_EQ(err.find("read-only") != std::string::npos, !c.writable) << err;

        testing::internal::CaptureStderr();
        {
            engine::SettingsBatch batch(*store);
            store->setInt("x", 2);
            store->setInt("y", 3);
            EXPECT_EQ(batch.commit(), c.writable);
        }
        const std::string writeErr = testing::internal::GetCapturedStderr();
        // The new value is served from memory even when the file refused it; unwritten() then
        // counts both x and y as waiting.
        EXPECT_EQ(store->getInt("x"), 2);
        EXPECT_EQ(store->unwritten(), c.writable ? 0u : 2u);
        EXPECT_EQ(lineCount(writeErr), c.writable ? 0 : 1) << writeErr;
        // "not an error" is SQLite's text for a result of OK. Finding it would mean the reason was
        // read from a connection that had not recorded the failure.
        EXPECT_EQ(writeErr.find("not an error"), std::string::npos) << writeErr;
        EXPECT_EQ(modeOf(path), c.after);
        // Captured and dropped: only the files left after closing matter here, not what the close
        // may print.
        testing::internal::CaptureStderr();
        store.reset();
        testing::internal::GetCapturedStderr();
        // Nothing of a read-only session is left to keep the next one from writing.
        EXPECT_FALSE(exists(path + "-wal"));
        EXPECT_FALSE(exists(path + "-shm"));
        ASSERT_EQ(chmod(path.c_str(), 0600), 0);
        auto again = openSqliteStore(path);
        ASSERT_NE(again, nullptr);
        // The 2 that a read-only session held in memory ended with that session, so the file still
        // has the 1 from before the chmod.
        EXPECT_EQ(again->getInt("x"), c.writable ? 2 : 1);
        again->setInt("z", 4);
        EXPECT_EQ(again->unwritten(), 0u);
    }
}

// A backup moved over the running game's store, or the store removed: the game follows the path, so
// later writes land in the file now there and no old log is paired with it.
TEST(SqliteStore, FileReplacedOrRemovedWhileRunningIsFollowed) {
    for (const bool replaced : {true, false}) {
        SCOPED_TRACE(replaced ? "replaced" : "removed");
        TempFolder dir;
        const std::string path = dir.file("settings.db"), backup = dir.file("backup.db");
        // Closing the backup at the end of the statement folds its log in, so renaming backup.db
        // alone carries the value 7 along.
        openSqliteStore(backup)->setInt("LevelRateCount", 7);
        auto store = openSqliteStore(path);
        ASSERT_NE(store, nullptr);
        store->setBool("Level_Lock_2", true);
        if (replaced) {
            // Renaming or unlinking changes only what the name refers to: the running store still
            // has the old file open, and the old log still lies beside the path under its usual
            // name.
            ASSERT_EQ(rename(backup.c_str(), path.c_str()), 0);
        } else {
            ASSERT_EQ(unlink(path.c_str()), 0);
        }

        testing::internal::CaptureStderr();
        store->flush();  // what the game does when it comes back to the foreground
        // Asked after the flush, which is where the store notices the change. A removed file is
        // followed by an empty store, so the missing key reads as 0.
        EXPECT_EQ(store->getInt("LevelRateCount"), replaced ? 7 : 0);
        store->setInt("AdCounter", 1767268790);
        const std::string err = testing::internal::GetCapturedStderr();
        // One line for the flush, the read and the write together: the change is reported when
        // noticed and not again.
        EXPECT_EQ(lineCount(err), 1) << err;
        EXPECT_NE(err.find("replaced or removed"), std::string::npos) << err;
        EXPECT_EQ(store->unwritten(), 0u);
        store.reset();

        auto [again, err2] = openCapturing(path);
        ASSERT_NE(again, nullptr) << err2;
        EXPECT_EQ(err2, "");
        EXPECT_FALSE(exists(path + ".damaged-1"));
        EXPECT_EQ(again->getInt("AdCounter"), 1767268790);
        EXPECT_EQ(again->getInt("LevelRateCount"), replaced ? 7 : 0);
        // This value was written to the old file only. Its absence shows that the store neither
        // carries it over from memory nor replays the old log into the new file.
        EXPECT_FALSE(again->getBool("Level_Lock_2"));
    }
}

// A store path (or a log beside it) that is not a plain file is refused, and what it points at keeps
// its mode and bytes.
TEST(SqliteStore, PathThatIsNotARegularFileIsRefusedAndLeftAlone) {
    struct Case {
        const char* name;
        const char* linked;  // the name that is made a symlink to "target", or a pipe when "target" is null
    };
    const Case cases[] = {{"symlinked store", "settings.db"},
                          {"symlinked log", "settings.db-wal"},
                          {"symlinked shared memory", "settings.db-shm"},
                          {"named pipe", nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder dir;
        std::string path = dir.file("settings.db");
        std::string target = dir.file("target");
        writeBytes(target, {'k', 'e', 'e', 'p'});
        ASSERT_EQ(chmod(target.c_str(), 0644), 0);
        // For the log and shared memory cases settings.db itself does not exist, so the store has
        // to check the neighbouring names even when it would be creating a new file.
        if (c.linked) {
            ASSERT_EQ(symlink(target.c_str(), dir.file(c.linked).c_str()), 0);
        } else {
            ASSERT_EQ(mkfifo(path.c_str(), 0644), 0);
            // From here on `target` is the pipe itself, so the mode check below covers it too. Its
            // bytes are not compared, since reading a pipe without a writer would block or find
            // nothing.
            target = path;
        }
        auto [store, err] = openCapturing(path);
        EXPECT_EQ(store, nullptr);
        EXPECT_EQ(lineCount(err), 1) << err;
        EXPECT_NE(err.find("not a regular file"), std::string::npos) << err;
        EXPECT_EQ(modeOf(target), 0644u);
        if (c.linked) {
            EXPECT_EQ(readBytes(target), (std::vector<char>{'k', 'e', 'e', 'p'}));
        }
    }
}

// Each case damages a good database in its own way; the file must be set aside intact.
struct Damage {
    const char* name;
    std::function<std::vector<char>(const std::vector<char>& good)> make;
};

// gtest finds this overload by argument lookup and uses it to print the parameter; without it a
// failure would show the raw bytes of the struct.
void PrintTo(const Damage& damage, std::ostream* os) { *os << damage.name; }

class DamagedStore : public ::testing::TestWithParam<Damage> {};

TEST_P(DamagedStore, IsSetAsideAndAFreshStoreStarts) {
    TempFolder dir;
    std::string path = dir.file("settings.db");
    {
        auto store = openSqliteStore(path);
        ASSERT_NE(store, nullptr);
        // 400 values of 200 characters are at least 80,000 bytes, so the database spans many pages
        // and cutting it in half loses real content.
        for (int i = 0; i < 400; ++i) store->setString("Makeup_Ad_" + std::to_string(i), std::string(200, 'x'));
    }
    ASSERT_FALSE(exists(path + "-wal"));  // a clean close folds the log into the file
    // `bad` is kept so that the file set aside can be compared with it byte for byte.
    std::vector<char> bad = GetParam().make(readBytes(path));
    writeBytes(path, bad);

    auto [store, err] = openCapturing(path);
    ASSERT_NE(store, nullptr) << err;
    std::string aside = path + ".damaged-1";
    EXPECT_EQ(lineCount(err), 1) << err;
    // The closing quote matters: the aside name begins with the store's path, so without the quote
    // that name alone would satisfy this check.
    EXPECT_NE(err.find("\"" + path + "\""), std::string::npos) << err;
    EXPECT_NE(err.find("\"" + aside + "\""), std::string::npos) << err;
    EXPECT_EQ(readBytes(aside), bad);

    EXPECT_TRUE(store->entries().empty());
    store->setBool("Level_Lock_2", true);
    // Closing and reopening shows that the replacement is a sound file of its own and not just
    // values held in memory.
    store.reset();
    auto again = openSqliteStore(path);
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->getBool("Level_Lock_2"));
    EXPECT_EQ(modeOf(path), 0600u);
}

INSTANTIATE_TEST_SUITE_P(Damages, DamagedStore,
                         ::testing::Values(Damage{"RandomBytes",
                                                  [](const std::vector<char>& good) {
                                                      // The seed is fixed and the standard defines the
                                                      // sequence of mt19937, so each run damages the file
                                                      // with the same bytes.
                                                      std::mt19937 gen(42);
                                                      std::vector<char> out(good.size());
                                                      for (auto& c : out) c = char(gen());
                                                      return out;
                                                  }},
                                           Damage{"TruncatedToHalf",
                                                  [](const std::vector<char>& good) {
                                                      // The header at the start survives, so the file
                                                      // still looks like a SQLite database and the damage
                                                      // shows only in the pages that are gone.
                                                      return std::vector<char>(good.begin(),
                                                                               good.begin() + long(good.size() / 2));
                                                  }},
                                           Damage{"TruncatedInsideHeader",
                                                  [](const std::vector<char>& good) {
                                                      // A SQLite header is 100 bytes long, so 60 bytes
                                                      // keep the identifying string at its start but cut
                                                      // off the rest. `good` must hold at least 60 bytes.
                                                      return std::vector<char>(good.begin(), good.begin() + 60);
                                                  }},
                                           Damage{"PlainText",
                                                  [](const std::vector<char>&) {
                                                      std::string text = "isGameLaunchFirstTime1=true\n";
                                                      return std::vector<char>(text.begin(), text.end());
                                                  }}),
                         [](const auto& info) { return std::string(info.param.name); });

// The first store closes cleanly, which puts the 400 rows into the main file; the killed one then
// leaves a log with one more write. Cutting only the main file yields a damaged database beside a
// usable log, and SQLite would replay such a log into whatever file it found under that name.
TEST(SqliteStore, LogOfADamagedFileIsNotReplayedIntoTheFreshOne) {
    TempFolder dir;
    std::string path = dir.file("settings.db");
    {
        auto store = openSqliteStore(path);
        ASSERT_NE(store, nullptr);
        for (int i = 0; i < 400; ++i) store->setString("Garment_Ad_" + std::to_string(i), std::string(200, 'g'));
    }
    // A killed process leaves its last write in the log beside the file.
    ASSERT_NO_FATAL_FAILURE(killed([&] {
        auto store = openSqliteStore(path);
        // When the open fails the child is killed all the same, and the check for the log below
        // then stops the test.
        if (store) store->setInt("Garment_Ad_7", 7);
        raise(SIGKILL);
    }));
    ASSERT_TRUE(exists(path + "-wal"));
    std::vector<char> good = readBytes(path);
    std::vector<char> bad(good.begin(), good.begin() + long(good.size() / 2));
    writeBytes(path, bad);
    // Read before the store opens, because that open moves the log away together with the damaged
    // file.
    std::vector<char> log = readBytes(path + "-wal");

    auto [store, err] = openCapturing(path);
    ASSERT_NE(store, nullptr) << err;
    EXPECT_NE(err.find(".damaged-1"), std::string::npos) << err;
    EXPECT_EQ(readBytes(path + ".damaged-1"), bad);
    // The log's new name is the set-aside file's name plus "-wal", so SQLite would still treat the
    // two as a pair.
    EXPECT_EQ(readBytes(path + ".damaged-1-wal"), log);
    EXPECT_TRUE(store->entries().empty());
    store->setInt("RewardAdUserDefalt", 2);
    store.reset();
    auto [again, err2] = openCapturing(path);
    ASSERT_NE(again, nullptr) << err2;
    EXPECT_EQ(err2, "");
    EXPECT_EQ(again->entries().size(), 1u);
    EXPECT_EQ(again->getInt("RewardAdUserDefalt"), 2);
}

TEST(SqliteStore, SecondDamageTakesTheNextFreeName) {
    TempFolder dir;
    std::string path = dir.file("settings.db");
    const std::vector<char> junk(4096, '\x5a');
    writeBytes(path, junk);
    // The returned pair is a temporary, so the fresh store made here is closed before the junk is
    // written over its file.
    ASSERT_NE(openCapturing(path).first, nullptr);
    writeBytes(path, junk);
    auto [store, err] = openCapturing(path);
    ASSERT_NE(store, nullptr);
    // The first set-aside file keeps its name and the number moves on: with .damaged-1 taken, the
    // second goes to .damaged-2.
    EXPECT_NE(err.find(path + ".damaged-2"), std::string::npos) << err;
    EXPECT_TRUE(exists(path + ".damaged-1"));
    EXPECT_TRUE(exists(path + ".damaged-2"));
}

TEST(SqliteStore, UnusablePlaceGivesNullAndOneLine) {
    TempFolder dir;
    // Runs as root too: a plain file where a folder should be defeats any permission.
    writeBytes(dir.file("blocker"), {'x'});
    // "blocker" is a plain file, so neither a store nor a folder can be made below it, and
    // dir.path() names a folder where a file is needed.
    const std::string paths[] = {dir.file("blocker/settings.db"), dir.file("blocker/deeper/settings.db"), dir.path(),
                                 ""};
    for (const auto& path : paths) {
        SCOPED_TRACE(path);
        auto [store, err] = openCapturing(path);
        EXPECT_EQ(store, nullptr);
        EXPECT_EQ(lineCount(err), 1) << err;
        EXPECT_NE(err.find("\"" + path + "\""), std::string::npos) << err;
    }
    // The refused opens must not have replaced or emptied the file that stood in their way.
    EXPECT_EQ(readBytes(dir.file("blocker")), std::vector<char>{'x'});
}

// Another process holding the write lock must neither stall the frame loop nor lose the value.
TEST(SqliteStore, WriteWhileTheLockIsHeldIsKeptInMemoryAndRetried) {
    TempFolder dir;
    std::string path = dir.file("settings.db");
    auto store = openSqliteStore(path);
    ASSERT_NE(store, nullptr);
    store->setInt("LevelRateCount", 1);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

    const auto started = std::chrono::steady_clock::now();
    testing::internal::CaptureStderr();
    store->setInt("LevelRateCount", 2);
    store->setBool("Level_Lock_3", true);
    store->flush();
    const std::string err = testing::internal::GetCapturedStderr();
    // The limit covers two writes and a flush together, so even a short wait for the lock in each
    // would show: three waits of 200 ms make 600 ms and fail.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(500));
    EXPECT_EQ(lineCount(err), 1) << err;  // said once, not per write
    EXPECT_EQ(store->unwritten(), 2u);
    EXPECT_EQ(store->getInt("LevelRateCount"), 2);
    EXPECT_TRUE(store->getBool("Level_Lock_3"));
    const auto entries = store->entries();
    // The file holds LevelRateCount as 1 while memory holds it as 2 along with Level_Lock_3.
    // entries() merges them by key, which gives 2 entries and not 3.
    EXPECT_EQ(entries.size(), 2u);

    ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    store->flush();
    EXPECT_EQ(store->unwritten(), 0u);
    store.reset();
    auto again = openSqliteStore(path);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->getInt("LevelRateCount"), 2);
    EXPECT_TRUE(again->getBool("Level_Lock_3"));
}

// A sound database that is not ours, or one held by another writer, is left where it is.
TEST(SqliteStore, ForeignOrBusyDatabaseIsNotSetAside) {
    // The second setup leaves its exclusive transaction open for as long as `other` lives, so the
    // store cannot even read the file to find out whose it is.
    const char* setups[] = {
        "CREATE TABLE settings (name TEXT, colour TEXT); INSERT INTO settings VALUES ('veil', 'red');",
        "CREATE TABLE t (x); BEGIN EXCLUSIVE; INSERT INTO t VALUES (1);",
    };
    for (const char* sql : setups) {
        SCOPED_TRACE(sql);
        TempFolder dir;
        std::string path = dir.file("settings.db");
        sqlite3* other = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(other, sql, nullptr, nullptr, nullptr), SQLITE_OK);
        auto [store, err] = openCapturing(path);
        EXPECT_EQ(store, nullptr);
        EXPECT_EQ(lineCount(err), 1) << err;
        EXPECT_EQ(err.find("damaged"), std::string::npos) << err;
        EXPECT_FALSE(exists(path + ".damaged-1"));
        // Closed only after the checks, since closing rolls back an open transaction and frees the
        // lock that this case depends on.
        sqlite3_close(other);
    }
}

// Returns -1 when the file cannot be opened or read, which differs from the 0 SQLite reports for a
// database without a mark. The read-only flag keeps the look from creating or changing the file.
int64_t applicationIdOf(const std::string& path) {
    sqlite3* db = nullptr;
    int64_t id = -1;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA application_id", -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW)
            id = sqlite3_column_int64(stmt, 0);
        sqlite3_finalize(stmt);
    }
    // Outside the `if` because sqlite3_open_v2() usually hands back a connection even when it
    // fails, and that has to be closed too.
    sqlite3_close(db);
    return id;
}

// Another program's database is refused before anything is written: no table, no journal mode, no mode change.
TEST(SqliteStore, AnotherProgramsDatabaseIsLeftByteForByte) {
    // Three ways of being foreign: no settings table, a settings table with other columns, and the
    // right table under a mark that is not ours.
    const char* setups[] = {
        "CREATE TABLE scores (player TEXT, points INTEGER); INSERT INTO scores VALUES ('ann', 12);",
        "CREATE TABLE settings (name TEXT, colour TEXT); INSERT INTO settings VALUES ('veil', 'red');",
        // Our very table, but marked by someone else.
        ("PRAGMA application_id = 7; CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, "
         "value) WITHOUT ROWID;"),
    };
    for (const char* sql : setups) {
        SCOPED_TRACE(sql);
        TempFolder dir;
        std::string path = dir.file("other.db");
        sqlite3* other = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(other, sql, nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(other);
        // A mode looser than the store allows for its own files, so tightening it before the file
        // is recognised as foreign would show below.
        ASSERT_EQ(chmod(path.c_str(), 0644), 0);
        const std::vector<char> before = readBytes(path);

        auto [store, err] = openCapturing(path);
        EXPECT_EQ(store, nullptr);
        EXPECT_EQ(lineCount(err), 1) << err;
        EXPECT_NE(err.find("another program's database"), std::string::npos) << err;
        EXPECT_EQ(readBytes(path), before);
        EXPECT_EQ(modeOf(path), 0644u);
        EXPECT_FALSE(exists(path + "-wal"));
        EXPECT_FALSE(exists(path + ".damaged-1"));
    }
}

// A new store is marked as ours; a store made before the mark keeps its values and gets marked.
TEST(SqliteStore, OurStoreCarriesTheMark) {
    TempFolder dir;
    std::string fresh = dir.file("fresh.db");
    openSqliteStore(fresh)->setInt("LevelRateCount", 1);
    EXPECT_EQ(applicationIdOf(fresh), engine::storefile::kApplicationId);

    std::string old = dir.file("old.db");
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(old.c_str(), &db), SQLITE_OK);
    // Spelled out in SQL because openSqliteStore() would set the mark at once. The table matches
    // the one marked 7 in the test above; here the id is still unset, and that alone makes the
    // store adopt the file. The row's type 0 is read back as a bool.
    ASSERT_EQ(sqlite3_exec(db,
                           "CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, "
                           "value) WITHOUT ROWID; INSERT INTO settings VALUES ('Level_Lock_2', 0, 1);",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    auto store = openSqliteStore(old);
    ASSERT_NE(store, nullptr);
    EXPECT_TRUE(store->getBool("Level_Lock_2"));
    // The store is closed first, so that the mark is in the main file when a separate read-only
    // connection looks for it.
    store.reset();
    EXPECT_EQ(applicationIdOf(old), engine::storefile::kApplicationId);
}

TEST(SqliteStore, DefaultPathFollowsXdgThenHome) {
    struct Case {
        const char* xdg;
        const char* home;
        const char* appFolder;
        std::string expected;
    };
    // A relative XDG_DATA_HOME is ignored, as the XDG base directory specification asks, so
    // "relative/xdg" falls back to .local/share under HOME.
    const Case cases[] = {
        {"/data/xdg", "/home/u", "bride", "/data/xdg/bride/settings.db"},
        {nullptr, "/home/u", "bride", "/home/u/.local/share/bride/settings.db"},
        {"", "/home/u", "bride", "/home/u/.local/share/bride/settings.db"},
        {"relative/xdg", "/home/u", "bride", "/home/u/.local/share/bride/settings.db"},
        // The folder is the host's, never one the engine knows.
        {"/data/xdg", "/home/u", "other_game", "/data/xdg/other_game/settings.db"},
        {nullptr, "/home/u", "other_game", "/home/u/.local/share/other_game/settings.db"},
    };
    // Copied into strings because the pointer from getenv() may no longer be valid after setenv().
    // `hadXdg` remembers whether the variable existed, since the copy alone cannot tell unset from
    // empty.
    std::string savedXdg = getenv("XDG_DATA_HOME") ? getenv("XDG_DATA_HOME") : "";
    bool hadXdg = getenv("XDG_DATA_HOME") != nullptr;
    std::string savedHome = getenv("HOME") ? getenv("HOME") : "";
    for (const auto& c : cases) {
        if (c.xdg)
            setenv("XDG_DATA_HOME", c.xdg, 1);
        else
            unsetenv("XDG_DATA_HOME");
        setenv("HOME", c.home, 1);
        // EXPECT and not ASSERT: a failing case must not leave the function before the
        // environment, which the whole process shares, is put back below.
        EXPECT_EQ(engine::defaultStorePath(c.appFolder), c.expected) << (c.xdg ? c.xdg : "(unset)");
    }
    if (hadXdg)
        setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
    setenv("HOME", savedHome.c_str(), 1);
}
