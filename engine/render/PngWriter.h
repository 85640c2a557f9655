#pragma once
// Writes screenshots as PNG files.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace engine {

// Writes RGBA pixels given bottom row first (as GL reads them) as an upright PNG; false, with `why`
// set, when the file cannot be written or the pixels do not match the size.
bool writePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba,
              std::string* why = nullptr);
// The same into an open file (left open), `name` naming it in `why`.
bool writePng(FILE* file, const std::string& name, int width, int height, const std::vector<uint8_t>& rgba,
              std::string* why = nullptr);

}  // namespace engine
