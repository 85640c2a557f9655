// Behaviour every settings store shares, run against the memory and the SQLite store.
#include "platform/SettingsStore.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>

#include "TempFolder.h"

using engine::SettingsBatch;
using engine::SettingsStore;
using engine::SettingValue;

namespace {

// A store to run the suite against. The factory takes the folder, so a test can make a store again
// in the same place.
struct StoreKind {
    const char* name;
    std::function<std::unique_ptr<SettingsStore>(const TempFolder&)> make;
};

// GoogleTest finds this by argument-dependent lookup and prints the name where it would otherwise
// dump the bytes of the struct.
void PrintTo(const StoreKind& kind, std::ostream* os) { *os << kind.name; }

// Gives each test a new store in its own folder. `folder_` is declared before `store_`, so the
// store is destroyed first, while its folder object still exists.
class AnyStore : public ::testing::TestWithParam<StoreKind> {
protected:
    void SetUp() override {
        store_ = GetParam().make(folder_);
        ASSERT_NE(store_, nullptr);
    }
    TempFolder folder_;
    std::unique_ptr<SettingsStore> store_;
};

// Calls the setter that matches the type the variant holds. The types are compared exactly because
// bool, int32_t and double convert into one another silently, and a wrong setter would still
// compile.
void write(SettingsStore& s, const std::string& key, const SettingValue& v) {
    std::visit(
        [&](const auto& x) {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, bool>)
                s.setBool(key, x);
            else if constexpr (std::is_same_v<T, int32_t>)
                s.setInt(key, x);
            else if constexpr (std::is_same_v<T, double>)
                s.setFloat(key, x);
            else
                s.setString(key, x);
        },
        v);
}

// Awkward keys and values: quotes and SQL in keys, limits of each type, empty and binary strings.
const std::vector<std::pair<std::string, SettingValue>> kRoundTrips = {
    {"isGameLaunchFirstTime1", true},
    {"IsRivewDone", false},
    {"Level_Lock_3", true},
    {"FullAdUserDefalt", int32_t(0)},
    {"AdVersion", int32_t(31)},
    {"int_min", std::numeric_limits<int32_t>::min()},
    {"int_max", std::numeric_limits<int32_t>::max()},
    {"MusicSound", 0.1},
    {"AdScale", 0.912345678901234},
    {"negative_tiny", -1e-300},
    {"nextAdmobTime", std::string("1767268800123")},
    {"empty_string", std::string()},
    {"with_nul", std::string("a\0b", 3)},
    {"unicode", std::string("mehndi \xE0\xA4\xAE\xE0\xA5\x87\xE0\xA4\xB9\xE0\xA4\x82\xE0\xA4\xA6\xE0\xA5\x80")},
    {"it's \"quoted\"; DROP TABLE settings; --", std::string("'); DELETE FROM settings; --")},
    {"", int32_t(7)},
};

// Every key of `table` reads back under its own type, and the store holds nothing else.
void expectHoldsExactly(const SettingsStore& store, const std::vector<std::pair<std::string, SettingValue>>& table) {
    for (const auto& [key, value] : table) {
        SCOPED_TRACE(key);
        EXPECT_TRUE(store.has(key));
        // The case numbers are the positions of the types in SettingValue: bool, int32_t, double,
        // then string. If that order changes, std::get throws here.
        switch (value.index()) {
            case 0:
                EXPECT_EQ(store.getBool(key), std::get<bool>(value));
                break;
            case 1:
                EXPECT_EQ(store.getInt(key), std::get<int32_t>(value));
                break;
            case 2:
                EXPECT_EQ(store.getFloat(key), std::get<double>(value));
                break;
            default:
                EXPECT_EQ(store.getString(key), std::get<std::string>(value));
                break;
        }
    }
    auto entries = store.entries();
    // Equal sizes, together with finding each table key below, rule out extra entries. This needs
    // the keys in `table` to be unique.
    ASSERT_EQ(entries.size(), table.size());
    // Strictly less means the entries come sorted by key and without duplicates.
    for (size_t i = 1; i < entries.size(); ++i) EXPECT_LT(entries[i - 1].first, entries[i].first);
    for (const auto& [key, value] : table) {
        // The init-capture gives the lambda a plain reference, since C++17 does not let a lambda
        // capture a structured binding directly.
        auto it = std::find_if(entries.begin(), entries.end(), [&key = key](const auto& e) { return e.first == key; });
        ASSERT_NE(it, entries.end()) << key;
        // Comparing variants also compares the type held, so an int 1 stored for `true` would fail
        // here.
        EXPECT_EQ(it->second, value) << key;
    }
}

}  // namespace

