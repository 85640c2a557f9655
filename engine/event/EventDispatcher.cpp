/*
 * Delivers touches and keys to listeners whose owners belong to the running scene. Each dispatch
 * takes a ranked snapshot of the listeners and then calls handlers, which may add, remove or
 * disable listeners as they run. Therefore each entry is checked again just before its call, and
 * removed listeners are kept until the outermost delivery ends. Claims and the swallowed flag,
 * both kept by touch id, carry the outcome of Began over to the later phases.
 */
#include "event/EventDispatcher.h"

#include <algorithm>
#include <unordered_map>


namespace engine {

struct EventDispatcher::Impl {
    std::vector<std::unique_ptr<EventListener>> listeners;
    // Listeners removed while an event is being delivered; freed when delivery ends.
    std::vector<std::unique_ptr<EventListener>> retired;
    // A depth and not a flag, since a handler may dispatch another event: only the outermost
    // delivery may free the retired listeners.
    int delivering = 0;
    // Per touch id: the one-by-one listeners that claimed it, and whether one of them swallowed it.
    std::unordered_map<int, std::vector<EventListener*>> claims;
    std::unordered_map<int, bool> swallowed;

    // Compares addresses without following the pointer, so a removed listener can be asked about.
    // Retired listeners keep their memory during delivery, so a new one cannot take over an
    // address in the snapshot.
    bool alive(const EventListener* l) const {
        return std::any_of(listeners.begin(), listeners.end(), [l](const auto& p) { return p.get() == l; });
    }

    // Listeners that may hear an event now, topmost owner first (global z, then visit order).
    std::vector<EventListener*> ordered(const EventTarget* root) const;

    // Leaves the swallowed flag alone: a touch whose claimer is gone stays hidden from the
    // all-at-once listeners until it ends.
    void forget(EventListener* l) {
        for (auto& [id, list] : claims) std::erase(list, l);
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
        case TouchPhase::Began: handler = &l.onTouchesBegan; break;
        case TouchPhase::Moved: handler = &l.onTouchesMoved; break;
        case TouchPhase::Ended: handler = &l.onTouchesEnded; break;
        case TouchPhase::Cancelled: handler = &l.onTouchesCancelled; break;
    }
    // Copy: the handler may remove its own listener.
    if (auto fn = *handler) fn(touches);
}

// Began has no branch and would call nothing; dispatchTouch() handles it itself, as it needs the
// handler's answer.
void callOneByOne(TouchOneByOneListener& l, TouchPhase phase, const Touch& touch) {
    std::function<void(const Touch&)> fn;
    if (phase == TouchPhase::Moved) fn = l.onTouchMoved;
    else if (phase == TouchPhase::Ended) fn = l.onTouchEnded;
    else if (phase == TouchPhase::Cancelled) fn = l.onTouchCancelled;
    if (fn) fn(touch);
}

}  // namespace

void EventDispatcher::dispatchTouch(TouchPhase phase, const Touch& touch) {
    Impl& im = *impl_;
    const bool ends = phase == TouchPhase::Ended || phase == TouchPhase::Cancelled;
    if (!touchEnabled_) {
        // An end is still noted while touches are off, so that a claim from before the switch does
        // not linger under this id.
        if (ends) {
            im.claims.erase(touch.id);
            im.swallowed.erase(touch.id);
        }
        return;
    }
    ++im.delivering;
    const std::vector<EventListener*> order = im.ordered(root_ ? root_() : nullptr);

    // One by one: claims happen on Began; later phases go to the claimers only.
    if (phase == TouchPhase::Began) {
        // Touch ids can come back, so a new touch starts without the claims of an earlier one.
        im.claims.erase(touch.id);
        im.swallowed[touch.id] = false;
        for (EventListener* l : order) {
            auto* obo = dynamic_cast<TouchOneByOneListener*>(l);
            if (!obo || !im.alive(l) || !canHear(l) || !obo->onTouchBegan) continue;
            // A copy, so the function stays intact if the handler replaces it or removes its
            // listener.
            auto began = obo->onTouchBegan;
            // A listener that removed itself in the handler gains no claim, even if it returned
            // true.
            if (!began(touch) || !im.alive(l)) continue;
            im.claims[touch.id].push_back(l);
            if (obo->swallowTouches) {
                im.swallowed[touch.id] = true;
                // Listeners further down do not even see Began. Those above that claimed without
                // swallowing keep their claim and get the later phases too.
                break;
            }
        }
    } else if (auto it = im.claims.find(touch.id); it != im.claims.end()) {
        // A copy, because a handler that removes a listener makes forget() edit the stored list
        // during this loop.
        const std::vector<EventListener*> claimers = it->second;
        for (EventListener* l : claimers)
            if (im.alive(l) && canHear(l)) callOneByOne(static_cast<TouchOneByOneListener&>(*l), phase, touch);
    }

    // All at once: every touch nobody swallowed.
    if (!im.swallowed[touch.id]) {
        const std::vector<Touch> touches{touch};
        for (EventListener* l : order) {
            auto* all = dynamic_cast<TouchAllAtOnceListener*>(l);
            if (all && im.alive(l) && canHear(l)) callAllAtOnce(*all, phase, touches);
        }
    }

    // Cleared only after both rounds, since the final phase still has to respect the claims and
    // the swallowed flag.
    if (ends) {
        im.claims.erase(touch.id);
        im.swallowed.erase(touch.id);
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
