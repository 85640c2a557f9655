/*
 * Checks how calls from the host enter the game by name through invokeHostCallback. A call whose
 * name or arguments do not fit is refused at once; an accepted action waits in the director's main
 * queue until the next frame runs it on the main thread. Callbacks that return a string bypass the
 * queue and answer during the call. The tests therefore run a frame before they look at an
 * action's effect.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <thread>

#include "app/HostCallbacks.h"
#include "game/app/GameFixture.h"

namespace {

// Records the thread of every write.
class ThreadRecordingStore : public engine::SettingsStore {
public:
    // Wraps a memory store and notes the calling thread in a vector the test owns, which must
    // outlive the writes. Reads and batch calls are passed on without a note, so the vector's size
    // is the number of single writes.
    explicit ThreadRecordingStore(std::vector<std::thread::id>* threads) : threads_(threads) {}
    bool getBool(const std::string& k) const override { return inner_->getBool(k); }
    int32_t getInt(const std::string& k) const override { return inner_->getInt(k); }
    double getFloat(const std::string& k) const override { return inner_->getFloat(k); }
    std::string getString(const std::string& k) const override { return inner_->getString(k); }
    // The comma operator records the thread first and then forwards the write, in one statement.
    void setBool(const std::string& k, bool v) override { note(), inner_->setBool(k, v); }
    void setInt(const std::string& k, int32_t v) override { note(), inner_->setInt(k, v); }
    void setFloat(const std::string& k, double v) override { note(), inner_->setFloat(k, v); }
    void setString(const std::string& k, const std::string& v) override { note(), inner_->setString(k, v); }
    bool has(const std::string& k) const override { return inner_->has(k); }
    std::vector<std::pair<std::string, engine::SettingValue>> entries() const override { return inner_->entries(); }
    void beginBatch() override { inner_->beginBatch(); }
    bool endBatch(bool commit) override { return inner_->endBatch(commit); }

private:
    // Takes no lock, so writes from different threads must not overlap.
    void note() { threads_->push_back(std::this_thread::get_id()); }
    std::unique_ptr<engine::SettingsStore> inner_ = engine::makeMemoryStore();
    std::vector<std::thread::id>* threads_;
};

// These tests never call start(), so no defaults are written and the store and globals hold just
// what a test puts there.
class HostCallbacksTest : public GameFixture {};

}  // namespace

TEST_F(HostCallbacksTest, CallbackFromAnotherThreadIsAppliedOnTheMainThreadNextFrame) {
    std::vector<std::thread::id> writers;
    freshDirector(std::make_unique<ThreadRecordingStore>(&writers));
    bool accepted = false;
    std::thread other([&] { accepted = invokeHostCallback("rewardAdShowDone", {}); });
    // The join orders the other thread's work before the checks below, which is why accepted and
    // writers need no atomics or lock. The call has returned by then, yet nothing is written until
    // a frame runs.
    other.join();
    EXPECT_TRUE(accepted);
    EXPECT_FALSE(store().getBool("IsVideoComplated"));
    EXPECT_TRUE(writers.empty());
    frames(1);
    EXPECT_TRUE(store().getBool("IsVideoComplated"));
    ASSERT_EQ(writers.size(), 1u);
    EXPECT_EQ(writers[0], std::this_thread::get_id());
}

TEST_F(HostCallbacksTest, UnknownNamesAndArgumentsThatDoNotFitAreRefused) {
    struct Case {
        const char* name;
        HostArgs args;
        bool accepted;
    };
    // Refused are an unknown name, a missing or surplus argument, a string or bool where a number
    // belongs, and NaN. Integers and doubles may stand in for each other, and 1e300 is accepted
    // because it is finite, however large.
    const Case cases[] = {
        {"noSuchCallback", {}, false},
        {"bannerAdScaleGet", {int32_t(1)}, false},
        {"bannerAdScaleGet", {int32_t(1), std::string("tall")}, false},
        {"admobAdReceive", {true}, false},
        {"admobAdReceive", {std::nan("")}, false},
        {"bannerAdScaleGet", {1e300, 50.0}, true},
        {"rewardAdShowDone", {int32_t(1)}, false},
        {"bannerAdScaleGet", {int32_t(1), 90.0}, true},
        {"bannerAdScaleGet", {1.0, int32_t(90)}, true},
        {"admobAdReceive", {int32_t(1)}, true},
        {"soundOff", {}, true},
    };
    for (const Case& c : cases) EXPECT_EQ(invokeHostCallback(c.name, c.args), c.accepted) << c.name;
    // Five of the eleven cases are accepted, and each leaves one task; a refused call must leave
    // none. The frame below then runs those tasks, the one with 1e300 included.
    EXPECT_EQ(engine::Director::get().mainQueue().pending(), 5u);
    frames(1);
}

TEST_F(HostCallbacksTest, EveryCallbackOfTheHostIsListed) {
    // The comparison covers order too: names are sorted by character code, so adView comes before
    // admob because V sorts before m. Spellings such as Faild and Anroid are part of the names the
    // host calls.
    const std::vector<std::string> expected = {"adViewDidDismissScreen",
                                               "adViewWillPresentScreen",
                                               "admobAdReceive",
                                               "applovinIdSet",
                                               "bannerAdNotShow",
                                               "bannerAdScaleFaild",
                                               "bannerAdScaleGet",
                                               "firebaseid",
                                               "firebasename",
                                               "firebasetype",
                                               "fulladCloseAnroid",
                                               "ironSourceIdSet",
                                               "openadCloseAnroid",
                                               "rewardAdShowDone",
                                               "rewardAdShowFailed",
                                               "soundOff",
                                               "soundOn",
                                               "startAppIdSet"};
    EXPECT_EQ(hostCallbackNames(), expected);
}

TEST_F(HostCallbacksTest, AnalyticsStringsAreEmptyAndAnsweredAtOnce) {
    for (const char* name : {"firebaseid", "firebasename", "firebasetype"}) {
        HostValue answer;
        ASSERT_TRUE(invokeHostCallback(name, {}, answer));
        // Stops the test here on a wrong type, since std::get would otherwise throw.
        ASSERT_TRUE(std::holds_alternative<std::string>(answer)) << name;
        EXPECT_EQ(std::get<std::string>(answer), "");
    }
    // For these three the type of the answer is checked, not its content.
    for (const char* name : {"applovinIdSet", "startAppIdSet", "ironSourceIdSet"}) {
        HostValue answer;
        ASSERT_TRUE(invokeHostCallback(name, {}, answer));
        EXPECT_TRUE(std::holds_alternative<std::string>(answer)) << name;
    }
    // Six calls have been answered and no frame has run, so an empty queue shows that none of them
    // was deferred.
    EXPECT_EQ(engine::Director::get().mainQueue().pending(), 0u);
}

TEST_F(HostCallbacksTest, SoundOffThenOnReturnsToTheStoredVolumeNotFull) {
    // No application has started, so the switches, volumes and audio are set by hand to agree.
    // SFXSound stays at 1 with its switch off, so a restore that ignored the switch would show up
    // as effects at 1 instead of 0.
    isMusicOn = true;
    isSoundOn = false;
    MusicSound = 0.1f;
    SFXSound = 1.0f;
    audio->setBackgroundMusicVolume(0.1f);
    audio->setEffectsVolume(0.0f);
    NativeBridge::resetInstance();
    ASSERT_TRUE(invokeHostCallback("soundOff", {}));
    // Each callback needs its own frame; otherwise the silence between off and on could not be
    // observed.
    frames(1);
    EXPECT_EQ(audio->backgroundMusicVolume(), 0.0f);
    EXPECT_EQ(audio->effectsVolume(), 0.0f);
    ASSERT_TRUE(invokeHostCallback("soundOn", {}));
    frames(1);
    EXPECT_FLOAT_EQ(audio->backgroundMusicVolume(), 0.1f);
    EXPECT_EQ(audio->effectsVolume(), 0.0f);  // effects are switched off
}
