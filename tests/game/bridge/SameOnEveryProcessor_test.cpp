// One table of results that must read the same on every processor the game ships for (this machine and
// the phone's AArch64, under emulation): the settings store on SQLite, the time helpers and every text
// formatter. Float arithmetic, integer widths and printf are where processors and their C libraries part.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>

#include "app/StoreKeys.h"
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

TEST_F(SameOnEveryProcessor, StoreTimeAndFormatters) {
    using NB = NativeBridge;
    constexpr int64_t k15h25m30s = (15 * 3600 + 25 * 60 + 30) * 1000LL;
    struct Case {
        const char* what;
        std::function<std::string()> result;
        const char* expected;
    };
    const Case cases[] = {
        // The store: floats pass through a double column, ints are 32-bit, strings are bytes.
        {"float 0.1", [] { NB::SetUserDefaultFloat("f", 0.1f); return text(NB::GetUserDefaultFloat("f")); },
         "0.10000000149011612"},
        {"float -2.75 read as int", [] { NB::SetUserDefaultFloat("f", -2.75f); return std::to_string(NB::GetUserDefaultInt("f")); },
         "-2"},
        {"float 1e12 read as int", [] { NB::SetUserDefaultFloat("f", 1e12f); return std::to_string(NB::GetUserDefaultInt("f")); },
         "2147483647"},
        {"float -1e12 read as int", [] { NB::SetUserDefaultFloat("f", -1e12f); return std::to_string(NB::GetUserDefaultInt("f")); },
         "-2147483648"},
        {"NaN read as int", [] { NB::SetUserDefaultFloat("f", std::nanf("")); return std::to_string(NB::GetUserDefaultInt("f")); },
         "0"},
        {"smallest int", [] { NB::SetUserDefaultInt("i", std::numeric_limits<int32_t>::min()); return std::to_string(NB::GetUserDefaultInt("i")); },
         "-2147483648"},
        {"int read as float", [] { NB::SetUserDefaultInt("i", 16777217); return text(NB::GetUserDefaultFloat("i")); },
         "16777216"},
        {"bool read as int", [] { NB::SetUserDefaultBool("b", true); return std::to_string(NB::GetUserDefaultInt("b")); }, "1"},
        {"non-ASCII string", [] { NB::SetUserDefaultString("s", "Brautkleid \xC3\xBC \xF0\x9F\x92\x8D"); return NB::GetUserDefaultString("s"); },
         "Brautkleid \xC3\xBC \xF0\x9F\x92\x8D"},
        {"pause timer past 32 bits", [] { NB::startSpinTimer(0.05f); return NB::GetUserDefaultString(keys::kNextAdmobTime); },
         "1767268980000"},
        // The time helpers, on single-precision hours as the game hands them over.
        {"hours 0.05", [] { return std::to_string(NB::getHoursToMilisecond(0.05f)); }, "180000"},
        {"hours 1/3", [] { return std::to_string(NB::getHoursToMilisecond(1.0f / 3.0f)); }, "1200000"},
        {"hours 23.99", [] { return std::to_string(NB::getHtoMS(23.99f)); }, "86364000"},
        {"hours 1e6 (single precision)", [] { return std::to_string(NB::getHtoMS(1e6f)); }, "3599999959040"},
        {"hours -0.5", [] { return std::to_string(NB::getHtoMS(-0.5f)); }, "-1800000"},
        {"since midnight", [this] { clock->set(kStartMillis + k15h25m30s - 12 * 3600000LL); return std::to_string(NB::CurrentTimeHtoMS()); },
         "55530000"},
        {"date", [this] { clock->set(1790000000000); return std::to_string(NB::getDate()); }, "21092026"},
        {"hours left", [] { return std::to_string(NB::GetLost(5 * 3600000LL + 1)); }, "19"},
        {"date difference", [] { return std::to_string(NB::getDateDiffrent(15122025, 10012026)); }, "26"},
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
        {"random", [] { engine::random::seed(7); const uint32_t a = engine::random::next32(), b = engine::random::engine()();
                        return std::to_string(a) + " " + std::to_string(b); }, "1273465047 327741615"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.result(), c.expected) << c.what;
}

}  // namespace
