// A process killed at any store write of the first start must leave a settings file on which the next
// start gives the free items as free and the locked ones as locked: the first launch's defaults are in
// the file all together or not at all, and a start on a file without them writes them again.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <set>

#include "game/app/GameFixture.h"

namespace {

// The writes a start made, and where its outermost batches began and ended (write numbers from 1).
struct Noted {
    int writes = 0;
    std::vector<int> batchStarts, batchEnds;

    // The kill points that tell every case apart: each write outside a batch; the first, a middle and
    // the last write of each batch; and the moment after each batch. (true: after the batch ending there.)
    std::vector<std::pair<int, bool>> killPoints() const {
        std::set<int> inBatch;
        std::vector<std::pair<int, bool>> points;
        for (size_t b = 0; b < batchStarts.size(); ++b) {
            const int first = batchStarts[b], last = batchEnds[b];
            if (last < first) continue;
            for (int k = first; k <= last; ++k) inBatch.insert(k);
            for (int k : std::set<int>{first, (first + last) / 2, last}) points.push_back({k, false});
            points.push_back({last, true});
        }
        for (int k = 1; k <= writes; ++k)
            if (!inBatch.count(k)) points.push_back({k, false});
        return points;
    }
};

// Passes everything to another store, noting its writes and batches, and kills the process right after
// the write numbered `killAt` (or, with `afterBatch`, right after the batch that ends with that write).
class KillingStore : public engine::SettingsStore {
public:
    KillingStore(std::unique_ptr<engine::SettingsStore> inner, Noted& noted, int killAt = -1, bool afterBatch = false)
        : inner_(std::move(inner)), noted_(noted), killAt_(killAt), afterBatch_(afterBatch) {}
    bool getBool(const std::string& k) const override { return inner_->getBool(k); }
    int32_t getInt(const std::string& k) const override { return inner_->getInt(k); }
    double getFloat(const std::string& k) const override { return inner_->getFloat(k); }
    std::string getString(const std::string& k) const override { return inner_->getString(k); }
    void setBool(const std::string& k, bool v) override { inner_->setBool(k, v), wrote(); }
    void setInt(const std::string& k, int32_t v) override { inner_->setInt(k, v), wrote(); }
    void setFloat(const std::string& k, double v) override { inner_->setFloat(k, v), wrote(); }
    void setString(const std::string& k, const std::string& v) override { inner_->setString(k, v), wrote(); }
    bool has(const std::string& k) const override { return inner_->has(k); }
    std::vector<std::pair<std::string, engine::SettingValue>> entries() const override { return inner_->entries(); }
    void flush() override { inner_->flush(); }
    void beginBatch() override {
        if (depth_++ == 0) noted_.batchStarts.push_back(noted_.writes + 1);
        inner_->beginBatch();
    }
    bool endBatch(bool commit) override {
        const bool ok = inner_->endBatch(commit);
        if (--depth_ == 0) {
            noted_.batchEnds.push_back(noted_.writes);
            if (afterBatch_ && noted_.writes == killAt_) raise(SIGKILL);
        }
        return ok;
    }

private:
    void wrote() {
        if (++noted_.writes == killAt_ && !afterBatch_) raise(SIGKILL);
    }
    std::unique_ptr<engine::SettingsStore> inner_;
    Noted& noted_;
    int killAt_;
    bool afterBatch_;
    int depth_ = 0;
};

std::string itemKey(const char* pattern, int c, int i) {
    char buf[64];
    std::snprintf(buf, sizeof buf, pattern, c, i);
    return buf;
}

class FirstLaunchKillTest : public GameFixture {
protected:
    void TearDown() override {
        GameFixture::TearDown();
        std::filesystem::remove_all(dir_);
    }

    // What one first start (with the ad sequences built, if asked) writes, on a store in memory.
    Noted countedFirstStart(bool withAds = false) {
        Noted noted;
        freshDirector(std::make_unique<KillingStore>(engine::makeMemoryStore(), noted));
        start();
        if (withAds) AdNetwork::getInstance()->InitAllAdSdk();
        freshDirector(engine::makeMemoryStore());
        return noted;
    }

