#pragma once
// Finds the font file for a system font name, and renders text into an alpha image with FreeType.
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// The font file fontconfig picks for a family name. When the family is not installed the closest
// installed font is used and `substituted` is set. Empty when fontconfig finds nothing at all.
std::string findFontFile(const std::string& family, bool* substituted = nullptr, std::string* usedFamily = nullptr);

// One line or more of text, rendered as coverage (one byte per pixel, top row first).
struct TextBitmap {
    int width = 0, height = 0;
    std::vector<uint8_t> alpha;
};

// Renders UTF-8 text at a pixel size; lines break at '\n'. False when the font file cannot be used.
bool renderText(const std::string& fontFile, float pixelSize, const std::string& text, TextBitmap& out);

}  // namespace engine
