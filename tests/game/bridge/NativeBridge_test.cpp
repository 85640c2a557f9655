/*
 * Exercises the NativeBridge calls against the engine and a recording host: settings, time and
 * date helpers, the pause timer, the banner squeeze and host methods. The fixture supplies the
 * store, a clock that tests set by hand, the host and frames(), which lets animations run. Most
 * tests call the bridge and then look at the other side: the store, the globals, the log, the
 * scene or the recorded host calls. Tests about scaling a scene must call runEmptyScene() first,
 * and the flush test puts its own store in place before its first write.
 */
#include <gtest/gtest.h>

#include "action/Action.h"
#include "game/app/GameFixture.h"
#include "bridge/SceneScale.h"
#include "platform/Log.h"
#include "platform/OpenUrl.h"

namespace {

// Counts the writes and flushes that reach the store underneath.
class FlushCountingStore : public engine::SettingsStore {
public:
    // The counters belong to the caller and are only pointed to, so they must exist for as long as
    // the store is used.
    explicit FlushCountingStore(int* writes, int* flushes) : writes_(writes), flushes_(flushes) {}
    bool getBool(const std::string& k) const override { return inner_->getBool(k); }
    int32_t getInt(const std::string& k) const override { return inner_->getInt(k); }
    double getFloat(const std::string& k) const override { return inner_->getFloat(k); }
    std::string getString(const std::string& k) const override { return inner_->getString(k); }
    void setBool(const std::string& k, bool v) override { ++*writes_, inner_->setBool(k, v); }
    void setInt(const std::string& k, int32_t v) override { ++*writes_, inner_->setInt(k, v); }
    void setFloat(const std::string& k, double v) override { ++*writes_, inner_->setFloat(k, v); }
    void setString(const std::string& k, const std::string& v) override { ++*writes_, inner_->setString(k, v); }
    bool has(const std::string& k) const override { return inner_->has(k); }
    std::vector<std::pair<std::string, engine::SettingValue>> entries() const override { return inner_->entries(); }
    // Batch calls pass through uncounted; only the four setters and flush() move the counters.
    void beginBatch() override { inner_->beginBatch(); }
    bool endBatch(bool commit) override { return inner_->endBatch(commit); }
    // A flush must follow its write: one flush per write, never ahead of it.
    void flush() override {
        // Counting first makes the comparison exact: the second flush needs two writes. A skipped
        // flush shows up at the next one as 1 against 2, and a flush ahead of its write as 1
        // against 0.
        ++*flushes_;
        EXPECT_EQ(*flushes_, *writes_);
    }

private:
    std::unique_ptr<engine::SettingsStore> inner_ = engine::makeMemoryStore();
    int* writes_;
    int* flushes_;
};

class NativeBridgeTest : public GameFixture {
protected:
    void runEmptyScene() {
        // The director holds the scene; the fixture keeps only a plain pointer, read back from the
        // director once the scene runs.
        engine::Director::get().runWithScene(engine::Scene::create());
        scene = engine::Director::get().runningScene();
    }
    engine::Scene* scene = nullptr;
};

}  // namespace

TEST_F(NativeBridgeTest, EveryWrapperWriteIsFlushedAndReadsBackTyped) {
    int writes = 0, flushes = 0;
    freshDirector(std::make_unique<FlushCountingStore>(&writes, &flushes));
    NativeBridge::SetUserDefaultInt("i", -7);
    NativeBridge::SetUserDefaultBool("b", true);
    NativeBridge::SetUserDefaultFloat("f", 0.25f);
    NativeBridge::SetUserDefaultString("s", "APPLOVIN");
    // The totals catch what flush() can't: if the last setter never flushed, no later flush would
    // notice.
    EXPECT_EQ(writes, 4);
    EXPECT_EQ(flushes, 4);
    EXPECT_EQ(NativeBridge::GetUserDefaultInt("i"), -7);
    EXPECT_TRUE(NativeBridge::GetUserDefaultBool("b"));
    // 0.25 is exact in binary, so it survives float to double and back and can be compared without
    // a tolerance.
    EXPECT_EQ(NativeBridge::GetUserDefaultFloat("f"), 0.25f);
    EXPECT_EQ(NativeBridge::GetUserDefaultString("s"), "APPLOVIN");
    // A key that was never written reads as the zero value of the type asked for, not as an error.
    EXPECT_EQ(NativeBridge::GetUserDefaultInt("absent"), 0);
    EXPECT_FALSE(NativeBridge::GetUserDefaultBool("absent"));
    EXPECT_EQ(NativeBridge::GetUserDefaultFloat("absent"), 0.0f);
    EXPECT_EQ(NativeBridge::GetUserDefaultString("absent"), "");
}

