// The AdMob banner pause through bride-sim, as a host would drive it: callbacks by name, and a restart
// on the same settings file.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <algorithm>
#include <sstream>

#include "hosts/sim/ProcessRun.h"

using nlohmann::json;

namespace {

// Each output line becomes one entry. With exceptions off, a line that is not JSON gives a
// discarded value instead of throwing, so stray output still counts towards the sizes the tests
// assert.
std::vector<json> dumps(const testrun::Result& r) {
    std::vector<json> out;
    std::istringstream in(r.out);
    std::string line;
    while (std::getline(in, line)) out.push_back(json::parse(line, nullptr, false));
    return out;
}

// Names come in call order and cover only the calls since the previous dump.
std::vector<std::string> hostNames(const json& dump) {
    std::vector<std::string> names;
    for (const auto& call : dump["host"]) names.push_back(call["name"]);
    return names;
}

// Must equal the clock's start in a run without --now: the first run uses that default, and the
// restarts are timed from this value.
constexpr int64_t kStartSeconds = 1767268800;

// The third dismissal is held back until after the first dump, so one dump shows the pause being
// set and the next shows the replacement banner alone.
const char* kThreeClickThroughs = R"(wait 1.1
host adViewWillPresentScreen 1
host adViewDidDismissScreen 1
host adViewWillPresentScreen 1
host adViewDidDismissScreen 1
host adViewWillPresentScreen 1
frames 1
dump
host adViewDidDismissScreen 1
frames 1
dump
)";

}  // namespace

TEST(AdSim, ThirdClickThroughPausesAdmobAndARestartAfterThePauseLiftsIt) {
    testrun::TempDir dir;
    const std::string store = dir.file("settings.db");
    const auto first = testrun::run({BRIDE_SIM_PATH, "--store", store}, kThreeClickThroughs);
    ASSERT_EQ(first.status, 0) << first.err;
    const auto d = dumps(first);
    ASSERT_EQ(d.size(), 2u);
    EXPECT_EQ(d[0]["globals"]["isAdmobEnable"], false);
    EXPECT_EQ(d[0]["globals"]["TapBannerAds"], 0);
    EXPECT_EQ(d[0]["store"]["nextAdmobSeconds"], "180000");
    EXPECT_EQ(d[0]["store"]["isAdmobEnable"], false);
    const auto before = hostNames(d[0]);
    ASSERT_FALSE(before.empty());
    // Only the last call is compared, as this dump also holds the calls made at start-up.
    EXPECT_EQ(before.back(), "hideBannerAd");
    EXPECT_EQ(hostNames(d[1]), std::vector<std::string>{"displayAppLovinBennerAd"});

    // Still paused 100 s later; lifted at the start 200 s later.
    const auto early =
        testrun::run({BRIDE_SIM_PATH, "--store", store, "--now", std::to_string(kStartSeconds + 100)}, "dump\n");
    // The pause began about 1 s into the first run and lasts 180 s, so it ends near second 181: a
    // start at 100 is inside it, one at 200 is past it.
    ASSERT_EQ(early.status, 0) << early.err;
    EXPECT_EQ(dumps(early).at(0)["globals"]["isAdmobEnable"], false);
    // The restarted process has taken up the wait again from the stored end time.
    EXPECT_EQ(dumps(early).at(0)["globals"]["isAdmobTimerStart"], true);

    const auto late =
        testrun::run({BRIDE_SIM_PATH, "--store", store, "--now", std::to_string(kStartSeconds + 200)}, "dump\n");
    ASSERT_EQ(late.status, 0) << late.err;
    const json after = dumps(late).at(0);
    EXPECT_EQ(after["globals"]["isAdmobEnable"], true);
    EXPECT_EQ(after["store"]["isAdmobEnable"], true);
    EXPECT_EQ(after["store"]["nextAdmobTime"], "0");
    EXPECT_EQ(after["store"]["nextAdmobSeconds"], "0");
}

TEST(AdSim, PauseEndsOnTimeWhileTheGameRuns) {
    testrun::TempDir dir;
    // About 1 s has passed before the pause, so waiting 178 s stops just short of its end and 3 s
    // more goes beyond it.
    const std::string script = std::string(kThreeClickThroughs) + "wait 178\ndump\nwait 3\ndump\n";
    const auto r = testrun::run({BRIDE_SIM_PATH, "--store", dir.file("settings.db")}, script);
    ASSERT_EQ(r.status, 0) << r.err;
    const auto d = dumps(r);
    ASSERT_EQ(d.size(), 4u);
    EXPECT_EQ(d[2]["globals"]["isAdmobEnable"], false);
    EXPECT_EQ(d[3]["globals"]["isAdmobEnable"], true);
    const auto names = hostNames(d[3]);
    const auto hide = std::find(names.begin(), names.end(), "hideBannerAppLovin");
    ASSERT_NE(hide, names.end());
    // The search starts at the hide call, so the AdMob banner must be shown after AppLovin's is
    // hidden.
    EXPECT_NE(std::find(hide, names.end(), "showBannerAd"), names.end());
}
