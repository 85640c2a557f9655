#pragma once
// What listeners attach to. The scene graph's nodes are targets; the dispatcher knows them only
// through this, so that the scene sits on top of event delivery and not beside it.
#include <functional>

namespace engine {

class EventTarget {
public:
    // True while the target is part of the running scene.
    virtual bool hearsEvents() const = 0;
    // Draw order across the scene: the higher is on top.
    virtual float eventZOrder() const = 0;
    // Calls `fn` on this target and every target below it in visit order (the later is drawn over the earlier).
    virtual void visitTargets(const std::function<void(const EventTarget&)>& fn) const = 0;

protected:
    ~EventTarget() = default;
};

}  // namespace engine
