/*
 * Small node helpers that the PanelTools template calls to animate a tapped tool, place its brush
 * box and replay a burst.
 */
#include "activities/kit/PanelTools.h"

#include "action/Action.h"
#include "core/Globals.h"
#include "widget/ParticleSystem.h"

using namespace engine;

namespace kit {

void squash(Node& node) {
    constexpr double kStage = 0.1;
    constexpr float kSquash = 0.9f;
    // Both squashed stages multiply the fit, so with a fit of 2 by 2 the scales run 1.8 by 2, then
    // 2 by 1.8.
    const Vec2 fit = designFitScale();
    node.runAction(actions::seq(actions::scaleTo(kStage, kSquash * fit.x, fit.y),
                                actions::scaleTo(kStage, fit.x, kSquash * fit.y),
                                actions::scaleTo(kStage, designScale())));
}

void placeBox(Sprite& box, Scale scale, float factor, Vec2 at) {
    applyScale(box, scale, factor);
    box.setPosition(at);
}

void burstAt(ParticleSystem& burst, Vec2 at) {
    burst.setPosition(at);
    burst.restart();
}

}  // namespace kit
