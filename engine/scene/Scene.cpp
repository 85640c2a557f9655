#include "scene/Scene.h"

#include "scene/Director.h"

namespace engine {

// The anchor is the centre so that a vertical squeeze shrinks the scene toward the middle,
// while position (0, 0) still puts the scene's origin at the design origin.
Scene::Scene() {
    setContentSize(Director::get().designSize());
    setAnchorPoint({0.5f, 0.5f});
    setIgnoreAnchorPointForPosition(true);
}

Node* Scene::mainLayer() const {
    for (const auto& child : children())
        if (dynamic_cast<GameLayer*>(child.get())) return child.get();
    return nullptr;
}

}  // namespace engine
