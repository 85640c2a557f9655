#include "widget/Menu.h"

#include "event/EventDispatcher.h"
#include "scene/Director.h"
#include "widget/WidgetSupport.h"

namespace engine {

Menu::Menu() {
    // Like a layer, a menu spans the screen and its items are placed in its own space.
    setContentSize(Director::get().designSize());
}

MenuItemImage* Menu::addItem(std::unique_ptr<MenuItemImage> item, int localZ) {
    return addChild(std::move(item), localZ);
}

void Menu::setEnabled(bool on) {
    enabled_ = on;
    if (!on) select(nullptr);
}

void Menu::onEnter() {
    Node::onEnter();
    if (listener_) return;
    auto listener = std::make_unique<TouchOneByOneListener>();
    listener->swallowTouches = true;
    listener->onTouchBegan = [this](const Touch& t) { return touchBegan(t); };
    listener->onTouchMoved = [this](const Touch& t) { touchMoved(t); };
    listener->onTouchEnded = [this](const Touch& t) { touchEnded(t); };
    listener->onTouchCancelled = [this](const Touch&) { touchCancelled(); };
    listener_ = Director::get().dispatcher().addListener(std::move(listener), this);
}

void Menu::onExit() {
    select(nullptr);
    Node::onExit();
}

bool Menu::touchBegan(const Touch& touch) {
    if (!enabled_ || (selected_ && holds(selected_)) || !isTouchable(*this)) return false;
    MenuItemImage* item = itemAt(touch.location);
    if (!item) return false;
    select(item);
    return true;
}

void Menu::touchMoved(const Touch& touch) {
    MenuItemImage* item = enabled_ ? itemAt(touch.location) : nullptr;
    if (item != selected_) select(item);
}

void Menu::touchEnded(const Touch& touch) {
    MenuItemImage* item = enabled_ ? itemAt(touch.location) : nullptr;
    const bool activate = item && item == selected_ && holds(item);
    select(nullptr);
    if (activate) item->activate();
}

void Menu::touchCancelled() { select(nullptr); }

MenuItemImage* Menu::itemAt(Vec2 world) const {
    if (!isTouchable(*this)) return nullptr;
    const Vec2 local = convertToNodeSpace(world);
    // The item drawn last is on top: highest local z, and the later child among equals.
    MenuItemImage* best = nullptr;
    for (const auto& child : children()) {
        auto* item = dynamic_cast<MenuItemImage*>(child.get());
        if (!item || !item->isEnabled() || !isTouchable(*item)) continue;
        if (!item->boundingBox().containsPoint(local)) continue;
        if (!best || item->localZOrder() >= best->localZOrder()) best = item;
    }
    return best;
}

bool Menu::holds(const MenuItemImage* item) const {
    for (const auto& child : children())
        if (child.get() == item) return true;
    return false;
}

void Menu::select(MenuItemImage* item) {
    // The pressed item may have been taken out of the menu since; then it is no longer ours to touch.
    if (selected_ && !holds(selected_)) selected_ = nullptr;
    if (selected_ == item) return;
    if (selected_) selected_->unselected();
    selected_ = item;
    if (selected_) selected_->selected();
}

}  // namespace engine
