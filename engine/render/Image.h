#pragma once
// Image pixels in memory: the decoded image, its premultiplication and the part of it that shows.
#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

// Decoded image pixels, straight (not premultiplied) RGBA.
struct Image {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
};

void premultiply(Image& image);
// Premultiplies `pixels` RGBA pixels in place, rounding to nearest (exactly (c × a + 127) / 255).
void premultiplyPixels(uint8_t* rgba, size_t pixels);

struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
};
// The smallest rectangle holding every pixel whose alpha is not 0, grown by one transparent pixel where
// the image has one, so that smooth sampling at its edges still blends towards transparent as the whole
// image would. A wholly transparent image keeps one transparent pixel.
PixelRect opaqueBounds(const uint8_t* rgba, int width, int height);

// The box of pixels whose alpha is not 0, grown as rows are added (empty while maxX < 0).
struct AlphaBox {
    int minX = INT_MAX, maxX = -1, minY = INT_MAX, maxY = -1;
    // Adds row y, whose pixels outside [from, to) (bytes) are known to be zero.
    void addRow(const uint8_t* row, size_t from, size_t to, int y) {
        size_t first = from + 3, last = to;
        while (first < to && !row[first]) first += 4;
        if (first >= to) return;
        while (!row[last - 1]) last -= 4;
        minX = std::min(minX, int(first / 4)), maxX = std::max(maxX, int(last / 4) - 1);
        minY = std::min(minY, y), maxY = y;
    }
};

// The rectangle kept of an image whose opaque pixels lie in `box` (see opaqueBounds).
PixelRect keptAround(const AlphaBox& box, int width, int height);

}  // namespace engine
