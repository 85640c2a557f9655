#include "event/EventDispatcher.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/SceneTestSupport.h"

namespace {

using namespace enginetest;

class DispatchTest : public EngineTest {
protected:
    EventDispatcher& events() { return director().dispatcher(); }

    // An all-at-once listener on `owner` that logs "<name><phase>".
    TouchAllAtOnceListener* logAll(Node* owner, const std::string& name) {
        auto l = std::make_unique<TouchAllAtOnceListener>();
        l->onTouchesBegan = [this, name](const std::vector<Touch>&) { log.push_back(name + "B"); };
        l->onTouchesMoved = [this, name](const std::vector<Touch>&) { log.push_back(name + "M"); };
        l->onTouchesEnded = [this, name](const std::vector<Touch>&) { log.push_back(name + "E"); };
        l->onTouchesCancelled = [this, name](const std::vector<Touch>&) { log.push_back(name + "C"); };
        return events().addListener(std::move(l), owner);
    }
    // A menu-like listener that claims touches beginning inside `box`.
    TouchOneByOneListener* menu(Node* owner, const std::string& name, Rect box, bool swallow = true) {
        auto l = std::make_unique<TouchOneByOneListener>();
        l->swallowTouches = swallow;
        l->onTouchBegan = [this, name, box](const Touch& t) {
            log.push_back(name + "B");
            return box.containsPoint(t.location);
        };
        l->onTouchMoved = [this, name](const Touch&) { log.push_back(name + "M"); };
        l->onTouchEnded = [this, name](const Touch&) { log.push_back(name + "E"); };
        l->onTouchCancelled = [this, name](const Touch&) { log.push_back(name + "C"); };
        return events().addListener(std::move(l), owner);
    }
    void tap(Vec2 at, int id = 0) {
        director().queueTouch(TouchPhase::Began, at, id);
        director().queueTouch(TouchPhase::Moved, at, id);
        director().queueTouch(TouchPhase::Ended, at, id);
        runFrames(1);
    }
    std::vector<std::string> take() { return std::exchange(log, {}); }

