#pragma once
// The first scene: the maker's logo over an animated background for 10.5 s while the ad networks
// start; it starts the banner, plays the jingle and hands over to the main screen. Taps do nothing.
#include <memory>

#include "scene/Scene.h"

namespace engine {
class Sprite;
}

class SplashScreen : public engine::GameLayer {
public:
    static std::unique_ptr<engine::Scene> createScene();
    const char* className() const override { return "SplashScreen"; }
    bool init();

    // Starts the ad SDKs and their loading.
    void setPackageName();
    // The splash jingle.
    void Sound_Play();
    // Asks for the banner again.
    void LoadPackageName();
    // Replaces the splash with the main screen.
    void gotoHome();

private:
    void addDecorations();

    engine::Sprite* logo = nullptr;
    engine::Sprite* loading_Sprite = nullptr;
};
