#pragma once
// The gestures every activity's player is made of, on a ShellWorld's virtual clock: a finger put down,
// moved and lifted one frame each, a tap, a wait, real moves on the spot, and the scene's nodes by name.
// An activity's player derives from it and adds the moves of its own script.
#include <string>

#include "core/Math.h"
#include "game/scenes/ShellTestKit.h"
#include "scene/Sprite.h"

template <class View>
class ActivityPlayer {
public:
    explicit ActivityPlayer(ShellWorld& world) : world_(world) {}

    View* view() const { return world_.template layer<View>(); }
    engine::Sprite* sprite(const std::string& name) const { return dynamic_cast<engine::Sprite*>(world_.node(name)); }
    // Element i of an array member, by its dump name: numbered("foam_Marks", 3) is "foam_Marks[3]".
    engine::Sprite* numbered(const std::string& member, int i) const {
        return sprite(member + "[" + std::to_string(i) + "]");
    }
    // The middle of a node's box on the screen.
    engine::Vec2 centre(const std::string& name) const {
        const engine::Rect box = world_.node(name)->worldBoundingBox();
        return {box.midX(), box.midY()};
    }

    void down(engine::Vec2 p) { world_.down(p), world_.frames(1); }
    void move(engine::Vec2 p) {
        world_.director().queueTouch(engine::TouchPhase::Moved, p);
        world_.frames(1);
    }
    void up(engine::Vec2 p) { world_.up(p), world_.frames(1); }
    void tap(engine::Vec2 p) { world_.tap(p); }
    void wait(double s) { world_.wait(s); }
    // `count` moves about `at`, one unit either way, so that each event is a real move.
    void jiggle(engine::Vec2 at, int count) {
        for (int i = 0; i < count; ++i) move(at + engine::Vec2{i % 2 ? 1.0f : -1.0f, 0});
    }

protected:
    ShellWorld& world_;
};

// The player of an activity built on the toolkit's panel tools.
template <class View>
class PanelToolPlayer : public ActivityPlayer<View> {
public:
    using ActivityPlayer<View>::ActivityPlayer;

    int step() const { return int(this->world_.intState("spa_Step")); }
    // The middle of panel tool k, where a finger takes it.
    engine::Vec2 toolAt(int k) const {
        const engine::Rect box = this->view()->panelTool(k)->boundingBox();
        return {box.midX(), box.midY()};
    }
    // Takes tool k from the panel and holds it (the finger stays down).
    void take(int k) { this->down(toolAt(k)); }
};
