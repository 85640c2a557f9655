// The desktop program starts headless (SDL's offscreen video, dummy audio), plays a few frames and quits.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <set>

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
        in << "2 resize 600 400\n5 key back\n12 " << clickAt({no.midX(), no.midY()}, window) << "\n20 key back\n30 "
           << clickAt({yes.midX(), yes.midY()}, window) << "\n";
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
    const std::vector<std::string> args = {
        "--store", dir.file("settings.db"), "--show-ad", "ShowrewardUnityAds", "--frames", "5"};
    const auto online = bride(args);
    EXPECT_NE(online.err.find("rewarded video shown (Unity)"), std::string::npos) << online.err;
    const auto r = bride(args, env);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err.find("rewarded video shown"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("unknown key \"speed\""), std::string::npos) << "a bad line is reported: " << r.err;
}

// Plays `script` in a window of `window` for `frames`, the pictures folder at `pictures`.
testrun::Result playWithPictures(const testrun::TempDir& dir, const std::string& pictures, const std::string& script,
                                 const char* window, const char* frames) {
    std::vector<std::string> env = kHeadless;
    env.push_back("XDG_PICTURES_DIR=" + pictures);
    return bride({"--store", dir.file("settings.db"), "--window", window, "--input", script, "--frames", frames}, env);
}

