// The store's complaints go through the engine's log, so that a host or a test can take them.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <functional>

#include "TempFolder.h"
#include "platform/Log.h"
#include "platform/SettingsStore.h"

namespace {

// What the store logs while `run` runs, and what reached stderr meanwhile.
template <class F>
std::pair<std::vector<std::string>, std::string> logOf(F run) {
    testing::internal::CaptureStderr();
    std::vector<std::string> lines;
    {
        engine::LogCapture capture;
        run();
        lines = capture.lines();
    }
    return {lines, testing::internal::GetCapturedStderr()};
}

}  // namespace

TEST(SqliteStoreLog, OpenDamageAndWriteFailuresAreLoggedWithTheirTexts) {
    TempFolder dir;
    std::ofstream(dir.file("blocker")) << "x";
    std::ofstream(dir.file("damaged.db")) << std::string(4096, 'x');
    const std::string good = dir.file("good.db");
    auto store = engine::openSqliteStore(good);
    ASSERT_NE(store, nullptr);
    // Another connection takes the table away, so the next write cannot be made.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(good.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "DROP TABLE settings", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);

    const std::string blocked = dir.file("blocker/settings.db");
    const struct {
        std::function<void()> run;
        std::string start;
    } cases[] = {
        {[&] { EXPECT_EQ(engine::openSqliteStore(blocked), nullptr); },
         "settings store: cannot open \"" + blocked + "\": "},
        {[&] { EXPECT_NE(engine::openSqliteStore(dir.file("damaged.db")), nullptr); },
         "settings store: \"" + dir.file("damaged.db") + "\" is damaged ("},
        {[&] { store->setBool("isMusicOn", true); },
         "settings store: cannot write \"isMusicOn\" to \"" + good + "\" now (no such table: settings)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.start);
        const auto [lines, err] = logOf(c.run);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].rfind(c.start, 0), 0u) << lines[0];
        EXPECT_EQ(lines[0].find('\n'), std::string::npos) << lines[0];
        EXPECT_EQ(err, "");
    }
}
