// The map of a texture's visible tiles, the rectangles sprites draw of it, and sprites drawn as those
// rectangles giving the pixels of the whole quad.
#include "render/VisibleTiles.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/render/RenderTestSupport.h"
#include "render/PngWriter.h"
#include "render/RenderQueue.h"
#include "render/Texture.h"
#include "scene/Director.h"
#include "scene/Sprite.h"

using namespace engine;

namespace engine {
void PrintTo(const TexelRect& r, std::ostream* os) {
    *os << "{" << r.x << ", " << r.y << ", " << r.width << ", " << r.height << "}";
}
}  // namespace engine

namespace {

// The tile map drawn as rows of '#' (visible) and '.', top row first.
std::string tileMap(const VisibleTiles& t) {
    std::string out;
    for (int r = 0; r < t.rows(); ++r) {
        if (r) out += '/';
        for (int c = 0; c < t.columns(); ++c) out += t.visible(c, r) ? '#' : '.';
    }
    return out;
}

std::vector<uint8_t> transparent(int w, int h) { return std::vector<uint8_t>(size_t(w) * size_t(h) * 4, 0); }

void setAlpha(std::vector<uint8_t>& px, int w, int x, int y, uint8_t a) {
    px[(size_t(y) * size_t(w) + size_t(x)) * 4 + 3] = a;
}

}  // namespace

TEST(VisibleTiles, MarksTilesWhoseTexelsOrRingShowAndJoinsThemIntoFewRectangles) {
    struct Case {
        const char* what;
        int w, h;
        std::vector<std::pair<int, int>> marks;  // texels with alpha, tiles of 4 × 4
        const char* map;
        std::vector<TexelRect> rects;
    } cases[] = {
        {"inside one tile", 16, 8, {{5, 2}}, ".#../....", {{4, 0, 4, 4}}},
        // Smooth sampling in a neighbour reads one texel across its edge.
        {"on a tile's right column", 16, 8, {{7, 1}}, ".##./....", {{4, 0, 8, 4}}},
        {"on a tile's left column", 16, 8, {{8, 1}}, ".##./....", {{4, 0, 8, 4}}},
        {"on a tile's corner texel", 16, 8, {{3, 3}}, "##../##..", {{0, 0, 8, 8}}},
        {"on the texture's edge", 16, 8, {{0, 7}}, "..../#...", {{0, 4, 4, 4}}},
        {"nothing visible", 16, 8, {}, "..../....", {}},
        // A frame round a hole: the top and bottom runs, and each side's run joined down the rows.
        {"a frame",
         16,
         16,
         {{1, 1}, {5, 1}, {9, 1}, {13, 1}, {1, 5}, {13, 5}, {1, 9}, {13, 9}, {1, 13}, {5, 13}, {9, 13}, {13, 13}},
         "####/#..#/#..#/####",
         {{0, 0, 16, 4}, {0, 4, 4, 8}, {12, 4, 4, 8}, {0, 12, 16, 4}}},
        // Tiles at the right and bottom are cut to the texture.
        {"cut edge tiles", 10, 6, {{9, 5}, {1, 1}}, "#../..#", {{0, 0, 4, 4}, {8, 4, 2, 2}}},
        {"all of it", 8, 8, {{1, 1}, {6, 1}, {1, 6}, {6, 6}}, "##/##", {{0, 0, 8, 8}}},
        // Four quads to leave out 4 × 4 texels of a 10 × 10 texture: not worth it, the whole is drawn.
        {"a hole too small to leave out",
         10,
         10,
         {{1, 1}, {5, 1}, {9, 1}, {1, 5}, {9, 5}, {1, 9}, {5, 9}, {9, 9}},
         "###/#.#/###",
         {{0, 0, 10, 10}}},
    };
    for (const Case& c : cases) {
        auto px = transparent(c.w, c.h);
        for (auto [x, y] : c.marks) setAlpha(px, c.w, x, y, 1);
        // Colour under zero alpha shows nothing and must not mark its tile.
        px[(size_t(2) * size_t(c.w) + 10 % size_t(c.w)) * 4] = 255;
        const VisibleTiles tiles = VisibleTiles::of(px.data(), c.w, c.h, 4);
        EXPECT_EQ(tileMap(tiles), c.map) << c.what;
        EXPECT_EQ(tiles.rects(), c.rects) << c.what;
    }
}

