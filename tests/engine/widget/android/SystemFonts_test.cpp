// The phone's font look-up over a made-up pair of font folders: names matched to file names, the default
// face when a family is missing, and folders that are not there.
#include <gtest/gtest.h>

#include <fstream>

#include "widget/android/SystemFonts.h"
#include "engine/platform/TempFolder.h"

namespace {

class SystemFonts : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(first.path().empty());
        ASSERT_FALSE(second.path().empty());
        for (const char* name : {"ArialRoundedMTBold.ttf", "Noto-Serif.OTF", "readme.txt", "Courier.ttf.bak"})
            touch(first, name);
        for (const char* name : {"Roboto-Regular.ttf", "DroidSans.ttf", "Lobster_Two.ttc", "NotoSerif.ttf"})
            touch(second, name);
        std::filesystem::create_directory(first.file("Folder.ttf"));
    }
    static void touch(const TempFolder& folder, const std::string& name) { std::ofstream(folder.file(name)) << "x"; }

    TempFolder first, second;
};

TEST_F(SystemFonts, FamiliesMatchFileNamesInFolderOrder) {
    struct Case {
        const char* family;
        std::string file;  // relative to the folder it is in
        bool inFirst;
        bool substituted;
        const char* used;
    };
    const Case cases[] = {
        {"Arial Rounded MT Bold", "ArialRoundedMTBold.ttf", true, false, "ArialRoundedMTBold"},
        {"arial rounded mt bold", "ArialRoundedMTBold.ttf", true, false, "ArialRoundedMTBold"},
        {"Lobster Two", "Lobster_Two.ttc", false, false, "Lobster_Two"},
        // The first folder wins, whatever the case of the extension.
        {"Noto Serif", "Noto-Serif.OTF", true, false, "Noto-Serif"},
        // Not a font file, or not a file at all: the default face.
        {"readme", "Roboto-Regular.ttf", false, true, "Roboto-Regular"},
        {"Courier", "Roboto-Regular.ttf", false, true, "Roboto-Regular"},
        {"Folder", "Roboto-Regular.ttf", false, true, "Roboto-Regular"},
        {"Comic Sans", "Roboto-Regular.ttf", false, true, "Roboto-Regular"},
        {"", "Roboto-Regular.ttf", false, true, "Roboto-Regular"},
    };
    for (const Case& c : cases) {
        bool substituted = !c.substituted;
        std::string used;
        const std::string file = android::findFontIn({first.path(), second.path()}, c.family, &substituted, &used);
        EXPECT_EQ(file, (c.inFirst ? first : second).file(c.file)) << c.family;
        EXPECT_EQ(substituted, c.substituted) << c.family;
        EXPECT_EQ(used, c.used) << c.family;
    }
}

TEST_F(SystemFonts, TheNextDefaultFaceWhenRobotoIsMissing) {
    std::filesystem::remove(second.file("Roboto-Regular.ttf"));
    bool substituted = false;
    EXPECT_EQ(android::findFontIn({first.path(), second.path()}, "Comic Sans", &substituted, nullptr),
              second.file("DroidSans.ttf"));
    EXPECT_TRUE(substituted);
}

TEST_F(SystemFonts, NoFontAnywhereIsEmpty) {
    bool substituted = true;
    std::string used = "stale";
    EXPECT_EQ(android::findFontIn({first.file("missing"), first.path()}, "Comic Sans", &substituted, &used), "");
    EXPECT_FALSE(substituted);
    EXPECT_EQ(used, "");
    EXPECT_EQ(android::findFontIn({}, "Arial Rounded MT Bold", nullptr, nullptr), "");
}

}  // namespace