TEST_P(AnyStore, TypedValuesRoundTrip) {
    for (const auto& [key, value] : kRoundTrips) write(*store_, key, value);
    expectHoldsExactly(*store_, kRoundTrips);
}

// Inside a batch a write reads back at once, typed; the commit keeps every one of them.
TEST_P(AnyStore, BatchedValuesReadBackAtOnceAndStayAfterTheCommit) {
    // The table writes 31 under this same key, so the batch has to replace a value from before it,
    // not only add new ones.
    store_->setInt("AdVersion", 30);
    SettingsBatch batch(*store_);
    for (const auto& [key, value] : kRoundTrips) write(*store_, key, value);
    {
        SCOPED_TRACE("inside the batch");
        expectHoldsExactly(*store_, kRoundTrips);
    }
    EXPECT_TRUE(batch.commit());
    // A batch commits once; a second call reports false and must not disturb what the first one
    // kept.
    EXPECT_FALSE(batch.commit());
    expectHoldsExactly(*store_, kRoundTrips);
    store_->setInt("AdVersion", 32);
    EXPECT_EQ(store_->getInt("AdVersion"), 32);
}

// A batch that does not commit, itself or any batch it joined, leaves the store as it was before it.
TEST_P(AnyStore, BatchWithoutCommitLeavesNothing) {
    // The cases below change these two keys or add a third, so undoing a batch must bring back old
    // values and also drop new keys.
    const std::vector<std::pair<std::string, SettingValue>> before = {{"Level_Lock_2", true},
                                                                      {"LevelRateCount", int32_t(1)}};
    const struct {
        const char* name;
        std::function<void(SettingsStore&)> run;
    } cases[] = {
        {"left without commit",
         [](SettingsStore& s) {
             SettingsBatch batch(s);
             s.setBool("Level_Lock_2", false);
             s.setInt("LevelRateCount", 5);
             s.setBool("Makeup_Ad_1_9", true);
         }},
        {"a joined batch left without commit",
         [](SettingsStore& s) {
             SettingsBatch outer(s);
             s.setBool("Level_Lock_2", false);
             {
                 // The inner batch ends uncommitted at its closing brace. That dooms the outer one
                 // too: its commit reports false, and even the write made after the inner batch is
                 // undone.
                 SettingsBatch inner(s);
                 s.setInt("LevelRateCount", 5);
             }
             s.setBool("Makeup_Ad_1_9", true);
             EXPECT_FALSE(outer.commit());
         }},
        {"a joined batch committed inside one left without commit",
         [](SettingsStore& s) {
             SettingsBatch outer(s);
             s.setBool("Level_Lock_2", false);
             SettingsBatch inner(s);
             s.setBool("Makeup_Ad_1_9", true);
             // True from a joined batch is not final: `outer` is destroyed after it without a
             // commit, and both writes are undone.
             EXPECT_TRUE(inner.commit());
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // On the first pass this replaces the store from SetUp, made in the same folder and still
        // empty; on later passes `store_` is already null.
        store_ = GetParam().make(folder_);
        for (const auto& [key, value] : before) write(*store_, key, value);
        c.run(*store_);
        expectHoldsExactly(*store_, before);
        store_->setString("nextAdmobTime", "0");  // later writes go on as ever
        EXPECT_EQ(store_->getString("nextAdmobTime"), "0");
        // The store goes before its files are deleted. Without the clean folder, a store kept in a
        // file would bring `nextAdmobTime` into the next case, which would then find three entries
        // instead of two.
        store_.reset();
        std::filesystem::remove_all(folder_.path());
        std::filesystem::create_directories(folder_.path());
    }
}

TEST_P(AnyStore, AbsentKeysReadAsZero) {
    store_->setInt("other", 5);
    EXPECT_FALSE(store_->has("Level_Lock_8"));
    EXPECT_FALSE(store_->getBool("Level_Lock_8"));
    EXPECT_EQ(store_->getInt("Level_Lock_8"), 0);
    EXPECT_EQ(store_->getFloat("Level_Lock_8"), 0.0);
    EXPECT_EQ(store_->getString("Level_Lock_8"), "");
    // Still one entry: asking for an absent key does not create it.
    EXPECT_EQ(store_->entries().size(), 1u);
}

TEST_P(AnyStore, RewritingAKeyReplacesValueAndType) {
    store_->setString("AdScale", "0.5");
    store_->setFloat("AdScale", 0.75);
    store_->setFloat("AdScale", 0.8);
    auto entries = store_->entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].second, SettingValue(0.8));
    // The first write's text "0.5" must not survive the change of type; a number read as a string
    // gives "".
    EXPECT_EQ(store_->getString("AdScale"), "");
}

