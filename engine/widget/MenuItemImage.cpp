/*
 * Holds the two image names and the pressed state of a button, and keeps the drawn texture in step
 * with them. After construction, the setters and press calls change a field and then go through
 * showCurrentImage, which picks the texture from the current state.
 */
#include "widget/MenuItemImage.h"

namespace engine {

MenuItemImage::MenuItemImage(std::string normalImage, std::string selectedImage, Callback callback)
    : normal_(std::move(normalImage)), selected_(std::move(selectedImage)), callback_(std::move(callback)) {
    setAnchorPoint({0.5f, 0.5f});
    setTexture(normal_);
}

std::unique_ptr<MenuItemImage> MenuItemImage::create(const std::string& normalImage, const std::string& selectedImage,
                                                     Callback callback) {
    return std::make_unique<MenuItemImage>(normalImage, selectedImage, std::move(callback));
}

void MenuItemImage::setNormalImage(const std::string& file) {
    normal_ = file;
    showCurrentImage();
}

void MenuItemImage::setSelectedImage(const std::string& file) {
    selected_ = file;
    showCurrentImage();
}

void MenuItemImage::setEnabled(bool on) {
    enabled_ = on;
    // Dropping the press here means that enabling the item again later shows the normal image.
    if (!on) isSelected_ = false;
    showCurrentImage();
}

void MenuItemImage::selected() {
    isSelected_ = true;
    showCurrentImage();
}

void MenuItemImage::unselected() {
    isSelected_ = false;
    showCurrentImage();
}

void MenuItemImage::activate() {
    // create() lets the callback be left out, and calling an empty std::function throws.
    if (enabled_ && callback_) callback_(this);
}

void MenuItemImage::showCurrentImage() {
    // An empty selected image means the item keeps its normal look while pressed.
    const std::string& want = isSelected_ && !selected_.empty() ? selected_ : normal_;
    if (want != imageFile()) setTexture(want);
}

}  // namespace engine
