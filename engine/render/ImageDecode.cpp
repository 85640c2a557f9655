#include "render/ImageDecode.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "render/Texture.h"

namespace engine {
namespace {

// Large decoder buffers (a full-screen image is 2.9 MB) are kept when freed and handed out again: a fresh
// allocation of that size comes straight from the system, which faults in every page of it on first use.
constexpr size_t kKeptFrom = size_t(64) << 10;
constexpr size_t kMaxKept = 6;
constexpr size_t kHeader = 16;  // the block's capacity, in front of what the decoder sees

struct ScratchPool {
    uint8_t* blocks[kMaxKept] = {};
    size_t count = 0;
    ~ScratchPool() { release(); }
    void release() {
        for (size_t i = 0; i < count; ++i) std::free(blocks[i]);
        count = 0;
    }
};
thread_local ScratchPool pool;

size_t& capacityOf(uint8_t* block) { return *reinterpret_cast<size_t*>(block); }

void* scratchMalloc(size_t size) {
    if (size >= kKeptFrom) {
        // The smallest kept block that fits.
        size_t best = pool.count;
        for (size_t i = 0; i < pool.count; ++i)
            if (capacityOf(pool.blocks[i]) >= size &&
                (best == pool.count || capacityOf(pool.blocks[i]) < capacityOf(pool.blocks[best])))
                best = i;
        if (best != pool.count) {
            uint8_t* block = pool.blocks[best];
            pool.blocks[best] = pool.blocks[--pool.count];
            return block + kHeader;
        }
        size = (size + kKeptFrom - 1) / kKeptFrom * kKeptFrom;  // rounded up, so that blocks fit again
    }
    auto* block = static_cast<uint8_t*>(std::malloc(size + kHeader));
    if (!block) return nullptr;
    capacityOf(block) = size;
    return block + kHeader;
}

void scratchFree(void* p) {
    if (!p) return;
    uint8_t* block = static_cast<uint8_t*>(p) - kHeader;
    if (capacityOf(block) >= kKeptFrom) {
        if (pool.count == kMaxKept) {
            // Keep the larger ones: they are the ones that fault.
            auto smallest = std::min_element(pool.blocks, pool.blocks + pool.count,
                                             [](uint8_t* a, uint8_t* b) { return capacityOf(a) < capacityOf(b); });
            if (capacityOf(*smallest) < capacityOf(block)) std::swap(*smallest, block);
            std::free(block);
            return;
        }
        pool.blocks[pool.count++] = block;
        return;
    }
    std::free(block);
}

void* scratchRealloc(void* p, size_t size) {
    if (!p) return scratchMalloc(size);
    uint8_t* block = static_cast<uint8_t*>(p) - kHeader;
    const size_t capacity = capacityOf(block);
    if (capacity >= size) return p;
    void* grown = scratchMalloc(size);
    if (!grown) return nullptr;
    std::memcpy(grown, p, capacity);
    scratchFree(p);
    return grown;
}

}  // namespace
}  // namespace engine

// Only the formats the asset set uses; images come from memory, never straight from disk.
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
// A phone-sized game never needs more; bounds memory on a hostile header.
#define STBI_MAX_DIMENSIONS 8192
#define STBI_MALLOC(size) engine::scratchMalloc(size)
#define STBI_REALLOC(p, size) engine::scratchRealloc(p, size)
#define STBI_FREE(p) engine::scratchFree(p)
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