// Numbers convert among themselves: non-zero is true, fractions are cut toward zero (-2.9 reads as
// -2), and values beyond int32_t stop at its limits (1e12 reads as 2147483647). Strings are not
// parsed, so "31" reads as 0 and "true" as false.
TEST_P(AnyStore, ReadsUnderAnotherTypeConvert) {
    struct Case {
        SettingValue stored;
        bool asBool;
        int32_t asInt;
        double asFloat;
        std::string asString;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        {true, true, 1, 1.0, ""},
        {false, false, 0, 0.0, ""},
        {int32_t(-3), true, -3, -3.0, ""},
        {int32_t(0), false, 0, 0.0, ""},
        {2.9, true, 2, 2.9, ""},
        {-2.9, true, -2, -2.9, ""},
        {0.0, false, 0, 0.0, ""},
        {1e12, true, std::numeric_limits<int32_t>::max(), 1e12, ""},
        {-1e12, true, std::numeric_limits<int32_t>::min(), -1e12, ""},
        {std::string("31"), false, 0, 0.0, "31"},
        {std::string("true"), false, 0, 0.0, "true"},
    };
    for (const auto& c : cases) {
        // The cases share one key, so each write also replaces the value, and often the type, left
        // by the case before.
        write(*store_, "k", c.stored);
        SCOPED_TRACE(testing::PrintToString(c.stored));
        EXPECT_EQ(store_->getBool("k"), c.asBool);
        EXPECT_EQ(store_->getInt("k"), c.asInt);
        EXPECT_EQ(store_->getFloat("k"), c.asFloat);
        EXPECT_EQ(store_->getString("k"), c.asString);
    }
    // NaN stays out of the table because it never equals itself, so the float check there could
    // not pass. It reads as false, although a plain C++ conversion of NaN to bool gives true.
    store_->setFloat("nan", nan);
    EXPECT_EQ(store_->getInt("nan"), 0);
    EXPECT_FALSE(store_->getBool("nan"));
}

// Runs each AnyStore test once per kind. The memory factory ignores the folder, while the SQLite
// one opens settings.db in it, so making it again in the same folder reopens the same file. The
// last lambda ends test names in Memory or Sqlite instead of an index; GoogleTest needs these
// names unique and free of punctuation.
INSTANTIATE_TEST_SUITE_P(
    Stores, AnyStore,
    ::testing::Values(StoreKind{"Memory", [](const TempFolder&) { return engine::makeMemoryStore(); }},
                      StoreKind{"Sqlite",
                                [](const TempFolder& f) { return engine::openSqliteStore(f.file("settings.db")); }}),
    [](const auto& info) { return std::string(info.param.name); });