TEST(VisibleTiles, WithinADrawnRectangleCoversItAndTheRingOutsideIt) {
    const VisibleTiles t = VisibleTiles::within(16, 8, {5, 2, 3, 2}, 4);
    EXPECT_EQ(t.rects(), (std::vector<TexelRect>{{4, 1, 5, 4}}));
    EXPECT_EQ(tileMap(t), ".##./.##.");
    EXPECT_EQ(VisibleTiles::within(16, 8, {0, 0, 16, 8}, 4).rects(), (std::vector<TexelRect>{{0, 0, 16, 8}}));
    EXPECT_TRUE(VisibleTiles::within(16, 8, {}, 4).rects().empty());
}

namespace {

// A 100 × 50 image stored whole, holding a frame of two 10-texel-wide bars down its sides (x 0..10 and
// 90..100) joined by a bar along its top (rows 0..10), on tiles of 10.
std::unique_ptr<Texture> frameTexture(bool withTiles) {
    auto t = std::make_unique<Texture>(nullptr, 100, 50, nullptr, "");
    if (!withTiles) return t;
    auto px = transparent(100, 50);
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 100; ++x)
            if (y < 10 || x < 10 || x >= 90) setAlpha(px, 100, x, y, 255);
    // Inside each tile: the ring reaches no neighbour.
    for (int x = 0; x < 100; ++x) setAlpha(px, 100, x, 9, 0);
    for (int y = 0; y < 50; ++y) setAlpha(px, 100, 9, y, 0), setAlpha(px, 100, 90, y, 0);
    t->setVisibleTiles(std::make_shared<const VisibleTiles>(VisibleTiles::of(px.data(), 100, 50, 10)));
    return t;
}

}  // namespace

