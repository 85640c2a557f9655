// The tools under the finger: what each does per move, how its step is judged done, and release.
#include <algorithm>

#include "action/Action.h"
#include "activities/kit/CheckMarks.h"
#include "activities/kit/HintHand.h"
#include "activities/kit/Layout.h"
#include "activities/kit/NodeMath.h"
#include "activities/kit/Shower.h"
#include "activities/leg_spa/LegTables.h"
#include "activities/leg_spa/Leg_Spa.h"
#include "core/Globals.h"
#include "scene/Sprite.h"
#include "scenes/Shell.h"
#include "widget/ParticleSystem.h"

using namespace engine;
using kit::addOpacity;
using kit::hits;
using kit::kDoneTag;
using kit::kParked;
using leg::ToolKind;

namespace {

// A square of `side` design units with its lower-left corner at `at`.
Rect square(Vec2 at, float side) {
    const Vec2 fit = designFitScale();
    return {at.x, at.y, side * fit.x, side * fit.y};
}

}  // namespace

// active_Tool carries two ranges: 1 to 6 is a panel tool, and kRubbingPatch plus 1 or 2 is a cream
// patch, so 102 rubs patch 2. At 0 nothing is held, toolRow gives null and the move is ignored.
void Leg_Spa::touchMoved(Vec2 point) {
    if (active_Tool > leg::kRubbingPatch) {
        rubCream(active_Tool - leg::kRubbingPatch, point);
        return;
    }
    const leg::ToolRow* tool = leg::toolRow(active_Tool);
    if (!tool) return;
    switch (tool->kind) {
        case ToolKind::Soap:
            moveSoap(*tool, point);
            break;
        case ToolKind::Towel:
            moveTowel(*tool, point);
            break;
        case ToolKind::Tweezers:
            moveTweezers(*tool, point);
            break;
        case ToolKind::Wax:
            moveWax(*tool, point);
            break;
        case ToolKind::Strips:
            moveStrip(point);
            break;
        case ToolKind::Tube:
            moveTube(point);
            break;
    }
}

// One move can hit several marks and call this for each; rub_Lock lets the first call play and
// drops the rest. Sound_True is due after 0.5 seconds for soap and 1 second otherwise.
void Leg_Spa::rubSound(bool soap) {
    if (rub_Lock) return;
    rub_Lock = true;
    if (soap) {
        shell::playEffect("soap rub.mp3");
        scheduleOnce([this] { Sound_True(); }, leg::kSoapSoundLock, "rub_Sound");
        return;
    }
    stopEffects();
    shell::playEffect("blue mask.mp3");
    scheduleOnce([this] { Sound_True(); }, leg::kRubSoundLock, "Sound_True");
}

// The ending of a tool step: its sound and sparkle, the counter back to 0, and the next step.
void Leg_Spa::finishTool(Vec2 sparkleAt) {
    // Stopping comes before playing, or the finishing sound would be cut off as well.
    stopEffects();
    shell::playEffect("free_roll.mp3");
    celebrateAt(sparkleAt);
    // With no tool in hand, the lift of the finger makes releaseTool return early, before its
    // stopEffects could silence the ending.
    active_Tool = 0;
    // The tool steps share this counter. Left at the soap's 25, it would end the towel step, which
    // needs 26, after a single drop.
    clean_Count = 0;
    endStep();
}

