// The monkey plays the whole game at random with its checks after every frame; its runs are
// reproducible (the same seed, the same final state; the replay file reaches it too), and the checks
// catch what they are there for.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "app/SceneRegistry.h"
#include "hosts/sim/ProcessRun.h"
#include "platform/SettingsStore.h"

namespace {

constexpr int kEvents = 10000;

testrun::Result sim(std::vector<std::string> args, const std::string& input = "",
                    const std::vector<std::string>& env = {}) {
    args.insert(args.begin(), BRIDE_SIM_PATH);
    return testrun::run(args, input, env);
}

// The last line of the output as JSON.
nlohmann::json lastLine(const std::string& out) {
    const size_t end = out.find_last_not_of('\n');
    const size_t start = out.rfind('\n', end);
    return nlohmann::json::parse(out.substr(start == std::string::npos ? 0 : start + 1, end + 1), nullptr, false);
}

nlohmann::json monkey(uint32_t seed, const std::vector<std::string>& more = {}) {
    std::vector<std::string> args = {"--monkey", std::to_string(kEvents), "--seed", std::to_string(seed)};
    args.insert(args.end(), more.begin(), more.end());
    const auto r = sim(args);
    EXPECT_EQ(r.status, 0) << r.err.substr(r.err.size() > 4000 ? r.err.size() - 4000 : 0);
    return lastLine(r.out);
}

// A store whose music volume is out of range: the monkey fails at event 0 and keeps its replay.
void writeFailingStore(const std::string& store) {
    auto settings = engine::openSqliteStore(store);
    ASSERT_NE(settings, nullptr);
    settings->setBool("isGameLaunchFirstTime1", true);
    settings->setFloat("MusicSound", 5.0);
}

// Every scene the game runs; SettingPanel is registered for --start only: in the game it is a panel
// inside each activity, never a scene of its own.
std::vector<std::string> runnableScenes() {
    std::vector<std::string> out;
    for (const auto& name : sceneClassNames())
        if (name != "SettingPanel") out.push_back(name);
    return out;
}

class MonkeySeed : public testing::TestWithParam<uint32_t> {};

TEST_P(MonkeySeed, PlaysTenThousandEventsThroughEverySceneWithoutAFault) {
    const auto line = monkey(GetParam());
    ASSERT_TRUE(line.is_object());
    EXPECT_EQ(line["monkey"], kEvents);
    EXPECT_EQ(line["seed"], GetParam());
    EXPECT_EQ(line["failures"], nlohmann::json::array());
    for (const auto& scene : runnableScenes()) EXPECT_GT(line["scenes"].value(scene, 0), 0) << scene;
}

INSTANTIATE_TEST_SUITE_P(Seeds, MonkeySeed, testing::Values(1u, 2u, 4u));

TEST(Monkey, TheSameSeedReachesTheSameStateAndItsReplayDoesToo) {
    testrun::TempDir dir;
    const std::string replay = dir.file("replay.sim");
    const auto first = monkey(3, {"--monkey-replay", replay});
    const auto second = monkey(3);
    ASSERT_TRUE(first.is_object() && second.is_object());
    EXPECT_EQ(first["hash"], second["hash"]);
    EXPECT_EQ(first["scenes"], second["scenes"]);
    EXPECT_NE(first["hash"], monkey(4)["hash"]);

    // The replay is a plain driver script: run with the checks, it ends in the monkey's state.
    const auto r = sim({"--check", "--seed", "3", replay});
    ASSERT_EQ(r.status, 0) << r.err;
    const auto check = lastLine(r.out);
    EXPECT_EQ(check["check"], "ok");
    EXPECT_EQ(check["hash"], first["hash"]);
    EXPECT_EQ(check["scenes"], first["scenes"]);
}

// With a script, the monkey begins where the script leaves the game, and its replay begins with the script.
TEST(Monkey, AfterAScriptBeginsWhereItLeavesTheGameAndItsReplayToo) {
    testrun::TempDir dir;
    const std::string script = dir.file("levels.sim"), replay = dir.file("replay.sim");
    std::ofstream(script) << "wait 15\ntap 329 763\nwait 3\n";
    const auto r = sim({"--monkey", "300", "--seed", "3", "--monkey-replay", replay, script});
    ASSERT_EQ(r.status, 0) << r.err.substr(r.err.size() > 4000 ? r.err.size() - 4000 : 0);
    const auto line = lastLine(r.out);
    EXPECT_EQ(line["failures"], nlohmann::json::array());
    EXPECT_NE(testrun::readWhole(replay).find("wait 15\ntap 329 763\nwait 3\n# event 1\n"), std::string::npos);
    const auto check = lastLine(sim({"--check", "--seed", "3", replay}).out);
    EXPECT_EQ(check["hash"], line["hash"]);
    EXPECT_EQ(check["scenes"], line["scenes"]);
}

// Each fault the checks look for, made by hand on a fresh game.
struct Fault {
    const char* name;
    const char* script;
    const char* says;
};

class MonkeyCheck : public testing::TestWithParam<Fault> {};

TEST_P(MonkeyCheck, StopsAtTheFaultAndSaysWhatItIs) {
    const auto r = sim({"--check"}, std::string("frames 2\n") + GetParam().script + "\nframes 1\nframes 5\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("line 3: check failed: "), std::string::npos) << r.err;
    const auto line = lastLine(r.out);
    EXPECT_EQ(line["check"], "failed");
    ASSERT_EQ(line["failures"].size(), 1u);
    EXPECT_NE(line["failures"][0].get<std::string>().find(GetParam().says), std::string::npos) << line;
}

INSTANTIATE_TEST_SUITE_P(
    Faults, MonkeyCheck,
    testing::Values(
        Fault{"AnotherType", "store Level_Lock_3 1", "store key Level_Lock_3 = 1 is not a bool"},
        Fault{"NoSceneLeft", "store AdScale 0.0", "store key AdScale = 0.000000 is out of its range"},
        Fault{"LoudMusic", "store MusicSound 1.5", "is out of its range"},
        Fault{"AdInTheFuture", "store AdCounter 2000000000", "store key AdCounter = 2000000000 is out of its range"},
        Fault{"UnknownNetwork", "store bannerAd_0 \"NOBODY\"", "is not an ad network's name"},
        Fault{"TimeNotANumber", "store nextAdmobTime \"soon\"", "is not a time in milliseconds"},
        Fault{"UnknownKey", "store Level_Locks_3 true", "store key Level_Locks_3 is not one the game writes"}),
    [](const testing::TestParamInfo<Fault>& info) { return std::string(info.param.name); });

TEST(MonkeyCheck, APlainRunPassesAndGivesTheSameHashEachTime) {
    const std::string script = "wait 12\ntap 55 55\nwait 2\ndump\n";
    const auto a = sim({"--check"}, script), b = sim({"--check"}, script);
    ASSERT_EQ(a.status, 0) << a.err;
    ASSERT_EQ(b.status, 0) << b.err;
    EXPECT_EQ(lastLine(a.out)["check"], "ok");
    EXPECT_EQ(lastLine(a.out)["hash"], lastLine(b.out)["hash"]);
    // A dump more or less changes no state.
    const auto c = sim({"--check"}, "wait 12\ndump\ntap 55 55\nwait 2\n");
    EXPECT_EQ(lastLine(c.out)["hash"], lastLine(a.out)["hash"]);
}

TEST(Monkey, AStoreOutOfRangeAtStartIsEventZerosFailureWithItsReplayKept) {
    testrun::TempDir dir;
    const std::string store = dir.file("settings.db"), replay = dir.file("replay.sim");
    // An earlier run's store (first launch done) with a music volume no setter of the game writes.
    writeFailingStore(store);
    const auto r = sim({"--monkey", "50", "--seed", "1", "--store", store, "--monkey-replay", replay});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("monkey: seed 1, event 0: store key MusicSound = 5.000000 is out of its range"),
              std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("replay: " + replay), std::string::npos);
    const auto line = lastLine(r.out);
    ASSERT_EQ(line["failures"].size(), 1u);
    EXPECT_EQ(line["failures"][0]["event"], 0);
    EXPECT_TRUE(std::filesystem::exists(replay));
}

// The replay with no name given is a new private file of its own in the temporary folder: a link
// planted under a name it might take is not followed, and two runs of one seed do not share a file.
TEST(Monkey, TheDefaultReplayIsANewPrivateFileEachRun) {
    testrun::TempDir tmp, other;
    const std::string store = other.file("settings.db"), target = other.file("precious");
    writeFailingStore(store);
    std::ofstream(target) << "precious\n";
    for (const char* planted : {"bride-monkey-1.sim", "bride-monkey-1-000000.sim"})
        std::filesystem::create_symlink(target, tmp.file(planted));
    std::vector<std::string> replays;
    for (int run = 0; run < 2; ++run) {
        const auto r = sim({"--monkey", "5", "--seed", "1", "--store", store}, "", {"TMPDIR=" + tmp.path()});
        EXPECT_EQ(r.status, 1) << r.err;
        const size_t at = r.err.find("replay: ");
        ASSERT_NE(at, std::string::npos) << r.err;
        const std::string replay = r.err.substr(at + 8, r.err.find('\n', at) - at - 8);
        EXPECT_EQ(std::filesystem::path(replay).parent_path(), tmp.path()) << replay;
        struct stat info {};
        ASSERT_EQ(lstat(replay.c_str(), &info), 0) << replay;
        EXPECT_TRUE(S_ISREG(info.st_mode)) << replay;
        EXPECT_EQ(info.st_mode & 0777, 0600u) << replay;
        EXPECT_EQ(testrun::readWhole(replay).rfind("# The monkey's run, seed 1.", 0), 0u) << replay;
        replays.push_back(replay);
    }
    EXPECT_NE(replays[0], replays[1]);
    EXPECT_EQ(testrun::readWhole(target), "precious\n");
}

// A replay that could not be written whole fails the run, however well the game played.
TEST(Monkey, AReplayCutOffByAFullDiskFailsTheRun) {
    const auto r = sim({"--monkey", "200", "--seed", "2", "--monkey-replay", "/dev/full"});
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_NE(r.err.find("cannot write the monkey's replay /dev/full: No space left on device"), std::string::npos)
        << r.err;
}

// The checks hold for a player who finishes everything (completions, unlocks, the rate prompt), which
// random play reaches only now and then.
TEST(MonkeyCheck, TheWholeGamesPlayThroughPassesEveryCheckAfterEveryFrame) {
    // tests/monkey/data -> tests/playthrough, by name only: this folder keeps no data of its own.
    const std::string script =
        (std::filesystem::path(BRIDE_TEST_DATA_DIR).parent_path().parent_path() / "playthrough" / "whole_game.sim")
            .string();
    ASSERT_TRUE(std::filesystem::exists(script)) << script;
    const auto r = sim({"--check", script});
    ASSERT_EQ(r.status, 0) << r.err.substr(r.err.size() > 4000 ? r.err.size() - 4000 : 0);
    const auto line = lastLine(r.out);
    EXPECT_EQ(line["check"], "ok") << line;
    for (const auto& scene : runnableScenes()) EXPECT_GT(line["scenes"].value(scene, 0), 0) << scene;
}

// A script before the monkey goes into its replay, a --start could not: refused. So is a script with a
// malformed line, before the game starts, and one that cannot be read.
TEST(Monkey, RefusesAStartBesideItOrABadScriptBeforeIt) {
    testrun::TempDir dir;
    const std::string bad = dir.file("bad.sim");
    std::ofstream(bad) << "wait 1\ntap 10\n";
    EXPECT_EQ(sim({"--monkey", "5", bad}).status, 2);
    EXPECT_EQ(sim({"--monkey", "5", dir.file("missing.sim")}).status, 1);
    for (const auto& args : std::vector<std::vector<std::string>>{{"--monkey", "5", "--start", "Level_Screen"},
                                                                  {"--monkey", "5", "--start", "Level_Screen", bad},
                                                                  {"--monkey", "0"},
                                                                  {"--monkey", "10000001"},
                                                                  {"--monkey", "9223372036854775807"},
                                                                  {"--monkey-replay", "x.sim"}}) {
        const auto r = sim(args);
        EXPECT_EQ(r.status, 2) << args[0] << " " << args[1];
    }
}

}  // namespace
