#include "render/VisibleTiles.h"

#include <algorithm>
#include <cstring>

namespace engine {
namespace {

// Whether any of `count` RGBA pixels has alpha: one pass the compiler vectorises.
bool anyAlpha(const uint8_t* rgba, int count) {
    uint32_t any = 0;
    for (int i = 0; i < count; ++i) {
        uint32_t p;
        std::memcpy(&p, rgba + size_t(i) * 4, 4);
        any |= p;
    }
    uint8_t bytes[4];
    std::memcpy(bytes, &any, 4);
    return bytes[3] != 0;
}

}  // namespace

VisibleTiles::Builder::Builder(int width, int height, int tile)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      tile_(std::max(tile, 1)),
      columns_((width_ + tile_ - 1) / tile_),
      rows_((height_ + tile_ - 1) / tile_),
      visible_(size_t(columns_) * size_t(rows_), 0) {}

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
        bool done = true;
        for (int i = 0; i < hits && done; ++i) done = marked(c, rowsHit[i]);
        if (done) continue;
        const int from = std::max(c * tile_ - 1, 0), to = std::min((c + 1) * tile_ + 1, width_);
        if (!anyAlpha(rgba + size_t(from) * 4, to - from)) continue;
        for (int i = 0; i < hits; ++i) mark(c, rowsHit[i]);
    }
}

VisibleTiles VisibleTiles::Builder::finish() {
    VisibleTiles tiles;
    tiles.tile_ = tile_;
    tiles.columns_ = columns_;
    tiles.rows_ = rows_;
    tiles.visible_ = std::move(visible_);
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

int64_t VisibleTiles::area() const {
    int64_t total = 0;
    for (const TexelRect& r : rects_) total += int64_t(r.width) * r.height;
    return total;
}

void VisibleTiles::mergeRects(int width, int height) {
    rects_.clear();
    std::vector<size_t> open, next;  // rectangles that reach the row above, and those reaching this one
    for (int row = 0; row < rows_; ++row) {
        next.clear();
        const int y = row * tile_, bottom = std::min(y + tile_, height);
        for (int c = 0; c < columns_;) {
            if (!visible(c, row)) {
                ++c;
                continue;
            }
            const int first = c;
            while (c < columns_ && visible(c, row)) ++c;
            const int x = first * tile_, w = std::min(c * tile_, width) - x;
            auto same = std::find_if(open.begin(), open.end(), [&](size_t i) { return rects_[i].x == x && rects_[i].width == w; });
            if (same != open.end()) {
                rects_[*same].height = bottom - rects_[*same].y;
                next.push_back(*same);
            } else {
                rects_.push_back({x, y, w, bottom - y});
                next.push_back(rects_.size() - 1);
            }
        }
        open.swap(next);
    }
    // Each rectangle is one more quad to set up: worth it only where it leaves out a tile's worth of texels.
    const int64_t whole = int64_t(width) * height, saved = whole - area();
    if (!rects_.empty() && saved < int64_t(rects_.size() - 1) * tile_ * tile_)
        rects_.assign(1, TexelRect{0, 0, width, height});
}

}  // namespace engine
