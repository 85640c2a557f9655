// The pictures sit where the scenes put them without running off the screen or over their neighbours:
// each case places the generated image at the scene's own point and looks at its opaque pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "AssetSet.h"
#include "activities/ActivityTable.h"
#include "activities/dress_up/DressTables.h"
#include "activities/face_spa/SpaPositions.h"
#include "activities/hair_garland/GajraPositions.h"
#include "activities/hair_garland/Gajra_View.h"
#include "activities/henna/HennaTables.h"
#include "activities/leg_spa/LegPositions.h"

using namespace assettest;

namespace {

constexpr double kScreenW = 640, kScreenH = 1136;

// A box in design points (y up).
struct Box {
    double minX, minY, maxX, maxY;
    bool empty() const { return maxX < minX; }
    bool onScreen() const { return minX >= 0 && minY >= 0 && maxX <= kScreenW && maxY <= kScreenH; }
};

Box around(double cx, double cy, double w, double h) { return {cx - w / 2, cy - h / 2, cx + w / 2, cy + h / 2}; }

// Calls f(x, y) with the design point of every pixel of `image` centred on (cx, cy) whose alpha is above 16.
template <typename F>
void forOpaque(const engine::Image& image, double cx, double cy, F f) {
    const double left = cx - image.width / 2.0, top = cy + image.height / 2.0;
    for (int py = 0; py < image.height; ++py)
        for (int px = 0; px < image.width; ++px)
            if (image.rgba[(size_t(py) * image.width + px) * 4 + 3] > 16) f(left + px + 0.5, top - py - 0.5);
}

Box opaqueBox(const engine::Image& image, double cx, double cy) {
    Box b{1e9, 1e9, -1e9, -1e9};
    forOpaque(image, cx, cy, [&](double x, double y) {
        b = {std::min(b.minX, x), std::min(b.minY, y), std::max(b.maxX, x), std::max(b.maxY, y)};
    });
    return b;
}

// Opaque pixels of the image that fall inside `box`.
int opaqueIn(const engine::Image& image, double cx, double cy, Box box) {
    int n = 0;
    forOpaque(image, cx, cy,
              [&](double x, double y) { n += x >= box.minX && x <= box.maxX && y >= box.minY && y <= box.maxY; });
    return n;
}

}  // namespace

// The Done button lies wholly on screen wherever an activity puts it, and in the face spa and the leg spa
// it leaves the shower head (every frame of it) uncovered.
TEST(AssetPlacement, DoneButtonIsOnScreenAndClearOfTheShowerHead) {
    const engine::Image done = loadImage("Done_btn.png");
    ASSERT_GT(done.width, 0);
    for (const ActivityRow& row : gameActivityRows()) {
        const Box b = opaqueBox(done, row.donePosition.x, row.donePosition.y);
        EXPECT_TRUE(b.onScreen()) << "level " << row.level << ": " << b.minX << ".." << b.maxX << " x " << b.minY
                                  << ".." << b.maxY;
    }
    struct Shower {
        int level;
        kit::DesignPt head;
    };
    for (const Shower& s : {Shower{1, spa::kShowerHeadAt}, Shower{4, leg::kShowerHeadAt}}) {
        const ActivityRow* row = findActivityRow(gameActivityRows(), s.level);
        ASSERT_NE(row, nullptr);
        const Box place = around(row->donePosition.x, row->donePosition.y, done.width, done.height);
        for (const std::string& frame : expand("Shower_Animation_%d.png", 1, 27))
            EXPECT_EQ(opaqueIn(loadImage(frame), s.head.x, s.head.y, place), 0) << "level " << s.level << " " << frame;
    }
}

// The face spa's towel stays on the hair: none of the twenty water drops is under it.
TEST(AssetPlacement, TowelLeavesEveryWaterDropUncovered) {
    const auto m = loadManifest();
    const double dropW = m.at("drop.png").width, dropH = m.at("drop.png").height;
    for (const std::string& towel : expand("Spa_Towal_%d.png", 1, 9)) {
        const engine::Image image = loadImage(towel);
        ASSERT_GT(image.width, 0) << towel;
        EXPECT_TRUE(opaqueBox(image, spa::kTowelAt.x, spa::kTowelAt.y).onScreen()) << towel;
        for (int i = 0; i < spa::kPoints; ++i) {
            const auto& p = spa::kCheckPoints[i];
            EXPECT_EQ(opaqueIn(image, spa::kTowelAt.x, spa::kTowelAt.y, around(p.x, p.y, dropW, dropH)), 0)
                << towel << " covers drop " << i + 1;
        }
    }
}

