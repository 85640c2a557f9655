#include "event/EventDispatcher.h"

#include <algorithm>
#include <map>
#include <set>
#include <utility>
#include <unordered_map>

namespace engine {

struct EventDispatcher::Impl {
    std::vector<std::unique_ptr<EventListener>> listeners;
    // Listeners removed while an event is being delivered; freed when delivery ends.
    std::vector<std::unique_ptr<EventListener>> retired;
    int delivering = 0;

    // A touch between its Began and its end, as the listeners heard it.
    struct Flight {
        Touch last;
        std::vector<EventListener*> claimers;  // one-by-one listeners that claimed it on Began
        std::vector<EventListener*> hearers;   // all-at-once listeners that heard its Began
        bool swallowed = false;
    };
    std::map<int, Flight> flights;  // by touch id; ordered, so cancelling is deterministic
    // Touches cancelled by the global switch whose finger is still down: the rest of them is dropped.
    std::set<int> cancelled;
    // The switch went off during a delivery: cancel once that event has been delivered.
    bool cancelPending = false;

    // Compares addresses without following the pointer, so a removed listener can be asked about.
    // Retired listeners keep their memory during delivery, so a new one cannot take over an
    // address in the snapshot.
    bool alive(const EventListener* l) const {
        return std::any_of(listeners.begin(), listeners.end(), [l](const auto& p) { return p.get() == l; });
    }

    // Listeners that may hear an event now, topmost owner first (global z, then visit order).
    std::vector<EventListener*> ordered(const EventTarget* root) const;

    void forget(EventListener* l) {
        for (auto& [id, f] : flights) {
            std::erase(f.claimers, l);
            std::erase(f.hearers, l);
        }
    }
};

namespace {

bool canHear(const EventListener* l) { return l->isEnabled() && l->owner() && l->owner()->hearsEvents(); }

}  // namespace

std::vector<EventListener*> EventDispatcher::Impl::ordered(const EventTarget* root) const {
    std::vector<EventListener*> out;
    if (!root) return out;
    std::unordered_map<const EventTarget*, size_t> visit;
    // Numbers the targets 0, 1, 2 and so on in visit order. Owners not reached from the root get
    // no number, and their listeners are left out below.
    root->visitTargets([&visit](const EventTarget& t) { visit.emplace(&t, visit.size()); });
    std::vector<std::pair<EventListener*, size_t>> ranked;
    for (const auto& l : listeners) {
        if (!canHear(l.get())) continue;
        auto it = visit.find(l->owner());
        if (it != visit.end()) ranked.emplace_back(l.get(), it->second);
    }
    // Topmost first: the higher draw position wins; listeners of one node keep the order they were added.
    std::stable_sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) {
        const float za = a.first->owner()->eventZOrder(), zb = b.first->owner()->eventZOrder();
        if (za != zb) return za > zb;
        // At equal z, a node visited as number 7 comes before number 3, as it is drawn over it.
        return a.second > b.second;
    });
    out.reserve(ranked.size());
    for (auto& r : ranked) out.push_back(r.first);
    return out;
}

EventDispatcher::EventDispatcher() : impl_(std::make_unique<Impl>()) {}
EventDispatcher::~EventDispatcher() = default;

void EventDispatcher::add(std::unique_ptr<EventListener> listener, EventTarget* owner) {
    if (!listener) return;
    listener->owner_ = owner;
    impl_->listeners.push_back(std::move(listener));
}

// Null or an unknown pointer is ignored. Outside delivery the listener is destroyed before this
// returns, so the caller's pointer is then dead.
void EventDispatcher::removeListener(EventListener* listener) {
    auto& ls = impl_->listeners;
    auto it = std::find_if(ls.begin(), ls.end(), [listener](const auto& p) { return p.get() == listener; });
    if (it == ls.end()) return;
    impl_->forget(listener);
    std::unique_ptr<EventListener> owned = std::move(*it);
    ls.erase(it);
    // A handler of this listener may be running right now, so the object has to outlive the call.
    if (impl_->delivering > 0) impl_->retired.push_back(std::move(owned));
}

void EventDispatcher::removeListenersFor(const EventTarget* owner) {
    auto& ls = impl_->listeners;
    // Runs backwards because removeListener() erases entry i, which shifts only the entries
    // already seen.
    for (size_t i = ls.size(); i-- > 0;)
        if (ls[i]->owner_ == owner) removeListener(ls[i].get());
}

namespace {

// Calls the handler of one phase of an all-at-once listener.
void callAllAtOnce(TouchAllAtOnceListener& l, TouchPhase phase, const std::vector<Touch>& touches) {
    const auto* handler = &l.onTouchesBegan;
    switch (phase) {
        case TouchPhase::Began:
            handler = &l.onTouchesBegan;
            break;
        case TouchPhase::Moved:
            handler = &l.onTouchesMoved;
            break;
        case TouchPhase::Ended:
            handler = &l.onTouchesEnded;
            break;
        case TouchPhase::Cancelled:
            handler = &l.onTouchesCancelled;
            break;
    }
    // Copy: the handler may remove its own listener.
    if (auto fn = *handler) fn(touches);
}

void callOneByOne(TouchOneByOneListener& l, TouchPhase phase, const Touch& touch) {
    std::function<void(const Touch&)> fn;
    if (phase == TouchPhase::Moved)
        fn = l.onTouchMoved;
    else if (phase == TouchPhase::Ended)
        fn = l.onTouchEnded;
    else if (phase == TouchPhase::Cancelled)
        fn = l.onTouchCancelled;
    if (fn) fn(touch);
}

// Tells those holding a touch that it ended as cancelled.
template <typename Flight, typename Alive>
void cancelFlight(const Flight& f, const Alive& alive) {
    for (EventListener* l : f.claimers)
        if (alive(l) && canHear(l))
            callOneByOne(static_cast<TouchOneByOneListener&>(*l), TouchPhase::Cancelled, f.last);
    if (f.swallowed) return;
    const std::vector<Touch> touches{f.last};
    for (EventListener* l : f.hearers)
        if (alive(l) && canHear(l))
            callAllAtOnce(static_cast<TouchAllAtOnceListener&>(*l), TouchPhase::Cancelled, touches);
}

}  // namespace

