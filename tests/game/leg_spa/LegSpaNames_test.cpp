// The leg spa as the driver and the asset set see it: started by class name with every image present,
// members dumped by their names, and the table check naming what the asset set lacks.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>

#include "activities/leg_spa/Leg_Spa.h"
#include "hosts/sim/ProcessRun.h"

namespace {

using nlohmann::json;

// Runs the simulator as its own process and checks the scene through its printed dump alone, so a
// member that is renamed or drops out of the dump fails here even if the scene still plays.
TEST(LegSpaNamesTest, StartsByClassNameWithEveryImageAndDumpsMembersByName) {
    testrun::Result run = testrun::run(
        {BRIDE_SIM_PATH, "--strict-assets", "--start", "Leg_Spa", "--assets", BRIDE_ASSET_DIR}, "wait 2.6\ndump\n");
    ASSERT_EQ(run.status, 0) << run.err;
    std::istringstream out(run.out);
    json d;
    // Each line overwrites d, so the last line of output has to be the dump. The false argument
    // keeps the parser from throwing: a line that is not JSON gives a discarded value, which the
    // object check below rejects.
    for (std::string line; std::getline(out, line);) d = json::parse(line, nullptr, false);
    ASSERT_TRUE(d.is_object());
    EXPECT_EQ(d["scene"], "Leg_Spa");
    const json& state = d["scene_State"];
    for (const char* key : {"spa_Step", "hint_Mode", "active_Tool", "clean_Count", "strip_Count", "touch_Lock",
                            "rub_Lock", "cream_Ready"})
        EXPECT_TRUE(state.contains(key)) << key;
    EXPECT_EQ(state["spa_Step"], 1);
    EXPECT_EQ(state["hint_Mode"], 1);
    const json& nodes = d["nodes"];
    for (const char* name :
         {"panel_Tools[1]",   "panel_Tools[6]",  "use_Tools[6]",  "foam_Marks[1]", "foam_Marks[29]", "water_Drops[29]",
          "wax_Strips[4]",    "wax_Masks[4]",    "leg_Hair[4]",   "pain_Marks[2]", "long_Hairs[6]",  "cream_Spots[2]",
          "cream_Drops[2]",   "dirt_Layers[2]",  "paint_Texture", "hint_Hand",     "shower_Switch",  "done_Button",
          "soap_Overlays[2]", "wax_Pot_Overlay", "tube_Drip"})
        EXPECT_TRUE(nodes.contains(name)) << name;
    EXPECT_EQ(nodes["panel_Tools[1]"]["x"], 318) << "the soap has slid in";
    EXPECT_EQ(nodes["panel_Tools[2]"]["x"], 1500) << "the towel waits off screen";
    EXPECT_EQ(nodes["foam_Marks[29]"]["x"], 484);
    EXPECT_EQ(nodes["wax_Masks[1]"]["opacity"], 0);
}

TEST(LegSpaNamesTest, TableCheckNamesAnImageOrVoiceTheAssetSetLacks) {
    std::ifstream in(std::string(BRIDE_ASSET_DIR) + "/manifest.json");
    ASSERT_TRUE(in) << "no manifest in " << BRIDE_ASSET_DIR;
    std::set<std::string> files;
    const json manifest = json::parse(in);
    for (const auto& asset : manifest["assets"]) files.insert(asset["file"].get<std::string>());
    // The full manifest must pass first; otherwise a problem found in the loop below could come
    // from a file that is really lacking.
    EXPECT_TRUE(Leg_Spa::validate([&](const std::string& f) { return files.count(f) > 0; }).empty());
    for (const char* missing : {"Spa_Leg.png", "Wax_Belt_Use_3.png", "Leg_use_item_6.png", "Tube_Care_2.png",
                                "Leg_Penal_tiem_1_2.png", "remove the unwanted hair.mp3"}) {
        // The predicate hides one file at a time and leaves the rest of the manifest in place.
        // Hiding Spa_Leg.png, for example, must give one problem whose text holds that name; a
        // second message about the same file would fail the size check.
        const TableProblems problems =
            Leg_Spa::validate([&](const std::string& f) { return f != missing && files.count(f) > 0; });
        ASSERT_EQ(problems.size(), 1u) << missing;
        EXPECT_NE(problems[0].find(missing), std::string::npos) << problems[0];
    }
}

}  // namespace