    std::string path() const { return (dir_ / "settings.db").string(); }

    // A first start in a child on a fresh settings file, killed at `point`.
    void killedFirstStart(std::pair<int, bool> point, bool withAds = false) {
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            auto file = engine::openSqliteStore(path());
            if (!file) _exit(4);
            Noted noted;
            freshDirector(std::make_unique<KillingStore>(std::move(file), noted, point.first, point.second));
            GameApp child;
            child.applicationDidFinishLaunching();
            if (withAds) AdNetwork::getInstance()->InitAllAdSdk();
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "child was not killed at " << describe(point);
    }

    // The next start on what the killed run left in the file.
    void restartOnFile() {
        auto file = engine::openSqliteStore(path());
        ASSERT_NE(file, nullptr);
        freshDirector(std::move(file));
        start();
    }

    static std::string describe(std::pair<int, bool> point) {
        return (point.second ? "the end of the batch at write " : "write ") + std::to_string(point.first);
    }

    std::filesystem::path dir_ =
        std::filesystem::temp_directory_path() / ("bride_kill_test_" + std::to_string(::getpid()));
};

// The item and level keys of the first launch.
std::vector<std::string> firstLaunchLockKeys() {
    std::vector<std::string> keys;
    for (int c = 1; c <= 16; ++c) {
        for (int i = 1; i <= 16; ++i)
            for (const char* p : {"Makeup_Ad_%d_%d", "Dressup_Ad_%d_%d", "Garment_Ad_%d_%d"})
                keys.push_back(itemKey(p, c, i));
        keys.push_back(itemKey("Level_Lock_%d", c, 0));
    }
    return keys;
}

}  // namespace

TEST_F(FirstLaunchKillTest, KilledAtAnyWriteTheFileHoldsAllDefaultsOrNoneAndTheNextStartGivesTheFreeItems) {
    const Noted counted = countedFirstStart();
    ASSERT_GT(counted.writes, 16 * 49);
    const auto points = counted.killPoints();
    ASSERT_GE(points.size(), 4u);
    const auto lockKeys = firstLaunchLockKeys();
    for (const auto& point : points) {
        SCOPED_TRACE("killed at " + describe(point));
        killedFirstStart(point);
        {
            auto left = engine::openSqliteStore(path());
            ASSERT_NE(left, nullptr);
            size_t held = 0;
            for (const auto& key : lockKeys) held += left->has(key);
            EXPECT_TRUE(held == 0 || held == lockKeys.size()) << held << " of the first launch's keys";
            EXPECT_EQ(left->has("isGameLaunchFirstTime1"), held != 0);
        }
        restartOnFile();
        int wrong = 0;
        for (const auto& key : lockKeys) {
            const bool free = key.rfind("Level_Lock_", 0) != 0 && std::stoi(key.substr(key.rfind('_') + 1)) <= 5;
            wrong += store().getBool(key) != free;
        }
        EXPECT_EQ(wrong, 0);
        EXPECT_TRUE(store().getBool("isGameLaunchFirstTime1"));
        EXPECT_FLOAT_EQ(MusicSound, 0.1f);
        if (HasFailure()) break;
    }
}

TEST_F(FirstLaunchKillTest, KilledWhileTheDefaultAdSequencesAreWrittenTheNextStartHasThemWhole) {
    const int before = countedFirstStart().writes;
    const int total = countedFirstStart(true).writes;
    ASSERT_GT(total, before + 3 * 5);
    const std::vector<std::string> fullDefaults = {"APPLOVIN", "UNITY", "FACEBOOK", "IRONSOURCE", "STARTAPP"};
    for (int k = before + 1; k <= total; ++k) {
        SCOPED_TRACE("killed at write " + std::to_string(k));
        killedFirstStart({k, false}, true);
        restartOnFile();
        AdNetwork::getInstance()->InitAllAdSdk();
        EXPECT_EQ(BannerAd.size(), 4u);
        EXPECT_EQ(FullAd, fullDefaults);
        EXPECT_EQ(RewardAd.size(), 5u);
        if (HasFailure()) break;
    }
}
