/*
 * Keeps a content node inside a viewing window and moves it by finger, by call or by animation.
 * The container's position is the only record of the offset, and both setters clamp against limits
 * worked out afresh from the view size and the container's size and scale. A touch claims the view
 * in touchBegan, moves the content in touchMoved and lets go in the end handler. Drawing goes
 * through a private queue, so quads can be cut to the window before they join the caller's.
 */
#include "widget/ScrollView.h"

#include <algorithm>

#include "action/Action.h"
#include "event/EventDispatcher.h"
#include "render/HiddenQuads.h"
#include "render/RenderQueue.h"
#include "scene/Director.h"
#include "widget/QuadClip.h"
#include "widget/WidgetSupport.h"

namespace engine {

namespace {
// Tag of the action that animates the content offset, so a new one replaces it.
constexpr int kOffsetActionTag = 0x5c7011;
}  // namespace

ScrollView::ScrollView() {
    auto container = Node::create();
    container_ = addChild(std::move(container));
}

std::unique_ptr<ScrollView> ScrollView::create(Size viewSize) {
    auto view = std::make_unique<ScrollView>();
    view->setViewSize(viewSize);
    return view;
}

void ScrollView::setViewSize(Size size) {
    viewSize_ = size;
    // The qualified call is needed because this class's own setContentSize resizes the container
    // instead.
    Node::setContentSize(size);
    // Setting the current offset again pulls it inside the new limits, and also stops a running
    // offset animation.
    setContentOffset(contentOffset());
}

void ScrollView::setContentSize(Size size) {
    container_->setContentSize(size);
    setContentOffset(contentOffset());
}

Size ScrollView::scrollContentSize() const { return container_->contentSize(); }

// A view 100 high over content 300 high gives y = -200, which shows the content's top; content 60
// high gives 40, which the maximum then matches, pinning it to the top.
Vec2 ScrollView::minContainerOffset() const {
    const Size content = scrollContentSize();
    Vec2 lo{viewSize_.width - content.width * container_->scaleX(),
            viewSize_.height - content.height * container_->scaleY()};
    // Content narrower than the view sits at the left; content shorter than the view sits at the top.
    lo.x = std::min(lo.x, 0.0f);
    return lo;
}

Vec2 ScrollView::maxContainerOffset() const {
    const Vec2 lo = minContainerOffset();
    // Raising y to at least lo.y keeps the low bound from passing the high one, which std::clamp
    // requires.
    return {0.0f, std::max(lo.y, 0.0f)};
}

Vec2 ScrollView::clamp(Vec2 offset) const {
    const Vec2 lo = minContainerOffset(), hi = maxContainerOffset();
    return {std::clamp(offset.x, lo.x, hi.x), std::clamp(offset.y, lo.y, hi.y)};
}

void ScrollView::setContentOffset(Vec2 offset) {
    container_->stopActionByTag(kOffsetActionTag);
    container_->setPosition(clamp(offset));
}

void ScrollView::setContentOffset(Vec2 offset, double seconds) {
    container_->stopActionByTag(kOffsetActionTag);
    if (seconds <= 0) {
        setContentOffset(offset);
        return;
    }
    auto move = actions::moveTo(seconds, clamp(offset));
    move->setTag(kOffsetActionTag);
    container_->runAction(std::move(move));
}

Vec2 ScrollView::contentOffset() const { return container_->position(); }

void ScrollView::setTouchEnabled(bool on) {
    touchEnabled_ = on;
    if (!on) {
        // Forgetting the finger means one still held down does not resume the drag when touch is
        // enabled again.
        dragging_ = false;
        dragTouch_ = -1;
    }
}

void ScrollView::onEnter() {
    Node::onEnter();
    if (listener_) return;
    auto listener = std::make_unique<TouchOneByOneListener>();
    listener->swallowTouches = false;
    listener->onTouchBegan = [this](const Touch& t) { return touchBegan(t); };
    listener->onTouchMoved = [this](const Touch& t) { touchMoved(t); };
    auto end = [this](const Touch& t) {
        if (t.id == dragTouch_) {
            dragging_ = false;
            dragTouch_ = -1;
        }
    };
    listener->onTouchEnded = end;
    listener->onTouchCancelled = end;
    listener_ = Director::get().dispatcher().addListener(std::move(listener), this);
}

bool ScrollView::touchBegan(const Touch& touch) {
    // One finger drags at a time; a second is refused until the first is released.
    if (!touchEnabled_ || dragTouch_ >= 0 || !isTouchable(*this)) return false;
    const Vec2 local = convertToNodeSpace(touch.location);
    if (!Rect(0, 0, viewSize_.width, viewSize_.height).containsPoint(local)) return false;
    dragTouch_ = touch.id;
    return true;
}

void ScrollView::touchMoved(const Touch& touch) {
    if (!touchEnabled_ || touch.id != dragTouch_) return;
    // The finger's movement in this node's space, so a scaled or turned view still follows it.
    Vec2 delta = convertToNodeSpace(touch.location) - convertToNodeSpace(touch.previousLocation);
    if (direction_ == Direction::Horizontal) delta.y = 0;
    if (direction_ == Direction::Vertical) delta.x = 0;
    if (delta.x == 0 && delta.y == 0) return;
    // Set on movement, not on touch down, so a plain tap never counts as a drag.
    dragging_ = true;
    setContentOffset(contentOffset() + delta);
}

void ScrollView::visit(RenderQueue& queue, const Affine& parentToWorld, uint8_t parentOpacity) {
    if (!clipping_) {
        Node::visit(queue, parentToWorld, parentOpacity);
        return;
    }
    // A separate queue keeps the clipping away from quads the caller had already queued.
    RenderQueue own;
    Node::visit(own, parentToWorld, parentOpacity);
    // What its children hide of each other goes first: clipping moves their quads.
    dropHiddenQuads(own);
    const Affine toWorld = parentToWorld * nodeToParentTransform();
    const Rect window = toWorld.applyToRect(Rect(0, 0, viewSize_.width, viewSize_.height));
    for (QuadCommand& cmd : own.commands())
        if (clipQuad(cmd, window)) queue.push(std::move(cmd));
}

}  // namespace engine
