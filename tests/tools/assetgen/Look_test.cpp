// The pictures fit the scenes: stacked layers line up, variants differ, lists scroll and hit areas are usable.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "AssetSet.h"

using namespace assettest;

namespace {

// Number of pixels whose rgba differs between two images of one size.
size_t differingPixels(const engine::Image& a, const engine::Image& b) {
    if (a.width != b.width || a.height != b.height || a.rgba.empty()) return size_t(-1);
    size_t differ = 0;
    for (size_t k = 0; k < a.rgba.size(); k += 4)
        differ += a.rgba[k] != b.rgba[k] || a.rgba[k + 1] != b.rgba[k + 1] || a.rgba[k + 2] != b.rgba[k + 2] ||
                  a.rgba[k + 3] != b.rgba[k + 3];
    return differ;
}

}  // namespace

// The face spa stacks eye whites, eyeballs, the face (with eye openings) and the shut eyelids at (320, 570).
TEST(AssetLook, FaceSpaEyesLineUpThroughTheFace) {
    const engine::Image whites = loadImage("Spa_Eye_Whit_Part.png"), balls = loadImage("Spa_Eye_Ball.png"),
                        face = loadImage("spa_char.png"), lids = loadImage("Spa_Eye_Blink.png");
    // the dark circles sit under the eyes: (226, 749) and (398, 748)
    for (double x : {230.0, 402.0}) {
        const double eyeY = 778, cheekY = 700;
        EXPECT_EQ(alphaAt(face, 320, 570, x, eyeY), 0) << "the face must be open over the eye at x " << x;
        EXPECT_EQ(alphaAt(whites, 320, 570, x, eyeY), 255);
        EXPECT_EQ(alphaAt(balls, 320, 570, x, eyeY), 255);
        EXPECT_EQ(alphaAt(lids, 320, 570, x, eyeY), 255) << "shut lids must cover the opening";
        EXPECT_EQ(alphaAt(face, 320, 570, x, cheekY), 255) << "skin below the eye";
        EXPECT_EQ(alphaAt(lids, 320, 570, x, cheekY), 0) << "lids only over the eyes";
    }
}

// Every check point of the face lies on the skin and under each mask, so painting reveals mask everywhere.
TEST(AssetLook, FaceCheckPointsLieOnSkinAndUnderEveryMask) {
    const double points[20][2] = {{257, 576}, {222, 618}, {184, 677}, {160, 744}, {216, 703}, {257, 647}, {364, 570},
                                  {412, 612}, {449, 675}, {472, 754}, {417, 695}, {373, 663}, {316, 729}, {316, 814},
                                  {257, 866}, {209, 898}, {322, 924}, {396, 918}, {426, 865}, {338, 875}};
    const engine::Image face = loadImage("spa_char.png");
    for (int m = 1; m <= 4; ++m) {
        const engine::Image mask = loadImage("mask_" + std::to_string(m) + ".png");
        int covered = 0;
        for (const auto& p : points) covered += alphaAt(mask, 322, 794, p[0], p[1]) > 0;
        EXPECT_GE(covered, 18) << "mask " << m;  // the step ends at 18 of 20
    }
    for (const auto& p : points) EXPECT_EQ(alphaAt(face, 320, 570, p[0], p[1]), 255) << p[0] << "," << p[1];
}

// Henna: every check point is on the skin, and each design's black and red forms are the same shape.
TEST(AssetLook, HennaDesignsMatchInBlackAndRedAndDiffer) {
    struct Variant {
        const char *skin, *black, *red;
        double skinX, skinY, designX, designY;
    };
    for (const Variant& v :
         {Variant{"Mahndi_Hand.png", "Black_Hand_Mhandi_%d.png", "Red_Hand_Mhandi_%d.png", 309, 518, 309, 518},
          Variant{"Mahndi_Leg.png", "Black_Leg_Mhandi_%d.png", "Red_Leg_Mhandi_%d.png", 320, 665, 320, 635}}) {
        std::vector<engine::Image> blacks;
        for (int k = 1; k <= 8; ++k) {
            const engine::Image black = loadImage(expand(v.black, k, k)[0]), red = loadImage(expand(v.red, k, k)[0]);
            ASSERT_EQ(black.rgba.size(), red.rgba.size());
            size_t alphaDiffers = 0, colourDiffers = 0;
            for (size_t p = 0; p < black.rgba.size(); p += 4) {
                alphaDiffers += black.rgba[p + 3] != red.rgba[p + 3];
                colourDiffers += black.rgba[p + 3] > 200 && black.rgba[p] + 40 < red.rgba[p];
            }
            EXPECT_EQ(alphaDiffers, 0u) << v.black << " " << k;
            EXPECT_GT(colourDiffers, 1000u) << "red form " << k << " must be redder";
            for (const engine::Image& earlier : blacks)
                EXPECT_GT(differingPixels(earlier, black), 2000u) << v.black << " " << k;
            blacks.push_back(black);
        }
    }
    const engine::Image hand = loadImage("Mahndi_Hand.png");
    const double handPoints[][2] = {{187, 445}, {83, 762}, {190, 953}, {425, 952}, {527, 756}, {479, 435}, {101, 642}};
    for (const auto& p : handPoints) EXPECT_EQ(alphaAt(hand, 309, 518, p[0], p[1]), 255) << p[0] << "," << p[1];
    const engine::Image leg = loadImage("Mahndi_Leg.png");
    const double legPoints[][2] = {{63, 450}, {253, 382}, {551, 483}, {349, 798}, {496, 691}, {119, 741}};
    for (const auto& p : legPoints) EXPECT_EQ(alphaAt(leg, 320, 665, p[0], p[1]), 255) << p[0] << "," << p[1];
}

