// The tools under the finger: taking one from the panel, what each does per move, and release.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "action/Action.h"
#include "activities/face_spa/SpaTables.h"
#include "activities/face_spa/Spa_View.h"
#include "activities/kit/HintHand.h"
#include "activities/kit/Layout.h"
#include "activities/kit/NodeMath.h"
#include "core/Globals.h"
#include "scene/Director.h"
#include "scene/RenderTexture.h"
#include "scene/Sprite.h"
#include "scenes/Shell.h"
#include "widget/ParticleSystem.h"

using namespace engine;
using kit::addOpacity;
using kit::hits;
using kit::kDoneTag;
using kit::kParked;
using spa::ToolKind;

// Called from touchBegan for a panel tool under the finger. Apart from the towels, each kind
// records itself in active_Tool, which is what sends later moves and the release to it.
void Spa_View::takeTool(int k) {
    const spa::ToolRow* tool = spa::toolRow(k);
    if (!tool) return;
    // The towel picker belongs to step 1: reopened while tool 1 slides out, a second towel would skip the mask.
    if (tool->kind == ToolKind::Towels && spa_Step != spa::kTowelStep) return;
    // This comes after both early returns, so a refused touch leaves the panel as it was.
    takeFromPanel(k, "pimple pik.mp3");
    switch (tool->kind) {
        case ToolKind::Towels:
            shell::playEffect("leaves drag.mp3");
            // Towels leave active_Tool alone: the choice is made by tapping in the picker, not by
            // dragging.
            Layer_Create();
            break;
        case ToolKind::Mask:
        case ToolKind::Drying:
            active_Tool = k;
            // The eyes stay closed while something is rubbed over them. Finishing the tool starts
            // the blinking again.
            shutEyes();
            // Only item 2 changes its picture while in use; moveMask and releaseTool both put the
            // first one back.
            if (k == 2) mask_Details[1]->setTexture("Spa_Penal_tiem_2_4.png");
            break;
        case ToolKind::Tweezers:
        case ToolKind::Remover:
            active_Tool = k;
            break;
        case ToolKind::Dryer:
            active_Tool = k;
            // The loop has no end of its own. The stopEffects call in finishTool or releaseTool
            // silences it.
            playLoop("hair dryer.mp3");
            break;
        case ToolKind::Spray: {
            active_Tool = k;
            std::vector<std::string> frames{"Spa_Penal_tiem_12.png", "Spa_use_item_12_1.png", "Spa_use_item_12_2.png"};
            // Three frames of 0.3 seconds make 0.9, the same as kSprayCycle, so picture and sound
            // restart together. Change the frame count or either constant and they drift apart.
            // The action repeats until moveBlower or releaseTool stops it.
            use_Tools[k]->runAction(actions::repeatForever(
                actions::together(actions::animate(frames, spa::kSprayFrame),
                                  actions::seq(actions::callback([] { shell::playEffect("spray.mp3"); }),
                                               actions::delay(spa::kSprayCycle)))));
            break;
        }
    }
}

// A tool can finish in the middle of a drag. finishTool then sets active_Tool to 0, the lookup
// gives null and the rest of the drag does nothing.
void Spa_View::touchMoved(Vec2 point) {
    const spa::ToolRow* tool = spa::toolRow(active_Tool);
    if (!tool) return;
    switch (tool->kind) {
        case ToolKind::Mask:
            moveMask(*tool, point);
            break;
        case ToolKind::Drying:
            moveDrying(*tool, point);
            break;
        case ToolKind::Tweezers:
            moveTweezers(*tool, point);
            break;
        case ToolKind::Remover:
            moveRemover(*tool, point);
            break;
        case ToolKind::Dryer:
        case ToolKind::Spray:
            moveBlower(*tool, point);
            break;
        case ToolKind::Towels:
            break;
    }
}

void Spa_View::setDetailsVisible(int k, bool on) {
    // Tools without a detail have a null entry here, so the call does nothing for them.
    if (Sprite* detail = tool_Details[k]) detail->setVisible(on);
}

// Ends the step for a tool whose work is complete. The tool is put away and the held state cleared
// before steps.finish() moves the script on. Tweezers and remover pass celebrate as false because
// they have already celebrated each hair or circle.
void Spa_View::finishTool(int k, bool celebrate, Vec2 at) {
    returnTool(k);
    active_Tool = 0;
    // Tool 3 serves three steps; without this reset its next use would start with the old count
    // and end at once.
    clean_Count = 0;
    if (celebrate) {
        stopEffects();
        shell::playEffect("free_roll.mp3");
        celebrateAt(at);
    }
    steps.finish();
}

