#include "render/VisibleTiles.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {
namespace {

// Whether any of `count` RGBA pixels has alpha, and whether all are opaque: one pass the compiler vectorises.
void alphaOf(const uint8_t* rgba, int count, bool& any, bool& all) {
    uint32_t someBits = 0, allBits = ~0u;
    for (int i = 0; i < count; ++i) {
        uint32_t p;
        std::memcpy(&p, rgba + size_t(i) * 4, 4);
        someBits |= p;
        allBits &= p;
    }
    uint8_t some[4], every[4];
    std::memcpy(some, &someBits, 4);
    std::memcpy(every, &allBits, 4);
    any = some[3] != 0;
    all = every[3] == 255;
}

}  // namespace

VisibleTiles::Builder::Builder(int width, int height, int tile)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      tile_(std::max(tile, 1)),
      columns_((width_ + tile_ - 1) / tile_),
      rows_((height_ + tile_ - 1) / tile_),
      visible_(size_t(columns_) * size_t(rows_), 0),
      opaque_(size_t(columns_) * size_t(rows_), 1) {}

void VisibleTiles::Builder::addRow(const uint8_t* rgba) {
    if (y_ >= height_) return;
    const int y = y_++;
    // The tile rows whose ring holds this texel row: its own, and a neighbour's when it is an edge row.
    int rowsHit[3], hits = 0;
    const int own = y / tile_;
    if (y % tile_ == 0 && own > 0) rowsHit[hits++] = own - 1;
    rowsHit[hits++] = own;
    if (y % tile_ == tile_ - 1 && own + 1 < rows_) rowsHit[hits++] = own + 1;
    for (int c = 0; c < columns_; ++c) {
        // Nothing more to learn of tiles already known visible and not opaque.
        bool done = true;
        for (int i = 0; i < hits && done; ++i) done = visible_[at(c, rowsHit[i])] && !opaque_[at(c, rowsHit[i])];
        if (done) continue;
        const int from = std::max(c * tile_ - 1, 0), to = std::min((c + 1) * tile_ + 1, width_);
        bool any, all;
        alphaOf(rgba + size_t(from) * 4, to - from, any, all);
        for (int i = 0; i < hits; ++i) {
            if (any) visible_[at(c, rowsHit[i])] = 1;
            if (!all) opaque_[at(c, rowsHit[i])] = 0;
        }
    }
}

VisibleTiles VisibleTiles::Builder::finish() {
    VisibleTiles tiles;
    tiles.width_ = width_;
    tiles.height_ = height_;
    tiles.tile_ = tile_;
    tiles.columns_ = columns_;
    tiles.rows_ = rows_;
    tiles.visible_ = std::move(visible_);
    tiles.opaque_ = std::move(opaque_);
    // Rows never fed count as transparent.
    for (int r = (y_ + tile_ - 1) / tile_; r < rows_; ++r)
        for (int c = 0; c < columns_; ++c) tiles.opaque_[at(c, r)] = 0;
    tiles.anyOpaque_ = std::find(tiles.opaque_.begin(), tiles.opaque_.end(), 1) != tiles.opaque_.end();
    tiles.mergeRects(width_, height_);
    return tiles;
}

VisibleTiles VisibleTiles::of(const uint8_t* rgba, int width, int height, int tile) {
    Builder builder(width, height, tile);
    for (int y = 0; y < height; ++y) builder.addRow(rgba + size_t(y) * size_t(width) * 4);
    return builder.finish();
}

VisibleTiles VisibleTiles::within(int width, int height, TexelRect drawn, int tile) {
    Builder empty(width, height, tile);
    VisibleTiles tiles = empty.finish();
    // Smooth sampling just outside what was drawn reads one texel into it.
    const int x0 = std::max(drawn.x - 1, 0), y0 = std::max(drawn.y - 1, 0);
    const int x1 = std::min(drawn.x + drawn.width + 1, width), y1 = std::min(drawn.y + drawn.height + 1, height);
    if (drawn.width <= 0 || drawn.height <= 0 || x0 >= x1 || y0 >= y1) return tiles;
    tiles.rects_.push_back({x0, y0, x1 - x0, y1 - y0});
    for (int r = y0 / tiles.tile_; r <= (y1 - 1) / tiles.tile_; ++r)
        for (int c = x0 / tiles.tile_; c <= (x1 - 1) / tiles.tile_; ++c)
            tiles.visible_[size_t(r) * size_t(tiles.columns_) + size_t(c)] = 1;
    return tiles;
}

bool VisibleTiles::opaqueOver(float x0, float y0, float x1, float y1) const {
    // A hair's breadth wider, so that rounding cannot put an edge on a tile that is not checked.
    constexpr float kSlack = 1.0f / 64;
    if (!anyOpaque_) return false;
    x0 -= kSlack, y0 -= kSlack, x1 += kSlack, y1 += kSlack;
    if (!(x0 >= 0 && y0 >= 0 && x1 <= float(width_) && y1 <= float(height_) && x0 <= x1 && y0 <= y1)) return false;
    const int c0 = int(x0) / tile_, c1 = std::min(int(x1) / tile_, columns_ - 1);
    const int r0 = int(y0) / tile_, r1 = std::min(int(y1) / tile_, rows_ - 1);
    for (int r = r0; r <= r1; ++r)
        for (int c = c0; c <= c1; ++c)
            if (!opaque(c, r)) return false;
    return true;
}

int64_t VisibleTiles::area() const {
    int64_t total = 0;
    for (const TexelRect& r : rects_) total += int64_t(r.width) * r.height;
    return total;
}

void VisibleTiles::joinTiles(const std::vector<uint8_t>& marked, int columns, int rows, std::vector<TexelRect>& out) {
    out.clear();
    std::vector<size_t> open, next;  // rectangles that reach the row above, and those reaching this one
    for (int row = 0; row < rows; ++row) {
        next.clear();
        for (int c = 0; c < columns;) {
            if (!marked[size_t(row) * size_t(columns) + size_t(c)]) {
                ++c;
                continue;
            }
            const int first = c;
            while (c < columns && marked[size_t(row) * size_t(columns) + size_t(c)]) ++c;
            auto same = std::find_if(open.begin(), open.end(),
                                     [&](size_t i) { return out[i].x == first && out[i].width == c - first; });
            if (same != open.end()) {
                ++out[*same].height;
                next.push_back(*same);
            } else {
                out.push_back({first, row, c - first, 1});
                next.push_back(out.size() - 1);
            }
        }
        open.swap(next);
    }
}

void VisibleTiles::mergeRects(int width, int height) {
    joinTiles(visible_, columns_, rows_, rects_);
    for (TexelRect& r : rects_) {
        const int x = r.x * tile_, y = r.y * tile_;
        r = {x, y, std::min((r.x + r.width) * tile_, width) - x, std::min((r.y + r.height) * tile_, height) - y};
    }
    // Each rectangle is one more quad to set up: worth it only where it leaves out a tile's worth of texels.
    const int64_t whole = int64_t(width) * height, saved = whole - area();
    if (!rects_.empty() && saved < int64_t(rects_.size() - 1) * tile_ * tile_)
        rects_.assign(1, TexelRect{0, 0, width, height});
}

}  // namespace engine