// Variants a player chooses between must look different from each other; animation frames from the next one.
TEST(AssetLook, NumberedVariantsAreDistinct) {
    struct Family {
        const char* pattern;
        int from, to;
        bool framesOnly = false;  // compare each frame with the one before only
    };
    for (const Family& f :
         {Family{"Spa_Towal_%d.png", 1, 9}, Family{"Towal_Thumb_%d.png", 1, 9}, Family{"mask_%d.png", 1, 4},
          Family{"Gajra_Item_1_%d.png", 0, 15}, Family{"Gajra_Item_2_%d.png", 0, 8},
          Family{"Gajra_Item_3_%d.png", 0, 15}, Family{"Level_%d.png", 1, 8}, Family{"makup_panel_6_%d.png", 1, 8},
          Family{"Garment_View_panel_4_%d.png", 1, 10}, Family{"Dressup_use_item_1_%d.png", 0, 8},
          Family{"Shower_Animation_%d.png", 1, 27, true}, Family{"Shower_Water_Pip_Animation_%d.png", 1, 28, true},
          Family{"Mahndi_Shower_Animation_%d.png", 1, 27, true}, Family{"Spa_use_item_9_%d.png", 1, 9}}) {
        std::vector<engine::Image> seen;
        for (const std::string& name : expand(f.pattern, f.from, f.to)) {
            engine::Image image = loadImage(name);
            for (size_t k = f.framesOnly && !seen.empty() ? seen.size() - 1 : 0; k < seen.size(); ++k)
                EXPECT_GT(differingPixels(seen[k], image), 150u) << name << " looks like entry " << k + f.from;
            seen.push_back(std::move(image));
        }
    }
}

// Lists hold more than their view shows, so that they scroll (view sizes as the scenes set them).
TEST(AssetLook, ListsAreLongerThanTheirViews) {
    const auto m = loadManifest();
    int levels = 0;
    for (int n = 1; n <= 8; ++n) levels += m.at("Level_" + std::to_string(n) + ".png").height + 20;
    EXPECT_GT(levels, m.at("LevelMiddlePenal.png").height);
    auto column = [&](const std::string& thumb, int c, int count, int start, int gap) {
        int y = start + m.at("btn_Colse.png").height + gap;
        for (int j = 1; j <= count; ++j) y += m.at(expand(thumb, c, c, j, j)[0]).height + gap;
        return y;
    };
    EXPECT_GT(column("makup_panel_%d_%d.png", 1, 8, 0, 40), 780);
    EXPECT_GT(column("Dressup_View_panel_%d_%d.png", 1, 8, 50, 20), 680);
    EXPECT_GT(50 + 180 * 9, 640);  // jewellery rows step 180 per entry whatever the images
    EXPECT_LE(m.at("Garment_View_panel_1_1.png").width, 180) << "jewellery thumbnails must not overlap";
    EXPECT_LE(m.at("makup_panel_1_1.png").width, 140) << "makeup thumbnails must fit the 140-wide view";
    EXPECT_LE(m.at("Dressup_View_panel_1_1.png").width, 130);
    int strip = 0;
    for (int k = 1; k <= 8; ++k) strip += m.at("Hand_Mahendi_Thumb_" + std::to_string(k) + ".png").width + 30;
    EXPECT_GT(strip, 640);
}

