// `bride --record` writes a session as a bride-sim script: replayed, it reaches the state the window
// left in its store, and the same dump, bit for bit, as a driver script of the same events.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "common/AdLayout.h"
#include "hosts/sim/ProcessRun.h"
#include "platform/SettingsStore.h"

namespace {

const std::string kBride = std::string(BRIDE_BINARY_DIR) + "/hosts/desktop/bride";
const std::vector<std::string> kHeadless = {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy",
                                            "BRIDE_HOST_FILE=/nonexistent/host.conf"};

testrun::Result sim(std::vector<std::string> args) {
    args.insert(args.begin(), BRIDE_SIM_PATH);
    return testrun::run(args, "");
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

// What the frames lines of a script add up to before `line` (a `back` runs one frame).
int64_t framesBefore(const std::vector<std::string>& script, const std::string& line) {
    int64_t frames = 0;
    for (const auto& l : script) {
        if (l == line) return frames;
        long long n = 0;
        if (std::sscanf(l.c_str(), "frames %lld", &n) == 1) frames += n;
        if (l == "back") ++frames;
    }
    return -1;
}

TEST(BrideRecord, TheReplayReachesTheWindowsStateAndTheDumpOfTheSameEventsRunHeadless) {
    testrun::TempDir dir;
    const std::string store = dir.file("settings.db"), input = dir.file("input.txt"), record = dir.file("session.sim");
    // The title screen's sound button (design 55, 55) once it has slid in, then the back key (the exit
    // dialog, which the host draws and the game does not see).
    std::ofstream(input) << "900 click 55 1081\n930 key back\n";
    const auto r = testrun::run(
        {kBride, "--store", store, "--window", "640x1136", "--input", input, "--record", record, "--frames", "960"}, "",
        kHeadless);
    ASSERT_EQ(r.status, 0) << r.err;

    const std::string text = testrun::readWhole(record);
    const auto lines = linesOf(text);
    ASSERT_FALSE(lines.empty());
    // The header names the driver options of the session's start.
    long long now = 0;
    const size_t at = lines[0].find("bride-sim --seed 1 --now ");
    ASSERT_NE(at, std::string::npos) << lines[0];
    ASSERT_EQ(std::sscanf(lines[0].c_str() + at, "bride-sim --seed 1 --now %lld", &now), 1);
    // Each input on the frame it came before, the back key's release as a back line, every frame counted.
    EXPECT_EQ(framesBefore(lines, "down 55 55"), 900) << text;
    EXPECT_EQ(framesBefore(lines, "up 55 55"), 900) << text;
    EXPECT_EQ(framesBefore(lines, "back"), 930) << text;
    EXPECT_EQ(framesBefore(lines, "dump"), 960) << text;

    const auto replay = sim({"--seed", "1", "--now", std::to_string(now), record});
    ASSERT_EQ(replay.status, 0) << replay.err;
    const auto dump = nlohmann::json::parse(replay.out);
    EXPECT_EQ(dump["scene"], "Main_Screen");
    EXPECT_EQ(dump["frame"], 960);
    EXPECT_EQ(dump["globals"]["isMusicOn"], false);

    // The window's own store holds what the replay's does, value for value.
    auto settings = engine::openSqliteStore(store);
    ASSERT_NE(settings, nullptr);
    const auto entries = settings->entries();
    EXPECT_EQ(entries.size(), dump["store"].size());
    for (const auto& [key, value] : entries) {
        ASSERT_TRUE(dump["store"].contains(key)) << key;
        const auto& mine = dump["store"][key];
        std::visit(
            [&, k = key](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, double>)
                    EXPECT_EQ(float(mine.get<double>()), float(v)) << k;
                else
                    EXPECT_EQ(mine.get<T>(), v) << k;
            },
            value);
    }

    // The same events written by hand: the host's banner heights at the splash's two banner requests
    // (1 s and 8 s), the click's press and release in one frame, the back key.
    char height[40];
    std::snprintf(height, sizeof height, "%.17g", 1136.0 * double(desktop::kBannerShareOfHeight));
    const std::string same = dir.file("same.sim");
    std::ofstream(same) << "frames 60\nhost bannerAdScaleGet 2 " << height << "\nframes 420\nhost bannerAdScaleGet 2 "
                        << height << "\nframes 420\ndown 55 55\nup 55 55\nframes 30\nback\nframes 29\ndump\n";
    const auto direct = sim({"--seed", "1", "--now", std::to_string(now), same});
    ASSERT_EQ(direct.status, 0) << direct.err;
    EXPECT_EQ(direct.out, replay.out);
}

}  // namespace
