// Images loaded without their transparent margin: the bounds kept, quads mapped onto the stored pixels,
// and sprites of trimmed images drawing exactly the pixels of whole ones.
#include "render/Texture.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "engine/render/RenderTestSupport.h"
#include "render/PngWriter.h"
#include "render/RenderQueue.h"
#include "scene/Director.h"
#include "scene/Sprite.h"

using namespace engine;

namespace {

// A w × h straight-alpha image, transparent but for the pixels set by `mark`.
struct Picture {
    int w, h;
    std::vector<uint8_t> px;
    Picture(int w_, int h_) : w(w_), h(h_), px(size_t(w_) * size_t(h_) * 4, 0) {}
    void set(int x, int y, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
        uint8_t* p = &px[(size_t(y) * size_t(w) + size_t(x)) * 4];
        p[0] = r, p[1] = g, p[2] = b, p[3] = a;
    }
};

}  // namespace

TEST(OpaqueBounds, KeepsTheVisiblePixelsAndOneTransparentBorderInsideTheImage) {
    struct Case {
        const char* what;
        std::vector<std::pair<int, int>> marks;  // visible pixels of a 10 × 8 image
        PixelRect want;
    } cases[] = {
        {"one pixel in the middle", {{4, 3}}, {3, 2, 3, 3}},
        {"two apart", {{2, 1}, {7, 5}}, {1, 0, 8, 7}},
        {"touching the top-left corner", {{0, 0}, {1, 1}}, {0, 0, 3, 3}},
        {"touching the bottom-right corner", {{9, 7}}, {8, 6, 2, 2}},
        {"across the whole width", {{0, 4}, {9, 4}}, {0, 3, 10, 3}},
        {"nothing visible", {}, {0, 0, 1, 1}},
    };
    for (const Case& c : cases) {
        Picture p(10, 8);
        for (auto [x, y] : c.marks) p.set(x, y, 0, 0, 0, 1);
        // Colour under zero alpha is not visible and must not widen the bounds.
        p.set(5, 7, 255, 255, 255, 0);
        const PixelRect got = opaqueBounds(p.px.data(), p.w, p.h);
        EXPECT_EQ((std::array{got.x, got.y, got.width, got.height}),
                  (std::array{c.want.x, c.want.y, c.want.width, c.want.height}))
            << c.what;
    }
}

TEST(MapQuad, ShrinksToTheStoredPixelsOrReachesPastThemUnderOtherBlends) {
    // A 100 × 50 image whose stored part is x 20..60, y 10..35 (rows top first).
    Texture t(nullptr, 40, 25, nullptr, "", TrimRect{20, 10, 100, 50});
    ASSERT_EQ(t.width(), 100);
    ASSERT_EQ(t.height(), 50);
    ASSERT_TRUE(t.isTrimmed());
    struct Case {
        const char* what;
        ImageQuad in;
        BlendFunc blend;
        Rect rect;
        float uLeft, vBottom, uRight, vTop;
    } cases[] = {
        // Node y runs up, image rows down: stored rows 10..35 are node y 15..40.
        {"whole image", {Rect(0, 0, 100, 50)}, blend::premultiplied, Rect(20, 15, 40, 25), 0, 1, 1, 0},
        {"flipped both ways",
         {Rect(0, 0, 100, 50), 1, 0, 0, 1},
         blend::premultiplied,
         Rect(40, 10, 40, 25),
         1,
         0,
         0,
         1},
        {"stretched twice", {Rect(0, 0, 200, 100)}, blend::additive, Rect(40, 30, 80, 50), 0, 1, 1, 0},
        {"left 40 % shown (a slider's fill)",
         {Rect(0, 0, 40, 50), 0, 1, 0.4f, 0},
         blend::premultiplied,
         Rect(20, 15, 20, 25),
         0,
         1,
         0.5f,
         0},
        {"erase keeps the rectangle", {Rect(0, 0, 100, 50)}, blend::erase, Rect(0, 0, 100, 50), -0.5f, 1.6f, 2, -0.4f},
    };
    for (const Case& c : cases) {
        ImageQuad q = c.in;
        ASSERT_TRUE(t.mapQuad(q, c.blend)) << c.what;
        EXPECT_EQ(q.rect, c.rect) << c.what;
        EXPECT_FLOAT_EQ(q.uLeft, c.uLeft) << c.what;
        EXPECT_FLOAT_EQ(q.vBottom, c.vBottom) << c.what;
        EXPECT_FLOAT_EQ(q.uRight, c.uRight) << c.what;
        EXPECT_FLOAT_EQ(q.vTop, c.vTop) << c.what;
    }
    // Pixels at the right edge: the quad keeps its full height, so that the edge keeps its corners.
    Texture atRight(nullptr, 40, 25, nullptr, "", TrimRect{60, 10, 100, 50});
    ImageQuad q0{Rect(0, 0, 100, 50)};
    ASSERT_TRUE(atRight.mapQuad(q0, blend::premultiplied));
    EXPECT_EQ(q0.rect, Rect(60, 0, 40, 50));
    EXPECT_FLOAT_EQ(q0.vBottom, 1.6f);
    EXPECT_FLOAT_EQ(q0.vTop, -0.4f);
    // Only margin shown: nothing to draw.
    ImageQuad margin{Rect(0, 0, 10, 50), 0, 1, 0.1f, 0};
    EXPECT_FALSE(t.mapQuad(margin, blend::premultiplied));
    // An untrimmed texture leaves every quad as it is.
    Texture whole(nullptr, 8, 8, nullptr, "");
    ImageQuad q{Rect(1, 2, 3, 4), 1, 0, 0, 1};
    ASSERT_TRUE(whole.mapQuad(q, blend::premultiplied));
    EXPECT_EQ(q.rect, Rect(1, 2, 3, 4));
    EXPECT_EQ(q.uLeft, 1);
}

