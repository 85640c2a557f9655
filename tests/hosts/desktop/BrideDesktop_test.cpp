// The desktop program starts headless (SDL's offscreen video, dummy audio), plays a few frames and quits.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>

#include "desktop/AdLayout.h"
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

// Runs bride for `frames` frames with `extra` options and decodes its last frame.
engine::Image lastFrame(const std::vector<std::string>& extra, const std::string& frames) {
    testrun::TempDir dir;
    const std::string shot = dir.file("last.png");
    std::vector<std::string> args = {"--store", dir.file("settings.db"), "--frames", frames, "--screenshot", shot};
    args.insert(args.end(), extra.begin(), extra.end());
    const auto r = bride(args);
    EXPECT_EQ(r.status, 0) << r.err;
    const std::string bytes = testrun::readWhole(shot);
    engine::Image image;
    EXPECT_TRUE(engine::decodeImage(std::vector<uint8_t>(bytes.begin(), bytes.end()), image));
    return image;
}

// The colour at a point given as fractions of the width and height from the top-left corner.
std::array<int, 3> colourAt(const engine::Image& image, double fx, double fy) {
    const int x = int(fx * image.width), y = int(fy * image.height);
    const size_t i = (size_t(y) * size_t(image.width) + size_t(x)) * 4;
    if (image.rgba.size() < i + 4) return {-1, -1, -1};
    return {image.rgba[i], image.rgba[i + 1], image.rgba[i + 2]};
}

void expectColour(std::array<int, 3> seen, std::array<int, 3> wanted, const char* where) {
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(seen[c], wanted[c], 3) << where << " channel " << c;
}

TEST(BrideDesktop, ABannerIsDrawnAlongTheBottomAndAnInterstitialOverEverything) {
    const std::array<int, 3> bannerColour{46, 52, 64}, closeColour{191, 58, 58};
    const engine::Image plain = lastFrame({"--show-ad", "displayAppLovinBennerAd"}, "10");
    expectColour(colourAt(plain, 0.02, 0.99), bannerColour, "banner band");
    const auto above = colourAt(plain, 0.02, 0.85);
    EXPECT_NE(above, bannerColour) << "the band stays at the bottom";

    const engine::Image ad = lastFrame({"--show-ad", "displayFacebookFullAd"}, "10");
    const engine::Rect close = desktop::closeBox({640, 1136});  // its word is in the middle: look beside it
    expectColour(colourAt(ad, (close.minX() + 10) / 640, 1 - (close.minY() + 10) / 1136), closeColour, "close box");
    for (const auto& [fx, fy] : {std::pair{0.05, 0.5}, std::pair{0.5, 0.8}, std::pair{0.02, 0.99}}) {
        const auto c = colourAt(ad, fx, fy);
        EXPECT_LT(std::max({c[0], c[1], c[2]}), 70) << "the dark overlay covers " << fx << "," << fy;
    }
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
