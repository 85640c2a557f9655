/*
 * Drives engine actions on nodes of a running scene, frame by frame, and checks the exact frame or
 * value each one reaches. A frame is 1/60 s, so durations translate straight into frame numbers:
 * 0.5 s ends on frame 30. Sequences usually finish with a recording callback, and the recorded
 * frames are compared with the expected list. The easing curves are checked apart from this, as
 * plain functions without a scene.
 */
#include "action/Action.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/Log.h"
#include "engine/scene/SceneTestSupport.h"

namespace {

using namespace enginetest;
using namespace engine::actions;

class ActionTest : public EngineTest {
protected:
    // Made on first use and owned by the scene; node_ only borrows it. The first call therefore
    // also fixes when the node joins the scene.
    Node* node() {
        if (!node_) node_ = scene_->addChild(Node::create());
        return node_;
    }
    // Records the frame of each call.
    ActionPtr mark() {
        return callback([this] { frames.push_back(director().frameCount()); });
    }
    // In call order, one entry per call, so a callback that fired twice or in the wrong frame
    // shows up in the comparison.
    std::vector<uint64_t> frames;
    Node* node_ = nullptr;
};

TEST_F(ActionTest, DelayThenCallbackFiresOnFrameSixty) {
    node()->runAction(seq(delay(1.0), mark()));
    EXPECT_EQ(node()->numberOfRunningActions(), 1);
    // Runs well past frame 60, so that a second firing would be caught as well.
    runUntilFrame(120);
    EXPECT_EQ(frames, (std::vector<uint64_t>{60}));
    EXPECT_EQ(node()->numberOfRunningActions(), 0);
}

TEST_F(ActionTest, ActionStartedDuringAFrameFirstAdvancesInTheNext) {
    // Started by an action of a node stepped earlier in the same frame, and by a timer.
    Node* later = scene_->addChild(Node::create());
    // This call creates the node, after `later` was added; the lower z order is what has it
    // stepped first.
    node()->setLocalZOrder(-1);
    node()->runAction(seq(delay(0.5), callback([&] { later->runAction(seq(delay(0.5), mark())); })));
    node()->scheduleOnce([this] { node()->runAction(seq(delay(1.0), mark())); }, 0.5, "start");
    runUntilFrame(100);
    // The half-second delay gives 30 + 30 = 60 and the one-second delay 30 + 60 = 90. Had either
    // action also been advanced in frame 30, it would have fired a frame early.
    EXPECT_EQ(frames, (std::vector<uint64_t>{60, 90}));  // both started in frame 30
}

TEST_F(ActionTest, LeftoverTimeCarriesIntoTheNextPart) {
    node()->runAction(seq(delay(0.51), moveTo(1.0, {100, 0})));
    runUntilFrame(31);  // the delay ends 1/150 s into frame 31
    EXPECT_NEAR(node()->position().x, 100 * (31.0 / 60 - 0.51), 1e-3);
    // Delay and move together last 1.51 s, or 90.6 frames, so 91 is the first frame on which the
    // move is complete.
    runUntilFrame(91);
    EXPECT_NEAR(node()->position().x, 100, 1e-4);
}

TEST_F(ActionTest, InstantPartsAtTheEndOfAnIntervalRunInTheSameFrame) {
    Vec2 seen;
    node()->runAction(seq(moveTo(0.5, {30, 40}), callback([&] { seen = node()->position(); }), hide(), mark()));
    runUntilFrame(29);
    EXPECT_TRUE(frames.empty());
    runUntilFrame(30);
    EXPECT_EQ(frames, (std::vector<uint64_t>{30}));
    // The callback must see the finished move, so the end position is applied before the next part
    // starts.
    EXPECT_EQ(seen, Vec2(30, 40));
    EXPECT_FALSE(node()->isVisible());
}

TEST_F(ActionTest, RepeatRunsFreshCopiesThenEnds) {
    node()->runAction(repeat(seq(delay(0.25), moveBy(0, {1, 0}), mark()), 3));
    runUntilFrame(100);
    EXPECT_EQ(frames, (std::vector<uint64_t>{15, 30, 45}));
    // Each pass moves by 1 from wherever the node stands, and the zero-length move applies its
    // whole offset at once.
    EXPECT_EQ(node()->position(), Vec2(3, 0));
    EXPECT_EQ(node()->numberOfRunningActions(), 0);
}

// An action without duration uses up no time, so repeating it for as long as time is left would
// never return; one pass per frame is the rule.
TEST_F(ActionTest, RepeatForeverOfAnInstantRunsOncePerFrame) {
    node()->runAction(repeatForever(mark()));
    runUntilFrame(3);
    EXPECT_EQ(frames, (std::vector<uint64_t>{1, 2, 3}));
    EXPECT_EQ(node()->numberOfRunningActions(), 1);
}

TEST_F(ActionTest, StopAllActionsFromInsideItsOwnCallbackIsImmediate) {
    int calls = 0;
    node()->runAction(repeatForever(seq(delay(0.1), callback([&] {
                                            if (++calls == 2) node()->stopAllActions();
                                        }),
                                        rotateBy(0, 5))));
    // A second, unrelated action, to show that the stop reaches more than the sequence that called
    // it.
    node()->runAction(moveTo(10, {0, 500}));
    runUntilFrame(12);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(node()->numberOfRunningActions(), 0);
    EXPECT_EQ(node()->rotation(), 5);  // the turn after the stopping callback never ran
    // Compared with itself later instead of a fixed number, so the test does not depend on whether
    // this move still got its step in frame 12.
    const float y = node()->position().y;
    runUntilFrame(100);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(node()->position().y, y);
}

TEST_F(ActionTest, ActionStartedAfterStopInsideACallbackSurvives) {
    node()->runAction(seq(delay(0.1), callback([&] {
                              node()->stopAllActions();
                              node()->runAction(seq(delay(0.1), mark()));
                          })));
    runUntilFrame(60);
    // The stop comes on frame 6; the new action first advances on frame 7 and its six frames end
    // on 12.
    EXPECT_EQ(frames, (std::vector<uint64_t>{12}));
}

TEST_F(ActionTest, StopByTagAndStopOne) {
    // The raw pointer is only a handle for stopAction below; the node owns the action.
    Action* a = node()->runAction(moveTo(1, {60, 0}));
    ActionPtr tagged = fadeTo(1, 0);
    tagged->setTag(4);
    node()->runAction(std::move(tagged));
    node()->runAction(rotateBy(1, 60));
    runUntilFrame(30);
    node()->stopActionByTag(4);
    node()->stopAction(a);
    EXPECT_EQ(node()->numberOfRunningActions(), 1);
    runUntilFrame(60);
    EXPECT_NEAR(node()->position().x, 30, 1e-3);
    // Halfway from 255 to 0 is 127.5, held as the whole number 127.
    EXPECT_EQ(node()->opacity(), 127);
    EXPECT_NEAR(node()->rotation(), 60, 1e-3);
}

TEST_F(ActionTest, SpawnRunsPartsTogetherAndEndsWithTheLongest) {
    node()->runAction(seq(together(moveTo(1, {60, 0}), fadeTo(0.5, 0)), mark()));
    runUntilFrame(30);
    EXPECT_EQ(node()->opacity(), 0);
    EXPECT_NEAR(node()->position().x, 30, 1e-3);
    runUntilFrame(80);
    EXPECT_EQ(frames, (std::vector<uint64_t>{60}));
}

TEST_F(ActionTest, RemoveSelfInsideItsOwnSequence) {
    bool destroyed = false;
    auto* n = scene_->addChild(std::make_unique<WatchedNode>(&destroyed));
    int after = 0;
    n->runAction(seq(delay(0.5), removeSelf(), callback([&] { ++after; }), moveBy(1, {1, 0})));
    // Keeps another action on the node while the first one removes it.
    n->runAction(repeatForever(rotateBy(1, 90)));
    runUntilFrame(30);
    EXPECT_TRUE(destroyed);
    // The instant part after the removal still runs, although the node is gone by the end of the
    // frame.
    EXPECT_EQ(after, 1);
    runUntilFrame(60);
}

TEST_F(ActionTest, ActionsRunOnlyInTheRunningScene) {
    auto loose = Node::create();
    loose->runAction(moveTo(0.5, {10, 0}));
    runUntilFrame(60);
    // A full second passes outside the scene without using up any of the action's half second,
    // which then runs whole in frames 31 to 90.
    EXPECT_EQ(loose->position(), Vec2(0, 0));
    Node* n = scene_->addChild(std::move(loose));
    runUntilFrame(90);
    EXPECT_NEAR(n->position().x, 10, 1e-4);
}

struct IntervalCase {
    const char* what;
    // A factory, because running an action hands over its ownership; each case builds its own.
    std::function<ActionPtr()> make;
    int frame;
    std::function<float(const Node&)> read;
    float expected;
};

TEST_F(ActionTest, IntervalActionsMidwayAndAtTheEnd) {
    const IntervalCase cases[] = {
        {"scale-to midway", [] { return scaleTo(1, 3); }, 30, [](const Node& n) { return n.scaleX(); }, 2},
        {"scale-to per axis", [] { return scaleTo(1, 1, 0); }, 60, [](const Node& n) { return n.scaleY(); }, 0},
        {"rotate-to takes the short way", [] { return rotateTo(1, 10); }, 30,
         [](const Node& n) { return n.rotation(); }, 360},  // from 350 via 360
        {"rotate-by", [] { return rotateBy(1, -90); }, 60, [](const Node& n) { return n.rotation(); }, 260},
        {"jump-to is highest midway",
         [] {
             return jumpTo(1, {100, 0}, 40, 1);
         },
         30, [](const Node& n) { return n.position().y; }, 40},
        {"jump-to lands on the point",
         [] {
             return jumpTo(1, {100, 0}, 40, 2);
         },
         60, [](const Node& n) { return n.position().y; }, 0},
        {"fade-in", [] { return fadeIn(1); }, 60, [](const Node& n) { return float(n.opacity()); }, 255},
        {"fade-to past the range clamps", [] { return fadeTo(1, 400); }, 60,
         [](const Node& n) { return float(n.opacity()); }, 255},
        {"eased scale backs off first", [] { return ease(scaleTo(1, 2), Ease::BackIn); }, 30,
         [](const Node& n) { return n.scaleX(); }, 1 + applyEase(Ease::BackIn, 0.5f)},
    };
    for (const IntervalCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts the frame count again for each case, since `frame` is an absolute frame number.
        Director::reset();
        auto scene = Scene::create();
        Node* n = scene->addChild(Node::create());
        // Starting values the table relies on: from 350, turning to 10 goes up by 20 and passes
        // 360 midway, and opacity 0 leaves the fades room to rise.
        n->setRotation(350);
        n->setOpacity(0);
        Director::get().runWithScene(std::move(scene));
        n->runAction(c.make());
        runUntilFrame(uint64_t(c.frame));
        EXPECT_NEAR(c.read(*n), c.expected, 1e-3);
    }
}

TEST_F(ActionTest, BlinkTogglesAndRestoresVisibility) {
    node()->runAction(blink(1.0, 2));
    std::vector<bool> seen;
    for (int f = 1; f <= 60; ++f) {
        runFrames(1);
        // Samples frames 10, 25, 40 and 55, well away from the changes every 15 frames.
        if (f % 15 == 10) seen.push_back(node()->isVisible());
    }
    EXPECT_EQ(seen, (std::vector<bool>{false, true, false, true}));
    EXPECT_TRUE(node()->isVisible());
}

TEST_F(ActionTest, AnimateShowsEachImageInTurnAndRestores) {
    LogCapture log;  // the images do not exist; the names still tell the frames apart
    Sprite* s = scene_->addChild(Sprite::create("first.png"));
    s->runAction(animate({"a.png", "b.png", "c.png"}, 0.3, true));
    std::vector<std::string> seen;
    // Each image lasts 18 frames, so these are the frames around the changes at 18 and 36, and the
    // last before the end at 54.
    for (uint64_t f : {1, 17, 18, 36, 53}) {
        runUntilFrame(f);
        seen.push_back(s->imageFile());
        // Every frame is asked for as the animation starts (so they load side by side).
        if (f == 1) {
            const auto& lines = log.lines();
            EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                                    [](const std::string& l) { return l.find("c.png") != std::string::npos; }));
        }
    }
    runUntilFrame(54);
    seen.push_back(s->imageFile());
    EXPECT_EQ(seen, (std::vector<std::string>{"a.png", "a.png", "b.png", "c.png", "c.png", "first.png"}));
}

