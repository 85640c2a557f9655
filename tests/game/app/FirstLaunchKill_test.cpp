// A process killed at any store write of the first launch must leave a store on which the next start
// gives the free items as free and the locked ones as locked.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <filesystem>

#include "game/app/GameFixture.h"

namespace {

// A store in memory that also appends every write to a journal file with write(2), so that what a
// killed process had written is exactly the journal; kills the process right after the k-th write.
class KillingStore : public engine::SettingsStore {
public:
    KillingStore(int journalFd, int killAfter) : fd_(journalFd), killAfter_(killAfter) {}
    bool getBool(const std::string& k) const override { return inner_->getBool(k); }
    int32_t getInt(const std::string& k) const override { return inner_->getInt(k); }
    double getFloat(const std::string& k) const override { return inner_->getFloat(k); }
    std::string getString(const std::string& k) const override { return inner_->getString(k); }
    void setBool(const std::string& k, bool v) override { inner_->setBool(k, v), wrote(k, 'b', v ? "1" : "0"); }
    void setInt(const std::string& k, int32_t v) override { inner_->setInt(k, v), wrote(k, 'i', std::to_string(v)); }
    void setFloat(const std::string& k, double v) override { inner_->setFloat(k, v), wrote(k, 'f', hex(v)); }
    void setString(const std::string& k, const std::string& v) override { inner_->setString(k, v), wrote(k, 's', v); }
    bool has(const std::string& k) const override { return inner_->has(k); }
    std::vector<std::pair<std::string, engine::SettingValue>> entries() const override { return inner_->entries(); }
    int writes() const { return writes_; }

    // The store a journal describes.
    static std::unique_ptr<engine::SettingsStore> replay(const std::string& path) {
        auto out = engine::makeMemoryStore();
        std::ifstream in(path);
        std::string key, type, value;
        while (std::getline(in, key, '\t') && std::getline(in, type, '\t') && std::getline(in, value)) {
            if (type == "b") out->setBool(key, value == "1");
            if (type == "i") out->setInt(key, std::stoi(value));
            if (type == "f") out->setFloat(key, std::strtod(value.c_str(), nullptr));
            if (type == "s") out->setString(key, value);
        }
        return out;
    }

private:
    static std::string hex(double v) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%a", v);
        return buf;
    }
    void wrote(const std::string& key, char type, const std::string& value) {
        if (fd_ >= 0) {
            const std::string line = key + "\t" + type + "\t" + value + "\n";
            if (::write(fd_, line.data(), line.size()) != ssize_t(line.size())) _exit(3);
        }
        if (++writes_ == killAfter_) raise(SIGKILL);
    }
    std::unique_ptr<engine::SettingsStore> inner_ = engine::makeMemoryStore();
    int fd_;
    int killAfter_;
    int writes_ = 0;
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

    // How many writes one first start makes (with the ad sequences built, if asked).
    int writesOfFirstStart(bool withAds = false) {
        auto counting = std::make_unique<KillingStore>(-1, -1);
        KillingStore* raw = counting.get();
        freshDirector(std::move(counting));
        start();
        if (withAds) AdNetwork::getInstance()->InitAllAdSdk();
        return raw->writes();
    }

    // Runs a first start in a child on `path` that is killed after `k` writes.
    void killedFirstStart(const std::string& path, int k, bool withAds = false) {
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            if (fd < 0) _exit(4);
            freshDirector(std::make_unique<KillingStore>(fd, k));
            GameApp child;
            child.applicationDidFinishLaunching();
            if (withAds) AdNetwork::getInstance()->InitAllAdSdk();
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child was not killed at write " << k;
    }

    // The next start on what the killed run left.
    void restartOnJournal(const std::string& path) {
        freshDirector(KillingStore::replay(path));
        start();
    }

    // The next start on what the killed run left, checked for every item and level key.
    void expectFreeItemsAfterRestart(const std::string& path, int k) {
        restartOnJournal(path);
        int wrong = 0;
        for (int c = 1; c <= 16; ++c) {
            for (int i = 1; i <= 16; ++i)
                for (const char* p : {"Makeup_Ad_%d_%d", "Dressup_Ad_%d_%d", "Garment_Ad_%d_%d"})
                    wrong += store().getBool(itemKey(p, c, i)) != (i <= 5);
            wrong += store().getBool(itemKey("Level_Lock_%d", c, 0));
        }
        EXPECT_EQ(wrong, 0) << "after a kill at write " << k;
        EXPECT_TRUE(store().getBool("isGameLaunchFirstTime1"));
        EXPECT_FLOAT_EQ(MusicSound, 0.1f) << "after a kill at write " << k;
    }

    std::filesystem::path dir_ =
        std::filesystem::temp_directory_path() / ("bride_kill_test_" + std::to_string(::getpid()));
};

}  // namespace

TEST_F(FirstLaunchKillTest, KilledAtAnyWriteTheNextStartGivesTheFreeItems) {
    std::filesystem::create_directories(dir_);
    const int total = writesOfFirstStart();
    ASSERT_GT(total, 16 * 49);
    for (int k = 1; k <= total; ++k) {
        const std::string path = (dir_ / "journal").string();
        killedFirstStart(path, k);
        expectFreeItemsAfterRestart(path, k);
        if (HasFailure()) break;
    }
}

TEST_F(FirstLaunchKillTest, KilledWhileTheDefaultAdSequencesAreWrittenTheNextStartHasThemWhole) {
    std::filesystem::create_directories(dir_);
    const int before = writesOfFirstStart();
    const int total = writesOfFirstStart(true);
    ASSERT_GT(total, before + 3 * 5);
    const std::vector<std::string> fullDefaults = {"APPLOVIN", "UNITY", "FACEBOOK", "IRONSOURCE", "STARTAPP"};
    for (int k = before + 1; k <= total; ++k) {
        const std::string path = (dir_ / "journal").string();
        killedFirstStart(path, k, true);
        restartOnJournal(path);
        AdNetwork::getInstance()->InitAllAdSdk();
        EXPECT_EQ(BannerAd.size(), 4u) << "after a kill at write " << k;
        EXPECT_EQ(FullAd, fullDefaults) << "after a kill at write " << k;
        EXPECT_EQ(RewardAd.size(), 5u) << "after a kill at write " << k;
        if (HasFailure()) break;
    }
}