// Each level card keeps the middle free for the video badge the scene puts there, so that the badge
// hides none of its words: the badge's place (with a margin) is the card's plain fill.
TEST(AssetPlacement, LevelCardsLeaveTheVideoBadgesPlaceFree) {
    const auto m = loadManifest();
    const int badgeW = m.at("video_Btn.png").width, badgeH = m.at("video_Btn.png").height, margin = 6;
    for (const std::string& card : expand("Level_%d.png", 1, 8)) {
        const engine::Image image = loadImage(card);
        ASSERT_GT(image.width, 0) << card;
        const int cx = image.width / 2, cy = image.height / 2;
        auto pixel = [&](int x, int y) {
            const size_t k = (size_t(y) * image.width + x) * 4;
            return std::array<int, 4>{image.rgba[k], image.rgba[k + 1], image.rgba[k + 2], image.rgba[k + 3]};
        };
        const auto fill = pixel(cx, cy);
        int differ = 0;
        for (int y = cy - badgeH / 2 - margin; y < cy + badgeH / 2 + margin; ++y)
            for (int x = cx - badgeW / 2 - margin; x < cx + badgeW / 2 + margin; ++x) {
                const auto p = pixel(x, y);
                for (int c = 0; c < 4; ++c) differ += std::abs(p[c] - fill[c]) > 8;
            }
        EXPECT_EQ(differ, 0) << card << ": words or marks under the badge";
    }
}

// The level screen's home button rests below the header band, not on its border, and on screen.
TEST(AssetPlacement, HomeButtonRestsBelowTheLevelScreensHeader) {
    constexpr double kHomeX = 60, kHomeY = 1000;  // where the level screen slides it to
    const engine::Image home = loadImage("Home.png"), header = loadImage("Up_Part_BG.png");
    ASSERT_GT(home.width, 0);
    const Box b = opaqueBox(home, kHomeX, kHomeY);
    EXPECT_TRUE(b.onScreen());
    EXPECT_EQ(opaqueIn(header, 320, 568, around(kHomeX, kHomeY, home.width, home.height)), 0);
    // The header's words still lie inside its band.
    EXPECT_GT(opaqueIn(header, 320, 568, {0, b.maxY + 1, kScreenW, kScreenH}), 0);
}

// The third garland ornament hangs from the bun: nothing of it beside the head.
TEST(AssetPlacement, ThirdGarlandOrnamentIsOnTheBun) {
    constexpr double kBunRx = 78, kBunRy = 66, kBloom = 20;  // the bun as the bride's picture draws it
    const Box bunColumn{gajra::kOrnamentAt.x - kBunRx - kBloom, 0, gajra::kOrnamentAt.x + kBunRx + kBloom, kScreenH};
    for (const std::string& item : expand("Gajra_Item_3_%d.png", 0, 15)) {
        const engine::Image image = loadImage(item);
        ASSERT_GT(image.width, 0) << item;
        const Box b = opaqueBox(image, gajra::kOrnamentAt.x, gajra::kOrnamentAt.y);
        EXPECT_TRUE(b.onScreen()) << item;
        EXPECT_GE(b.minX, bunColumn.minX) << item;
        EXPECT_LE(b.maxX, bunColumn.maxX) << item;
        EXPECT_LE(b.maxY, gajra::kOrnamentAt.y + kBunRy) << item << " rises above the bun";
    }
}

// The splash logo's words stay above the icon frame, even at the lowest point of its jumps.
TEST(AssetPlacement, SplashLogoKeepsAboveTheIcon) {
    constexpr double kLogoX = 318, kLogoLowestY = 725, kIconX = 320, kIconY = 568;
    const engine::Image logo = loadImage("Vermaro.png");
    ASSERT_GT(logo.width, 0);
    const Box words = opaqueBox(logo, kLogoX, kLogoLowestY);
    EXPECT_TRUE(words.onScreen());
    for (const char* frame : {"Icone_Animation_1.png", "Icone_Animation_2.png"}) {
        const Box icon = opaqueBox(loadImage(frame), kIconX, kIconY);
        EXPECT_GT(words.minY, icon.maxY + 2) << frame;
    }
}

