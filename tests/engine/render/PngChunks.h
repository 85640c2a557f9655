#pragma once
// Writing PNG files chunk by chunk, for decoder tests that need files no encoder would write.
#include <zlib.h>

#include <cstdint>
#include <vector>

namespace pngchunks {

inline void put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(uint8_t(v >> shift));
}

// Appends a chunk of `type` holding `data`, with its length and checksum.
inline void chunk(std::vector<uint8_t>& png, const char* type, const std::vector<uint8_t>& data) {
    put32(png, uint32_t(data.size()));
    const size_t start = png.size();
    png.insert(png.end(), type, type + 4);
    png.insert(png.end(), data.begin(), data.end());
    put32(png, uint32_t(crc32(0, png.data() + start, uInt(png.size() - start))));
}

}  // namespace pngchunks
