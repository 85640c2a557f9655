#pragma once
// Decoding image files (our own PNG decoder first, stb_image for the rest) into the decoders' scratch
// memory, and loading them as the texture cache stores them.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "render/Image.h"
#include "render/PngDecoder.h"
#include "render/Texture.h"

namespace engine {

class VisibleTiles;

// Decodes PNG or JPEG bytes; false (and an empty image) when they do not decode.
bool decodeImage(const std::vector<uint8_t>& bytes, Image& out);
// Why the last decode on this thread failed, for the log line.
const char* lastDecodeFailure();

// The longest image file read: the largest image stored without compression, with room for its
// row filters, zlib blocks and chunks.
inline constexpr size_t kMaxImageFileBytes = size_t(kMaxImagePixels) * 4 / 8 * 9;

// One decoded image, straight RGBA rows top first, freed back to the decoder's scratch memory when destroyed.
class DecodedImage {
public:
    DecodedImage() = default;
    ~DecodedImage();
    DecodedImage(const DecodedImage&) = delete;
    DecodedImage& operator=(const DecodedImage&) = delete;

    // Which decoder may run: our own for the PNGs the game ships (8-bit RGBA or RGB, not interlaced),
    // stb_image for every other kind and for anything our own turns down.
    enum class Path { Fastest, StbImageOnly };
    // False (and why in lastDecodeFailure) when the bytes are not a PNG or JPEG image.
    bool decode(const uint8_t* bytes, size_t size, Path path = Path::Fastest);
    // Whether the last decode went through our own PNG decoder.
    bool decodedByOwnPng() const { return ownPng_; }
    // The whole image, rows packed.
    uint8_t* pixels();
    int width() const { return width_; }
    int height() const { return height_; }

    // The opaque part of the image (opaqueBounds; all of it when `trim` is off), premultiplied, rows
    // packed, and where it lies in the image (`keep`). Our own decoder has found the opaque part as it
    // went, so the image is not read again, and only the kept rows are copied.
    std::vector<uint8_t> keptPremultiplied(bool trim, PixelRect& keep);

private:
    uint8_t* block_ = nullptr;  // scratch memory
    // Where row y starts: block_ + firstRow_ + y * rowStride_ (our decoder leaves rows where it inflated them).
    size_t firstRow_ = 0, rowStride_ = 0;
    int width_ = 0, height_ = 0;
    bool ownPng_ = false, packed_ = false;
    bool boxKnown_ = false;
    PixelRect kept_;  // the opaque part, when boxKnown_
};

// One asset image as the texture cache stores it. Loading one touches nothing shared but the decoder's
// scratch memory, so images load on any thread.
struct LoadedImage {
    bool ok = false;
    std::string failure;  // why not, for the log line
    TrimRect trim;        // where the stored pixels lie in the whole image
    int storedWidth = 0, storedHeight = 0;
    std::vector<uint8_t> pixels;                // the stored pixels, premultiplied, rows packed
    std::shared_ptr<const VisibleTiles> tiles;  // which tiles of them show, when trimmed
};
// Decodes an image file's bytes, keeping only its opaque part when `trim`.
LoadedImage loadImage(const uint8_t* bytes, size_t size, bool trim);

}  // namespace engine