namespace engine {
namespace {

thread_local const char* decodeFailure = "";
// 64 MB of pixels: far beyond any picture of the game, and the most one image may ask for.
constexpr int64_t kMaxImagePixels = 4096 * 4096;

bool failDecode(const char* why) {
    decodeFailure = why;
    return false;
}

// A PNG's empty image-data chunks carry nothing, but the decoder copies zero bytes from one into a buffer
// it has not made yet (undefined behaviour): a copy without them, or null when there are none.
std::unique_ptr<std::vector<uint8_t>> withoutEmptyDataChunks(const uint8_t* bytes, size_t size) {
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (size < 8 || !std::equal(kSignature, kSignature + 8, bytes)) return nullptr;
    std::unique_ptr<std::vector<uint8_t>> copy;
    size_t at = 8;
    while (at + 12 <= size) {
        const size_t length = size_t(bytes[at]) << 24 | size_t(bytes[at + 1]) << 16 | size_t(bytes[at + 2]) << 8 |
                              size_t(bytes[at + 3]);
        if (length > size - at - 12) break;  // a damaged tail is the decoder's to report
        const size_t next = at + 12 + length;
        const bool emptyData = length == 0 && std::equal(bytes + at + 4, bytes + at + 8, "IDAT");
        if (emptyData) {
            if (!copy) copy = std::make_unique<std::vector<uint8_t>>(bytes, bytes + at);
        } else if (copy) {
            copy->insert(copy->end(), bytes + at, bytes + next);
        }
        at = next;
    }
    if (copy) copy->insert(copy->end(), bytes + at, bytes + size);
    return copy;
}

}  // namespace

DecodedImage::~DecodedImage() { scratchFree(pixels_); }

bool DecodedImage::decode(const uint8_t* given, size_t givenSize) {
    scratchFree(pixels_);
    pixels_ = nullptr;
    width_ = height_ = 0;
    decodeFailure = "";
    const auto cleaned = withoutEmptyDataChunks(given, givenSize);
    const uint8_t* bytes = cleaned ? cleaned->data() : given;
    const size_t size = cleaned ? cleaned->size() : givenSize;
    if (size == 0) return failDecode("empty file");
    if (size > size_t(INT_MAX)) return failDecode("file too large");
    int w = 0, h = 0, channels = 0;
    // The header's size first: decoding allocates for the declared size, whatever the file's length.
    if (stbi_info_from_memory(bytes, int(size), &w, &h, &channels) && int64_t(w) * int64_t(h) > kMaxImagePixels)
        return failDecode("image too large (more than 4096 x 4096 pixels)");
    pixels_ = stbi_load_from_memory(bytes, int(size), &w, &h, &channels, 4);
    if (!pixels_) {
        const char* reason = stbi_failure_reason();
        return failDecode(reason ? reason : "not a PNG or JPEG image");
    }
    width_ = w;
    height_ = h;
    return true;
}

void releaseDecodeScratch() { pool.release(); }

size_t decodeScratchBytes() {
    size_t total = 0;
    for (size_t i = 0; i < pool.count; ++i) total += capacityOf(pool.blocks[i]);
    return total;
}

bool decodeImage(const std::vector<uint8_t>& bytes, Image& out) {
    out = Image{};
    DecodedImage decoded;
    if (!decoded.decode(bytes.data(), bytes.size())) return false;
    out.width = decoded.width();
    out.height = decoded.height();
    out.rgba.assign(decoded.pixels(), decoded.pixels() + size_t(out.width) * size_t(out.height) * 4);
    return true;
}

const char* lastDecodeFailure() { return decodeFailure; }

void premultiplyPixels(uint8_t* rgba, size_t pixels) {
    for (uint8_t* p = rgba; p != rgba + pixels * 4; p += 4) {
        const unsigned a = p[3];
        if (a == 255) continue;
        if (a == 0) {
            p[0] = p[1] = p[2] = 0;
            continue;
        }
        // round(c × a / 255) without a divide: exact for 8-bit c and a.
        for (int c = 0; c < 3; ++c) {
            const unsigned t = p[c] * a + 128;
            p[c] = uint8_t((t + (t >> 8)) >> 8);
        }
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
    if (maxX < 0) return {0, 0, std::min(width, 1), std::min(height, 1)};
    // One transparent pixel of border where there is one.
    minX = std::max(minX - 1, 0), minY = std::max(minY - 1, 0);
    maxX = std::min(maxX + 1, width - 1), maxY = std::min(maxY + 1, height - 1);
    return {minX, minY, maxX - minX + 1, maxY - minY + 1};
}

}  // namespace engine
