#pragma once
// Timed changes of a node. Every action advances by elapsed seconds; time left over when
// one part of a sequence ends carries into the next part in the same frame.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/Math.h"

namespace engine {

class Node;

class Action {
public:
    virtual ~Action() = default;
    // Called once before the first step, with the node the action runs on.
    virtual void start(Node* target) { target_ = target; }
    // Advances by dt seconds and returns the seconds not used (> 0 only once done).
    virtual double step(double dt) = 0;
    virtual bool isDone() const = 0;
    // Total duration in seconds (0 for instant actions, infinity for repeat-forever).
    virtual double duration() const = 0;
    // A fresh copy that has not started, for repeats.
    virtual std::unique_ptr<Action> clone() const = 0;
    void setTag(int tag) { tag_ = tag; }
    int tag() const { return tag_; }
    Node* target() const { return target_; }

protected:
    Node* target_ = nullptr;
    int tag_ = -1;
};

using ActionPtr = std::unique_ptr<Action>;

// Easing curves applied to an interval action's progress t in [0, 1].
enum class Ease { Linear, ElasticInOut, BounceInOut, BackIn };

namespace actions {

ActionPtr moveTo(double seconds, Vec2 to);
ActionPtr moveBy(double seconds, Vec2 delta);
ActionPtr scaleTo(double seconds, float scale);
ActionPtr scaleTo(double seconds, float sx, float sy);
ActionPtr rotateTo(double seconds, float degrees);
ActionPtr rotateBy(double seconds, float degrees);
ActionPtr jumpTo(double seconds, Vec2 to, float height, int jumps);
ActionPtr fadeTo(double seconds, int opacity);
ActionPtr fadeIn(double seconds);
ActionPtr fadeOut(double seconds);
// Toggles visibility `blinks` times over the duration; restores the original visibility at the end.
ActionPtr blink(double seconds, int blinks);
ActionPtr show();
ActionPtr hide();
ActionPtr delay(double seconds);
ActionPtr callback(std::function<void()> fn);
// Removes the node from its parent; it is destroyed after the frame.
ActionPtr removeSelf();
ActionPtr sequence(std::vector<ActionPtr> parts);
ActionPtr spawn(std::vector<ActionPtr> parts);
ActionPtr repeat(ActionPtr action, int times);
ActionPtr repeatForever(ActionPtr action);
// Wraps an interval action in an easing curve; `period` is for the elastic curve (default 0.3).
ActionPtr ease(ActionPtr action, Ease curve, float period = 0.3f);
// Shows numbered images in turn, `frameDelay` seconds each; restores the first image at the end if asked.
ActionPtr animate(std::vector<std::string> imageFiles, double frameDelay, bool restoreOriginal = false);

// Builds a sequence from a list of actions: seq(delay(1), callback(f)).
template <class... A>
ActionPtr seq(A&&... parts) {
    std::vector<ActionPtr> v;
    (v.push_back(std::forward<A>(parts)), ...);
    return sequence(std::move(v));
}
template <class... A>
ActionPtr together(A&&... parts) {
    std::vector<ActionPtr> v;
    (v.push_back(std::forward<A>(parts)), ...);
    return spawn(std::move(v));
}

}  // namespace actions

// The easing curve itself, exposed for tests and for widgets that animate by hand.
float applyEase(Ease curve, float t, float period = 0.3f);

}  // namespace engine
