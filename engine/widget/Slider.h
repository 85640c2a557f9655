#pragma once
// A horizontal slider drawn from a track, a filled part (from the left end to the thumb) and a thumb.
//
// The value runs over the range (minimum, maximum); the thumb may only be put inside the allowed
// range, which lies within it. Every value set, by a drag or by the program, is reported.
#include <functional>
#include <limits>
#include <memory>
#include <string>

#include "render/Texture.h"
#include "scene/Node.h"

namespace engine {

class TouchOneByOneListener;
struct Touch;

class Slider : public Node {
public:
    using Callback = std::function<void(Slider*)>;

    Slider(const std::string& trackImage, const std::string& filledImage, const std::string& thumbImage);
    static std::unique_ptr<Slider> create(const std::string& trackImage, const std::string& filledImage,
                                          const std::string& thumbImage);
    const char* className() const override { return "Slider"; }

    // Sets the value (clamped to the allowed range) and reports it.
    void setValue(float value);
    float value() const { return value_; }
    // The range; a minimum above the maximum pulls the other end along.
    void setMinimumValue(float v);
    void setMaximumValue(float v);
    float minimumValue() const { return min_; }
    float maximumValue() const { return max_; }
    // The part of the range the value may take (kept within the range).
    void setMinimumAllowedValue(float v);
    void setMaximumAllowedValue(float v);
    float minimumAllowedValue() const;
    float maximumAllowedValue() const;

    void setValueChangedCallback(Callback cb) { onValueChanged_ = std::move(cb); }
    void setEnabled(bool on) { enabled_ = on; }
    bool isEnabled() const { return enabled_; }
    bool isDragging() const { return dragTouch_ >= 0; }

    // The thumb's centre in this node's space.
    Vec2 thumbPosition() const;
    // The value a point on the track (node space) stands for, before clamping to the allowed range.
    float valueAt(Vec2 local) const;

    void onEnter() override;
    void draw(RenderQueue& queue, const Affine& toWorld, uint8_t displayedOpacity) override;

private:
    bool touchBegan(const Touch& touch);
    void touchMoved(const Touch& touch);
    void touchEnded(const Touch& touch);
    // The area that takes a touch: the track, widened by the thumb.
    Rect touchArea() const;
    // Re-clamps the value after a range change, reporting it only when it moved.
    void keepValueInRange();

    TexturePtr track_, filled_, thumb_;
    float min_ = 0, max_ = 1;
    // Unset allowed ends follow the range.
    float allowedMin_ = -std::numeric_limits<float>::infinity();
    float allowedMax_ = std::numeric_limits<float>::infinity();
    float value_ = 0;
    bool enabled_ = true;
    int dragTouch_ = -1;
    Callback onValueChanged_;
    TouchOneByOneListener* listener_ = nullptr;
};

}  // namespace engine