TEST_F(NativeBridgeTest, DurationFormatters) {
    struct Case {
        int64_t ms;
        const char *hms, *hm, *ms_;
    };
    // 3725000 ms is 3725 s, or 1 h 2 min 5 s. Fractions are cut, so 59999 ms is 59 s; hours run
    // past 24 up to 100 and beyond; the minute and second form drops the hours.
    const Case cases[] = {
        {0, "00:00:00", "00:00", "00:00"},        {59999, "00:00:59", "00:00", "00:59"},
        {3725000, "01:02:05", "01:02", "02:05"},  {100LL * 3600000, "100:00:00", "100:00", "00:00"},
        {86399999, "23:59:59", "23:59", "59:59"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ms);
        // The inputs are milliseconds for all four functions, even those with seconds in their
        // names.
        EXPECT_EQ(NativeBridge::GetStoH(c.ms), c.hms);
        EXPECT_EQ(NativeBridge::getSecondsToHouresReward(c.ms), c.hms);
        EXPECT_EQ(NativeBridge::getSecondsToHoures1(c.ms), c.hm);
        EXPECT_EQ(NativeBridge::getSecondsToHoures(c.ms), c.ms_);
    }
    EXPECT_EQ(NativeBridge::EventGetStoH(3725000, 1), "");
}

TEST_F(NativeBridgeTest, DateDifferenceByThirtyDayMonths) {
    struct Case {
        int prev, cur, days;
    };
    // Dates are packed as day, month and four-digit year, so 1022026 is 1 February 2026. Days
    // below 10 have no leading zero, which would also make the literal octal. From 15 December to
    // 10 January the sum is 10 + 31 - 15 = 26.
    const Case cases[] = {
        {31012026, 1022026, 1},  // 31 Jan -> 1 Feb: 31 + 1 - 31, one month less
        {1012026, 1012026, 0},   {15032026, 20032026, 5},  {28022024, 1032024, 2},  // leap February has 29 days
        {28022026, 1032026, 1},  {15122025, 10012026, 26},  // across the year: December lends 31 days
        {1012026, 1012025, -1},                             // an earlier year
        {10062026, 5072026, 25},                            // June has 30 days
        {1012025, 1012026, 365},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NativeBridge::getDateDiffrent(c.prev, c.cur), c.days) << c.prev << " " << c.cur;

    // Capturing starts after the table, so the log holds the two lines of a single call.
    engine::LogCapture log;
    NativeBridge::getDateDiffrent(31012026, 1022026);
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"prvDate : 31012026", "curDate : 1022026"}));
}

TEST_F(NativeBridgeTest, TimeHelpersReadTheEngineClock) {
    // The base value is noon UTC, so adding 3 h 25 min 30 s gives 15:25:30.
    clock->set(1767268800000 + (3 * 3600 + 25 * 60 + 30) * 1000LL + 123);  // 2026-01-01 15:25:30.123 UTC
    EXPECT_EQ(NativeBridge::getCurrentTime(), 1767268800000 + (3 * 3600 + 25 * 60 + 30) * 1000LL + 123);
    EXPECT_EQ(NativeBridge::getDate(), 1012026);
    clock->set(1790000000000);  // 2026-09-21 UTC
    EXPECT_EQ(NativeBridge::getDate(), 21092026);

    clock->set(1767268800000 + (3 * 3600 + 25 * 60 + 30) * 1000LL);
    const int64_t sinceMidnight = NativeBridge::CurrentTimeHtoMS();
    // Near 55530000 neighbouring floats are 4 apart, so an exact match can't be asked for here.
    EXPECT_NEAR(double(sinceMidnight), (15 * 3600 + 25 * 60 + 30) * 1000.0, 10.0);  // single precision
    EXPECT_EQ(NativeBridge::getHoursToMilisecond(0.05f), 180000);
    EXPECT_EQ(NativeBridge::getHtoMS(1.5f), 5400000);
    // Five full hours out of 24 leave 19; the extra millisecond does not cost another hour.
    EXPECT_EQ(NativeBridge::GetLost(5 * 3600000LL + 1), 19);
    EXPECT_TRUE(NativeBridge::GetCompareString("ab", "ab"));
    EXPECT_FALSE(NativeBridge::GetCompareString("ab", "abc"));
}

