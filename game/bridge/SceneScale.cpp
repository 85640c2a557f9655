#include "bridge/SceneScale.h"

#include "action/Action.h"
#include "bridge/NativeBridge.h"
#include "core/StoreKeys.h"
#include "scene/Director.h"

void squeezeNewScene(engine::Scene& scene) {
    const float adScale = NativeBridge::GetUserDefaultFloat(keys::kAdScale);
    if (adScale > 0 && adScale < 1) scene.setScaleY(adScale);
}

void scaleRunningSceneToAdScale(double seconds) {
    engine::Scene* scene = engine::Director::get().runningScene();
    if (!scene) return;
    // Two squeezes must not run at once: the older one would end last and leave the wrong height.
    scene->stopActionByTag(kSceneScaleActionTag);
    auto action = engine::actions::scaleTo(seconds, 1.0f, NativeBridge::GetUserDefaultFloat(keys::kAdScale));
    action->setTag(kSceneScaleActionTag);
    scene->runAction(std::move(action));
}