// The play sign hangs from the title 136 points from its left edge: the title's width puts it in the
// middle of the screen, over the bride's parting rather than her hair on one side.
TEST(AssetPlacement, TitlePlaySignHangsInTheMiddle) {
    constexpr double kTitleX = 313, kTitleY = 930, kHangX = 136, kHangY = 37;
    const engine::Image title = loadImage("mainscreen_title_1.png"), play = loadImage("mainscreen_play.png");
    ASSERT_GT(title.width, 0);
    const double hangX = kTitleX - title.width / 2.0 + kHangX, hangTop = kTitleY - title.height / 2.0 + kHangY;
    EXPECT_NEAR(hangX, kScreenW / 2, 8);
    // The play image hangs by its top centre; the sign's round part is centred on the rope.
    const Box sign = opaqueBox(play, hangX, hangTop - play.height / 2.0);
    EXPECT_TRUE(sign.onScreen());
    EXPECT_NEAR((sign.minX + sign.maxX) / 2, kScreenW / 2, 8);
    EXPECT_TRUE(opaqueBox(title, kTitleX, kTitleY).onScreen());
}

// The dress-up family's category buttons stay whole on screen, also while one pulses (to 1.1 times its size).
TEST(AssetPlacement, CategoryButtonsStayOnScreenWhilePulsing) {
    constexpr double kPulse = 1.1;
    for (const dress::Variant* v : {&dress::makeupVariant(), &dress::garmentVariant(), &dress::dressupVariant()})
        for (const dress::CategoryRow& row : v->categories) {
            const std::string file = kit::buttonImage(row.items);
            const engine::Image image = loadImage(file);
            ASSERT_GT(image.width, 0) << file;
            const Box b = opaqueBox(image, row.items.button.x, row.items.button.y);
            const double cx = row.items.button.x, cy = row.items.button.y;
            const Box pulsed{cx + (b.minX - cx) * kPulse, cy + (b.minY - cy) * kPulse, cx + (b.maxX - cx) * kPulse,
                             cy + (b.maxY - cy) * kPulse};
            EXPECT_TRUE(pulsed.onScreen())
                << file << ": " << pulsed.minX << ".." << pulsed.maxX << " x " << pulsed.minY << ".." << pulsed.maxY;
        }
}

// The henna's hand and foot, and their shadows, keep clear of the screen's sides: no finger or toe is cut.
TEST(AssetPlacement, HennaSkinIsWholeBetweenTheScreensSides) {
    constexpr double kMargin = 12;  // background seen beyond the tip of a toe
    for (const henna::Variant* v : {&henna::kHand, &henna::kLeg}) {
        struct Layer {
            const char* file;
            kit::DesignPt at;
        };
        for (const Layer& layer : {Layer{v->skinImage, v->at.skin}, Layer{v->shadowImage, v->at.shadow}}) {
            const engine::Image image = loadImage(layer.file);
            ASSERT_GT(image.width, 0) << layer.file;
            const Box b = opaqueBox(image, layer.at.x, layer.at.y);
            EXPECT_GE(b.minX, kMargin) << layer.file;
            EXPECT_LE(b.maxX, kScreenW - kMargin) << layer.file;
        }
    }
}

// Each wax strip covers the whole of its wax patch once pressed on.
TEST(AssetPlacement, WaxStripsCoverTheirPatches) {
    for (int i = 0; i < leg::kPatches; ++i) {
        const std::string n = std::to_string(i + 1);
        const engine::Image patch = loadImage("Wex_mask_" + n + ".png"),
                            strip = loadImage("Wax_Belt_Use_" + n + ".png");
        ASSERT_GT(patch.width, 0);
        ASSERT_GT(strip.width, 0);
        const kit::DesignPt p = leg::kWaxMaskAt[i], s = leg::kWaxStripAt[i];
        int showing = 0;
        forOpaque(patch, p.x, p.y, [&](double x, double y) { showing += alphaAt(strip, s.x, s.y, x, y) < 250; });
        EXPECT_EQ(showing, 0) << "strip " << n << " leaves patch pixels showing";
    }
}

