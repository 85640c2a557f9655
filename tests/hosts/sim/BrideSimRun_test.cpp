// bride-sim as a program: malformed lines, options, the settings store across runs, assets and shots.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <nlohmann/json.hpp>
#include <chrono>
#include <filesystem>
#include <sstream>
#include <thread>

#include "hosts/sim/ProcessRun.h"
#include "render/ImageDecode.h"
#include "render/Texture.h"

using nlohmann::json;

namespace {

// Puts the driver's path in front of the options and hands it the script as its input. The
// arguments are taken by value, so the insertion leaves a caller's table of cases as it was. The
// variables in env are passed on for this run; most callers leave them empty.
testrun::Result sim(std::vector<std::string> args, const std::string& script, std::vector<std::string> env = {}) {
    args.insert(args.begin(), BRIDE_SIM_PATH);
    return testrun::run(args, script, env);
}

// The driver's own verdict is the last line on stderr (the game may log before it).
std::string lastLine(const std::string& text) {
    // Blank lines are skipped, so "a\nb\n\n" gives "b" and a closing newline does not matter. Text
    // with nothing but blank lines gives "".
    std::istringstream in(text);
    std::string line, last;
    while (std::getline(in, line))
        if (!line.empty()) last = line;
    return last;
}

// Parses with exceptions turned off: output that is empty or not JSON comes back as a discarded
// value, which a caller can test with is_discarded(), instead of an exception out of the parse.
json firstLine(const testrun::Result& r) {
    std::istringstream out(r.out);
    std::string line;
    std::getline(out, line);
    return json::parse(line, nullptr, false);
}

TEST(BrideSimRun, MalformedLinesStopTheRunNamingTheLine) {
    struct Case {
        const char* line;
        const char* says;
    };
    // Several cases sit just past a limit: 3600.1 where a later test has wait 3600 accepted, and
    // 216001, which is 3600 × 60 + 1. 1e39 is a valid double but beyond the largest float (about
    // 3.4e38), and 99999999999 does not fit a 32-bit int.
    const Case cases[] = {
        {"jump 1 2", "unknown command 'jump'"},
        {"wait abc", "bad number 'abc'"},
        {"wait -1", "wait"},
        {"wait 1e300", "wait is too long"},
        {"tap 1e39 5", "point out of range"},
        {"wait", "wrong number of arguments"},
        {"frames 1.5", "frames"},
        {"frames 2 3", "wrong number of arguments"},
        {"tap 10", "wrong number of arguments"},
        {"tap 10 y", "bad number 'y'"},
        {"down 1 nan", "bad number 'nan'"},
        {"drag 0 0 10 10", "wrong number of arguments"},
        {"drag 0 0 10 10 -3", "drag"},
        {"wait 3600.1", "wait is too long"},
        {"frames 216001", "frames is too many"},
        {"drag 0 0 10 10 216001", "drag has too many moves"},
        {"back now", "wrong number of arguments"},
        {"dump 1", "wrong number of arguments"},
        {"shot", "wrong number of arguments"},
        {"hostset NetworkisConnected maybe", "hostset answer"},
        {"hostset NetworkisConnected", "wrong number of arguments"},
        {"store k_Key {oops", "not JSON"},
        {"store k_Key [1, 2]", "store value must be"},
        {"store k_Key 99999999999", "int range"},
        {"store k_Key", "wrong number of arguments"},
        {"host", "wrong number of arguments"},
        {"host noSuchCallbackAnywhere 1", "unknown host callback 'noSuchCallbackAnywhere'"},
    };
    for (const auto& c : cases) {
        const auto r =
            sim({"--start", "EngineTestScene"}, std::string("# a comment\n\nframes 1\n") + c.line + "\ndump\n");
        EXPECT_EQ(r.status, 2) << c.line;
        const std::string verdict = lastLine(r.err);
        // rfind with start position 0 can match only at the very beginning, so this is a test for
        // the prefix.
        EXPECT_EQ(verdict.rfind("line 4: ", 0), 0u) << c.line << " -> " << verdict;
        EXPECT_NE(verdict.find(c.says), std::string::npos) << c.line << " -> " << verdict;
        EXPECT_EQ(r.out, "") << c.line;  // the dump after it never ran
    }
}

// Bad input is shown escaped: a control character in a line, an option or a class name never reaches
// the terminal as it is (an escape sequence could rewrite the screen or the window title).
TEST(BrideSimRun, ControlCharactersInBadInputAreShownEscaped) {
    // A hex escape in a C++ literal runs on for as long as hex digits follow; here a bracket, a
    // space or the closing quote ends each one. In the last case the backslash in the class name
    // must come out doubled, so that it cannot be mistaken for the start of an escape.
    const struct {
        std::vector<std::string> args;
        std::string script;
        std::string says;
    } cases[] = {
        {{"--start", "EngineTestScene"}, "\x1b]0;owned\x07 1\n", "unknown command '\\x1b]0;owned\\x07'"},
        {{"--start", "EngineTestScene"}, "wait 1\x1b[2J\n", "bad number '1\\x1b[2J'"},
        {{"--seed", "7\x1b[2J"}, "", "--seed needs a whole number from 0 to 4294967295, got '7\\x1b[2J'"},
        {{"--start", "Main\x1b[2J\\"}, "", "unknown scene class Main\\x1b[2J\\\\; the classes are"},
    };
    for (const auto& c : cases) {
        const auto r = sim(c.args, c.script);
        SCOPED_TRACE(c.says);
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        // The cast matters where char is signed: a byte of 0x80 or more would be negative there
        // and fail the comparison. Newline is the one control character below 0x20 that the
        // messages may hold.
        for (const char ch : r.err) EXPECT_TRUE(ch == '\n' || static_cast<unsigned char>(ch) >= 0x20) << r.err;
    }
}

TEST(BrideSimRun, BadOptionsAreUsageErrors) {
    // Besides bad values, the table has an option with its value left out, an option that does not
    // exist, and two script paths where one is allowed.
    const std::vector<std::vector<std::string>> cases = {
        {"--seed", "abc"},
        {"--seed", "-1"},
        {"--now", "soon"},
        {"--now", "-5"},
        {"--seed"},
        {"--frobnicate"},
        {"a.txt", "b.txt"},
        {"--start", "NoSuchSceneClass"},
        {"--now", "253402300800"},  // past the year 9999
    };
    for (const auto& args : cases) {
        const auto r = sim(args, "");
        EXPECT_EQ(r.status, 2) << args[0];
        // The newline put in front lets the first line match the same pattern as later ones, so
        // the message is found at the start of whichever line holds it, even after log output.
        EXPECT_NE(("\n" + r.err).find("\nbride-sim: "), std::string::npos) << r.err;
    }
    const auto unknown = sim({"--start", "NoSuchSceneClass"}, "");
    EXPECT_EQ(unknown.status, 2);
    EXPECT_NE(unknown.err.find("bride-sim: unknown scene class NoSuchSceneClass; the classes are "), std::string::npos)
        << unknown.err;
    for (const char* known : {"Level_Screen", "Spa_View", "EngineTestScene"})
        EXPECT_NE(unknown.err.find(known), std::string::npos) << "the error lists the classes: " << unknown.err;
}

// A script that opens but cannot be read is no empty script: the run fails and says why.
TEST(BrideSimRun, AScriptThatCannotBeReadFailsWithAMessage) {
    testrun::TempDir dir;
    // The reasons are the Linux system error texts. The directory and /proc/self/mem can be opened
    // and fail only on reading, so checking the open alone would take them for empty scripts.
    const struct {
        std::string script;
        const char* why;
    } cases[] = {
        {dir.path(), "Is a directory"},
        {"/proc/self/mem", "Input/output error"},  // opens, but its first page is not mapped
        {dir.file("absent.sim"), "No such file or directory"},
    };
    for (const auto& c : cases) {
        const auto r = sim({"--start", "EngineTestScene", c.script}, "");
        // Status 1 is for runs that fail on their surroundings, such as files, store, assets or
        // GL. Status 2, in the tests above, is for a malformed script or command line.
        EXPECT_EQ(r.status, 1) << c.script << ": " << r.err;
        const std::string verdict = lastLine(r.err);
        EXPECT_EQ(verdict.rfind("bride-sim: cannot read the script " + c.script, 0), 0u) << verdict;
        EXPECT_NE(verdict.find(c.why), std::string::npos) << verdict;
    }
}

// A line is read only up to its bound, and a long token is shown only in part.
TEST(BrideSimRun, LongLinesAndTokensAreBoundedInTheRunAndInItsMessages) {
    // Below the 65536-byte line bound even with "wait " or "host " in front, so these lines are
    // read whole and it is the shortening of the token in the message that gets tested.
    const std::string word(60000, 'x');
    const struct {
        std::string script;
        int status;
        const char* says;  // in the last line on stderr
    } cases[] = {
        {"# " + std::string(65534, '-') + "\nframes 1\n", 0, ""},  // exactly the longest line
        {"frames 1\n# " + std::string(65535, '-') + "\nframes 1\n", 2, "line 2: the line is longer than 65536 bytes"},
        {"frames 1\nstore k_Key \"" + std::string(4 << 20, 'v') + "\"\n", 2, "line 2: the line is longer"},
        {word + "\n", 2, "line 1: unknown command 'xxxxxxxxxx"},
        {"wait " + word + "\n", 2, "line 1: bad number 'xxxxxxxxxx"},
        {"host " + word + "\n", 2, "line 1: unknown host callback 'xxxxxxxxxx"},
    };
    for (const auto& c : cases) {
        const auto r = sim({"--start", "EngineTestScene"}, c.script);
        SCOPED_TRACE(c.says);
        EXPECT_EQ(r.status, c.status) << r.err.substr(0, 300);
        // For the case that succeeds, says is empty and is found in whatever text there is, so
        // only the status and the length of stderr are really checked.
        EXPECT_NE(lastLine(r.err).find(c.says), std::string::npos) << r.err.substr(0, 300);
        EXPECT_LT(r.err.size(), 300u) << "the message echoes the whole line";
    }
    // Starts at the last second --now accepts and waits the longest time allowed, so the clock
    // runs past the option's limit without an error. The dump gives the time in milliseconds:
    // (253402300799 + 3600) × 1000 = 253402304399000, which needs 64 bits.
    const auto late = sim({"--now", "253402300799", "--start", "EngineTestScene"}, "wait 3600\ndump\n");
    EXPECT_EQ(late.status, 0) << late.err;
    EXPECT_EQ(firstLine(late)["now"], (253402300799LL + 3600) * 1000);
}

TEST(BrideSimRun, HelpPrintsTheUsageAndTheScriptLines) {
    const auto r = sim({"--help"}, "");
    EXPECT_EQ(r.status, 0) << r.err;
    // Help that was asked for goes to stdout with status 0, unlike the usage errors, which are
    // looked for on stderr with status 2.
    EXPECT_EQ(r.out.rfind("usage: bride-sim ", 0), 0u) << r.out;
    for (const char* word : {"background | foreground", "hostset", "shot FILE.png", "Exit status"})
        EXPECT_NE(r.out.find(word), std::string::npos) << word;
}

TEST(BrideSimRun, TheSameStoreAgainIsARestart) {
    testrun::TempDir dir;
    const std::string store = dir.file("settings.db");
    // The value is read as JSON, so the quotes keep the space inside the string and 31 stays a
    // number; the second run must give both back with their types.
    auto first = sim({"--store", store, "--start", "EngineTestScene"}, "store kept_Key 31\nstore name_Key \"x y\"\n");
    ASSERT_EQ(first.status, 0) << first.err;
    ASSERT_TRUE(std::filesystem::exists(store));
    auto second = sim({"--store", store, "--start", "EngineTestScene"}, "dump\n");
    ASSERT_EQ(second.status, 0) << second.err;
    const json d = firstLine(second);
    EXPECT_EQ(d["store"]["kept_Key"], 31);
    EXPECT_EQ(d["store"]["name_Key"], "x y");
}

TEST(BrideSimRun, WithoutStoreEachRunStartsFreshAndLeavesNothing) {
    testrun::TempDir tmp;
    // A private temporary folder keeps other programs' files out, so the emptiness check at the
    // end concerns these two runs alone.
    const std::vector<std::string> env = {"TMPDIR=" + tmp.path()};
    auto first = sim({"--start", "EngineTestScene"}, "store kept_Key 31\n", env);
    ASSERT_EQ(first.status, 0) << first.err;
    auto second = sim({"--start", "EngineTestScene"}, "dump\n", env);
    ASSERT_EQ(second.status, 0) << second.err;
    EXPECT_FALSE(firstLine(second)["store"].contains("kept_Key"));
    EXPECT_TRUE(std::filesystem::is_empty(tmp.path()));  // the temporary store is gone
}

TEST(BrideSimRun, StoreThatCannotBeOpenedFailsWithOneLine) {
    testrun::TempDir dir;
    // The stream is a temporary and closes at the end of the statement, so the file exists before
    // the driver starts. A path that goes through a regular file can never be opened.
    std::ofstream(dir.file("plain")) << "a file, not a folder";
    const auto r = sim({"--store", dir.file("plain") + "/settings.db"}, "dump\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("bride-sim: cannot open the settings store"), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
}

// A store in a folder that is not there is a mistyped path: no folders are made for it.
TEST(BrideSimRun, AStoreInAMissingFolderIsAnErrorAndMakesNoFolders) {
    testrun::TempDir dir;
    const std::string store = dir.file("missing/folders/settings.db");
    const auto r = sim({"--store", store, "--start", "EngineTestScene"}, "dump\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("bride-sim: cannot open the settings store " + store + ": there is no folder " +
                         dir.file("missing/folders")),
              std::string::npos)
        << r.err;
    // Checks the topmost missing folder, so even a partly made path would be noticed.
    EXPECT_FALSE(std::filesystem::exists(dir.file("missing")));
}

// A store made by one run, and another process's connection holding its write lock; null when not.
sqlite3* storeLockedByAnother(const std::string& store) {
    // The first run creates the database. BEGIN IMMEDIATE then takes the write lock at once, where
    // a plain BEGIN would wait for the first write. The caller owns the returned connection and
    // must commit and close it.
    if (sim({"--store", store, "--start", "EngineTestScene"}, "").status != 0) return nullptr;
    sqlite3* other = nullptr;
    if (sqlite3_open(store.c_str(), &other) == SQLITE_OK &&
        sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK)
        return other;
    // SQLite can hand back a connection even when opening fails, so it is closed on this path too;
    // closing null does nothing.
    sqlite3_close(other);
    return nullptr;
}

// A write the store could not make at all (another process held its lock to the end) fails the run,
// while the game still saw the value.
TEST(BrideSimRun, StoreWriteThatCouldNotBeMadeFailsTheRun) {
    testrun::TempDir dir;
    const std::string store = dir.file("settings.db");
    sqlite3* other = storeLockedByAnother(store);
    ASSERT_NE(other, nullptr);
    // sim returns only when the driver has ended, so the lock, let go on the next line, is held
    // for the driver's whole life.
    const auto r = sim({"--store", store, "--start", "EngineTestScene"}, "store kept_Key 31\ndump\n");
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("bride-sim: the settings store could not take"), std::string::npos) << r.err;
    EXPECT_EQ(firstLine(r)["store"]["kept_Key"], 31);
}

