// The desktop program starts headless (SDL's offscreen video, dummy audio), plays a few frames and quits.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>

#include "common/AdLayout.h"
#include "desktop/ViewFit.h"
#include "hosts/sim/ProcessRun.h"
#include "platform/SettingsStore.h"
#include "render/ImageDecode.h"
#include "render/Texture.h"

namespace {

const std::string kBride = std::string(BRIDE_BINARY_DIR) + "/hosts/desktop/bride";

// No host settings file of the user's: the defaults.
const std::vector<std::string> kHeadless = {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy",
                                            "BRIDE_HOST_FILE=/nonexistent/host.conf"};

testrun::Result bride(std::vector<std::string> args, std::vector<std::string> env = kHeadless) {
    args.insert(args.begin(), kBride);
    return testrun::run(args, "", env);
}

// The window point (units, origin top-left) where a design point is drawn in a window of `window`.
std::string clickAt(engine::Vec2 design, engine::Size window) {
    const desktop::PixelRect fit = desktop::fitDesign(window, {640, 1136});
    const int x = int(float(fit.x) + design.x / 640 * float(fit.width));
    const int y = int(float(fit.y) + (1 - design.y / 1136) * float(fit.height));
    return "click " + std::to_string(x) + " " + std::to_string(y);
}

size_t count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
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
    // Ten frames in, the close box still counts down its delay.
    const std::array<int, 3> bannerColour{46, 52, 64}, closeColour{96, 96, 104};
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

// The title's back key opens the exit dialog in a window resized while playing (to a wide, pillarboxed
// shape); clicks reach its buttons through the new fit: no keeps the game, yes quits at once with the
// game's settings on disk.
TEST(BrideDesktop, TheExitDialogsNoKeepsPlayingAndYesQuitsInAResizedWindow) {
    testrun::TempDir dir;
    const engine::Size window{600, 400};  // smaller than at the start: the offscreen surface keeps its size
    const engine::Rect yes = desktop::dialogYesButton({640, 1136}), no = desktop::dialogNoButton({640, 1136});
    const std::string script = dir.file("input.txt");
    {
        std::ofstream in(script);
        in << "2 resize 600 400\n5 key back\n12 " << clickAt({no.midX(), no.midY()}, window)
           << "\n20 key back\n30 " << clickAt({yes.midX(), yes.midY()}, window) << "\n";
    }
    const std::string store = dir.file("settings.db"), shot = dir.file("last.png");
    const auto r = bride({"--store", store, "--start", "Main_Screen", "--window", "1000x700", "--input", script,
                          "--frames", "600", "--screenshot", shot});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(count(r.out, "exit dialog: no"), 1u) << r.out;
    EXPECT_EQ(count(r.out, "exit dialog: yes"), 1u) << r.out;
    EXPECT_LT(r.out.find("exit dialog: no"), r.out.find("exit dialog: yes")) << "no first, and the game went on";
    EXPECT_NE(r.out.find("quit"), std::string::npos);
    auto settings = engine::openSqliteStore(store);
    ASSERT_NE(settings, nullptr);
    EXPECT_TRUE(settings->getBool("isGameLaunchFirstTime1")) << "the store was flushed before the end";

    // The last frame is the whole window: black bars beside the game, the game undistorted between them.
    const std::string bytes = testrun::readWhole(shot);
    engine::Image image;
    ASSERT_TRUE(engine::decodeImage(std::vector<uint8_t>(bytes.begin(), bytes.end()), image));
    EXPECT_EQ(image.width, 600);
    EXPECT_EQ(image.height, 400);
    expectColour(colourAt(image, 0.05, 0.5), {0, 0, 0}, "left bar");
    expectColour(colourAt(image, 0.95, 0.5), {0, 0, 0}, "right bar");
    EXPECT_NE(colourAt(image, 0.5, 0.5), (std::array<int, 3>{0, 0, 0})) << "the game in the middle";
}

// Offline from the settings file: the game's rewarded-video request gets no video from any network.
TEST(BrideDesktop, OfflineFromTheSettingsFileShowsNoVideoAndSaysSo) {
    testrun::TempDir dir;
    const std::string conf = dir.file("host.conf");
    std::ofstream(conf) << "online = no\nspeed = 9\n";
    std::vector<std::string> env = kHeadless;
    env.back() = "BRIDE_HOST_FILE=" + conf;
    const std::vector<std::string> args = {"--store", dir.file("settings.db"), "--show-ad", "ShowrewardUnityAds",
                                           "--frames", "5"};
    const auto online = bride(args);
    EXPECT_NE(online.err.find("rewarded video shown (Unity)"), std::string::npos) << online.err;
    const auto r = bride(args, env);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err.find("rewarded video shown"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("unknown key \"speed\""), std::string::npos) << "a bad line is reported: " << r.err;
}

// F12 saves the window into the pictures folder; a second one in the same second keeps the first.
TEST(BrideDesktop, F12SavesScreenshotsIntoThePicturesFolder) {
    testrun::TempDir dir;
    const std::string pictures = dir.file("Pictures"), script = dir.file("input.txt");
    std::ofstream(script) << "3 key f12\n4 key f12\n";
    std::vector<std::string> env = kHeadless;
    env.push_back("XDG_PICTURES_DIR=" + pictures);
    const auto r = bride({"--store", dir.file("settings.db"), "--window", "400x400", "--input", script, "--frames",
                          "12"},
                         env);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(count(r.out, "Screenshot saved: " + pictures + "/bride-"), 2u) << r.out;
    std::vector<std::filesystem::path> saved;
    for (const auto& e : std::filesystem::directory_iterator(pictures)) saved.push_back(e.path());
    ASSERT_EQ(saved.size(), 2u);
    const std::string bytes = testrun::readWhole(saved[0].string());
    engine::Image image;
    ASSERT_TRUE(engine::decodeImage(std::vector<uint8_t>(bytes.begin(), bytes.end()), image));
    EXPECT_EQ(image.width, 400);
    EXPECT_EQ(image.height, 400);
}

TEST(BrideDesktop, HelpAndUnknownStartClasses) {
    const auto help = bride({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out.rfind("usage: bride ", 0), 0u) << help.out;
    EXPECT_NE(help.out.find("--window"), std::string::npos);

    const auto unknown = bride({"--start", "Nowhere_Screen"});
    EXPECT_EQ(unknown.status, 2);
    EXPECT_NE(unknown.err.find("unknown scene class Nowhere_Screen; the classes are "), std::string::npos)
        << unknown.err;
    for (const char* known : {"Main_Screen", "Level_Screen", "Spa_View"})
        EXPECT_NE(unknown.err.find(known), std::string::npos) << known;
}

TEST(BrideDesktop, BadCommandLinesFailWithOneLine) {
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string says;
    };
    testrun::TempDir dir;
    const std::string badInput = dir.file("bad-input.txt");
    std::ofstream(badInput) << "# fine\n3 click 10 10\n4 tap 10 10\n";
    const Case cases[] = {
        {{"--input", badInput}, 2, badInput + " line 3: expected"},
        {{"--input", dir.file("none.txt")}, 1, "cannot read the input file"},
        {{"--frames", "ten"}, 2, "--frames needs a whole number"},
        {{"--frames"}, 2, "--frames needs a value"},
        {{"--fullscreen", "1"}, 2, "unknown option --fullscreen"},
        {{"--window", "wide"}, 2, "--window needs WIDTHxHEIGHT"},
        {{"--window", "10x10"}, 2, "--window needs WIDTHxHEIGHT"},
        {{"--assets", "/nonexistent/bride/assets", "--frames", "1"}, 1, "the asset folder"},
    };
    for (const auto& c : cases) {
        const auto r = bride(c.args);
        EXPECT_EQ(r.status, c.status) << c.args[0];
        EXPECT_EQ(r.err.rfind("bride: " + c.says, 0), 0u) << r.err;
    }
}

}  // namespace
