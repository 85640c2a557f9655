// The stroke painter on the offscreen GL backend: what a stroke erases, and how many stamps it takes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "activities/kit/StrokePainter.h"
#include "game/scenes/ShellTestKit.h"
#include "render/Backends.h"
#include "render/EglContext.h"
#include "scene/RenderTexture.h"
#include "render/Renderer.h"
#include "scene/Sprite.h"

namespace {

using engine::Vec2;

// Gives each test a 200 by 200 white texture and a painter that stamps the dot into it with the
// erase blend. A test strokes and then reads the texture back: alpha 255 is untouched white, 0 is
// fully erased, and values between belong to the dot's soft or scaled edge.
class StrokePainterTest : public ::testing::Test {
protected:
    // A 16 by 16 backend is made first only to learn whether this machine can give an OpenGL ES 2
    // context. If it can't, GTEST_SKIP leaves SetUp with the reason and the test body does not
    // run, so the null world and texture are not touched. The probe is released before the real
    // backend is made.
    void SetUp() override {
        std::string why;
        auto probe = engine::makeGlesOffscreenBackend(16, 16, &why);
        if (!probe) GTEST_SKIP() << "no OpenGL ES 2 offscreen context: " << why;
        probe.reset();
        // The renderer is installed inside the scene factory, before the scene is created.
        world = std::make_unique<ShellWorld>([] {
            engine::Director::get().setRenderer(
                std::make_unique<engine::Renderer>(engine::makeGlesOffscreenBackend(640, 1136, nullptr)));
            return engine::Scene::create();
        });
        texture = engine::RenderTexture::create(200, 200);
        texture->clear({1, 1, 1, 1});
        // "DOT.png" is a round dot on a transparent square, drawn at one texel per design unit.
        dot = engine::Sprite::create("DOT.png");
        painter.attach(texture.get(), dot.get(), kit::kEraseBlend);
    }
    // Reads the whole texture back for one byte: four bytes per pixel, 200 pixels per row, alpha
    // last. {101, 100} gives (100 * 200 + 101) * 4 + 3 = 80407. Fractions are cut off, and both
    // coordinates must lie in 0 to 199.
    int alpha(Vec2 p) { return pixels()[(size_t(p.y) * 200 + size_t(p.x)) * 4 + 3]; }
    std::vector<uint8_t> pixels(engine::RenderTexture* of = nullptr) {
        std::vector<uint8_t> px;
        EXPECT_TRUE((of ? of : texture.get())->readPixels(px));
        return px;
    }
    // A fresh white texture of the fixture's size.
    std::unique_ptr<engine::RenderTexture> whiteTexture() {
        auto t = engine::RenderTexture::create(200, 200);
        t->clear({1, 1, 1, 1});
        return t;
    }

