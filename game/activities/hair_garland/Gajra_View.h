#pragma once
// Level 8, the hair garland: three buttons each step one hair ornament through its variants; once
// every ornament has changed, a celebration plays and the settings panel opens by itself.
#include <array>
#include <memory>

#include "scene/Scene.h"
#include "scenes/ActivityFrame.h"

namespace engine {
class Sprite;
class ParticleSystem;
}  // namespace engine

class Gajra_View : public ActivityFrame {
public:
    static constexpr int kOrnaments = 3;

    Gajra_View();
    static std::unique_ptr<engine::Scene> createScene();
    const char* className() const override { return "Gajra_View"; }
    bool init();

    // Clears the touch lock.
    void touch_True();

    int variantOf(int ornament) const { return variant[ornament - 1]; }
    bool isFinished() const { return finished; }
    engine::Sprite* button(int k) const { return buttons[k - 1]; }
    engine::Sprite* ornament(int k) const { return ornaments[k - 1]; }
    void describeState(engine::StateList& out) const override;

protected:
    void touchBegan(engine::Vec2 point) override;

private:
    void addDecoration();
    void tapButton(int k);
    void celebrate();

    engine::Sprite* background = nullptr;
    engine::Sprite* character = nullptr;
    engine::Sprite* hair_Middle = nullptr;
    std::array<engine::Sprite*, kOrnaments> ornaments{};
    std::array<engine::Sprite*, kOrnaments> buttons{};
    engine::ParticleSystem* sparkle = nullptr;
    std::array<int, kOrnaments> variant{};
    std::array<bool, kOrnaments> changed{};
    bool finished = false;
};
