#pragma once
// stb_image 2.27 writes past its tables when a JPEG's Huffman table declares more than 256 codes, in the
// header read as well as in the decode: such files are found first, their segments walked as it walks them.
#include <cstddef>
#include <cstdint>

namespace engine {

// Why stb_image must not be given these bytes; null for anything else, which the decoders judge.
const char* jpegReadFault(const uint8_t* bytes, size_t size);

}  // namespace engine
