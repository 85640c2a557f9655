#pragma once
// The catalogue of timed changes of a node. Time left over when one part of a sequence ends
// carries into the next part in the same frame.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/Math.h"
#include "scene/Action.h"

namespace engine {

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
