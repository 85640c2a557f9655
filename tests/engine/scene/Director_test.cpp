/*
 * Drives the director frame by frame on a virtual clock and checks what a frame runs and in which
 * order: posted work, queued touches, actions, timers, then a pending scene change. The tests set
 * work up, advance with runFrames or tick, and compare logs and counters before and after, since
 * much of it takes hold only within a frame. A scene change is given as a finished scene or as a
 * class name with a factory, and the second kind waits until the scene check answers yes.
 */
#include "scene/Director.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "action/Action.h"
#include "engine/scene/SceneTestSupport.h"

namespace {

using namespace enginetest;

class DirectorTest : public EngineTest {};

TEST_F(DirectorTest, DefaultServicesAndTheVirtualClock) {
    ASSERT_NE(director().virtualClock(), nullptr);
    EXPECT_EQ(director().clock().nowMillis(), 1767268800000);
    EXPECT_EQ(director().store().getInt("absent"), 0);
    EXPECT_STREQ(director().renderer().backend().name(), "null");
    runFrames(60);
    EXPECT_EQ(director().frameCount(), 60u);
    // Sixty frames make exactly 1000 ms although one frame is 16.67 ms: steps cut to 16 ms would
    // end at 960, steps rounded to 17 at 1020.
    EXPECT_EQ(director().clock().nowMillis(), 1767268800000 + 1000);
    EXPECT_DOUBLE_EQ(director().elapsedSeconds(), 1.0);
}

// The work is set up in another order (action, timer, touch, queue) than the log expects, so the
// expected order can come only from the frame's phases.
TEST_F(DirectorTest, OneFrameRunsItsPhasesInOrder) {
    std::vector<std::string> log;
    Node* node = scene_->addChild(Node::create());
    auto listener = std::make_unique<TouchAllAtOnceListener>();
    listener->onTouchesBegan = [&](const std::vector<Touch>&) { log.push_back("input"); };
    director().dispatcher().addListener(std::move(listener), node);

    node->runAction(actions::callback([&] { log.push_back("action"); }));
    node->scheduleOnce(
        [&] {
            log.push_back("timer");
            auto next = Scene::create();
            // Due at once, yet absent from the log after the first frame: the new scene enters at
            // that frame's end, past the timers, so this runs in the second.
            next->scheduleOnce([&] { log.push_back("new scene timer"); }, 0, "t");
            director().replaceScene(std::move(next));
            EXPECT_EQ(director().runningScene(), scene_);  // still pending
        },
        0, "t");
    director().queueTouch(TouchPhase::Began, {10, 10});
    director().mainQueue().post([&] { log.push_back("queue"); });
    runFrames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"queue", "input", "action", "timer"}));
    EXPECT_NE(director().runningScene(), scene_);
    runFrames(1);
    EXPECT_EQ(log.back(), "new scene timer");
}

// The change is made at 1.0 s, frame 60, and the layer's 0.5 s counts from there: 30 more frames
// give 90. Counted from its creation, the timer would have fired at frame 30.
TEST_F(DirectorTest, TimersMadeInANewScenesInitStartWhenItEnters) {
    std::vector<uint64_t> fired;
    auto next = Scene::create();
    Node* layer = next->addChild(Layer::create());
    layer->scheduleOnce([&] { fired.push_back(director().frameCount()); }, 0.5, "intro");
    // The ad layer's periodic check has no node and is never held.
    static const int adCheck = 0;
    // Logs a plain 0 rather than the frame, as a marker that it fired before the layer's timer.
    // The static's address serves as the timer's target.
    director().scheduler().schedule(&adCheck, "poll", 0.5, 0, 0.5, [&](double) { fired.push_back(0); });
    // Moves out of the captured local, so this may run only once, and the local must live until
    // runUntilFrame returns.
    scene_->scheduleOnce([&] { director().replaceScene(std::move(next)); }, 1.0, "go");
    runUntilFrame(200);
    EXPECT_EQ(fired, (std::vector<uint64_t>{0, 90}));  // entered at the end of frame 60
}

TEST_F(DirectorTest, LaterReplacementInOneFrameWins) {
    auto first = Scene::create();
    auto second = Scene::create();
    // Taken before the move, which leaves the unique_ptr empty.
    Scene* secondRaw = second.get();
    director().replaceScene(std::move(first));
    director().replaceScene(std::move(second));
    runFrames(1);
    EXPECT_EQ(director().runningScene(), secondRaw);
    EXPECT_TRUE(secondRaw->isRunning());
}