struct EaseCase {
    Ease curve;
    // Only the elastic rows depend on the period; the others leave the default.
    float t, expected, period = 0.3f;
};

TEST(Easing, CurvesAtTheirKeyPoints) {
    // BackIn dips below zero before it rises: with the usual overshoot of 1.70158, 0.25 * (2.70158
    // * 0.5 - 1.70158) = -0.0876975. Doubling the elastic period flips the sign at 0.35.
    const EaseCase cases[] = {
        {Ease::Linear, 0.25f, 0.25f},
        {Ease::ElasticInOut, 0, 0},
        {Ease::ElasticInOut, 0.5f, 0.5f},
        {Ease::ElasticInOut, 1, 1},
        {Ease::ElasticInOut, 0.25f, -0.0078125f},
        // The period shapes the elastic curve away from its fixed points.
        {Ease::ElasticInOut, 0.35f, 0.0625f},
        {Ease::ElasticInOut, 0.35f, -0.0625f, 0.6f},
        {Ease::BounceInOut, 0, 0},
        {Ease::BounceInOut, 0.5f, 0.5f},
        {Ease::BounceInOut, 1, 1},
        {Ease::BounceInOut, 0.25f, 0.1171875f},
        {Ease::BackIn, 0, 0},
        {Ease::BackIn, 0.5f, -0.0876975f},
        {Ease::BackIn, 1, 1},
    };
    for (const EaseCase& c : cases)
        EXPECT_NEAR(applyEase(c.curve, c.t, c.period), c.expected, 1e-5) << "curve " << int(c.curve) << " at " << c.t;
}

}  // namespace
