#pragma once
// A small scene of the driver's own, so that scripts can be tried without the game's scenes:
// named sprites, looped music, a touch listener that logs every event, plays a sound on each touch and
// moves "red_Box" to the finger, a back key that asks the host whether the network is up, and a
// per-frame counter.
#include <memory>
#include <string>

#include "scene/Scene.h"

namespace sim {

inline constexpr const char* kEngineTestSceneClass = "EngineTestScene";

class EngineTestScene : public engine::GameLayer {
public:
    // A new scene holding one EngineTestScene layer.
    static std::unique_ptr<engine::Scene> createScene();
    const char* className() const override { return kEngineTestSceneClass; }
    bool init();
    void describeState(engine::StateList& out) const override;

private:
    void logTouch(char phase, const engine::Vec2& at);

    std::string touchLog_;
    std::string keyLog_;
    int64_t updates_ = 0;
    int64_t randomDraw_ = 0;
    std::string networkAnswer_;  // the host's connectivity answer at the last back key  // the shared twister's first
                                 // draw, to show the seed
    engine::Node* redBox_ = nullptr;
};

}  // namespace sim
