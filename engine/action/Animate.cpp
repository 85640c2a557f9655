// Frame animation: a sprite shows numbered images in turn.
#include <cmath>

#include "action/ActionBase.h"
#include "scene/Sprite.h"

namespace engine {
namespace {

class Animate : public IntervalAction {
public:
    Animate(std::vector<std::string> files, double frameDelay, bool restore)
        : IntervalAction(frameDelay * double(files.size())),
          files_(std::move(files)),
          frameDelay_(frameDelay),
          restore_(restore) {}
    void start(Node* target) override {
        IntervalAction::start(target);
        sprite_ = dynamic_cast<Sprite*>(target);
        original_ = sprite_ ? sprite_->texture() : nullptr;
        shown_ = -1;
        // Every frame asked for at once, so that they decode side by side on the workers instead of one
        // a frame as they come up.
        frames_.clear();
        if (sprite_)
            for (const std::string& file : files_) frames_.push_back(Sprite::imageTexture(file));
    }
    void update(float t) override {
        if (!sprite_ || files_.empty()) return;
        if (t >= 1.0f && restore_) {
            sprite_->setTexture(original_);
            return;
        }
        // Frame i shows from i × delay on; the epsilon keeps exact boundaries on the later frame.
        const int count = int(files_.size());
        int index = int(std::floor(double(t) * count + kActionEpsilon));
        index = std::clamp(index, 0, count - 1);
        if (index == shown_) return;
        shown_ = index;
        sprite_->setTexture(frames_[size_t(index)]);
    }
    ActionPtr clone() const override { return std::make_unique<Animate>(files_, frameDelay_, restore_); }

private:
    std::vector<std::string> files_;
    double frameDelay_;
    bool restore_;
    Sprite* sprite_ = nullptr;
    TexturePtr original_;
    std::vector<TexturePtr> frames_;
    int shown_ = -1;
};

}  // namespace

namespace actions {

ActionPtr animate(std::vector<std::string> imageFiles, double frameDelay, bool restoreOriginal) {
    return std::make_unique<Animate>(std::move(imageFiles), frameDelay, restoreOriginal);
}

}  // namespace actions
}  // namespace engine
