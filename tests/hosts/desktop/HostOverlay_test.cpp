// The desktop host's own drawings over the game: the offline tag covers no control of any screen, and a
// picture the player saves (F12) shows the game, not the host's notices.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/AdLayout.h"
#include "hosts/sim/ProcessRun.h"
#include "render/Texture.h"
#include "tools/assetgen/AssetSet.h"

namespace {

struct Control {
    const char* what;
    engine::Rect box;  // design points
};

engine::Rect imageBox(const char* file, float x, float y) {
    const auto m = assettest::loadManifest();
    const float w = float(m.at(file).width), h = float(m.at(file).height);
    return {x - w / 2, y - h / 2, w, h};
}

bool overlap(engine::Rect a, engine::Rect b) {
    return a.minX() < b.maxX() && b.minX() < a.maxX() && a.minY() < b.maxY() && b.minY() < a.maxY();
}

}  // namespace

// Where each screen has something to tap or read near the edges (the scenes' own points).
TEST(HostOverlay, OfflineTagCoversNoControl) {
    const engine::Size design{640, 1136};
    const engine::Rect settings = imageBox("setting_Penal_1.png", 54, 1082);
    const Control controls[] = {
        {"level screen header words", {0, 1060, 640, 76}},
        {"level screen home button", imageBox("Home.png", 60, 1000)},
        {"settings row, unfolded", {settings.minX(), settings.minY(), 4 * settings.size.width, settings.size.height}},
        {"colour slider", imageBox("Color_Changes_Panle_img_bg.png", 50, 588)},
        {"title sound button", imageBox("mainscreen_soundon.png", 55, 55)},
        {"title share button", imageBox("Share_Btn.png", 320, 55)},
        {"title more-games button", imageBox("mainscreen_moreapp.png", 583, 55)},
        {"activity Done", imageBox("Done_btn.png", 585, 1075)},
    };
    const engine::Rect tag = desktop::offlineTag(design);
    EXPECT_GE(tag.minX(), 0);
    EXPECT_LE(tag.maxY(), design.height);
    for (const Control& c : controls) EXPECT_FALSE(overlap(tag, c.box)) << c.what;
}

// A screenshot taken while the host shows its notice and offline tag is the game's frame alone: the same
// picture as one taken at the same frame with nothing of the host's up.
TEST(HostOverlay, ScreenshotLeavesOutTheHostsNotices) {
    auto shoot = [](const std::string& script) {
        testrun::TempDir dir;
        const std::string pictures = dir.file("Pictures"), input = dir.file("input.txt");
        std::ofstream(input) << script;
        const auto r =
            testrun::run({std::string(BRIDE_BINARY_DIR) + "/hosts/desktop/bride", "--store", dir.file("settings.db"),
                          "--start", "Level_Screen", "--window", "320x568", "--input", input, "--frames", "40"},
                         "",
                         {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy",
                          "BRIDE_HOST_FILE=/nonexistent/host.conf", "XDG_PICTURES_DIR=" + pictures});
        EXPECT_EQ(r.status, 0) << r.err;
        engine::Image image;
        for (const auto& e : std::filesystem::directory_iterator(pictures)) {
            const std::string bytes = testrun::readWhole(e.path().string());
            EXPECT_TRUE(engine::decodeImage(std::vector<uint8_t>(bytes.begin(), bytes.end()), image));
        }
        return image;
    };
    const engine::Image plain = shoot("30 key f12\n");
    const engine::Image offline = shoot("20 key f8\n30 key f12\n");  // "Offline" notice and tag are up
    ASSERT_GT(plain.width, 0);
    ASSERT_EQ(plain.rgba.size(), offline.rgba.size());
    size_t differ = 0;
    for (size_t k = 0; k < plain.rgba.size(); ++k) differ += std::abs(int(plain.rgba[k]) - int(offline.rgba[k])) > 8;
    EXPECT_EQ(differ, 0u);
}
