#pragma once
// Small helpers every shell scene and activity uses: scene creation, the design mapping, the
// standard sound call and the tap feedback animations.
#include <memory>
#include <string>
#include <utility>

#include "action/Action.h"
#include "bridge/SceneScale.h"
#include "core/Math.h"
#include "scene/Scene.h"

namespace engine {
class Sprite;
}

namespace shell {

// A new scene holding a new layer of class L made from `args`, when its init() succeeds (the scene stays
// empty otherwise).
template <class L, class... Args>
std::unique_ptr<engine::Scene> makeScene(Args&&... args) {
    auto scene = engine::Scene::create();
    squeezeNewScene(*scene);
    auto layer = std::make_unique<L>(std::forward<Args>(args)...);
    if (layer->init()) scene->addChild(std::move(layer));
    return scene;
}

// The horizontal and vertical design factors (the two-axis scale of fitted sprites).
float fx();
float fy();

// A sprite at a design point with the design scale.
engine::Sprite* addScaledSprite(engine::Node& parent, const std::string& file, engine::Vec2 at,
                                const std::string& name = "", int z = 0);
// A sprite at a design point with the fitted two-axis scale (fx, fy).
engine::Sprite* addFittedSprite(engine::Node& parent, const std::string& file, engine::Vec2 at,
                                const std::string& name = "", int z = 0);
// The black strip hanging below the design area; it covers the band a banner squeeze opens.
engine::Sprite* addBottomFiller(engine::Node& parent);

// Plays a sound effect once at pitch 1, pan 0, gain 1.
void playEffect(const std::string& file);
// Applies the music and sound-effect switches (stores them and sets the volumes).
void setAudioSwitches(bool music, bool sound);
// Switches the engine's global touch dispatching.
void setTouchDispatch(bool on);
// True when the global touch dispatching is on.
bool touchDispatch();

// Press feedback: to `factor` × the design scale and back, each half taking `half` seconds.
engine::ActionPtr pressBounce(double half = 0.2, float factor = 0.9f);
// Press feedback on both axes of the fitted scale: (0.9·fx, 0.9·fy) and back to (fx, fy).
engine::ActionPtr fittedBounce();

// The idle swing of hanging decorations: wait 1 s, then three times to -10°, +10° and 0°, 2 s each; forever.
engine::ActionPtr swingForever();
// One full clockwise turn every `secondsPerTurn`, forever.
engine::ActionPtr spinForever(double secondsPerTurn);

}  // namespace shell
