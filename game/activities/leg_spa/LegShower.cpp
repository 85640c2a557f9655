// The shower: fifteen seconds of water that wash the foam and dirt off (leaving drops to dry) or, the
// second time, the cream; after the final wash the Done button shows.
#include "action/Action.h"
#include "activities/kit/HintHand.h"
#include "activities/kit/Shower.h"
#include "activities/leg_spa/LegTables.h"
#include "activities/leg_spa/Leg_Spa.h"
#include "scene/Sprite.h"
#include "scenes/Shell.h"
#include "widget/ParticleSystem.h"

using namespace engine;

namespace {

constexpr kit::ShowerSwing kHeadSwing{.pattern = "Shower_Animation_%d.png", .soundDelay = leg::kHeadSoundDelay};

}  // namespace

void Leg_Spa::startShower() {
    const bool finalWash = spa_Step == leg::kFinalWash;
    shower_Switch->setTag(0);
    shower_Switch->setTexture(leg::kShowerOn);
    touch_Lock = true;
    kit::parkHint(*hint_Hand);
    // A hint still due for this step would point at the running shower and free the tools early.
    unschedule("Hand_Animation");

    shower_Water->runAction(kit::pipeFlow(*shower_Water));
    star_Burst->setPosition(dirt_Layers[1]->position());
    shower_Head->runAction(kit::showerSwing(
        *shower_Head, kHeadSwing, [this] { playLoop("shower_sound.mp3"); },
        [this] {
            stopEffects();
            shower_Switch->setTexture(leg::kShowerOff);
            shell::playEffect("free_roll.mp3");
            star_Burst->restart();
        }));

    if (finalWash) {
        for (Sprite* spot : cream_Spots) spot->runAction(actions::fadeTo(leg::kShowerSeconds, 0));
        runAction(actions::seq(actions::delay(leg::kShowerSeconds), actions::callback([this] { showDone(); })));
    } else {
        for (Sprite* dirt : dirt_Layers) dirt->runAction(actions::fadeTo(leg::kShowerSeconds, 0));
        for (Sprite* foam : foam_Marks) foam->runAction(actions::fadeTo(leg::kShowerSeconds, 0));
        drops.wash(leg::kShowerSeconds);
    }
    drops.startFalling(leg::kShowerSeconds);
    endStep();
}
