#pragma once
// The asset table: rows describe files (with their numbered variants) and how each one is made.
#include <cairo.h>
#include <cstdint>
#include <string>
#include <vector>

namespace assetgen {

struct Pt {
    double x = 0, y = 0;
};

// A design point from one of the game's position tables.
template <class P>
constexpr Pt pt(P p) {
    return {p.x, p.y};
}

// Inclusive range of one %d of a file pattern; empty when to < from.
struct Range {
    int from = 0, to = -1;
    bool empty() const { return to < from; }
};

struct Job;
using DrawFn = void (*)(cairo_t*, const Job&);

// One line of an image table: a file name pattern with up to two %d, its pixel size and its recipe.
struct ImageRow {
    std::string pattern;
    Range a, b;  // values of the first and second %d
    int width = 0, height = 0;
    DrawFn draw = nullptr;
    uint32_t colour = 0;  // main colour, 0xRRGGBB
    std::string label;    // word or glyph shown, when the recipe shows one
    Pt centre;            // design point the sprite is placed at, so stacked layers line up
    std::string group;    // screen or activity, for the manifest and the contact sheet
    int param = 0;        // recipe-specific number (a category, a tool, a frame count)
    bool jpeg = false;
};

// One image to draw: the row and the numbers filled into its pattern.
struct Job {
    const ImageRow* row = nullptr;
    std::string file;
    int i = 0, j = 0;  // first and second %d (0 when the pattern has none)
    int width() const { return row->width; }
    int height() const { return row->height; }
};

enum class SoundKind { Voice, Effect, Music };

// One line of the sound table.
struct SoundRow {
    std::string pattern;
    Range a;
    SoundKind kind = SoundKind::Effect;
    std::string recipe;  // voice: words; effect: synth preset name
    std::string group;
};

struct SoundJob {
    const SoundRow* row = nullptr;
    std::string file;
    int i = 0;
};

// One particle file: a preset and where its texture comes from.
struct ParticleRow {
    std::string file;
    std::string preset;
    std::string texture;  // image of the image tables that is the particle's texture
    bool embed = false;   // true: the texture's PNG goes into the plist (gzip + base64), not by file name
    std::string group;
};

// Fills a pattern's %d fields in order.
std::string fillPattern(const std::string& pattern, int i, int j);
std::vector<Job> expandImages(const std::vector<ImageRow>& rows);
std::vector<SoundJob> expandSounds(const std::vector<SoundRow>& rows);

}  // namespace assetgen
