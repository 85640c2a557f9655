// The tools under the finger: taking one from the panel, what each does per move, and release.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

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
using spa::kParked;
using spa::ToolKind;

namespace {

// Opacity only goes down to 0: a face element at 1 or 2 must not wrap round to fully visible.
void lowerOpacity(Node* node) { node->setOpacity(std::max(0, int(node->opacity()) - spa::kOpacityStep)); }

bool hits(const Node* a, const Node* b) { return a->boundingBox().intersectsRect(b->boundingBox()); }

}  // namespace

void Spa_View::playLoop(const std::string& file) {
    loop_Sounds.push_back(Director::get().audio().playEffect(file, true, 1.0f, 0.0f, 1.0f));
}

void Spa_View::stopEffects() {
    Director::get().audio().stopAllEffects();
    loop_Sounds.clear();
}

void Spa_View::takeTool(int k) {
    const spa::ToolRow* tool = spa::toolRow(k);
    if (!tool) return;
    // The towel picker belongs to step 1: reopened while tool 1 slides out, a second towel would skip the mask.
    if (tool->kind == ToolKind::Towels && spa_Step != spa::kTowelStep) return;
    shell::playEffect("pimple pik.mp3");
    touch_Lock = true;
    parkHint();
    jellyEffect(panel_Tools[k]);
    switch (tool->kind) {
        case ToolKind::Towels:
            shell::playEffect("leaves drag.mp3");
            Layer_Create();
            break;
        case ToolKind::Mask:
        case ToolKind::Drying:
            active_Tool = k;
            shutEyes();
            if (k == 2) tool_Details[2][1]->setTexture("Spa_Penal_tiem_2_4.png");
            break;
        case ToolKind::Tweezers:
        case ToolKind::Remover: active_Tool = k; break;
        case ToolKind::Dryer:
            active_Tool = k;
            playLoop("hair dryer.mp3");
            break;
        case ToolKind::Spray: {
            active_Tool = k;
            std::vector<std::string> frames{"Spa_Penal_tiem_12.png", "Spa_use_item_12_1.png", "Spa_use_item_12_2.png"};
            use_Tools[k]->runAction(actions::repeatForever(actions::together(
                actions::animate(frames, spa::kSprayFrame),
                actions::seq(actions::callback([] { shell::playEffect("spray.mp3"); }),
                             actions::delay(spa::kSprayCycle)))));
            break;
        }
    }
}

void Spa_View::touchMoved(Vec2 point) {
    const spa::ToolRow* tool = spa::toolRow(active_Tool);
    if (!tool) return;
    switch (tool->kind) {
        case ToolKind::Mask: moveMask(*tool, point); break;
        case ToolKind::Drying: moveDrying(*tool, point); break;
        case ToolKind::Tweezers: moveTweezers(*tool, point); break;
        case ToolKind::Remover: moveRemover(*tool, point); break;
        case ToolKind::Dryer:
        case ToolKind::Spray: moveBlower(*tool, point); break;
        case ToolKind::Towels: break;
    }
}

void Spa_View::placeBrush(const spa::ToolRow& tool, Vec2 touch) {
    Vec2 fit = designFitScale();
    switch (tool.boxBasis) {
        case spa::ScaleBasis::FxBoth: brush_Box->setScale(tool.boxFactor * fit.x); break;
        case spa::ScaleBasis::Fitted: brush_Box->setScale(tool.boxFactor * fit.x, tool.boxFactor * fit.y); break;
        case spa::ScaleBasis::Design: brush_Box->setScale(tool.boxFactor * designScale()); break;
    }
    brush_Box->setPosition(touch + tool.boxOffset);
}

void Spa_View::setDetailsVisible(int k, bool on) {
    if (Sprite* detail = tool_Details[k][0]) detail->setVisible(on);
}

void Spa_View::celebrateAt(Vec2 where) {
    star_Burst->setPosition(where);
    star_Burst->restart();
}