// Another process that lets go of the lock while the driver makes its last try: every write is in the
// file, and the run says so by succeeding.
TEST(BrideSimRun, StoreLockLetGoDuringTheLastTryIsASuccess) {
    testrun::TempDir dir;
    const std::string store = dir.file("settings.db");
    sqlite3* other = storeLockedByAnother(store);
    ASSERT_NE(other, nullptr);
    // The lock has to be let go while the driver is still running, which sim cannot do because it
    // waits for the end.
    testrun::Interactive run({BRIDE_SIM_PATH, "--store", store, "--start", "EngineTestScene"});
    ASSERT_TRUE(run.started());
    run.send("store kept_Key 31\ndump\n");
    // The dump comes after the store line in the script, so its arrival shows that the driver has
    // handled the write before its input is closed.
    ASSERT_NE(run.readLine(30000), "");
    run.endInput();
    // Gives the driver time to see the end of input and begin its last try against a lock still
    // held; the commit then frees it.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    EXPECT_EQ(run.finish(), 0);
    // A fresh process can know the value only from the file, so this proves the write reached it.
    const auto after = sim({"--store", store, "--start", "EngineTestScene"}, "dump\n");
    EXPECT_EQ(firstLine(after)["store"]["kept_Key"], 31);
}

TEST(BrideSimRun, MissingAssetFolderFailsWithOneLine) {
    const auto r = sim({"--assets", "/nonexistent/bride/assets"}, "dump\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "bride-sim: the asset folder /nonexistent/bride/assets does not exist\n");
}

TEST(BrideSimRun, StrictAssetsTurnAMissingImageIntoAFailure) {
    // The folder exists but holds nothing, which separates a missing image from the missing folder
    // of the test above.
    testrun::TempDir empty;
    const auto lenient = sim({"--assets", empty.path(), "--start", "EngineTestScene"}, "frames 1\ndump\n");
    EXPECT_EQ(lenient.status, 0) << lenient.err;
    EXPECT_FALSE(firstLine(lenient).is_discarded());
    const auto strict =
        sim({"--assets", empty.path(), "--strict-assets", "--start", "EngineTestScene"}, "frames 1\ndump\n");
    EXPECT_EQ(strict.status, 1);
    EXPECT_NE(strict.err.find("DOT.png"), std::string::npos) << strict.err;
    EXPECT_EQ(strict.out, "");
}

TEST(BrideSimRun, ShotWritesTheFrameUpright) {
    testrun::TempDir dir;
    const std::string png = dir.file("frame.png");
    const auto r = sim({"--start", "EngineTestScene"}, "shot " + png + "\n");
    // Without GL the shot must still fail in the proper way, so that is checked before the test is
    // skipped.
    if (r.err.find("no GL") != std::string::npos) {
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.err.find("line 1: shot needs GL"), std::string::npos) << r.err;
        GTEST_SKIP() << "no GL on this machine: " << r.err;
    }
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string bytes = testrun::readWhole(png);
    engine::Image image;
    ASSERT_TRUE(engine::decodeImage(std::vector<uint8_t>(bytes.begin(), bytes.end()), image));
    ASSERT_EQ(image.width, 640);
    ASSERT_EQ(image.height, 1136);
    // The red box is centred on design (200, 300): PNG rows run top to bottom.
    auto pixel = [&](int x, int yUp) {
        // Design y runs upwards and rows run down: y 300 is row 1136 - 1 - 300 = 835, and each
        // pixel takes four bytes. The mirrored spot, y 836, is row 299, where the red would be if
        // the picture were upside down.
        const size_t i = (size_t(1136 - 1 - yUp) * 640 + size_t(x)) * 4;
        return std::vector<int>{image.rgba[i], image.rgba[i + 1], image.rgba[i + 2], image.rgba[i + 3]};
    };
    EXPECT_EQ(pixel(200, 300), (std::vector<int>{255, 0, 0, 255}));
    EXPECT_EQ(pixel(200, 1136 - 300), (std::vector<int>{0, 0, 0, 255}));  // mirrored spot: empty screen
    EXPECT_EQ(pixel(10, 10), (std::vector<int>{0, 0, 0, 255}));
}

