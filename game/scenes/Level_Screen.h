#pragma once
// The hub between the title and the activities: eight level buttons in a scrolling list, locked
// levels behind a rewarded video, an interstitial before each level, the loading overlay and the rate prompt.
#include <vector>
#include <memory>

#include "core/Math.h"
#include "scene/Scene.h"

namespace engine {
class Node;
class Sprite;
class ScrollView;
class ParticleSystem;
class LayerColor;
class Label;
class TouchAllAtOnceListener;
}  // namespace engine

class Level_Screen : public engine::GameLayer {
public:
    static std::unique_ptr<engine::Scene> createScene();
    const char* className() const override { return "Level_Screen"; }
    bool init();

    // Any key: back to the main screen.
    void onKeyReleased();
    // Shows the rate prompt.
    void RatePopupOpen();
    // Shows the "FULL AD LOADING..." overlay that ends in an interstitial request.
    void Loding_S_Create();
    // Replaces the scene with the chosen level's activity.
    void ViewRedirect();
    // Switches global touch dispatching on.
    void set_touch_on();

    // How many levels the list shows: one per row in play.
    int levels() const { return int(level_Buttons.size()); }
    engine::Sprite* levelButton(int n) const { return level_Buttons[n - 1]; }
    engine::Sprite* videoBadge(int n) const { return video_Badges[n - 1]; }
    engine::ScrollView* levelList() const { return level_List; }
    bool isRatePopupOpen() const { return rate_Popup_Open; }
    void describeState(engine::StateList& out) const override;

private:
    void addBackdrop();
    void addLevelList();
    void addHomeAndDecorations();
    void decideEntry();
    void startListIntro();

    void touchBegan(engine::Vec2 point);
    void touchEnded(engine::Vec2 point);
    bool tapRatePopup(engine::Vec2 point);
    void pressRatePopupButton(engine::Sprite* button, double touchOffSeconds, bool rate);
    void closeRatePopup();
    void tapLevel(int n);

    // By level - 1.
    std::vector<engine::Sprite*> level_Buttons;
    std::vector<engine::Sprite*> video_Badges;
    engine::Sprite* list_Panel = nullptr;
    engine::ScrollView* level_List = nullptr;
    engine::Sprite* home_Button = nullptr;
    engine::ParticleSystem* success_Effect = nullptr;
    engine::LayerColor* loading_Layer = nullptr;
    engine::Node* rate_Popup = nullptr;
    engine::LayerColor* rate_Dim = nullptr;
    engine::Sprite* rate_Button = nullptr;
    engine::Sprite* rate_Close_Button = nullptr;
    engine::TouchAllAtOnceListener* touchListener = nullptr;

    engine::Vec2 touch_Start;
    int chosen_Level = 0;
    int video_Level = 0;
    bool rate_Popup_Open = false;
};
