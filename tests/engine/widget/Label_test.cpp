/*
 * Checks that labels find a font, render their text into a texture and draw it as one tinted quad.
 * Families are looked up by name with a fallback, while an explicit font file that is missing
 * leaves the label empty. The captured log shows how often each problem is reported. The size
 * tests need DejaVu Sans installed.
 */
#include "widget/Label.h"

#include <gtest/gtest.h>

#include "WidgetFixture.h"
#include "platform/Log.h"
#include "render/RenderQueue.h"
#include "widget/FontLookup.h"
#include "widget/TextRender.h"

using engine::Label;

namespace {

using LabelTest = WidgetFixture;

TEST_F(LabelTest, UninstalledFontFallsBackWithOneLogLine) {
    engine::LogCapture log;
    auto label = Label::create("FULL AD LOADING...", "Arial Rounded MT Bold", 50);
    ASSERT_FALSE(label->fontFile().empty());
    // Stops the test if there is no line, since the next check reads the first one.
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("Arial Rounded MT Bold"), std::string::npos);
    ASSERT_TRUE(label->texture());
    // A line of 18 glyphs at 50 px: far wider than tall, about a line high.
    EXPECT_GT(label->contentSize().width, 300);
    EXPECT_GE(label->contentSize().height, 50);
    EXPECT_LT(label->contentSize().height, 100);
}

TEST_F(LabelTest, AnUninstalledFontIsReportedOncePerFamilyNotPerLabel) {
    engine::LogCapture log;
    for (int i = 0; i < 3; ++i) {
        // Both labels die at the end of each pass, yet later passes log nothing: the record of
        // reported families outlives the labels.
        auto a = Label::create("one", "Nonexistent Family One", 20);
        auto b = Label::create("two", "Nonexistent Family Two", 20);
        EXPECT_FALSE(a->fontFile().empty());
    }
    ASSERT_EQ(log.lines().size(), 2u);
    EXPECT_NE(log.lines()[0].find("Nonexistent Family One"), std::string::npos);
    EXPECT_NE(log.lines()[1].find("Nonexistent Family Two"), std::string::npos);
}

TEST_F(LabelTest, InstalledFontNeedsNoLogLine) {
    engine::LogCapture log;
    auto label = Label::create("A", "DejaVu Sans", 20);
    EXPECT_TRUE(log.lines().empty());
    EXPECT_NE(label->fontFile().find("DejaVuSans"), std::string::npos);
}

TEST_F(LabelTest, SetStringRendersAgainAndSizeFollowsText) {
    auto label = Label::create("ab", "DejaVu Sans", 30);
    const float shortWidth = label->contentSize().width;
    label->setString("abababab");
    // Four times the letters need only be more than three times as wide, which leaves room for
    // margins that do not grow with the text. The size is read with no frame in between, so the
    // setter must have rendered already.
    EXPECT_GT(label->contentSize().width, 3 * shortWidth);
    label->setFontSize(60);
    EXPECT_GT(label->contentSize().height, 60);
}

TEST_F(LabelTest, TextHasInkAndIsDrawnInItsColourAndOpacity) {
    engine::TextBitmap bitmap;
    ASSERT_TRUE(engine::renderText(engine::findFontFile("DejaVu Sans"), 40, "Hi", bitmap));
    int inked = 0;
    // Counts the pixels that are more than half covered; a bitmap of the right size but without
    // glyphs would give 0.
    for (uint8_t a : bitmap.alpha) inked += a > 128;
    EXPECT_GT(inked, 50);

    auto label = Label::create("Hi", "DejaVu Sans", 40);
    label->setColor({0, 255, 0});
    label->setOpacity(128);
    engine::RenderQueue queue;
    label->visit(queue, engine::Affine::identity(), 255);
    ASSERT_EQ(queue.commands().size(), 1u);
    const engine::Color4B c = queue.commands()[0].quad[0].color;
    // Green is premultiplied by the opacity: 255 × 128 / 255 = 128.
    EXPECT_EQ(c, (engine::Color4B{0, 128, 0, 128}));
}

TEST_F(LabelTest, MissingFontFileGivesAnEmptyLabelAndOneLogLine) {
    engine::LogCapture log;
    auto label = Label::createWithFontFile("x", "/no/such/font.ttf", 20);
    EXPECT_FALSE(label->texture());
    EXPECT_EQ(label->contentSize(), engine::Size());
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("/no/such/font.ttf"), std::string::npos);
    // A new text must neither bring a quad nor repeat the log line.
    label->setString("still nothing");
    engine::RenderQueue queue;
    label->visit(queue, engine::Affine::identity(), 255);
    EXPECT_TRUE(queue.empty());
    EXPECT_EQ(log.lines().size(), 1u);
}

}  // namespace
