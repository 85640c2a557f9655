#pragma once
// Decoding for the texture cache: pixels decoded into memory the decoder reuses from image to image, so
// that loading a scene's images does not fault in fresh pages for each one.
#include <cstddef>
#include <cstdint>

namespace engine {

// One decoded image, RGBA rows top first, freed back to the decoder's scratch memory when destroyed.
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
    uint8_t* pixels() { return pixels_; }
    int width() const { return width_; }
    int height() const { return height_; }

private:
    uint8_t* pixels_ = nullptr;
    int width_ = 0, height_ = 0;
    bool ownPng_ = false;
};

// Gives the scratch memory kept between decodes back to the system (between scenes).
void releaseDecodeScratch();
// Bytes of scratch memory kept for the next decode.
size_t decodeScratchBytes();

}  // namespace engine
