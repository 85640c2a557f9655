// The step machine and the hint hand: one runner over the step table and the hint paths.
#include <algorithm>
#include <string>

#include "action/Action.h"
#include "activities/face_spa/SpaTables.h"
#include "activities/face_spa/Spa_View.h"
#include "app/Globals.h"
#include "render/RenderTexture.h"
#include "scene/Director.h"
#include "scene/Sprite.h"
#include "scenes/Shell.h"
#include "widget/ParticleSystem.h"

using namespace engine;

const spa::StepRow& Spa_View::currentStep() const {
    const auto& table = spa::steps();
    int i = std::clamp(spa_Step, 1, int(table.size())) - 1;
    return table[size_t(i)];
}

void Spa_View::Item_Action() {
    if (spa_Step < 1 || spa_Step > kSteps) return;
    const spa::StepRow& row = currentStep();
    entered_Step = spa_Step;
    runEntry(row);
    hint_Mode = row.hint;
    scheduleOnce([this] { Hand_Animation(); }, spa::kHintDelay, "Hand_Animation");
}

void Spa_View::runEntry(const spa::StepRow& row, bool toolsOnly) {
    for (const spa::EntryOp& op : row.entry) {
        if (toolsOnly && op.kind != spa::Entry::In && op.kind != spa::Entry::Out) continue;
        switch (op.kind) {
            case spa::Entry::In: slideIn(op.tool); break;
            case spa::Entry::Out: slideOut(op.tool); break;
            case spa::Entry::Voice: {
                std::string file = op.file;
                runAction(actions::seq(actions::delay(spa::kVoiceDelay),
                                       actions::callback([file] { shell::playEffect(file); })));
                break;
            }
            case spa::Entry::ResetFace:
                resetTexture();
                face_Mask->setOpacity(255);
                break;
            case spa::Entry::NewMask: newMask(op.file); break;
            case spa::Entry::Finale: showFinale(); break;
        }
    }
}

void Spa_View::finishStep() {
    double delay = currentStep().advanceDelay;
    spa_Step += 1;
    scheduleOnce([this] { Item_Action(); }, delay, "Item_Action");
}

void Spa_View::slideIn(int k) {
    panel_Tools[k]->runAction(actions::moveTo(spa::kSlideInSeconds, designPoint(item_Targets[k].x, item_Targets[k].y)));
}

void Spa_View::slideOut(int k) {
    panel_Tools[k]->runAction(
        actions::moveTo(spa::kSlideOutSeconds, designPoint(spa::kToolGoneX, item_Targets[k].y)));
}

// A fresh face snapshot over the next mask; coverage starts again.
void Spa_View::newMask(const char* image) {
    resetTexture();
    face_Mask->setTexture(image);
    face_Mask->setOpacity(255);
    for (int i = 1; i <= kPoints; ++i) check_Marks[i]->setTag(0);
    clean_Count = 0;
}

void Spa_View::showFinale() {
    stopEffects();
    shell::playEffect("particle 2.mp3");
    clean_Burst->restart();
    done_Button->setVisible(true);
}

namespace {

// A timed leg: move, turn, both at once, or a plain wait.
ActionPtr hintLeg(const spa::HintLeg& leg) {
    Vec2 to = designPoint(leg.to.x, leg.to.y);
    if (leg.move && leg.turn)
        return actions::together(actions::rotateTo(leg.seconds, leg.rotation), actions::moveTo(leg.seconds, to));
    if (leg.move) return actions::moveTo(leg.seconds, to);
    if (leg.turn) return actions::rotateTo(leg.seconds, leg.rotation);
    return actions::delay(leg.seconds);
}

}  // namespace

void Spa_View::Hand_Animation() {
    if (active_Tool > 0) return;
    hint_Hand->stopAllActions();
    const spa::HintPath& path = spa::hintPath(hint_Mode);
    if (hint_Mode == kHintNone) {
        hint_Hand->setPosition(spa::kParked);
    } else {
        hint_Hand->setPosition(designPoint(path.start.x, path.start.y));
        hint_Hand->setRotation(path.rotation);
        hint_Hand->setVisible(true);
        if (path.blink) {
            hint_Hand->runAction(actions::repeatForever(actions::blink(spa::kHintBlinkSeconds, 1)));
        } else {
            std::vector<ActionPtr> legs;
            for (const spa::HintLeg& leg : path.legs) {
                if (leg.seconds > 0) {
                    legs.push_back(hintLeg(leg));
                    continue;
                }
                // An instant leg places and turns the hand at once.
                Sprite* hand = hint_Hand;
                Vec2 to = designPoint(leg.to.x, leg.to.y);
                legs.push_back(actions::callback([hand, leg, to] {
                    if (leg.move) hand->setPosition(to);
                    if (leg.turn) hand->setRotation(leg.rotation);
                }));
            }
            hint_Hand->runAction(actions::repeatForever(actions::sequence(std::move(legs))));
        }
    }
    scheduleOnce([this] { Touch_True(); }, spa::kHintUnlockDelay, "Touch_True");
}

void Spa_View::parkHint() {
    hint_Hand->stopAllActions();
    hint_Hand->setPosition(spa::kParked);
}

// --- touch began: picker, Done, then the panel tools ------------------------------------------

void Spa_View::touchBegan(Vec2 point) {
    last_Point = point;
    if (pickerOpen()) {
        tapThumbs(point);
        return;
    }
    if (done_Button->isVisible() && done_Button->boundingBox().containsPoint(point)) {
        pressDone();
        return;
    }
    for (int k : spa::toolOrder()) {
        if (touch_Lock) return;
        if (panel_Tools[k]->boundingBox().containsPoint(point)) takeTool(k);
    }
}
