// The shell's scenes as the driver dumps them: node names and plain state, through real script runs.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <unistd.h>

using nlohmann::json;

namespace {

// Runs bride-sim on a script and returns its last dump, or null when the run failed.
json lastDump(const std::string& startClass, const std::string& script) {
    namespace fs = std::filesystem;
    // The process id keeps runs of other checkouts on this machine off the same file.
    fs::path file = fs::temp_directory_path() / ("shell-sim-" + std::to_string(getpid()) + "-" + startClass + ".txt");
    // The temporary stream is closed at the end of this statement, so the whole script is on disk
    // before the simulator starts.
    std::ofstream(file) << script;
    // The quotes keep a path with spaces in one piece, and dropping stderr leaves only standard
    // output in the pipe.
    std::string command = std::string("'") + BRIDE_SIM_PATH + "' --strict-assets --start " + startClass + " '" +
                          file.string() + "' 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return nullptr;
    std::string out, line;
    char buffer[65536];
    // fgets returns at most 65535 characters at a time, so a longer dump arrives in pieces: a line
    // of 100000 comes as 65535 and then 34465. They are joined until the newline shows up, and
    // each complete line replaces the one before, which leaves the last. Text after the final
    // newline is dropped.
    while (fgets(buffer, sizeof buffer, pipe)) {
        line += buffer;
        if (!line.empty() && line.back() == '\n') {
            out = line;
            line.clear();
        }
    }
    // pclose waits for the simulator to end, so the script is removed only when nothing reads it
    // any more. A nonzero status discards the output even if a dump had been printed.
    int status = pclose(pipe);
    fs::remove(file);
    if (status != 0) return nullptr;
    // With exceptions off, bad or empty output gives a discarded value instead of a throw; it is
    // not an object, so the callers' is_object checks catch it.
    return json::parse(out, nullptr, false);
}

class SimDump : public ::testing::Test {
protected:
    void SetUp() override {
        // A build without the simulator skips these tests instead of failing them.
        if (!std::filesystem::exists(BRIDE_SIM_PATH)) GTEST_SKIP() << "bride-sim is not built";
    }
    static void expectNodes(const json& dump, const std::vector<std::string>& names) {
        // Ends this helper before a null or discarded dump is indexed; the calling test itself
        // continues.
        ASSERT_TRUE(dump.is_object());
        for (const auto& n : names) EXPECT_TRUE(dump["nodes"].contains(n)) << n;
    }
};

TEST_F(SimDump, GarlandShowsItsNodesAndStateAfterTheCelebration) {
    // The point 570 360 is tapped twice and the other two once. That is why ornament 2 is expected
    // at variant 2, with the image Gajra_Item_2_2.png, while ornament 3 need only be changed. A
    // wait follows each tap so that its effects can play out before the next.
    json d = lastDump("Gajra_View",
                      "wait 0.5\ntap 570 655\nwait 0.6\ntap 570 360\nwait 0.6\ntap 570 215\n"
                      "wait 0.6\ntap 570 360\nwait 0.6\ndump\n");
    ASSERT_TRUE(d.is_object());
    expectNodes(d, {"background", "character", "hair_Middle", "ornaments[1]", "ornaments[2]", "ornaments[3]",
                    "buttons[1]", "buttons[2]", "buttons[3]", "sparkle", "settings_Panel", "done_Button", "clean_Burst",
                    "bottom_Filler", "items[1]", "items[2]", "items[3]", "items[4]"});
    EXPECT_EQ(d["scene"], "Gajra_View");
    EXPECT_EQ(d["nodes"]["ornaments[2]"]["image"], "Gajra_Item_2_2.png");
    EXPECT_EQ(d["nodes"]["done_Button"]["visible"], false);
    const json& s = d["scene_State"];
    EXPECT_EQ(s["finished"], true);
    EXPECT_EQ(s["settings_Panel.open"], true);
    EXPECT_EQ(s["variant[2]"], 2);
    EXPECT_EQ(s["changed[3]"], true);
    EXPECT_EQ(s["touch_Lock"], false);
    EXPECT_EQ(s["voice_Lock"], true);
}

TEST_F(SimDump, LevelScreenNamesItsListAndOverlay) {
    json d = lastDump("Level_Screen", "wait 0.2\ndump\n");
    expectNodes(d, {"list_Panel", "level_List", "home_Button", "success_Effect", "loading_Layer", "loading_Label",
                    "bottom_Filler"});
    // The names count from 1. Only level 1 is open on a fresh start: full opacity and no video
    // badge, while 2 to 8 are dimmed to 150 and show theirs.
    for (int n = 1; n <= 8; ++n) {
        std::string b = "level_Buttons[" + std::to_string(n) + "]", v = "video_Badges[" + std::to_string(n) + "]";
        expectNodes(d, {b, v});
        EXPECT_EQ(d["nodes"][b]["opacity"], n == 1 ? 255 : 150) << n;
        EXPECT_EQ(d["nodes"][v]["visible"], n != 1) << n;
    }
    EXPECT_EQ(d["touchEnabled"], false);
    EXPECT_EQ(d["scene_State"]["rate_Popup_Open"], false);
    EXPECT_EQ(d["scene_State"]["chosen_Level"], 0);
}

TEST_F(SimDump, MainScreenAndSplashNameTheirNodes) {
    expectNodes(lastDump("Main_Screen", "wait 4.5\ndump\n"),
                {"title", "play_Button", "play_Hit_Area", "sound_Button", "more_Games_Button", "share_Button",
                 "eye_Blink", "character", "sparkle"});
    json splash = lastDump("SplashScreen", "wait 1.0\ndump\n");
    expectNodes(splash, {"logo", "loading_Sprite"});
    EXPECT_EQ(splash["scene"], "SplashScreen");
}

}  // namespace
