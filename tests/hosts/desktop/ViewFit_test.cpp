// A window of any shape shows the portrait game undistorted, and a click lands on the same design point.
#include <gtest/gtest.h>

#include "desktop/ViewFit.h"

namespace {

constexpr engine::Size kDesign{640, 1136};

TEST(ViewFit, AnyWindowShapeKeepsTheDesignShapeAndMapsClicksThroughIt) {
    struct Case {
        engine::Size window, pixels;  // window units and drawable pixels (a 2x screen doubles them)
        desktop::PixelRect game;
    };
    const Case cases[] = {
        {{320, 568}, {320, 568}, {0, 0, 320, 568}},       // the design's own shape
        {{1000, 568}, {1000, 568}, {340, 0, 320, 568}},   // wide: bars left and right
        {{320, 1000}, {320, 1000}, {0, 216, 320, 568}},   // tall: bars above and below
        {{500, 500}, {1000, 1000}, {218, 0, 563, 1000}},  // a 2x screen: pixels, not window units
    };
    const engine::Vec2 designPoints[] = {{0, 0}, {320, 568}, {600, 1100}, {40, 900}};
    for (const auto& c : cases) {
        const desktop::PixelRect fit = desktop::fitDesign(c.pixels, kDesign);
        EXPECT_EQ(fit, c.game) << c.window.width << "x" << c.window.height;
        EXPECT_NEAR(double(fit.width) / fit.height, 640.0 / 1136.0, 0.005) << "undistorted";
        for (const engine::Vec2 d : designPoints) {
            // Where the design point is drawn, in window units, from the top-left corner.
            const float unitsPerPixel = c.window.width / c.pixels.width;
            const engine::Vec2 window{(float(fit.x) + d.x / 640 * float(fit.width)) * unitsPerPixel,
                                      (float(fit.y) + (1 - d.y / 1136) * float(fit.height)) * unitsPerPixel};
            const engine::Vec2 back = desktop::windowToDesign(window, c.window, c.pixels, kDesign);
            EXPECT_NEAR(back.x, d.x, 0.01) << c.window.width << "x" << c.window.height;
            EXPECT_NEAR(back.y, d.y, 0.01) << c.window.width << "x" << c.window.height;
        }
    }
    // A click on a bar is outside the design space.
    const engine::Vec2 bar = desktop::windowToDesign({10, 300}, {1000, 568}, {1000, 568}, kDesign);
    EXPECT_LT(bar.x, 0);
    EXPECT_EQ(desktop::fitDesign({0, 0}, kDesign), desktop::PixelRect{});
}

}  // namespace
