// Liveness: the monkey's runs hold no state the finisher cannot finish, its checks leave the run as it would
// have been, and the oracle catches real soft-locks: with a mended fault put back (test builds), a seed's
// run reports it, with a replay that reaches the state and a finisher that then cannot finish.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "hosts/sim/ProcessRun.h"

namespace {

using nlohmann::json;

constexpr int kEvents = 10000;
constexpr const char* kLiveness = "500";

testrun::Result sim(std::vector<std::string> args) {
    args.insert(args.begin(), BRIDE_SIM_PATH);
    return testrun::run(args, "");
}

json lastLine(const std::string& out) {
    const size_t end = out.find_last_not_of('\n');
    const size_t start = out.rfind('\n', end);
    return json::parse(out.substr(start == std::string::npos ? 0 : start + 1, end + 1), nullptr, false);
}

class LivenessSeed : public testing::TestWithParam<uint32_t> {};

// No soft-lock in ten thousand events, and the checks, played in forked copies, leave the run as it was: its
// replay, played without them, ends in the same state.
TEST_P(LivenessSeed, TenThousandEventsHoldNoSoftLockAndTheChecksLeaveTheRunAsItWas) {
    testrun::TempDir dir;
    const std::string seed = std::to_string(GetParam()), replay = dir.file("replay.sim");
    const auto r = sim({"--monkey", std::to_string(kEvents), "--seed", seed, "--liveness", kLiveness,
                        "--monkey-replay", replay});
    EXPECT_EQ(r.status, 0) << r.err.substr(r.err.size() > 4000 ? r.err.size() - 4000 : 0);
    const json line = lastLine(r.out);
    ASSERT_TRUE(line.is_object()) << r.out;
    EXPECT_EQ(line["failures"], json::array());
    const json& live = line["liveness"];
    EXPECT_GT(live["checks"].get<int>(), 0);
    EXPECT_LE(live["checks"].get<int>(), live["due"].get<int>());
    EXPECT_GE(live["due"].get<int>(), live["activityEvents"].get<int>() / 500);
    EXPECT_EQ(lastLine(sim({"--check", "--seed", seed, replay}).out)["hash"], line["hash"]);
}

INSTANTIATE_TEST_SUITE_P(Seeds, LivenessSeed, testing::Values(1u, 2u, 3u));

struct OldFault {
    const char* name;   // BRIDE_OLD_FAULT
    uint32_t seed;      // a seed whose run meets it
    const char* scene;  // where it locks
};

class LivenessFindsOldFault : public testing::TestWithParam<OldFault> {};

TEST_P(LivenessFindsOldFault, ItsReplayReachesAStateTheFinisherCannotFinish) {
#ifndef BRIDE_FAULT_SWITCH
    GTEST_SKIP() << "no BRIDE_OLD_FAULT in this build";
#endif
    const OldFault& fault = GetParam();
    setenv("BRIDE_OLD_FAULT", fault.name, 1);
    testrun::TempDir dir;
    const std::string seed = std::to_string(fault.seed), replay = dir.file("replay.sim");
    const auto r = sim({"--monkey", std::to_string(kEvents), "--seed", seed, "--liveness", kLiveness,
                        "--monkey-replay", replay});
    EXPECT_EQ(r.status, 1);
    const json line = lastLine(r.out);
    ASSERT_TRUE(line.is_object()) << r.out;
    ASSERT_EQ(line["failures"].size(), 1u) << line["failures"].dump();
    const json& f = line["failures"][0];
    EXPECT_EQ(f["kind"], "soft-lock");
    EXPECT_EQ(f["scene"], fault.scene);
    EXPECT_EQ(f["replay"], replay);
    EXPECT_EQ(f["dump"]["scene"], fault.scene);
    EXPECT_LE(f["event"].get<int>(), kEvents);

    // The replay reaches that very state, and from there the finisher cannot finish.
    const auto again = sim({"--check", "--finish", "--seed", seed, replay});
    EXPECT_EQ(again.status, 1);
    const size_t finish = again.out.find("{\"finish\":");
    ASSERT_NE(finish, std::string::npos) << again.out;
    const json verdict = json::parse(again.out.substr(finish, again.out.find('\n', finish) - finish));
    EXPECT_EQ(verdict["finish"], false);
    EXPECT_EQ(verdict["scene"], fault.scene);
    const auto state = sim({"--check", "--seed", seed, replay});
    EXPECT_EQ(lastLine(state.out)["hash"], f["hash"]);

    // Without the fault the same state is not reached, and the run has no soft-lock up to that event.
    unsetenv("BRIDE_OLD_FAULT");
    const auto mended = sim({"--monkey", std::to_string(f["event"].get<int>()), "--seed", seed, "--liveness", kLiveness});
    EXPECT_EQ(lastLine(mended.out)["failures"], json::array()) << mended.err;
}

INSTANTIATE_TEST_SUITE_P(Faults, LivenessFindsOldFault, testing::Values(OldFault{"lemon-gate", 5, "Hand_Mehandi"}),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             for (char& c : name) c = c == '-' ? '_' : c;
                             return name;
                         });

}  // namespace