    // Members are destroyed from the bottom up, so the painter goes before the texture and dot
    // whose raw pointers it was given, and the world goes last. Keep this order.
    std::unique_ptr<ShellWorld> world;
    std::unique_ptr<engine::RenderTexture> texture;
    std::unique_ptr<engine::Sprite> dot;
    kit::StrokePainter painter;
};

TEST_F(StrokePainterTest, AStampErasesTheDotItselfAndLeavesTheCornersOfItsSquare) {
    ASSERT_GT(dot->contentSize().width, 40) << "the dot must be big enough to have corners";
    // Three units give stamps centred at x 100, 101 and 102; the end point itself gets none.
    EXPECT_EQ(painter.stroke({100, 100}, {103, 100}), 3);
    EXPECT_EQ(alpha({101, 100}), 0) << "under the dot";
    const float half = dot->contentSize().width / 2;
    // Both points lie inside the square of each of the three stamps (the first is 4, 3 and 2 units
    // in from their left edges), so only the dot's transparent corners can leave them white.
    for (Vec2 corner : {Vec2{101 - half + 3, 100 - half + 3}, Vec2{102 + half - 3, 100 + half - 3}})
        EXPECT_EQ(alpha(corner), 255) << "the square's corner at " << corner.x << ", " << corner.y << " stays";
    EXPECT_EQ(alpha({180, 180}), 255) << "far from the stroke";
}

TEST_F(StrokePainterTest, StampsOncePerUnitAndNotForJitter) {
    struct Case {
        Vec2 from, to;
        int stamps;
    };
    // A stroke 2 units long is still jitter and stamps nothing, while 2.5 units stamp twice: the
    // half unit left over adds no stamp.
    for (const Case& c : {Case{{50, 50}, {52, 50}, 0}, Case{{50, 50}, {50, 52.5f}, 2}, Case{{20, 30}, {120, 30}, 100}})
        EXPECT_EQ(painter.stroke(c.from, c.to), c.stamps) << c.from.x << "," << c.from.y << " to " << c.to.x;
}

TEST_F(StrokePainterTest, OneDrawCallPerStrokeAndTheFollowerEndsOnTheLastStamp) {
    engine::Node follower;
    auto& stats = ShellWorld::director().renderer().backend().stats();
    // The backend's counter keeps running, so the stroke's cost is the difference.
    const uint64_t before = stats.drawCalls;
    ASSERT_EQ(painter.stroke({20, 100}, {120, 100}, {-5, 10}, &follower), 100);
    EXPECT_EQ(stats.drawCalls - before, 1u);
    // The hundredth stamp stands 99 units from the start, at 20 + 99 = 119, and the offset of -5
    // brings the follower to 114.
    EXPECT_NEAR(follower.position().x, 20 + 99 - 5, 1e-3);
    EXPECT_NEAR(follower.position().y, 110, 1e-3);
    EXPECT_EQ(alpha({60, 110}), 0) << "the offset moves the trail";
    EXPECT_EQ(alpha({60, 70}), 255);
}

TEST_F(StrokePainterTest, AScaledStampLooksLikeTheDotSmoothlyScaledThere) {
    // Drawn directly, each stamp smoothly scaled where it stands (between pixels only by its 0.5 offset).
    dot->setScale(0.8f);
    auto direct = whiteTexture();
    auto stamp = engine::Sprite::createWithTexture(dot->texture());
    stamp->setBlendFunc(kit::kEraseBlend);
    stamp->setScale(0.8f);
    direct->begin();
    for (float x : {100.0f, 101.0f, 102.0f}) {
        stamp->setPosition(x, 100);
        direct->draw(*stamp);
    }
    direct->end();
    painter.attach(texture.get(), dot.get(), kit::kEraseBlend);
    ASSERT_EQ(painter.stroke({100, 100}, {103, 100}), 3);
    const std::vector<uint8_t> want = pixels(direct.get()), got = pixels();
    int largest = 0;
    size_t erased = 0;
    // Compares all four channels, and counts the alpha bytes (every fourth, from index 3) that the
    // direct stamps lowered. Without that count two blank textures would pass as equal.
    for (size_t i = 0; i < want.size(); ++i) {
        largest = std::max(largest, std::abs(int(want[i]) - int(got[i])));
        if (i % 4 == 3 && want[i] < 255) ++erased;
    }
    EXPECT_GT(erased, 1000u) << "the direct stamps erase a spot";
    EXPECT_LE(largest, 1) << "at whole points the pre-sized stamp erases what the smooth one does, to rounding";
}

TEST_F(StrokePainterTest, StampsStandOnWholePixelsAtTheTemplatesScale) {
    struct Case {
        float scale;
        Vec2 shift;  // of the whole stroke, under half a pixel
    };
    const float radius = dot->contentSize().width / 2;
    // Each shift is under half a pixel on both axes, so rounding returns to the same pixel: 99.6
    // and 100.45 both become 100.
    for (const Case& c : {Case{1.0f, {0.3f, -0.2f}}, Case{0.8f, {-0.4f, 0.45f}}, Case{0.5f, {0.25f, 0.25f}}}) {
        dot->setScale(c.scale);
        auto exact = whiteTexture();
        kit::StrokePainter onPixels;
        onPixels.attach(exact.get(), dot.get(), kit::kEraseBlend);
        ASSERT_EQ(onPixels.stroke({100, 100}, {104, 100}), 4);
        // The texture is shared by the cases, so the last case's spot has to be wiped out first.
        texture->clear({1, 1, 1, 1});
        // This painter was attached in SetUp, when the dot's scale was 1. Matching the freshly
        // attached one shows that a stroke uses the scale the template has now.
        ASSERT_EQ(painter.stroke(Vec2{100, 100} + c.shift, Vec2{104, 100} + c.shift), 4);
        EXPECT_EQ(pixels(), pixels(exact.get())) << "a stroke shifted by less than half a pixel at scale " << c.scale;
        // The spot follows the template's scale: erased at its scaled edge, untouched just past it.
        EXPECT_EQ(alpha({100, 100}), 0) << c.scale;
        // The last stamp is centred at x 103, so the spot's right edge is the scaled radius beyond
        // it. Two units further must be white, and 0.7 of the radius must be inside.
        EXPECT_EQ(alpha({103 + radius * c.scale + 2, 100}), 255) << c.scale;
        EXPECT_LT(alpha({103 + radius * c.scale * 0.7f, 100}), 255) << c.scale;
    }
}

}  // namespace