void Leg_Spa::moveSoap(const leg::ToolRow& tool, Vec2 touch) {
    soap_Overlays[1]->setVisible(false);
    placeBrush(tool, touch);
    use_Tools[tool.k]->setPosition(touch);
    for (Sprite* mark : foam_Marks) {
        if (mark->tag() == kDoneTag || !hits(mark, brush_Box)) continue;
        rubSound(true);
        // A mark is finished on the move after it passes 249: from 0, 25 moves bring it to 250 and
        // the 26th sets it to 255 and counts it. The tag keeps it from being counted twice.
        if (mark->opacity() > leg::kFoamFullAbove) {
            mark->setOpacity(255);
            mark->setTag(kDoneTag);
            clean_Count += 1;
        } else {
            addOpacity(mark, leg::kFoamRise);
        }
    }
    // 25 of the 29 marks are enough; the loop below fills the others, so the shower starts from
    // complete foam.
    if (clean_Count < leg::kFoamToFinish) return;

    soap_Overlays[1]->setVisible(true);
    use_Tools[tool.k]->setPosition(kParked);
    soap_Overlays[2]->setTexture(leg::kSoapDishRest);
    for (Sprite* mark : foam_Marks) {
        mark->setOpacity(255);
        mark->setTag(kDoneTag);
    }
    // Arms the shower: touchEnded accepts a tap on the switch only while it has this tag.
    shower_Switch->setTag(kDoneTag);
    finishTool(dirt_Layers[1]->position());
}

void Leg_Spa::moveTowel(const leg::ToolRow& tool, Vec2 touch) {
    hold(tool, touch);
    placeBrush(tool, touch);
    // wipe returns just the drops finished by this move, so adding it up counts each once. A drop
    // at full opacity needs 86 passes: 85 steps of 3 take 255 to 0, and one more finds it below 1.
    clean_Count += drops.wipe(*brush_Box, leg::kTowelWipe);
    if (clean_Count < leg::kDropsToFinish) return;

    returnTool(tool.k);
    // Up to three of the 29 drops may still be there at the count of 26; they go too, and the
    // falling timer is stopped with them.
    drops.clear();
    drops.stopFalling();
    finishTool(dirt_Layers[1]->position());
}

void Leg_Spa::moveTweezers(const leg::ToolRow& tool, Vec2 touch) {
    const int k = tool.k;
    Sprite* held = use_Tools[k];
    hold(tool, touch);
    placeBrush(tool, touch);

    for (Sprite* hair : long_Hairs) {
        if (hair->tag() == kDoneTag || !hits(hair, brush_Box)) continue;
        // Tagged before the flight starts, so a hair still moving under the tweezers is not
        // plucked and counted again by the next move.
        hair->setTag(kDoneTag);
        hair->runAction(actions::seq(actions::moveTo(leg::kPluckFlight, {hair->position().x, leg::kPluckedY}),
                                     actions::hide(), actions::callback([hair] { hair->setPosition(kParked); })));
        held->runAction(actions::seq(
            actions::callback([held] { held->setTexture(leg::kTweezersShut); }),
            actions::callback([] { shell::playEffect("eyebrow pluking.mp3"); }), actions::delay(leg::kPluckFrame),
            actions::callback([held] { held->setTexture(leg::kTweezersOpen); }), actions::delay(leg::kPluckFrame)));
        clean_Count += 1;
    }
    if (clean_Count != leg::kHairsToPluck) return;

    // The tweezers stay in the hand a moment after the last hair.
    runAction(actions::seq(actions::delay(leg::kTweezersBack), actions::callback([this, k] {
                               // The finger may have lifted and taken another tool during the 0.6
                               // seconds, so active_Tool is cleared only if it is still the
                               // tweezers.
                               returnTool(k);
                               if (active_Tool == k) active_Tool = 0;
                           })));
    // finishTool is not used because it would drop active_Tool at once. The zero here also keeps
    // further moves during the delay from ending the step a second time.
    clean_Count = 0;
    stopEffects();
    shell::playEffect("free_roll.mp3");
    celebrateAt(dirt_Layers[1]->position());
    endStep();
}

