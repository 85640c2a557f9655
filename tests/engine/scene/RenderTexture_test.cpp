// Drawing into render textures: erasing, showing what lies beneath, scaled scenes, batching.
#include <gtest/gtest.h>

#include "engine/render/RenderTestSupport.h"
#include "render/VisibleTiles.h"
#include "scene/Layer.h"
#include "scene/RenderTexture.h"
#include "scene/Scene.h"

using namespace rendertest;

namespace {

Rgba texel(RenderTexture& rt, int x, int y) {
    std::vector<uint8_t> px;
    if (!rt.readPixels(px)) return {-1, -1, -1, -1};
    size_t i = (size_t(y) * size_t(rt.widthPx()) + size_t(x)) * 4;
    return {px[i], px[i + 1], px[i + 2], px[i + 3]};
}

void drawInto(RenderTexture& rt, Node& node) {
    rt.begin();
    rt.draw(node);
    rt.end();
}

class RenderTextureGl : public GlSceneTest {};

}  // namespace

TEST_F(RenderTextureGl, EraseStampClearsOpaqueTexelsAndHalvesHalfTransparentOnes) {
    if (!startGl(8, 2)) return;
    auto rt = RenderTexture::create(4, 1);
    // Two opaque texels, then two at alpha 128, as the reveal snapshot would hold them.
    auto snapshot = cornerSprite(
        rawTexture(4, 1, {200, 100, 50, 255, 200, 100, 50, 255, 200, 100, 50, 128, 200, 100, 50, 128}), 0, 0);
    drawInto(*rt, *snapshot);
    ASSERT_EQ(texel(*rt, 0, 0), (Rgba{200, 100, 50, 255}));
    ASSERT_EQ(texel(*rt, 3, 0), (Rgba{200, 100, 50, 128}));

    auto stamp = cornerSprite(solidTexture(4, 1, {255, 255, 255, 255}), 0, 0);
    stamp->setBlendFunc(blend::erase);
    drawInto(*rt, *stamp);
    EXPECT_EQ(texel(*rt, 0, 0), (Rgba{0, 0, 0, 0}));
    EXPECT_EQ(texel(*rt, 1, 0), (Rgba{0, 0, 0, 0}));
    EXPECT_TRUE(near(texel(*rt, 2, 0), {100, 50, 25, 64}));
    EXPECT_TRUE(near(texel(*rt, 3, 0), {100, 50, 25, 64}));
}

