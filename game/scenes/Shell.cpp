/*
 * Gives scenes one shared way to place sprites in design coordinates, switch audio and touches,
 * and build tap and idle animations. The animation helpers only return an action; nothing moves
 * until the caller runs it on a node.
 */
#include "scenes/Shell.h"

#include "bridge/AudioSwitches.h"
#include "core/Globals.h"
#include "scene/Director.h"
#include "scene/Sprite.h"

using namespace engine;

namespace shell {

float fx() { return designFitScale().x; }
float fy() { return designFitScale().y; }

namespace {
constexpr Vec2 kFillerPosition{320, 0};
constexpr int kFillerZ = 1000;
}  // namespace

Sprite* addScaledSprite(Node& parent, const std::string& file, Vec2 at, const std::string& name, int z) {
    Sprite* s = parent.addChild(Sprite::create(file), z);
    s->setPosition(designPoint(at.x, at.y));
    s->setScale(designScale());
    if (!name.empty()) s->setName(name);
    return s;
}

Sprite* addFittedSprite(Node& parent, const std::string& file, Vec2 at, const std::string& name, int z) {
    Sprite* s = addScaledSprite(parent, file, at, name, z);
    // Replaces the single design scale that addScaledSprite has just set.
    s->setScale(fx(), fy());
    return s;
}

Sprite* addBottomFiller(Node& parent) {
    Sprite* s = parent.addChild(Sprite::create("DDBlack_Part.png"), kFillerZ);
    s->setName("bottom_Filler");
    // Anchored by its top edge at design y 0, the picture hangs downwards from the design area;
    // its high z draws it over its siblings.
    s->setAnchorPoint({0.5f, 1.0f});
    s->setPosition(designPoint(kFillerPosition.x, kFillerPosition.y));
    s->setScale(1.0f);
    return s;
}

void playEffect(const std::string& file) { Director::get().audio().playEffect(file, false, 1.0f, 0.0f, 1.0f); }

void setAudioSwitches(bool music, bool sound) {
    setMusicSwitch(music);
    setSoundSwitch(sound);
}

// This setting belongs to the dispatcher and not to a scene, so it outlasts a scene change;
// whoever switches it off must see that it comes on again.
void setTouchDispatch(bool on) { Director::get().dispatcher().setTouchEnabled(on); }
bool touchDispatch() { return Director::get().dispatcher().isTouchEnabled(); }

ActionPtr pressBounce(double half, float factor) {
    return actions::seq(actions::scaleTo(half, factor * designScale()), actions::scaleTo(half, designScale()));
}

ActionPtr fittedBounce() {
    constexpr double kHalf = 0.2;
    constexpr float kFactor = 0.9f;
    return actions::seq(actions::scaleTo(kHalf, kFactor * fx(), kFactor * fy()), actions::scaleTo(kHalf, fx(), fy()));
}

ActionPtr swingForever() {
    constexpr double kWait = 1.0, kLeg = 2.0;
    constexpr float kAngle = 10;
    constexpr int kSwings = 3;
    auto swing =
        actions::seq(actions::rotateTo(kLeg, -kAngle), actions::rotateTo(kLeg, kAngle), actions::rotateTo(kLeg, 0));
    // One round takes 1 + 3 × 6 = 19 s and ends upright, so the repeat starts without a jump.
    return actions::repeatForever(actions::seq(actions::delay(kWait), actions::repeat(std::move(swing), kSwings)));
}

ActionPtr spinForever(double secondsPerTurn) { return actions::repeatForever(actions::rotateBy(secondsPerTurn, 360)); }

}  // namespace shell