TEST(MapQuads, CutsAnUnturnedQuadToTheRectanglesOfVisibleTiles) {
    const auto frame = frameTexture(true);
    const Texture& t = *frame;
    ASSERT_EQ(t.visibleTiles()->rects(), (std::vector<TexelRect>{{0, 0, 100, 10}, {0, 10, 10, 40}, {90, 10, 10, 40}}));
    struct Part {
        Rect rect;
        float uLeft, vBottom, uRight, vTop;
    };
    struct Case {
        const char* what;
        ImageQuad in;
        BlendFunc blend;
        bool axisAligned;
        std::vector<Part> want;
    } cases[] = {
        // Node y runs up, rows down: the top bar is node y 40..50.
        {"whole image",
         {Rect(0, 0, 100, 50)},
         blend::premultiplied,
         true,
         {{Rect(0, 40, 100, 10), 0, 0.2f, 1, 0},
          {Rect(0, 0, 10, 40), 0, 1, 0.1f, 0.2f},
          {Rect(90, 0, 10, 40), 0.9f, 1, 1, 0.2f}}},
        {"flipped both ways",
         {Rect(0, 0, 100, 50), 1, 0, 0, 1},
         blend::premultiplied,
         true,
         {{Rect(0, 0, 100, 10), 1, 0, 0, 0.2f},
          {Rect(90, 10, 10, 40), 0.1f, 0.2f, 0, 1},
          {Rect(0, 10, 10, 40), 1, 0.2f, 0.9f, 1}}},
        {"stretched twice",
         {Rect(0, 0, 200, 100)},
         blend::additive,
         true,
         {{Rect(0, 80, 200, 20), 0, 0.2f, 1, 0},
          {Rect(0, 0, 20, 80), 0, 1, 0.1f, 0.2f},
          {Rect(180, 0, 20, 80), 0.9f, 1, 1, 0.2f}}},
        {"left 40 % shown",
         {Rect(0, 0, 40, 50), 0, 1, 0.4f, 0},
         blend::premultiplied,
         true,
         {{Rect(0, 40, 40, 10), 0, 0.2f, 0.4f, 0}, {Rect(0, 0, 10, 40), 0, 1, 0.1f, 0.2f}}},
        // A turned quad's cut corners would round off its edges' lines; erasing darkens under clear texels.
        {"turned", {Rect(0, 0, 100, 50)}, blend::premultiplied, false, {{Rect(0, 0, 100, 50), 0, 1, 1, 0}}},
        {"erase", {Rect(0, 0, 100, 50)}, blend::erase, true, {{Rect(0, 0, 100, 50), 0, 1, 1, 0}}},
    };
    for (const Case& c : cases) {
        std::vector<ImageQuad> got;
        t.mapQuads(c.in, c.blend, c.axisAligned, got);
        ASSERT_EQ(got.size(), c.want.size()) << c.what;
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].rect, c.want[i].rect) << c.what << " part " << i;
            EXPECT_FLOAT_EQ(got[i].uLeft, c.want[i].uLeft) << c.what << " part " << i;
            EXPECT_FLOAT_EQ(got[i].vBottom, c.want[i].vBottom) << c.what << " part " << i;
            EXPECT_FLOAT_EQ(got[i].uRight, c.want[i].uRight) << c.what << " part " << i;
            EXPECT_FLOAT_EQ(got[i].vTop, c.want[i].vTop) << c.what << " part " << i;
        }
    }
    // Without a map the quad is the one mapQuad gives.
    std::vector<ImageQuad> whole;
    frameTexture(false)->mapQuads({Rect(0, 0, 100, 50)}, blend::premultiplied, true, whole);
    ASSERT_EQ(whole.size(), 1u);
    EXPECT_EQ(whole[0].rect, Rect(0, 0, 100, 50));
    // Only transparent tiles shown: nothing to draw.
    std::vector<ImageQuad> none;
    t.mapQuads({Rect(0, 0, 40, 30), 0.3f, 1, 0.7f, 0.4f}, blend::premultiplied, true, none);
    EXPECT_TRUE(none.empty());
}

namespace {

class SplitSpriteTest : public rendertest::GlSceneTest {
protected:
    void SetUp() override {
        Director::reset();
        dir = std::filesystem::temp_directory_path() / ("bride_tiles_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        // A soft-edged ring of changing colour round a wide hole, and a stray dot: many tiles hold nothing.
        const int w = 240, h = 200;
        std::vector<uint8_t> px(size_t(w) * h * 4, 0);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const float dx = (x - 120.5f) / 115, dy = (y - 100.5f) / 95, d = dx * dx + dy * dy;
                const float edge = std::min(d - 0.8f, 1.0f - d) * 30;
                const bool dot = std::abs(x - 120) < 3 && std::abs(y - 100) < 3;
                if (edge <= 0 && !dot) continue;
                uint8_t* p = &px[(size_t(y) * w + x) * 4];
                p[0] = uint8_t(x), p[1] = uint8_t(255 - y), p[2] = uint8_t((x * y) % 256);
                p[3] = dot ? 255 : uint8_t(std::min(255.0f, 30 + edge * 225));
            }
        ASSERT_TRUE(writePng((dir / "ring.png").string(), w, h, px));
        // An opaque block of changing colour with a soft rim, to lie over the ring.
        std::vector<uint8_t> block(size_t(200) * 150 * 4, 0);
        for (int y = 0; y < 150; ++y)
            for (int x = 0; x < 200; ++x) {
                const int rim = std::min({x, y, 199 - x, 149 - y});
                uint8_t* p = &block[(size_t(y) * 200 + x) * 4];
                p[0] = uint8_t(2 * x), p[1] = uint8_t(3 * y), p[2] = 90, p[3] = uint8_t(std::min(255, 60 + rim * 40));
            }
        ASSERT_TRUE(writePng((dir / "block.png").string(), 200, 150, block));
    }
    void TearDown() override {
        rendertest::GlSceneTest::TearDown();
        std::filesystem::remove_all(dir);
    }
    // The frame drawn with the posed sprite on a background, its quads cut to visible tiles or whole.
    std::vector<uint8_t> frame(bool split, const std::function<void(Sprite&)>& pose, size_t& quads) {
        TexturePtr t = renderer().textures().get("ring.png");
        const VisibleTiles* tiles = t->visibleTiles().get();
        EXPECT_NE(tiles, nullptr);
        if (!tiles) return {};
        auto kept = std::make_shared<const VisibleTiles>(*tiles);
        if (!split) t->setVisibleTiles(nullptr);
        Node root;
        addBackground(root);
        pose(*root.addChild(Sprite::createWithTexture(t)));
        renderScreen(root);
        quads = renderer().lastFrameStats().commands - 1;
        t->setVisibleTiles(kept);
        return screenPixels();
    }

