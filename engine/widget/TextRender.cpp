/*
 * Turns UTF-8 text into a coverage bitmap in two passes. The first decodes code points, has
 * FreeType render each one and keeps copies of the glyphs with a running width per line; the
 * second sizes the bitmap and places the glyphs along each baseline. The FreeType library is
 * shared between calls, while the font face is opened and closed within each.
 */
#include "widget/TextRender.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <type_traits>

namespace engine {
namespace {

// Decodes one UTF-8 sequence; malformed bytes come out as U+FFFD and advance by one.
char32_t nextCodePoint(const std::string& s, size_t& i) {
    const auto byte = [&](size_t k) { return uint8_t(s[k]); };
    const uint8_t b0 = byte(i);
    int extra = b0 < 0x80 ? 0 : (b0 >> 5) == 6 ? 1 : (b0 >> 4) == 14 ? 2 : (b0 >> 3) == 30 ? 3 : -1;
    if (extra == 0) {
        ++i;
        return b0;
    }
    if (extra < 0 || i + size_t(extra) >= s.size()) {
        ++i;
        return 0xFFFD;
    }
    // The mask strips the length bits of the lead byte: for C3 A9, C3 & 1F gives 3, and adding the
    // low six bits of A9 gives E9.
    char32_t cp = b0 & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) {
            // Only the lead byte is skipped, so the byte that broke the sequence is decoded
            // afresh.
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (byte(i + k) & 0x3F);
    }
    i += size_t(extra) + 1;
    return cp;
}

struct FtLibrary {
    FT_Library lib = nullptr;
    FtLibrary() { FT_Init_FreeType(&lib); }
    ~FtLibrary() {
        if (lib) FT_Done_FreeType(lib);
    }
};

FT_Library freetype() {
    static FtLibrary library;
    return library.lib;
}

struct FaceCloser {
    void operator()(FT_Face f) const { FT_Done_Face(f); }
};
using FacePtr = std::unique_ptr<std::remove_pointer_t<FT_Face>, FaceCloser>;

// A copy is needed because FreeType reuses the face's glyph slot on the next load.
struct Glyph {
    int left, top, advance;
    int width, rows, pitch;
    std::vector<uint8_t> pixels;
};

}  // namespace

bool renderText(const std::string& fontFile, float pixelSize, const std::string& text, TextBitmap& out) {
    out = TextBitmap{};
    FT_Library lib = freetype();
    FT_Face raw = nullptr;
    if (!lib || fontFile.empty() || FT_New_Face(lib, fontFile.c_str(), 0, &raw) != 0) return false;
    FacePtr face(raw);
    const unsigned px = unsigned(std::max(1.0f, std::round(pixelSize)));
    if (FT_Set_Pixel_Sizes(face.get(), 0, px) != 0) return false;

    // FreeType gives these metrics in 64ths of a pixel; the descender is normally negative, so
    // -300 shifts to -5 and becomes 5, rounded up.
    const int ascender = int(face->size->metrics.ascender >> 6);
    const int descender = int(-(face->size->metrics.descender >> 6));
    const int lineHeight = std::max(int(face->size->metrics.height >> 6), ascender + descender);

    // First pass: glyphs per line and the widths, so the bitmap can be sized once.
    std::vector<std::vector<Glyph>> lines(1);
    std::vector<int> widths(1, 0);
    for (size_t i = 0; i < text.size();) {
        const char32_t cp = nextCodePoint(text, i);
        if (cp == U'\n') {
            lines.emplace_back();
            widths.push_back(0);
            continue;
        }
        if (FT_Load_Char(face.get(), cp, FT_LOAD_RENDER) != 0) continue;
        const FT_GlyphSlot slot = face->glyph;
        Glyph g{slot->bitmap_left,
                slot->bitmap_top,
                int(slot->advance.x >> 6),
                int(slot->bitmap.width),
                int(slot->bitmap.rows),
                slot->bitmap.pitch,
                {}};
        const size_t bytes = size_t(std::abs(g.pitch)) * size_t(g.rows);
        // A space has no pixels but still adds its advance to the line.
        if (slot->bitmap.buffer && bytes > 0) g.pixels.assign(slot->bitmap.buffer, slot->bitmap.buffer + bytes);
        widths.back() += g.advance;
        lines.back().push_back(std::move(g));
    }

    out.width = std::max(1, *std::max_element(widths.begin(), widths.end()));
    out.height = std::max(1, lineHeight * int(lines.size()));
    out.alpha.assign(size_t(out.width) * size_t(out.height), 0);
    for (size_t l = 0; l < lines.size(); ++l) {
        // Lines are centred, as the game's labels are.
        int penX = (out.width - widths[l]) / 2;
        const int baseline = int(l) * lineHeight + ascender;
        for (const Glyph& g : lines[l]) {
            for (int row = 0; row < g.rows; ++row) {
                const int y = baseline - g.top + row;
                // Glyphs may reach past their advance or the line's height, so pixels outside the
                // bitmap are dropped.
                if (y < 0 || y >= out.height) continue;
                for (int col = 0; col < g.width; ++col) {
                    const int x = penX + g.left + col;
                    if (x < 0 || x >= out.width) continue;
                    const uint8_t a = g.pixels[size_t(row) * size_t(std::abs(g.pitch)) + size_t(col)];
                    uint8_t& dst = out.alpha[size_t(y) * size_t(out.width) + size_t(x)];
                    // Taking the larger value stops a glyph's empty corners from erasing a
                    // neighbour it overlaps.
                    dst = std::max(dst, a);
                }
            }
            penX += g.advance;
        }
    }
    return true;
}

}  // namespace engine
