/*
 * Builds finger strokes from target points and finds the point on screen to touch for a node.
 */
#include "scenes/Gesture.h"

#include "scene/Node.h"

namespace kit {

Gesture rubFrom(engine::Vec2 from, const std::vector<engine::Vec2>& targets, int moves, double settle) {
    Gesture g{{from}, settle};
    for (engine::Vec2 at : targets)
        for (int i = 0; i < moves; ++i) g.path.push_back(at + engine::Vec2{i % 2 ? 1.0f : -1.0f, 0});
    // With no targets, a lone point would count as a tap.
    if (g.path.size() == 1) g.path.push_back(from);
    return g;
}

engine::Vec2 centreOf(const engine::Node& node) {
    const engine::Rect box = node.worldBoundingBox();
    return {box.midX(), box.midY()};
}

}  // namespace kit
