// Move, scale, rotate, jump, fade, blink and delay.
#include <cmath>

#include "action/ActionBase.h"
#include "scene/Node.h"

namespace engine {
namespace {

// Changes a node's position, scale, rotation, opacity or visibility as progress t runs from 0 to
// 1. The factories at the end build the actions; start() then captures the node's current state,
// and update(t) computes the value from that state and t rather than adding to the last one.
// Skipped or uneven frames therefore build up no error, but changes made elsewhere to the same
// property are overwritten by the next update. clone() passes on the settings without the captured
// state, so a copy needs its own start().
class MoveTo : public IntervalAction {
public:
    MoveTo(double s, Vec2 to, bool relative) : IntervalAction(s), to_(to), relative_(relative) {}
    void start(Node* t) override {
        IntervalAction::start(t);
        from_ = t->position();
        // For a relative move to_ already holds the offset, so the end point depends on where the
        // node stands at start.
        delta_ = relative_ ? to_ : to_ - from_;
    }
    void update(float t) override { target_->setPosition(from_ + delta_ * t); }
    ActionPtr clone() const override { return std::make_unique<MoveTo>(duration_, to_, relative_); }

private:
    Vec2 to_, from_, delta_;
    bool relative_;
};

class ScaleTo : public IntervalAction {
public:
    ScaleTo(double s, float sx, float sy) : IntervalAction(s), toX_(sx), toY_(sy) {}
    // The start scale is read here and not in the constructor, as earlier actions may have changed
    // it by then.
    void start(Node* t) override {
        IntervalAction::start(t);
        fromX_ = t->scaleX();
        fromY_ = t->scaleY();
    }
    void update(float t) override { target_->setScale(fromX_ + (toX_ - fromX_) * t, fromY_ + (toY_ - fromY_) * t); }
    ActionPtr clone() const override { return std::make_unique<ScaleTo>(duration_, toX_, toY_); }

private:
    float toX_, toY_, fromX_ = 1, fromY_ = 1;
};

class RotateTo : public IntervalAction {
public:
    RotateTo(double s, float degrees, bool relative) : IntervalAction(s), to_(degrees), relative_(relative) {}
    void start(Node* t) override {
        IntervalAction::start(t);
        from_ = t->rotation();
        // A relative turn keeps its full angle and direction: 720 degrees makes two whole turns.
        if (relative_) {
            delta_ = to_;
            return;
        }
        // Absolute turns take the short way round.
        from_ = std::fmod(from_, 360.0f);
        // From 350 to 10 the difference is -340, which becomes 20; the node turns on to 370, the
        // same heading as 10.
        delta_ = to_ - from_;
        if (delta_ > 180) delta_ -= 360;
        if (delta_ < -180) delta_ += 360;
    }
    void update(float t) override { target_->setRotation(from_ + delta_ * t); }
    ActionPtr clone() const override { return std::make_unique<RotateTo>(duration_, to_, relative_); }

private:
    float to_, from_ = 0, delta_ = 0;
    bool relative_;
};

class JumpTo : public IntervalAction {
public:
    JumpTo(double s, Vec2 to, float height, int jumps) : IntervalAction(s), to_(to), height_(height), jumps_(jumps) {}
    void start(Node* t) override {
        IntervalAction::start(t);
        from_ = t->position();
    }
    void update(float t) override {
        const float frac = std::fmod(t * float(jumps_), 1.0f);
        // The parabola is 0 at both ends of a hop and reaches height_ in the middle: with two
        // jumps, t = 0.25 gives frac = 0.5 and a lift of height_. From t = 1 on the lift is
        // dropped, so that the node lands on to_.
        const float lift = (t >= 1.0f) ? 0.0f : height_ * 4 * frac * (1 - frac);
        const Vec2 delta = to_ - from_;
        target_->setPosition({from_.x + delta.x * t, from_.y + delta.y * t + lift});
    }
    ActionPtr clone() const override { return std::make_unique<JumpTo>(duration_, to_, height_, jumps_); }

private:
    Vec2 to_, from_;
    float height_;
    int jumps_;
};

class FadeTo : public IntervalAction {
public:
    FadeTo(double s, int to) : IntervalAction(s), to_(to) {}
    void start(Node* t) override {
        IntervalAction::start(t);
        from_ = t->opacity();
    }
    // The cast drops the fraction: fading from 255 to 0, t = 0.5 gives 127.
    void update(float t) override { target_->setOpacity(int(float(from_) + float(to_ - from_) * t)); }
    ActionPtr clone() const override { return std::make_unique<FadeTo>(duration_, to_); }

private:
    int to_, from_ = 255;
};

class Blink : public IntervalAction {
public:
    // At least one blink, since update divides by this count.
    Blink(double s, int blinks) : IntervalAction(s), blinks_(std::max(1, blinks)) {}
    void start(Node* t) override {
        IntervalAction::start(t);
        wasVisible_ = t->isVisible();
    }
    void update(float t) override {
        // Ends with the visibility found at start, so a node that was hidden before stays hidden
        // afterwards.
        if (t >= 1.0f) {
            target_->setVisible(wasVisible_);
            return;
        }
        const float slice = 1.0f / float(blinks_);
        // The first half of a slice hides the node, the second shows it: with two blinks a slice
        // is 0.5, so the node is hidden up to t = 0.25 and visible from there until 0.5.
        target_->setVisible(std::fmod(t, slice) > slice / 2);
    }
    ActionPtr clone() const override { return std::make_unique<Blink>(duration_, blinks_); }

private:
    int blinks_;
    bool wasVisible_ = true;
};

class Delay : public IntervalAction {
public:
    explicit Delay(double s) : IntervalAction(s) {}
    // Nothing to change: the action serves by its duration alone.
    void update(float) override {}
    ActionPtr clone() const override { return std::make_unique<Delay>(duration_); }
};

}  // namespace

namespace actions {

ActionPtr moveTo(double seconds, Vec2 to) { return std::make_unique<MoveTo>(seconds, to, false); }
ActionPtr moveBy(double seconds, Vec2 delta) { return std::make_unique<MoveTo>(seconds, delta, true); }
ActionPtr scaleTo(double seconds, float scale) { return std::make_unique<ScaleTo>(seconds, scale, scale); }
ActionPtr scaleTo(double seconds, float sx, float sy) { return std::make_unique<ScaleTo>(seconds, sx, sy); }
ActionPtr rotateTo(double seconds, float degrees) { return std::make_unique<RotateTo>(seconds, degrees, false); }
ActionPtr rotateBy(double seconds, float degrees) { return std::make_unique<RotateTo>(seconds, degrees, true); }
ActionPtr jumpTo(double seconds, Vec2 to, float height, int jumps) {
    return std::make_unique<JumpTo>(seconds, to, height, jumps);
}
// The target is clamped here, as FadeTo takes its value unchecked.
ActionPtr fadeTo(double seconds, int opacity) { return std::make_unique<FadeTo>(seconds, std::clamp(opacity, 0, 255)); }
ActionPtr fadeIn(double seconds) { return fadeTo(seconds, 255); }
ActionPtr fadeOut(double seconds) { return fadeTo(seconds, 0); }
ActionPtr blink(double seconds, int blinks) { return std::make_unique<Blink>(seconds, blinks); }
ActionPtr delay(double seconds) { return std::make_unique<Delay>(seconds); }

}  // namespace actions
}  // namespace engine
