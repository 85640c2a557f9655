// Runs every play-through script through bride-sim with --strict-assets and checks its expectations:
// a line "#> POINTER VALUE" holds a JSON pointer into the dump printed by the last `dump` line before it
// and the JSON value found there.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "hosts/sim/ProcessRun.h"

namespace {

using nlohmann::json;

struct Expectation {
    int line;  // in the script, from 1
    int dump;  // index of the dump it checks (-1: none came before it)
    std::string pointer;
    json value;
};

struct Script {
    std::vector<Expectation> expectations;
    int dumps = 0;
    std::vector<std::string> errors;  // malformed expectation lines
};

Script readScript(std::istream& in) {
    Script s;
    std::string text;
    for (int number = 1; std::getline(in, text); ++number) {
        const size_t start = text.find_first_not_of(" \t");
        if (start == std::string::npos) continue;
        if (text.compare(start, 2, "#>") == 0) {
            std::istringstream fields(text.substr(start + 2));
            std::string pointer, value;
            fields >> pointer;
            std::getline(fields >> std::ws, value);
            json parsed = json::parse(value, nullptr, false);
            if (pointer.empty() || pointer[0] != '/' || parsed.is_discarded())
                s.errors.push_back("line " + std::to_string(number) + ": expected '#> /POINTER JSON'");
            else
                s.expectations.push_back({number, s.dumps - 1, pointer, parsed});
            continue;
        }
        std::istringstream words(text.substr(start, text.find('#', start) - start));
        std::string op;
        if (words >> op && op == "dump") ++s.dumps;
    }
    return s;
}

// What does not hold, one message each; empty when the run met every expectation.
std::vector<std::string> check(const Script& script, const std::string& output) {
    std::vector<std::string> failures = script.errors;
    std::vector<json> dumps;
    std::istringstream out(output);
    for (std::string line; std::getline(out, line);) {
        json j = json::parse(line, nullptr, false);
        if (j.is_object() && j.contains("scene")) dumps.push_back(std::move(j));
    }
    if (int(dumps.size()) != script.dumps)
        failures.push_back(std::to_string(dumps.size()) + " dumps printed, the script has " +
                           std::to_string(script.dumps));
    for (const Expectation& e : script.expectations) {
        const std::string where = "line " + std::to_string(e.line) + ": " + e.pointer;
        if (e.dump < 0 || e.dump >= int(dumps.size())) {
            failures.push_back(where + ": no dump to check");
            continue;
        }
        const json::json_pointer pointer(e.pointer);
        const json& dump = dumps[size_t(e.dump)];
        if (!dump.contains(pointer))
            failures.push_back(where + " is missing");
        else if (dump.at(pointer) != e.value)
            failures.push_back(where + " is " + dump.at(pointer).dump() + ", expected " + e.value.dump());
    }
    return failures;
}

std::filesystem::path scriptDir() { return std::filesystem::path(BRIDE_TEST_DATA_DIR).parent_path(); }

struct Case {
    const char* script;
    const char* start;  // "" : from a fresh install's splash screen
};

const Case kCases[] = {
    {"level1_face_spa.sim", "Spa_View"},
    {"level2_makeup.sim", "Makup_up"},
    {"level3_hand_henna.sim", "Hand_Mehandi"},
    {"level4_leg_spa.sim", "Leg_Spa"},
    {"level5_leg_henna.sim", "Leg_Mehandi"},
    {"level6_jewellery.sim", "Garment_View"},
    {"level7_dress_up.sim", "Dressup_View"},
    {"level8_hair_garland.sim", "Gajra_View"},
    {"whole_game.sim", ""},
};

class PlaythroughTest : public ::testing::TestWithParam<Case> {};

TEST_P(PlaythroughTest, FinishesByTouchesAloneAndMeetsEveryExpectation) {
    const Case& c = GetParam();
    const std::string path = (scriptDir() / c.script).string();
    std::ifstream in(path);
    ASSERT_TRUE(in) << path;
    const Script script = readScript(in);
    ASSERT_FALSE(script.expectations.empty()) << "a play-through must check what it did";

    std::vector<std::string> argv = {BRIDE_SIM_PATH, "--strict-assets", "--assets", BRIDE_ASSET_DIR};
    if (*c.start) argv.insert(argv.end(), {"--start", c.start});
    argv.push_back(path);
    const testrun::Result run = testrun::run(argv, "");
    ASSERT_EQ(run.status, 0) << run.err;
    for (const std::string& failure : check(script, run.out)) ADD_FAILURE() << c.script << " " << failure;
}

INSTANTIATE_TEST_SUITE_P(Scripts, PlaythroughTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             std::string name = info.param.script;
                             return name.substr(0, name.find('.'));
                         });

// Every script in the folder is in the table, so that a new one cannot be left out of the run.
TEST(PlaythroughScripts, EveryScriptInTheFolderIsRun) {
    for (const auto& entry : std::filesystem::directory_iterator(scriptDir())) {
        if (entry.path().extension() != ".sim") continue;
        const std::string name = entry.path().filename().string();
        bool listed = false;
        for (const Case& c : kCases) listed |= name == c.script;
        EXPECT_TRUE(listed) << name;
    }
}

// The checker itself: a value that differs, a member that is missing, an expectation before any dump,
// a malformed line and a dump that never came are each reported.
TEST(PlaythroughChecker, ReportsEveryKindOfMismatch) {
    std::istringstream script(
        "#> /scene \"Main_Screen\"\n"
        "dump\n"
        "#> /scene \"Level_Screen\"\n"
        "#> /store/Level_Lock_2 true\n"
        "#> /nodes/nothing/visible true\n"
        "#> scene 3\n"
        "dump  # a second one\n");
    const Script s = readScript(script);
    EXPECT_EQ(s.dumps, 2);
    const auto failures = check(s, R"({"scene": "Level_Screen", "store": {"Level_Lock_2": false}, "nodes": {}})"
                                   "\n");
    const std::vector<std::string> expected = {
        "line 6: expected '#> /POINTER JSON'",       "1 dumps printed, the script has 2",
        "line 1: /scene: no dump to check",          "line 4: /store/Level_Lock_2 is false, expected true",
        "line 5: /nodes/nothing/visible is missing",
    };
    EXPECT_EQ(failures, expected);
    std::istringstream good("dump\n#> /scene \"Level_Screen\"\n");
    EXPECT_TRUE(check(readScript(good), "{\"scene\": \"Level_Screen\"}\n").empty());
}

}  // namespace
