/*
 * Checks how sprites and colour layers turn into quad commands, and how opaque sprites then remove
 * the quads they hide. The drawing tests build a small node tree, visit it into a RenderQueue with
 * an identity transform and full opacity, and read the resulting commands without looking at
 * rendered pixels. Visiting also records the covers that dropHiddenQuads works from, so that call
 * has to follow the visit. The hiding tests recognise a sprite's quads by texture pointer, which
 * is why each sprite there gets a texture of its own.
 */
#include "scene/Sprite.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "platform/Log.h"
#include "render/HiddenQuads.h"
#include "render/RenderQueue.h"
#include "render/VisibleTiles.h"
#include "engine/scene/SceneTestSupport.h"

namespace {

using namespace enginetest;

class SpriteTest : public EngineTest {};

TEST_F(SpriteTest, TakesTheTextureSizeAndACentredAnchor) {
    auto s = Sprite::createWithTexture(solidTexture(40, 30));
    EXPECT_EQ(s->contentSize(), Size(40, 30));
    EXPECT_EQ(s->anchorPoint(), Vec2(0.5f, 0.5f));
    // A new texture replaces the content size as well, so a size taken from the old one does not
    // linger.
    s->setTexture(solidTexture(8, 4));
    EXPECT_EQ(s->contentSize(), Size(8, 4));
}

TEST_F(SpriteTest, MissingImageGivesAnEmptySpriteThatKeepsItsName) {
    LogCapture quiet;
    auto s = Sprite::create("no_such_image.png");
    EXPECT_EQ(s->contentSize(), Size(0, 0));
    // The requested name stays readable although nothing was loaded for it.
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
    // Colour is multiplied by opacity before it reaches the vertices: 255 × 128 / 255 = 128, 128 ×
    // 128 / 255 ≈ 64, and alpha is the opacity itself.
    for (const Vertex& v : cmd.quad) EXPECT_EQ(v.color, (Color4B{128, 64, 0, 128}));
    // Corners BL, BR, TL, TR around the centre anchor; v = 0 is the image's top row.
    EXPECT_EQ(cmd.quad[0].pos, Vec2(80, 190));
    // A 40 × 20 sprite centred at (100, 200) spans x 80 to 120 and y 190 to 210.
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
    // The child is fully opaque, so the 128 comes from the parent alone; white premultiplied by it
    // gives 128 in all four channels.
    EXPECT_EQ(queue.commands()[0].quad[0].color, (Color4B{128, 128, 128, 128}));
}

TEST_F(SpriteTest, LayerColorIsAFlatQuadOverTheDesignSpace) {
    auto* dim = scene_->addChild(LayerColor::create({0, 0, 0, 150}));
    // The alpha passed to create becomes the node's opacity, so it can be faded like any other
    // node.
    EXPECT_EQ(dim->opacity(), 150);
    EXPECT_EQ(dim->anchorPoint(), Vec2(0, 0));
    EXPECT_EQ(dim->contentSize(), Size(640, 1136));
    RenderQueue queue;
    scene_->visit(queue, Affine::identity(), 255);
    ASSERT_EQ(queue.commands().size(), 1u);
    const QuadCommand& cmd = queue.commands()[0];
    // A null texture marks a quad filled by vertex colour only.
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
    // Scaling about the middle, y 568, puts the bottom edge at 568 - 568 × 0.9 = 56.8 and the top
    // edge the same distance below 1136. The x scale is 1, so the width stays.
    EXPECT_NEAR(bottom.y, 56.8, 1e-3);
    EXPECT_NEAR(top.y, 1136 - 56.8, 1e-3);
    EXPECT_NEAR(top.x, 640, 1e-3);
}

}  // namespace

namespace {

// An opaque texture whose tiles are known, as those of a loaded image are.
TexturePtr opaqueTiled(int w, int h) {
    auto t = solidTexture(w, h);
    // Repeats the all-255 bytes that solidTexture fills in, so the tiles computed here match the
    // real texture.
    std::vector<uint8_t> px(size_t(w) * size_t(h) * 4, 255);
    t->setVisibleTiles(std::make_shared<const VisibleTiles>(VisibleTiles::of(px.data(), w, h)));
    return t;
}

}  // namespace

