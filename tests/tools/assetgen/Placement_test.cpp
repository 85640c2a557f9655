// The pictures sit where the scenes put them without running off the screen or over their neighbours:
// each case places the generated image at the scene's own point and looks at its opaque pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "AssetSet.h"
#include "activities/ActivityTable.h"
#include "activities/face_spa/SpaPositions.h"
#include "activities/hair_garland/GajraPositions.h"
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
    forOpaque(image, cx, cy, [&](double x, double y) {
        n += x >= box.minX && x <= box.maxX && y >= box.minY && y <= box.maxY;
    });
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
