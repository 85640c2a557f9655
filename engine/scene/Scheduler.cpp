/*
 * Runs callbacks after a delay, repeatedly or once per frame, each tied to a target pointer.
 * Scheduling stores a timer twice: in a lookup map, which decides what counts as scheduled, and in
 * a creation-ordered list, which tick() walks. Cancelling drops the map entry and sets a flag at
 * once, while the list entry stays until the sweep that ends tick(). Because the flags are tested
 * just before firing, a callback may cancel, replace or pause timers, its own included, in the
 * middle of a tick.
 */
#include "scene/Scheduler.h"

#include <map>
#include <utility>
#include <vector>

namespace engine {
namespace {

// 18 frames of 1/60 s must count as 0.3 s although the sum is not exact in binary.
constexpr double kTimeEpsilon = 1e-6;

enum class TimerKind { Once, Repeat, Update };

struct Timer {
    const void* target = nullptr;
    std::string key;
    TimerKind kind = TimerKind::Once;
    double interval = 0;
    double delay = 0;
    // Runs still owed after the coming one: 2 gives three runs, as the counter goes 2, 1, 0 and
    // the run that finds 0 is the last.
    int repeatsLeft = 0;  // negative: forever
    bool firstDone = false;
    double elapsed = 0;
    uint64_t startFrame = 0;
    bool paused = false;
    bool cancelled = false;
    std::function<void()> once;
    std::function<void(double)> repeating;
};

using TimerPtr = std::shared_ptr<Timer>;

}  // namespace

struct Scheduler::Impl {
    // Keyed timers by (target, key); updates by target. Both keep creation order in `order`.
    std::map<std::pair<const void*, std::string>, TimerPtr> byKey;
    std::map<const void*, TimerPtr> updates;
    std::vector<TimerPtr> order;
    uint64_t currentFrame = 0;

    void add(const TimerPtr& t) {
        t->startFrame = currentFrame;
        order.push_back(t);
    }

    void cancelKey(const void* target, const std::string& key) {
        auto it = byKey.find({target, key});
        if (it == byKey.end()) return;
        it->second->cancelled = true;
        byKey.erase(it);
    }

    // A new timer under (target, key), replacing any pending one; the caller fills in its body.
    TimerPtr addKeyed(const void* target, const std::string& key, TimerKind kind, double delay, bool paused) {
        cancelKey(target, key);
        auto t = std::make_shared<Timer>();
        t->target = target;
        t->key = key;
        t->kind = kind;
        t->delay = delay;
        t->paused = paused;
        byKey[{target, key}] = t;
        add(t);
        return t;
    }

    void cancelUpdate(const void* target) {
        auto it = updates.find(target);
        if (it == updates.end()) return;
        it->second->cancelled = true;
        updates.erase(it);
    }

    // Removes a timer that has run its last time, unless its key now holds a newer timer.
    void retire(const TimerPtr& t) {
        t->cancelled = true;
        auto it = byKey.find({t->target, t->key});
        if (it != byKey.end() && it->second == t) byKey.erase(it);
    }

    template <class F>
    void forTarget(const void* target, F&& f) {
        // Pairs sort by target first and an empty string sorts before other keys, so this starts
        // at the target's first timer. `f` must not add to or erase from byKey, since the loop
        // holds an iterator into it.
        for (auto it = byKey.lower_bound({target, std::string()}); it != byKey.end() && it->first.first == target; ++it)
            f(*it->second);
        if (auto u = updates.find(target); u != updates.end()) f(*u->second);
    }

