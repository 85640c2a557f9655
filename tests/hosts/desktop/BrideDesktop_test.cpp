// The desktop program starts headless (SDL's offscreen video, dummy audio), plays a few frames and quits.
#include <gtest/gtest.h>

#include <filesystem>

#include "hosts/sim/ProcessRun.h"
#include "platform/SettingsStore.h"
#include "render/Texture.h"

namespace {

const std::string kBride = std::string(BRIDE_BINARY_DIR) + "/hosts/desktop/bride";

const std::vector<std::string> kHeadless = {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy"};

testrun::Result bride(std::vector<std::string> args) {
    args.insert(args.begin(), kBride);
    return testrun::run(args, "", kHeadless);
}

TEST(BrideDesktop, RunsTenFramesAndQuitsWithTheGameStarted) {
    testrun::TempDir dir;
    const std::string store = dir.file("settings.db"), shot = dir.file("last.png");
    const auto r = bride({"--store", store, "--frames", "10", "--screenshot", shot});
    ASSERT_EQ(r.status, 0) << r.err;

    // The start sequence ran against the store we named.
    auto settings = engine::openSqliteStore(store);
    ASSERT_NE(settings, nullptr);
    EXPECT_TRUE(settings->getBool("isGameLaunchFirstTime1"));

    // The last frame is a portrait picture of the design's shape.
    const std::string bytes = testrun::readWhole(shot);
    engine::Image image;
    ASSERT_TRUE(engine::decodeImage(std::vector<uint8_t>(bytes.begin(), bytes.end()), image));
    EXPECT_GT(image.height, image.width);
    EXPECT_NEAR(double(image.width) / image.height, 640.0 / 1136.0, 0.01);
}

TEST(BrideDesktop, BadCommandLinesFailWithOneLine) {
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* says;
    };
    const Case cases[] = {
        {{"--frames", "ten"}, 2, "--frames needs a whole number"},
        {{"--frames"}, 2, "--frames needs a value"},
        {{"--fullscreen", "1"}, 2, "unknown option --fullscreen"},
        {{"--assets", "/nonexistent/bride/assets", "--frames", "1"}, 1, "the asset folder"},
    };
    for (const auto& c : cases) {
        const auto r = bride(c.args);
        EXPECT_EQ(r.status, c.status) << c.args[0];
        EXPECT_EQ(r.err.rfind(std::string("bride: ") + c.says, 0), 0u) << r.err;
    }
}

}  // namespace
