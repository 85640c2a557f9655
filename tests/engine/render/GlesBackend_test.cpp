// Pixel behaviour of the GLES2 backend, driven with hand-built quads.
#include <gtest/gtest.h>

#include "RenderTestSupport.h"

using namespace rendertest;

namespace {

// A 1 × 1 opaque white texture: stamps and tints.
TexturePtr whiteTexel(RenderBackend& backend) {
    const uint8_t white[4] = {255, 255, 255, 255};
    return std::make_shared<Texture>(&backend, 1, 1, white, "");
}

}  // namespace

TEST(GlesBackend, ClearsAndReadsTheScreenBottomRowFirst) {
    MAKE_GL_BACKEND_OR_SKIP(gl, 8, 4);
    EXPECT_STREQ(gl->name(), "gles2-offscreen");
    gl->beginTarget(0, 8, 4, Size(8, 4));
    gl->clear({0, 0, 1, 1});
    // A red bar over the bottom row only.
    gl->drawQuads(std::vector{quad(0, 0, 8, 1, nullptr, {255, 0, 0, 255})}.data(), 1);
    gl->endTarget();
    EXPECT_EQ(pixelAt(*gl, 3, 0), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(pixelAt(*gl, 3, 1), (Rgba{0, 0, 255, 255}));
}

TEST(GlesBackend, DesignSpaceIsStretchedOntoTargetPixelsPerAxis) {
    // Design 640 × 1136 onto 64 × 284 pixels: x by 1/10, y by 1/4.
    MAKE_GL_BACKEND_OR_SKIP(gl, 64, 284);
    gl->beginTarget(0, 64, 284, Size(640, 1136));
    gl->clear({0, 0, 0, 1});
    std::vector cmds{quad(320, 568, 320, 568, nullptr, {0, 255, 0, 255})};
    gl->drawQuads(cmds.data(), 1);
    EXPECT_EQ(pixelAt(*gl, 33, 143), (Rgba{0, 255, 0, 255}));
    EXPECT_EQ(pixelAt(*gl, 30, 143), (Rgba{0, 0, 0, 255}));
    EXPECT_EQ(pixelAt(*gl, 33, 140), (Rgba{0, 0, 0, 255}));
    EXPECT_EQ(pixelAt(*gl, 63, 283), (Rgba{0, 255, 0, 255}));
}

TEST(GlesBackend, EraseBlendClearsOpaqueTexelsAndHalvesHalfTransparentOnes) {
    MAKE_GL_BACKEND_OR_SKIP(gl, 4, 4);
    uint32_t target = gl->createTexture(2, 1, nullptr);
    ASSERT_NE(target, 0u);
    gl->beginTarget(target, 2, 1, Size(2, 1));
    gl->clear({200 / 255.f, 100 / 255.f, 50 / 255.f, 1});
    // Replace the right texel with (200, 100, 50, 128) as it stands.
    std::vector setHalf{quad(1, 0, 1, 1, nullptr, {200, 100, 50, 128}, {BlendFactor::One, BlendFactor::Zero})};
    gl->drawQuads(setHalf.data(), 1);
    ASSERT_EQ(pixelAt(*gl, 1, 0), (Rgba{200, 100, 50, 128}));

    auto stamp = whiteTexel(*gl);
    std::vector erase{quad(0, 0, 2, 1, stamp, {255, 255, 255, 255}, blend::erase)};
    gl->drawQuads(erase.data(), 1);
    EXPECT_EQ(pixelAt(*gl, 0, 0), (Rgba{0, 0, 0, 0}));
    EXPECT_TRUE(near(pixelAt(*gl, 1, 0), {100, 50, 25, 64}));
    gl->endTarget();
    gl->destroyTexture(target);
}

TEST(GlesBackend, TexturedQuadsArePremultipliedAndTintedByVertexColour) {
    MAKE_GL_BACKEND_OR_SKIP(gl, 2, 1);
    // Left texel opaque red, right texel half-transparent green (premultiplied).
    const uint8_t texels[8] = {255, 0, 0, 255, 0, 128, 0, 128};
    auto texture = std::make_shared<Texture>(gl.get(), 2, 1, texels, "");
    gl->beginTarget(0, 2, 1, Size(2, 1));
    gl->clear({0, 0, 1, 1});
    std::vector cmds{quad(0, 0, 2, 1, texture)};
    gl->drawQuads(cmds.data(), 1);
    EXPECT_EQ(pixelAt(*gl, 0, 0), (Rgba{255, 0, 0, 255}));
    EXPECT_TRUE(near(pixelAt(*gl, 1, 0), {0, 128, 127, 255}));

    // Half opacity arrives as a premultiplied vertex colour and halves every channel.
    gl->clear({0, 0, 0, 0});
    std::vector faded{quad(0, 0, 2, 1, texture, {128, 128, 128, 128})};
    gl->drawQuads(faded.data(), 1);
    EXPECT_TRUE(near(pixelAt(*gl, 0, 0), {128, 0, 0, 128}));
}

TEST(GlesBackend, EachBatchIsOneDrawCallAndCountsOnScreenArea) {
    MAKE_GL_BACKEND_OR_SKIP(gl, 64, 64);
    gl->beginTarget(0, 64, 64, Size(64, 64));
    // Half of the second quad lies off the target, so it counts half.
    std::vector cmds{quad(0, 0, 10, 10), quad(58, 0, 12, 10)};
    gl->drawQuads(cmds.data(), cmds.size());
    EXPECT_EQ(gl->stats().drawCalls, 1u);
    EXPECT_EQ(gl->stats().commands, 2u);
    EXPECT_DOUBLE_EQ(gl->stats().pixels, 100 + 60);
}

TEST(GlesBackend, TexturesOutlivingTheBackendDoNotCallIntoIt) {
    TexturePtr survivor;
    {
        MAKE_GL_BACKEND_OR_SKIP(gl, 4, 4);
        survivor = whiteTexel(*gl);
        EXPECT_NE(survivor->handle(), 0u);
    }
    // Under the address sanitizer this would be a use after free without the lifetime check.
    survivor.reset();
}

TEST(GlesBackend, ScaledTexturesAreSampledSmoothlyAndExactOnesSharply) {
    MAKE_GL_BACKEND_OR_SKIP(gl, 4, 2);
    const uint8_t blackWhite[8] = {0, 0, 0, 255, 255, 255, 255, 255};
    auto texture = std::make_shared<Texture>(gl.get(), 2, 1, blackWhite, "");
    gl->beginTarget(0, 4, 2, Size(4, 2));
    // Twice as wide as the texture, on the bottom row: texel edges blend linearly.
    std::vector cmds{quad(0, 0, 4, 1, texture), quad(1, 1, 2, 1, texture)};
    gl->drawQuads(cmds.data(), 1);
    EXPECT_TRUE(near(pixelAt(*gl, 1, 0), {64, 64, 64, 255}));
    EXPECT_TRUE(near(pixelAt(*gl, 2, 0), {191, 191, 191, 255}));
    // One texel per pixel on the top row: the texels themselves.
    gl->drawQuads(&cmds[1], 1);
    EXPECT_EQ(pixelAt(*gl, 1, 1), (Rgba{0, 0, 0, 255}));
    EXPECT_EQ(pixelAt(*gl, 2, 1), (Rgba{255, 255, 255, 255}));
    // And smooth again when scaled after an exact draw.
    gl->drawQuads(cmds.data(), 1);
    EXPECT_TRUE(near(pixelAt(*gl, 1, 0), {64, 64, 64, 255}));
}

// A quad cut part-way into a texel (a scroll view's clip) is one texel per pixel, but only linear sampling
// shows the cut: it must not be drawn as though it were exact.
TEST(GlesBackend, AQuadStartingInsideATexelIsSampledSmoothly) {
    MAKE_GL_BACKEND_OR_SKIP(gl, 2, 1);
    const uint8_t blackWhite[8] = {0, 0, 0, 255, 255, 255, 255, 255};
    auto texture = std::make_shared<Texture>(gl.get(), 2, 1, blackWhite, "");
    gl->beginTarget(0, 2, 1, Size(2, 1));
    QuadCommand cut = quad(0, 0, 1, 1, texture);
    for (int i : {0, 2}) cut.quad[size_t(i)].u = 0.25f;
    for (int i : {1, 3}) cut.quad[size_t(i)].u = 0.75f;
    gl->drawQuads(&cut, 1);
    EXPECT_TRUE(near(pixelAt(*gl, 0, 0), {128, 128, 128, 255}, 2)) << "halfway between the black and the white texel";
}

namespace {
class GlBatchTest : public GlSceneTest {};
}  // namespace

// Batches gathered past quads they do not overlap give the pixels of drawing every quad in order.
TEST_F(GlBatchTest, ReorderedBatchesDrawTheSamePixels) {
    if (!startGl(160, 120)) return;
    TexturePtr tex[3] = {solidTexture(9, 7, {200, 0, 0, 200}), solidTexture(6, 11, {0, 90, 0, 90}),
                         solidTexture(13, 5, {10, 20, 150, 255})};
    Node root;
    uint32_t seed = 7;
    auto next = [&] { return seed = seed * 1664525u + 1013904223u, (seed >> 8) % 1000; };
    for (int i = 0; i < 300; ++i) {
        Sprite* s = root.addChild(cornerSprite(tex[next() % 3], float(next() % 150), float(next() % 110)));
        if (i % 7 == 0) s->setRotation(float(next() % 90));
    }
    auto frame = [&](bool reorder) {
        renderer().setBatchReordering(reorder);
        renderScreen(root);
        return std::pair{screenPixels(), renderer().lastFrameStats().drawCalls};
    };
    const auto [inOrder, callsInOrder] = frame(false);
    const auto [reordered, callsReordered] = frame(true);
    EXPECT_LT(callsReordered, callsInOrder);
    EXPECT_TRUE(inOrder == reordered);
}
