/*
 * Keeps a set of water drops, each paired with a home sprite that marks its place. washing fades
 * the drops in, a repeating timer lets random ones fall and return, and wiping fades them out
 * until they are tagged done. That tag and the opacity are the only progress kept, and they sit on
 * the drop sprites themselves.
 */
#include "activities/kit/WaterDrops.h"

#include <algorithm>
#include <random>

#include "action/Action.h"
#include "scenes/Gesture.h"
#include "activities/kit/CheckMarks.h"
#include "platform/Random.h"
#include "scene/Sprite.h"

using namespace engine;

namespace kit {

namespace {
constexpr const char* kFallKey = "Drop_Animation";
}

void WaterDrops::wash(double seconds) {
    for (const Drop& d : drops_) {
        // A drop caught mid-fall is put back whole on its mark.
        d.drop->stopAllActions();
        d.drop->setVisible(true);
        d.drop->setPosition(d.home->position());
        d.drop->runAction(actions::fadeTo(seconds, 255));
        // Replaces the done tag, so wipe and pendingHomes count the drop again.
        d.drop->setTag(0);
    }
}

void WaterDrops::startFalling(double firstDelay) {
    // A second call while the timer runs changes nothing, so the falls keep their rhythm.
    if (scene_.isScheduled(kFallKey)) return;
    scene_.schedule([this](double) { fallOne(); }, kDropInterval, -1, firstDelay, kFallKey);
}

void WaterDrops::stopFalling() { scene_.unschedule(kFallKey); }

void WaterDrops::fallOne() {
    if (drops_.empty()) return;
    std::uniform_int_distribution<int> pick(1, int(drops_.size()));
    const Drop& d = drops_[size_t(pick(engine::random::engine()) - 1)];
    Sprite* drop = d.drop;
    const Vec2 at = drop->position();
    const Vec2 home = d.home->position();
    // A drop picked again in mid-fall drops on from where it is, but still returns to its home,
    // because the end point comes from the home sprite.
    drop->stopAllActions();
    drop->runAction(actions::seq(actions::moveTo(kDropFallSeconds, {at.x, at.y - kDropFall}), actions::hide(),
                                 actions::callback([drop, home] { drop->setPosition(home); }), actions::show()));
}

int WaterDrops::wipe(const Node& box, WipeRule rule) {
    const Rect area = box.boundingBox();
    int wiped = 0;
    for (const Drop& d : drops_) {
        // Tested against the home, not the drop, so a falling drop can still be wiped at its mark.
        // Skipping done drops counts each one once.
        if (d.drop->tag() == kDoneTag || !area.intersectsRect(d.home->boundingBox())) continue;
        // With doneBelow 50 and step 100, a full drop goes 255, 155, 55, 0, and the fourth wipe
        // tags and counts it.
        if (d.drop->opacity() < rule.doneBelow) {
            d.drop->setOpacity(0);
            d.drop->setTag(kDoneTag);
            ++wiped;
        } else {
            // Opacity only goes down to 0: a drop must not wrap round to fully visible.
            d.drop->setOpacity(std::max(0, int(d.drop->opacity()) - rule.step));
        }
    }
    return wiped;
}

void WaterDrops::clear() {
    for (const Drop& d : drops_) {
        d.drop->setOpacity(0);
        d.drop->setTag(kDoneTag);
    }
}

std::vector<engine::Vec2> WaterDrops::pendingHomes() const {
    std::vector<engine::Vec2> homes;
    for (const Drop& d : drops_)
        if (d.drop->tag() != kDoneTag) homes.push_back(centreOf(*d.home));
    return homes;
}

}  // namespace kit