TEST(BrideSimRun, WithoutGlStatsStillCountAndShotFails) {
    // Pointing the GL dispatcher at no vendor takes EGL away (where libEGL is the dispatching one).
    const auto r = sim({"--start", "EngineTestScene"}, "stats\nshot never.png\ndump\n",
                       {"__EGL_VENDOR_LIBRARY_FILENAMES=/nonexistent/bride/vendor.json"});
    // Where the variable has no effect GL still starts, and nothing below would apply.
    if (r.err.find("no GL") == std::string::npos) GTEST_SKIP() << "GL could not be taken away here";
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(lastLine(r.err), "line 2: shot needs GL, and this run has only the null backend");
    // The stats line ran before the shot failed, so its output is kept, with the draws counted
    // although no GL drew them.
    const json stats = firstLine(r);
    EXPECT_EQ(stats["drawCalls"], 2);
    EXPECT_EQ(stats["quads"], 2);
    EXPECT_EQ(r.out.find("\"frame\""), std::string::npos);  // the dump after the failed shot never ran
}

TEST(BrideSimRun, GlStartsOnlyWhenSomethingIsDrawn) {
    // Without EGL the fallback's one line tells when the driver first tried to start GL.
    const std::vector<std::string> noEgl{"__EGL_VENDOR_LIBRARY_FILENAMES=/nonexistent/bride/vendor.json"};
    // Two stats lines ask for drawing twice, so a driver that tried GL again each time would print
    // its line twice; equal first and last positions mean it is there once.
    const auto drawn = sim({"--start", "EngineTestScene"}, "wait 1\nstats\nstats\n", noEgl);
    if (drawn.err.find("no GL") == std::string::npos) GTEST_SKIP() << "GL could not be taken away here";
    EXPECT_EQ(drawn.status, 0) << drawn.err;
    EXPECT_EQ(drawn.err.find("no GL"), drawn.err.rfind("no GL")) << "said once: " << drawn.err;
    // Waiting, tapping and dumping draw nothing. The run above has shown that a try at GL leaves a
    // message here, so its absence means that GL was not tried.
    for (const char* script : {"wait 0\n", "wait 2\ntap 200 300\ndump\n"}) {
        const auto undrawn = sim({"--start", "EngineTestScene"}, script, noEgl);
        EXPECT_EQ(undrawn.status, 0) << undrawn.err;
        EXPECT_EQ(undrawn.err.find("no GL"), std::string::npos) << script << undrawn.err;
    }
}

}  // namespace