TEST_F(NativeBridgeTest, PauseTimerIsStoredAsDecimalStrings) {
    NativeBridge::startSpinTimer(0.05f);
    EXPECT_TRUE(isAdmobTimerStart);
    // 0.05 h times 3600000 is 180000 ms, and the end time is the clock's present time plus that.
    EXPECT_EQ(nextAdmobSeconds, 180000);
    EXPECT_EQ(nextAdmobTime, kStartMillis + 180000);
    EXPECT_EQ(store().getString("nextAdmobSeconds"), "180000");
    // The end time is far beyond 32 bits, so it would not fit the store's int32_t setter.
    EXPECT_EQ(store().getString("nextAdmobTime"), std::to_string(kStartMillis + 180000));

    // These overloads with arguments, and addSpinTimerHours(), must leave the running timer alone.
    NativeBridge::stopSpinTimer(1, 2, 3);
    NativeBridge::startSpinTimer1(1, 2, 3, 4);
    NativeBridge::addSpinTimerHours(2);
    EXPECT_EQ(nextAdmobSeconds, 180000);

    NativeBridge::stopSpinTimer();
    EXPECT_FALSE(isAdmobTimerStart);
    EXPECT_EQ(nextAdmobSeconds, 0);
    EXPECT_EQ(nextAdmobTime, 0);
    // Stopping writes zeros over both keys as well as clearing the globals.
    EXPECT_EQ(store().getString("nextAdmobSeconds"), "0");
    EXPECT_EQ(store().getString("nextAdmobTime"), "0");
}

TEST_F(NativeBridgeTest, SameBannerScaleTwiceAnimatesOnce) {
    runEmptyScene();
    // An absent scale would read as 0, so the starting point of 1 is stored explicitly.
    NativeBridge::SetUserDefaultFloat("AdScale", 1.0f);
    engine::LogCapture log;
    NativeBridge::GameAdsScaleSet(0.9f, 3);
    EXPECT_EQ(scene->numberOfRunningActions(), 1);
    // The first call has already stored 0.9, so this one logs the current scale and starts no
    // second action.
    NativeBridge::GameAdsScaleSet(0.9f, 3);
    EXPECT_EQ(scene->numberOfRunningActions(), 1);
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"Cur View Scale 1.000000", "set View Scale 0.900000 = 3",
                                                     "Cur View Scale 0.900000"}));
    // Halfway through, the scale must lie strictly between both ends, which proves that it is
    // animated and not set at once.
    frames(30);
    EXPECT_GT(scene->scaleY(), 0.9f);
    EXPECT_LT(scene->scaleY(), 1.0f);
    // With 61 frames in total the squeeze has finished and its action is gone. Only the height
    // changes; the width stays at 1.
    frames(31);
    EXPECT_FLOAT_EQ(scene->scaleY(), 0.9f);
    EXPECT_FLOAT_EQ(scene->scaleX(), 1.0f);
    EXPECT_EQ(scene->numberOfRunningActions(), 0);
}

TEST_F(NativeBridgeTest, ImmediateRestoreDuringASqueezeWins) {
    runEmptyScene();
    NativeBridge::SetUserDefaultFloat("AdScale", 1.0f);
    NativeBridge::GameAdsScaleSet(0.8f, 1);
    frames(20);
    // The restore takes no target as an argument, so the stored scale must be written before it is
    // called.
    NativeBridge::SetUserDefaultFloat("AdScale", 1.0f);
    scaleRunningSceneToAdScale(0);
    // These frames run past the point where the squeeze would have ended; had it survived, it
    // would pull the scale back to 0.8.
    frames(60);
    EXPECT_FLOAT_EQ(scene->scaleY(), 1.0f);
}

