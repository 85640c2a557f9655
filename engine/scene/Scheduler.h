#pragma once
// Timers by target and key. Times are seconds on the director's fixed frames; a timer created during
// frame k first advances in frame k+1. Comparisons allow 1 µs so that 18 frames make exactly 0.3 s.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace engine {

class Scheduler {
public:
    Scheduler();
    ~Scheduler();
    // Runs `fn` once after `delay`; a second call with the same target and key replaces the pending run.
    // A timer made paused waits until its target is resumed.
    void scheduleOnce(const void* target, const std::string& key, double delay, std::function<void()> fn,
                      bool paused = false);
    // Runs `fn(elapsed)` first after `delay`, then every `interval`; `repeat` extra runs, forever if negative.
    void schedule(const void* target, const std::string& key, double interval, int repeat, double delay,
                  std::function<void(double)> fn, bool paused = false);
    // Runs `fn(dt)` every frame (one per target).
    void scheduleUpdate(const void* target, std::function<void(double)> fn, bool paused = false);
    void unscheduleUpdate(const void* target);
    void unschedule(const void* target, const std::string& key);
    // Drops every timer of a target (a node's timers die with it).
    void unscheduleAll(const void* target);
    bool isScheduled(const void* target, const std::string& key) const;
    size_t timerCount() const;
    // Holds every timer of a target (a node that leaves the running scene) and lets them go on again.
    void pauseTarget(const void* target);
    void resumeTarget(const void* target);
    // The frame now running; timers made during it first advance in the next one.
    void setCurrentFrame(uint64_t frame);

    // Advances every timer by dt and fires those that are due (called by the director).
    void tick(double dt, uint64_t frame);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
