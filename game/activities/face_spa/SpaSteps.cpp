// The face spa's own entry actions, its hint hand and what a touch begins.
#include "action/Action.h"
#include "activities/face_spa/SpaTables.h"
#include "activities/face_spa/Spa_View.h"
#include "activities/kit/HintHand.h"
#include "scene/RenderTexture.h"
#include "scene/Sprite.h"
#include "scenes/Shell.h"
#include "widget/ParticleSystem.h"

using namespace engine;

void Spa_View::runOwnEntry(const kit::EntryOp& op) {
    switch (op.own) {
        case spa::kResetFace:
            resetTexture();
            face_Mask->setOpacity(255);
            break;
        case spa::kNewMask:
            newMask(op.file);
            break;
        case spa::kFinale:
            showDone();
            break;
    }
}

// A fresh face snapshot over the next mask; coverage starts again.
void Spa_View::newMask(const char* image) {
    resetTexture();
    face_Mask->setTexture(image);
    face_Mask->setOpacity(255);
    coverage.reset();
}

void Spa_View::Hand_Animation() {
    if (active_Tool > 0) return;
    kit::showHint(*hint_Hand, spa::hintPath(hint_Mode));
    scheduleOnce([this] { Touch_True(); }, spa::kHintUnlockDelay, "Touch_True");
}

// --- touch began: the towel picker, then the panel tools (the frame takes Done taps) ------------

void Spa_View::touchBegan(Vec2 point) {
    last_Point = point;
    if (pickerOpen()) {
        tapThumbs(point);
        return;
    }
    for (const spa::ToolRow& tool : spa::tools()) {
        if (touch_Lock) return;
        if (panel_Tools[tool.k]->boundingBox().containsPoint(point)) takeTool(tool.k);
    }
}
