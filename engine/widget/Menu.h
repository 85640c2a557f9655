#pragma once
// A container of image items that takes a touch beginning on one of them (swallowing it) and
// activates the item when the touch ends on it.
#include <memory>

#include "scene/Node.h"
#include "widget/MenuItemImage.h"

namespace engine {

class TouchOneByOneListener;
struct Touch;

class Menu : public Node {
public:
    Menu();
    static std::unique_ptr<Menu> create() { return std::make_unique<Menu>(); }
    const char* className() const override { return "Menu"; }

    // Adds an item (any child that is a MenuItemImage takes part).
    MenuItemImage* addItem(std::unique_ptr<MenuItemImage> item, int localZ = 0);
    // A disabled menu takes no touches.
    void setEnabled(bool on);
    bool isEnabled() const { return enabled_; }
    // The item being pressed, if any.
    MenuItemImage* selectedItem() const { return selected_; }

    void onEnter() override;
    void onExit() override;

private:
    bool touchBegan(const Touch& touch);
    void touchMoved(const Touch& touch);
    void touchEnded(const Touch& touch);
    void touchCancelled();
    // The topmost enabled, visible item under a world point.
    MenuItemImage* itemAt(Vec2 world) const;
    void select(MenuItemImage* item);
    bool holds(const MenuItemImage* item) const;

    bool enabled_ = true;
    MenuItemImage* selected_ = nullptr;
    TouchOneByOneListener* listener_ = nullptr;
};

}  // namespace engine
