// The hue sprite: its colour matrix, when it is rebuilt, and what the hue program draws.
#include <gtest/gtest.h>

#include <numbers>

#include "engine/render/RenderTestSupport.h"
#include "scene/HueSprite.h"

using namespace rendertest;

namespace {

// Column-major matrix times an rgb column.
std::array<float, 3> times(const std::array<float, 9>& m, std::array<float, 3> rgb) {
    return {m[0] * rgb[0] + m[3] * rgb[1] + m[6] * rgb[2], m[1] * rgb[0] + m[4] * rgb[1] + m[7] * rgb[2],
            m[2] * rgb[0] + m[5] * rgb[1] + m[8] * rgb[2]};
}

// A colour value (fraction of a turn) as the angle the game hands to the sprite.
float angle(float turns) { return float(double(turns) * std::numbers::pi * 2); }

}  // namespace

TEST(HueMatrix, TurnsColoursAboutTheGreyAxis) {
    struct Case {
        float turns;
        int opacity;
        std::array<float, 3> in, out;
    } cases[] = {
        {1 / 3.f, 255, {1, 0, 0}, {0, 1, 0}},
        {2 / 3.f, 255, {1, 0, 0}, {0, 0, 1}},
        {1 / 3.f, 255, {0, 1, 0}, {0, 0, 1}},
        {0.f, 255, {0.2f, 0.5f, 0.9f}, {0.2f, 0.5f, 0.9f}},
        {1.f, 255, {0.2f, 0.5f, 0.9f}, {0.2f, 0.5f, 0.9f}},
        {0.37f, 255, {0.5f, 0.5f, 0.5f}, {0.5f, 0.5f, 0.5f}},
        {0.f, 0, {1, 1, 1}, {0, 0, 0}},
        {1 / 3.f, 51, {1, 0, 0}, {0, 0.2f, 0}},
    };
    for (const Case& c : cases) {
        auto got = times(hueMatrix(angle(c.turns), uint8_t(c.opacity)), c.in);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(got[size_t(i)], c.out[size_t(i)], 1e-5) << "turns " << c.turns << " channel " << i;
    }
    // Columns reach the shader as (a, c, b), (b, a, c), (c, b, a): at a sixth of a turn a = c = 2/3, b = -1/3.
    auto m = hueMatrix(angle(1 / 6.f), 255);
    const float a = 2 / 3.f, b = -1 / 3.f, c = 2 / 3.f;
    std::array<float, 9> want{a, c, b, b, a, c, c, b, a};
    for (size_t i = 0; i < 9; ++i) EXPECT_NEAR(m[i], want[i], 1e-6) << "entry " << i;
}

TEST(HueSpriteState, RebuildsForHueAndDisplayedOpacity) {
    Director::reset();
    Node parent;
    parent.setCascadeOpacity(true);
    auto* sprite = parent.addChild(std::make_unique<HueSprite>());
    sprite->setTexture(solidTexture(2, 2, {255, 0, 0, 255}));
    EXPECT_EQ(sprite->hue(), 0.f);
    EXPECT_EQ(sprite->programState().kind, ProgramState::Kind::Hue);
    EXPECT_EQ(sprite->programState().hue, hueMatrix(0, 255));

    sprite->setHue(angle(0.25f));
    EXPECT_EQ(sprite->hue(), angle(0.25f));
    EXPECT_EQ(sprite->programState().hue, hueMatrix(angle(0.25f), 255));

    sprite->setOpacity(200);
    parent.setOpacity(51);  // through the parent: displayed 40
    ProgramState state = sprite->programState();
    EXPECT_EQ(state.hue, hueMatrix(angle(0.25f), 40));
    EXPECT_FLOAT_EQ(state.alpha, 40 / 255.f);
    Director::reset();
}

class HueSpriteGl : public GlSceneTest {};

TEST_F(HueSpriteGl, DrawsThroughTheHueProgram) {
    if (!startGl(3, 1)) return;
    // Red, grey and half-transparent premultiplied red.
    auto texture = rawTexture(3, 1, {255, 0, 0, 255, 128, 128, 128, 255, 128, 0, 0, 128});
    Node root;
    auto* sprite = root.addChild(std::make_unique<HueSprite>());
    sprite->setTexture(texture);
    sprite->setAnchorPoint({0, 0});

    struct Case {
        float turns;
        int opacity;
        Rgba red, grey, halfRed;
    } cases[] = {
        {0.f, 255, {255, 0, 0, 255}, {128, 128, 128, 255}, {128, 0, 0, 128}},
        {1.f, 255, {255, 0, 0, 255}, {128, 128, 128, 255}, {128, 0, 0, 128}},
        {1 / 3.f, 255, {0, 255, 0, 255}, {128, 128, 128, 255}, {0, 128, 0, 128}},
        {2 / 3.f, 255, {0, 0, 255, 255}, {128, 128, 128, 255}, {0, 0, 128, 128}},
        {1 / 3.f, 128, {0, 128, 0, 128}, {64, 64, 64, 128}, {0, 64, 0, 64}},
    };
    // Drawn with (one, zero) the pixels are the program's output itself.
    sprite->setBlendFunc({BlendFactor::One, BlendFactor::Zero});
    for (const Case& c : cases) {
        sprite->setHue(angle(c.turns));
        sprite->setOpacity(c.opacity);
        renderScreen(root);
        EXPECT_TRUE(near(screenPixel(0, 0), c.red)) << "turns " << c.turns << " opacity " << c.opacity;
        EXPECT_TRUE(near(screenPixel(1, 0), c.grey)) << "turns " << c.turns << " opacity " << c.opacity;
        EXPECT_TRUE(near(screenPixel(2, 0), c.halfRed)) << "turns " << c.turns << " opacity " << c.opacity;
    }
}
