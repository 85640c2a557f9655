#pragma once
// Small helpers every activity's moves use.
#include "activities/kit/DesignPt.h"
#include "core/Math.h"
#include "scene/Node.h"

namespace kit {

// A table's design point as the engine's vector.
constexpr engine::Vec2 vec(DesignPt p) { return {p.x, p.y}; }

// Whether two nodes' boxes in their parent's space overlap.
inline bool hits(const engine::Node* a, const engine::Node* b) {
    return a->boundingBox().intersectsRect(b->boundingBox());
}

// Moves a node's opacity by `delta`; the node keeps it within 0..255, so it never wraps round.
inline void addOpacity(engine::Node* node, int delta) { node->setOpacity(int(node->opacity()) + delta); }

}  // namespace kit