TEST_F(SpriteTest, AnOpaqueSpriteDropsOrCutsTheQuadsDrawnBeforeItThatItHides) {
    struct Case {
        const char* what;
        float underSize;
        // Runs after both sprites have their default placing, so a case changes just what it is
        // about.
        std::function<void(Sprite& under, Sprite& cover)> pose;
        // Quads left of the lower sprite: 0 means dropped, 1 untouched, 2 cut into pieces.
        size_t underQuads;
        double underArea;
    } cases[] = {
        // The cover hides the bottom-left 2 × 2 of the 4 × 4 tiles: the two top rows and the right half
        // of the bottom two are left.
        {"part hidden", 128, [](Sprite&, Sprite&) {}, 2, 128.0 * 128 - 64 * 64},
        {"all hidden", 32, [](Sprite& under, Sprite&) { under.setPosition(10, 10); }, 0, 0},
        {"cover not quite opaque", 128, [](Sprite&, Sprite& cover) { cover.setOpacity(254); }, 1, 128.0 * 128},
        {"cover turned", 128, [](Sprite&, Sprite& cover) { cover.setRotation(0.5f); }, 1, 128.0 * 128},
        {"cover blended otherwise", 128, [](Sprite&, Sprite& cover) { cover.setBlendFunc(blend::additive); }, 1,
         128.0 * 128},
        {"drawn after by global z", 128, [](Sprite& under, Sprite&) { under.setGlobalZOrder(1); }, 1, 128.0 * 128},
    };
    for (const Case& c : cases) {
        Node root;
        Sprite* under = root.addChild(Sprite::createWithTexture(opaqueTiled(int(c.underSize), int(c.underSize))));
        under->setAnchorPoint({0, 0});
        Sprite* cover = root.addChild(Sprite::createWithTexture(opaqueTiled(66, 66)));
        cover->setAnchorPoint({0, 0});
        // Spans -1 to 65 on both axes, so it wholly contains the square from 0 to 64 and no whole
        // tile beyond it. In the "all hidden" case the lower sprite spans 10 to 42 and lies
        // entirely inside.
        cover->setPosition(-1, -1);
        c.pose(*under, *cover);
        RenderQueue queue;
        root.visit(queue, Affine::identity(), 255);
        dropHiddenQuads(queue);
        size_t quads = 0;
        double area = 0;
        for (const QuadCommand& q : queue.commands()) {
            // The cover's own quad stays in the queue and must not be counted.
            if (q.texture != under->texture()) continue;
            ++quads;
            // Corner 0 is bottom left and corner 3 top right, which gives width times height
            // because the lower sprite is never turned. Cut in two, the pieces add up to 128 × 64
            // + 64 × 64 = 12288.
            area += double(q.quad[3].pos.x - q.quad[0].pos.x) * double(q.quad[3].pos.y - q.quad[0].pos.y);
            // Each part shows the texels it covers, as the whole quad did.
            EXPECT_FLOAT_EQ(q.quad[0].u * c.underSize, q.quad[0].pos.x - under->position().x) << c.what;
            // v runs down from the top row, so 1 - v measures height: a piece starting at y 64 has
            // v 0.5, and 0.5 × 128 = 64.
            EXPECT_FLOAT_EQ((1 - q.quad[0].v) * c.underSize, q.quad[0].pos.y - under->position().y) << c.what;
        }
        EXPECT_EQ(quads, c.underQuads) << c.what;
        EXPECT_DOUBLE_EQ(area, c.underArea) << c.what;
    }
}

// A cover culls from where its own sprite was queued, after earlier covers have cut quads into pieces
// (more commands) or dropped them (fewer) before it.
TEST_F(SpriteTest, EachCoverLooksBackFromItsOwnSpriteAfterEarlierCutsAndDrops) {
    // The three pairs lie far apart, so each cover can affect only its own partner. Six commands
    // become seven after the cut, then six and five after the two drops; a position noted at visit
    // time and not adjusted would point at the wrong command for the later covers.
    Node root;
    auto place = [&](int side, float x, float y) {
        Sprite* s = root.addChild(Sprite::createWithTexture(opaqueTiled(side, side)));
        s->setAnchorPoint({0, 0});
        s->setPosition(x, y);
        return s;
    };
    Sprite* cut = place(128, 0, 0);
    Sprite* cutter = place(66, -1, -1);  // leaves `cut` in two pieces
    Sprite* gone = place(32, 300, 300);
    Sprite* hider = place(66, 290, 290);  // hides `gone`, far from the others
    Sprite* dropped = place(16, 500, 500);
    place(66, 490, 490);  // hides `dropped`
    RenderQueue queue;
    root.visit(queue, Affine::identity(), 255);
    dropHiddenQuads(queue);
    std::map<const Texture*, int> quads;
    for (const QuadCommand& q : queue.commands()) ++quads[q.texture.get()];
    EXPECT_EQ(quads[cut->texture().get()], 2);
    EXPECT_EQ(quads[cutter->texture().get()], 1);
    EXPECT_EQ(quads[gone->texture().get()], 0);
    EXPECT_EQ(quads[hider->texture().get()], 1);
    EXPECT_EQ(quads[dropped->texture().get()], 0);
    // Two pieces of `cut` and the three covers.
    EXPECT_EQ(queue.commands().size(), 5u);
    EXPECT_TRUE(queue.covers().empty()) << "applied once";
}
