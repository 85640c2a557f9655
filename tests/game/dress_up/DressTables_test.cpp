// The dress-up tables: the jewellery link ties the same slots together in both scenes, and the table check
// names what is wrong.
#include "activities/dress_up/DressTables.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "core/Globals.h"

namespace {

using namespace dress;

std::set<std::string> manifestFiles() {
    std::ifstream in(std::string(BRIDE_ASSET_DIR) + "/manifest.json");
    std::set<std::string> files;
    if (!in) return files;
    const nlohmann::json manifest = nlohmann::json::parse(in);
    for (const auto& asset : manifest["assets"]) files.insert(asset["file"].get<std::string>());
    return files;
}

// Each shared piece: the jewellery slot, the dress-up slot, and both colours mirror into each other.
TEST(DressTablesTest, TheJewelleryLinkSharesEachPieceBothWays) {
    const Variant &garment = garmentVariant(), &dress = dressupVariant();
    std::set<int> seen;
    for (int j = 1; j <= garment.count(); ++j) {
        const int d = dressCategoryOf(j);
        ASSERT_GE(d, kFirstLinkedCategory) << j;
        EXPECT_EQ(jewelleryOf(d), j);
        EXPECT_TRUE(seen.insert(d).second) << "two pieces on dress-up category " << d;
        EXPECT_EQ(dress.category(d).look, &Garment_Item[j]) << j;
        EXPECT_EQ(garment.category(j).look, &Garment_Item[j]) << j;
        EXPECT_EQ(garment.category(j).mirror, &DressUpItemColor[d]) << j;
        EXPECT_EQ(dress.category(d).mirror, &GarmentViewColor[j]) << j;
        EXPECT_EQ(garment.category(j).items.count, dress.category(d).items.count) << j;
    }
    // The listed mirrors: jewellery 1..6 into dress-up 7, 6, 5, 8, 9, 10.
    EXPECT_EQ(std::vector<int>({dressCategoryOf(1), dressCategoryOf(2), dressCategoryOf(3), dressCategoryOf(4),
                                dressCategoryOf(5), dressCategoryOf(6)}),
              std::vector<int>({7, 6, 5, 8, 9, 10}));
    for (int d = 1; d < kFirstLinkedCategory; ++d) {
        EXPECT_EQ(jewelleryOf(d), 0);
        EXPECT_EQ(dress.category(d).mirror, nullptr) << d;
    }
    // The exclusive groups are the same three pieces.
    std::set<const int*> garmentGroup, dressGroup;
    for (int c : garment.exclusive) garmentGroup.insert(garment.category(c).look);
    for (int c : dress.exclusive) dressGroup.insert(dress.category(c).look);
    EXPECT_EQ(garmentGroup, dressGroup);
    // The hair is one slot in the makeup and the dress-up.
    EXPECT_EQ(makeupVariant().category(7).look, &Hair_Count);
    EXPECT_EQ(dress.category(4).look, &Hair_Count);
}

TEST(DressTablesTest, TheCheckNamesAMissingImageAndABrokenTable) {
    const std::set<std::string> files = manifestFiles();
    ASSERT_FALSE(files.empty()) << "no manifest in " << BRIDE_ASSET_DIR;
    struct Case {
        const Variant* variant;
        const char* missing;
    };
    // A thumbnail, a worn image, a button, a layer image only the largest category reaches, and a back hair.
    for (const Case& c :
         {Case{&makeupVariant(), "makup_panel_3_8.png"}, Case{&garmentVariant(), "Garment_use_item_4_10.png"},
          Case{&dressupVariant(), "Botam_dressup_item_10.png"}, Case{&dressupVariant(), "Dressup_use_item_8_10.png"},
          Case{&makeupVariant(), "makeup_use_item_7_8_1.png"}}) {
        const auto problems = validateVariant(*c.variant, "scene",
                                              [&](const std::string& f) { return f != c.missing && files.count(f); });
        ASSERT_EQ(problems.size(), 1u) << c.missing;
        EXPECT_NE(problems[0].find(c.missing), std::string::npos) << problems[0];
    }

    auto has = [&](const std::string& f) { return files.count(f) > 0; };
    struct Break {
        const char* what;
        std::function<void(Variant&)> apply;
    };
    for (const Break& b : std::vector<Break>{
             {"not one page per button", [](Variant& v) { v.buttonPage.pop_back(); }},
             {"exclusive category 11 unknown", [](Variant& v) { v.exclusive.push_back(11); }},
             {"category 7 has not one bride layer", [](Variant& v) { v.layers.pop_back(); }},
             {"category 3 shares its look-state slot", [](Variant& v) { v.categories[2].look = v.categories[0].look; }},
             {"button 1 stands off screen",
              [](Variant& v) {
                  v.categories[0].items.button = {900, 97};
              }},
         }) {
        Variant broken = makeupVariant();
        b.apply(broken);
        const auto problems = validateVariant(broken, "makeup", has);
        ASSERT_EQ(problems.size(), 1u) << b.what;
        EXPECT_EQ(problems[0], std::string("makeup: ") + b.what);
    }
}

}  // namespace
