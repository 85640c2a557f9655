#pragma once
// The title screen: the bride with a blinking eye, a title that drops in with a swinging play button,
// and sound, more-games and share buttons. It starts the music and leads to the level screen.
#include <memory>

#include "core/Math.h"
#include "scene/Scene.h"

namespace engine {
class Sprite;
class ParticleSystem;
class TouchAllAtOnceListener;
}  // namespace engine

class Main_Screen : public engine::GameLayer {
public:
    static std::unique_ptr<engine::Scene> createScene();
    const char* className() const override { return "Main_Screen"; }
    bool init();

    // Back key: the host asks whether to quit.
    void onKeyReleased();
    // The entrance: title drop, play-button swing and the bottom buttons sliding in.
    void Entery_Effect();
    void Title_Sound();
    // Lets this screen take touches again.
    void set_touch_on();
    // Replaces the scene with the level screen.
    void Next_View();

    bool touchesOn() const;

private:
    void addNodes();
    void touchBegan(engine::Vec2 point);
    // Switches this screen's touches off and back on after `seconds`.
    void pauseTouches(double seconds);
    void toggleSound();

    engine::Sprite* background = nullptr;
    engine::Sprite* character = nullptr;
    engine::Sprite* eye_Blink = nullptr;
    engine::Sprite* title = nullptr;
    engine::Sprite* play_Button = nullptr;
    engine::Sprite* play_Hit_Area = nullptr;
    engine::Sprite* sound_Button = nullptr;
    engine::Sprite* more_Games_Button = nullptr;
    engine::Sprite* share_Button = nullptr;
    engine::ParticleSystem* sparkle = nullptr;
    engine::TouchAllAtOnceListener* touchListener = nullptr;
};