// A scene change that waits for its files: the factory counts the scenes it made and keeps the last.
int madeScenes = 0;
// Borrowed: the factory's caller owns the scene, so this is good only while the director keeps it.
Scene* lastMade = nullptr;
std::unique_ptr<Scene> makeCountedScene() {
    ++madeScenes;
    auto scene = Scene::create();
    lastMade = scene.get();
    return scene;
}

TEST_F(DirectorTest, AReplacementWaitsForItsScenesFilesWhileTheRunningScenePlaysOn) {
    // The counter is a global shared by several tests, so each sets it back first.
    madeScenes = 0;
    bool ready = false;
    std::vector<std::string> asked;
    director().files().setSceneCheck([&](const std::string& sceneClass) {
        asked.push_back(sceneClass);
        return ready;
    });
    int oldSceneTimer = 0;
    scene_->scheduleUpdate([&](double) { ++oldSceneTimer; });
    // Passing the factory instead of a scene is what lets the making wait.
    director().replaceScene("Next_Scene", &makeCountedScene);
    runFrames(30);
    EXPECT_EQ(madeScenes, 0);  // nothing of it is read before its files are here
    EXPECT_EQ(director().runningScene(), scene_);
    EXPECT_EQ(oldSceneTimer, 30);
    EXPECT_EQ(director().waitingForScene(), "Next_Scene");
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(asked.back(), "Next_Scene");
    // The check captured this flag by reference, so its next answer is yes; one frame is then
    // enough to make the scene and enter it.
    ready = true;
    runFrames(1);
    EXPECT_EQ(madeScenes, 1);
    EXPECT_EQ(director().runningScene(), lastMade);
    EXPECT_TRUE(lastMade->isRunning());
    EXPECT_EQ(director().waitingForScene(), "");
    runFrames(5);
    EXPECT_EQ(madeScenes, 1);
}

TEST_F(DirectorTest, AReplacementWhoseFilesAreHereIsMadeAtOnceAndEntersAtTheFramesEnd) {
    madeScenes = 0;
    // No check set (every host but the web page), and a check that answers yes: the same.
    for (bool withCheck : {false, true}) {
        if (withCheck) director().files().setSceneCheck([](const std::string&) { return true; });
        const int before = madeScenes;
        Scene* running = director().runningScene();
        director().replaceScene("Next_Scene", &makeCountedScene);
        // No frame has run since the call, so the factory ran inside replaceScene; only the
        // entering is left to the frame's end.
        EXPECT_EQ(madeScenes, before + 1) << withCheck;
        EXPECT_EQ(director().runningScene(), running) << withCheck;
        runFrames(1);
        EXPECT_EQ(director().runningScene(), lastMade) << withCheck;
    }
}

TEST_F(DirectorTest, ALaterReplacementWinsOverOneWaitingForFiles) {
    madeScenes = 0;
    bool ready = false;
    director().files().setSceneCheck([&](const std::string&) { return ready; });
    // Waiting, then a plain replacement (the back key): the plain one runs, the waiting one is dropped.
    director().replaceScene("Next_Scene", &makeCountedScene);
    auto back = Scene::create();
    Scene* backRaw = back.get();
    director().replaceScene(std::move(back));
    runFrames(1);
    ready = true;
    // Several frames with the files ready, to show that the dropped request does not come back.
    runFrames(3);
    EXPECT_EQ(director().runningScene(), backRaw);
    EXPECT_EQ(madeScenes, 0);
    // A plain replacement pending, then a waiting one in the same frame: the waiting one wins.
    ready = false;
    auto plain = Scene::create();
    director().replaceScene(std::move(plain));
    director().replaceScene("Next_Scene", &makeCountedScene);
    // The plain scene needs no files and could have entered in the first of these frames; that the
    // old one still runs shows it was displaced.
    runFrames(2);
    EXPECT_EQ(director().runningScene(), backRaw);
    ready = true;
    runFrames(1);
    EXPECT_EQ(director().runningScene(), lastMade);
    EXPECT_EQ(madeScenes, 1);
}