    std::vector<std::string> log;
};

using Log = std::vector<std::string>;

TEST_F(DispatchTest, TopmostOwnerHearsFirst) {
    Node* low = scene_->addChild(Node::create(), 0);
    Node* high = scene_->addChild(Node::create(), 5);
    Node* under = low->addChild(Node::create(), -1);  // drawn before its parent
    logAll(low, "low");
    logAll(under, "under");
    logAll(high, "high");
    director().queueTouch(TouchPhase::Began, {1, 1});
    runFrames(1);
    EXPECT_EQ(take(), (Log{"highB", "lowB", "underB"}));

    low->setGlobalZOrder(1);  // global z beats the tree
    director().queueTouch(TouchPhase::Began, {1, 1});
    runFrames(1);
    // The first touch never ended: it is cancelled first, in the order it was heard.
    EXPECT_EQ(take(), (Log{"highC", "lowC", "underC", "lowB", "highB", "underB"}));
}

TEST_F(DispatchTest, SwallowedTouchReachesNobodyElseForItsLifetime) {
    Node* layer = scene_->addChild(Node::create());
    Node* button = layer->addChild(Node::create());
    logAll(layer, "layer");
    menu(button, "menu", {0, 0, 100, 100});
    // The menu claims the Began, and from then on Moved and Ended go to it alone, although the
    // layer below listens too.
    tap({50, 50});
    EXPECT_EQ(take(), (Log{"menuB", "menuM", "menuE"}));
    tap({500, 500});  // not claimed: the layer hears it, the menu only its Began
    EXPECT_EQ(take(), (Log{"menuB", "layerB", "layerM", "layerE"}));
}

TEST_F(DispatchTest, ClaimWithoutSwallowSharesTheTouch) {
    logAll(scene_, "layer");
    // The claim still decides whether the menu gets the later phases; without swallowing, each
    // phase simply goes on to the layer after it.
    menu(scene_->addChild(Node::create()), "menu", {0, 0, 100, 100}, /*swallow=*/false);
    tap({50, 50});
    EXPECT_EQ(take(), (Log{"menuB", "layerB", "menuM", "layerM", "menuE", "layerE"}));
}

TEST_F(DispatchTest, GlobalSwitchDropsTouchesButNotKeys) {
    logAll(scene_, "layer");
    auto keys = std::make_unique<KeyboardListener>();
    keys->onKeyReleased = [this](KeyCode k) { log.push_back(k == KeyCode::Back ? "back" : "other"); };
    events().addListener(std::move(keys), scene_);

    events().setTouchEnabled(false);
    tap({1, 1});
    // The press leaves no entry because only onKeyReleased is set; the log holds just the release.
    director().queueKey(KeyCode::Back, true);
    director().queueKey(KeyCode::Back, false);
    runFrames(1);
    EXPECT_EQ(take(), (Log{"back"}));
    // Touches dropped while the switch was off are not kept for later: only the new tap is heard.
    events().setTouchEnabled(true);
    tap({1, 1});
    EXPECT_EQ(take(), (Log{"layerB", "layerM", "layerE"}));
}

// A finger held when the switch goes off ends, for whoever holds it, as a cancelled touch; the rest of it
// is dropped even after the switch is back on, and the next touch is claimed as usual.
TEST_F(DispatchTest, SwitchGoingOffUnderAFingerCancelsItForItsHolders) {
    enum When { InBeganHandler, BetweenFrames, OffAndOnInHandler };
    struct Case {
        When when;
        bool swallow;
        Log heard;  // from the Began on, before the finger lifts
        Log rest;   // its moves and end, heard after the switch is back on
    };
    const Case cases[] = {
        {InBeganHandler, false, {"viewB", "layerB", "viewC", "layerC"}, {}},
        {BetweenFrames, false, {"viewB", "layerB", "viewC", "layerC"}, {}},
        {BetweenFrames, true, {"viewB", "viewC"}, {}},  // the layer never heard it
        {OffAndOnInHandler, false, {"viewB", "layerB"}, {"viewM", "layerM", "viewE", "layerE"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(&c - cases));
        Node* layer = scene_->addChild(Node::create());
        TouchAllAtOnceListener* l = logAll(layer, "layer");
        bool first = true;  // only the first touch switches off
        if (c.when != BetweenFrames)
            l->onTouchesBegan = [this, c, &first](const std::vector<Touch>&) {
                log.push_back("layerB");
                if (!std::exchange(first, false)) return;
                events().setTouchEnabled(false);
                if (c.when == OffAndOnInHandler) events().setTouchEnabled(true);
            };
        menu(layer->addChild(Node::create()), "view", {0, 0, 100, 100}, c.swallow);
        director().queueTouch(TouchPhase::Began, {50, 50});
        runFrames(1);
        if (c.when == BetweenFrames) events().setTouchEnabled(false);
        EXPECT_EQ(take(), c.heard);

        events().setTouchEnabled(true);
        director().queueTouch(TouchPhase::Moved, {60, 60});
        director().queueTouch(TouchPhase::Ended, {60, 60});
        runFrames(1);
        EXPECT_EQ(take(), c.rest);
        tap({50, 50});
        const Log next =
            c.swallow ? Log{"viewB", "viewM", "viewE"} : Log{"viewB", "layerB", "viewM", "layerM", "viewE", "layerE"};
        EXPECT_EQ(take(), next);
        layer->removeFromParent();
        events().setTouchEnabled(true);
        runFrames(1);
    }
}

// A touch begun under the id of one whose end never came: its holders hear the old one cancelled first, so
// a pressed menu is free for it (the new touch is claimed as usual, swallowed or shared).
TEST_F(DispatchTest, ATouchBegunOverOneThatNeverEndedCancelsTheOldOne) {
    for (bool swallow : {true, false}) {
        SCOPED_TRACE(swallow);
        Node* layer = scene_->addChild(Node::create());
        logAll(layer, "layer");
        menu(layer->addChild(Node::create()), "menu", {0, 0, 100, 100}, swallow);
        director().queueTouch(TouchPhase::Began, {50, 50});
        runFrames(1);
        take();
        tap({60, 60});
        const Log heard = swallow ? Log{"menuC", "menuB", "menuM", "menuE"}
                                  : Log{"menuC", "layerC", "menuB", "layerB", "menuM", "layerM", "menuE", "layerE"};
        EXPECT_EQ(take(), heard);
        tap({500, 500});  // and nothing is left held
        EXPECT_EQ(take(), (Log{"menuB", "layerB", "layerM", "layerE"}));
        layer->removeFromParent();
        runFrames(1);
    }
}

TEST_F(DispatchTest, OnlyEnabledListenersOfRunningNodesHear) {
    // The node is held by this test and never enters the scene, so its touch and key listeners are
    // registered but must stay silent.
    auto loose = Node::create();
    logAll(loose.get(), "loose");
    TouchAllAtOnceListener* off = logAll(scene_, "off");
    off->setEnabled(false);
    auto keys = std::make_unique<KeyboardListener>();
    keys->onKeyReleased = [this](KeyCode) { log.push_back("looseKey"); };
    events().addListener(std::move(keys), loose.get());
    tap({1, 1});
    director().queueKey(KeyCode::Back, false);
    runFrames(1);
    EXPECT_TRUE(take().empty());
    // A disabled listener keeps its registration, so enabling it is enough; it is not added again.
    off->setEnabled(true);
    tap({1, 1});
    EXPECT_EQ(take(), (Log{"offB", "offM", "offE"}));
}

TEST_F(DispatchTest, HandlerThatReplacesTheSceneAndRemovesNodes) {
    Node* other = scene_->addChild(Node::create());  // below the layer: hears after it
    Node* layer = scene_->addChild(Node::create());
    Scene* next = nullptr;
    auto l = std::make_unique<TouchAllAtOnceListener>();
    l->onTouchesBegan = [&](const std::vector<Touch>&) {
        log.push_back("replace");
        auto scene = Scene::create();
        next = scene.get();
        logAll(next, "next");
        // The new scene takes over only after this frame. The Ended queued behind this Began is
        // therefore still delivered in the old scene.
        director().replaceScene(std::move(scene));
        other->removeFromParent();
        layer->removeFromParent();  // its own owner
        logAll(scene_, "late");     // added during delivery: not part of this event
    };
    l->onTouchesEnded = [&](const std::vector<Touch>&) { log.push_back("old end"); };
    events().addListener(std::move(l), layer);
    logAll(other, "other");
    director().queueTouch(TouchPhase::Began, {1, 1});
    director().queueTouch(TouchPhase::Ended, {1, 1});
    runFrames(1);
    EXPECT_EQ(director().runningScene(), next);
    // Neither removed node hears anything more: other misses even the Began in progress, and layer
    // misses the Ended. The late listener was added too late for the Began but in time for the
    // Ended.
    EXPECT_EQ(take(), (Log{"replace", "lateE"}));
    tap({2, 2});
    EXPECT_EQ(take(), (Log{"nextB", "nextM", "nextE"}));
}

TEST_F(DispatchTest, ListenerRemovingItselfWhileHandling) {
    TouchAllAtOnceListener* self = nullptr;
    auto l = std::make_unique<TouchAllAtOnceListener>();
    // self is captured by reference and is filled in only after addListener returns, which is
    // before any touch can arrive. The handler is still executing when its own listener is
    // removed.
    l->onTouchesBegan = [&](const std::vector<Touch>&) {
        log.push_back("once");
        events().removeListener(self);
    };
    self = events().addListener(std::move(l), scene_);
    logAll(scene_, "after");
    tap({1, 1});
    tap({1, 1});
    // The removal must not make the dispatcher skip the next listener: afterB follows in the same
    // delivery.
    EXPECT_EQ(take(), (Log{"once", "afterB", "afterM", "afterE", "afterB", "afterM", "afterE"}));
}

TEST_F(DispatchTest, DestroyedOwnerTakesItsListenersAlong) {
    Node* n = scene_->addChild(Node::create());
    logAll(n, "gone");
    menu(n, "goneMenu", {0, 0, 10, 10});
    director().queueTouch(TouchPhase::Began, {1, 1});
    runFrames(1);
    // The menu was added second yet is asked first, and its claim swallows the touch, so the other
    // listener on the same node hears nothing.
    EXPECT_EQ(take(), (Log{"goneMenuB"}));
    n->removeFromParent();
    runFrames(1);  // destroyed at the end of this frame
    director().queueTouch(TouchPhase::Ended, {1, 1});
    logAll(scene_, "scene");
    runFrames(1);
    EXPECT_TRUE(take().empty());  // the swallowed touch stays swallowed after its claimer died
    // A new Began with the same id starts a new touch, free of the old claim.
    tap({1, 1});
    EXPECT_EQ(take(), (Log{"sceneB", "sceneM", "sceneE"}));
}

}  // namespace

namespace {

// A target tree of the dispatcher's own, with no scene graph: delivery stands on EventTarget alone.
struct FakeTarget : engine::EventTarget {
    float z = 0;
    bool hears = true;
    std::vector<const FakeTarget*> below;  // visited after this one, so drawn over it
    bool hearsEvents() const override { return hears; }
    float eventZOrder() const override { return z; }
    void visitTargets(const std::function<void(const EventTarget&)>& fn) const override {
        // A target reports itself before those in below, and the dispatcher turns this visiting
        // order around when it delivers.
        fn(*this);
        for (const FakeTarget* t : below) t->visitTargets(fn);
    }
};

}  // namespace

TEST(DispatchAlone, OrdersByTheTargetsItIsHanded) {
    EventDispatcher events;
    FakeTarget root, first, second, raised, deaf;
    root.below = {&first, &second, &raised, &deaf};
    raised.z = 1;
    deaf.hears = false;
    std::vector<std::string> heard;
    const auto listen = [&](FakeTarget* owner, std::string name) {
        auto l = std::make_unique<TouchAllAtOnceListener>();
        l->onTouchesBegan = [&heard, name](const std::vector<Touch>&) { heard.push_back(name); };
        events.addListener(std::move(l), owner);
    };
    for (auto [owner, name] :
         {std::pair{&root, "root"}, {&first, "first"}, {&second, "second"}, {&raised, "raised"}, {&deaf, "deaf"}})
        listen(owner, name);

    events.dispatchTouch(TouchPhase::Began, Touch{});
    EXPECT_TRUE(heard.empty()) << "no root handed in: nothing hears";

    events.setRoot([&root]() -> const engine::EventTarget* { return &root; });
    events.dispatchTouch(TouchPhase::Began, Touch{});
    // The higher z first, then the later visited; a target that cannot hear is left out.
    EXPECT_EQ(heard, (std::vector<std::string>{"raised", "second", "first", "root"}));
}
