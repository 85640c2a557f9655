// The window program plays a bride-sim script (what ./play --demo does with the whole game): its taps reach
// the game through the window's fit, and a held finger is drawn as a fingertip.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "desktop/Fingertip.h"
#include "desktop/ViewFit.h"
#include "hosts/sim/ProcessRun.h"
#include "platform/SettingsStore.h"
#include "render/ImageDecode.h"
#include "render/Texture.h"

namespace {

const std::string kBride = std::string(BRIDE_BINARY_DIR) + "/hosts/desktop/bride";

testrun::Result bride(const testrun::TempDir& dir, std::vector<std::string> args) {
    std::ofstream(dir.file("host.conf")) << "interstitial_networks = none\nbanner_networks = none\n";
    args.insert(args.begin(), kBride);
    return testrun::run(
        args, "", {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy", "BRIDE_HOST_FILE=" + dir.file("host.conf")});
}

// A tap on the title's sound button in a square (pillarboxed) window switches the sound off; the finger
// then held on the screen shows as the fingertip, centred where the game sees the touch.
TEST(WindowPlay, PlaysASimScriptThroughTheWindowsFitAndDrawsTheFinger) {
    testrun::TempDir dir;
    const std::string script = dir.file("play.sim"), store = dir.file("settings.db"), shot = dir.file("last.png");
    std::ofstream(script) << "# the title's entrance, then the sound button\nwait 5\ntap 55 55\nwait 1\n"
                             "down 320 300   # held until the end\nframes 3\n";
    const auto r = bride(dir, {"--store", store, "--start", "Main_Screen", "--window", "500x500", "--input", script,
                               "--frames", "365", "--screenshot", shot});
    ASSERT_EQ(r.status, 0) << r.err;
    auto settings = engine::openSqliteStore(store);
    ASSERT_NE(settings, nullptr);
    EXPECT_FALSE(settings->getBool("isMusicOn")) << "the tap reached the sound button";

    const std::string bytes = testrun::readWhole(shot);
    engine::Image image;
    ASSERT_TRUE(engine::decodeImage(std::vector<uint8_t>(bytes.begin(), bytes.end()), image));
    const engine::Vec2 at = desktop::designToWindow({320, 300}, {500, 500}, {500, 500}, {640, 1136});
    const uint8_t* p = &image.rgba[(size_t(std::lround(at.y)) * size_t(image.width) + size_t(std::lround(at.x))) * 4];
    EXPECT_NEAR(p[0], desktop::kFingertipColour.r, 8);
    EXPECT_NEAR(p[1], desktop::kFingertipColour.g, 8);
    EXPECT_NEAR(p[2], desktop::kFingertipColour.b, 8);
}

TEST(WindowPlay, ASimLineTheWindowCannotPlayIsAUsageError) {
    testrun::TempDir dir;
    const std::string script = dir.file("bad.sim");
    std::ofstream(script) << "wait 1\nhost rewardAdShowDone\n";
    const auto r = bride(dir, {"--store", dir.file("settings.db"), "--input", script, "--frames", "2"});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find(script + " line 2: the window plays"), std::string::npos) << r.err;
}

// Window points and design points map onto each other through the same fit, on bars of either kind and on
// a screen whose pixels are denser than its window units.
TEST(WindowPlay, DesignAndWindowPointsMapBothWays) {
    struct Case {
        engine::Size units, pixels;
    };
    for (const Case c : {Case{{500, 500}, {500, 500}}, Case{{400, 1200}, {400, 1200}}, Case{{640, 1136}, {1280, 2272}},
                         Case{{1000, 700}, {2000, 1400}}}) {
        for (const engine::Vec2 p : {engine::Vec2{0, 0}, engine::Vec2{320, 568}, engine::Vec2{585, 1085}}) {
            const engine::Vec2 w = desktop::designToWindow(p, c.units, c.pixels, {640, 1136});
            const engine::Vec2 back = desktop::windowToDesign(w, c.units, c.pixels, {640, 1136});
            EXPECT_NEAR(back.x, p.x, 0.01) << c.units.width << "x" << c.units.height;
            EXPECT_NEAR(back.y, p.y, 0.01) << c.units.width << "x" << c.units.height;
        }
    }
}

}  // namespace
