#pragma once
// Level 8, the hair garland: three buttons each step one hair ornament through its variants; once
// every ornament has changed, a celebration plays and the settings panel opens by itself.
#include <array>
#include <memory>
#include <vector>

#include "activities/kit/Catalogue.h"
#include "activities/kit/NodeArray.h"
#include "scene/Scene.h"
#include "scenes/ActivityFrame.h"

namespace engine {
class Sprite;
class ParticleSystem;
}  // namespace engine

class Gajra_View : public ActivityFrame {
public:
    static constexpr int kOrnaments = 3;

    explicit Gajra_View(const ActivityRow& row);
    static std::unique_ptr<engine::Scene> createScene(const ActivityRow& row);
    // Problems of the garland's tables against the asset set.
    static TableProblems validate(const AssetCheck& hasAsset);
    // The three ornaments and their variants.
    static const std::vector<kit::CatalogueRow>& ornamentRows();

    // Clears the touch lock.
    void touch_True();

    int variantOf(int ornament) const { return variant[size_t(ornament - 1)]; }
    bool isFinished() const { return finished; }
    engine::Sprite* button(int k) const { return buttons[k]; }
    engine::Sprite* ornament(int k) const { return ornaments[k]; }

protected:
    void addContent() override;
    void touchBegan(engine::Vec2 point) override;

private:
    void tapButton(int k);
    void celebrate();

    engine::Sprite* background = nullptr;
    engine::Sprite* character = nullptr;
    engine::Sprite* hair_Middle = nullptr;
    kit::NodeArray<engine::Sprite, kOrnaments> ornaments;
    kit::NodeArray<engine::Sprite, kOrnaments> buttons;
    engine::ParticleSystem* sparkle = nullptr;
    std::array<int, kOrnaments> variant{};
    std::array<bool, kOrnaments> changed{};
    bool finished = false;
};