// Erases the face snapshot along the finger's step, one stamp per design unit of travel.
void Spa_View::paintStroke(Vec2 offset) {
    float d = last_Point.distance(touch_Point);
    Size face = char_Sprite->contentSize();
    bool inFace = last_Point.x > 0 && last_Point.x < face.width && last_Point.y > 0 && last_Point.y < face.height;
    if (!(d > spa::kMinStroke) || !inFace) return;
    if (!rub_Lock) {
        rub_Lock = true;
        stopEffects();
        shell::playEffect("blue mask.mp3");
        scheduleOnce([this] { Sound_True(); }, spa::kRubSoundLock, "Sound_True");
    }
    const int n = int(d);
    // One stamp for the whole stroke: each draw records its quad where the stamp stands at that moment.
    auto stamp = Sprite::createWithTexture(brush_Template->texture());
    stamp->setColor(brush_Template->color());
    stamp->setScale(brush_Template->scaleX(), brush_Template->scaleY());
    stamp->setBlendFunc(erase_Blend);
    paint_Texture->begin();
    for (int i = 0; i < n; ++i) {
        stamp->setPosition(last_Point + (touch_Point - last_Point) * (float(i) / d) + offset);
        paint_Texture->draw(*stamp);
    }
    paint_Texture->end();
}

void Spa_View::moveMask(const spa::ToolRow& tool, Vec2 touch) {
    const int k = tool.k;
    setDetailsVisible(k, false);
    placeBrush(tool, touch);
    use_Tools[k]->setPosition(touch);
    touch_Point = touch;
    paintStroke(tool.boxOffset);
    last_Point = touch_Point;

    for (int i = 1; i <= kPoints; ++i) {
        if (check_Marks[i]->tag() == 10 || !hits(check_Marks[i], brush_Box)) continue;
        clean_Count += 1;
        check_Marks[i]->setOpacity(0);
        check_Marks[i]->setTag(10);
    }
    if (clean_Count < spa::kCoverageToFinish) return;

    // The mask is on: show all of it and arm the shower.
    paint_Texture->clear({0, 0, 0, 0});
    setDetailsVisible(k, true);
    use_Tools[k]->setPosition(kParked);
    if (k == 2) tool_Details[2][1]->setTexture("Spa_Penal_tiem_2_1.png");
    active_Tool = 0;
    clean_Count = 0;
    stopEffects();
    shell::playEffect("free_roll.mp3");
    celebrateAt(face_Mask->position());
    shower_Switch->setTag(10);
    finishStep();
    Eye_Blink_Fanction();
}

void Spa_View::moveDrying(const spa::ToolRow& tool, Vec2 touch) {
    const int k = tool.k;
    panel_Tools[k]->setVisible(false);
    use_Tools[k]->setPosition(touch);
    placeBrush(tool, touch);
    for (int i = 1; i <= kPoints; ++i) {
        Sprite* drop = water_Drops[i];
        if (drop->tag() == 10 || !hits(brush_Box, check_Marks[i])) continue;
        if (drop->opacity() == 0) {
            drop->setTag(10);
            clean_Count += 1;
        } else {
            lowerOpacity(drop);
        }
    }
    if (clean_Count < spa::kCoverageToFinish) return;

    panel_Tools[k]->setVisible(true);
    use_Tools[k]->setPosition(kParked);
    active_Tool = 0;
    clean_Count = 0;
    stopEffects();
    shell::playEffect("free_roll.mp3");
    celebrateAt(face_Mask->position());
    unschedule("Drop_Animation");
    finishStep();
    Eye_Blink_Fanction();
}

void Spa_View::moveTweezers(const spa::ToolRow& tool, Vec2 touch) {
    const int k = tool.k;
    Sprite* held = use_Tools[k];
    held->setPosition(touch + tool.heldOffset);
    panel_Tools[k]->setVisible(false);
    held->setLocalZOrder(tool.heldZ);
    placeBrush(tool, touch);

    for (Sprite* hair : brow_Hairs) {
        if (hair->tag() == 10 || !hits(brush_Box, hair)) continue;
        Vec2 from = brush_Box->position();
        plucked_Hair->stopAllActions();
        plucked_Hair->setPosition(from);
        plucked_Hair->runAction(actions::seq(actions::show(),
                                             actions::moveTo(spa::kPluckFlight, {from.x, from.y - spa::kPluckDrop}),
                                             actions::hide()));
        if (hair->opacity() < spa::kNearlyGone) {
            hair->setTag(10);
            brow_Count += spa::kBrowPerSide;
            shell::playEffect("free_roll.mp3");
            celebrateAt(hair->position());
        } else {
            lowerOpacity(hair);
        }
        if (held->tag() != 10) {
            held->setTag(10);
            held->runAction(actions::seq(
                actions::callback([held] { held->setTexture("Spa_use_item_8_1.png"); }),
                actions::callback([] { shell::playEffect("eyebrow pluking.mp3"); }), actions::delay(spa::kPluckFrame),
                actions::callback([held] { held->setTexture("Spa_use_item_8.png"); }), actions::delay(spa::kPluckFrame),
                actions::callback([held] { held->setTag(0); })));
        }
    }
    if (brow_Count != spa::kBrowDone) return;
    brow_Count = spa::kBrowDone + 1;  // finishes once
    held->setPosition(kParked);
    panel_Tools[k]->setVisible(true);
    active_Tool = 0;
    touch_Lock = false;
    finishStep();
}

