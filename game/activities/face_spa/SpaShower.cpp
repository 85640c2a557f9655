// The shower tap, the fifteen-second shower with its dirt stage, and the water drops that run down the face.
#include "action/Action.h"
#include "activities/face_spa/SpaTables.h"
#include "activities/face_spa/Spa_View.h"
#include "activities/kit/HintHand.h"
#include "activities/kit/Shower.h"
#include "scene/Sprite.h"
#include "scenes/Shell.h"
#include "widget/ParticleSystem.h"

using namespace engine;

namespace {

// Which dirt layer each shower fades, and to what.
struct DirtStage {
    int step;
    int layer;
    int opacity;
};
constexpr DirtStage kDirtStages[] = {{3, 0, 150}, {6, 0, 0}, {8, 1, 150}, {13, 1, 0}};

constexpr kit::ShowerSwing kHeadSwing{.pattern = "Shower_Animation_%d.png", .soundDelay = spa::kHeadSoundDelay};

}  // namespace

void Spa_View::showerTapTest(Vec2 point) {
    if (kit::showerTapped(point, spa::kShowerTapArea) && shower_Switch->tag() == kit::kDoneTag) startShower();
}

void Spa_View::startShower() {
    // A shower tapped before its step's entry has run would cancel that entry, leaving the mask tool in
    // the panel over the drying tool; its tool moves are made now (the prompt and hint are moot).
#ifndef BRIDE_OLD_FAULTS  // the liveness tests' own driver puts the race back
    if (!steps.entered())
        if (const kit::StepRow* row = steps.current()) steps.runEntry(*row, true);
#endif
    shower_Switch->setTag(0);
    shutEyes();
    touch_Lock = true;
    kit::parkHint(*hint_Hand);
    // A hint still due for this step would point at the running shower and free the tools early.
    unschedule("Hand_Animation");
    shower_Switch->setTexture("Shower_On.png");

    shower_Water->runAction(kit::pipeFlow(*shower_Water));
    star_Burst->setPosition(face_Mask->position());
    shower_Head->runAction(kit::showerSwing(
        *shower_Head, kHeadSwing, [this] { playLoop("shower_sound.mp3"); },
        [this] {
            stopEffects();
            shower_Switch->setTexture("Shower_Off.png");
            shell::playEffect("free_roll.mp3");
            star_Burst->restart();
        }));

    face_Mask->runAction(actions::fadeTo(spa::kShowerSeconds, 0));
    for (const DirtStage& stage : kDirtStages)
        if (stage.step == spa_Step)
            dirt_Layers[stage.layer]->runAction(actions::fadeTo(spa::kShowerSeconds, stage.opacity));
    steps.finish();

    drops.wash(spa::kShowerSeconds);
    drops.startFalling(spa::kShowerSeconds);
    scheduleOnce([this] { Eye_Blink_Fanction(); }, spa::kShowerSeconds, "Eye_Blink_Fanction");
}
