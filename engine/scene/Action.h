#pragma once
// What a node runs: a timed change that advances by elapsed seconds. The node steps it; the
// catalogue of concrete actions builds on this from its own folder.
#include <memory>

namespace engine {

class Node;

class Action {
public:
    virtual ~Action() = default;
    // Called once before the first step, with the node the action runs on.
    virtual void start(Node* target) { target_ = target; }
    // Advances by dt seconds and returns the seconds not used (> 0 only once done).
    virtual double step(double dt) = 0;
    virtual bool isDone() const = 0;
    // Total duration in seconds (0 for instant actions, infinity for repeat-forever).
    virtual double duration() const = 0;
    // A fresh copy that has not started, for repeats.
    virtual std::unique_ptr<Action> clone() const = 0;
    void setTag(int tag) { tag_ = tag; }
    int tag() const { return tag_; }
    Node* target() const { return target_; }

protected:
    Node* target_ = nullptr;
    int tag_ = -1;
};

using ActionPtr = std::unique_ptr<Action>;

}  // namespace engine
