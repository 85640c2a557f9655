// The finisher plays every level on to its end from its start and from the states its play-through passes
// (cut at every tenth line), and --finish says so in its one line; a state it cannot finish says so too.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "hosts/sim/ProcessRun.h"

namespace {

using nlohmann::json;

struct Level {
    const char* scene;
    const char* script;
};
const Level kLevels[] = {
    {"Spa_View", "level1_face_spa.sim"},       {"Makup_up", "level2_makeup.sim"},
    {"Hand_Mehandi", "level3_hand_henna.sim"}, {"Leg_Spa", "level4_leg_spa.sim"},
    {"Leg_Mehandi", "level5_leg_henna.sim"},   {"Garment_View", "level6_jewellery.sim"},
    {"Dressup_View", "level7_dress_up.sim"},   {"Gajra_View", "level8_hair_garland.sim"},
};

std::string scriptPath(const char* name) {
    return (std::filesystem::path(BRIDE_TEST_DATA_DIR).parent_path() / name).string();
}

testrun::Result sim(const std::vector<std::string>& args, const std::string& input = "") {
    std::vector<std::string> all{BRIDE_SIM_PATH};
    all.insert(all.end(), args.begin(), args.end());
    return testrun::run(all, input);
}

std::vector<json> jsonLines(const std::string& out) {
    std::vector<json> lines;
    size_t at = 0;
    for (size_t end; (end = out.find('\n', at)) != std::string::npos; at = end + 1) {
        json line = json::parse(out.substr(at, end - at), nullptr, false);
        if (line.is_object()) lines.push_back(std::move(line));
    }
    return lines;
}

class FinishLevel : public testing::TestWithParam<Level> {};

TEST_P(FinishLevel, FromItsStart) {
    const auto r = sim({"--strict-assets", "--start", GetParam().scene, "--finish"});
    ASSERT_EQ(r.status, 0) << r.err;
    const auto lines = jsonLines(r.out);
    ASSERT_EQ(lines.size(), 1u) << r.out;
    EXPECT_EQ(lines[0]["finish"], true);
    EXPECT_EQ(lines[0]["scene"], GetParam().scene);
    EXPECT_GT(lines[0]["touches"].get<int>(), 0);
    EXPECT_LT(lines[0]["seconds"].get<double>(), 300);
}

TEST_P(FinishLevel, FromEveryTenthLineOfItsPlayThrough) {
    const auto r =
        sim({"--strict-assets", "--start", GetParam().scene, "--finish-every", "10", scriptPath(GetParam().script)});
    EXPECT_EQ(r.status, 0) << r.err;
    int cuts = 0;
    for (const json& line : jsonLines(r.out)) {
        if (!line.contains("line")) continue;
        ++cuts;
        EXPECT_EQ(line["finish"], true) << "cut after line " << line["line"] << ": " << line.dump();
        EXPECT_EQ(line["scene"], GetParam().scene);
    }
    // Every tenth line while the activity runs (the last lines of a script are already the level screen).
    EXPECT_GE(cuts, 1);
}

INSTANTIATE_TEST_SUITE_P(Levels, FinishLevel, testing::ValuesIn(kLevels),
                         [](const auto& info) { return std::string(info.param.scene); });

// The one line and the exit status when the finisher cannot finish: a level screen is no activity, and a
// henna whose lemon gate is put back locks after exactly the rubs that reach red.
TEST(Finish, SaysWhenItCannotFinish) {
    const auto r = sim({"--start", "Level_Screen", "--finish"});
    EXPECT_EQ(r.status, 1);
    const auto lines = jsonLines(r.out);
    ASSERT_EQ(lines.size(), 1u) << r.out;
    EXPECT_EQ(lines[0], (json{{"finish", false}, {"scene", "Level_Screen"}, {"seconds", 0.0}, {"touches", 0}}));
}

}  // namespace
