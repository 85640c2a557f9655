// The dress-up scenes as the driver sees them: started by class name, members dumped by their names, and an
// unlock bought with a video kept in the settings file across a restart.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "hosts/sim/ProcessRun.h"

namespace {

using nlohmann::json;

// Starts a fresh process for every call, so two calls share only what the file at `store` keeps.
// Each output line overwrites `last`, leaving the final one, which is why the scripts end with
// `dump`. Without any output the result is null, and an unparsable last line gives a discarded
// value instead of an exception; callers test is_object() for both.
json lastDump(const std::string& start, const std::string& store, const std::string& script) {
    testrun::Result run = testrun::run(
        {BRIDE_SIM_PATH, "--strict-assets", "--start", start, "--assets", BRIDE_ASSET_DIR, "--store", store}, script);
    EXPECT_EQ(run.status, 0) << run.err;
    std::istringstream out(run.out);
    json last;
    for (std::string line; std::getline(out, line);) last = json::parse(line, nullptr, false);
    return last;
}

// The box is read as x, y, width, height and the tap goes to its centre: [100, 40, 60, 20] gives
// "tap 130.000000 50.000000". The newline ends the command so that another can follow.
std::string tapOn(const json& node) {
    const json& box = node["box"];
    const double x = box[0].get<double>() + box[2].get<double>() / 2,
                 y = box[1].get<double>() + box[3].get<double>() / 2;
    return "tap " + std::to_string(x) + " " + std::to_string(y) + "\n";
}

TEST(DressSimTest, EveryMemberIsDumpedByItsName) {
    struct Case {
        const char* scene;
        int categories, entries;  // of the last category
        bool pages;
    };
    testrun::TempDir dir;
    for (Case c :
         {Case{"Makup_up", 7, 8, true}, Case{"Garment_View", 6, 8, false}, Case{"Dressup_View", 10, 8, false}}) {
        SCOPED_TRACE(c.scene);
        // Each scene gets its own settings file, so nothing stored by one case reaches the next.
        const json d = lastDump(c.scene, dir.file(std::string(c.scene) + ".db"), "wait 0.5\ndump\n");
        ASSERT_TRUE(d.is_object());
        EXPECT_EQ(d["scene"], c.scene);
        const json& nodes = d["nodes"];
        // Entries are numbered from 0, so the count without entry 0 is also the last index:
        // Makup_up checks item_Thumbs[7][8].
        const std::string n = std::to_string(c.categories), last = std::to_string(c.entries);
        for (const std::string& name : std::vector<std::string>{
                 "body_Layers[1]", "body_Layers[" + n + "]", "back_Hair", "category_Buttons[1]",
                 "category_Buttons[" + n + "]", "item_Thumbs[1][0]", "item_Thumbs[" + n + "][" + last + "]",
                 "lock_Badges[" + n + "][" + last + "]", std::string("colour_Panel"), std::string("colour_Slider"),
                 std::string("done_Button"), std::string("sparkle_Burst")})
            EXPECT_TRUE(nodes.contains(name)) << name;
        EXPECT_EQ(nodes.contains("next_Arrow"), c.pages);
        EXPECT_EQ(nodes.contains("prev_Arrow"), c.pages);
        // One past the end must be absent, which pins the count from above: body_Layers[8] for
        // Makup_up.
        EXPECT_FALSE(nodes.contains("body_Layers[" + std::to_string(c.categories + 1) + "]"));
        const json& state = d["scene_State"];
        for (const char* key :
             {"current_Category", "selected_Item", "visited_Categories[1]", "pending_Item", "page_Index"})
            EXPECT_TRUE(state.contains(key)) << key;
        EXPECT_FALSE(state.contains("visited_Categories[" + std::to_string(c.categories + 1) + "]"));
    }
}

// A watched video unlocks for good; a failed one leaves the entry locked after a restart too.
TEST(DressSimTest, AnUnlockBoughtWithAVideoOutlivesARestart) {
    struct Case {
        const char* callback;
        bool unlocks;
    };
    for (Case c : {Case{"rewardAdShowDone", true}, Case{"rewardAdShowFailed", false}}) {
        SCOPED_TRACE(c.callback);
        // A new directory per case keeps the unlock of the first from reaching the second.
        testrun::TempDir dir;
        const std::string store = dir.file("settings.db");
        // The tap below uses positions from this dump, so both runs wait the same 2.5 seconds
        // before it.
        const json start = lastDump("Makup_up", store, "wait 2.5\ndump\n");
        ASSERT_TRUE(start.is_object());
        ASSERT_TRUE(start["nodes"]["lock_Badges[1][5]"]["visible"].get<bool>());
        const json played = lastDump(
            "Makup_up", store,
            "wait 2.5\n" + tapOn(start["nodes"]["item_Thumbs[1][5]"]) + "host " + c.callback + "\nframes 2\ndump\n");
        EXPECT_EQ(played["scene_State"]["pending_Item"], c.unlocks ? 0 : 5);
        // The key counts entries from 1, so badge 5 is stored as Makeup_Ad_1_6. The default false
        // covers a key that was never written.
        EXPECT_EQ(played["store"].value("Makeup_Ad_1_6", false), c.unlocks);

        // A third process on the same file: an unlock seen here can only have come from the store.
        const json again = lastDump("Makup_up", store, "wait 0.1\ndump\n");
        EXPECT_EQ(again["nodes"]["lock_Badges[1][5]"]["visible"].get<bool>(), !c.unlocks);
        // The neighbours show that just one entry changed: 6 is still locked, and 4 shows no
        // badge.
        EXPECT_TRUE(again["nodes"]["lock_Badges[1][6]"]["visible"].get<bool>());
        EXPECT_FALSE(again["nodes"]["lock_Badges[1][4]"]["visible"].get<bool>());
    }
}

}  // namespace
