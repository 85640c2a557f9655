#pragma once
// A window onto a larger content node that the finger can drag, vertically or horizontally.
//
// The content lives in `container()`, whose position is the content offset: (0, 0) shows the
// content's bottom-left corner at the view's bottom-left. Offsets are kept inside the content.
// The view sees a touch first but never swallows it, so the layer underneath still gets it.
#include <memory>

#include "scene/Node.h"

namespace engine {

class TouchOneByOneListener;
struct Touch;

class ScrollView : public Node {
public:
    enum class Direction { Horizontal, Vertical, Both };

    ScrollView();
    static std::unique_ptr<ScrollView> create(Size viewSize);
    const char* className() const override { return "ScrollView"; }

    // The visible window, in this node's space; it is also this node's own content size.
    void setViewSize(Size size);
    Size viewSize() const { return viewSize_; }
    // The size of the scrolled content (the container's), not the view's.
    void setContentSize(Size size) override;
    Size scrollContentSize() const;
    void setDirection(Direction d) { direction_ = d; }
    Direction direction() const { return direction_; }

    // The node holding the content; add children here.
    Node* container() const { return container_; }
    template <class T>
    T* addContent(std::unique_ptr<T> child, int localZ = 0) {
        return container_->addChild(std::move(child), localZ);
    }

    // Moves the content at once (clamped); stops an offset animation.
    void setContentOffset(Vec2 offset);
    // Moves the content over `seconds` (clamped target); replaces an earlier animation.
    void setContentOffset(Vec2 offset, double seconds);
    Vec2 contentOffset() const;
    // The range offsets are kept in.
    Vec2 minContainerOffset() const;
    Vec2 maxContainerOffset() const;

    // Dragging by touch.
    void setTouchEnabled(bool on);
    bool isTouchEnabled() const { return touchEnabled_; }
    bool isDragging() const { return dragging_; }

    // Clips what the content draws to the view rectangle.
    void setClippingToBounds(bool on) { clipping_ = on; }
    bool isClippingToBounds() const { return clipping_; }

    void onEnter() override;
    void visit(RenderQueue& queue, const Affine& parentToWorld, uint8_t parentOpacity) override;

private:
    bool touchBegan(const Touch& touch);
    void touchMoved(const Touch& touch);
    Vec2 clamp(Vec2 offset) const;

    Node* container_ = nullptr;
    Size viewSize_;
    Direction direction_ = Direction::Vertical;
    bool touchEnabled_ = true;
    bool dragging_ = false;
    int dragTouch_ = -1;
    bool clipping_ = true;
    TouchOneByOneListener* listener_ = nullptr;
};

}  // namespace engine