void Spa_View::moveRemover(const spa::ToolRow& tool, Vec2 touch) {
    const int k = tool.k;
    use_Tools[k]->setPosition(touch + tool.heldOffset);
    use_Tools[k]->setLocalZOrder(tool.heldZ);
    panel_Tools[k]->setVisible(false);
    placeBrush(tool, touch);

    bool wasDone = eye_Shadows[0]->tag() == 10 && eye_Shadows[1]->tag() == 10;
    for (Sprite* circle : eye_Shadows) {
        if (circle->tag() == 10 || !hits(brush_Box, circle)) continue;
        if (circle->opacity() < spa::kNearlyGone) {
            circle->setOpacity(0);
            circle->setTag(10);
            shell::playEffect("free_roll.mp3");
            celebrateAt(circle->position());
        } else {
            lowerOpacity(circle);
        }
    }
    bool done = eye_Shadows[0]->tag() == 10 && eye_Shadows[1]->tag() == 10;
    // Only the move that removes the last circle ends the step; a tool taken again must not skip one.
    if (!done || wasDone) return;
    use_Tools[k]->setPosition(kParked);
    panel_Tools[k]->setVisible(true);
    active_Tool = 0;
    touch_Lock = false;
    finishStep();
}

// The dryer and the spray count moves over their target; the step ends on the move after tag 200.
void Spa_View::moveBlower(const spa::ToolRow& tool, Vec2 touch) {
    const int k = tool.k;
    const bool dryer = tool.kind == ToolKind::Dryer;
    static constexpr Vec2 kSteamOffset{-20, 175};
    use_Tools[k]->setPosition(touch);
    use_Tools[k]->setGlobalZOrder(spa::kBlowerGlobalZ);
    panel_Tools[k]->setVisible(false);
    if (dryer) steam_Effect->setPosition(touch + kSteamOffset);
    placeBrush(tool, touch);

    Sprite* target = dryer ? face_Mask : char_Sprite;
    if (target->tag() == spa::kBlowerFinished || !hits(brush_Box, target)) return;
    if (target->tag() < spa::kBlowerDoneTag) {
        target->setTag(target->tag() + 1);
        return;
    }
    target->setTag(spa::kBlowerFinished);
    active_Tool = 0;
    panel_Tools[k]->setVisible(true);
    if (dryer) steam_Effect->setPosition(kParked);
    else use_Tools[k]->stopAllActions();
    use_Tools[k]->setPosition(kParked);
    stopEffects();
    celebrateAt(face_Mask->position());
    shell::playEffect("free_roll.mp3");
    finishStep();
}

void Spa_View::touchEnded(Vec2 point) {
    if (active_Tool == 0) {
        showerTapTest(point);
        return;
    }
    releaseTool(active_Tool);
}

void Spa_View::releaseTool(int k) {
    const spa::ToolRow* tool = spa::toolRow(k);
    if (!tool) return;
    const ToolKind kind = tool->kind;
    if (kind != ToolKind::Tweezers && kind != ToolKind::Remover) stopEffects();
    if (kind == ToolKind::Spray) use_Tools[k]->stopAllActions();
    use_Tools[k]->setPosition(kParked);
    if (kind == ToolKind::Mask) {
        setDetailsVisible(k, true);
        if (k == 2) tool_Details[2][1]->setTexture("Spa_Penal_tiem_2_1.png");
    } else {
        panel_Tools[k]->setVisible(true);
    }
    if (kind == ToolKind::Dryer) steam_Effect->setPosition(kParked);
    if (kind == ToolKind::Drying) Eye_Blink_Fanction();
    touch_Lock = false;
    active_Tool = 0;
}
