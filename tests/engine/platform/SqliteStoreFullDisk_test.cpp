// The store on a full disk: a small file system of its own (tmpfs), so it needs root and skips without.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "TempFolder.h"
#include "platform/SettingsStore.h"

namespace {

// A tmpfs of `kib` KiB mounted on a fresh folder, and a file that takes up all the room left in it.
class SmallDisk {
public:
    explicit SmallDisk(int kib) {
        const std::string options = "size=" + std::to_string(kib) + "k,mode=0700";
        mounted_ = geteuid() == 0 && mount("tmpfs", dir_.path().c_str(), "tmpfs", 0, options.c_str()) == 0;
    }
    ~SmallDisk() {
        if (mounted_) umount2(dir_.path().c_str(), MNT_DETACH);
    }
    bool mounted() const { return mounted_; }
    std::string file(const std::string& name) const { return dir_.file(name); }

    // Writes the filler until the disk is full, then frees `leaveKib` KiB of it.
    void fill(int leaveKib = 0) {
        const int fd = open(file("filler").c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
        const std::vector<char> block(4096, 'f');
        while (write(fd, block.data(), block.size()) > 0) {
        }
        const off_t size = lseek(fd, 0, SEEK_END);
        if (ftruncate(fd, size > leaveKib * 1024 ? size - leaveKib * 1024 : 0) != 0) ADD_FAILURE() << "ftruncate";
        close(fd);
    }
    void makeRoom() { unlink(file("filler").c_str()); }

private:
    TempFolder dir_;
    bool mounted_ = false;
};

// What a connection of another process would read for `key` ("" when absent).
std::string inTheFile(const std::string& path, const std::string& key) {
    sqlite3* db = nullptr;
    std::string value;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT value FROM settings WHERE key = ?1", -1, &stmt, nullptr) == SQLITE_OK) {
            sqlite3_bind_text(stmt, 1, key.c_str(), -1, SQLITE_STATIC);
            if (sqlite3_step(stmt) == SQLITE_ROW) value = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        }
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return value;
}

}  // namespace

// With no room for the shared memory the store is still played with the player's values, and what the
// game writes meanwhile reaches the file once there is room.
TEST(SqliteStoreFullDisk, IntactStoreIsPlayedAndWrittenOnceThereIsRoom) {
    SmallDisk disk(512);
    if (!disk.mounted()) GTEST_SKIP() << "needs root to mount a small tmpfs";
    const std::string path = disk.file("settings.db");
    {
        auto store = engine::openSqliteStore(path);
        ASSERT_NE(store, nullptr);
        store->setBool("Level_Lock_2", true);
        store->setInt("LevelRateCount", 2);
    }
    disk.fill();
    testing::internal::CaptureStderr();
    auto store = engine::openSqliteStore(path);
    const std::string err = testing::internal::GetCapturedStderr();
    ASSERT_NE(store, nullptr) << err;
    EXPECT_TRUE(store->getBool("Level_Lock_2"));
    EXPECT_EQ(store->getInt("LevelRateCount"), 2);

    testing::internal::CaptureStderr();
    store->setBool("Level_Lock_3", true);
    testing::internal::GetCapturedStderr();
    EXPECT_TRUE(store->getBool("Level_Lock_3"));
    EXPECT_EQ(store->unwritten(), 1u);

    disk.makeRoom();
    store->setInt("LevelRateCount", 3);
    EXPECT_EQ(store->unwritten(), 0u);
    store.reset();
    auto again = engine::openSqliteStore(path);
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->getBool("Level_Lock_3"));
    EXPECT_EQ(again->getInt("LevelRateCount"), 3);
}

// A batch too big for the room left waits on its own; the small writes after it still reach the file.
TEST(SqliteStoreFullDisk, BatchTooBigForTheRoomLeftDoesNotKeepSmallWritesOut) {
    SmallDisk disk(1024);
    if (!disk.mounted()) GTEST_SKIP() << "needs root to mount a small tmpfs";
    const std::string path = disk.file("settings.db");
    auto store = engine::openSqliteStore(path);
    ASSERT_NE(store, nullptr);
    store->setString("nextAdmobTime", "0");
    disk.fill(64);

    testing::internal::CaptureStderr();
    {
        engine::SettingsBatch batch(*store);
        for (int i = 0; i < 200; ++i) store->setString("Makeup_Ad_" + std::to_string(i), std::string(2000, 'm'));
        EXPECT_FALSE(batch.commit());
    }
    store->setString("nextAdmobTime", "1767272400000");
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(store->unwritten(), 200u);
    EXPECT_EQ(inTheFile(path, "nextAdmobTime"), "1767272400000");
    EXPECT_EQ(inTheFile(path, "Makeup_Ad_0"), "");

    disk.makeRoom();
    store->flush();
    EXPECT_EQ(store->unwritten(), 0u);
    EXPECT_EQ(inTheFile(path, "Makeup_Ad_199"), std::string(2000, 'm'));
    EXPECT_EQ(inTheFile(path, "nextAdmobTime"), "1767272400000");
}

// With no room at all, the log's own room is used again once it is folded into the file: a setting the
// file already holds is still saved.
TEST(SqliteStoreFullDisk, SettingsAreStillSavedWithNoRoomLeft) {
    SmallDisk disk(1024);
    if (!disk.mounted()) GTEST_SKIP() << "needs root to mount a small tmpfs";
    const std::string path = disk.file("settings.db");
    for (int level = 1; level <= 16; ++level)
        engine::openSqliteStore(path)->setBool("Level_Lock_" + std::to_string(level), false);
    auto store = engine::openSqliteStore(path);
    ASSERT_NE(store, nullptr);
    store->setBool("Level_Lock_1", true);
    disk.fill();
    testing::internal::CaptureStderr();
    for (int level = 2; level <= 8; ++level) store->setBool("Level_Lock_" + std::to_string(level), true);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(store->unwritten(), 0u) << err;
    EXPECT_EQ(inTheFile(path, "Level_Lock_8"), "1");
}
