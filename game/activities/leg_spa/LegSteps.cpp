// The leg spa's own entry actions, its hint hand, the cream check and what a touch begins.
#include <algorithm>

#include "action/Action.h"
#include "activities/kit/CheckMarks.h"
#include "activities/kit/HintHand.h"
#include "activities/kit/Layout.h"
#include "activities/leg_spa/LegTables.h"
#include "activities/leg_spa/Leg_Spa.h"
#include "core/Globals.h"
#include "scene/Sprite.h"
#include "scenes/Shell.h"
#include "widget/ParticleSystem.h"

using namespace engine;
using kit::kDoneTag;
using kit::kParked;

namespace {

constexpr float kWaxMarkScale = 0.3f;
constexpr int kWaxMarkZ = -1;  // behind the background: the wax's marks are never seen
constexpr int kRemovedTag = 0;

}  // namespace

void Leg_Spa::endStep() {
    // A step can end before its entry has run: a shower, or the last strip ripped, in the second after the
    // step before ended. The new timer replaces the pending entry, so its tool moves are made now; a tool
    // left in the panel would cover the next tool's place.
    if (!steps.entered())
        if (const kit::StepRow* row = steps.current()) steps.runEntry(*row, true);
    steps.finish();
}

void Leg_Spa::runOwnEntry(const kit::EntryOp& op) {
    switch (op.own) {
        case leg::kWaxReady:
            resetTexture();
            for (Sprite* mask : wax_Masks) mask->setOpacity(255);
            // The foam marks become the wax's hidden check marks.
            for (Sprite* mark : foam_Marks) {
                mark->setScale(kWaxMarkScale * designScale());
                mark->setOpacity(255);
                mark->setLocalZOrder(kWaxMarkZ);
            }
            coverage.reset();
            break;
        case leg::kStripsFromFirst:
            strip_Count = 1;
            break;
        case leg::kCreamReady:
            cream_Ready = true;
            break;
    }
}

void Leg_Spa::Hand_Animation() {
    if (hint_Mode == leg::kHintStrip) {
        // The hand blinks beside strip strip_Count, whether or not that strip is still on.
        kit::HintPath path = leg::hintPath(hint_Mode);
        const int i = std::clamp(strip_Count, 1, leg::kPatches);
        path.start = wax_Strips[i]->position() + leg::kStripHintOffset;
        kit::showHint(*hint_Hand, path);
    } else {
        kit::showHint(*hint_Hand, leg::hintPath(hint_Mode));
    }
    scheduleOnce([this] { Touch_True(); }, leg::kHintUnlockDelay, "Touch_True");
}

void Leg_Spa::Drop_Chack() {
    if (cream_Drops[1]->opacity() == 255 && cream_Drops[2]->opacity() == 255) {
        panel_Tools[6]->setVisible(true);
        endStep();
        stopEffects();
        shell::playEffect("free_roll.mp3");
        celebrateAt(leg::kFinishSparkle);
        return;
    }
    hint_Mode = leg::kHintTool;
    scheduleOnce([this] { Hand_Animation(); }, leg::kCreamHintDelay, "Hand_Animation");
}

// --- touch began: a cream patch, a panel tool, then the strips to rip (the frame takes Done taps) ----

void Leg_Spa::touchBegan(Vec2 point) {
    last_Point = point;
    if (!selectCream(point)) {
        for (const leg::ToolRow& tool : leg::tools()) {
            if (touch_Lock) break;
            if (panel_Tools[tool.k]->boundingBox().containsPoint(point)) takeTool(tool.k);
        }
    }
    ripStrips(point);
}

// A creamed patch is chosen for rubbing; it stays chosen across touches until it is rubbed in.
bool Leg_Spa::selectCream(Vec2 point) {
    if (!cream_Ready) return false;
    for (int k = 1; k <= leg::kSides; ++k) {
        if (!cream_Spots[k]->boundingBox().containsPoint(point) || cream_Drops[k]->opacity() == 0) continue;
        kit::parkHint(*hint_Hand);
        active_Tool = leg::kRubbingPatch + k;
        return true;
    }
    return false;
}

void Leg_Spa::takeTool(int k) {
    takeFromPanel(k, "tap button 2.mp3");
    active_Tool = k;
    switch (leg::toolRow(k)->kind) {
        case leg::ToolKind::Soap:
            soap_Overlays[2]->setTexture(leg::kSoapDishTaken);
            break;
        case leg::ToolKind::Strips:
            hint_Mode = leg::kHintStrip;
            Hand_Animation();
            break;
        case leg::ToolKind::Tube:
            hint_Mode = cream_Drops[1]->opacity() == 255 ? leg::kHintCreamTwo : leg::kHintCreamOne;
            Hand_Animation();
            break;
        default:
            break;
    }
}

void Leg_Spa::ripStrips(Vec2 point) {
    for (int i = 1; i <= leg::kPatches; ++i) {
        Sprite* strip = wax_Strips[i];
        if (strip->tag() != kDoneTag || !strip->boundingBox().containsPoint(point)) continue;
        shell::playEffect("wax remove.mp3");
        strip->setTag(kRemovedTag);
        kit::parkHint(*hint_Hand);
        for (Sprite* s : {wax_Strips[i], leg_Hair[i], wax_Masks[i]}) s->setPosition(kParked);
        if (wax_Strips[3]->tag() == kRemovedTag && wax_Strips[4]->tag() == kRemovedTag) pain_Marks[2]->setOpacity(255);
        if (wax_Strips[1]->tag() == kRemovedTag && wax_Strips[2]->tag() == kRemovedTag) pain_Marks[1]->setOpacity(255);
        // Counted by the strips themselves: a strip ripped in the second before the ripping step's entry
        // (which starts the count again) must neither push the count past the fourth strip nor be lost.
        int removed = 0;
        for (Sprite* s : wax_Strips) removed += s->tag() == kRemovedTag ? 1 : 0;
        if (removed == leg::kPatches) {
            endStep();
        } else {
            hint_Mode = leg::kHintStrip;
            strip_Count = removed + 1;
            scheduleOnce([this] { Hand_Animation(); }, leg::kNextHintDelay, "Hand_Animation");
        }
    }
}
