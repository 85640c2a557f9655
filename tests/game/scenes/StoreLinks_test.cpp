/*
 * Checks how store links are parsed, where their file is looked for, and how it is loaded. The
 * loading tests name a file in BRIDE_LINKS_FILE and call reloadStoreLinks, so that the next
 * storeLinks call reads it; afterwards they unset the variable and reload again, which keeps their
 * links out of later tests. The environment and the loaded links are shared by the whole process,
 * so the order of set, reload and read matters.
 */
#include "scenes/StoreLinks.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <future>
#include <sstream>
#include <thread>
#include <vector>

#include "engine/platform/TempFolder.h"
#include "platform/Log.h"

namespace {

TEST(StoreLinks, FileValuesOverrideDefaultsAndBadValuesAreIgnored) {
    struct Case {
        const char* text;
        const char* gamePage;
        const char* developerPage;
    };
    // Has to outlive the table, whose cases hold pointers into these strings.
    const StoreLinks d = defaultStoreLinks();
    const Case cases[] = {
        {"", d.gamePage.c_str(), d.developerPage.c_str()},
        {"game_store_page = https://example.org/game\n# developer_page=https://x\n", "https://example.org/game",
         d.developerPage.c_str()},
        {"developer_page=market://dev?id=me\r\n", d.gamePage.c_str(), "market://dev?id=me"},
        {"game_store_page=javascript:alert(1)\n", d.gamePage.c_str(), d.developerPage.c_str()},
        {"game_store_page=https://a b\n", d.gamePage.c_str(), d.developerPage.c_str()},
        {"game_store_page=https://\n", d.gamePage.c_str(), d.developerPage.c_str()},
        {"game_store_page=https://a;rm -rf ~\n", d.gamePage.c_str(), d.developerPage.c_str()},
        {"no equals sign\nother_key=https://x\n", d.gamePage.c_str(), d.developerPage.c_str()},
    };
    for (const Case& c : cases) {
        std::istringstream in(c.text);
        // Each case starts again from the defaults, so a refused value shows up as the default and
        // nothing carries over from the case before.
        StoreLinks got = readStoreLinks(in, d);
        EXPECT_EQ(got.gamePage, c.gamePage) << c.text;
        EXPECT_EQ(got.developerPage, c.developerPage) << c.text;
    }
}

TEST(StoreLinks, PathFollowsTheEnvironment) {
    ::setenv("BRIDE_LINKS_FILE", "/tmp/links-test.conf", 1);
    // This variable is the complete file path; the two directory variables below get a fixed tail
    // added. Each is unset before the next is tried, as the HOME case counts only without
    // XDG_CONFIG_HOME.
    EXPECT_EQ(storeLinksPath(), "/tmp/links-test.conf");
    ::unsetenv("BRIDE_LINKS_FILE");
    ::setenv("XDG_CONFIG_HOME", "/tmp/cfg", 1);
    EXPECT_EQ(storeLinksPath(), "/tmp/cfg/bride/links.conf");
    ::unsetenv("XDG_CONFIG_HOME");
    ::setenv("HOME", "/tmp/home", 1);
    EXPECT_EQ(storeLinksPath(), "/tmp/home/.config/bride/links.conf");
}

TEST(StoreLinks, ReadsTheConfiguredFileOnce) {
    const char* path = "/tmp/bride-links-test.conf";
    {
        FILE* f = std::fopen(path, "w");
        ASSERT_NE(f, nullptr);
        std::fputs("game_store_page=https://example.org/bride\n", f);
        std::fclose(f);
    }
    ::setenv("BRIDE_LINKS_FILE", path, 1);
    // Without this, storeLinks could answer from a read made by an earlier test.
    reloadStoreLinks();
    EXPECT_EQ(storeLinks().gamePage, "https://example.org/bride");
    // A key the file does not mention keeps its default.
    EXPECT_EQ(storeLinks().developerPage, defaultStoreLinks().developerPage);
    std::remove(path);
    // The file is gone by now, so the same answer can only come from memory.
    EXPECT_EQ(storeLinks().gamePage, "https://example.org/bride");
    ::unsetenv("BRIDE_LINKS_FILE");
    reloadStoreLinks();
}

// Reads the links file at `path` as the game does on first use, on a thread of its own: a read that
// hangs (a named pipe) fails the test after two seconds instead of hanging it.
struct LinksRead {
    // True when the read ended within the two seconds. The links are filled in either way, since
    // the reader is always waited for in the end.
    bool returned = false;
    StoreLinks links;
    std::vector<std::string> log;
};
LinksRead readWatched(const std::string& path) {
    LinksRead r;
    ::setenv("BRIDE_LINKS_FILE", path.c_str(), 1);
    reloadStoreLinks();
    // Set up before the thread starts, so that what the read logs lands here.
    engine::LogCapture capture;
    std::promise<StoreLinks> done;
    std::future<StoreLinks> result = done.get_future();
    std::thread reader([&] { done.set_value(storeLinks()); });
    r.returned = result.wait_for(std::chrono::seconds(2)) == std::future_status::ready;
    if (!r.returned) {
        // A writer that comes and goes ends the blocked open with an empty read.
        const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK);
        // The non-blocking open fails when no reader holds the pipe, so there may be nothing to
        // close.
        if (fd >= 0) ::close(fd);
    }
    // Must come after the unblocking above, or a stuck reader would hang the test here. Once it
    // returns, the result and the log are complete.
    reader.join();
    r.links = result.get();
    r.log = capture.lines();
    ::unsetenv("BRIDE_LINKS_FILE");
    reloadStoreLinks();
    return r;
}

TEST(StoreLinks, OnlyTheStartOfARegularFileIsReadAndNothingElseIsWaitedOn) {
    TempFolder dir;
    const std::string pipe = dir.file("links.fifo");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const std::string link = "game_store_page=https://example.org/bride\n";
    const std::string filler = "# " + std::string(98, 'x') + "\n";  // 100 bytes
    std::string early = link, late;
    // 400 comment lines of 101 bytes make 40400 bytes. The link stands before them in one file and
    // after them in the other, so the early file shows that the start is read and the late one
    // that reading stops before the end.
    for (int i = 0; i < 400; ++i) early += filler, late += filler;  // 40 KB either way
    late += link;
    std::ofstream(dir.file("early.conf")) << early;
    std::ofstream(dir.file("late.conf")) << late;

    const StoreLinks d = defaultStoreLinks();
    const struct {
        std::string path;
        std::string gamePage;
        const char* logged;  // what the one log line says, or null for none
    } cases[] = {
        {pipe, d.gamePage, "unreadable: not a regular file"},
        {"/dev/null", d.gamePage, "unreadable: not a regular file"},
        {dir.file("early.conf"), "https://example.org/bride", "the rest is ignored"},
        {dir.file("late.conf"), d.gamePage, "the rest is ignored"},
        {dir.file("absent.conf"), d.gamePage, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const LinksRead r = readWatched(c.path);
        // Not fatal, so a read that blocked still has its links and log checked.
        EXPECT_TRUE(r.returned) << "the read blocked";
        EXPECT_EQ(r.links.gamePage, c.gamePage);
        if (!c.logged) {
            EXPECT_TRUE(r.log.empty());
            continue;
        }
        // Fatal, because the lines below index the first entry.
        ASSERT_EQ(r.log.size(), 1u);
        EXPECT_NE(r.log[0].find(c.path), std::string::npos) << r.log[0];
        EXPECT_NE(r.log[0].find(c.logged), std::string::npos) << r.log[0];
    }
}

}  // namespace