namespace {

class TrimmedSpriteTest : public rendertest::GlSceneTest {
protected:
    void SetUp() override {
        Director::reset();
        dir = std::filesystem::temp_directory_path() / ("bride_trim_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        // Soft-edged shapes with margins on three sides; the fourth touches the right edge.
        Picture p(64, 48);
        for (int y = 10; y < 40; ++y)
            for (int x = 17; x < 64; ++x) {
                const int edge = std::min({x - 17, y - 10, 39 - y});
                p.set(x, y, uint8_t(x * 4), uint8_t(200 - y * 3), uint8_t((x * y) % 256),
                      uint8_t(std::min(255, 40 + edge * 50)));
            }
        ASSERT_TRUE(writePng((dir / "shape.png").string(), p.w, p.h, p.px));
    }
    void TearDown() override {
        rendertest::GlSceneTest::TearDown();
        std::filesystem::remove_all(dir);
    }
    // The frame drawn with the sprite made by `pose` on a background, from whole or from trimmed pixels.
    std::vector<uint8_t> frame(bool trimmed, const std::function<void(Sprite&)>& pose) {
        TextureCache& cache = renderer().textures();
        cache.clear();
        cache.setTrimming(trimmed);
        TexturePtr t = cache.get("shape.png");
        EXPECT_EQ(t->isTrimmed(), trimmed);
        Node root;
        addBackground(root);
        pose(*root.addChild(Sprite::createWithTexture(t)));
        renderScreen(root);
        return screenPixels();
    }

    std::filesystem::path dir;
};

}  // namespace

TEST_F(TrimmedSpriteTest, DrawsExactlyThePixelsOfTheWholeImage) {
    if (!startGl(200, 160)) return;
    ASSERT_TRUE(Director::get().files().setAssetRoot(dir.string()));
    // Where texels land on pixels the pixels are the same to the bit. Smooth sampling of a moved, turned or
    // scaled image computes its texture coordinates from other corners, and the rasteriser's rounding of
    // the filter weights may then differ by one step in a rare pixel.
    struct Pose {
        const char* what;
        bool exact;
        std::function<void(Sprite&)> apply;
    } poses[] = {
        {"pixel aligned", true, [](Sprite& s) { s.setPosition(100, 80); }},
        {"pixel aligned, flipped", true,
         [](Sprite& s) { s.setPosition(40, 30), s.setFlippedX(true), s.setFlippedY(true); }},
        {"erase blend", true,
         [](Sprite& s) { s.setPosition(90.5f, 70), s.setScale(1.3f), s.setBlendFunc(blend::erase); }},
        {"scaled and turned", false,
         [](Sprite& s) { s.setPosition(97.3f, 81.6f), s.setScale(1.7f), s.setRotation(31); }},
        {"flipped, shrunk, tinted", false,
         [](Sprite& s) {
             s.setPosition(60.5f, 40.25f), s.setScale(0.6f), s.setFlippedX(true), s.setFlippedY(true);
             s.setColor({255, 128, 64}), s.setOpacity(150);
         }},
        {"stretched by content size", false,
         [](Sprite& s) { s.setPosition(100, 80), s.setContentSize(Size(150, 70)); }},
        {"additive blend", false,
         [](Sprite& s) { s.setPosition(110, 77.7f), s.setRotation(-12), s.setBlendFunc(blend::additive); }},
    };
    for (const Pose& p : poses) {
        const auto whole = frame(false, p.apply), trimmed = frame(true, p.apply);
        ASSERT_EQ(whole.size(), trimmed.size());
        const auto [differing, largest] = rendertest::frameDifference(whole, trimmed);
        if (p.exact) {
            EXPECT_EQ(differing, 0u) << p.what;
        } else {
            EXPECT_LE(largest, 1) << p.what;
            EXPECT_LE(differing, whole.size() / 4 / 500) << p.what;  // 0.2 % of the frame
        }
    }
}

TEST_F(TrimmedSpriteTest, KeepsTheImageSizeAnchorAndBoundingBox) {
    ASSERT_TRUE(Director::get().files().setAssetRoot(dir.string()));
    auto s = Sprite::create("shape.png");
    ASSERT_TRUE(s->texture()->isTrimmed());
    EXPECT_EQ(s->contentSize(), Size(64, 48));
    EXPECT_EQ(s->anchorPoint(), Vec2(0.5f, 0.5f));
    s->setPosition(100, 100);
    EXPECT_EQ(s->boundingBox(), Rect(68, 76, 64, 48));
    // Stored: x 16..63 and rows 7..38 (the writer takes rows bottom first), with one transparent pixel
    // around the shape where there is room.
    EXPECT_EQ(s->texture()->trimRect().x, 16);
    EXPECT_EQ(s->texture()->trimRect().y, 7);
    EXPECT_EQ(s->texture()->storedWidth(), 48);
    EXPECT_EQ(s->texture()->storedHeight(), 32);
    EXPECT_EQ(s->texture()->bytes(), 48u * 32 * 4);
    RenderQueue queue;
    s->visit(queue, Affine::identity(), 255);
    ASSERT_EQ(queue.commands().size(), 1u);
    const auto& quad = queue.commands()[0].quad;
    // The quad starts at the stored pixels' left edge; the shape reaches the image's right edge, so it
    // keeps the image's full height.
    EXPECT_EQ(quad[0].pos, Vec2(68 + 16, 76));
    EXPECT_EQ(quad[3].pos, Vec2(68 + 64, 76 + 48));
}
