/*
 * Supplies the inverse and the bounding box of the affine maps declared in the header.
 */
#include "core/Math.h"

#include <algorithm>

namespace engine {

Affine Affine::inverse() const {
    const float det = a * d - b * c;
    // A map that flattens the plane has no inverse; callers get identity, with no other sign of
    // it.
    if (det == 0) return identity();
    const float inv = 1.0f / det;
    return {d * inv, -b * inv, -c * inv, a * inv, (c * ty - d * tx) * inv, (b * tx - a * ty) * inv};
}

Rect Affine::applyToRect(const Rect& r) const {
    // All four corners are needed, because a rotation can make any of them the extreme.
    const Vec2 p[4] = {apply({r.minX(), r.minY()}), apply({r.maxX(), r.minY()}), apply({r.minX(), r.maxY()}),
                       apply({r.maxX(), r.maxY()})};
    float minX = p[0].x, maxX = p[0].x, minY = p[0].y, maxY = p[0].y;
    for (const Vec2& q : p) {
        minX = std::min(minX, q.x);
        maxX = std::max(maxX, q.x);
        minY = std::min(minY, q.y);
        maxY = std::max(maxY, q.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

}  // namespace engine
