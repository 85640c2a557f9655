/*
 * Checks that links go to a replaceable opener, and that programs are started directly, without a
 * shell, and leave nothing behind when they end. Child processes finish in their own time, so
 * those tests poll for the result instead of expecting it at once. The helpers read the process
 * table under /proc, which ties the check to Linux.
 */
#include "platform/OpenUrl.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "TempFolder.h"

namespace {

// Children of this process that have ended but were never waited for.
int zombieChildren() {
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        std::ifstream in(entry.path() / "stat");
        std::string stat;
        // Skips entries that are not processes, and processes that ended since the listing was
        // read.
        if (!std::getline(in, stat)) continue;
        // The program name stands in parentheses and may itself contain spaces or a parenthesis,
        // so the fields are read from behind the last one.
        auto close = stat.rfind(')');
        if (close == std::string::npos) continue;
        char state = 0;
        long ppid = 0;
        // State and parent id are the first two fields after the name; Z marks an ended process
        // whose parent has not yet collected it.
        if (sscanf(stat.c_str() + close + 1, " %c %ld", &state, &ppid) == 2 && ppid == getpid() && state == 'Z') {
            ++count;
        }
    }
    return count;
}

template <class F>
bool waitFor(F done) {
    // Tries for about two seconds, 200 times 10 ms, and then once more, so a result that comes
    // during the last sleep still counts.
    for (int i = 0; i < 200; ++i) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return done();
}

}  // namespace

TEST(OpenUrl, GoesToTheOpenerWhenOneIsSet) {
    // Starts from a known state: with no opener set, openUrl has nobody to ask and returns false.
    engine::setUrlOpener(nullptr);
    EXPECT_FALSE(engine::openUrl("MYACCOUNTURL"));

    std::vector<std::string> opened;
    bool answer = true;
    engine::setUrlOpener([&](const std::string& url) {
        opened.push_back(url);
        return answer;
    });
    EXPECT_TRUE(engine::openUrl("MYACCOUNTURL"));
    // openUrl passes on the answer of the opener, and the address reaches it unchanged, quotes and
    // ampersand included.
    answer = false;
    EXPECT_FALSE(engine::openUrl("https://example.com/?a=1&b='2'"));
    EXPECT_EQ(opened, (std::vector<std::string>{"MYACCOUNTURL", "https://example.com/?a=1&b='2'"}));
    // The opener refers to local variables of this test, so it must not stay set after they are
    // gone.
    engine::setUrlOpener(nullptr);
}

TEST(SpawnDetached, PassesArgumentsWithoutAShell) {
    TempFolder dir;
    // A shell would split this at the spaces, expand $HOME and run the second command.
    std::string tricky = dir.file("x 'y' $HOME; touch pwned");
    ASSERT_TRUE(engine::spawnDetached({"touch", tricky}));
    EXPECT_TRUE(waitFor([&] { return std::filesystem::exists(tricky); }));
    EXPECT_FALSE(std::filesystem::exists(dir.file("x")));
    // Exactly one entry means that the whole text was taken as one file name.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

TEST(SpawnDetached, ReapsFinishedChildren) {
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(engine::spawnDetached({"true"}));
    // A child that ends with an error code has to be collected just like one that succeeds.
    ASSERT_TRUE(engine::spawnDetached({"sh", "-c", "exit 3"}));
    EXPECT_TRUE(waitFor([] { return zombieChildren() == 0; })) << zombieChildren() << " zombies";
}

TEST(SpawnDetached, FailsForAProgramThatCannotStart) {
    // Covers an empty command, a name to be searched for and a full path. In each case the failure
    // has to be known by the time the call returns.
    EXPECT_FALSE(engine::spawnDetached({}));
    EXPECT_FALSE(engine::spawnDetached({"bride-no-such-program-anywhere"}));
    EXPECT_FALSE(engine::spawnDetached({"/nonexistent/xdg-open", "https://example.com"}));
}
