#pragma once
// Shared bases of the engine's actions: timed ones driven by progress, and instant ones.
#include <algorithm>

#include "action/Action.h"

namespace engine {

// Fixed frames add up to a duration only within rounding: 60 frames must make 1.0 s.
inline constexpr double kActionEpsilon = 1e-6;

// An action over a duration; subclasses map progress t in [0, 1] onto the node.
class IntervalAction : public Action {
public:
    explicit IntervalAction(double seconds) : duration_(std::max(0.0, seconds)) {}
    void start(Node* target) override {
        Action::start(target);
        elapsed_ = 0;
        done_ = false;
    }
    double step(double dt) override {
        if (done_) return dt;
        elapsed_ += dt;
        if (elapsed_ + kActionEpsilon >= duration_) {
            done_ = true;
            update(1.0f);
            return std::max(0.0, elapsed_ - duration_);
        }
        update(float(elapsed_ / duration_));
        return 0;
    }
    bool isDone() const override { return done_; }
    double duration() const override { return duration_; }
    // Applies the state at progress t (eases pass values outside [0, 1]).
    virtual void update(float t) = 0;

protected:
    double duration_;
    double elapsed_ = 0;
    bool done_ = false;
};

// An action that happens at once when first stepped and hands all of the time on.
class InstantAction : public Action {
public:
    void start(Node* target) override {
        Action::start(target);
        done_ = false;
    }
    double step(double dt) override {
        if (!done_) {
            done_ = true;
            perform();
        }
        return dt;
    }
    bool isDone() const override { return done_; }
    double duration() const override { return 0; }
    virtual void perform() = 0;

private:
    bool done_ = false;
};

}  // namespace engine
