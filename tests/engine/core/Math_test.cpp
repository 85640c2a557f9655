/*
 * Checks affine transforms and rectangles with small numbers that can be worked out by hand.
 */
#include "core/Math.h"

#include <gtest/gtest.h>

namespace {

using namespace engine;

TEST(Affine, ComposeAppliesTheRightOperandFirst) {
    const Affine scale{2, 0, 0, 3, 0, 0};
    const Affine move{1, 0, 0, 1, 10, 20};
    // The point (1, 1) is scaled to (2, 3) and then moved to (12, 23). In the other order it is
    // moved to (11, 21) first and scaled to (22, 63).
    EXPECT_EQ((move * scale).apply({1, 1}), Vec2(12, 23));
    EXPECT_EQ((scale * move).apply({1, 1}), Vec2(22, 63));
}

TEST(Affine, InverseUndoesAndSingularFallsBackToIdentity) {
    const Affine m{0.5f, -0.8f, 1.2f, 0.3f, 7, -4};
    const Vec2 p = m.inverse().apply(m.apply({13, -5}));
    EXPECT_NEAR(p.x, 13, 1e-4);
    EXPECT_NEAR(p.y, -5, 1e-4);
    const Affine flat{1, 2, 2, 4, 5, 5};  // determinant 0
    EXPECT_EQ(flat.inverse().apply({3, 4}), Vec2(3, 4));
}

TEST(Affine, BoxAroundATurnedRectangle) {
    const Affine turn{0, -1, 1, 0, 0, 0};  // a quarter turn clockwise
    // The corner (100, 50) lands on (50, -100), so width and height swap and the box extends below
    // zero.
    EXPECT_EQ(turn.applyToRect({0, 0, 100, 50}), Rect(0, -100, 50, 100));
}

TEST(Rect, EdgesCountAsInsideAndTouchingRectsIntersect) {
    const Rect r{0, 0, 10, 10};
    const std::pair<Vec2, bool> points[] = {
        {{0, 0}, true}, {{10, 10}, true}, {{5, 10}, true}, {{10.01f, 5}, false}, {{-0.01f, 5}, false}};
    for (auto [p, inside] : points) EXPECT_EQ(r.containsPoint(p), inside) << p.x << "," << p.y;
    EXPECT_TRUE(r.intersectsRect({10, 10, 5, 5}));
    // A gap of half a unit in x is enough to separate them, even though the y ranges overlap.
    EXPECT_FALSE(r.intersectsRect({10.5f, 0, 5, 5}));
    EXPECT_TRUE(r.intersectsRect({2, 2, 1, 1}));  // inside
}

}  // namespace
