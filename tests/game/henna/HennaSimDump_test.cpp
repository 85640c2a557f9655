// Both henna scenes as the driver sees them: started by their class names, members dumped by their names.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "hosts/sim/ProcessRun.h"

namespace {

using nlohmann::json;

// Feeds the script to the simulator process and keeps the last line of its output, so a script has
// to end with its dump. A line that is not JSON becomes a discarded value instead of an exception,
// and no output at all leaves null; the caller's is_object check stops on both. The exit status is
// only expected, so the output is still parsed after a failed run.
json dumpAfter(const std::string& scene, const std::string& script) {
    testrun::Result run =
        testrun::run({BRIDE_SIM_PATH, "--strict-assets", "--start", scene, "--assets", BRIDE_ASSET_DIR}, script);
    EXPECT_EQ(run.status, 0) << run.err;
    std::istringstream out(run.out);
    json last;
    for (std::string line; std::getline(out, line);) last = json::parse(line, nullptr, false);
    return last;
}

TEST(HennaSimDumpTest, BothScenesStartByClassNameAndDumpTheirMembersByName) {
    struct Case {
        const char* scene;
        const char* lastMark;
        const char* design2;
    };
    // Marks are numbered from zero, so finding mark 64 takes at least 65 check points on the hand,
    // and mark 43 at least 44 on the leg.
    for (Case c : {Case{"Hand_Mehandi", "check_Marks[64]", "Black_Hand_Mhandi_2.png"},
                   Case{"Leg_Mehandi", "check_Marks[43]", "Black_Leg_Mhandi_2.png"}}) {
        // The chooser opened from the cone's panel tool, then the second thumbnail once the strip has scrolled back.
        const json d = dumpAfter(c.scene, "tap 330 130\nwait 2.1\ntap 255 125\nwait 1.1\ndump\n");
        ASSERT_TRUE(d.is_object()) << c.scene;
        EXPECT_EQ(d["scene"], c.scene);
        const json& state = d["scene_State"];
        for (const char* key : {"active_Tool", "paint_Count", "wipe_Count", "design_Open", "touch_Lock", "rub_Lock"})
            EXPECT_TRUE(state.contains(key)) << c.scene << " " << key;
        EXPECT_EQ(state["design_Open"], true) << "a chosen design leaves the chooser set";
        const json& nodes = d["nodes"];
        for (const char* name :
             {"panel_Tools[1]", "panel_Tools[3]", "use_Tools[2]", "lemon_Pieces[1]", "design_Thumbs[8]",
              "check_Marks[0]", c.lastMark, "water_Drops[0]", "black_Layer", "red_Layer", "lemon_Mask", "shower_Sprite",
              "paint_Texture", "close_Button", "done_Button", "star_Burst"})
            EXPECT_TRUE(nodes.contains(name)) << c.scene << " " << name;
        EXPECT_EQ(nodes["black_Layer"]["image"], c.design2) << c.scene;
        // The 1.1 seconds waited after the choice cover the cone's rise, so its height is read at
        // rest.
        EXPECT_EQ(nodes["use_Tools[1]"]["y"], 310) << c.scene << ": the cone waits to be taken";
    }
}

}  // namespace
