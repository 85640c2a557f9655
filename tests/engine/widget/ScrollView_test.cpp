/*
 * Tests scrolling by set offsets, animations and drags, and the clipping of what is drawn. The
 * offset is where the content's lower left corner lies in the view, so for content larger than the
 * view it runs from view size minus content size up to zero. Touches and animations go through the
 * director, and each touch takes one frame, which also moves a running animation on. The last test
 * calls clipQuad directly, without a view.
 */
#include "widget/ScrollView.h"

#include <gtest/gtest.h>

#include "render/RenderQueue.h"
#include "scene/Sprite.h"
#include "widget/QuadClip.h"
#include "WidgetFixture.h"

using engine::Rect;
using engine::ScrollView;
using engine::TouchPhase;
using engine::Vec2;

namespace {

// A 200 × 300 view at (100, 100) onto content 200 × 1000 (vertical) or 800 × 300 (horizontal).
class ScrollViewTest : public WidgetFixture {
protected:
    // The layer owns the view and the pointer returned is only borrowed. Offsets run from 300 -
    // 1000 = -700 to 0 vertically, and from 200 - 800 = -600 to 0 horizontally.
    ScrollView* make(ScrollView::Direction dir) {
        auto v = ScrollView::create({200, 300});
        v->setDirection(dir);
        v->setContentSize(dir == ScrollView::Direction::Vertical ? engine::Size(200, 1000) : engine::Size(800, 300));
        v->setPosition(100, 100);
        return layer->addChild(std::move(v));
    }
};

TEST_F(ScrollViewTest, OffsetsAreClampedToTheContent) {
    ScrollView* v = make(ScrollView::Direction::Vertical);
    struct Case {
        Vec2 asked, kept;
    };
    const Case cases[] = {
        {{0, 0}, {0, 0}},        {{0, -700}, {0, -700}},  // top of the content in view
        {{0, -900}, {0, -700}},                           // past the top
        {{0, 50}, {0, 0}},                                // past the bottom
        {{30, -100}, {0, -100}},                          // sideways: the content is as wide as the view
    };
    for (const Case& c : cases) {
        v->setContentOffset(c.asked);
        EXPECT_EQ(v->contentOffset(), c.kept) << c.asked.x << ", " << c.asked.y;
    }
}

TEST_F(ScrollViewTest, ContentShorterThanTheViewSitsAtTheTop) {
    ScrollView* v = make(ScrollView::Direction::Vertical);
    v->setContentSize({200, 100});
    v->setContentOffset({0, -50});
    // The content is 200 shorter than the view, so it is raised by 300 - 100 = 200 to bring its
    // top to the view's top. This is the one case here where the offset is positive.
    EXPECT_EQ(v->contentOffset(), Vec2(0, 200));
}

TEST_F(ScrollViewTest, AnimatedOffsetArrivesOnTheLastFrameOfItsDuration) {
    ScrollView* v = make(ScrollView::Direction::Vertical);
    v->setContentOffset({0, -700}, 1.0);
    EXPECT_EQ(v->contentOffset(), Vec2(0, 0));  // nothing moves before the next frame
    frames(30);
    EXPECT_NEAR(v->contentOffset().y, -350, 0.01);
    // 59 of 60 frames have passed, which puts a steady movement at about -688, still short of the
    // target.
    frames(29);
    EXPECT_GT(v->contentOffset().y, -700);
    frames(1);
    EXPECT_FLOAT_EQ(v->contentOffset().y, -700);
}

TEST_F(ScrollViewTest, AnimatedTargetIsClampedAndASetAtOnceStopsIt) {
    ScrollView* v = make(ScrollView::Direction::Vertical);
    v->setContentOffset({0, -5000}, 0.5);
    frames(30);
    EXPECT_FLOAT_EQ(v->contentOffset().y, -700);
    v->setContentOffset({0, -100}, 1.0);
    frames(10);
    v->setContentOffset({0, -20});
    // Long enough for the dropped animation to have finished at -100, so staying at -20 shows that
    // it no longer runs.
    frames(60);
    EXPECT_EQ(v->contentOffset(), Vec2(0, -20));
}

TEST_F(ScrollViewTest, DragMovesAlongItsDirectionOnlyAndLetsTheLayerSeeTheTouch) {
    ScrollView* v = make(ScrollView::Direction::Vertical);
    v->setContentOffset({0, -300});
    touch(TouchPhase::Began, 200, 250);
    touch(TouchPhase::Moved, 230, 200);
    // The finger went down by 50, so -300 becomes -350. Its 30 to the right is ignored in a
    // vertical view.
    EXPECT_EQ(v->contentOffset(), Vec2(0, -350));
    EXPECT_TRUE(v->isDragging());
    // Another 600 down would give -950, which is held at -700.
    touch(TouchPhase::Moved, 230, -400);  // far past the bottom of the content
    EXPECT_EQ(v->contentOffset(), Vec2(0, -700));
    touch(TouchPhase::Ended, 230, -400);
    EXPECT_FALSE(v->isDragging());
    // The layer's own listener heard the touch too, so a drag doesn't swallow it.
    EXPECT_EQ(layerBegan, 1);
    EXPECT_EQ(layerEnded, 1);
}

TEST_F(ScrollViewTest, HorizontalDragFollowsAScaledView) {
    ScrollView* v = make(ScrollView::Direction::Horizontal);
    v->setScale(2);  // anchor (0, 0): the view covers (100, 100) to (500, 700)
    touch(TouchPhase::Began, 400, 300);
    touch(TouchPhase::Moved, 300, 320);
    EXPECT_EQ(v->contentOffset(), Vec2(-50, 0));  // 100 screen units are 50 of the view's
}

TEST_F(ScrollViewTest, DraggingOffOrOutsideTheViewLeavesTheOffset) {
    ScrollView* v = make(ScrollView::Direction::Vertical);
    v->setContentOffset({0, -300});
    v->setTouchEnabled(false);
    // This point is inside the view, so only the switch keeps the drag from starting. The second
    // touch is the reverse: the switch is on, but the finger starts outside.
    touch(TouchPhase::Began, 200, 250);
    touch(TouchPhase::Moved, 200, 150);
    touch(TouchPhase::Ended, 200, 150);
    v->setTouchEnabled(true);
    touch(TouchPhase::Began, 50, 250);  // beside the view
    touch(TouchPhase::Moved, 50, 150);
    touch(TouchPhase::Ended, 50, 150);
    EXPECT_EQ(v->contentOffset(), Vec2(0, -300));
    EXPECT_EQ(layerBegan, 2);
}

// The global switch going off mid-drag (a popup button pressed over the list) ends the drag: the view
// follows the next finger.
TEST_F(ScrollViewTest, DragCutOffByTheGlobalSwitchLeavesTheViewFreeForTheNextFinger) {
    ScrollView* v = make(ScrollView::Direction::Vertical);
    v->setContentOffset({0, -300});
    auto& events = engine::Director::get().dispatcher();
    touch(TouchPhase::Began, 200, 250);
    events.setTouchEnabled(false);
    // No frame runs in between: switching touches off must end the drag at once.
    EXPECT_FALSE(v->isDragging());
    // The finger lifts while touches are off, so the view can't count on hearing this event to end
    // its drag.
    touch(TouchPhase::Ended, 200, 250);
    events.setTouchEnabled(true);
    touch(TouchPhase::Began, 200, 250);
    touch(TouchPhase::Moved, 200, 200);
    touch(TouchPhase::Ended, 200, 200);
    EXPECT_EQ(v->contentOffset(), Vec2(0, -350));
}

TEST_F(ScrollViewTest, DragStopsARunningAnimation) {
    ScrollView* v = make(ScrollView::Direction::Vertical);
    v->setContentOffset({0, -700}, 1.0);
    frames(30);
    touch(TouchPhase::Began, 200, 250);
    touch(TouchPhase::Moved, 200, 260);
    const Vec2 held = v->contentOffset();
    // The animation had about half a second left, so 60 frames would have carried it to -700 if
    // the drag had merely paused it.
    frames(60);
    EXPECT_EQ(v->contentOffset(), held);
}

TEST_F(ScrollViewTest, DrawingIsClippedToTheView) {
    ScrollView* v = make(ScrollView::Direction::Vertical);
    // 100 × 50 buttons at content y = 25 (fully in view), 300 (straddles the top) and 900 (far above).
    for (float y : {25.0f, 300.0f, 900.0f}) {
        // The sprite is placed by its centre, so y = 300 in the content is 400 in the world,
        // exactly on the view's top edge.
        auto s = engine::Sprite::create("button.png");
        s->setPosition(100, y);
        v->addContent(std::move(s));
    }
    engine::RenderQueue queue;
    v->visit(queue, engine::Affine::identity(), 255);
    // The button far above gives no command at all, and the one on the edge gives a cut one.
    ASSERT_EQ(queue.commands().size(), 2u);
    const auto& cut = queue.commands()[1].quad;  // world y 375..425 cut at the view's top, 400
    EXPECT_FLOAT_EQ(cut[2].pos.y, 400);
    EXPECT_FLOAT_EQ(cut[0].pos.y, 375);
    // Half the image remains: its lower half, v from 0.5 to 1.
    EXPECT_NEAR(cut[2].v, 0.5f, 1e-5);
    EXPECT_NEAR(cut[0].v, 1.0f, 1e-5);
}

TEST(QuadClip, KeepsAndCutsByTheWindow) {
    // Corners go lower left, lower right, upper left, upper right. u grows to the right, while v
    // is 1 at the bottom and 0 at the top.
    auto quad = [](float x0, float y0, float x1, float y1) {
        engine::QuadCommand c;
        c.quad[0] = {{x0, y0}, 0, 1, {}};
        c.quad[1] = {{x1, y0}, 1, 1, {}};
        c.quad[2] = {{x0, y1}, 0, 0, {}};
        c.quad[3] = {{x1, y1}, 1, 0, {}};
        return c;
    };
    const Rect window(0, 0, 100, 100);
    auto inside = quad(10, 10, 20, 20);
    EXPECT_TRUE(engine::clipQuad(inside, window));
    EXPECT_FLOAT_EQ(inside.quad[3].pos.x, 20);
    auto outside = quad(150, 10, 160, 20);
    // False means that nothing of the quad is left to draw. When it returns true, the quad has
    // been cut in place.
    EXPECT_FALSE(engine::clipQuad(outside, window));
    auto left = quad(-50, 10, 50, 20);
    EXPECT_TRUE(engine::clipQuad(left, window));
    EXPECT_FLOAT_EQ(left.quad[0].pos.x, 0);
    // Half the width, from -50 to 0, is cut away, so the left edge now starts at the middle of the
    // image.
    EXPECT_FLOAT_EQ(left.quad[0].u, 0.5f);
    EXPECT_FLOAT_EQ(left.quad[1].u, 1.0f);
    // Turned a quarter (corners rotated): still along the axes, still cut exactly.
    engine::QuadCommand turned = quad(-50, 10, 50, 20);
    // Swapping the places of corners 1 and 2 makes u run along y and v along x, so a cut in x must
    // now change v. The y values stay 10 and 20, as the window cuts nothing there.
    turned.quad[1].pos = {-50, 20};
    turned.quad[2].pos = {50, 10};
    EXPECT_TRUE(engine::clipQuad(turned, window));
    for (const auto& vtx : turned.quad) EXPECT_GE(vtx.pos.x, 0);
    EXPECT_FLOAT_EQ(turned.quad[0].pos.y, 10);
    EXPECT_FLOAT_EQ(turned.quad[1].pos.y, 20);
}

}  // namespace
