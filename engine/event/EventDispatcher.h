#pragma once
// Touch and key delivery to listeners attached to nodes of the running scene.
//
// Order for one touch event: one-by-one listeners (menus, sliders, scroll views) first, topmost node
// first in scene-graph order; a listener that claims a touch on Began and swallows keeps it (with its
// moves and end) from everyone after it. Then all-at-once listeners get the touches nobody swallowed.
#include <functional>
#include <memory>
#include <vector>

#include "event/EventTarget.h"
#include "event/Touch.h"

namespace engine {

class EventListener {
public:
    virtual ~EventListener() = default;
    void setEnabled(bool on) { enabled_ = on; }
    bool isEnabled() const { return enabled_; }
    EventTarget* owner() const { return owner_; }

private:
    bool enabled_ = true;
    EventTarget* owner_ = nullptr;
    friend class EventDispatcher;
};

// Receives all current touches of an event at once.
class TouchAllAtOnceListener : public EventListener {
public:
    std::function<void(const std::vector<Touch>&)> onTouchesBegan, onTouchesMoved, onTouchesEnded, onTouchesCancelled;
};

// Receives touches one by one and may claim a touch by returning true from onTouchBegan.
class TouchOneByOneListener : public EventListener {
public:
    std::function<bool(const Touch&)> onTouchBegan;
    std::function<void(const Touch&)> onTouchMoved, onTouchEnded, onTouchCancelled;
    bool swallowTouches = false;
};

class KeyboardListener : public EventListener {
public:
    std::function<void(KeyCode)> onKeyPressed, onKeyReleased;
};

class EventDispatcher {
public:
    EventDispatcher();
    ~EventDispatcher();
    // Attaches a listener to a node with scene-graph priority; it is removed when the node is destroyed.
    template <class L>
    L* addListener(std::unique_ptr<L> listener, EventTarget* owner) {
        L* raw = listener.get();
        add(std::unique_ptr<EventListener>(std::move(listener)), owner);
        return raw;
    }
    void removeListener(EventListener* listener);
    void removeListenersFor(const EventTarget* owner);
    // Where delivery looks for the running scene (set by the director; none: nothing hears).
    void setRoot(std::function<const EventTarget*()> root) { root_ = std::move(root); }

    // The global switch: while off, touches are dropped (keys still arrive). Switching it off ends every
    // touch in flight for the listeners that hold it, as a cancelled touch (at the end of the event being
    // delivered, if any); the rest of such a touch is dropped even once the switch is back on.
    void setTouchEnabled(bool on);
    bool isTouchEnabled() const { return touchEnabled_; }

    // Delivery (called by the director in the frame's input phase).
    void dispatchTouch(TouchPhase phase, const Touch& touch);
    void dispatchKey(KeyCode key, bool pressed);

private:
    void add(std::unique_ptr<EventListener> listener, EventTarget* owner);
    void cancelTouchesInFlight();
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::function<const EventTarget*()> root_;
    bool touchEnabled_ = true;
};

}  // namespace engine
