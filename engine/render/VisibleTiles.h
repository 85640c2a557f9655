#pragma once
// Which parts of a texture's pixels can show anything, and which hide what lies under them. Most layers
// are mostly transparent even after their margin is trimmed (a frame of hair round a hole, strands far
// apart) and many lie over others (a body over its shadow), so the map is found once at load time:
// sprites then draw only the rectangles that hold visible tiles, and leave out what opaque tiles hide.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "render/RenderTypes.h"

namespace engine {

// Whether drawing a transparent (all zero, premultiplied) source with this blend leaves the destination
// as it was: only then may the parts of a quad that sample nothing be left out.
constexpr bool clearSourceLeavesDestination(BlendFunc b) {
    return b.dst == BlendFactor::One || b.dst == BlendFactor::OneMinusSrcAlpha ||
           b.dst == BlendFactor::OneMinusSrcColor;
}

// A rectangle of texels, rows top first.
struct TexelRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const TexelRect&) const = default;
};

class VisibleTiles {
public:
    static constexpr int kTile = 32;

    // Fed the texture's rows top first, one by one (while they are still in the cache).
    class Builder {
    public:
        Builder(int width, int height, int tile = kTile);
        // The next row's RGBA pixels (straight or premultiplied: only alpha is read).
        void addRow(const uint8_t* rgba);
        VisibleTiles finish();

    private:
        size_t at(int column, int row) const { return size_t(row) * size_t(columns_) + size_t(column); }
        int width_, height_, tile_, columns_, rows_;
        int y_ = 0;
        std::vector<uint8_t> visible_, opaque_;
    };

    // Of a whole RGBA image at once.
    static VisibleTiles of(const uint8_t* rgba, int width, int height, int tile = kTile);
    // Of a width × height texture transparent outside `drawn` (what a render target was drawn over).
    static VisibleTiles within(int width, int height, TexelRect drawn, int tile = kTile);

    int tile() const { return tile_; }
    int columns() const { return columns_; }
    int rows() const { return rows_; }
    // Whether a texel of the tile, or of the ring one texel wide round it, has any alpha: smooth sampling
    // anywhere in the tile reads no farther than that ring, so a tile that is not visible draws nothing.
    bool visible(int column, int row) const { return visible_[size_t(row) * size_t(columns_) + size_t(column)] != 0; }
    // Whether every texel of the tile and of its ring is opaque: anything drawn there shows nothing else.
    bool opaque(int column, int row) const { return opaque_[size_t(row) * size_t(columns_) + size_t(column)] != 0; }
    bool anyOpaque() const { return anyOpaque_; }
    // Whether all of the box x0..x1, y0..y1 (in texels, rows top first) lies on opaque tiles.
    bool opaqueOver(float x0, float y0, float x1, float y1) const;
    // Disjoint rectangles within the texture, none empty, outside which sampling reads only transparent
    // texels: of a loaded image they cover every visible tile (runs of them along each row, a run joined
    // with the same run of the rows below), or the whole texture where cutting leaves out too little.
    const std::vector<TexelRect>& rects() const { return rects_; }
    // Texels the rectangles cover.
    int64_t area() const;
    // Joins the marked cells of a grid (row by row, top first) into rectangles of cells, as rects() are.
    static void joinTiles(const std::vector<uint8_t>& marked, int columns, int rows, std::vector<TexelRect>& out);

private:
    VisibleTiles() = default;
    void mergeRects(int width, int height);

    int width_ = 0, height_ = 0, tile_ = kTile, columns_ = 0, rows_ = 0;
    std::vector<uint8_t> visible_, opaque_;
    bool anyOpaque_ = false;
    std::vector<TexelRect> rects_;
};

}  // namespace engine