void EventDispatcher::dispatchTouch(TouchPhase phase, const Touch& touch) {
    Impl& im = *impl_;
    const bool ends = phase == TouchPhase::Ended || phase == TouchPhase::Cancelled;
    if (phase == TouchPhase::Began) {
        im.cancelled.erase(touch.id);
    } else if (im.cancelled.count(touch.id)) {
        if (ends) im.cancelled.erase(touch.id);
        return;
    }
    if (!touchEnabled_) {
        if (ends) im.flights.erase(touch.id);
        return;
    }
    ++im.delivering;
    // A new touch under the id of one whose end never came (a host that lost the lift): those holding the
    // old one hear it cancelled first, or a pressed menu would refuse every touch after it.
    if (auto it = im.flights.find(touch.id); phase == TouchPhase::Began && it != im.flights.end()) {
        const Impl::Flight lost = std::move(it->second);
        im.flights.erase(it);
        cancelFlight(lost, [&im](const EventListener* l) { return im.alive(l); });
    }
    const std::vector<EventListener*> order = im.ordered(root_ ? root_() : nullptr);
    if (phase == TouchPhase::Began) im.flights[touch.id] = Impl::Flight{touch, {}, {}, false};
    if (auto it = im.flights.find(touch.id); it != im.flights.end()) it->second.last = touch;

    // One by one: claims happen on Began; later phases go to the claimers only. The flight is looked up
    // again after every handler: a handler may remove listeners, which edits it.
    if (phase == TouchPhase::Began) {
        for (EventListener* l : order) {
            auto* obo = dynamic_cast<TouchOneByOneListener*>(l);
            if (!obo || !im.alive(l) || !canHear(l) || !obo->onTouchBegan) continue;
            auto began = obo->onTouchBegan;
            if (!began(touch) || !im.alive(l)) continue;
            Impl::Flight& f = im.flights[touch.id];
            f.claimers.push_back(l);
            if (obo->swallowTouches) {
                f.swallowed = true;
                break;
            }
        }
    } else if (auto it = im.flights.find(touch.id); it != im.flights.end()) {
        const std::vector<EventListener*> claimers = it->second.claimers;
        for (EventListener* l : claimers)
            if (im.alive(l) && canHear(l)) callOneByOne(static_cast<TouchOneByOneListener&>(*l), phase, touch);
    }

    // All at once: every touch nobody swallowed.
    auto it = im.flights.find(touch.id);
    if (it == im.flights.end() || !it->second.swallowed) {
        const std::vector<Touch> touches{touch};
        for (EventListener* l : order) {
            auto* all = dynamic_cast<TouchAllAtOnceListener*>(l);
            if (!all || !im.alive(l) || !canHear(l)) continue;
            if (phase == TouchPhase::Began) im.flights[touch.id].hearers.push_back(l);
            callAllAtOnce(*all, phase, touches);
        }
    }

    if (ends) im.flights.erase(touch.id);
    if (im.cancelPending && im.delivering == 1) cancelTouchesInFlight();
    if (--im.delivering == 0) im.retired.clear();
}

void EventDispatcher::setTouchEnabled(bool on) {
    touchEnabled_ = on;
    if (on) {
        impl_->cancelPending = false;
    } else if (impl_->delivering > 0) {
        impl_->cancelPending = true;
    } else {
        cancelTouchesInFlight();
    }
}

// A listener holding a touch that will never end for it (a scroll view mid-drag, a pressed menu item)
// would stay stuck: each one hears the touch end as cancelled.
void EventDispatcher::cancelTouchesInFlight() {
    Impl& im = *impl_;
    im.cancelPending = false;
    if (touchEnabled_ || im.flights.empty()) return;  // back on within the same event: nothing was lost
    ++im.delivering;
    const std::map<int, Impl::Flight> flights = std::exchange(im.flights, {});
    for (const auto& [id, f] : flights) {
        im.cancelled.insert(id);
        cancelFlight(f, [&im](const EventListener* l) { return im.alive(l); });
    }
    if (--im.delivering == 0) im.retired.clear();
}

void EventDispatcher::dispatchKey(KeyCode key, bool pressed) {
    Impl& im = *impl_;
    ++im.delivering;
    for (EventListener* l : im.ordered(root_ ? root_() : nullptr)) {
        auto* kl = dynamic_cast<KeyboardListener*>(l);
        if (!kl || !im.alive(l) || !canHear(l)) continue;
        // Keys know no claims: each enabled keyboard listener in the scene gets its turn, topmost
        // first.
        auto fn = pressed ? kl->onKeyPressed : kl->onKeyReleased;
        if (fn) fn(key);
    }
    if (--im.delivering == 0) im.retired.clear();
}

}  // namespace engine
