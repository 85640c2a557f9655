#include "render/PngDecoder.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "render/DecodeScratch.h"

#if BRIDE_LIBDEFLATE
#include <libdeflate.h>
#else
#include <stb_image.h>  // its inflater, built with the rest of it in ImageDecode.cpp
#endif

namespace engine {
namespace {

// stb_image spends most of a scene's load unfiltering rows byte by byte through its general code and inflating with its
// own slow inflater; here the inflate is one call into a fast library and each filter is a loop of its own.
uint32_t bigEndian32(const uint8_t* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

// The most bytes a zlib stream of `size` bytes can inflate to: deflate's densest code spends two bits on
// each 258-byte match.
uint64_t maxInflatedBytes(size_t size) { return uint64_t(size) * 1032 + 1032; }

struct PngLayout {
    int width = 0, height = 0, channels = 0;
    const uint8_t* data = nullptr;  // the zlib stream: the one image-data chunk, or `joined`
    size_t dataSize = 0;
    std::vector<uint8_t> joined;
};

bool readPngLayout(const uint8_t* bytes, size_t size, PngLayout& png) {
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
            if (w == 0 || h == 0 || w > uint32_t(kMaxImageSide) || h > uint32_t(kMaxImageSide)) return false;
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
    return libdeflate_zlib_decompress_ex(inflater.d, in, inSize, out, size, &read, &written) == LIBDEFLATE_SUCCESS &&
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
            for (size_t i = kBpp; i < n; ++i)
                row[i] = uint8_t(row[i] + paeth(row[i - kBpp], prior[i], prior[i - kBpp]));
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

}  // namespace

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

const char* pngAllocationFault(const uint8_t* bytes, size_t size) {
    if (size < 8 || !std::equal(kSignature, kSignature + 8, bytes)) return nullptr;
    uint64_t needed = 0, data = 0;
    bool header = false;
    for (size_t at = 8; size - at >= 12;) {
        const size_t length = bigEndian32(bytes + at);
        const uint8_t* type = bytes + at + 4;
        const uint8_t* body = bytes + at + 8;
        if (std::equal(type, type + 4, "IEND")) break;  // nothing after it is read, its length included
        // stb_image allocates room for an image-data chunk's declared length (up to 2 GB) before finding
        // the file too short; a chunk cut short fails it in any case.
        if (length > size - at - 12) return "a chunk runs past the end of the file";
        at += 12 + length;
        if (!header) {
            if (std::equal(type, type + 4, "CgBI")) continue;  // Apple's, which stb_image reads ahead of the header
            if (!std::equal(type, type + 4, "IHDR") || length != 13) return nullptr;
            // Channels per colour type (grey, -, RGB, palette, grey and alpha, -, RGBA).
            static const uint8_t kChannels[7] = {1, 0, 3, 1, 2, 0, 4};
            const uint32_t w = bigEndian32(body), h = bigEndian32(body + 4);
            const uint8_t depth = body[8], colour = body[9];
            if (w > uint32_t(kMaxImageSide) || h > uint32_t(kMaxImageSide)) return nullptr;  // too large, said so
            if (colour > 6 || !kChannels[colour] || depth > 16) return nullptr;
            // Every pixel's bits, interlaced or not; filter bytes and row padding only add to it.
            needed = uint64_t(w) * h * kChannels[colour] * depth / 8;
            header = true;
        } else if (std::equal(type, type + 4, "IDAT")) {
            data += length;
        }
    }
    return needed > maxInflatedBytes(data) ? "image data too short for its size" : nullptr;
}

bool pngHeaderSize(const uint8_t* bytes, size_t size, int& width, int& height) {
    PngLayout png;
    if (!readPngLayout(bytes, size, png)) return false;
    width = png.width, height = png.height;
    return true;
}

}  // namespace engine
