#include "render/Image.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace engine {

PixelRect keptAround(const AlphaBox& box, int width, int height) {
    if (box.maxX < 0) return {0, 0, std::min(width, 1), std::min(height, 1)};
    // One transparent pixel of border where there is one.
    const int minX = std::max(box.minX - 1, 0), minY = std::max(box.minY - 1, 0);
    const int maxX = std::min(box.maxX + 1, width - 1), maxY = std::min(box.maxY + 1, height - 1);
    return {minX, minY, maxX - minX + 1, maxY - minY + 1};
}

void premultiplyPixels(uint8_t* rgba, size_t pixels) {
    // round(c × a / 255) without a divide, exact for 8-bit c and a (0 and 255 included): red and blue
    // side by side in the 16-bit halves of one word, green alone, so the loop has no branch and the
    // compiler runs it several pixels at a time.
    static_assert(std::endian::native == std::endian::little, "red is the low byte of a pixel word");
    for (size_t i = 0; i < pixels; ++i) {
        uint32_t p;
        std::memcpy(&p, rgba + i * 4, 4);
        const uint32_t a = p >> 24;
        uint32_t rb = (p & 0x00ff00ffu) * a + 0x00800080u;
        rb = ((rb + ((rb >> 8) & 0x00ff00ffu)) >> 8) & 0x00ff00ffu;
        uint32_t g = ((p >> 8) & 0xffu) * a + 0x80u;
        g = ((g + (g >> 8)) >> 8) & 0xffu;
        p = rb | g << 8 | a << 24;
        std::memcpy(rgba + i * 4, &p, 4);
    }
}

void premultiply(Image& image) { premultiplyPixels(image.rgba.data(), image.rgba.size() / 4); }

PixelRect opaqueBounds(const uint8_t* rgba, int width, int height) {
    int minX = width, maxX = -1, minY = height, maxY = -1;
    constexpr uint32_t kAlpha = 0xff000000u;  // RGBA bytes read as a little-endian word
    static_assert(std::endian::native == std::endian::little, "alpha is the high byte of a pixel word");
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = rgba + size_t(y) * size_t(width) * 4;
        // Most rows of a layer are wholly transparent: one pass the compiler vectorises tells.
        uint32_t any = 0;
        for (int x = 0; x < width; ++x) {
            uint32_t p;
            std::memcpy(&p, row + size_t(x) * 4, 4);
            any |= p;
        }
        if ((any & kAlpha) == 0) continue;
        int first = 0;
        while (row[size_t(first) * 4 + 3] == 0) ++first;
        int last = width - 1;
        while (row[size_t(last) * 4 + 3] == 0) --last;
        minX = std::min(minX, first), maxX = std::max(maxX, last);
        minY = std::min(minY, y), maxY = y;
    }
    return keptAround({minX, maxX, minY, maxY}, width, height);
}

}  // namespace engine