void Leg_Spa::moveWax(const leg::ToolRow& tool, Vec2 touch) {
    wax_Pot_Overlay->setVisible(false);
    placeBrush(tool, touch);
    use_Tools[tool.k]->setPosition(touch);
    touch_Point = touch;
    // touchBegan sets last_Point, so the first stroke starts where the finger went down; an x of 0
    // or less counts as no previous point.
    if (last_Point.x > 0) painter.stroke(last_Point, touch_Point, tool.boxOffset);
    last_Point = touch_Point;

    // New marks show up in clean_Count, while cover's own result only tells whether the step is
    // done; comparing the count before and after limits the sound to moves that covered something.
    const int before = clean_Count;
    const bool done = coverage.cover(*brush_Box);
    if (clean_Count > before) rubSound(false);
    if (!done) return;

    painter.clear();
    wax_Pot_Overlay->setVisible(true);
    use_Tools[tool.k]->setPosition(kParked);
    // startShower set this tag to 0 in the first wash; setting it again here is what lets the tap
    // in step 10 through.
    shower_Switch->setTag(kDoneTag);
    finishTool(leg::kFinishSparkle);
}

void Leg_Spa::moveStrip(Vec2 touch) {
    use_Tools[5]->setPosition(touch);
    // After the fourth strip the count is 5, which must not be used as an index.
    if (!kit::NodeArray<Sprite, leg::kPatches>::contains(strip_Count)) return;
    Sprite* strip = wax_Strips[strip_Count];
    // Both squares grow from their lower-left corners, so they meet when the points are less than
    // 50 units apart on both axes. At scale 1 with the strip at (207, 520), a finger at (240, 550)
    // places it and one at (260, 520) does not.
    if (!square(touch, leg::kStripReach).intersectsRect(square(strip->position(), leg::kStripReach))) return;

    shell::playEffect("wax remove.mp3");
    kit::parkHint(*hint_Hand);
    use_Tools[5]->setPosition(kParked);
    active_Tool = 0;
    stopEffects();
    shell::playEffect("free_roll.mp3");
    celebrateAt(strip->position());
    strip->setVisible(true);
    strip_Count += 1;
    // The strips are tagged together after the last one, because ripStrips ignores untagged strips
    // and none may come off while others are still to be placed.
    if (strip_Count > leg::kPatches) {
        for (Sprite* s : wax_Strips) s->setTag(kDoneTag);  // ready to be ripped off
        endStep();
        return;
    }
    hint_Mode = leg::kHintTool;
    scheduleOnce([this] { Hand_Animation(); }, leg::kNextHintDelay, "Hand_Animation");
}

void Leg_Spa::moveTube(Vec2 touch) {
    panel_Tools[6]->setVisible(false);
    use_Tools[6]->setPosition(touch);
    const Rect reach = square(touch, leg::kTubeReach);
    const bool firstFull = cream_Drops[1]->opacity() == 255, secondFull = cream_Drops[2]->opacity() == 255;
    // Patch 1 has to be full before patch 2 accepts the tube, and with both full neither branch
    // runs.
    if (reach.intersectsRect(cream_Drops[1]->boundingBox()) && !firstFull && !secondFull)
        squeezeTube(1, designPoint(340, 816));
    else if (reach.intersectsRect(cream_Drops[2]->boundingBox()) && !secondFull && firstFull)
        squeezeTube(2, designPoint(475, 785));
}

// Three sequences run side by side: the tube moves for 0.5 seconds and squeezes for 2, the drip
// falls twice, and the cream reaches 150 at 0.8 seconds and 255 at 1.6.
void Leg_Spa::squeezeTube(int patch, Vec2 target) {
    kit::parkHint(*hint_Hand);
    Sprite* tube = use_Tools[6];
    Sprite* panel = panel_Tools[6];
    tube->runAction(actions::seq(actions::moveTo(leg::kTubeMove, target),
                                 actions::callback([tube] { tube->setTexture(leg::kTubeSqueezed); }),
                                 actions::delay(leg::kTubeSqueeze), actions::callback([tube, panel] {
                                     tube->setTexture(leg::kTubeRest);
                                     panel->setVisible(true);
                                     tube->setPosition(kParked);
                                 })));
    Sprite* drip = tube_Drip;
    // The start is read before the drip moves, so each fall can return to it; otherwise the second
    // would begin 100 units lower.
    const float dripX = drip->position().x, dripY = drip->position().y;
    drip->runAction(actions::seq(
        actions::delay(leg::kDripDelay),
        actions::repeat(actions::seq(actions::show(), actions::moveBy(leg::kDripFall, {0, -leg::kDripDrop}),
                                     actions::hide(), actions::callback([drip, dripX, dripY] {
                                         drip->setPosition({dripX, dripY});
                                     })),
                        leg::kDrips)));
    Sprite* cream = cream_Drops[patch];
    cream->runAction(actions::seq(
        actions::delay(leg::kCreamStage), actions::callback([cream] { cream->setOpacity(leg::kCreamHalf); }),
        actions::delay(leg::kCreamStage), actions::callback([cream] { cream->setOpacity(255); })));
    // Letting go here keeps later moves from dragging the tube out of its animation, and the lift
    // from parking it.
    active_Tool = 0;
    // The check at 2.5 seconds must come after the cream is full at 1.6, since Drop_Chack looks
    // for an opacity of 255.
    scheduleOnce([this] { Drop_Chack(); }, leg::kDropCheckDelay, "Drop_Chack");
}

