#pragma once
// Decoding for the texture cache: pixels decoded into memory the decoder reuses from image to image, so
// that loading a scene's images does not fault in fresh pages for each one.
#include <cstddef>
#include <cstdint>

#include "render/Texture.h"

namespace engine {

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

    // Once, for upload: keeps the opaque part of the image (opaqueBounds; all of it when `trim` is off),
    // premultiplied, its rows packed from pixels(), and tells where it lies in the image. Our own decoder
    // has found the opaque part as it went, so the image is neither read again nor moved whole.
    PixelRect keepPremultiplied(bool trim);

private:
    void packRows(const PixelRect& part, bool premultiplied);

    uint8_t* block_ = nullptr;  // scratch memory
    // Where row y starts: block_ + firstRow_ + y * rowStride_ (our decoder leaves rows where it inflated them).
    size_t firstRow_ = 0, rowStride_ = 0;
    int width_ = 0, height_ = 0;
    bool ownPng_ = false, packed_ = false;
    bool boxKnown_ = false;
    PixelRect kept_;  // the opaque part, when boxKnown_
};

// Gives the scratch memory kept between decodes back to the system (between scenes).
void releaseDecodeScratch();
// Bytes of scratch memory kept for the next decode.
size_t decodeScratchBytes();

}  // namespace engine
