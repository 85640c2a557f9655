// Wiping and falling drops, on the virtual clock.
#include <gtest/gtest.h>

#include "activities/kit/CheckMarks.h"
#include "activities/kit/WaterDrops.h"
#include "game/scenes/ShellTestKit.h"
#include "scene/Sprite.h"

namespace {

using engine::Sprite;

// Two drops with their homes far apart, under a plain layer of the running scene.
struct DropField {
    // Puts each drop exactly on its home, at x 100 and x 500, and the box on the first one, so
    // that a wipe or a cover reaches that place only until a test moves the box. A ShellWorld with
    // a running scene must exist before this is built.
    DropField() {
        auto* scene = ShellWorld::director().runningScene();
        layer = scene->addChild(engine::Layer::create());
        for (float x : {100.0f, 500.0f}) {
            Sprite* home = layer->addChild(Sprite::create("bubble.png"));
            home->setPosition({x, 500});
            Sprite* drop = layer->addChild(Sprite::create("drop.png"));
            drop->setPosition({x, 500});
            drops.add(drop, home);
            dropSprites.push_back(drop);
            homes.push_back(home);
        }
        box = layer->addChild(Sprite::create("bubble.png"));
        box->setPosition({100, 500});
    }
    engine::Layer* layer = nullptr;
    // Bound to the running scene by its initialiser, so it is ready before the constructor's body
    // adds the drops.
    kit::WaterDrops drops{*ShellWorld::director().runningScene()};
    std::vector<Sprite*> dropSprites;
    std::vector<Sprite*> homes;
    Sprite* box = nullptr;
};

TEST(WaterDropsTest, AWipeRuleFinishesADropBelowItsMarkAndOtherwiseLowersIt) {
    struct Case {
        kit::WipeRule rule;
        int opacity;
        int passesToWipe;
    };
    // The henna wipes in tens and takes anything below 11; the face spa dries in threes down to 0.
    const Case cases[] = {{{11, 10}, 11, 2}, {{11, 10}, 10, 1}, {{11, 10}, 255, 26}, {{1, 3}, 3, 2}, {{1, 3}, 2, 2}};
    // In a rule the first number is the mark and the second the amount per pass. With {11, 10},
    // opacity 11 is not below the mark and falls to 1, and the second pass takes it. From 255, 25
    // passes lead to 5 and the 26th takes it. With {1, 3}, opacity 2 must stop at 0 rather than
    // wrap, and the next pass takes it.
    for (const Case& c : cases) {
        ShellWorld world;
        DropField field;
        field.dropSprites[0]->setOpacity(c.opacity);
        field.dropSprites[1]->setOpacity(c.opacity);
        int passes = 0, wiped = 0;
        // The longest case needs 26 passes, so the limit of 100 only keeps a drop that never
        // finishes from hanging the test.
        while (wiped == 0 && passes < 100) {
            wiped = field.drops.wipe(*field.box, c.rule);
            ++passes;
        }
        EXPECT_EQ(passes, c.passesToWipe) << "from " << c.opacity;
        EXPECT_EQ(wiped, 1) << "only the drop under the box";
        EXPECT_EQ(field.dropSprites[0]->tag(), kit::kDoneTag);
        EXPECT_EQ(field.dropSprites[0]->opacity(), 0);
        EXPECT_EQ(field.dropSprites[1]->opacity(), c.opacity) << "the far drop is untouched";
        EXPECT_EQ(field.drops.wipe(*field.box, c.rule), 0) << "a wiped drop stays wiped";
    }
}

TEST(WaterDropsTest, WashFadesEveryDropInAndTheFallingStartsAfterItsDelay) {
    ShellWorld world;
    DropField field;
    field.dropSprites[0]->setPosition({100, 200});  // caught mid-fall
    // The fade lasts one second: partly in after 0.5, and full at 1.05.
    field.drops.wash(1.0);
    field.drops.startFalling(1.0);
    world.wait(0.5);
    for (Sprite* d : field.dropSprites) EXPECT_GT(d->opacity(), 0);
    EXPECT_EQ(field.dropSprites[0]->position(), (engine::Vec2{100, 500})) << "put back on its home";
    world.wait(0.55);
    for (Sprite* d : field.dropSprites) EXPECT_EQ(d->opacity(), 255);
    // After the first delay one drop is falling: it is below its home, and back home half a second later.
    world.wait(0.1);
    // Adds one for each drop that has left its home height, so 1 means that the drops do not fall
    // together.
    int below = 0;
    for (Sprite* d : field.dropSprites) below += d->position().y < 500;
    EXPECT_EQ(below, 1);
    // Stopping keeps new drops from falling; the one on its way still gets home, and 0.6 seconds
    // outlast its half second.
    field.drops.stopFalling();
    world.wait(0.6);
    for (Sprite* d : field.dropSprites) EXPECT_EQ(d->position().y, 500) << "every drop home once the timer stops";
}

TEST(CheckMarksTest, EachMarkCountsOnceAndTheThresholdIsTheCountThatFinishes) {
    ShellWorld world;
    DropField field;  // its homes serve as marks
    int count = 0;
    // The marks write to the test's own count, so it can be read directly. Two covered marks
    // finish.
    kit::CheckMarks marks(count, 2);
    for (Sprite* home : field.homes) marks.add(home);
    EXPECT_FALSE(marks.cover(*field.box));
    EXPECT_FALSE(marks.cover(*field.box)) << "the same mark again does not count";
    EXPECT_EQ(count, 1);
    field.box->setPosition({500, 500});
    EXPECT_TRUE(marks.cover(*field.box));
    marks.reset();
    EXPECT_EQ(count, 0);
    // The box still lies on the second home, which had been counted before the reset. It counts
    // again as the first of two, so the result is false.
    EXPECT_FALSE(marks.cover(*field.box)) << "reset marks count again";
    EXPECT_EQ(count, 1);
}

}  // namespace
