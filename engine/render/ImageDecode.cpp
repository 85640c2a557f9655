#include "render/ImageDecode.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

#include "render/Texture.h"
#include "render/VisibleTiles.h"

namespace engine {
namespace {

// Large decoder buffers (a full-screen image is 2.9 MB) are kept when freed and handed out again: a fresh
// allocation of that size comes straight from the system, which faults in every page of it on first use.
// One pool for every thread decoding, so that a buffer freed by one serves the next decode on any.
constexpr size_t kKeptFrom = size_t(64) << 10;
constexpr size_t kMaxKept = 6;
constexpr size_t kHeader = 16;  // the block's capacity, in front of what the decoder sees

struct ScratchPool {
    std::mutex mutex;
    uint8_t* blocks[kMaxKept] = {};
    size_t count = 0;
    ~ScratchPool() { release(); }
    void release() {
        std::lock_guard lock(mutex);
        for (size_t i = 0; i < count; ++i) std::free(blocks[i]);
        count = 0;
    }
};
ScratchPool pool;

size_t& capacityOf(uint8_t* block) { return *reinterpret_cast<size_t*>(block); }

void* scratchMalloc(size_t size) {
    if (size >= kKeptFrom) {
        {
            std::lock_guard lock(pool.mutex);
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
        std::unique_lock lock(pool.mutex);
        if (pool.count == kMaxKept) {
            // Keep the larger ones: they are the ones that fault.
            auto smallest = std::min_element(pool.blocks, pool.blocks + pool.count,
                                             [](uint8_t* a, uint8_t* b) { return capacityOf(a) < capacityOf(b); });
            if (capacityOf(*smallest) < capacityOf(block)) std::swap(*smallest, block);
            lock.unlock();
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
#if BRIDE_LIBDEFLATE
#include <libdeflate.h>
#endif

namespace engine {
namespace {

thread_local const char* decodeFailure = "";
bool failDecode(const char* why) {
    decodeFailure = why;
    return false;
}

// Our own PNG decoder, for the kinds the asset set holds: 8-bit RGBA or RGB, not interlaced, without a
// transparency chunk. stb_image spends most of a scene's load unfiltering rows byte by byte through its
// general code and inflating with its own slow inflater; here the inflate is one call into a fast library
// and each filter is a loop of its own. Whatever this turns down (another kind, a damaged or unusual
// file) goes to stb_image, so the pixels and the failures are stb_image's either way.
uint32_t bigEndian32(const uint8_t* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

struct PngLayout {
    int width = 0, height = 0, channels = 0;
    const uint8_t* data = nullptr;  // the zlib stream: the one image-data chunk, or `joined`
    size_t dataSize = 0;
    std::vector<uint8_t> joined;
};

bool readPngLayout(const uint8_t* bytes, size_t size, PngLayout& png) {
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (size < 8 || !std::equal(kSignature, kSignature + 8, bytes)) return false;
    size_t at = 8;
    bool header = false;
    std::vector<std::pair<const uint8_t*, size_t>> parts;
    for (;;) {
        if (size - at < 12) return false;  // ends before its end chunk
        const size_t length = bigEndian32(bytes + at);
        if (length > size - at - 12) return false;
        const uint8_t* type = bytes + at + 4;
        const uint8_t* data = bytes + at + 8;
        at += 12 + length;
        if (!header) {
            if (!std::equal(type, type + 4, "IHDR") || length != 13) return false;
            const uint32_t w = bigEndian32(data), h = bigEndian32(data + 4);
            // 8 bits per channel, truecolour with or without alpha, deflate, adaptive filters, no interlace.
            if (data[8] != 8 || (data[9] != 6 && data[9] != 2) || data[10] || data[11] || data[12]) return false;
            if (w == 0 || h == 0 || w > STBI_MAX_DIMENSIONS || h > STBI_MAX_DIMENSIONS) return false;
            if (int64_t(w) * int64_t(h) > kMaxImagePixels) return false;
            png.width = int(w), png.height = int(h), png.channels = data[9] == 6 ? 4 : 3;
            header = true;
        } else if (std::equal(type, type + 4, "IDAT")) {
            if (length) parts.emplace_back(data, length);
        } else if (std::equal(type, type + 4, "IEND")) {
            break;
        } else if (!(type[0] & 0x20) || std::equal(type, type + 4, "tRNS")) {
            return false;  // a critical chunk (a palette, a second header) or transparency: stb_image's
        }
    }
    if (parts.empty()) return false;
    if (parts.size() == 1) {
        png.data = parts[0].first, png.dataSize = parts[0].second;
        return true;
    }
    size_t total = 0;
    for (const auto& part : parts) total += part.second;
    png.joined.reserve(total);
    for (const auto& part : parts) png.joined.insert(png.joined.end(), part.first, part.first + part.second);
    png.data = png.joined.data(), png.dataSize = total;
    return true;
}

#if BRIDE_LIBDEFLATE
struct Inflater {
    libdeflate_decompressor* d = libdeflate_alloc_decompressor();
    ~Inflater() { libdeflate_free_decompressor(d); }
};
#endif

// Inflates a zlib stream into exactly `size` bytes at `out`; false when it does not give at least that.
bool inflateInto(const uint8_t* in, size_t inSize, uint8_t* out, size_t size) {
#if BRIDE_LIBDEFLATE
    thread_local Inflater inflater;
    if (!inflater.d) return false;
    size_t read = 0, written = 0;
    return libdeflate_zlib_decompress_ex(inflater.d, in, inSize, out, size, &read, &written) ==
               LIBDEFLATE_SUCCESS &&
           written == size;
#else
    if (inSize > size_t(INT_MAX) || size > size_t(INT_MAX)) return false;
    return stbi_zlib_decode_buffer(reinterpret_cast<char*>(out), int(size), reinterpret_cast<const char*>(in),
                                   int(inSize)) == int(size);
#endif
}

inline uint8_t paeth(int a, int b, int c) {
    const int p = a + b - c;
    const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    if (pa <= pb && pa <= pc) return uint8_t(a);
    return uint8_t(pb <= pc ? b : c);
}

// Four channels of one pixel, widened for the filters' sums (the compiler's vector types: SSE2 on the
// desktop, NEON on the phone).
using Pixel8 = uint8_t __attribute__((vector_size(4)));
using Pixel16 = int16_t __attribute__((vector_size(8)));

inline Pixel16 loadPixel(const uint8_t* p) {
    Pixel8 v;
    std::memcpy(&v, p, 4);
    return __builtin_convertvector(v, Pixel16);
}
inline void storePixel(uint8_t* p, Pixel16 v) {
    const Pixel8 narrow = __builtin_convertvector(v & 0xff, Pixel8);
    std::memcpy(p, &narrow, 4);
}
inline Pixel16 absolute(Pixel16 v) {
    const Pixel16 sign = v >> 15;
    return (v ^ sign) - sign;
}

size_t leadingZeroBytes(const uint8_t* p, size_t n) {
    size_t i = 0;
    for (uint64_t word; i + 8 <= n; i += 8) {
        std::memcpy(&word, p + i, 8);
        if (word) return i + size_t(std::countr_zero(word) / 8);
    }
    while (i < n && !p[i]) ++i;
    return i;
}

size_t trailingZeroBytes(const uint8_t* p, size_t n) {
    size_t i = n;
    for (uint64_t word; i >= 8; i -= 8) {
        std::memcpy(&word, p + i - 8, 8);
        if (word) return n - i + size_t(std::countl_zero(word) / 8);
    }
    while (i > 0 && !p[i - 1]) --i;
    return n - i;
}

// Undoes the filter of an RGB row in place; `prior` is the row above, unfiltered (zeros above the first).
bool unfilterRgbRow(uint8_t filter, uint8_t* row, const uint8_t* prior, size_t n) {
    constexpr size_t kBpp = 3;
    switch (filter) {
        case 0:
            return true;
        case 1:
            for (size_t i = kBpp; i < n; ++i) row[i] = uint8_t(row[i] + row[i - kBpp]);
            return true;
        case 2:
            for (size_t i = 0; i < n; ++i) row[i] = uint8_t(row[i] + prior[i]);
            return true;
        case 3:
            for (size_t i = 0; i < kBpp; ++i) row[i] = uint8_t(row[i] + (prior[i] >> 1));
            for (size_t i = kBpp; i < n; ++i) row[i] = uint8_t(row[i] + ((row[i - kBpp] + prior[i]) >> 1));
            return true;
        case 4:
            for (size_t i = 0; i < kBpp; ++i) row[i] = uint8_t(row[i] + prior[i]);
            for (size_t i = kBpp; i < n; ++i) row[i] = uint8_t(row[i] + paeth(row[i - kBpp], prior[i], prior[i - kBpp]));
            return true;
        default:
            return false;
    }
}

// Undoes the filter of the bytes [begin, end) of an RGBA row in place (both multiples of 4), the pixels
// before `begin` already unfiltered. A pixel at a time, each sum on its four channels at once: the
// filters run along the row (each pixel needs the one before it), so this is as wide as they go.
void unfilterRgba(uint8_t filter, uint8_t* row, const uint8_t* prior, size_t begin, size_t end) {
    const Pixel16 zero = {0, 0, 0, 0};
    Pixel16 a = begin ? loadPixel(row + begin - 4) : zero, c = begin ? loadPixel(prior + begin - 4) : zero;
    switch (filter) {
        case 1:
            for (size_t i = begin; i < end; i += 4) {
                a = (loadPixel(row + i) + a) & 0xff;
                storePixel(row + i, a);
            }
            break;
        case 2:
            for (size_t i = begin; i < end; ++i) row[i] = uint8_t(row[i] + prior[i]);
            break;
        case 3:
            for (size_t i = begin; i < end; i += 4) {
                a = (loadPixel(row + i) + ((a + loadPixel(prior + i)) >> 1)) & 0xff;
                storePixel(row + i, a);
            }
            break;
        case 4:
            // The one of the neighbours (left a, above b, above left c) nearest to a + b - c, ties going to
            // a, then b; chosen lane by lane with masks.
            for (size_t i = begin; i < end; i += 4) {
                const Pixel16 b = loadPixel(prior + i);
                const Pixel16 pa = absolute(b - c), pb = absolute(a - c), pc = absolute(a + b - c - c);
                const Pixel16 takeA = (pa <= pb) & (pa <= pc);
                const Pixel16 takeB = ~takeA & (pb <= pc);
                const Pixel16 predicted = (a & takeA) | (b & takeB) | (c & ~(takeA | takeB));
                a = (loadPixel(row + i) + predicted) & 0xff;
                storePixel(row + i, a);
                c = b;
            }
            break;
    }
}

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

// Undoes one RGBA row's filter in place, noting its opaque pixels in `box`; false for an unknown filter.
// Where both the row's bytes and the row above are zero (a layer's transparent margins) every filter gives
// zero, so the work is only from the first pixel where either is not to the last, and past it while the
// pixel to the left is not zero.
bool unfilterRgbaRow(uint8_t filter, uint8_t* row, const uint8_t* prior, size_t n, int y, AlphaBox& box) {
    if (filter > 4) return false;
    if (filter == 0) {
        const size_t begin = leadingZeroBytes(row, n) / 4 * 4;
        if (begin < n) box.addRow(row, begin, n - trailingZeroBytes(row, n) / 4 * 4, y);
        return true;
    }
    const size_t begin = std::min(leadingZeroBytes(row, n), leadingZeroBytes(prior, n)) / 4 * 4;
    if (begin == n) return true;
    size_t end = n - std::min(trailingZeroBytes(row, n), trailingZeroBytes(prior, n)) / 4 * 4;
    unfilterRgba(filter, row, prior, begin, end);
    uint32_t left;
    std::memcpy(&left, row + end - 4, 4);
    if (end < n && left) unfilterRgba(filter, row, prior, end, n), end = n;
    box.addRow(row, begin, end, y);
    return true;
}

// The rectangle kept of an image whose opaque pixels lie in `box` (see opaqueBounds).
PixelRect keptAround(const AlphaBox& box, int width, int height) {
    if (box.maxX < 0) return {0, 0, std::min(width, 1), std::min(height, 1)};
    // One transparent pixel of border where there is one.
    const int minX = std::max(box.minX - 1, 0), minY = std::max(box.minY - 1, 0);
    const int maxX = std::min(box.maxX + 1, width - 1), maxY = std::min(box.maxY + 1, height - 1);
    return {minX, minY, maxX - minX + 1, maxY - minY + 1};
}

struct OwnPng {
    uint8_t* block = nullptr;  // from the scratch pool
    size_t firstRow = 0, rowStride = 0;
    int width = 0, height = 0;
    bool boxKnown = false;
    AlphaBox box;
};

// Decodes into RGBA memory from the scratch pool (false when turned down). RGBA rows are unfiltered where
// they were inflated, a filter byte apart, and stay there until they are packed; RGB is inflated into the
// tail of the RGBA buffer and each row, unfiltered in a row of its own, widened into place ahead of the
// rows still to be read.
bool decodeOwnPng(const uint8_t* bytes, size_t size, OwnPng& out) {
    PngLayout png;
    if (!readPngLayout(bytes, size, png)) return false;
    const size_t w = size_t(png.width), h = size_t(png.height), stride = w * size_t(png.channels);
    const size_t rgbaStride = w * 4, filtered = h * (stride + 1);
    const size_t bufferSize = std::max(filtered, h * rgbaStride);
    auto* block = static_cast<uint8_t*>(scratchMalloc(bufferSize));
    if (!block) return false;
    uint8_t* in = block + (bufferSize - filtered);
    bool ok = inflateInto(png.data, png.dataSize, in, filtered);
    if (ok && png.channels == 4) {
        std::vector<uint8_t> zeros(stride, 0);
        const uint8_t* prior = zeros.data();
        for (size_t y = 0; y < h && ok; ++y) {
            uint8_t* row = in + y * (stride + 1) + 1;
            ok = unfilterRgbaRow(row[-1], row, prior, stride, int(y), out.box);
            prior = row;
        }
        out.firstRow = 1, out.rowStride = stride + 1, out.boxKnown = true;
    } else if (ok) {
        std::vector<uint8_t> rows(2 * stride);
        uint8_t *row = rows.data(), *prior = rows.data() + stride;
        std::memset(prior, 0, stride);
        for (size_t y = 0; y < h && ok; ++y) {
            const uint8_t* from = in + y * (stride + 1);
            std::memcpy(row, from + 1, stride);
            ok = unfilterRgbRow(from[0], row, prior, stride);
            uint8_t* to = block + y * rgbaStride;
            for (size_t x = 0; x < w; ++x) {
                to[x * 4] = row[x * 3], to[x * 4 + 1] = row[x * 3 + 1], to[x * 4 + 2] = row[x * 3 + 2];
                to[x * 4 + 3] = 255;
            }
            std::swap(row, prior);
        }
        out.firstRow = 0, out.rowStride = rgbaStride;
        out.boxKnown = true;
        out.box = {0, int(w) - 1, 0, int(h) - 1};  // opaque throughout
    }
    if (!ok) {
        scratchFree(block);
        return false;
    }
    out.block = block, out.width = png.width, out.height = png.height;
    return true;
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

DecodedImage::~DecodedImage() { scratchFree(block_); }

bool DecodedImage::decode(const uint8_t* given, size_t givenSize, Path path) {
    scratchFree(block_);
    block_ = nullptr;
    firstRow_ = 0, rowStride_ = 0;
    width_ = height_ = 0;
    ownPng_ = boxKnown_ = packed_ = false;
    decodeFailure = "";
    if (path == Path::Fastest) {
        OwnPng png;
        if (decodeOwnPng(given, givenSize, png)) {
            block_ = png.block, firstRow_ = png.firstRow, rowStride_ = png.rowStride;
            width_ = png.width, height_ = png.height, ownPng_ = true;
            boxKnown_ = true;
            kept_ = keptAround(png.box, width_, height_);
            return true;
        }
    }
    const auto cleaned = withoutEmptyDataChunks(given, givenSize);
    const uint8_t* bytes = cleaned ? cleaned->data() : given;
    const size_t size = cleaned ? cleaned->size() : givenSize;
    if (size == 0) return failDecode("empty file");
    if (size > size_t(INT_MAX)) return failDecode("file too large");
    int w = 0, h = 0, channels = 0;
    // The header's size first: decoding allocates for the declared size, whatever the file's length.
    if (stbi_info_from_memory(bytes, int(size), &w, &h, &channels) && int64_t(w) * int64_t(h) > kMaxImagePixels)
        return failDecode("image too large (more than 4096 x 4096 pixels)");
    block_ = stbi_load_from_memory(bytes, int(size), &w, &h, &channels, 4);
    if (!block_) {
        // stb_image names an unknown chunk by its type, which is empty text for a file cut before its end.
        const char* reason = stbi_failure_reason();
        return failDecode(reason && *reason ? reason : "not a PNG or JPEG image");
    }
    width_ = w;
    height_ = h;
    rowStride_ = size_t(w) * 4;
    packed_ = true;
    return true;
}

uint8_t* DecodedImage::pixels() {
    if (block_ && !packed_) {
        // Each row moves to an address no later than its own, and no later row is written over before it moves.
        const size_t rowBytes = size_t(width_) * 4;
        for (int y = 0; y < height_; ++y) {
            const uint8_t* from = block_ + firstRow_ + size_t(y) * rowStride_;
            uint8_t* to = block_ + size_t(y) * rowBytes;
            if (from != to) std::memmove(to, from, rowBytes);
        }
        firstRow_ = 0, rowStride_ = rowBytes, packed_ = true;
    }
    return block_;
}

std::vector<uint8_t> DecodedImage::keptPremultiplied(bool trim, PixelRect& keep) {
    keep = {};
    if (!block_) return {};
    keep = {0, 0, width_, height_};
    if (trim) keep = boxKnown_ ? kept_ : opaqueBounds(pixels(), width_, height_);
    const size_t rowBytes = size_t(keep.width) * 4;
    std::vector<uint8_t> out(rowBytes * size_t(keep.height));
    // Alpha is the same before and after, so only the kept pixels are premultiplied, each row as it is copied.
    for (int y = 0; y < keep.height; ++y) {
        uint8_t* to = out.data() + size_t(y) * rowBytes;
        std::memcpy(to, block_ + firstRow_ + size_t(keep.y + y) * rowStride_ + size_t(keep.x) * 4, rowBytes);
        premultiplyPixels(to, size_t(keep.width));
    }
    return out;
}

bool pngHeaderSize(const uint8_t* bytes, size_t size, int& width, int& height) {
    PngLayout png;
    if (!readPngLayout(bytes, size, png)) return false;
    width = png.width, height = png.height;
    return true;
}

LoadedImage loadImage(const uint8_t* bytes, size_t size, bool trim) {
    LoadedImage loaded;
    PixelRect keep;
    {
        DecodedImage image;
        if (!image.decode(bytes, size)) {
            loaded.failure = lastDecodeFailure();
            return loaded;
        }
        loaded.pixels = image.keptPremultiplied(trim, keep);
        loaded.trim = {keep.x, keep.y, image.width(), image.height()};
    }  // its buffer back to the pool before the tiles are found
    loaded.storedWidth = keep.width, loaded.storedHeight = keep.height;
    if (trim)
        loaded.tiles = std::make_shared<const VisibleTiles>(VisibleTiles::of(loaded.pixels.data(), keep.width, keep.height));
    loaded.ok = true;
    return loaded;
}

void releaseDecodeScratch() { pool.release(); }

size_t decodeScratchBytes() {
    std::lock_guard lock(pool.mutex);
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