TEST_F(NativeBridgeTest, SqueezeWithoutASceneOnlyStoresTheScale) {
    NativeBridge::GameAdsScaleSet(0.75f, 2);
    EXPECT_FLOAT_EQ(float(store().getFloat("AdScale")), 0.75f);
    // NaN is unequal to everything, so a plain check for a changed value would let it through; the
    // stored 0.75 must stay.
    NativeBridge::GameAdsScaleSet(std::nanf(""), 2);
    EXPECT_FLOAT_EQ(float(store().getFloat("AdScale")), 0.75f);
}

TEST_F(NativeBridgeTest, HostOperationsCallTheirMethodsBySignature) {
    struct Case {
        void (*op)();
        const char* method;
        const char* signature;
        HostArgs args;
    };
    // In JNI signatures (I)V takes an int and returns nothing. SaveToImage passes a fixed file
    // name whatever its argument, and a null path still produces a call.
    const Case cases[] = {
        {&NativeBridge::ExitGame, "AlertDialougeBox", "(I)V", {int32_t(0)}},
        {&NativeBridge::QuitGame, "QuitGame", "(I)V", {int32_t(0)}},
        {&NativeBridge::GetCurrency, "displayCurrencyInfoForLocale", "(I)V", {int32_t(0)}},
        {[] { NativeBridge::ShareMenuOpen("/tmp/shot.png"); },
         "callShare",
         "(Ljava/lang/String;)V",
         {std::string("/tmp/shot.png")}},
        {[] { NativeBridge::openShareGameLink("https://x/y"); },
         "ShareGameLink",
         "(Ljava/lang/String;)V",
         {std::string("https://x/y")}},
        {[] { NativeBridge::SaveToImage("whatever.png"); },
         "SaveImageToGallery",
         "(Ljava/lang/String;)V",
         {std::string("/Brisella_PS.png")}},
        {[] { NativeBridge::ShareMenuOpen(nullptr); }, "callShare", "(Ljava/lang/String;)V", {std::string()}},
    };
    for (const Case& c : cases) {
        c.op();
        // Taking the calls also empties the record, so each case sees only its own.
        const auto calls = host.takeCalls();
        ASSERT_EQ(calls.size(), 1u) << c.method;
        EXPECT_EQ(calls[0].name, c.method);
        EXPECT_EQ(calls[0].signature, c.signature);
        EXPECT_EQ(calls[0].args, c.args) << c.method;
    }
    std::vector<std::string> urls;
    engine::setUrlOpener([&](const std::string& u) {
        urls.push_back(u);
        return true;
    });
    NativeBridge::MoreGame();
    // The opener refers to the local urls, so it is removed before that goes out of scope.
    engine::setUrlOpener(nullptr);
    EXPECT_EQ(urls, std::vector<std::string>{"MYACCOUNTURL"});
}

TEST_F(NativeBridgeTest, ConnectivityIsFalseWhenTheHostSaysSoOrLacksTheMethod) {
    EXPECT_TRUE(NativeBridge::isInternetConnected());
    EXPECT_EQ(host.takeCalls().at(0).signature, "()Z");
    host.setAnswer("NetworkisConnected", false);
    EXPECT_FALSE(NativeBridge::isInternetConnected());
    // A missing method, and later a missing activity, count as no connection.
    host.removeMethod("NetworkisConnected");
    EXPECT_FALSE(NativeBridge::isInternetConnected());
    host.removeMethod("QuitGame");
    NativeBridge::QuitGame();
    setHostActivity(nullptr);
    EXPECT_FALSE(NativeBridge::isInternetConnected());
    NativeBridge::ExitGame();
    // Both operations are dropped quietly: one had lost its method, the other had no activity to
    // call.
    EXPECT_EQ(host.count("QuitGame"), 0);
    EXPECT_EQ(host.count("AlertDialougeBox"), 0);
}

TEST_F(NativeBridgeTest, InstanceIsCreatedOnceAndLivesOutsideScenes) {
    NativeBridge* a = NativeBridge::getInstance();
    EXPECT_EQ(NativeBridge::getInstance(), a);
    EXPECT_EQ(a->parent(), nullptr);
}
