/*
 * Checks nodes in two ways: geometry and opacity on nodes outside any scene, and tree behaviour
 * inside a running scene driven frame by frame. The tree tests rely on ownership passing to the
 * parent on adding, while the raw pointer that comes back stays usable until the end of the frame
 * in which the node is removed. Timers and actions advance only while their node is in the running
 * scene. Draw order is read from the render queue, with a separate texture identifying each
 * sprite.
 */
#include "scene/Node.h"

#include <gtest/gtest.h>

#include "action/Action.h"
#include "render/RenderQueue.h"
#include "engine/scene/SceneTestSupport.h"

namespace {

using namespace enginetest;

// Rotation goes through floating-point trigonometry, so exact comparison would fail on quarter
// turns. The minimum corner and the size together fix the whole rectangle.
void expectRectNear(const Rect& got, const Rect& want) {
    EXPECT_NEAR(got.minX(), want.minX(), 1e-3);
    EXPECT_NEAR(got.minY(), want.minY(), 1e-3);
    EXPECT_NEAR(got.size.width, want.size.width, 1e-3);
    EXPECT_NEAR(got.size.height, want.size.height, 1e-3);
}

// One row of the bounding box table. The expected rectangle is in the parent's space and assumes
// the 100 by 50 content size set in the loop.
struct BoxCase {
    const char* what;
    Vec2 position, anchor;
    float scaleX, scaleY, rotation;
    Rect expected;
};

// The anchor is the point of the content that lands on the position, and scale and rotation act
// about it. With scale (2, 0.5) the content is 200 by 25, so a centred anchor at (100, 100) puts
// the corner at (100 - 100, 100 - 12.5) = (0, 87.5). A quarter turn about the centre swaps the
// sides to 50 by 100, giving the corner (75, 50).
TEST(NodeGeometry, BoundingBoxUnderAnchorScaleAndRotation) {
    Director::reset();
    const BoxCase cases[] = {
        {"plain", {10, 20}, {0, 0}, 1, 1, 0, {10, 20, 100, 50}},
        {"centred anchor", {100, 100}, {0.5f, 0.5f}, 1, 1, 0, {50, 75, 100, 50}},
        {"top-right anchor", {100, 100}, {1, 1}, 1, 1, 0, {0, 50, 100, 50}},
        {"scale per axis about the anchor", {100, 100}, {0.5f, 0.5f}, 2, 0.5f, 0, {0, 87.5f, 200, 25}},
        {"quarter turn about the centre", {100, 100}, {0.5f, 0.5f}, 1, 1, 90, {75, 50, 50, 100}},
        // Clockwise: the content's +x edge turns to point down.
        {"quarter turn clockwise about the corner", {0, 0}, {0, 0}, 1, 1, 90, {0, -100, 50, 100}},
        {"mirrored", {0, 0}, {0, 0}, -1, 1, 0, {-100, 0, 100, 50}},
        {"half turn", {0, 0}, {0, 0}, 1, 1, 180, {-100, -50, 100, 50}},
    };
    for (const BoxCase& c : cases) {
        SCOPED_TRACE(c.what);
        Node n;
        n.setContentSize({100, 50});
        n.setPosition(c.position);
        n.setAnchorPoint(c.anchor);
        n.setScale(c.scaleX, c.scaleY);
        n.setRotation(c.rotation);
        expectRectNear(n.boundingBox(), c.expected);
    }
}

TEST(NodeGeometry, ConversionsGoThroughEveryParent) {
    Director::reset();
    auto root = Node::create();
    root->setPosition(100, 100);
    root->setScale(2);
    Node* child = root->addChild(Node::create());
    child->setPosition(10, 10);
    child->setContentSize({20, 20});
    child->setRotation(90);

    // The child's origin is scaled by its parent and then shifted: 100 + 2 * 10 = 120 on both
    // axes.
    EXPECT_EQ(child->convertToWorldSpace({0, 0}), Vec2(120, 120));
    const Vec2 w = child->convertToWorldSpace({1, 0});  // clockwise turn: +x goes to -y
    EXPECT_NEAR(w.x, 120, 1e-4);
    EXPECT_NEAR(w.y, 118, 1e-4);
    // An arbitrary point must survive the trip into node space and back, which holds only if both
    // directions apply the parent's scale and the child's rotation as inverses.
    const Vec2 back = child->convertToNodeSpace({137, 91});
    const Vec2 again = child->convertToWorldSpace(back);
    EXPECT_NEAR(again.x, 137, 1e-3);
    EXPECT_NEAR(again.y, 91, 1e-3);
    // Turned clockwise about its corner, the 20 by 20 content spans x 0 to 20 and y -20 to 0.
    // Doubled and placed at (120, 120), it covers x 120 to 160 and y 80 to 120.
    expectRectNear(child->worldBoundingBox(), {120, 80, 40, 40});
}

TEST(NodeLook, OpacityClampsAndCascades) {
    Director::reset();
    Node n;
    // The values just past each end matter most: stored in a byte without clamping, 256 would wrap
    // to 0 and -1 to 255.
    const std::pair<int, int> cases[] = {{300, 255}, {256, 255}, {255, 255}, {128, 128}, {0, 0}, {-1, 0}, {-300, 0}};
    for (auto [set, want] : cases) {
        n.setOpacity(set);
        EXPECT_EQ(n.opacity(), want) << "setOpacity(" << set << ")";
    }

    auto parent = Node::create();
    Node* child = parent->addChild(Node::create());
    parent->setOpacity(128);
    child->setOpacity(128);
    EXPECT_EQ(child->displayedOpacity(), 128);  // no cascade by default
    parent->setCascadeOpacity(true);
    // The two opacities multiply as fractions of 255: 128 * 128 / 255 is about 64.25, shown as 64.
    EXPECT_EQ(child->displayedOpacity(), 64);
}

class NodeTree : public EngineTest {};

// Both the action and the timer fall due at 0.5 s, frame 30. Actions run before timers, so the
// check sees the node already detached but not yet destroyed.
TEST_F(NodeTree, RemovedNodeLivesUntilTheFrameEnds) {
    bool destroyed = false;
    auto* watched = scene_->addChild(std::make_unique<WatchedNode>(&destroyed));
    bool aliveAtTimer = false;
    // The action removes the node; a timer later in the same frame still finds it whole.
    watched->runAction(actions::seq(actions::delay(0.5), actions::removeSelf()));
    // The flag is tested first, so a node destroyed too early makes the check false instead of
    // being dereferenced.
    scene_->scheduleOnce([&] { aliveAtTimer = !destroyed && !watched->isRunning() && !watched->parent(); }, 0.5,
                         "check");
    runUntilFrame(29);
    EXPECT_EQ(watched->parent(), scene_);
    runUntilFrame(30);
    // From here the watched pointer dangles; only the flags and the scene may be read.
    EXPECT_TRUE(aliveAtTimer);
    EXPECT_TRUE(destroyed);
    EXPECT_TRUE(scene_->children().empty());
}

TEST_F(NodeTree, EnterAndExitPropagateAndHoldTimersAndActions) {
    auto holder = Node::create();
    Node* inner = holder->addChild(Node::create());
    Node* leaf = inner->addChild(Node::create());
    int fired = 0;
    inner->scheduleOnce([&] { ++fired; }, 0.5, "t");
    inner->runAction(actions::moveTo(0.5, {50, 0}));
    // Sixty frames are twice the half second that the timer and the move need, so either would
    // have finished had it not been held.
    runUntilFrame(60);  // not in the running scene yet: nothing moves
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(inner->position(), Vec2(0, 0));

    Node* h = scene_->addChild(std::move(holder));
    // The holder alone was added, so entering must reach the child and the grandchild too.
    EXPECT_TRUE(h->isRunning() && inner->isRunning() && leaf->isRunning());
    runUntilFrame(90);
    EXPECT_EQ(fired, 1);
    EXPECT_NEAR(inner->position().x, 50, 1e-4);

    // Leaving the scene holds both again.
    inner->scheduleOnce([&] { ++fired; }, 0.5, "t");
    inner->runAction(actions::moveTo(0.5, {0, 0}));
    h->removeFromParent();
    // The three pointers are read before another frame runs, while the removed branch is still
    // alive; they must not be used after the frames below.
    EXPECT_FALSE(h->isRunning() || inner->isRunning() || leaf->isRunning());
    runUntilFrame(150);  // h dies at the end of the next frame; its timers never run
    EXPECT_EQ(fired, 1);
}

TEST_F(NodeTree, DestroyedNodeTakesItsTimersAlong) {
    Node* n = scene_->addChild(Node::create());
    n->scheduleOnce([] { FAIL() << "timer of a destroyed node ran"; }, 0.5, "t");
    n->schedule([](double) { FAIL() << "timer of a destroyed node ran"; }, 0.1, -1, 0, "r");
    n->scheduleUpdate([](double) {});
    // The one-shot, the repeating timer and the per-frame update each count as one.
    EXPECT_EQ(director().scheduler().timerCount(), 3u);
    n->removeFromParent();
    runFrames(1);
    EXPECT_EQ(director().scheduler().timerCount(), 0u);
    // A full second outlasts both the 0.5 s and the 0.1 s timer, so a callback left behind would
    // reach its failure line.
    runFrames(60);
}

// Which of the sprites each command in the queue came from, by texture.
std::vector<int> drawOrder(Node& root, const std::vector<TexturePtr>& textures) {
    // Visiting fills the queue in tree order, and the sort then applies global z, so the commands
    // must be read after both steps. Sprites sharing a texture could not be told apart, and
    // commands with an unlisted texture are skipped.
    RenderQueue queue;
    root.visit(queue, Affine::identity(), 255);
    queue.sortByGlobalZ();
    std::vector<int> order;
    for (const QuadCommand& cmd : queue.commands())
        for (size_t i = 0; i < textures.size(); ++i)
            if (cmd.texture == textures[i]) order.push_back(int(i));
    return order;
}

TEST_F(NodeTree, EqualLocalZKeepsInsertionOrderAndGlobalZDrawsAbove) {
    std::vector<TexturePtr> tex;
    for (int i = 0; i < 5; ++i) tex.push_back(solidTexture(2, 2));
    Sprite* parent = scene_->addChild(Sprite::createWithTexture(tex[0]));
    Sprite* a = parent->addChild(Sprite::createWithTexture(tex[1]), 1);
    parent->addChild(Sprite::createWithTexture(tex[2]), 1);
    parent->addChild(Sprite::createWithTexture(tex[3]), -1);  // below its parent
    scene_->addChild(Sprite::createWithTexture(tex[4]), 0);   // added after: above the whole branch
    // Sprite 3 has local z -1 and is drawn before its parent 0; sprites 1 and 2 share z 1 and keep
    // the order they were added in; sprite 4 follows the whole branch.
    EXPECT_EQ(drawOrder(*scene_, tex), (std::vector<int>{3, 0, 1, 2, 4}));

    // Global z lifts the sprite out of its branch, above sprite 4, which is not even under the
    // same parent.
    a->setGlobalZOrder(1);
    EXPECT_EQ(drawOrder(*scene_, tex), (std::vector<int>{3, 0, 2, 4, 1}));
    a->setGlobalZOrder(0);
    // With global z back at 0, local z decides again: -2 sorts below sprite 3 at -1, so sprite 1
    // comes first.
    a->setLocalZOrder(-2);
    EXPECT_EQ(drawOrder(*scene_, tex), (std::vector<int>{1, 3, 0, 2, 4}));
}

TEST_F(NodeTree, LookupsAndInvisibleBranches) {
    auto tex = solidTexture(2, 2);
    Node* branch = scene_->addChild(Node::create(), 0, 7);
    branch->setName("branch");
    branch->addChild(Sprite::createWithTexture(tex));
    EXPECT_EQ(scene_->childByTag(7), branch);
    EXPECT_EQ(scene_->childByName("branch"), branch);
    EXPECT_EQ(scene_->childByTag(8), nullptr);
    // A node that was given no tag reports -1.
    EXPECT_EQ(Node().tag(), -1);
    EXPECT_EQ(drawOrder(*scene_, {tex}).size(), 1u);
    // The sprite's own visible flag is untouched; hiding its parent is enough to keep it out of
    // the queue.
    branch->setVisible(false);
    EXPECT_TRUE(drawOrder(*scene_, {tex}).empty());
}

}  // namespace
