// The shower tap, the fifteen-second shower with its dirt stage, and the water drops that run down the face.
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "action/Action.h"
#include "activities/face_spa/SpaTables.h"
#include "activities/face_spa/Spa_View.h"
#include "app/Globals.h"
#include "platform/Random.h"
#include "scene/Director.h"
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

constexpr int kPipeFirst = 2, kPipeLast = 28;
constexpr double kPipeFillFrame = 0.02;
constexpr int kPipeLoop[] = {26, 27, 28};
constexpr double kPipeLoopFrame = 0.1;
constexpr int kPipeLoops = 48;
constexpr int kHeadFirst = 2, kHeadLast = 27, kHeadBackTo = 25;
constexpr double kHeadFrame = 0.1;
constexpr int kHeadSwings = 3;
constexpr double kHeadSoundDelay = 0.3;

std::string frame(const char* pattern, int n) {
    char file[64];
    std::snprintf(file, sizeof file, pattern, n);
    return file;
}

std::vector<std::string> frames(const char* pattern, int from, int to) {
    std::vector<std::string> list;
    int step = from <= to ? 1 : -1;
    for (int n = from; n != to + step; n += step) list.push_back(frame(pattern, n));
    return list;
}

constexpr const char* kPipe = "Shower_Water_Pip_Animation_%d.png";
constexpr const char* kHead = "Shower_Animation_%d.png";

}  // namespace

void Spa_View::showerTapTest(Vec2 point) {
    Vec2 fit = designFitScale();
    Rect touch{point.x, point.y, spa::kTouchRect.width * fit.x, spa::kTouchRect.height * fit.y};
    Vec2 origin = designPoint(spa::kShowerTapArea.origin.x, spa::kShowerTapArea.origin.y);
    Rect area{origin.x, origin.y, spa::kShowerTapArea.size.width * fit.x, spa::kShowerTapArea.size.height * fit.y};
    if (touch.intersectsRect(area) && shower_Switch->tag() == 10) startShower();
}

void Spa_View::startShower() {
    // A shower tapped before its step's entry has run would cancel that entry, leaving the mask tool in
    // the panel over the drying tool; its tool moves are made now (the prompt and hint are moot).
    if (entered_Step != spa_Step) runEntry(currentStep(), true);
    shower_Switch->setTag(0);
    shutEyes();
    touch_Lock = true;
    parkHint();
    // A hint still due for this step would point at the running shower and free the tools early.
    unschedule("Hand_Animation");
    shower_Switch->setTexture("Shower_On.png");

    std::vector<std::string> loop;
    for (int n : kPipeLoop) loop.push_back(frame(kPipe, n));
    Sprite* pipe = shower_Water;
    shower_Water->runAction(actions::seq(
        actions::animate(frames(kPipe, kPipeFirst, kPipeLast), kPipeFillFrame),
        actions::repeat(actions::animate(loop, kPipeLoopFrame), kPipeLoops),
        actions::callback([pipe] { pipe->setTexture(frame(kPipe, 1)); })));

    star_Burst->setPosition(face_Mask->position());
    shower_Head->runAction(actions::seq(
        actions::delay(kHeadSoundDelay),
        actions::callback([this] { playLoop("shower_sound.mp3"); }),
        actions::repeat(actions::seq(actions::animate(frames(kHead, kHeadFirst, kHeadLast), kHeadFrame),
                                     actions::animate(frames(kHead, kHeadBackTo, kHeadFirst), kHeadFrame)),
                        kHeadSwings),
        actions::callback([this] {
            shower_Head->setTexture(frame(kHead, 1));
            stopEffects();
            shower_Switch->setTexture("Shower_Off.png");
            shell::playEffect("free_roll.mp3");
            star_Burst->restart();
        })));

    face_Mask->runAction(actions::fadeTo(spa::kShowerSeconds, 0));
    for (const DirtStage& stage : kDirtStages)
        if (stage.step == spa_Step)
            dirt_Layers[size_t(stage.layer)]->runAction(actions::fadeTo(spa::kShowerSeconds, stage.opacity));
    finishStep();

    for (int i = 1; i <= kPoints; ++i) {
        Sprite* drop = water_Drops[i];
        // A drop caught mid-fall is put back whole on its mark.
        drop->stopAllActions();
        drop->setVisible(true);
        drop->setPosition(check_Marks[i]->position());
        drop->runAction(actions::fadeTo(spa::kShowerSeconds, 255));
        drop->setTag(0);
    }
    // Drops already falling from an earlier shower keep their rhythm.
    if (!isScheduled("Drop_Animation"))
        schedule([this](double) { Drop_Animation(); }, spa::kDropInterval, -1, spa::kShowerSeconds, "Drop_Animation");
    scheduleOnce([this] { Eye_Blink_Fanction(); }, spa::kShowerSeconds, "Eye_Blink_Fanction");
}

void Spa_View::Drop_Animation() {
    std::uniform_int_distribution<int> pick(1, kPoints);
    int r = pick(engine::random::engine());
    Sprite* drop = water_Drops[r];
    Vec2 at = drop->position();
    Vec2 home = check_Marks[r]->position();
    drop->stopAllActions();
    drop->runAction(actions::seq(actions::moveTo(spa::kDropFallSeconds, {at.x, at.y - spa::kDropFall}),
                                 actions::hide(), actions::callback([drop, home] { drop->setPosition(home); }),
                                 actions::show()));
}