// Hidden hit sprites are big enough for a finger to finish each step at the scales the scenes give them.
TEST(AssetLook, HitAreasAreUsable) {
    const auto m = loadManifest();
    const double bubble = m.at("bubble.png").width, next = m.at("LevelDone_next.png").width;
    EXPECT_GE(bubble * 0.3, 24) << "mask brush box";
    EXPECT_GE(bubble * 0.1, 8) << "tweezers box";
    EXPECT_GE(next * 0.3, 24) << "henna brush box";
    EXPECT_GE(m.at("BTN_Close.png").width * 0.5, 24) << "lemon box";
    EXPECT_GE(m.at("DOT.png").width * 0.5, 30) << "henna stroke width";
    // The play button's tap area is a hidden sound-on image at (105, 291) in the play image: it must lie on it.
    const auto& play = m.at("mainscreen_play.png");
    EXPECT_GE(play.height, 291 + m.at("mainscreen_soundon.png").height / 2 - 60);
    EXPECT_EQ(alphaAt(loadImage("mainscreen_play.png"), play.width / 2.0, play.height / 2.0, 105, 291), 255);
    // The shower tap is tested at (560..610, 815..865) around a control placed at (670, 780).
    EXPECT_EQ(alphaAt(loadImage("Shower_Off.png"), 670, 780, 585, 840), 255);
    // Full-screen layers are design-sized, so that they stack.
    for (const char* f : {"spa_char.png", "Spa_Bg.jpg", "macup_char_1.png", "Gajra_Charater.png", "Dressup_Body.png"}) {
        EXPECT_EQ(m.at(f).width, 640) << f;
        EXPECT_EQ(m.at(f).height, 1136) << f;
    }
}

// Front hair draws its strands on its own hair only: a see-through line away from the solid hair would
// show over the back hair of whichever style is worn.
TEST(AssetLook, FrontHairStrandsStayOnTheHair) {
    std::vector<std::string> files = expand("makeup_use_item_7_%d.png", 0, 8);
    for (const std::string& f : expand("Dressup_use_item_4_%d.png", 0, 8)) files.push_back(f);
    for (const std::string& file : files) {
        const engine::Image image = loadImage(file);
        ASSERT_GT(image.width, 0) << file;
        auto alpha = [&](int x, int y) {
            if (x < 0 || y < 0 || x >= image.width || y >= image.height) return 0;
            return int(image.rgba[(size_t(y) * image.width + x) * 4 + 3]);
        };
        // A fill's anti-aliased rim touches solid pixels; a loose strand does not.
        int loose = 0;
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x) {
                if (alpha(x, y) < 40 || alpha(x, y) > 250) continue;
                bool nearSolid = false;
                for (int dy = -3; dy <= 3 && !nearSolid; ++dy)
                    for (int dx = -3; dx <= 3 && !nearSolid; ++dx) nearSolid = alpha(x + dx, y + dy) > 250;
                loose += !nearSolid;
            }
        EXPECT_EQ(loose, 0) << file;
    }
}

// The level cards' names are set in one size on one baseline: the capital each name starts with stands at the
// same height on every card.
TEST(AssetLook, LevelNamesShareOneSizeAndBaseline) {
    constexpr uint8_t kName[3] = {0xFF, 0xF3, 0xC4};  // the names' fill
    std::vector<int> tops;
    for (const std::string& card : expand("Level_%d.png", 1, 8)) {
        const engine::Image image = loadImage(card);
        ASSERT_GT(image.width, 0) << card;
        auto isName = [&](int x, int y) {
            const uint8_t* p = &image.rgba[(size_t(y) * image.width + x) * 4];
            return p[3] > 250 && std::abs(p[0] - kName[0]) < 10 && std::abs(p[1] - kName[1]) < 10 &&
                   std::abs(p[2] - kName[2]) < 10;
        };
        // The name's first letter: the leftmost columns of name pixels in the card's lower half.
        int left = image.width;
        for (int y = image.height / 2; y < image.height; ++y)
            for (int x = image.width / 2; x < image.width; ++x)
                if (isName(x, y)) left = std::min(left, x);
        ASSERT_LT(left, image.width) << card << ": no name";
        int top = image.height;
        for (int y = image.height / 2; y < image.height; ++y)
            for (int x = left; x < left + 4; ++x)
                if (isName(x, y)) top = std::min(top, y);
        tops.push_back(top);
    }
    for (size_t k = 1; k < tops.size(); ++k) EXPECT_NEAR(tops[k], tops[0], 1) << "card " << k + 1;
}
