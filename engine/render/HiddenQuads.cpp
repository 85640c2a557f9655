#include "render/HiddenQuads.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <iterator>
#include <utility>
#include <vector>

#include "render/Texture.h"
#include "render/VisibleTiles.h"

namespace engine {
namespace {

// An unturned quad's world edges and the stored texel coordinates they show: corner 0 (bottom-left) at
// (x0, y0) showing texel (s0, t0), corner 3 at (x1, y1) showing (s1, t1).
struct Spread {
    float x0, x1, y0, y1, s0, s1, t0, t1;
};

bool spreadOf(const QuadCommand& c, Spread& out) {
    const auto& q = c.quad;
    if (!c.texture || q[0].pos.y != q[1].pos.y || q[2].pos.y != q[3].pos.y || q[0].pos.x != q[2].pos.x ||
        q[1].pos.x != q[3].pos.x || q[0].v != q[1].v || q[2].v != q[3].v || q[0].u != q[2].u || q[1].u != q[3].u)
        return false;
    const float w = float(c.texture->pixelWidth()), h = float(c.texture->pixelHeight());
    out = {q[0].pos.x, q[3].pos.x, q[0].pos.y, q[3].pos.y, q[0].u * w, q[3].u * w, q[0].v * h, q[3].v * h};
    return out.s0 != out.s1 && out.t0 != out.t1 && out.x0 != out.x1 && out.y0 != out.y1;
}

// Where texel coordinate s of an edge running from a (showing sa) to b (showing sb) lies; its ends exactly.
float along(float s, float sa, float sb, float a, float b) {
    if (s == sa) return a;
    if (s == sb) return b;
    return a + (s - sa) / (sb - sa) * (b - a);
}

// Drops or cuts what `cover` hides of the commands before `end`; returns where they end then.
size_t dropUnder(std::vector<QuadCommand>& cmds, size_t end, const RenderQueue::Cover& cover) {
    const ImageQuad& whole = cover.whole;
    const Affine& toWorld = cover.toWorld;
    // How many earlier quads are looked at: bounds the work per sprite.
    constexpr size_t kLookBack = 64;
    constexpr int kTile = VisibleTiles::kTile;
    if (toWorld.a == 0 || toWorld.d == 0) return end;
    // This sprite's box on screen, to pass quickly over quads it does not reach.
    const Vec2 p0 = toWorld.apply(whole.rect.origin), p1 = toWorld.apply({whole.rect.maxX(), whole.rect.maxY()});
    const float boxX0 = std::min(p0.x, p1.x), boxX1 = std::max(p0.x, p1.x);
    const float boxY0 = std::min(p0.y, p1.y), boxY1 = std::max(p0.y, p1.y);
    // Whether the world box x0..x1, y0..y1 lies on this sprite's opaque texels.
    auto hidden = [&](float x0, float x1, float y0, float y1) {
        float nx0 = (x0 - toWorld.tx) / toWorld.a, nx1 = (x1 - toWorld.tx) / toWorld.a;
        float ny0 = (y0 - toWorld.ty) / toWorld.d, ny1 = (y1 - toWorld.ty) / toWorld.d;
        if (nx0 > nx1) std::swap(nx0, nx1);
        if (ny0 > ny1) std::swap(ny0, ny1);
        return cover.texture->opaqueOver(whole, Rect(nx0, ny0, nx1 - nx0, ny1 - ny0));
    };
    const float z = cover.globalZ;
    // Scratch kept from frame to frame.
    static thread_local std::vector<uint8_t> kept;
    static thread_local std::vector<TexelRect> parts;
    static thread_local std::vector<QuadCommand> pieces;
    size_t looked = 0;
    for (size_t i = end; i-- > 0 && looked++ < kLookBack;) {
        const QuadCommand& c = cmds[i];
        // One of a higher global z is drawn after this sprite, whatever the visit order.
        if (c.globalZ > z) continue;
        const QuadBounds b = QuadBounds::of(c);
        if (b.maxX <= boxX0 || b.minX >= boxX1 || b.maxY <= boxY0 || b.minY >= boxY1) continue;
        if (hidden(b.minX, b.maxX, b.minY, b.maxY)) {
            cmds.erase(cmds.begin() + std::ptrdiff_t(i));
            --end;
            continue;
        }
        // Partly hidden: keep the tiles of its texture that are not, cut along their edges (whole texels,
        // so that a quad drawn texel on pixel still is).
        Spread e;
        if (!spreadOf(c, e)) continue;
        const float sMin = std::min(e.s0, e.s1), sMax = std::max(e.s0, e.s1);
        const float tMin = std::min(e.t0, e.t1), tMax = std::max(e.t0, e.t1);
        const int c0 = int(std::floor(sMin / kTile)), c1 = int(std::ceil(sMax / kTile));
        const int r0 = int(std::floor(tMin / kTile)), r1 = int(std::ceil(tMax / kTile));
        const int columns = c1 - c0, rows = r1 - r0;
        if (columns <= 0 || rows <= 0 || columns * rows > 4096) continue;
        kept.assign(size_t(columns) * size_t(rows), 1);
        bool anyHidden = false;
        auto edgeS = [&](int col) { return std::clamp(float((c0 + col) * kTile), sMin, sMax); };
        auto edgeT = [&](int row) { return std::clamp(float((r0 + row) * kTile), tMin, tMax); };
        // Only tiles within this sprite's box can be hidden: the texels there, a tile wider each way.
        auto texelAt = [](float p, float pa, float pb, float sa, float sb) {
            return sa + (p - pa) / (pb - pa) * (sb - sa);
        };
        const float sx0 = texelAt(boxX0, e.x0, e.x1, e.s0, e.s1), sx1 = texelAt(boxX1, e.x0, e.x1, e.s0, e.s1);
        const float ty0 = texelAt(boxY0, e.y0, e.y1, e.t0, e.t1), ty1 = texelAt(boxY1, e.y0, e.y1, e.t0, e.t1);
        const int kFrom = std::clamp(int(std::floor(std::min(sx0, sx1) / kTile)) - c0 - 1, 0, columns);
        const int kTo = std::clamp(int(std::ceil(std::max(sx0, sx1) / kTile)) - c0 + 1, 0, columns);
        const int rFrom = std::clamp(int(std::floor(std::min(ty0, ty1) / kTile)) - r0 - 1, 0, rows);
        const int rTo = std::clamp(int(std::ceil(std::max(ty0, ty1) / kTile)) - r0 + 1, 0, rows);
        for (int r = rFrom; r < rTo; ++r)
            for (int k = kFrom; k < kTo; ++k) {
                const float x0 = along(edgeS(k), e.s0, e.s1, e.x0, e.x1),
                            x1 = along(edgeS(k + 1), e.s0, e.s1, e.x0, e.x1);
                const float y0 = along(edgeT(r), e.t0, e.t1, e.y0, e.y1),
                            y1 = along(edgeT(r + 1), e.t0, e.t1, e.y0, e.y1);
                if (hidden(std::min(x0, x1), std::max(x0, x1), std::min(y0, y1), std::max(y0, y1))) {
                    kept[size_t(r) * size_t(columns) + size_t(k)] = 0;
                    anyHidden = true;
                }
            }
        if (!anyHidden) continue;
        VisibleTiles::joinTiles(kept, columns, rows, parts);
        const QuadCommand& original = c;
        const float w = float(original.texture->pixelWidth()), h = float(original.texture->pixelHeight());
        pieces.clear();
        for (const TexelRect& p : parts) {
            // Texel ends of the part, the one nearer corner 0 first.
            float sa = edgeS(p.x), sb = edgeS(p.x + p.width), ta = edgeT(p.y), tb = edgeT(p.y + p.height);
            if (e.s0 > e.s1) std::swap(sa, sb);
            if (e.t0 > e.t1) std::swap(ta, tb);
            const float xa = along(sa, e.s0, e.s1, e.x0, e.x1), xb = along(sb, e.s0, e.s1, e.x0, e.x1);
            const float ya = along(ta, e.t0, e.t1, e.y0, e.y1), yb = along(tb, e.t0, e.t1, e.y0, e.y1);
            auto u = [&](float s) { return s == e.s0 ? original.quad[0].u : s == e.s1 ? original.quad[3].u : s / w; };
            auto v = [&](float t) { return t == e.t0 ? original.quad[0].v : t == e.t1 ? original.quad[3].v : t / h; };
            QuadCommand& piece = pieces.emplace_back(original);
            piece.quad[0].pos = {xa, ya}, piece.quad[0].u = u(sa), piece.quad[0].v = v(ta);
            piece.quad[1].pos = {xb, ya}, piece.quad[1].u = u(sb), piece.quad[1].v = v(ta);
            piece.quad[2].pos = {xa, yb}, piece.quad[2].u = u(sa), piece.quad[2].v = v(tb);
            piece.quad[3].pos = {xb, yb}, piece.quad[3].u = u(sb), piece.quad[3].v = v(tb);
        }
        cmds.erase(cmds.begin() + std::ptrdiff_t(i));
        cmds.insert(cmds.begin() + std::ptrdiff_t(i), std::make_move_iterator(pieces.begin()),
                    std::make_move_iterator(pieces.end()));
        end = end - 1 + pieces.size();
    }
    return end;
}

}  // namespace

void dropHiddenQuads(RenderQueue& queue) {
    std::vector<QuadCommand>& cmds = queue.commands();
    // Each cover looks back from where its sprite's quads began, wherever earlier covers moved that.
    std::ptrdiff_t moved = 0;
    for (const RenderQueue::Cover& cover : queue.covers()) {
        const size_t end = size_t(std::ptrdiff_t(cover.before) + moved);
        moved += std::ptrdiff_t(dropUnder(cmds, end, cover)) - std::ptrdiff_t(end);
    }
    queue.clearCovers();
}

}  // namespace engine