// Erases the face snapshot along the finger's step, one stamp per design unit of travel.
void Spa_View::paintStroke(Vec2 offset) {
    Size face = char_Sprite->contentSize();
    // Only the start of the stroke is tested, with the borders excluded. A stroke that starts on
    // the face and leaves it is still painted.
    bool inFace = last_Point.x > 0 && last_Point.x < face.width && last_Point.y > 0 && last_Point.y < face.height;
    if (!(last_Point.distance(touch_Point) > kit::kMinStroke) || !inFace) return;
    // Moves arrive far faster than the sound plays, so the lock keeps each one from restarting it.
    // Sound_True is scheduled for one second later.
    if (!rub_Lock) {
        rub_Lock = true;
        stopEffects();
        shell::playEffect("blue mask.mp3");
        scheduleOnce([this] { Sound_True(); }, spa::kRubSoundLock, "Sound_True");
    }
    painter.stroke(last_Point, touch_Point, offset);
}

// Each move hides the detail, carries the tool and brush to the finger, erases one stroke of the
// snapshot and then asks coverage whether enough check marks have been reached.
void Spa_View::moveMask(const spa::ToolRow& tool, Vec2 touch) {
    const int k = tool.k;
    setDetailsVisible(k, false);
    placeBrush(tool, touch);
    use_Tools[k]->setPosition(touch);
    touch_Point = touch;
    paintStroke(tool.boxOffset);
    // The next stroke starts where this one ended, which keeps the erased line unbroken.
    // touchBegan sets the first start point.
    last_Point = touch_Point;

    if (!coverage.cover(*brush_Box)) return;

    // The mask is on: show all of it and arm the shower.
    painter.clear();
    setDetailsVisible(k, true);
    if (k == 2) mask_Details[1]->setTexture("Spa_Penal_tiem_2_1.png");
    shower_Switch->setTag(kDoneTag);
    finishTool(k, true, face_Mask->position());
    Eye_Blink_Fanction();
}

void Spa_View::moveDrying(const spa::ToolRow& tool, Vec2 touch) {
    const int k = tool.k;
    hold(tool, touch);
    placeBrush(tool, touch);
    // One move may wipe several drops, so the total can jump past 18; the test below is therefore
    // a threshold and not an equality.
    clean_Count += drops.wipe(*brush_Box, spa::kDrying);
    if (clean_Count < spa::kCoverageToFinish) return;

    drops.stopFalling();
    finishTool(k, true, face_Mask->position());
    Eye_Blink_Fanction();
}

void Spa_View::moveTweezers(const spa::ToolRow& tool, Vec2 touch) {
    const int k = tool.k;
    Sprite* held = use_Tools[k];
    hold(tool, touch);
    placeBrush(tool, touch);

    for (Sprite* hair : brow_Hairs) {
        if (hair->tag() == kDoneTag || !hits(brush_Box, hair)) continue;
        Vec2 from = brush_Box->position();
        // Every move over a hair restarts the single flying hair from the brush, dropping it 100
        // units in half a second.
        plucked_Hair->stopAllActions();
        plucked_Hair->setPosition(from);
        plucked_Hair->runAction(actions::seq(
            actions::show(), actions::moveTo(spa::kPluckFlight, {from.x, from.y - spa::kPluckDrop}), actions::hide()));
        // From opacity 255, 84 moves in steps of 3 bring a hair down to 3, and the 85th finds it
        // below 6 and marks it done. The tag keeps it from being counted twice.
        if (hair->opacity() < spa::kNearlyGone) {
            hair->setTag(kDoneTag);
            brow_Count += spa::kBrowPerSide;
            shell::playEffect("free_roll.mp3");
            celebrateAt(hair->position());
        } else {
            addOpacity(hair, -spa::kOpacityStep);
        }
        // The held tool's own tag serves as a busy flag. The pluck lasts two frames of 0.3 seconds
        // and then clears the tag, so moves in between don't restart the picture or the sound.
        if (held->tag() != kDoneTag) {
            held->setTag(kDoneTag);
            held->runAction(actions::seq(
                actions::callback([held] { held->setTexture("Spa_use_item_8_1.png"); }),
                actions::callback([] { shell::playEffect("eyebrow pluking.mp3"); }), actions::delay(spa::kPluckFrame),
                actions::callback([held] { held->setTexture("Spa_use_item_8.png"); }), actions::delay(spa::kPluckFrame),
                actions::callback([held] { held->setTag(0); })));
        }
    }
    // Two hairs at five each give 10. The count then becomes 11, which can't match again.
    if (brow_Count != spa::kBrowDone) return;
    brow_Count = spa::kBrowDone + 1;  // finishes once
    touch_Lock = false;
    finishTool(k, false);
}