    void fire(const TimerPtr& t, double dt);
};

void Scheduler::Impl::fire(const TimerPtr& t, double dt) {
    t->elapsed += dt;
    if (t->kind == TimerKind::Update) {
        t->repeating(dt);
        return;
    }
    if (t->kind == TimerKind::Once) {
        if (t->elapsed + kTimeEpsilon < t->delay) return;
        // Retired before the call, so inside the callback the key is already free: isScheduled()
        // is false and scheduling it again cancels nothing.
        retire(t);
        t->once();
        return;
    }
    double due = t->firstDone ? t->interval : t->delay;
    // One long frame can hold several runs. With delay 0, interval 0.1 and dt 0.25, the callback
    // gets 0, then 0.1 twice, and about 0.05 stays in `elapsed` for the next tick, so late frames
    // cause no drift. The flags are read on every pass because the callback may cancel or pause
    // its own timer.
    while (!t->cancelled && !t->paused && t->elapsed + kTimeEpsilon >= due) {
        t->elapsed -= due;
        t->firstDone = true;
        if (t->repeatsLeft == 0)
            retire(t);
        else if (t->repeatsLeft > 0)
            --t->repeatsLeft;
        t->repeating(due);
        // A zero interval means once per frame, not endlessly within one.
        if (t->interval <= 0) break;
        due = t->interval;
    }
}

Scheduler::Scheduler() : impl_(std::make_unique<Impl>()) {}
Scheduler::~Scheduler() = default;

void Scheduler::scheduleOnce(const void* target, const std::string& key, double delay, std::function<void()> fn,
                             bool paused) {
    impl_->addKeyed(target, key, TimerKind::Once, delay, paused)->once = std::move(fn);
}

void Scheduler::schedule(const void* target, const std::string& key, double interval, int repeat, double delay,
                         std::function<void(double)> fn, bool paused) {
    TimerPtr t = impl_->addKeyed(target, key, TimerKind::Repeat, delay, paused);
    t->interval = interval;
    t->repeatsLeft = repeat;
    t->repeating = std::move(fn);
}

// A replacement joins the end of `order`, so scheduling again moves the target's update behind
// those of other targets.
void Scheduler::scheduleUpdate(const void* target, std::function<void(double)> fn, bool paused) {
    impl_->cancelUpdate(target);
    auto t = std::make_shared<Timer>();
    t->target = target;
    t->kind = TimerKind::Update;
    t->paused = paused;
    t->repeating = std::move(fn);
    impl_->updates[target] = t;
    impl_->add(t);
}

void Scheduler::unscheduleUpdate(const void* target) { impl_->cancelUpdate(target); }

void Scheduler::unschedule(const void* target, const std::string& key) { impl_->cancelKey(target, key); }

void Scheduler::unscheduleAll(const void* target) {
    // Flag first: once out of the maps these timers cannot be reached from here, yet `order` still
    // holds them and tick() would fire them.
    impl_->forTarget(target, [](Timer& t) { t.cancelled = true; });
    auto& byKey = impl_->byKey;
    for (auto it = byKey.lower_bound({target, std::string()}); it != byKey.end() && it->first.first == target;)
        it = byKey.erase(it);
    impl_->updates.erase(target);
}

bool Scheduler::isScheduled(const void* target, const std::string& key) const {
    return impl_->byKey.count({target, key}) > 0;
}

// Cancelled timers still waiting in `order` for the sweep are not counted.
size_t Scheduler::timerCount() const { return impl_->byKey.size() + impl_->updates.size(); }

// tick() skips held timers, so their elapsed time stands still and they resume with the delay they
// had left. This reaches just the timers that exist now; one scheduled later runs unless it is
// made with `paused`.
void Scheduler::pauseTarget(const void* target) {
    impl_->forTarget(target, [](Timer& t) { t.paused = true; });
}

void Scheduler::resumeTarget(const void* target) {
    impl_->forTarget(target, [](Timer& t) { t.paused = false; });
}

void Scheduler::setCurrentFrame(uint64_t frame) { impl_->currentFrame = frame; }

void Scheduler::tick(double dt, uint64_t frame) {
    impl_->currentFrame = frame;
    // Per-frame updates go first, then timers in creation order. The snapshot keeps every timer alive
    // while its callback runs, even when the callback replaces or drops it.
    std::vector<TimerPtr> due;
    // Walking `order` itself would be unsafe, as a callback that schedules a timer appends to it
    // and may reallocate it.
    due.reserve(impl_->order.size());
    for (const TimerPtr& t : impl_->order)
        if (t->kind == TimerKind::Update) due.push_back(t);
    for (const TimerPtr& t : impl_->order)
        if (t->kind != TimerKind::Update) due.push_back(t);
    for (const TimerPtr& t : due) {
        if (t->cancelled || t->paused || t->startFrame >= frame) continue;
        impl_->fire(t, dt);
    }
    std::erase_if(impl_->order, [](const TimerPtr& t) { return t->cancelled; });
}

}  // namespace engine
