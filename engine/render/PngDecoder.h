#pragma once
// Our own PNG decoder, for the kinds the asset set holds: 8-bit RGBA or RGB, not interlaced, without a
// transparency chunk. Whatever it turns down (another kind, a damaged or unusual file) goes to stb_image,
// so the pixels and the failures are stb_image's either way.
#include <cstddef>
#include <cstdint>

#include "render/Image.h"

namespace engine {

// The largest image side either decoder takes, and the most pixels (64 MB of them): far beyond any
// picture of the game, and a bound on the memory a hostile header can ask for.
inline constexpr int kMaxImageSide = 8192;
inline constexpr int64_t kMaxImagePixels = 4096 * 4096;

// A decoded image: RGBA rows firstRow bytes into the block, rowStride apart.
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
bool decodeOwnPng(const uint8_t* bytes, size_t size, OwnPng& out);
// Why a PNG file would be turned down only after its decoder allocated far more than the file can fill:
// a chunk that runs past the end of the file, or image data too short to inflate to the size the header
// declares (both decoders allocate that size first). Null for any other file, which the decoders judge.
const char* pngAllocationFault(const uint8_t* bytes, size_t size);
// The size a PNG's header declares, when our own decoder takes the file's layout (its chunks are whole).
bool pngHeaderSize(const uint8_t* bytes, size_t size, int& width, int& height);

}  // namespace engine
