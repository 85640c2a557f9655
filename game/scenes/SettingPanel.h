#pragma once
// The expandable settings menu in the top-left corner of every activity: a toggle that unfolds
// buttons for the level screen, music and effects, and share. It also owns the back key.
#include <array>
#include <memory>

#include "scene/Layer.h"
#include "scene/Scene.h"
#include "scenes/SceneState.h"

namespace engine {
class Menu;
class MenuItemImage;
class Node;
}  // namespace engine

class SettingPanel : public engine::GameLayer {
public:
    SettingPanel();
    static std::unique_ptr<SettingPanel> create();
    // A scene holding only the panel.
    static std::unique_ptr<engine::Scene> createScene();
    const char* className() const override { return "SettingPanel"; }

    bool init();
    // Dispatches an item tap by the item's tag.
    void settingAction(engine::Node* sender);
    // Unfolds the panel from code and makes the level button pulse. The panel is then the scene's way
    // out: it shows again if a share had hidden it, and a later share leaves it shown.
    void penal_open();
    // Lets items 2 to 4 take taps again.
    void enablePanel();
    // Replaces the scene with a new level screen.
    void navigationLevel();
    // The level button's endless pulse.
    void level_btn_effect();

    bool isOpen() const { return open; }
    engine::MenuItemImage* item(int n) const { return items[n - 1]; }
    void describeState(engine::StateList& out) const override { describeState(out, ""); }
    // The panel's members with `prefix` before each name (inside an activity: "settings_Panel.").
    void describeState(engine::StateList& out, std::string_view prefix) const;

private:
    void unfold();
    void fold();
    void jelly(engine::Node* item);
    void setItemsEnabled(bool on);
    void enablePanelAfter(double seconds);

    std::array<engine::MenuItemImage*, 4> items{};
    engine::Menu* menu = nullptr;
    bool open = false;
    bool way_Out = false;  // opened by penal_open
    SceneState panel_State;
};
