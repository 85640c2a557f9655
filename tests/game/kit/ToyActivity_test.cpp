// An activity made from the toolkit's rows alone, with one tool move of its own, played from start to Done;
// and the same activity added as a ninth row, which the level screen lists, a video unlocks and a tap starts.
// It is the template for a new activity: one class, one row.
#include <gtest/gtest.h>

#include "activities/ActivityTable.h"
#include "activities/kit/CheckMarks.h"
#include "activities/kit/HintHand.h"
#include "activities/kit/Layout.h"
#include "activities/kit/NodeArray.h"
#include "activities/kit/Steps.h"
#include "app/HostCallbacks.h"
#include "game/scenes/ShellTestKit.h"
#include "scene/Sprite.h"
#include "scenes/ActivityFrame.h"
#include "scenes/Level_Screen.h"
#include "scenes/Shell.h"
#include "widget/ScrollView.h"

namespace {

using engine::Vec2;
using kit::LayoutRow;

// The number of the activity's own entry move. A row carries it through kit::own, and the runner
// hands it back through onOwn.
enum { kShowDone = 1 };
// Step 1 brings the tool in and plays the voice; step 2 takes the tool out again and runs the
// activity's own move, which shows Done.
const std::vector<kit::StepRow> kSteps = {
    {1, {kit::in(1), kit::voice("wash with shower.mp3")}, 1, 1.0, 1.0},
    {2, {kit::out(1), kit::own(kShowDone)}, 0},
};
// The hand starts on the resting tool, waits half a second, then travels up to the height of the
// marks in one second, showing the rub the player should make.
const kit::HintPath kRub{.start = {320, 200}, .legs = {kit::wait(0.5), kit::moveTo(1.0, {320, 600})}};
constexpr Vec2 kToolRest{320, 200};
const LayoutRow kBackground{.name = "background", .file = "Spa_Bg.jpg", .at = {320, 568}};
// The tool starts at the waiting x with the y of kToolRest, so its way into the panel is purely
// sideways. The test finds the sprite by this name.
const LayoutRow kTool{.name = "panel_Tools[1]", .file = "Spa_Penal_tiem_3.png", .at = {kit::kToolWaitX, 200}};
const LayoutRow kHand{.name = "hint_Hand", .file = "Hand_Indigator.png", .at = kit::kParked, .rawAt = true};
const LayoutRow kBox{.name = "brush_Box", .file = "bubble.png", .at = kit::kParked, .rawAt = true};
constexpr Vec2 kMarks[] = {{200, 600}, {320, 620}, {440, 600}};

class ToyActivity : public ActivityFrame {
public:
    explicit ToyActivity(const ActivityRow& row)
        : ActivityFrame(row), steps(*this, kSteps, step, hint), marks(count, 3) {
        scene_State.add("step", step);
        scene_State.add("count", count);
        steps.onOwn = [this](const kit::EntryOp&) { showDone(); };
        steps.onHint = [this] { kit::showHint(*hand, hint == 1 ? kRub : kit::HintPath{.parked = true}); };
    }
    static std::unique_ptr<engine::Scene> createScene(const ActivityRow& row) {
        return shell::makeScene<ToyActivity>(row);
    }

protected:
    void addContent() override {
        kit::addSprite(*this, kBackground);
        tool = kit::addSprite(*this, kTool);
        hand = kit::addSprite(*this, kHand);
        box = kit::addSprite(*this, kBox);
        for (int i = 1; i <= 3; ++i) {
            const std::string name = kit::indexedName("check_Marks", i);
            marks.add(kit::addSprite(
                *this,
                {.name = name.c_str(), .file = "bubble.png", .at = kMarks[i - 1], .factor = 0.3f, .opacity = 0}));
        }
        steps.addTool(1, tool, kToolRest);
    }
    void begin() override { steps.start(1.0); }
    void touchBegan(Vec2 p) override { held = tool->boundingBox().containsPoint(p); }
    // The activity's one move of its own: the box follows the finger and counts the marks.
    void touchMoved(Vec2 p) override {
        if (!held) return;
        box->setPosition(p);
        if (marks.cover(*box)) {
            held = false;
            steps.finish();
        }
    }
    void touchEnded(Vec2) override { held = false; }

private:
    int step = 0, hint = 0, count = 0;
    bool held = false;
    engine::Sprite *tool = nullptr, *hand = nullptr, *box = nullptr;
    kit::StepRunner steps;
    kit::CheckMarks marks;
};

// Its row: the ninth level, on the first level's button image (the asset set has eight).
const ActivityRow kToyRow{.level = 9,
                          .className = "ToyActivity",
                          .title = "Toy",
                          .create = &ToyActivity::createScene,
                          .unlocksLevel = 10,
                          .completionDelay = 0.5,
                          .completionKey = "next_View",
                          .buttonImage = "Level_1.png"};

std::vector<ActivityRow> withToy() {
    std::vector<ActivityRow> rows = gameActivityRows();
    rows.push_back(kToyRow);
    return rows;
}

// From the toy's first frame: its entry, the rub across the marks, Done, and back to the level screen.
void playToDone(ShellWorld& world) {
    ASSERT_EQ(world.sceneClass(), "ToyActivity");
    world.effects();
    world.wait(1.0 + 0.5 + 1.0);
    EXPECT_TRUE(contains(world.effects(), "wash with shower.mp3")) << "the entry's voice, a second after it";
    EXPECT_EQ(world.node("panel_Tools[1]")->position(), (Vec2{320, 200})) << "the tool slid into the panel";
    EXPECT_LT(world.node("hint_Hand")->position().x, 1000) << "the hint hand shows";

    // Rub from the tool across the three marks.
    world.down({320, 200});
    world.frames(1);
    for (Vec2 p : {Vec2{200, 600}, Vec2{320, 620}, Vec2{440, 600}}) {
        world.director().queueTouch(engine::TouchPhase::Moved, p);
        world.frames(1);
    }
    world.up({440, 600});
    world.frames(1);
    EXPECT_EQ(world.intState("count"), 3);
    EXPECT_EQ(world.intState("step"), 2);
    auto* done = world.node("done_Button");
    EXPECT_FALSE(done->isVisible());
    world.wait(1.0);
    EXPECT_TRUE(done->isVisible()) << "the last step's entry shows Done";
    EXPECT_TRUE(contains(world.effects(), "particle 2.mp3"));
    world.wait(0.2);
    EXPECT_LT(world.node("panel_Tools[1]")->position().x, 0) << "the tool left the panel";

    world.tapNode(done);
    EXPECT_TRUE(world.store().getBool("Level_Lock_10")) << "Done unlocks what the row says";
    world.wait(0.5);
    EXPECT_EQ(world.sceneClass(), "Level_Screen");
}

TEST(ToyActivity, PlaysFromStartToDoneByTouches) {
    ShellWorld world([] { return ToyActivity::createScene(kToyRow); }, withToy());
    playToDone(world);
}

TEST(ToyActivity, ANinthRowIsListedUnlockedByAVideoAndPlayedToDone) {
    ShellWorld world([] { return Level_Screen::createScene(); }, withToy());
    auto* screen = world.layer<Level_Screen>();
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->levels(), 9) << "one button per row";
    engine::Sprite* button = screen->levelButton(9);
    EXPECT_EQ(world.node("level_Buttons[9]"), button);
    EXPECT_EQ(button->imageFile(), "Level_1.png");
    EXPECT_LT(button->opacity(), 255) << "a new level starts locked";
    EXPECT_TRUE(screen->videoBadge(9)->isVisible());

    // The list has run its intro and scrolled to level 1; the ninth level sits at the bottom.
    world.wait(1.6 + 1.1);
    screen->levelList()->setContentOffset({0, 0});
    world.tapNode(button);
    EXPECT_EQ(world.intState("video_Level"), 9);
    ASSERT_TRUE(invokeHostCallback("rewardAdShowDone", {}));
    world.frames(2);
    EXPECT_TRUE(world.store().getBool("Level_Lock_9"));
    EXPECT_EQ(button->opacity(), 255);
    EXPECT_FALSE(screen->videoBadge(9)->isVisible());

    world.tapNode(button);
    world.wait(0.6);
    playToDone(world);
}

}  // namespace
