/*
 * Places one slider on the fixture's layer and checks how its value answers program sets, range
 * changes and touches, and where the thumb and the filled part are drawn. A callback appends
 * reported values to a list, so a test can tell a report from silence. The layer's touch counters
 * show whether the slider kept a touch or let it through.
 */
#include "widget/Slider.h"

#include <gtest/gtest.h>

#include "render/RenderQueue.h"
#include "WidgetFixture.h"

using engine::Slider;
using engine::TouchPhase;

namespace {

// A 200 × 20 track (thumb 30 × 40) centred at (300, 500): the track runs from x 200 to 400.
class SliderTest : public WidgetFixture {
protected:
    // The base set-up must run first, because it creates the layer that receives the slider.
    void SetUp() override {
        WidgetFixture::SetUp();
        auto s = Slider::create("track.png", "filled.png", "thumb.png");
        s->setPosition(300, 500);
        s->setValueChangedCallback([this](Slider* sl) { reported.push_back(sl->value()); });
        slider = layer->addChild(std::move(s));
    }
    Slider* slider = nullptr;
    std::vector<float> reported;
};

TEST_F(SliderTest, ProgramSetValueIsReportedEvenWhenUnchanged) {
    slider->setValue(0);
    slider->setValue(0.25f);
    slider->setValue(0.25f);
    EXPECT_EQ(reported, (std::vector<float>{0, 0.25f, 0.25f}));
}

TEST_F(SliderTest, DragSetsTheValueFromTheThumbPlaceAndIsKeptFromTheLayer) {
    touch(TouchPhase::Began, 250, 505);  // a quarter along the track
    EXPECT_FLOAT_EQ(slider->value(), 0.25f);
    touch(TouchPhase::Moved, 350, 480);
    EXPECT_FLOAT_EQ(slider->value(), 0.75f);
    touch(TouchPhase::Moved, 900, 480);  // past the end
    EXPECT_FLOAT_EQ(slider->value(), 1.0f);
    touch(TouchPhase::Ended, 900, 480);
    // At least three, because the end of the touch may or may not report once more.
    ASSERT_GE(reported.size(), 3u);
    EXPECT_FLOAT_EQ(reported[0], 0.25f);
    EXPECT_FLOAT_EQ(reported[1], 0.75f);
    EXPECT_EQ(layerBegan, 0);
    EXPECT_EQ(layerEnded, 0);
    // The thumb position is in the slider's own units, so the full track gives 200, not screen x
    // 400.
    EXPECT_FLOAT_EQ(slider->thumbPosition().x, 200);
}

// At value 0 the thumb spans x 185 to 215 and y 480 to 520, so both taps miss it as well as the
// track.
TEST_F(SliderTest, TouchAwayFromTrackAndThumbIsNotTaken) {
    tap(300, 560);
    tap(150, 500);
    EXPECT_TRUE(reported.empty());
    EXPECT_EQ(layerBegan, 2);
}

TEST_F(SliderTest, AllowedRangeLimitsProgramAndDrag) {
    slider->setMaximumValue(10);
    slider->setMinimumValue(0);
    slider->setMinimumAllowedValue(2);
    slider->setMaximumAllowedValue(6);
    slider->setValue(9);
    EXPECT_FLOAT_EQ(slider->value(), 6);
    slider->setValue(-3);
    EXPECT_FLOAT_EQ(slider->value(), 2);
    // The value is held at 6, and the thumb then stands at 6 / 10 × 200 = 120.
    touch(TouchPhase::Began, 390, 500);  // 9.5 along the range
    EXPECT_FLOAT_EQ(slider->value(), 6);
    // The thumb shows the value over the whole range, not the allowed part.
    EXPECT_FLOAT_EQ(slider->thumbPosition().x, 120);
}

TEST_F(SliderTest, NarrowingTheRangePullsTheValueIn) {
    slider->setValue(0.8f);
    // Drops the report of 0.8, so the list holds just what the range changes cause.
    reported.clear();
    slider->setMaximumValue(0.5f);
    EXPECT_FLOAT_EQ(slider->value(), 0.5f);
    EXPECT_EQ(reported, std::vector<float>{0.5f});
    slider->setMaximumValue(0.9f);  // the value stays where it is
    EXPECT_EQ(reported.size(), 1u);
}

TEST_F(SliderTest, TurnedSliderFollowsTheFingerAlongItsTrack) {
    slider->setRotation(-90);  // counter-clockwise: the track runs upwards from y 400 to 600
    // 150 of the 200 units up from y 400 give 0.75.
    touch(TouchPhase::Began, 300, 550);
    EXPECT_NEAR(slider->value(), 0.75f, 1e-4);
}

TEST_F(SliderTest, CollapsedOrDisabledSliderTakesNothing) {
    slider->setScale(0);
    tap(300, 500);
    // The scale is restored so that being disabled is the one reason the second tap is not taken.
    slider->setScale(1);
    slider->setEnabled(false);
    tap(300, 500);
    EXPECT_TRUE(reported.empty());
    EXPECT_EQ(layerBegan, 2);
}

TEST_F(SliderTest, FilledPartEndsAtTheThumb) {
    slider->setValue(0.5f);
    engine::RenderQueue queue;
    slider->visit(queue, engine::Affine::identity(), 255);
    ASSERT_EQ(queue.commands().size(), 3u);
    const auto& fill = queue.commands()[1].quad;
    EXPECT_FLOAT_EQ(fill[0].pos.x, 200);
    EXPECT_FLOAT_EQ(fill[1].pos.x, 300);
    // The fill is cut at half its image rather than squeezed into half the width.
    EXPECT_FLOAT_EQ(fill[1].u, 0.5f);
    const auto& thumb = queue.commands()[2].quad;
    EXPECT_FLOAT_EQ((thumb[0].pos.x + thumb[1].pos.x) / 2, 300);
}

}  // namespace
