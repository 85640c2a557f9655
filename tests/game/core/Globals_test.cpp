/*
 * Checks the game's global variables as a whole, through the list of names and values that
 * describeGlobals() fills. One test compares that description after a reset, after changes and
 * after a second reset; the other sets screenSize and checks the mapping from design to screen.
 * The variables are shared by the whole process, so both tests reset them before ending.
 */
#include <gtest/gtest.h>

#include <map>

#include "core/Globals.h"

namespace {

std::map<std::string, engine::StateValue> described() {
    engine::StateList list;
    describeGlobals(list);
    std::map<std::string, engine::StateValue> out;
    // A map would silently drop a repeated name, so a failed emplace is reported.
    for (auto& [name, value] : list) EXPECT_TRUE(out.emplace(name, value).second) << "twice: " << name;
    return out;
}

}  // namespace

TEST(Globals, StartWithTheirValuesAtLoadAndResetBackToThem) {
    // Another test may have run first, so the starting values are restored before the snapshot.
    resetGlobals();
    const auto atLoad = described();
    // Values match only if their types do too, hence the int64_t casts. 0.05f widened to double is
    // not the double 0.05.
    const std::map<std::string, engine::StateValue> expected = {
        {"isMusicOn", true},
        {"isSoundOn", true},
        {"MusicSound", double(0.05f)},
        {"SFXSound", 1.0},
        {"LevelRateCount", int64_t(0)},
        {"Ismain", false},
        {"isPopupOpen", false},
        {"isAdmobEnable", false},
        {"isAdmobTimerStart", false},
        {"nextAdmobSeconds", int64_t(0)},
        {"nextAdmobTime", int64_t(0)},
        {"SECOND_AFTER_AD", int64_t(10)},
        {"TapBannerAds", int64_t(0)},
        {"FireBaseIdString", std::string()},
        {"Eyeball_count", int64_t(1)},
        {"EyeLash_Count", int64_t(1)},
        {"EyeBrow_Count", int64_t(1)},
        {"Lip_Count", int64_t(1)},
        {"Blush_count", int64_t(0)},
        {"Barslat_Count", int64_t(0)},
        {"screenSize.width", 0.0},
        {"CurscreenSize.height", 0.0},
        {"MakeUpItemColor[14]", 0.0},
        {"DressUpItemColor[14]", 0.0},
        {"GarmentViewColor[19]", 0.0},
        {"Garment_Item[19]", int64_t(0)},
    };
    for (const auto& [name, value] : expected) {
        auto it = atLoad.find(name);
        ASSERT_NE(it, atLoad.end()) << name;
        EXPECT_EQ(it->second, value) << name;
    }
    // The described array ends at index 14, and an empty BannerAd contributes no entry.
    EXPECT_EQ(atLoad.count("MakeUpItemColor[15]"), 0u);
    EXPECT_EQ(atLoad.count("BannerAd[0]"), 0u);

    screenSize = {640, 1136};
    isMusicOn = false;
    MusicSound = 0.5f;
    SECOND_AFTER_AD = 3;
    Lip_Count = 7;
    nextAdmobTime = 99;
    FireBaseTypeString = "x";
    BannerAd = {"ADMOB"};
    MakeUpItemColor[3] = 0.25f;
    Garment_Item[19] = 4;
    EXPECT_EQ(std::get<std::string>(described().at("BannerAd[0]")), "ADMOB");
    // Without this check the last comparison could pass merely because no change was visible in
    // the description.
    EXPECT_NE(described(), atLoad);
    resetGlobals();
    EXPECT_EQ(described(), atLoad);
}

TEST(Globals, DesignMappingFollowsTheScreenSize) {
    struct Case {
        engine::Size screen;
        engine::Vec2 point;
        float scale;
    };
    // The design is 640 x 1136. For 640 x 2272 the axes scale by 1 and 2, so the point (10, 20)
    // becomes (10, 40) and the single scale is their mean, 1.5.
    const Case cases[] = {
        {{640, 1136}, {10, 20}, 1.0f},
        {{1280, 2272}, {20, 40}, 2.0f},
        {{2272, 1280}, {20, 40}, 2.0f},  // landscape divides by 1136 x 640
        {{640, 2272}, {10, 40}, 1.5f},
    };
    for (const Case& c : cases) {
        // The mapping functions take no screen argument; they read this global.
        screenSize = c.screen;
        EXPECT_EQ(designPoint(10, 20), c.point);
        EXPECT_FLOAT_EQ(designScale(), c.scale);
        EXPECT_EQ(designFitScale(), engine::Vec2(c.point.x / 10, c.point.y / 20));
    }
    resetGlobals();
}
