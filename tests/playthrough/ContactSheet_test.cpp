// bride-sim --contact-sheet: one labelled frame per scene and step the run passes through.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "hosts/sim/ProcessRun.h"
#include "render/ImageDecode.h"
#include "render/Texture.h"

namespace {

// The sheet's cell: a frame a sixth of the screen, three label lines under it, gaps of 4.
constexpr int kThumbW = 640 / 6, kThumbH = 1136 / 6, kCellW = kThumbW + 4, kCellH = kThumbH + 40 + 4;

testrun::Result sheetRun(const std::string& sheet, const std::string& start, const std::string& script) {
    return testrun::run(
        {BRIDE_SIM_PATH, "--strict-assets", "--assets", BRIDE_ASSET_DIR, "--start", start, "--contact-sheet", sheet},
        script);
}

engine::Image readSheet(const std::string& file) {
    const std::string bytes = testrun::readWhole(file);
    engine::Image image;
    EXPECT_TRUE(engine::decodeImage(std::vector<uint8_t>(bytes.begin(), bytes.end()), image)) << file;
    return image;
}

// How many pixels of a rectangle are dark (label ink).
int inkIn(const engine::Image& im, int x0, int y0, int w, int h) {
    int n = 0;
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x) n += im.rgba[(size_t(y) * size_t(im.width) + size_t(x)) * 4] < 128;
    return n;
}

bool sameFrame(const engine::Image& im, int a, int b) {
    for (int y = 0; y < kThumbH; ++y)
        for (int x = 0; x < kThumbW * 4; ++x) {
            const size_t row = size_t(4 + y) * size_t(im.width) * 4;
            if (im.rgba[row + size_t(4 + a * kCellW) * 4 + size_t(x)] !=
                im.rgba[row + size_t(4 + b * kCellW) * 4 + size_t(x)])
                return false;
        }
    return true;
}

// The garland passes through three frames: undecorated (finished false), finished with the panel open, and
// the level screen its panel leads back to; each is labelled and shows what was on the screen then.
TEST(ContactSheet, HoldsALabelledFrameForEverySceneAndStepPassed) {
    testrun::TempDir dir;
    const std::string sheet = dir.file("sheet.png");
    const std::string script = testrun::readWhole(
        (std::filesystem::path(BRIDE_TEST_DATA_DIR).parent_path() / "level8_hair_garland.sim").string());
    const testrun::Result r = sheetRun(sheet, "Gajra_View", script);
    ASSERT_EQ(r.status, 0) << r.err;
    const engine::Image im = readSheet(sheet);
    EXPECT_EQ(im.width, 3 * kCellW + 4);
    EXPECT_EQ(im.height, kCellH + 4);
    if (im.width != 3 * kCellW + 4 || im.height != kCellH + 4) return;
    for (int i = 0; i < 3; ++i) EXPECT_GT(inkIn(im, 4 + i * kCellW, 4 + kThumbH + 2, kThumbW, 36), 100) << i;
    EXPECT_FALSE(sameFrame(im, 0, 1));
    EXPECT_FALSE(sameFrame(im, 1, 2));
}

// A run that stays in one scene and step gives one frame however long it runs.
TEST(ContactSheet, AFrameOnlyWhenTheSceneOrItsStepChanges) {
    testrun::TempDir dir;
    const std::string sheet = dir.file("sheet.png");
    ASSERT_EQ(sheetRun(sheet, "Level_Screen", "wait 5\n").status, 0);
    EXPECT_EQ(readSheet(sheet).width, kCellW + 4);
}

TEST(ContactSheet, ASheetThatCannotBeWrittenFailsTheRun) {
    const testrun::Result r = sheetRun("/nonexistent-folder/sheet.png", "Level_Screen", "wait 0.1\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("cannot write /nonexistent-folder/sheet.png"), std::string::npos) << r.err;
    EXPECT_EQ(testrun::run({BRIDE_SIM_PATH, "--contact-sheet"}, "").status, 2);
}

}  // namespace
