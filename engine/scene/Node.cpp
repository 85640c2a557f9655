/*
 * Keeps a tree of owned children sorted by local z, and passes transforms, opacity and the running
 * state down it. Drawing and event targeting both rely on that sorted order, so code that changes
 * a local z must also move the child. Actions live in the node and advance in stepActions, while
 * timers go to the director's scheduler with the node as target. Removed children are handed to
 * the director, so a callback may remove its own node and still return into it.
 */
#include "scene/Node.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "scene/Action.h"
#include "scene/Director.h"

namespace engine {

// One action with its bookkeeping. Stopping only sets the flag; the entry and its action live on
// until eraseStoppedActions sweeps them.
struct Node::RunningAction {
    ActionPtr action;
    uint64_t startFrame = 0;
    bool stopped = false;
};

namespace {
// Insertion counter shared by all nodes, so that equal local z keeps the order of adding.
uint64_t g_nextArrival = 0;
}  // namespace

Node::Node() = default;

Node::~Node() {
    actions_.clear();
    Director& director = Director::get();
    // The scheduler and dispatcher know this node by its address, so both must forget it before
    // the memory goes.
    director.scheduler().unscheduleAll(this);
    director.dispatcher().removeListenersFor(this);
    // Children go first while this node is still whole, in case their destructors look up.
    children_.clear();
}

// --- tree ------------------------------------------------------------------------------------

void Node::attachChild(std::unique_ptr<Node> child, int localZ) {
    if (!child) return;
    Node* raw = child.get();
    raw->parent_ = this;
    raw->localZ_ = localZ;
    raw->orderOfArrival_ = ++g_nextArrival;
    // Inserting after equal z keeps the list sorted without a full sort: adding z 0 to children at
    // 0, 0, 5 puts the newcomer third.
    auto at = std::upper_bound(children_.begin(), children_.end(), localZ,
                               [](int z, const std::unique_ptr<Node>& n) { return z < n->localZ_; });
    children_.insert(at, std::move(child));
    // Runs last, so that onEnter finds the child already linked to its parent and in the list.
    if (running_) raw->onEnter();
}

std::unique_ptr<Node> Node::detachChild(Node* child) {
    auto it = std::find_if(children_.begin(), children_.end(),
                           [child](const std::unique_ptr<Node>& n) { return n.get() == child; });
    if (it == children_.end()) return nullptr;
    std::unique_ptr<Node> owned = std::move(*it);
    children_.erase(it);
    // During onExit the child has left the list but can still reach its parent; the link is cut
    // only afterwards.
    if (owned->running_) owned->onExit();
    owned->parent_ = nullptr;
    return owned;
}

void Node::removeFromParent() {
    if (parent_) parent_->removeChild(this);
}

void Node::removeChild(Node* child) {
    if (auto owned = detachChild(child)) Director::get().deferDestroy(std::move(owned));
}

void Node::removeAllChildren() {
    while (!children_.empty()) removeChild(children_.back().get());
}

// Searches direct children only. With duplicate tags the first in z order wins.
Node* Node::childByTag(int tag) const {
    for (const auto& c : children_)
        if (c->tag_ == tag) return c.get();
    return nullptr;
}

Node* Node::childByName(const std::string& name) const {
    for (const auto& c : children_)
        if (c->name_ == name) return c.get();
    return nullptr;
}

void Node::setLocalZOrder(int z) {
    if (z == localZ_) return;
    if (!parent_) {
        localZ_ = z;
        return;
    }
    // Re-insert as the newest among its new z, as a freshly added child would be.
    auto& siblings = parent_->children_;
    auto it = std::find_if(siblings.begin(), siblings.end(),
                           [this](const std::unique_ptr<Node>& n) { return n.get() == this; });
    // The node leaves the list before its z changes, so the remaining siblings stay sorted for the
    // binary search below.
    std::unique_ptr<Node> self = std::move(*it);
    siblings.erase(it);
    localZ_ = z;
    orderOfArrival_ = ++g_nextArrival;
    auto at = std::upper_bound(siblings.begin(), siblings.end(), z,
                               [](int zz, const std::unique_ptr<Node>& n) { return zz < n->localZ_; });
    siblings.insert(at, std::move(self));
}

void Node::sortChildren() {
    std::stable_sort(children_.begin(), children_.end(), [](const auto& a, const auto& b) {
        return a->localZ_ != b->localZ_ ? a->localZ_ < b->localZ_ : a->orderOfArrival_ < b->orderOfArrival_;
    });
}

// --- geometry --------------------------------------------------------------------------------

void Node::setPosition(Vec2 p) { position_ = p; }
void Node::setAnchorPoint(Vec2 a) { anchor_ = a; }
void Node::setContentSize(Size s) { contentSize_ = s; }
void Node::setScale(float s) { scaleX_ = scaleY_ = s; }
void Node::setScale(float sx, float sy) {
    scaleX_ = sx;
    scaleY_ = sy;
}
void Node::setScaleX(float s) { scaleX_ = s; }
void Node::setScaleY(float s) { scaleY_ = s; }
void Node::setRotation(float degrees) { rotation_ = degrees; }

// Scales and rotates about the anchor, then shifts so that the anchor lands on the position. For
// size 100 x 50, anchor (0.5, 0.5), scale 2 and position (200, 100), the anchor point (50, 25)
// scales to (100, 50), so the translation is (100, 50). With ignoreAnchor_ the target becomes
// (250, 125) and the translation (150, 75).
Affine Node::nodeToParentTransform() const {
    const Vec2 anchorPts{anchor_.x * contentSize_.width, anchor_.y * contentSize_.height};
    const float radians = rotation_ * std::numbers::pi_v<float> / 180.0f;
    // Most nodes never turn: at ±0 the cosine is exactly 1 and the sine is the angle itself.
    const bool turned = radians != 0;
    const float cs = turned ? std::cos(radians) : 1.0f, sn = turned ? std::sin(radians) : radians;
    // Clockwise in a y-up space: (1, 0) turns towards (0, -1).
    Affine m{cs * scaleX_, -sn * scaleX_, sn * scaleY_, cs * scaleY_, 0, 0};
    Vec2 origin = ignoreAnchor_ ? position_ + anchorPts : position_;
    Vec2 shifted = m.apply(anchorPts);
    m.tx = origin.x - shifted.x;
    m.ty = origin.y - shifted.y;
    return m;
}

Affine Node::nodeToWorldTransform() const {
    Affine t = nodeToParentTransform();
    // Each parent multiplies from the left, so a point passes through the nearest transform first
    // and the root's last.
    for (const Node* p = parent_; p; p = p->parent_) t = p->nodeToParentTransform() * t;
    return t;
}

Affine Node::worldToNodeTransform() const { return nodeToWorldTransform().inverse(); }
Vec2 Node::convertToNodeSpace(Vec2 world) const { return worldToNodeTransform().apply(world); }
Vec2 Node::convertToWorldSpace(Vec2 local) const { return nodeToWorldTransform().apply(local); }

Rect Node::boundingBox() const {
    return nodeToParentTransform().applyToRect({0, 0, contentSize_.width, contentSize_.height});
}

Rect Node::worldBoundingBox() const {
    return nodeToWorldTransform().applyToRect({0, 0, contentSize_.width, contentSize_.height});
}

// --- look ------------------------------------------------------------------------------------

void Node::setOpacity(int opacity) { opacity_ = uint8_t(std::clamp(opacity, 0, 255)); }

uint8_t Node::displayedOpacity() const {
    int shown = opacity_;
    // The walk ends at the first ancestor that does not cascade, even if ones above it do. Each
    // step truncates: own opacity 200 under a parent at 128 shows as 100.
    for (const Node* p = parent_; p && p->cascadeOpacity_; p = p->parent_) shown = shown * p->opacity_ / 255;
    return uint8_t(shown);
}

void Node::setColor(Color3B c) { color_ = c; }

// --- actions ---------------------------------------------------------------------------------

Action* Node::runAction(std::unique_ptr<Action> action) {
    if (!action) return nullptr;
    Action* raw = action.get();
    auto running = std::make_unique<RunningAction>();
    running->startFrame = Director::get().frameCount();
    running->action = std::move(action);
    actions_.push_back(std::move(running));
    raw->start(this);
    // The node keeps ownership; the pointer dies with the entry once the action has stopped and
    // been swept.
    return raw;
}

void Node::eraseStoppedActions() {
    if (steppingActions_) return;  // the stepping loop sweeps when it is done
    std::erase_if(actions_, [](const std::unique_ptr<RunningAction>& a) { return a->stopped; });
}

void Node::stopAllActions() {
    for (auto& a : actions_) a->stopped = true;
    eraseStoppedActions();
}

void Node::stopAction(Action* action) {
    for (auto& a : actions_)
        if (a->action.get() == action) a->stopped = true;
    eraseStoppedActions();
}

// Stops one action per call. Entries already stopped are passed over, so a second call during a
// step reaches the next action with that tag.
void Node::stopActionByTag(int tag) {
    for (auto& a : actions_)
        if (!a->stopped && a->action->tag() == tag) {
            a->stopped = true;
            break;
        }
    eraseStoppedActions();
}

int Node::numberOfRunningActions() const {
    return int(std::count_if(actions_.begin(), actions_.end(),
                             [](const std::unique_ptr<RunningAction>& a) { return !a->stopped; }));
}

// Outside stepActions there is no current action and the answer is false.
bool Node::actionInterrupted() const { return currentAction_ && currentAction_->stopped; }

void Node::stepActions(double dt, uint64_t frame) {
    steppingActions_ = true;
    // By index: a callback may start new actions, which wait for the next frame.
    for (size_t i = 0; i < actions_.size(); ++i) {
        // Entries are separately allocated, so this pointer survives the vector growing when a
        // step starts another action.
        RunningAction* a = actions_[i].get();
        // An action started at frame 10 is skipped while frame is 10 and first steps at 11.
        if (a->stopped || a->startFrame >= frame) continue;
        currentAction_ = a;
        a->action->step(dt);
        if (a->action->isDone()) a->stopped = true;
    }
    currentAction_ = nullptr;
    steppingActions_ = false;
    eraseStoppedActions();
}

// --- timers ----------------------------------------------------------------------------------

void Node::scheduleOnce(std::function<void()> fn, double delay, const std::string& key) {
    // The last argument is true while the node is outside a running scene; onEnter later calls
    // resumeTarget for the same node.
    Director::get().scheduler().scheduleOnce(this, key, delay, std::move(fn), !running_);
}

void Node::schedule(std::function<void(double)> fn, double interval, int repeat, double delay, const std::string& key) {
    Director::get().scheduler().schedule(this, key, interval, repeat, delay, std::move(fn), !running_);
}

void Node::scheduleUpdate(std::function<void(double)> fn) {
    Director::get().scheduler().scheduleUpdate(this, std::move(fn), !running_);
}

void Node::unscheduleUpdate() { Director::get().scheduler().unscheduleUpdate(this); }
void Node::unschedule(const std::string& key) { Director::get().scheduler().unschedule(this, key); }
void Node::unscheduleAll() { Director::get().scheduler().unscheduleAll(this); }
bool Node::isScheduled(const std::string& key) const { return Director::get().scheduler().isScheduled(this, key); }

// --- life in a running scene -----------------------------------------------------------------

void Node::onEnter() {
    // Set before the children are walked: a child added meanwhile is entered by attachChild, and
    // the running_ check below keeps it from being entered twice.
    running_ = true;
    Director::get().scheduler().resumeTarget(this);
    // A child's onEnter may add or remove siblings: walk a copy, skip those no longer ours.
    std::vector<Node*> kids;
    kids.reserve(children_.size());
    for (auto& c : children_) kids.push_back(c.get());
    for (Node* c : kids)
        if (c->parent_ == this && !c->running_) c->onEnter();
}

void Node::onExit() {
    // Cleared first, so a child added during the exit is not entered.
    running_ = false;
    Director::get().scheduler().pauseTarget(this);
    std::vector<Node*> kids;
    kids.reserve(children_.size());
    for (auto& c : children_) kids.push_back(c.get());
    for (Node* c : kids)
        if (c->parent_ == this && c->running_) c->onExit();
}

// --- drawing ---------------------------------------------------------------------------------

void Node::visit(RenderQueue& queue, const Affine& parentToWorld, uint8_t parentOpacity) {
    // A hidden node hides its whole subtree.
    if (!visible_) return;
    const Affine toWorld = parentToWorld * nodeToParentTransform();
    const uint8_t shown = uint8_t(opacity_ * parentOpacity / 255);
    // Without cascading, children start again from full opacity. With it, opacity 128 under 128
    // passes on 64.
    const uint8_t passed = cascadeOpacity_ ? shown : 255;
    // The sorted list needs only one split point: with z -1, 0 and 3, one child is drawn behind
    // this node and two in front.
    size_t i = 0;
    for (; i < children_.size() && children_[i]->localZ_ < 0; ++i) children_[i]->visit(queue, toWorld, passed);
    draw(queue, toWorld, shown);
    for (; i < children_.size(); ++i) children_[i]->visit(queue, toWorld, passed);
}

// A plain node has no picture of its own and only groups its children.
void Node::draw(RenderQueue&, const Affine&, uint8_t) {}

// Visibility plays no part here, so hidden nodes are reported too.
void Node::visitTargets(const std::function<void(const EventTarget&)>& fn) const {
    size_t i = 0;
    for (; i < children_.size() && children_[i]->localZ_ < 0; ++i) children_[i]->visitTargets(fn);
    fn(*this);
    for (; i < children_.size(); ++i) children_[i]->visitTargets(fn);
}

}  // namespace engine
