#pragma once
// Renders text into an alpha image with FreeType.
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// One line or more of text, rendered as coverage (one byte per pixel, top row first).
struct TextBitmap {
    int width = 0, height = 0;
    std::vector<uint8_t> alpha;
};

// Renders UTF-8 text at a pixel size; lines break at '\n'. False when the font file cannot be used.
bool renderText(const std::string& fontFile, float pixelSize, const std::string& text, TextBitmap& out);

}  // namespace engine
