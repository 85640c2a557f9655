/*
 * Maps a horizontal position on a track to a value and back, takes touches for it and draws its
 * three textures. Values from drags and from the program alike pass through setValue, which clamps
 * them and then calls the callback. The allowed limits are stored unclipped and are cut to the
 * range each time they are read. valueAt and thumbPosition use the same track width, so the thumb
 * is drawn where the finger put it, unless the allowed limits hold it back. dragTouch_ holds the
 * id of the finger being followed, or -1.
 */
#include "widget/Slider.h"

#include <algorithm>
#include <cmath>

#include "event/EventDispatcher.h"
#include "render/RenderQueue.h"
#include "scene/Director.h"
#include "widget/WidgetSupport.h"

namespace engine {

namespace {
Size sizeOf(const TexturePtr& t) { return t ? Size(float(t->width()), float(t->height())) : Size(); }
}  // namespace

Slider::Slider(const std::string& trackImage, const std::string& filledImage, const std::string& thumbImage) {
    TextureCache& cache = Director::get().renderer().textures();
    track_ = cache.get(trackImage);
    filled_ = cache.get(filledImage);
    thumb_ = cache.get(thumbImage);
    setAnchorPoint({0.5f, 0.5f});
    // The track image gives the node its size, on which the value mapping, the touch area and the
    // drawing all rely.
    setContentSize(sizeOf(track_));
}

std::unique_ptr<Slider> Slider::create(const std::string& trackImage, const std::string& filledImage,
                                       const std::string& thumbImage) {
    return std::make_unique<Slider>(trackImage, filledImage, thumbImage);
}

// With a range of 0 to 10, an unset limit of minus infinity reads as 0. The stored limit is left
// alone, so it can take effect again when the range widens.
float Slider::minimumAllowedValue() const { return std::clamp(allowedMin_, min_, max_); }
// Using the allowed minimum as the lower bound keeps the two limits in order for the clamp in
// setValue.
float Slider::maximumAllowedValue() const { return std::clamp(allowedMax_, minimumAllowedValue(), max_); }

void Slider::setValue(float value) {
    // std::clamp would let NaN through, as every comparison with it is false.
    if (std::isnan(value)) value = minimumAllowedValue();
    value_ = std::clamp(value, minimumAllowedValue(), maximumAllowedValue());
    if (onValueChanged_) onValueChanged_(this);
}

void Slider::keepValueInRange() {
    const float kept = std::clamp(value_, minimumAllowedValue(), maximumAllowedValue());
    if (kept != value_) setValue(kept);
}

void Slider::setMinimumValue(float v) {
    min_ = v;
    // Keeps min_ at or below max_, which the clamps on the allowed limits need: a minimum of 5 set
    // over a maximum of 1 makes both 5.
    max_ = std::max(max_, min_);
    keepValueInRange();
}

void Slider::setMaximumValue(float v) {
    max_ = v;
    min_ = std::min(min_, max_);
    keepValueInRange();
}

void Slider::setMinimumAllowedValue(float v) {
    allowedMin_ = v;
    allowedMax_ = std::max(allowedMax_, allowedMin_);
    keepValueInRange();
}

void Slider::setMaximumAllowedValue(float v) {
    allowedMax_ = v;
    allowedMin_ = std::min(allowedMin_, allowedMax_);
    keepValueInRange();
}

Vec2 Slider::thumbPosition() const {
    const Size track = contentSize();
    const float span = max_ - min_;
    // In a range of 0 to 10 with a track 200 wide, 2.5 gives t = 0.25 and x = 50. An empty range
    // puts the thumb at the left end rather than dividing by zero.
    const float t = span > 0 ? (value_ - min_) / span : 0.0f;
    return {t * track.width, track.height / 2};
}

float Slider::valueAt(Vec2 local) const {
    const float width = contentSize().width;
    const float t = width > 0 ? std::clamp(local.x / width, 0.0f, 1.0f) : 0.0f;
    return min_ + t * (max_ - min_);
}

Rect Slider::touchArea() const {
    const Size track = contentSize(), knob = sizeOf(thumb_);
    // A track of 200 by 10 with a thumb of 20 by 30 gives bottom -10 and height 30, and x from -10
    // to 210, so the thumb can be grabbed whole at either end.
    const float bottom = std::min(0.0f, (track.height - knob.height) / 2);
    const float height = std::max(track.height, knob.height);
    return {-knob.width / 2, bottom, track.width + knob.width, height};
}

void Slider::onEnter() {
    Node::onEnter();
    if (listener_) return;
    auto listener = std::make_unique<TouchOneByOneListener>();
    listener->swallowTouches = true;
    listener->onTouchBegan = [this](const Touch& t) { return touchBegan(t); };
    listener->onTouchMoved = [this](const Touch& t) { touchMoved(t); };
    listener->onTouchEnded = [this](const Touch& t) { touchEnded(t); };
    listener->onTouchCancelled = [this](const Touch& t) {
        // A cancelled touch leaves the last value in place and reports nothing.
        if (t.id == dragTouch_) dragTouch_ = -1;
    };
    listener_ = Director::get().dispatcher().addListener(std::move(listener), this);
}

bool Slider::touchBegan(const Touch& touch) {
    if (!enabled_ || dragTouch_ >= 0 || !isTouchable(*this)) return false;
    const Vec2 local = convertToNodeSpace(touch.location);
    if (!touchArea().containsPoint(local)) return false;
    // Set before setValue, so that the callback already finds isDragging() true.
    dragTouch_ = touch.id;
    setValue(valueAt(local));
    return true;
}

void Slider::touchMoved(const Touch& touch) {
    if (touch.id != dragTouch_ || !enabled_) return;
    setValue(valueAt(convertToNodeSpace(touch.location)));
}

void Slider::touchEnded(const Touch& touch) {
    if (touch.id != dragTouch_) return;
    // Cleared before the final setValue, so the callback sees the drag as over, and cleared even
    // if the slider was disabled during the drag.
    dragTouch_ = -1;
    if (enabled_) setValue(valueAt(convertToNodeSpace(touch.location)));
}

void Slider::draw(RenderQueue& queue, const Affine& toWorld, uint8_t displayedOpacity) {
    const Color4B tint = premultipliedColor(color(), displayedOpacity);
    const Size track = contentSize();
    const Vec2 knob = thumbPosition();
    auto push = [&](const TexturePtr& tex, const Rect& r, float u1) {
        // The filled part has zero width when the value is at the minimum, and is then skipped.
        if (!tex || tex->width() == 0 || r.size.width <= 0) return;
        ImageQuad q{r, 0, 1, u1, 0};
        if (!tex->mapQuad(q, blend::premultiplied)) return;
        QuadCommand cmd = makeQuad(toWorld, q.rect, q.uLeft, q.vTop, q.uRight, q.vBottom, tint);
        cmd.texture = tex;
        cmd.globalZ = globalZOrder();
        queue.push(std::move(cmd));
    };
    push(track_, Rect(0, 0, track.width, track.height), 1);
    // The filled part shows only its left side, up to the thumb.
    const Size fill = sizeOf(filled_);
    if (fill.width > 0 && track.width > 0) {
        const float shown = std::clamp(knob.x / track.width, 0.0f, 1.0f);
        const float y = (track.height - fill.height) / 2;
        // The width and the right texture coordinate shrink by the same share, so the picture is
        // cut off, not squeezed: a fill 200 wide with the thumb a quarter along is drawn 50 wide,
        // with u ending at 0.25.
        push(filled_, Rect(0, y, fill.width * shown, fill.height), shown);
    }
    const Size k = sizeOf(thumb_);
    push(thumb_, Rect(knob.x - k.width / 2, knob.y - k.height / 2, k.width, k.height), 1);
}

}  // namespace engine