    std::filesystem::path dir;
};

}  // namespace

TEST_F(SplitSpriteTest, DrawsThePixelsOfTheWholeQuad) {
    if (!startGl(280, 240)) return;
    ASSERT_TRUE(Director::get().files().setAssetRoot(dir.string()));
    // Texel on pixel, the same to the bit; scaled, the parts interpolate their texture coordinates from
    // other corners, and the filter weights may round the other way in a rare pixel.
    struct Pose {
        const char* what;
        bool exact, split;
        std::function<void(Sprite&)> apply;
    } poses[] = {
        {"pixel aligned", true, true, [](Sprite& s) { s.setPosition(140, 120); }},
        {"pixel aligned, flipped, tinted", true, true,
         [](Sprite& s) {
             s.setPosition(141, 119), s.setFlippedX(true), s.setFlippedY(true), s.setColor({255, 128, 64}),
                 s.setOpacity(150);
         }},
        {"between pixels", false, true, [](Sprite& s) { s.setPosition(140.4f, 119.7f); }},
        {"scaled up", false, true, [](Sprite& s) { s.setPosition(137.3f, 121.6f), s.setScale(1.3f); }},
        {"shrunk, flipped", false, true,
         [](Sprite& s) { s.setPosition(120.5f, 110.25f), s.setScale(0.6f, 0.7f), s.setFlippedX(true); }},
        {"stretched by content size", false, true,
         [](Sprite& s) { s.setPosition(140, 120), s.setContentSize(Size(270, 150)); }},
        {"turned", true, false, [](Sprite& s) { s.setPosition(138.2f, 117.1f), s.setRotation(23); }},
    };
    for (const Pose& p : poses) {
        size_t wholeQuads = 0, splitQuads = 0;
        const auto whole = frame(false, p.apply, wholeQuads), split = frame(true, p.apply, splitQuads);
        ASSERT_EQ(whole.size(), split.size()) << p.what;
        EXPECT_EQ(wholeQuads, 1u) << p.what;
        if (p.split)
            EXPECT_GT(splitQuads, 2u) << p.what;
        else
            EXPECT_EQ(splitQuads, 1u) << p.what;
        const auto [differing, largest] = rendertest::frameDifference(whole, split);
        if (p.exact) {
            EXPECT_EQ(differing, 0u) << p.what;
        } else {
            EXPECT_LE(largest, 1) << p.what;
            EXPECT_LE(differing, whole.size() / 4 / 2000) << p.what;  // 0.05 % of the frame
        }
    }
}