// F12 saves the window into the pictures folder; a second one in the same second keeps the first.
TEST(BrideDesktop, F12SavesScreenshotsIntoThePicturesFolder) {
    testrun::TempDir dir;
    const std::string pictures = dir.file("Pictures"), script = dir.file("input.txt");
    std::ofstream(script) << "3 key f12\n4 key f12\n";
    const auto r = playWithPictures(dir, pictures, script, "400x400", "12");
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

// A script's drag plays as the driver's would, a touch event a frame, and costs no more than its line:
// a thousand drags of an hour each start at once.
// A screenshot is a new file inside the pictures folder: a dangling link under its name does not lead it
// out, and with a thousand of one second already there it takes the next free name, replacing none.
TEST(BrideDesktop, AScreenshotIsANewFileInsideThePicturesFolder) {
    testrun::TempDir dir;
    const std::string pictures = dir.file("Pictures"), outside = dir.file("outside"), script = dir.file("input.txt");
    std::filesystem::create_directories(pictures);
    std::filesystem::create_directories(outside);
    std::ofstream(script) << "3 key f12\n4 key f12\n";
    // Every second the run may take: from just before it starts to well after.
    const std::time_t now = std::time(nullptr);
    std::vector<std::string> taken;
    for (std::time_t t = now - 2; t < now + 30; ++t) {
        std::tm local{};
        localtime_r(&t, &local);
        char stem[64];
        std::strftime(stem, sizeof stem, "bride-%Y%m%d-%H%M%S", &local);
        std::filesystem::create_symlink(outside + "/" + stem + ".png", pictures + "/" + stem + ".png");
        for (int n = 2; n <= 1000; ++n) {
            taken.push_back(pictures + "/" + stem + "-" + std::to_string(n) + ".png");
            std::ofstream{taken.back()};
        }
    }
    const auto r = playWithPictures(dir, pictures, script, "100x100", "6");
    ASSERT_EQ(r.status, 0) << r.err;
    size_t at = 0;
    std::set<std::string> saved;
    for (int shot = 0; shot < 2; ++shot) {
        at = r.out.find("Screenshot saved: ", at);
        ASSERT_NE(at, std::string::npos) << r.out;
        at += 18;
        const std::string file = r.out.substr(at, r.out.find('\n', at) - at);
        EXPECT_EQ(file.rfind(pictures + "/bride-", 0), 0u) << file;
        // The two may fall in one second or two: -1001 and -1002, or -1001 twice.
        const std::string number = file.substr(file.size() - 9);
        EXPECT_TRUE(number == "-1001.png" || number == "-1002.png") << file;
        EXPECT_GT(std::filesystem::file_size(file), 0u);
        saved.insert(file);
    }
    EXPECT_EQ(saved.size(), 2u);
    EXPECT_TRUE(std::filesystem::is_empty(outside)) << "a link led the picture out of the folder";
    for (const auto& file : taken) ASSERT_EQ(std::filesystem::file_size(file), 0u) << file << " was replaced";
}

TEST(BrideDesktop, AScriptsDragsPlayFrameByFrameAndALongOneCostsOnlyItsLine) {
    testrun::TempDir dir;
    const std::string script = dir.file("input.sim"), recording = dir.file("recorded.sim");
    std::ofstream(script) << "frames 5\ndrag 100 100 300 500 4\nframes 3\ntap 320 568\n";
    // Half the design size: window units map to design points exactly.
    const auto r = bride({"--store", dir.file("settings.db"), "--window", "320x568", "--input", script, "--record",
                          recording, "--frames", "20"});
    ASSERT_EQ(r.status, 0) << r.err;
    std::ifstream in(recording);
    std::string line, played;
    std::getline(in, line);  // the header
    while (std::getline(in, line)) played += line + "\n";
    EXPECT_EQ(played,
              "frames 5\ndown 100 100\nframes 1\nmove 150 200\nframes 1\nmove 200 300\nframes 1\nmove 250 400\n"
              "frames 1\nmove 300 500\nframes 1\nup 300 500\nframes 4\ndown 320 568\nframes 1\nup 320 568\n"
              "frames 5\ndump\n");

    const std::string drags = dir.file("drags.sim");
    {
        std::ofstream out(drags);
        for (int i = 0; i < 1000; ++i) out << "drag 100 100 500 500 216000\n";
    }
    const auto started = std::chrono::steady_clock::now();
    const auto many =
        bride({"--store", dir.file("settings.db"), "--window", "320x568", "--input", drags, "--frames", "5"});
    EXPECT_EQ(many.status, 0) << many.err.substr(0, 2000);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(20));
    struct rusage children {};
    getrusage(RUSAGE_CHILDREN, &children);  // the largest of the runs so far, in KB
    EXPECT_LT(children.ru_maxrss, 1 << 20) << "the drags took more than a GB";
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
    const std::string badInput = dir.file("bad-input.txt"), huge = dir.file("huge.txt"),
                      longLine = dir.file("long.sim"), pipe = dir.file("pipe.txt");
    std::ofstream(badInput) << "# fine\n3 click 10 10\n4 tap 10 10\n";
    std::ofstream(huge) << "1 resize 100000 100000\n";
    std::ofstream(longLine) << "# " << std::string(70000, '-') << "\n";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    const Case cases[] = {
        {{"--input", badInput}, 2, badInput + " line 3: expected"},
        {{"--input", dir.file("none.txt")}, 1, "cannot read the input file"},
        // Only a regular file is an input script: a folder or a device is no empty script, a pipe no wait.
        {{"--input", dir.path()}, 1, "cannot read the input file " + dir.path() + ": not a regular file"},
        {{"--input", "/dev/zero"}, 1, "cannot read the input file /dev/zero: not a regular file"},
        {{"--input", pipe}, 1, "cannot read the input file " + pipe + ": not a regular file"},
        {{"--input", huge}, 2, huge + " line 1: expected FRAME click X Y"},
        {{"--input", longLine}, 2, longLine + " line 1: the line is longer than 65536 bytes"},
        {{"--frames", "ten"}, 2, "--frames needs a whole number"},
        {{"--frames"}, 2, "--frames needs a value"},
        {{"--frames", "\x1b[2J"}, 2, "--frames needs a whole number of 0 or more, got '\\x1b[2J'"},  // escaped
        {{"--fullscreen", "1"}, 2, "unknown option --fullscreen"},
        {{"--window", "wide"}, 2, "--window needs WIDTHxHEIGHT"},
        {{"--window", "10x10"}, 2, "--window needs WIDTHxHEIGHT"},
        {{"--assets", "/nonexistent/bride/assets", "--frames", "1"}, 1, "the asset folder"},
        // A mistyped ad is named, with the ones there are.
        {{"--show-ad", "displayFacebookFulAd", "--frames", "1"},
         2,
         "unknown host method displayFacebookFulAd for --show-ad; the methods are NetworkisConnected, "},
        // A mistyped store path is no reason to make folders.
        {{"--store", dir.file("missing/folders/x.db"), "--frames", "1"},
         1,
         "cannot open the settings store " + dir.file("missing/folders/x.db") + ": there is no folder " +
             dir.file("missing/folders")},
        // A recording cut short by a full disk would replay another session.
        {{"--store", dir.file("settings.db"), "--record", "/dev/full", "--frames", "3"},
         1,
         "cannot write the recording /dev/full: No space left on device"},
    };
    for (const auto& c : cases) {
        const auto r = bride(c.args);
        EXPECT_EQ(r.status, c.status) << c.args[0];
        EXPECT_EQ(r.err.rfind("bride: " + c.says, 0), 0u) << r.err;
    }
    EXPECT_FALSE(std::filesystem::exists(dir.file("missing")));
}

}  // namespace
