// The store as other processes see it while the game runs.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <sstream>

#include "TempFolder.h"
#include "platform/SettingsStore.h"

namespace {

// A process forked before the store opens, so that it shares none of SQLite's per-process lock state
// (as another program would); it runs `work` when run() asks and exits with what `work` returns.
class OtherProcess {
public:
    explicit OtherProcess(std::function<int()> work) {
        int fds[2];
        if (pipe(fds) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            close(fds[1]);
            char go = 0;
            _exit(read(fds[0], &go, 1) == 1 ? work() : 99);
        }
        close(fds[0]);
        go_ = fds[1];
    }
    ~OtherProcess() {
        if (go_ >= 0) close(go_);
        if (pid_ > 0) waitpid(pid_, nullptr, 0);
    }
    OtherProcess(const OtherProcess&) = delete;
    OtherProcess& operator=(const OtherProcess&) = delete;

    // The child's exit status, or -1 when it did not exit by itself.
    int run() {
        if (pid_ <= 0 || go_ < 0) return -1;
        const char go = 1;
        if (write(go_, &go, 1) != 1) return -1;
        int status = 0;
        const pid_t done = waitpid(pid_, &status, 0);
        pid_ = -1;
        return done > 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    pid_t pid_ = -1;
    int go_ = -1;
};

ino_t inodeOf(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

// How many POSIX locks /proc/locks lists for this process on the file at `path`.
int locksHeldOn(const std::string& path) {
    struct stat st;
    if (stat(path.c_str(), &st) != 0) return 0;
    std::ifstream locks("/proc/locks");
    std::string line;
    int held = 0;
    // Built up by appending: gcc 12 warns wrongly (-Wrestrict) about "x" + std::to_string(...).
    std::string pid(" "), inode(":");
    pid.append(std::to_string(getpid())).append(" ");
    inode.append(std::to_string(st.st_ino)).append(" ");
    while (std::getline(locks, line)) {
        if (line.find("POSIX") != std::string::npos && line.find(pid) != std::string::npos &&
            line.find(inode) != std::string::npos)
            ++held;
    }
    return held;
}

// Opens the store the way the sqlite3 shell does, reads every row, and closes: 0 when it read `rows` rows.
int readAndClose(const std::string& path, int rows) {
    sqlite3* db = nullptr;
    int found = -1;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT count(*) FROM settings", -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW)
            found = sqlite3_column_int(stmt, 0);
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return found == rows ? 0 : 1;
}

}  // namespace

// The running game holds SQLite's locks on the store and its shared memory, so another program's
// connection knows it is not alone: closing it neither folds the log in nor deletes the live one.
TEST(SqliteStoreProcesses, ReaderInAnotherProcessLeavesTheRunningGamesLogAlone) {
    TempFolder dir;
    const std::string path = dir.file("settings.db");
    OtherProcess reader([&] { return readAndClose(path, 2); });
    auto store = engine::openSqliteStore(path);
    ASSERT_NE(store, nullptr);
    store->setBool("Level_Lock_2", true);
    store->setInt("LevelRateCount", 1);
    const ino_t log = inodeOf(path + "-wal");
    ASSERT_NE(log, 0u);
    EXPECT_GT(locksHeldOn(path), 0);
    EXPECT_GT(locksHeldOn(path + "-shm"), 0);

    EXPECT_EQ(reader.run(), 0);
    EXPECT_EQ(inodeOf(path + "-wal"), log);
    store->setBool("Level_Lock_3", true);
    store.reset();
    auto again = engine::openSqliteStore(path);
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->getBool("Level_Lock_3"));
}

// A second store on the same file in this process (a test's look at the file, a phone's second start)
// must not take the first one's locks away by opening and closing the file itself.
TEST(SqliteStoreProcesses, SecondOpenInTheSameProcessKeepsTheFirstOnesLocks) {
    TempFolder dir;
    const std::string path = dir.file("settings.db");
    auto store = engine::openSqliteStore(path);
    ASSERT_NE(store, nullptr);
    store->setInt("LevelRateCount", 1);
    ASSERT_GT(locksHeldOn(path), 0);
    EXPECT_EQ(engine::openSqliteStore(path)->getInt("LevelRateCount"), 1);
    // How many ranges SQLite holds at a given moment varies with what it is doing; losing them all is the fault.
    EXPECT_GT(locksHeldOn(path), 0);
}
