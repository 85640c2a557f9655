// Easing curves and the action that applies one to an interval action.
#include <cmath>
#include <numbers>

#include "action/ActionBase.h"

namespace engine {
namespace {

// Bends the progress of an interval action through a curve before the action sees it. ease() wraps
// the action in an EaseAction of the same duration, whose update passes t through applyEase and
// hands the result to the wrapped action. A curve may leave 0..1 on the way, so the wrapped action
// can be driven past its ends.
constexpr float kBackOvershoot = 1.70158f;

// Parabolas of equal steepness, shifted to meet at their borders. 7.5625 is 2.75 squared, so the
// first one reaches 1 at t = 1/2.75.
float bounceOut(float t) {
    if (t < 1 / 2.75f) return 7.5625f * t * t;
    if (t < 2 / 2.75f) {
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}

float elasticInOut(float t, float period) {
    if (t <= 0 || t >= 1) return t <= 0 ? 0.0f : 1.0f;
    if (period == 0) period = 0.3f * 1.5f;
    const float s = period / 4;
    const float twoPi = 2 * std::numbers::pi_v<float>;
    t = t * 2 - 1;
    // Both halves meet at 0.5: there t is 0 and the sine is -1, as s is a quarter period.
    if (t < 0) return -0.5f * std::pow(2.0f, 10 * t) * std::sin((t - s) * twoPi / period);
    return std::pow(2.0f, -10 * t) * std::sin((t - s) * twoPi / period) * 0.5f + 1;
}

float bounceInOut(float t) {
    if (t < 0.5f) return (1 - bounceOut(1 - t * 2)) * 0.5f;
    return bounceOut(t * 2 - 1) * 0.5f + 0.5f;
}

// Dips below 0 first: t = 0.5 gives about -0.088, t = 1 gives 1.
float backIn(float t) { return t * t * ((kBackOvershoot + 1) * t - kBackOvershoot); }

// Drives the wrapped action's progress through a curve.
class EaseAction : public IntervalAction {
public:
    // The base is initialised first, so the duration is read before inner is moved from.
    EaseAction(std::unique_ptr<IntervalAction> inner, Ease curve, float period)
        : IntervalAction(inner->duration()), inner_(std::move(inner)), curve_(curve), period_(period) {}
    void start(Node* target) override {
        IntervalAction::start(target);
        inner_->start(target);
    }
    void update(float t) override { inner_->update(applyEase(curve_, t, period_)); }
    ActionPtr clone() const override {
        auto copy = inner_->clone();
        return std::make_unique<EaseAction>(
            std::unique_ptr<IntervalAction>(static_cast<IntervalAction*>(copy.release())), curve_, period_);
    }

private:
    std::unique_ptr<IntervalAction> inner_;
    Ease curve_;
    float period_;
};

}  // namespace

float applyEase(Ease curve, float t, float period) {
    switch (curve) {
        case Ease::Linear:
            return t;
        case Ease::ElasticInOut:
            return elasticInOut(t, period);
        case Ease::BounceInOut:
            return bounceInOut(t);
        case Ease::BackIn:
            return backIn(t);
    }
    return t;
}

namespace actions {

// Only timed leaf actions can be eased; anything else runs unchanged.
ActionPtr ease(ActionPtr action, Ease curve, float period) {
    auto* interval = dynamic_cast<IntervalAction*>(action.get());
    if (!interval) return action;
    // Released only after the cast succeeded, so ownership passes to the new wrapper exactly once.
    action.release();
    return std::make_unique<EaseAction>(std::unique_ptr<IntervalAction>(interval), curve, period);
}

}  // namespace actions
}  // namespace engine
