#pragma once
// The scene-graph node: a parent owns its children; transforms, opacity, ordering and actions live here.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/Color.h"
#include "core/Math.h"
#include "event/EventTarget.h"
#include "render/Drawable.h"

namespace engine {

class Action;
class RenderQueue;

class Node : public EventTarget, public Drawable {
public:
    Node();
    virtual ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    static std::unique_ptr<Node> create() { return std::make_unique<Node>(); }

    // Class name of the game object this node is (used by the driver's dump for scene layers).
    virtual const char* className() const { return "Node"; }

    // --- tree -------------------------------------------------------------------------------
    // Adds a child and returns it; ties in local z keep insertion order.
    template <class T>
    T* addChild(std::unique_ptr<T> child, int localZ = 0) {
        T* raw = child.get();
        attachChild(std::unique_ptr<Node>(std::move(child)), localZ);
        return raw;
    }
    template <class T>
    T* addChild(std::unique_ptr<T> child, int localZ, int tag) {
        T* raw = addChild(std::move(child), localZ);
        raw->setTag(tag);
        return raw;
    }
    // Detaches; the node is destroyed after the current frame's callbacks (never at once).
    void removeFromParent();
    void removeChild(Node* child);
    void removeAllChildren();
    Node* parent() const { return parent_; }
    const std::vector<std::unique_ptr<Node>>& children() const { return children_; }
    Node* childByTag(int tag) const;
    Node* childByName(const std::string& name) const;

    // --- geometry ---------------------------------------------------------------------------
    void setPosition(Vec2 p);
    void setPosition(float x, float y) { setPosition({x, y}); }
    Vec2 position() const { return position_; }
    void setAnchorPoint(Vec2 a);
    Vec2 anchorPoint() const { return anchor_; }
    virtual void setContentSize(Size s);
    Size contentSize() const { return contentSize_; }
    void setScale(float s);
    void setScale(float sx, float sy);
    void setScaleX(float s);
    void setScaleY(float s);
    float scaleX() const { return scaleX_; }
    float scaleY() const { return scaleY_; }
    // Degrees, clockwise positive.
    void setRotation(float degrees);
    float rotation() const { return rotation_; }
    // When on, the position places the node's origin and the anchor only centres scale and rotation.
    void setIgnoreAnchorPointForPosition(bool on) { ignoreAnchor_ = on; }
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchor_; }

    Affine nodeToParentTransform() const;
    Affine nodeToWorldTransform() const;
    Affine worldToNodeTransform() const;
    Vec2 convertToNodeSpace(Vec2 world) const;
    Vec2 convertToWorldSpace(Vec2 local) const;
    // The content rectangle in the parent's space.
    Rect boundingBox() const;
    // The content rectangle in world space.
    Rect worldBoundingBox() const;

    // --- look -------------------------------------------------------------------------------
    // Opacity is 8-bit: values are clamped to 0..255, never wrapped.
    virtual void setOpacity(int opacity);
    uint8_t opacity() const { return opacity_; }
    // Opacity as drawn: own opacity times the parents' when they cascade.
    uint8_t displayedOpacity() const;
    void setCascadeOpacity(bool on) { cascadeOpacity_ = on; }
    bool cascadeOpacity() const { return cascadeOpacity_; }
    virtual void setColor(Color3B c);
    Color3B color() const { return color_; }
    void setVisible(bool v) { visible_ = v; }
    bool isVisible() const { return visible_; }

    // --- identity and ordering --------------------------------------------------------------
    void setTag(int tag) { tag_ = tag; }
    int tag() const { return tag_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& name() const { return name_; }
    void setLocalZOrder(int z);
    int localZOrder() const { return localZ_; }
    void setGlobalZOrder(float z) { globalZ_ = z; }
    float globalZOrder() const { return globalZ_; }

    // --- actions ----------------------------------------------------------------------------
    // Starts an action on this node; it first advances in the next frame.
    Action* runAction(std::unique_ptr<Action> action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    int numberOfRunningActions() const;
    // True while the action being stepped has been stopped from inside itself (composites end at once).
    bool actionInterrupted() const;
    // Advances this node's actions by dt (called by the director for running nodes).
    void stepActions(double dt, uint64_t frame);

    // --- timers (the director's scheduler with this node as target) -------------------------
    // One-shot timer under a key; scheduling the key again replaces the pending run.
    void scheduleOnce(std::function<void()> fn, double delay, const std::string& key);
    // Repeating timer: first run after `delay`, then every `interval`; repeat = extra runs (forever if negative).
    void schedule(std::function<void(double)> fn, double interval, int repeat, double delay, const std::string& key);
    // Per-frame update with the frame's dt.
    void scheduleUpdate(std::function<void(double)> fn);
    void unscheduleUpdate();
    void unschedule(const std::string& key);
    void unscheduleAll();
    bool isScheduled(const std::string& key) const;

    // --- life in a running scene ------------------------------------------------------------
    bool isRunning() const { return running_; }
    virtual void onEnter();
    virtual void onExit();

    // --- as a target of touches and keys ----------------------------------------------------
    bool hearsEvents() const override { return running_; }
    float eventZOrder() const override { return globalZ_; }
    // Same order as visit(): children with negative local z, this node, then the other children.
    void visitTargets(const std::function<void(const EventTarget&)>& fn) const override;

    // --- drawing ----------------------------------------------------------------------------
    // Visit order: children with negative local z, this node, then the other children.
    void visit(RenderQueue& queue, const Affine& parentToWorld, uint8_t parentOpacity) override;
    // Emits this node's own draw commands; `toWorld` includes this node's transform.
    virtual void draw(RenderQueue& queue, const Affine& toWorld, uint8_t displayedOpacity);

protected:
    // Sorts children by local z (stable) when needed.
    void sortChildren();

private:
    void attachChild(std::unique_ptr<Node> child, int localZ);
    std::unique_ptr<Node> detachChild(Node* child);

    Node* parent_ = nullptr;
    std::vector<std::unique_ptr<Node>> children_;
    uint64_t orderOfArrival_ = 0;

    Vec2 position_;
    Vec2 anchor_;
    Size contentSize_;
    float scaleX_ = 1, scaleY_ = 1;
    float rotation_ = 0;
    bool ignoreAnchor_ = false;

    uint8_t opacity_ = 255;
    bool cascadeOpacity_ = false;
    Color3B color_ = colors::white;
    bool visible_ = true;

    int tag_ = -1;
    std::string name_;
    int localZ_ = 0;
    float globalZ_ = 0;

    bool running_ = false;

    struct RunningAction;
    std::vector<std::unique_ptr<RunningAction>> actions_;
    bool steppingActions_ = false;
    RunningAction* currentAction_ = nullptr;
    void eraseStoppedActions();

    friend class Director;
};

}  // namespace engine
