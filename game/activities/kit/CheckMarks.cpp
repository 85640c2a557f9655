/*
 * Tracks coverage through sprite tags: a mark met by the box is tagged, counted and made
 * transparent, so passing over it again adds nothing.
 */
#include "activities/kit/CheckMarks.h"

#include "scenes/Gesture.h"
#include "scene/Sprite.h"

namespace kit {

bool CheckMarks::cover(const engine::Node& box) {
    const engine::Rect area = box.boundingBox();
    for (engine::Sprite* mark : marks_) {
        if (mark->tag() == kDoneTag || !mark->boundingBox().intersectsRect(area)) continue;
        count_ += 1;
        mark->setOpacity(0);
        mark->setTag(kDoneTag);
    }
    return done();
}

void CheckMarks::reset() {
    // Only the tag is cleared; marks already counted keep their opacity of 0.
    for (engine::Sprite* mark : marks_) mark->setTag(0);
    count_ = 0;
}

std::vector<engine::Vec2> CheckMarks::pendingPoints() const {
    std::vector<engine::Vec2> points;
    for (const engine::Sprite* mark : marks_)
        if (mark->tag() != kDoneTag) points.push_back(centreOf(*mark));
    return points;
}

}  // namespace kit
