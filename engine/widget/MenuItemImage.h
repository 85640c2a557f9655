#pragma once
// A button drawn from a normal and a selected image; a menu activates it.
#include <functional>
#include <memory>
#include <string>

#include "scene/Sprite.h"

namespace engine {

class MenuItemImage : public Sprite {
public:
    using Callback = std::function<void(MenuItemImage*)>;

    MenuItemImage(std::string normalImage, std::string selectedImage, Callback callback);
    static std::unique_ptr<MenuItemImage> create(const std::string& normalImage, const std::string& selectedImage,
                                                 Callback callback = {});
    const char* className() const override { return "MenuItemImage"; }

    // Changes the image shown while the item is not pressed.
    void setNormalImage(const std::string& file);
    void setSelectedImage(const std::string& file);
    const std::string& normalImage() const { return normal_; }
    const std::string& selectedImage() const { return selected_; }

    void setCallback(Callback callback) { callback_ = std::move(callback); }
    // A disabled item ignores touches and shows its normal image.
    void setEnabled(bool on);
    bool isEnabled() const { return enabled_; }

    // Pressed state while a finger rests on the item.
    void selected();
    void unselected();
    bool isSelected() const { return isSelected_; }
    // Runs the callback (when enabled).
    void activate();

private:
    void showCurrentImage();

    std::string normal_, selected_;
    Callback callback_;
    bool enabled_ = true;
    bool isSelected_ = false;
};

}  // namespace engine