// The chosen patch takes the cream in: one rubbing move at a time, across touches, until it is full.
void Leg_Spa::rubCream(int k, Vec2 touch) {
    Sprite* spot = cream_Spots[k];
    if (spot->tag() == kDoneTag || !square(touch, leg::kTouchSquare).intersectsRect(spot->boundingBox())) return;
    rubSound(false);
    // The patch gains what the red mark and the cream on top lose, one per move. At 249 it still
    // rises to 250; the next move finishes it and sets all three to their end values.
    if (spot->opacity() <= leg::kCreamFullAbove) {
        addOpacity(spot, 1);
        addOpacity(pain_Marks[k], -1);
        addOpacity(cream_Drops[k], -1);
        return;
    }
    spot->setOpacity(255);
    pain_Marks[k]->setOpacity(0);
    // At 0 this also stops selectCream from choosing the patch again.
    cream_Drops[k]->setOpacity(0);
    spot->setTag(kDoneTag);
    active_Tool = 0;
    stopEffects();
    shell::playEffect("free_roll.mp3");
    celebrateAt(leg::kFinishSparkle);
    if (cream_Spots[1]->tag() == kDoneTag && cream_Spots[2]->tag() == kDoneTag) endStep();
}

void Leg_Spa::touchEnded(Vec2 point) {
    // The switch stays armed from the wax on, but only a wash step may run the shower: a shower in any
    // other step would skip that step's work and leave the final wash without an armed switch.
    const bool washStep = spa_Step == leg::kFirstWash || spa_Step == leg::kFinalWash;
    // startShower sets the tag to 0, so a second tap while the water runs does not start it again.
    if (washStep && shower_Switch->tag() == kDoneTag && kit::showerTapped(point, leg::kShowerTapArea)) {
        startShower();
        return;
    }
    releaseTool(active_Tool);
}

void Leg_Spa::releaseTool(int k) {
    const leg::ToolRow* tool = leg::toolRow(k);
    if (!tool) return;  // none held, or a cream patch: it stays chosen until it is rubbed in
    stopEffects();
    switch (tool->kind) {
        case ToolKind::Soap:
            soap_Overlays[1]->setVisible(true);
            soap_Overlays[2]->setTexture(leg::kSoapDishRest);
            break;
        case ToolKind::Tweezers:
            // A pluck may be halfway, so its pending texture changes are dropped and the open
            // picture is set by hand.
            use_Tools[k]->stopAllActions();
            use_Tools[k]->setTexture(leg::kTweezersOpen);
            panel_Tools[k]->setVisible(true);
            break;
        case ToolKind::Wax:
            wax_Pot_Overlay->setVisible(true);
            break;
        case ToolKind::Towel:
        case ToolKind::Strips:
        case ToolKind::Tube:
            kit::parkHint(*hint_Hand);
            panel_Tools[k]->setVisible(true);
            break;
    }
    use_Tools[k]->setPosition(kParked);
    // touchBegan skips the panel while this lock is set, so releasing is what allows the next tool
    // to be taken.
    touch_Lock = false;
    active_Tool = 0;
}
