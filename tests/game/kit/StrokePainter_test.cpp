// The stroke painter on the offscreen GL backend: what a stroke erases, and how many stamps it takes.
#include <gtest/gtest.h>

#include "activities/kit/StrokePainter.h"
#include "game/scenes/ShellTestKit.h"
#include "render/Backends.h"
#include "render/EglContext.h"
#include "scene/RenderTexture.h"
#include "render/Renderer.h"
#include "scene/Sprite.h"

namespace {

using engine::Vec2;

class StrokePainterTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string why;
        auto probe = engine::makeGlesOffscreenBackend(16, 16, &why);
        if (!probe) GTEST_SKIP() << "no OpenGL ES 2 offscreen context: " << why;
        probe.reset();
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
    int alpha(Vec2 p) {
        std::vector<uint8_t> pixels;
        EXPECT_TRUE(texture->readPixels(pixels));
        return pixels[(size_t(p.y) * 200 + size_t(p.x)) * 4 + 3];
    }

    std::unique_ptr<ShellWorld> world;
    std::unique_ptr<engine::RenderTexture> texture;
    std::unique_ptr<engine::Sprite> dot;
    kit::StrokePainter painter;
};

TEST_F(StrokePainterTest, AStampErasesTheDotItselfAndLeavesTheCornersOfItsSquare) {
    ASSERT_GT(dot->contentSize().width, 40) << "the dot must be big enough to have corners";
    EXPECT_EQ(painter.stroke({100, 100}, {103, 100}), 3);
    EXPECT_EQ(alpha({101, 100}), 0) << "under the dot";
    const float half = dot->contentSize().width / 2;
    for (Vec2 corner : {Vec2{101 - half + 3, 100 - half + 3}, Vec2{102 + half - 3, 100 + half - 3}})
        EXPECT_EQ(alpha(corner), 255) << "the square's corner at " << corner.x << ", " << corner.y << " stays";
    EXPECT_EQ(alpha({180, 180}), 255) << "far from the stroke";
}

TEST_F(StrokePainterTest, StampsOncePerUnitAndNotForJitter) {
    struct Case {
        Vec2 from, to;
        int stamps;
    };
    for (const Case& c : {Case{{50, 50}, {52, 50}, 0}, Case{{50, 50}, {50, 52.5f}, 2}, Case{{20, 30}, {120, 30}, 100}})
        EXPECT_EQ(painter.stroke(c.from, c.to), c.stamps) << c.from.x << "," << c.from.y << " to " << c.to.x;
}

TEST_F(StrokePainterTest, OneDrawCallPerStrokeAndTheFollowerEndsOnTheLastStamp) {
    engine::Node follower;
    auto& stats = ShellWorld::director().renderer().backend().stats();
    const uint64_t before = stats.drawCalls;
    ASSERT_EQ(painter.stroke({20, 100}, {120, 100}, {-5, 10}, &follower), 100);
    EXPECT_EQ(stats.drawCalls - before, 1u);
    EXPECT_NEAR(follower.position().x, 20 + 99 - 5, 1e-3);
    EXPECT_NEAR(follower.position().y, 110, 1e-3);
    EXPECT_EQ(alpha({60, 110}), 0) << "the offset moves the trail";
    EXPECT_EQ(alpha({60, 70}), 255);
}

}  // namespace