TEST_F(RenderTextureGl, WhatLiesUnderAnErasedPatchShowsThroughUpright) {
    if (!startGl(8, 2)) return;
    Node root;
    root.addChild(LayerColor::create({0, 0, 255, 255}));
    auto* rt = root.addChild(RenderTexture::create(8, 2));
    rt->setPosition(4, 1);  // centred: covers the screen
    auto skin = cornerSprite(solidTexture(8, 2, {255, 0, 0, 255}), 0, 0);
    drawInto(*rt, *skin);
    // Erase only the bottom-left quarter: a flipped or shifted display would show blue elsewhere.
    auto stamp = cornerSprite(solidTexture(4, 1, {255, 255, 255, 255}), 0, 0);
    stamp->setBlendFunc(blend::erase);
    drawInto(*rt, *stamp);

    renderScreen(root);
    EXPECT_EQ(screenPixel(1, 0), (Rgba{0, 0, 255, 255}));
    EXPECT_EQ(screenPixel(1, 1), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(screenPixel(6, 0), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(screenPixel(6, 1), (Rgba{255, 0, 0, 255}));

    // Cleared to transparent, the whole layer beneath shows.
    rt->clear({0, 0, 0, 0});
    renderScreen(root);
    EXPECT_EQ(screenPixel(6, 1), (Rgba{0, 0, 255, 255}));
}

TEST_F(RenderTextureGl, DrawsNodesWhereTheyAreOnScreenIncludingASqueezedScene) {
    if (!startGl(16, 100)) return;
    auto scene = Scene::create();
    auto* layer = scene->addChild(Layer::create());
    // A bar over design rows 80–89 of the layer.
    auto* bar = layer->addChild(cornerSprite(solidTexture(16, 10, {0, 255, 0, 255}), 0, 80));
    auto rt = RenderTexture::create(16, 100);

    struct Case {
        float sceneScaleY;
        std::vector<int> filledRows, emptyRows;
    } cases[] = {
        {1.0f, {80, 85, 89}, {78, 79, 90}},
        // The squeeze keeps the middle (y 50): rows 80–90 land on 77–86.
        {0.9f, {77, 80, 85}, {75, 76, 87, 88}},
    };
    for (const Case& c : cases) {
        scene->setScaleY(c.sceneScaleY);
        rt->clear({0, 0, 0, 0});
        drawInto(*rt, *bar);
        for (int row : c.filledRows)
            EXPECT_EQ(texel(*rt, 8, row), (Rgba{0, 255, 0, 255})) << "scale " << c.sceneScaleY << " row " << row;
        for (int row : c.emptyRows)
            EXPECT_EQ(texel(*rt, 8, row), (Rgba{0, 0, 0, 0})) << "scale " << c.sceneScaleY << " row " << row;
    }
}

TEST_F(RenderTextureGl, DrawsWithTheOpacityTheNodeHasOnScreen) {
    if (!startGl(4, 4)) return;
    Node parent;
    parent.setCascadeOpacity(true);
    parent.setOpacity(128);
    auto* child = parent.addChild(cornerSprite(solidTexture(4, 4, {255, 255, 255, 255}), 0, 0));
    auto rt = RenderTexture::create(4, 4);
    drawInto(*rt, *child);
    EXPECT_TRUE(near(texel(*rt, 1, 1), {128, 128, 128, 128}));
}

TEST_F(RenderTextureGl, ShownOnlyWhereDrawnItGivesThePixelsOfTheWholeTexture) {
    if (!startGl(64, 48)) return;
    Node root;
    root.addChild(LayerColor::create({0, 0, 255, 255}));
    auto* rt = root.addChild(RenderTexture::create(64, 48));
    rt->setPosition(32.3f, 23.6f);  // between pixels: sampled smoothly
    rt->setScale(1.1f);
    // A soft spot off the middle, one texel of it erased.
    auto spot = cornerSprite(rawTexture(3, 2, {90, 0,  0,  90, 200, 100, 0,   255, 0, 40, 40, 40,
                                               10, 10, 10, 10, 255, 255, 255, 255, 0, 0,  90, 90}),
                             40, 9);
    drawInto(*rt, *spot);
    auto stamp = cornerSprite(solidTexture(1, 1, {255, 255, 255, 255}), 41, 10);
    stamp->setBlendFunc(blend::erase);
    drawInto(*rt, *stamp);
    auto frame = [&] {
        renderScreen(root);
        std::vector<uint8_t> px;
        EXPECT_TRUE(renderer().backend().readPixels(0, 0, 64, 48, px));
        return px;
    };
    const auto part = frame();
    EXPECT_NEAR(renderer().lastFrameStats().pixels, 64 * 48 + 5 * 4 * 1.1 * 1.1, 0.01);
    auto tiles = rt->texture()->visibleTiles();
    ASSERT_NE(tiles, nullptr);
    const auto kept = std::make_shared<const VisibleTiles>(*tiles);
    rt->texture()->setVisibleTiles(nullptr);
    const auto whole = frame();
    rt->texture()->setVisibleTiles(kept);
    // The part's corners are elsewhere, so its filter weights may round the other way in a rare pixel.
    ASSERT_EQ(part.size(), whole.size());
    int differing = 0;
    for (size_t i = 0; i < part.size(); ++i) {
        EXPECT_LE(std::abs(int(part[i]) - int(whole[i])), 1) << "byte " << i;
        differing += part[i] != whole[i];
    }
    EXPECT_LE(differing, 4);
}

TEST(RenderTextureNull, AThousandStampStrokeIsOneDrawCall) {
    Director::reset();
    auto rt = RenderTexture::create(640, 1136);
    auto dot = solidTexture(32, 32, {255, 255, 255, 255});
    std::vector<std::unique_ptr<Sprite>> stamps;
    RenderStats& stats = Director::get().renderer().backend().stats();
    const RenderStats before = stats;
    rt->begin();
    for (int i = 0; i < 1000; ++i) {
        auto stamp = cornerSprite(dot, float(i % 600), float(i % 1100));
        stamp->setBlendFunc(blend::erase);
        rt->draw(*stamp);
    }
    rt->end();
    EXPECT_EQ(stats.drawCalls - before.drawCalls, 1u);
    EXPECT_EQ(stats.commands - before.commands, 1000u);
    // Off-screen work is not screen area.
    EXPECT_EQ(stats.pixels, before.pixels);

    // Drawn outside begin/end, a node is rendered at once on its own.
    auto lone = cornerSprite(dot, 0, 0);
    rt->draw(*lone);
    EXPECT_EQ(stats.drawCalls - before.drawCalls, 2u);

    // On screen the render texture is one quad over what was drawn into it: erase stamps add nothing to a
    // cleared texture, the lone dot its texels and the ring one texel wide that smooth sampling reads.
    Node root;
    auto* shown = root.addChild(std::move(rt));
    shown->setPosition(320, 568);
    Director::get().renderer().renderFrame(root, 640, 1136, Size(640, 1136));
    EXPECT_EQ(Director::get().renderer().lastFrameStats().commands, 1u);
    EXPECT_DOUBLE_EQ(Director::get().renderer().lastFrameStats().pixels, 33.0 * 33);
    EXPECT_EQ(shown->boundingBox(), Rect(0, 0, 640, 1136));
    // Cleared to a colour, all of it shows; cleared to transparent, none.
    shown->clear({0, 0, 0, 0.5f});
    Director::get().renderer().renderFrame(root, 640, 1136, Size(640, 1136));
    EXPECT_DOUBLE_EQ(Director::get().renderer().lastFrameStats().pixels, 640.0 * 1136);
    shown->clear({0, 0, 0, 0});
    Director::get().renderer().renderFrame(root, 640, 1136, Size(640, 1136));
    EXPECT_EQ(Director::get().renderer().lastFrameStats().commands, 0u);
    Director::reset();
}

TEST(RenderTextureNull, DrawingATreeThatHoldsItLeavesItsOwnQuadOut) {
    Director::reset();
    Node layer;
    layer.addChild(cornerSprite(solidTexture(4, 4, {255, 255, 255, 255}), 0, 0));
    auto* rt = layer.addChild(RenderTexture::create(64, 64));
    rt->setPosition(32, 32);  // on screen where the sprite is drawn into it
    RenderStats& stats = Director::get().renderer().backend().stats();
    const uint64_t before = stats.commands;
    rt->draw(layer);
    EXPECT_EQ(stats.commands - before, 1u);
    // It is still shown on screen afterwards.
    Director::get().renderer().renderFrame(layer, 640, 1136, Size(640, 1136));
    EXPECT_EQ(Director::get().renderer().lastFrameStats().commands, 2u);
    Director::reset();
}
