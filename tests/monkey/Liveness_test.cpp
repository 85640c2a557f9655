// Liveness: the monkey's runs hold no state the finisher cannot finish, and its checks leave the run as it
// would have been.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "hosts/sim/ProcessRun.h"

namespace {

using nlohmann::json;

// A thousand events keep the suite quick; CI plays ten thousand (BRIDE_LIVENESS_EVENTS, see .ci/run).
int events() {
    const char* asked = std::getenv("BRIDE_LIVENESS_EVENTS");
    return asked && std::atoi(asked) > 0 ? std::atoi(asked) : 1000;
}
constexpr const char* kLiveness = "500";

testrun::Result sim(std::vector<std::string> args, const std::vector<std::string>& env = {}) {
    args.insert(args.begin(), BRIDE_SIM_PATH);
    return testrun::run(args, "", env);
}

std::string playThrough(const char* name) {
    return (std::filesystem::path(BRIDE_TEST_DATA_DIR).parent_path().parent_path() / "playthrough" / name).string();
}

json lastLine(const std::string& out) {
    const size_t end = out.find_last_not_of('\n');
    const size_t start = out.rfind('\n', end);
    return json::parse(out.substr(start == std::string::npos ? 0 : start + 1, end + 1), nullptr, false);
}

// The --finish line of a run's output (null when there is none).
json finishVerdict(const std::string& out) {
    const size_t at = out.find("{\"finish\":");
    return at == std::string::npos ? json() : json::parse(out.substr(at, out.find('\n', at) - at), nullptr, false);
}

// The one failure a run ended with (null unless it failed with exactly one).
json soleFailure(const testrun::Result& r) {
    const json line = lastLine(r.out);
    if (r.status != 1 || !line.is_object() || line["failures"].size() != 1) return json();
    return line["failures"][0];
}

class LivenessSeed : public testing::TestWithParam<uint32_t> {};

// No soft-lock in the monkey's events, and the checks, played in forked copies, leave the run as it was: its
// replay, played without them, ends in the same state.
TEST_P(LivenessSeed, TheMonkeysEventsHoldNoSoftLockAndTheChecksLeaveTheRunAsItWas) {
    testrun::TempDir dir;
    const std::string seed = std::to_string(GetParam()), replay = dir.file("replay.sim");
    const auto r =
        sim({"--monkey", std::to_string(events()), "--seed", seed, "--liveness", kLiveness, "--monkey-replay", replay});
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

// States the monkey's liveness runs found soft-locked, each cut down to the few touches that reach it: the
// finisher now finishes from there.
struct FoundLock {
    const char* scene;
    const char* script;  // in the test data
};
class FormerSoftLock : public testing::TestWithParam<FoundLock> {};

TEST_P(FormerSoftLock, IsFinishedFromWhereItLocked) {
    const std::string script = (std::filesystem::path(BRIDE_TEST_DATA_DIR) / GetParam().script).string();
    const auto r = sim({"--strict-assets", "--start", GetParam().scene, "--check", "--finish", script});
    EXPECT_EQ(r.status, 0) << r.err.substr(r.err.size() > 4000 ? r.err.size() - 4000 : 0);
    const json verdict = finishVerdict(r.out);
    ASSERT_TRUE(verdict.is_object()) << r.out;
    EXPECT_EQ(verdict["finish"], true);
    EXPECT_EQ(verdict["scene"], GetParam().scene);
    EXPECT_EQ(lastLine(r.out)["failures"], json::array());
}

INSTANTIATE_TEST_SUITE_P(Found, FormerSoftLock,
                         testing::Values(FoundLock{"Hand_Mehandi", "henna_design_after_wash.sim"},
                                         FoundLock{"Gajra_View", "garland_lost_lift.sim"}),
                         [](const auto& info) { return std::string(info.param.scene); });

// The oracle finds real soft-locks: in the tests' own driver two mended ones are back (the henna's old lemon
// gate, the face spa's shower started before its step's entry). A script takes the game to the fault: the
// lemon one rub short of its mark, from where seed 224 (found once by a search: 2 of 400 seeds) plays into the
// gate; in the face spa the script itself taps the shower within its one-second window (no seed of 1000 did),
// so there the monkey's run has only to see it. Either replay reaches the very state, from which the finisher
// cannot finish; the mended game, given the same touches, finishes.
struct OldFault {
    const char* prefix;  // in the test data
    uint32_t seed;
    const char* scene;
};
class LivenessFindsOldFault : public testing::TestWithParam<OldFault> {};

TEST_P(LivenessFindsOldFault, ItsReplayReachesAStateTheFinisherCannotFinish) {
#ifndef BRIDE_OLD_FAULTS_SIM_PATH
    GTEST_SKIP() << "no driver with the old faults in this build";
#else
    const OldFault& fault = GetParam();
    const std::string oldFaults = BRIDE_OLD_FAULTS_SIM_PATH;
    const auto run = [](const std::string& program, std::vector<std::string> args) {
        args.insert(args.begin(), program);
        return testrun::run(args, "");
    };
    testrun::TempDir dir;
    const std::string seed = std::to_string(fault.seed), replay = dir.file("replay.sim");
    const std::string prefix = (std::filesystem::path(BRIDE_TEST_DATA_DIR) / fault.prefix).string();
    const auto r = run(
        oldFaults, {"--monkey", "10000", "--seed", seed, "--liveness", kLiveness, "--monkey-replay", replay, prefix});
    const json f = soleFailure(r);
    ASSERT_TRUE(f.is_object()) << r.status << " " << r.out.substr(0, 4000);
    EXPECT_EQ(f["kind"], "soft-lock");
    EXPECT_EQ(f["scene"], fault.scene);
    EXPECT_EQ(f["dump"]["scene"], fault.scene);
    EXPECT_EQ(f["replay"], replay);

    // The replay alone reaches that very state, and from there the finisher cannot finish.
    EXPECT_EQ(lastLine(run(oldFaults, {"--check", "--seed", seed, replay}).out)["hash"], f["hash"]);
    const auto again = run(oldFaults, {"--check", "--finish", "--seed", seed, replay});
    EXPECT_EQ(again.status, 1);
    const json verdict = finishVerdict(again.out);
    ASSERT_TRUE(verdict.is_object()) << again.out;
    EXPECT_EQ(verdict["finish"], false);
    EXPECT_EQ(verdict["scene"], fault.scene);

    // The mended game finishes from the same touches.
    const auto mended = run(BRIDE_SIM_PATH, {"--check", "--finish", "--seed", seed, replay});
    EXPECT_EQ(mended.status, 0) << mended.out.substr(mended.out.size() > 2000 ? mended.out.size() - 2000 : 0);
#endif
}

INSTANTIATE_TEST_SUITE_P(Faults, LivenessFindsOldFault,
                         testing::Values(OldFault{"old_fault_lemon_gate.sim", 224, "Hand_Mehandi"},
                                         OldFault{"old_fault_shower_entry.sim", 1, "Spa_View"}),
                         [](const auto& info) { return std::string(info.param.scene); });

// A copy that does not answer within the wall-clock bound is killed and reported as a hang, not waited on and
// not taken for a soft-lock: a bound far below a check's cost makes every copy late.
TEST(Liveness, ACheckPastItsWallClockBoundIsKilledAndReportedAsAHang) {
    const std::vector<std::string> tight{"BRIDE_LIVENESS_WALL_SECONDS=0.02"};
    testrun::TempDir dir;
    const std::string replay = dir.file("replay.sim");
    const auto monkey =
        sim({"--monkey", "1000", "--seed", "1", "--liveness", kLiveness, "--monkey-replay", replay}, tight);
    const json f = soleFailure(monkey);
    ASSERT_TRUE(f.is_object()) << monkey.status << " " << monkey.out.substr(0, 4000);
    EXPECT_EQ(f["kind"], "hang");
    EXPECT_EQ(f["what"].get<std::string>().rfind("hang of the ", 0), 0u) << f["what"];
    EXPECT_EQ(f["replay"], replay);
    EXPECT_EQ(lastLine(monkey.out)["liveness"]["checks"], 1);
    EXPECT_EQ(lastLine(sim({"--check", "--seed", "1", replay}).out)["hash"], f["hash"]);

    // The same bound holds for the checks after a script's lines.
    const auto cuts = sim({"--start", "Leg_Spa", "--finish-every", "10", playThrough("level4_leg_spa.sim")}, tight);
    EXPECT_EQ(cuts.status, 1);
    const json cut = json::parse(cuts.out.substr(0, cuts.out.find('\n')), nullptr, false);
    EXPECT_EQ(cut["finish"], false) << cuts.out;
    EXPECT_EQ(cut["line"], 10);
    EXPECT_EQ(cut["hang"].get<std::string>().rfind("hang of the ", 0), 0u) << cut;
}

}  // namespace
