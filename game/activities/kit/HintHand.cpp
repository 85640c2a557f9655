/*
 * Turns a hint path into one repeating action sequence on the hand sprite, each leg becoming a
 * timed or an instant action. Showing or parking first stops what the hand was running.
 */
#include "activities/kit/HintHand.h"

#include "action/Action.h"
#include "activities/kit/Layout.h"
#include "core/Globals.h"
#include "scene/Sprite.h"

using namespace engine;

namespace kit {

namespace {

ActionPtr timedLeg(const HintLeg& leg) {
    const Vec2 to = designPoint(leg.to.x, leg.to.y);
    if (leg.move && leg.turn)
        return actions::together(actions::rotateTo(leg.seconds, leg.rotation), actions::moveTo(leg.seconds, to));
    if (leg.move) return actions::moveTo(leg.seconds, to);
    if (leg.turn) return actions::rotateTo(leg.seconds, leg.rotation);
    return actions::delay(leg.seconds);
}

// An instant leg places and turns the hand at once.
ActionPtr instantLeg(Sprite& hand, const HintLeg& leg) {
    const Vec2 to = designPoint(leg.to.x, leg.to.y);
    Sprite* h = &hand;
    // The leg is copied, so the path need not outlive this call; the hand is held by pointer and
    // must outlive the action.
    return actions::callback([h, leg, to] {
        if (leg.move) h->setPosition(to);
        if (leg.turn) h->setRotation(leg.rotation);
    });
}

}  // namespace

void showHint(Sprite& hand, const HintPath& path) {
    hand.stopAllActions();
    if (path.parked) {
        hand.setPosition(kParked);
        return;
    }
    // rawStart covers the start alone; leg targets still go through designPoint.
    hand.setPosition(path.rawStart ? path.start : designPoint(path.start.x, path.start.y));
    hand.setRotation(path.rotation);
    hand.setVisible(true);
    if (path.blink) {
        hand.runAction(actions::repeatForever(actions::blink(kHintBlinkSeconds, 1)));
        return;
    }
    if (path.legs.empty()) return;
    std::vector<ActionPtr> legs;
    for (const HintLeg& leg : path.legs) legs.push_back(leg.seconds > 0 ? timedLeg(leg) : instantLeg(hand, leg));
    // Repeating does not restore the start: from A with the single leg moveTo(1, B), later rounds
    // stay at B unless an instant leg returns to A.
    hand.runAction(actions::repeatForever(actions::sequence(std::move(legs))));
}

void parkHint(Sprite& hand) {
    hand.stopAllActions();
    hand.setPosition(kParked);
}

}  // namespace kit
