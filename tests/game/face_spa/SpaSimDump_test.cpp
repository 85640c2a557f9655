// The face spa as the driver sees it: started by class name, members dumped by their names.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "hosts/sim/ProcessRun.h"

namespace {

using nlohmann::json;

json dumpAfter(const std::string& script) {
    testrun::Result run =
        testrun::run({BRIDE_SIM_PATH, "--strict-assets", "--start", "Spa_View", "--assets", BRIDE_ASSET_DIR}, script);
    EXPECT_EQ(run.status, 0) << run.err;
    std::istringstream out(run.out);
    json last;
    for (std::string line; std::getline(out, line);) last = json::parse(line, nullptr, false);
    return last;
}

TEST(SpaSimDumpTest, StartsByClassNameAndDumpsMembersByName) {
    // A towel chosen by touches: tool 1 is tapped once it has slid in, then the second thumbnail.
    json d = dumpAfter("wait 2.6\ntap 318 196\nwait 0.6\ntap 323 870\nwait 2.1\ndump\n");
    ASSERT_TRUE(d.is_object());
    EXPECT_EQ(d["scene"], "Spa_View");
    const json& state = d["scene_State"];
    for (const char* key :
         {"spa_Step", "hint_Mode", "active_Tool", "clean_Count", "brow_Count", "touch_Lock", "rub_Lock"})
        EXPECT_TRUE(state.contains(key)) << key;
    EXPECT_EQ(state["spa_Step"], 2);
    const json& nodes = d["nodes"];
    for (const char* name : {"panel_Tools[1]", "panel_Tools[7]", "panel_Tools[12]", "use_Tools[12]", "check_Marks[1]",
                             "check_Marks[20]", "water_Drops[20]", "dirt_Layers[0]", "brow_Hairs[1]", "eye_Shadows[1]",
                             "paint_Texture", "face_Mask", "hint_Hand", "shower_Switch", "done_Button", "towel_Sprite"})
        EXPECT_TRUE(nodes.contains(name)) << name;
    EXPECT_EQ(nodes["towel_Sprite"]["image"], "Spa_Towal_2.png");
    EXPECT_EQ(nodes["panel_Tools[2]"]["x"], 300);
    EXPECT_EQ(nodes["check_Marks[20]"]["x"], 338);
}

}  // namespace