// No frame of any shower (head, spray, pipe) lies under the Done button or the settings panel's row of
// buttons, folded or unfolded: both are tapped while the shower may be on screen.
TEST(AssetPlacement, ShowersKeepClearOfDoneAndTheSettingsRow) {
    // The panel's toggle at (-330, 570) + (384, 512); unfolded, three more buttons of its width to its right.
    const engine::Image gear = loadImage("setting_Penal_1.png");
    ASSERT_GT(gear.width, 0);
    const Box settings{54.0 - gear.width / 2.0, 1082.0 - gear.height / 2.0, 54.0 + 3.5 * gear.width,
                       1082.0 + gear.height / 2.0};
    const engine::Image done = loadImage("Done_btn.png");
    struct Shower {
        int level;
        const char* frames;
        kit::DesignPt at;
    };
    const Shower showers[] = {{1, "Shower_Animation_%d.png", spa::kShowerHeadAt},
                              {1, "Shower_Water_Pip_Animation_%d.png", spa::kShowerPipeAt},
                              {3, "Mahndi_Shower_Animation_%d.png", henna::kShowerAt},
                              {4, "Shower_Animation_%d.png", leg::kShowerHeadAt},
                              {4, "Shower_Water_Pip_Animation_%d.png", leg::kShowerPipeAt},
                              {5, "Mahndi_Shower_Animation_%d.png", henna::kShowerAt}};
    for (const Shower& s : showers) {
        const ActivityRow* row = findActivityRow(gameActivityRows(), s.level);
        ASSERT_NE(row, nullptr);
        const Box button = opaqueBox(done, row->donePosition.x, row->donePosition.y);
        for (const std::string& frame : expand(s.frames, 1, 27)) {
            const engine::Image image = loadImage(frame);
            ASSERT_GT(image.width, 0) << frame;
            EXPECT_EQ(opaqueIn(image, s.at.x, s.at.y, button), 0)
                << "level " << s.level << " " << frame << " under Done";
            EXPECT_EQ(opaqueIn(image, s.at.x, s.at.y, settings), 0)
                << "level " << s.level << " " << frame << " under the settings row";
        }
    }
}

// The towel picker's three rows of cards look evenly spaced, and its panel holds them with margins of one
// size above, below and beside them (no empty band under the grid).
TEST(AssetPlacement, TowelPickerRowsAreEvenAndThePanelFitsThem) {
    Box rows[3];
    for (int r = 0; r < 3; ++r) {
        const std::string file = "Towal_Thumb_" + std::to_string(3 * r + 1) + ".png";
        const engine::Image image = loadImage(file);
        ASSERT_GT(image.width, 0) << file;
        rows[r] = opaqueBox(image, spa::kTowelThumbColumns[0], spa::kTowelThumbRows[r]);
        // Each card stays inside the box its touches are tested against.
        EXPECT_TRUE(rows[r].minY >= spa::kTowelThumbRows[r] - image.height / 2.0 &&
                    rows[r].maxY <= spa::kTowelThumbRows[r] + image.height / 2.0)
            << file;
    }
    const double gapAbove = rows[0].minY - rows[1].maxY, gapBelow = rows[1].minY - rows[2].maxY;
    EXPECT_NEAR(gapAbove, gapBelow, 2) << "gaps between the rows";
    const engine::Image panel = loadImage("Towl_Penal.png");
    ASSERT_GT(panel.width, 0);
    const Box p = opaqueBox(panel, spa::kScreenMiddleAt.x, spa::kScreenMiddleAt.y);
    const double top = p.maxY - rows[0].maxY, bottom = rows[2].minY - p.minY;
    EXPECT_NEAR(top, bottom, 4) << "panel margins above and below the grid";
    EXPECT_LT(bottom, 2 * gapAbove) << "an empty band under the grid";
}

// The garland's three buttons look evenly spaced down the right side, and each one's disc lies inside the
// box its taps are tested against, with no box reaching into the next.
TEST(AssetPlacement, GarlandButtonsAreEvenlySpaced) {
    const auto& rows = Gajra_View::ornamentRows();
    ASSERT_EQ(rows.size(), 3u);
    Box disc[3], hit[3];
    for (size_t k = 0; k < 3; ++k) {
        const std::string file = kit::buttonImage(rows[k]);
        const engine::Image image = loadImage(file);
        ASSERT_GT(image.width, 0) << file;
        disc[k] = opaqueBox(image, rows[k].button.x, rows[k].button.y);
        hit[k] = around(rows[k].button.x, rows[k].button.y, image.width, image.height);
        EXPECT_TRUE(disc[k].onScreen()) << file;
    }
    const double upper = disc[0].minY - disc[1].maxY, lower = disc[1].minY - disc[2].maxY;
    EXPECT_NEAR(upper, lower, 2) << "gaps between the buttons";
    EXPECT_GT(hit[0].minY, hit[1].maxY);
    EXPECT_GT(hit[1].minY, hit[2].maxY);
}
