#include "render/ImageDecode.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>
#include <vector>

#include "render/DecodeScratch.h"
#include "render/JpegCheck.h"
#include "render/PngDecoder.h"
#include "render/VisibleTiles.h"

// Only the formats the asset set uses; images come from memory, never straight from disk.
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
// A phone-sized game never needs more; bounds memory on a hostile header.
#define STBI_MAX_DIMENSIONS engine::kMaxImageSide
#define STBI_MALLOC(size) engine::scratchMalloc(size)
#define STBI_REALLOC(p, size) engine::scratchRealloc(p, size)
#define STBI_FREE(p) engine::scratchFree(p)
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

namespace engine {
namespace {

thread_local const char* decodeFailure = "";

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
        const size_t length =
            size_t(bytes[at]) << 24 | size_t(bytes[at + 1]) << 16 | size_t(bytes[at + 2]) << 8 | size_t(bytes[at + 3]);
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
    if (givenSize == 0) return failDecode("empty file");
    if (givenSize > size_t(INT_MAX)) return failDecode("file too large");
    if (const char* fault = jpegReadFault(given, givenSize)) return failDecode(fault);
    // The header's size first: both decoders allocate for the declared size, whatever the file's length.
    int w = 0, h = 0, channels = 0;
    if (stbi_info_from_memory(given, int(givenSize), &w, &h, &channels) && int64_t(w) * int64_t(h) > kMaxImagePixels)
        return failDecode("image too large (more than 4096 x 4096 pixels)");
    if (const char* fault = pngAllocationFault(given, givenSize)) return failDecode(fault);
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
        loaded.tiles =
            std::make_shared<const VisibleTiles>(VisibleTiles::of(loaded.pixels.data(), keep.width, keep.height));
    loaded.ok = true;
    return loaded;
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

}  // namespace engine
