// One table of results that must read the same on every processor the game ships for (this machine and
// the phone's AArch64, under emulation): the settings store on SQLite, the time helpers and every text
// formatter. Float arithmetic, integer widths and printf are where processors and their C libraries part.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <cstdint>

#include "core/StoreKeys.h"
#include "engine/platform/TempFolder.h"
#include "game/app/GameFixture.h"
#include "platform/Random.h"

namespace {

std::string text(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.17g", v);
    return buf;
}

class SameOnEveryProcessor : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        ASSERT_FALSE(folder.path().empty());
        auto store = engine::openSqliteStore(folder.file("settings.db"));
        ASSERT_TRUE(store);
        freshDirector(std::move(store));
    }
    TempFolder folder;
};

// A float written, read back as an int (truncated toward zero, clamped, NaN as 0).
std::string floatAsInt(float v) {
    NativeBridge::SetUserDefaultFloat("f", v);
    return std::to_string(NativeBridge::GetUserDefaultInt("f"));
}

TEST_F(SameOnEveryProcessor, StoreTimeAndFormatters) {
    using NB = NativeBridge;
    using std::to_string;
    constexpr int64_t k15h25m30s = (15 * 3600 + 25 * 60 + 30) * 1000LL;
    const std::string ring = "Brautkleid \xC3\xBC \xF0\x9F\x92\x8D";
    struct Case {
        const char* what;
        std::function<std::string()> result;
        std::string expected;
    };
    const Case cases[] = {
        // The store: floats pass through a double column, ints are 32-bit, strings are bytes.
        {"float 0.1",
         [] {
             NB::SetUserDefaultFloat("f", 0.1f);
             return text(NB::GetUserDefaultFloat("f"));
         },
         "0.10000000149011612"},
        {"float -2.75 as int", [] { return floatAsInt(-2.75f); }, "-2"},
        {"float 1e12 as int", [] { return floatAsInt(1e12f); }, "2147483647"},
        {"float -1e12 as int", [] { return floatAsInt(-1e12f); }, "-2147483648"},
        {"NaN as int", [] { return floatAsInt(std::nanf("")); }, "0"},
        {"smallest int",
         [] {
             NB::SetUserDefaultInt("i", INT32_MIN);
             return to_string(NB::GetUserDefaultInt("i"));
         },
         "-2147483648"},
        {"int as float",
         [] {
             NB::SetUserDefaultInt("i", 16777217);
             return text(NB::GetUserDefaultFloat("i"));
         },
         "16777216"},
        {"bool as int",
         [] {
             NB::SetUserDefaultBool("b", true);
             return to_string(NB::GetUserDefaultInt("b"));
         },
         "1"},
        {"non-ASCII string",
         [&] {
             NB::SetUserDefaultString("s", ring);
             return NB::GetUserDefaultString("s");
         },
         ring},
        {"pause timer past 32 bits",
         [] {
             NB::startSpinTimer(0.05f);
             return NB::GetUserDefaultString(keys::kNextAdmobTime);
         },
         "1767268980000"},
        // The time helpers, on single-precision hours as the game hands them over.
        {"hours 0.05", [] { return to_string(NB::getHoursToMilisecond(0.05f)); }, "180000"},
        {"hours 1/3", [] { return to_string(NB::getHoursToMilisecond(1.0f / 3.0f)); }, "1200000"},
        {"hours 23.99", [] { return to_string(NB::getHtoMS(23.99f)); }, "86364000"},
        {"hours 1e6, single precision", [] { return to_string(NB::getHtoMS(1e6f)); }, "3599999959040"},
        {"hours -0.5", [] { return to_string(NB::getHtoMS(-0.5f)); }, "-1800000"},
        {"since midnight",
         [&] {
             clock->set(kStartMillis - 12 * 3600000LL + k15h25m30s);
             return to_string(NB::CurrentTimeHtoMS());
         },
         "55530000"},
        {"date",
         [&] {
             clock->set(1790000000000);
             return to_string(NB::getDate());
         },
         "21092026"},
        {"hours left", [] { return to_string(NB::GetLost(5 * 3600000LL + 1)); }, "19"},
        {"date difference", [] { return to_string(NB::getDateDiffrent(15122025, 10012026)); }, "26"},
        // The formatters.
        {"h:m:s", [] { return NB::GetStoH(3725000); }, "01:02:05"},
        {"h:m:s past 32 bits", [] { return NB::GetStoH(int64_t(1) << 40); }, "305419:53:47"},
        {"reward h:m:s", [] { return NB::getSecondsToHouresReward(86399999); }, "23:59:59"},
        {"h:m", [] { return NB::getSecondsToHoures1(100LL * 3600000); }, "100:00"},
        {"m:s", [] { return NB::getSecondsToHoures(3725000); }, "02:05"},
        {"level key", [] { return keys::levelLock(8); }, "Level_Lock_8"},
        {"item key", [] { return keys::itemLock(keys::kDressupItemFormat, 10, 12); }, "Dressup_Ad_10_12"},
        {"sequence key", [] { return keys::sequenceName(keys::kRewardSequence, 5); }, "RewardAd_5"},
        // The shared random sources, seeded as a test or a driver seeds them.
        {"random",
         [] {
             engine::random::seed(7);
             const uint32_t a = engine::random::next32();
             return to_string(a) + " " + to_string(engine::random::engine()());
         },
         "1273465047 327741615"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.result(), c.expected) << c.what;
}

}  // namespace
