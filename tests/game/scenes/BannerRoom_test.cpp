// A banner shown before a scene comes keeps its room in that scene too: the title, the level screen and an
// activity entered after the banner are squeezed like the scene it arrived in, so that nothing a player
// taps lies under it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

using nlohmann::json;

namespace {

// Every dump of a bride-sim run from the splash on (empty when the run failed).
std::vector<json> dumps(const std::string& script) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("banner-room-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::ofstream(dir / "script.sim") << script;
    const std::string command = std::string("'") + BRIDE_SIM_PATH + "' --strict-assets --store '" +
                                (dir / "settings.db").string() + "' '" + (dir / "script.sim").string() +
                                "' 2>/dev/null";
    std::vector<json> out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return out;
    std::string line;
    char buffer[1 << 16];
    while (fgets(buffer, sizeof buffer, pipe)) {
        line += buffer;
        if (line.back() != '\n') continue;
        out.push_back(json::parse(line, nullptr, false));
        line.clear();
    }
    if (pclose(pipe) != 0) out.clear();
    fs::remove_all(dir);
    return out;
}

}  // namespace

TEST(BannerRoom, ScenesEnteredAfterTheBannerKeepItsRoom) {
    if (!std::filesystem::exists(BRIDE_SIM_PATH)) GTEST_SKIP() << "bride-sim is not built";
    // A 100-point banner during the splash; the scene then shrinks toward its middle, leaving 50 below.
    constexpr double kBannerTop = 50;
    const std::vector<json> d = dumps(
        "wait 9\nhost bannerAdScaleGet 2 100\nwait 6\ndump\n"
        "tap 329 746\nwait 2\ndump\n"                                     // play: the level screen
        "tap 320 630\nwait 0.3\nstore IsVideoComplated true\nwait 0.3\n"  // level 2 unlocked by a video
        "tap 320 630\nwait 1.5\ndump\n");                                 // and started
    ASSERT_EQ(d.size(), 3u);
    struct Screen {
        const char* scene;
        std::vector<const char*> controls;
    };
    const Screen screens[] = {{"Main_Screen", {"sound_Button", "share_Button", "more_Games_Button"}},
                              {"Level_Screen", {"home_Button"}},
                              {"Makup_up", {"category_Buttons[1]", "category_Buttons[2]", "prev_Arrow", "next_Arrow"}}};
    for (size_t k = 0; k < 3; ++k) {
        ASSERT_TRUE(d[k].is_object());
        EXPECT_EQ(d[k]["scene"], screens[k].scene);
        for (const char* name : screens[k].controls) {
            const json& node = d[k]["nodes"][name];
            ASSERT_TRUE(node.is_object()) << screens[k].scene << " " << name;
            EXPECT_GE(node["box"][1].get<double>(), kBannerTop)
                << screens[k].scene << " " << name << " under the banner";
        }
    }
}
