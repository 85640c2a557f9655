// Sequence, spawn and the repeats: actions made of other actions.
#include <limits>

#include "action/ActionBase.h"
#include "scene/Node.h"

namespace engine {
namespace {

// Whether the node stopped the action being stepped from inside it (then nothing more may run).
bool interrupted(const Node* target) { return target && target->actionInterrupted(); }

// Expects no null parts; the constructors of Sequence and Spawn have already erased them.
std::vector<ActionPtr> cloneAll(const std::vector<ActionPtr>& parts) {
    std::vector<ActionPtr> out;
    out.reserve(parts.size());
    for (const auto& p : parts) out.push_back(p->clone());
    return out;
}

// Runs its parts one after another; `index_` is the current part, and reaching the end of the list
// means done. An empty sequence is done from the start and hands all its time on.
class Sequence : public Action {
public:
    explicit Sequence(std::vector<ActionPtr> parts) : parts_(std::move(parts)) {
        // The factories below return null for a null action, so a missing part is dropped here
        // rather than dereferenced in step().
        std::erase(parts_, nullptr);
        for (const auto& p : parts_) duration_ += p->duration();
    }
    void start(Node* target) override {
        Action::start(target);
        index_ = 0;
        partStarted_ = false;
    }
    // With delays of 0.5 and 1.0 s, a step of 0.6 ends the first with 0.1 left, and the second
    // starts and uses that 0.1 in the same call.
    double step(double dt) override {
        double left = dt;
        while (index_ < parts_.size()) {
            Action& part = *parts_[index_];
            if (!partStarted_) {
                // A part starts only when its turn comes, so it reads the node's state as the
                // earlier parts left it.
                part.start(target_);
                partStarted_ = true;
            }
            left = part.step(left);
            // The interruption is checked first, so that after a stop neither this part nor the
            // next is touched.
            if (interrupted(target_) || !part.isDone()) return 0;
            ++index_;
            partStarted_ = false;
        }
        return left;
    }
    bool isDone() const override { return index_ >= parts_.size(); }
    double duration() const override { return duration_; }
    ActionPtr clone() const override { return std::make_unique<Sequence>(cloneAll(parts_)); }

private:
    std::vector<ActionPtr> parts_;
    double duration_ = 0;
    size_t index_ = 0;
    bool partStarted_ = false;
};

// Runs its parts side by side, each given the full time of every step, and is done when the last
// of them is.
class Spawn : public Action {
public:
    explicit Spawn(std::vector<ActionPtr> parts) : parts_(std::move(parts)) {
        std::erase(parts_, nullptr);
        for (const auto& p : parts_) duration_ = std::max(duration_, p->duration());
    }
    void start(Node* target) override {
        Action::start(target);
        for (auto& p : parts_) p->start(target);
        // With no parts there is nothing to wait for, and step() then returns its whole time.
        done_ = parts_.empty();
    }
    double step(double dt) override {
        if (done_) return dt;
        // The longest part decides the time left over: the smallest leftover of this step.
        double left = dt;
        // Parts of 0.2 and 0.5 s stepped by 0.6 leave 0.4 and 0.1; the smaller, 0.1, is what the
        // whole has left.
        bool all = true;
        for (auto& p : parts_) {
            if (p->isDone()) continue;
            left = std::min(left, p->step(dt));
            if (interrupted(target_)) return 0;
            all = all && p->isDone();
        }
        done_ = all;
        // While any part still runs, the step's time is used up.
        return done_ ? left : 0;
    }
    bool isDone() const override { return done_; }
    double duration() const override { return duration_; }
    ActionPtr clone() const override { return std::make_unique<Spawn>(cloneAll(parts_)); }

private:
    std::vector<ActionPtr> parts_;
    double duration_ = 0;
    bool done_ = false;
};

// Runs fresh copies of one action, `times` of them or forever (times < 0).
class Repeat : public Action {
public:
    Repeat(ActionPtr inner, int times) : inner_(std::move(inner)), times_(times) {}
    void start(Node* target) override {
        Action::start(target);
        count_ = 0;
        current_.reset();
    }
    // Three rounds of a 0.25 s delay stepped by 0.6 finish two rounds, and the third begins with
    // the remaining 0.1.
    double step(double dt) override {
        double left = dt;
        while (!isDone()) {
            if (!current_) {
                // `inner_` is only a template and is never started itself, so each round begins
                // from an unused copy.
                current_ = inner_->clone();
                current_->start(target_);
            }
            const double before = left;
            left = current_->step(left);
            if (interrupted(target_) || !current_->isDone()) return 0;
            ++count_;
            current_.reset();
            // An endless repeat of something instant runs once per frame, not forever within one.
            if (times_ < 0 && left >= before) return 0;
        }
        return left;
    }
    bool isDone() const override { return times_ >= 0 && count_ >= times_; }
    double duration() const override {
        // The infinity carries into the duration of a sequence or spawn that contains an endless
        // repeat.
        return times_ < 0 ? std::numeric_limits<double>::infinity() : inner_->duration() * times_;
    }
    ActionPtr clone() const override { return std::make_unique<Repeat>(inner_->clone(), times_); }

private:
    ActionPtr inner_;
    int times_;
    int count_ = 0;
    ActionPtr current_;
};

}  // namespace

namespace actions {

ActionPtr sequence(std::vector<ActionPtr> parts) { return std::make_unique<Sequence>(std::move(parts)); }
ActionPtr spawn(std::vector<ActionPtr> parts) { return std::make_unique<Spawn>(std::move(parts)); }
ActionPtr repeat(ActionPtr action, int times) {
    if (!action) return nullptr;
    // A negative count means forever inside Repeat, so it is raised to 0 here, which is done at
    // once.
    return std::make_unique<Repeat>(std::move(action), std::max(0, times));
}
ActionPtr repeatForever(ActionPtr action) {
    if (!action) return nullptr;
    return std::make_unique<Repeat>(std::move(action), -1);
}

}  // namespace actions
}  // namespace engine
