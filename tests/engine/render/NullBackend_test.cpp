// The null backend and the shared counting every backend does.
#include <gtest/gtest.h>

#include "RenderTestSupport.h"

using namespace rendertest;

// Handle 0 stands for no texture, so a zero width must give 0 while real sizes give distinct
// non-zero handles, even without pixels.
TEST(NullBackend, HandsOutHandlesOnlyForRealSizes) {
    auto null = makeNullBackend();
    uint32_t a = null->createTexture(4, 4, nullptr);
    uint32_t b = null->createTexture(4, 4, nullptr);
    EXPECT_NE(a, 0u);
    EXPECT_NE(a, b);
    EXPECT_EQ(null->createTexture(0, 4, nullptr), 0u);
    // Filled beforehand to show that a refused read also empties the buffer.
    std::vector<uint8_t> px{1, 2, 3};
    EXPECT_FALSE(null->readPixels(0, 0, 1, 1, px));
    EXPECT_TRUE(px.empty());
}

// Quads outside the target still count as commands but add no area: three commands, yet only two
// screens of pixels.
TEST(NullBackend, CountsQuadsCallsAndVisibleArea) {
    auto null = makeNullBackend();
    null->beginTarget(0, 640, 1136, Size(640, 1136));
    std::vector cmds{quad(0, 0, 640, 1136), quad(0, 0, 640, 1136), quad(100000, 100000, 50, 50)};
    null->drawQuads(cmds.data(), cmds.size());
    null->drawQuads(cmds.data(), 0);  // an empty batch is no call
    EXPECT_EQ(null->stats().drawCalls, 1u);
    EXPECT_EQ(null->stats().commands, 3u);
    EXPECT_DOUBLE_EQ(null->stats().pixels, 2.0 * 640 * 1136);
}

TEST(VisibleQuadArea, ClipsToTheTarget) {
    struct Case {
        const char* what;
        QuadCommand quad;
        double area;
    };
    // Only the corners matter here. They follow quad()'s order of bottom left, bottom right, top
    // left, top right, so the outline runs 0, 1, 3, 2; listing them around the edge would cross
    // the shape.
    QuadCommand rotated = quad(0, 0, 0, 0);
    // A diamond of diagonal 20 centred on (50, 50): area 200.
    rotated.quad[0].pos = {50, 40};
    rotated.quad[1].pos = {60, 50};
    rotated.quad[2].pos = {40, 50};
    rotated.quad[3].pos = {50, 60};
    QuadCommand cornerDiamond = rotated;
    for (auto& v : cornerDiamond.quad) v.pos -= Vec2(50, 50);  // centred on the origin: a quarter shows
    const Case cases[] = {
        {"inside", quad(10, 10, 20, 30), 600},
        {"straddles the right edge", quad(90, 0, 20, 10), 100},
        {"covers everything", quad(-50, -50, 200, 200), 100 * 100},
        {"entirely outside", quad(200, 200, 10, 10), 0},
        {"rotated inside", rotated, 200},
        {"rotated over a corner", cornerDiamond, 50},
    };
    // The target is 100 x 100, so the quad from x 90 to 110 keeps 10 of its 20 columns: 10 * 10 =
    // 100.
    for (const Case& c : cases) EXPECT_NEAR(visibleQuadArea(c.quad, Size(100, 100)), c.area, 1e-3) << c.what;
}