TEST(VisibleTiles, OpaqueTilesHoldOnlyOpaqueTexelsInThemAndTheirRing) {
    // 16 × 8, opaque but for one texel on tile 1's right column.
    std::vector<uint8_t> px(16 * 8 * 4, 255);
    setAlpha(px, 16, 7, 1, 200);
    const VisibleTiles t = VisibleTiles::of(px.data(), 16, 8, 4);
    std::string map;
    for (int r = 0; r < t.rows(); ++r)
        for (int c = 0; c < t.columns(); ++c) map += t.opaque(c, r) ? '#' : '.';
    EXPECT_EQ(map, "#..#####");
    struct Case {
        const char* what;
        float x0, y0, x1, y1;
        bool want;
    } cases[] = {
        {"inside an opaque tile", 0.5f, 4.5f, 3.5f, 7.5f, true},
        {"over opaque tiles only", 0.5f, 4.5f, 15.5f, 7.5f, true},
        {"reaching a tile that is not", 0.5f, 0.5f, 4.5f, 3.5f, false},
        {"on the edge of one that is not", 12, 0.5f, 15, 3.5f, false},
        {"past the texture", 12.5f, 4.5f, 16.5f, 7.5f, false},
    };
    for (const Case& c : cases) EXPECT_EQ(t.opaqueOver(c.x0, c.y0, c.x1, c.y1), c.want) << c.what;
    // Of a render target nothing is known opaque.
    EXPECT_FALSE(VisibleTiles::within(16, 8, {0, 0, 16, 8}, 4).opaqueOver(1, 1, 2, 2));
}

TEST_F(SplitSpriteTest, AnOpaqueSpriteOverOthersLeavesThePixelsAsDrawingThemAllWould) {
    if (!startGl(280, 240)) return;
    ASSERT_TRUE(Director::get().files().setAssetRoot(dir.string()));
    struct Pose {
        const char* what;
        bool exact;
        Vec2 ringAt, blockAt;
        float scale;
    } poses[] = {
        {"texel on pixel", true, {140, 120}, {150, 110}, 1},
        {"scaled, between pixels", false, {140.3f, 119.6f}, {151.7f, 108.2f}, 1.2f},
    };
    for (const Pose& p : poses) {
        // Drawn with the block's tiles known (it hides what lies under its opaque texels) or not.
        auto frame = [&](bool known, size_t& quads) {
            TexturePtr block = renderer().textures().get("block.png");
            auto kept = block->visibleTiles() ? std::make_shared<const VisibleTiles>(*block->visibleTiles()) : nullptr;
            EXPECT_NE(kept, nullptr);
            if (!known) block->setVisibleTiles(nullptr);
            Node root;
            addBackground(root);
            Sprite* ring = root.addChild(Sprite::createWithTexture(renderer().textures().get("ring.png")));
            ring->setPosition(p.ringAt.x, p.ringAt.y);
            ring->setScale(p.scale);
            Sprite* over = root.addChild(Sprite::createWithTexture(block));
            over->setPosition(p.blockAt.x, p.blockAt.y);
            over->setScale(p.scale);
            renderScreen(root);
            quads = renderer().lastFrameStats().commands;
            block->setVisibleTiles(kept);
            return std::make_pair(screenPixels(), renderer().lastFrameStats().pixels);
        };
        size_t allQuads = 0, cutQuads = 0;
        const auto [all, allPixels] = frame(false, allQuads);
        const auto [cut, cutPixels] = frame(true, cutQuads);
        // The optimisation must have had work to do.
        EXPECT_LT(cutPixels, allPixels - 60 * 60) << p.what;
        ASSERT_EQ(all.size(), cut.size());
        const auto [differing, largest] = rendertest::frameDifference(all, cut);
        if (p.exact) {
            EXPECT_EQ(differing, 0u) << p.what;
        } else {
            EXPECT_LE(largest, 1) << p.what;
            EXPECT_LE(differing, all.size() / 4 / 2000) << p.what;
        }
    }
}
