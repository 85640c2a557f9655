#include "scene/Sprite.h"

#include <gtest/gtest.h>

#include "platform/Log.h"
#include "render/RenderQueue.h"
#include "engine/scene/SceneTestSupport.h"

namespace {

using namespace enginetest;

class SpriteTest : public EngineTest {};

TEST_F(SpriteTest, TakesTheTextureSizeAndACentredAnchor) {
    auto s = Sprite::createWithTexture(solidTexture(40, 30));
    EXPECT_EQ(s->contentSize(), Size(40, 30));
    EXPECT_EQ(s->anchorPoint(), Vec2(0.5f, 0.5f));
    s->setTexture(solidTexture(8, 4));
    EXPECT_EQ(s->contentSize(), Size(8, 4));
}

TEST_F(SpriteTest, MissingImageGivesAnEmptySpriteThatKeepsItsName) {
    LogCapture quiet;
    auto s = Sprite::create("no_such_image.png");
    EXPECT_EQ(s->contentSize(), Size(0, 0));
    EXPECT_EQ(s->imageFile(), "no_such_image.png");
}

TEST_F(SpriteTest, DrawsOneQuadWithPremultipliedColourAndItsBlend) {
    auto tex = solidTexture(40, 20);
    Sprite* s = scene_->addChild(Sprite::createWithTexture(tex));
    s->setPosition(100, 200);
    s->setColor({255, 128, 0});
    s->setOpacity(128);
    s->setBlendFunc(blend::erase);
    s->setGlobalZOrder(3);

    RenderQueue queue;
    scene_->visit(queue, Affine::identity(), 255);
    ASSERT_EQ(queue.commands().size(), 1u);
    const QuadCommand& cmd = queue.commands()[0];
    EXPECT_EQ(cmd.texture, tex);
    EXPECT_EQ(cmd.blend, blend::erase);
    EXPECT_EQ(cmd.globalZ, 3);
    EXPECT_EQ(cmd.program, ProgramState{});
    for (const Vertex& v : cmd.quad) EXPECT_EQ(v.color, (Color4B{128, 64, 0, 128}));
    // Corners BL, BR, TL, TR around the centre anchor; v = 0 is the image's top row.
    EXPECT_EQ(cmd.quad[0].pos, Vec2(80, 190));
    EXPECT_EQ(cmd.quad[1].pos, Vec2(120, 190));
    EXPECT_EQ(cmd.quad[2].pos, Vec2(80, 210));
    EXPECT_EQ(cmd.quad[3].pos, Vec2(120, 210));
    EXPECT_EQ(cmd.quad[0].v, 1);
    EXPECT_EQ(cmd.quad[2].v, 0);
    EXPECT_EQ(cmd.quad[1].u, 1);
}

TEST_F(SpriteTest, CascadedOpacityReachesTheVertexColour) {
    Node* parent = scene_->addChild(Node::create());
    parent->setCascadeOpacity(true);
    parent->setOpacity(128);
    Sprite* s = parent->addChild(Sprite::createWithTexture(solidTexture(2, 2)));
    s->setOpacity(255);
    RenderQueue queue;
    scene_->visit(queue, Affine::identity(), 255);
    ASSERT_EQ(queue.commands().size(), 1u);
    EXPECT_EQ(queue.commands()[0].quad[0].color, (Color4B{128, 128, 128, 128}));
}

TEST_F(SpriteTest, LayerColorIsAFlatQuadOverTheDesignSpace) {
    auto* dim = scene_->addChild(LayerColor::create({0, 0, 0, 150}));
    EXPECT_EQ(dim->opacity(), 150);
    EXPECT_EQ(dim->anchorPoint(), Vec2(0, 0));
    EXPECT_EQ(dim->contentSize(), Size(640, 1136));
    RenderQueue queue;
    scene_->visit(queue, Affine::identity(), 255);
    ASSERT_EQ(queue.commands().size(), 1u);
    const QuadCommand& cmd = queue.commands()[0];
    EXPECT_EQ(cmd.texture, nullptr);
    EXPECT_EQ(cmd.quad[0].color, (Color4B{0, 0, 0, 150}));
    EXPECT_EQ(cmd.quad[3].pos, Vec2(640, 1136));
}

TEST_F(SpriteTest, SceneSqueezesTowardItsMiddle) {
    auto* layer = scene_->addChild(std::make_unique<GameLayer>());
    EXPECT_EQ(scene_->mainLayer(), layer);
    EXPECT_EQ(scene_->convertToWorldSpace({0, 0}), Vec2(0, 0));
    scene_->setScale(1.0f, 0.9f);
    const Vec2 bottom = layer->convertToWorldSpace({0, 0});
    const Vec2 top = layer->convertToWorldSpace({640, 1136});
    EXPECT_NEAR(bottom.y, 56.8, 1e-3);
    EXPECT_NEAR(top.y, 1136 - 56.8, 1e-3);
    EXPECT_NEAR(top.x, 640, 1e-3);
}

}  // namespace
