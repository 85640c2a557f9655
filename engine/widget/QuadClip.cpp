/*
 * Trims one world-space quad to a rectangle, or reports that nothing of it is left to draw. Tests
 * on the quad's bounding box first settle the quads that lie fully outside or fully inside. An
 * axis-aligned quad that remains is cut by finding which shares s and t of its two edges lie in
 * the window, then blending its four vertices at those shares.
 */
#include "widget/QuadClip.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {

namespace {

Rect boundsOf(const QuadCommand& cmd) {
    float x0 = cmd.quad[0].pos.x, x1 = x0, y0 = cmd.quad[0].pos.y, y1 = y0;
    for (const Vertex& v : cmd.quad) {
        x0 = std::min(x0, v.pos.x);
        x1 = std::max(x1, v.pos.x);
        y0 = std::min(y0, v.pos.y);
        y1 = std::max(y1, v.pos.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

bool contains(const Rect& outer, const Rect& inner) {
    return inner.minX() >= outer.minX() && inner.maxX() <= outer.maxX() && inner.minY() >= outer.minY() &&
           inner.maxY() <= outer.maxY();
}

// The part [a, b] of the parameter range [0, 1] for which origin + t * extent lies in [lo, hi].
void paramRange(float origin, float extent, float lo, float hi, float& a, float& b) {
    // The extent must not be zero. A negative one, as in a mirrored quad, reverses the limits:
    // origin 10, extent -10 and a window from 2 to 20 give 0.8 and -1, which end up as the range 0
    // to 0.8.
    float t0 = (lo - origin) / extent, t1 = (hi - origin) / extent;
    if (t0 > t1) std::swap(t0, t1);
    a = std::max(0.0f, t0);
    b = std::min(1.0f, t1);
}

// With t in [0, 1] the result lies between p and q, so it fits a byte: 100 and 200 at 0.25 give
// 125.
uint8_t mix(uint8_t p, uint8_t q, float t) { return uint8_t(std::lround(p + (float(q) - float(p)) * t)); }

Vertex mix(const Vertex& p, const Vertex& q, float t) {
    Vertex v;
    v.pos = p.pos + (q.pos - p.pos) * t;
    v.u = p.u + (q.u - p.u) * t;
    v.v = p.v + (q.v - p.v) * t;
    v.color = {mix(p.color.r, q.color.r, t), mix(p.color.g, q.color.g, t), mix(p.color.b, q.color.b, t),
               mix(p.color.a, q.color.a, t)};
    return v;
}

// The point at (s, t) across the quad: s from the first corner towards the second, t towards the third.
Vertex at(const std::array<Vertex, 4>& q, float s, float t) { return mix(mix(q[0], q[1], s), mix(q[2], q[3], s), t); }

}  // namespace

bool clipQuad(QuadCommand& cmd, const Rect& window) {
    const Rect box = boundsOf(cmd);
    if (!box.intersectsRect(window)) return false;
    if (contains(window, box)) return true;

    const auto& q = cmd.quad;
    const Vec2 e1 = q[1].pos - q[0].pos, e2 = q[2].pos - q[0].pos;
    // The non-zero extents keep flat quads away from the divisions in paramRange. The second case
    // covers a quad turned by a quarter, whose first edge runs vertically.
    const bool sAlongX = e1.y == 0 && e2.x == 0 && e1.x != 0 && e2.y != 0;
    const bool sAlongY = e1.x == 0 && e2.y == 0 && e1.y != 0 && e2.x != 0;
    if (!sAlongX && !sAlongY) return true;

    float s0, s1, t0, t1;
    if (sAlongX) {
        paramRange(q[0].pos.x, e1.x, window.minX(), window.maxX(), s0, s1);
        paramRange(q[0].pos.y, e2.y, window.minY(), window.maxY(), t0, t1);
    } else {
        paramRange(q[0].pos.y, e1.y, window.minY(), window.maxY(), s0, s1);
        paramRange(q[0].pos.x, e2.x, window.minX(), window.maxX(), t0, t1);
    }
    if (s0 >= s1 || t0 >= t1) return false;
    // q refers to cmd.quad itself, so all four new corners must be computed before any is written
    // back. The corner order is kept.
    const std::array<Vertex, 4> cut{at(q, s0, t0), at(q, s1, t0), at(q, s0, t1), at(q, s1, t1)};
    cmd.quad = cut;
    return true;
}

}  // namespace engine
