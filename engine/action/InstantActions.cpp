// Show, hide, call-back and remove-self.
#include "action/ActionBase.h"
#include "scene/Node.h"

namespace engine {
namespace {

// clone() passes on the flag alone, so the copy starts without the target of this one.
class SetVisible : public InstantAction {
public:
    explicit SetVisible(bool visible) : visible_(visible) {}
    void perform() override { target_->setVisible(visible_); }
    ActionPtr clone() const override { return std::make_unique<SetVisible>(visible_); }

private:
    bool visible_;
};

// An empty function makes perform() do nothing. clone() copies the function object: state captured
// by value is duplicated, while captured pointers and references lead both copies to the same
// objects.
class CallFunc : public InstantAction {
public:
    explicit CallFunc(std::function<void()> fn) : fn_(std::move(fn)) {}
    void perform() override {
        // Run a copy: the callback may stop this very action.
        if (auto fn = fn_) fn();
    }
    ActionPtr clone() const override { return std::make_unique<CallFunc>(fn_); }

private:
    std::function<void()> fn_;
};

// perform() uses target_ unchecked, so a target must be set first. It stays the last statement:
// nothing here touches the node once it is detached.
class RemoveSelf : public InstantAction {
public:
    void perform() override { target_->removeFromParent(); }
    ActionPtr clone() const override { return std::make_unique<RemoveSelf>(); }
};

}  // namespace

namespace actions {

ActionPtr show() { return std::make_unique<SetVisible>(true); }
ActionPtr hide() { return std::make_unique<SetVisible>(false); }
ActionPtr callback(std::function<void()> fn) { return std::make_unique<CallFunc>(std::move(fn)); }
ActionPtr removeSelf() { return std::make_unique<RemoveSelf>(); }

}  // namespace actions
}  // namespace engine
