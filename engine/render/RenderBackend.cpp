#include "render/RenderBackend.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Polygons here have at most 4 + 4 corners (a convex quad clipped by four edges).
struct Polygon {
    Vec2 p[12];
    int n = 0;
    void add(Vec2 v) { p[n++] = v; }
};

// Keeps the part of `in` where dot(axis, point) * sign <= limit * sign.
Polygon clipEdge(const Polygon& in, bool xAxis, float limit, bool keepBelow) {
    auto inside = [&](Vec2 v) {
        float c = xAxis ? v.x : v.y;
        return keepBelow ? c <= limit : c >= limit;
    };
    Polygon out;
    for (int i = 0; i < in.n; ++i) {
        Vec2 a = in.p[i], b = in.p[(i + 1) % in.n];
        bool ia = inside(a), ib = inside(b);
        if (ia) out.add(a);
        if (ia != ib) {
            float ca = xAxis ? a.x : a.y, cb = xAxis ? b.x : b.y;
            float t = (limit - ca) / (cb - ca);
            out.add(a + (b - a) * t);
        }
    }
    return out;
}

}  // namespace

double visibleQuadArea(const QuadCommand& quad, Size target) {
    float minX = quad.quad[0].pos.x, maxX = minX, minY = quad.quad[0].pos.y, maxY = minY;
    for (const Vertex& v : quad.quad) {
        minX = std::min(minX, v.pos.x), maxX = std::max(maxX, v.pos.x);
        minY = std::min(minY, v.pos.y), maxY = std::max(maxY, v.pos.y);
    }
    if (maxX <= 0 || maxY <= 0 || minX >= target.width || minY >= target.height) return 0;
    Polygon poly;
    // Corners are BL, BR, TL, TR: walk them around the outline.
    for (int i : {0, 1, 3, 2}) poly.add(quad.quad[i].pos);
    // Most quads lie wholly inside: clip only those that cross an edge.
    if (minX < 0 || maxX > target.width || minY < 0 || maxY > target.height) {
        poly = clipEdge(poly, true, 0, false);
        poly = clipEdge(poly, true, target.width, true);
        poly = clipEdge(poly, false, 0, false);
        poly = clipEdge(poly, false, target.height, true);
    }
    double twice = 0;
    for (int i = 0; i < poly.n; ++i) {
        Vec2 a = poly.p[i], b = poly.p[(i + 1) % poly.n];
        twice += double(a.x) * b.y - double(b.x) * a.y;
    }
    return std::fabs(twice) / 2;
}

void RenderBackend::countBatch(const QuadCommand* first, size_t count) {
    stats_.drawCalls += 1;
    stats_.commands += count;
    if (!countArea_) return;
    for (size_t i = 0; i < count; ++i) stats_.pixels += visibleQuadArea(first[i], countedTarget_);
}

}  // namespace engine