TEST_F(DirectorTest, WhilePausedOnlyTheMainQueueRuns) {
    int posted = 0, timer = 0;
    scene_->scheduleOnce([&] { ++timer; }, 0, "t");
    director().pause();
    director().mainQueue().post([&] { ++posted; });
    runFrames(10);
    EXPECT_EQ(posted, 1);
    // The timer was due at once, so only the pause holds it back for these ten frames; it fires in
    // the first one after resume.
    EXPECT_EQ(timer, 0);
    EXPECT_EQ(director().frameCount(), 0u);
    EXPECT_EQ(director().clock().nowMillis(), 1767268800000);
    director().resume();
    runFrames(1);
    EXPECT_EQ(timer, 1);
}

TEST_F(DirectorTest, TheMainQueueOutlivesAReset) {
    // Host threads hold on to it across a restart: it is never the director's to destroy.
    engine::MainThreadQueue& queue = director().mainQueue();
    // This destroys the running scene, so scene_ must not be used from here on.
    engine::Director::reset();
    EXPECT_EQ(&director().mainQueue(), &queue);
    int ran = 0;
    queue.post([&] { ++ran; });
    // The new director has been given no scene, and its tick must still empty the queue.
    director().tick();
    EXPECT_EQ(ran, 1);
}

TEST_F(DirectorTest, QueuedTouchesArriveInOrderAndAreTracked) {
    std::vector<std::string> log;
    auto listener = std::make_unique<TouchAllAtOnceListener>();
    auto record = [&](char phase) {
        return [&log, phase](const std::vector<Touch>& ts) {
            // Each queued touch arrives in a call of its own, even when several wait for the same
            // frame.
            ASSERT_EQ(ts.size(), 1u);
            const Touch& t = ts[0];
            log.push_back(std::string(1, phase) + std::to_string(t.id) + " " + std::to_string(int(t.location.x)) +
                          " prev " + std::to_string(int(t.previousLocation.x)) + " start " +
                          std::to_string(int(t.startLocation.x)));
        };
    };
    listener->onTouchesBegan = record('B');
    listener->onTouchesMoved = record('M');
    listener->onTouchesEnded = record('E');
    director().dispatcher().addListener(std::move(listener), scene_);

    director().queueTouch(TouchPhase::Began, {10, 0}, 0);
    director().queueTouch(TouchPhase::Moved, {20, 0}, 0);
    director().queueTouch(TouchPhase::Began, {100, 0}, 1);
    runFrames(1);
    ASSERT_EQ(director().touches().size(), 2u);
    EXPECT_EQ(director().touches()[0].location, Vec2(20, 0));
    director().queueTouch(TouchPhase::Moved, {35, 0}, 0);
    director().queueTouch(TouchPhase::Ended, {40, 0}, 0);
    runFrames(1);
    // The previous location is kept per touch id and carries over frames: touch 0 goes 10, 20, 35,
    // 40, so its end reports 35, while its start stays 10.
    EXPECT_EQ(log,
              (std::vector<std::string>{"B0 10 prev 10 start 10", "M0 20 prev 10 start 10", "B1 100 prev 100 start 100",
                                        "M0 35 prev 20 start 10", "E0 40 prev 35 start 10"}));
    // An ended touch leaves the tracked list once delivered; touch 1 is still down.
    ASSERT_EQ(director().touches().size(), 1u);
    EXPECT_EQ(director().touches()[0].id, 1);
}

TEST_F(DirectorTest, FrameToDesignFlipsAndStretchesPerAxis) {
    // Gives the axes different scales: x 160 of 320 becomes 320, a factor of 2, while y keeps its
    // size and is only flipped, 1136 becoming 0.
    director().setFrameSize({320, 568 * 2});
    EXPECT_EQ(director().frameToDesign({0, 0}), Vec2(0, 1136));
    EXPECT_EQ(director().frameToDesign({160, 1136}), Vec2(320, 0));
}

TEST(DirectorReset, DropsTheSceneAndItsTimers) {
    Director::reset();
    bool destroyed = false;
    auto scene = Scene::create();
    // One tick is far short of this timer's second, so it is still pending when the reset comes.
    scene->addChild(std::make_unique<WatchedNode>(&destroyed))->scheduleOnce([] {}, 1, "t");
    Director::get().runWithScene(std::move(scene));
    Director::get().tick();
    Director::reset();
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(Director::get().runningScene(), nullptr);
    EXPECT_EQ(Director::get().scheduler().timerCount(), 0u);
    EXPECT_EQ(Director::get().frameCount(), 0u);
}

}  // namespace