void Spa_View::moveRemover(const spa::ToolRow& tool, Vec2 touch) {
    const int k = tool.k;
    hold(tool, touch);
    placeBrush(tool, touch);

    auto bothGone = [this] { return eye_Shadows[0]->tag() == kDoneTag && eye_Shadows[1]->tag() == kDoneTag; };
    // Taken before the loop, so the move that removes the last circle can be told from later moves
    // over circles already gone.
    const bool wasDone = bothGone();
    for (Sprite* circle : eye_Shadows) {
        if (circle->tag() == kDoneTag || !hits(brush_Box, circle)) continue;
        if (circle->opacity() < spa::kNearlyGone) {
            circle->setOpacity(0);
            circle->setTag(kDoneTag);
            shell::playEffect("free_roll.mp3");
            celebrateAt(circle->position());
        } else {
            addOpacity(circle, -spa::kOpacityStep);
        }
    }
    // Only the move that removes the last circle ends the step; a tool taken again must not skip one.
    if (!bothGone() || wasDone) return;
    touch_Lock = false;
    finishTool(k, false);
}

// The dryer and the spray count moves over their target; the step ends on the move after tag 200.
void Spa_View::moveBlower(const spa::ToolRow& tool, Vec2 touch) {
    const int k = tool.k;
    const bool dryer = tool.kind == ToolKind::Dryer;
    static constexpr Vec2 kSteamOffset{-20, 175};
    hold(tool, touch);
    use_Tools[k]->setGlobalZOrder(spa::kBlowerGlobalZ);
    if (dryer) steam_Effect->setPosition(touch + kSteamOffset);
    placeBrush(tool, touch);

    // The two tools keep their move counts in the tags of different sprites, so the dryer's
    // finished tag of 255 doesn't stop the spray. From tag 0, 200 moves over the target count up
    // and the next one finishes.
    Sprite* target = dryer ? face_Mask : char_Sprite;
    if (target->tag() == spa::kBlowerFinished || !hits(brush_Box, target)) return;
    if (target->tag() < spa::kBlowerDoneTag) {
        target->setTag(target->tag() + 1);
        return;
    }
    target->setTag(spa::kBlowerFinished);
    if (dryer)
        steam_Effect->setPosition(kParked);
    else
        use_Tools[k]->stopAllActions();
    finishTool(k, true, face_Mask->position());
}

// With no tool held, or one that finished during this drag, the lift is tested as a tap on the
// shower.
void Spa_View::touchEnded(Vec2 point) {
    if (active_Tool == 0) {
        showerTapTest(point);
        return;
    }
    releaseTool(active_Tool);
}

// Handles a finger lifted before the tool was done. The step stays open and progress is kept:
// faded opacities, tags and clean_Count are untouched, so the player can take the tool again and
// carry on.
void Spa_View::releaseTool(int k) {
    const spa::ToolRow* tool = spa::toolRow(k);
    if (!tool) return;
    const ToolKind kind = tool->kind;
    // Tweezers and remover play short one-off sounds, which are left to run out.
    if (kind != ToolKind::Tweezers && kind != ToolKind::Remover) stopEffects();
    if (kind == ToolKind::Spray) use_Tools[k]->stopAllActions();
    use_Tools[k]->setPosition(kParked);
    if (kind == ToolKind::Mask) {
        setDetailsVisible(k, true);
        if (k == 2) mask_Details[1]->setTexture("Spa_Penal_tiem_2_1.png");
    } else {
        panel_Tools[k]->setVisible(true);
    }
    if (kind == ToolKind::Dryer) steam_Effect->setPosition(kParked);
    // takeTool shut the eyes for drying, so the blinking has to be started again here.
    if (kind == ToolKind::Drying) Eye_Blink_Fanction();
    touch_Lock = false;
    active_Tool = 0;
}
