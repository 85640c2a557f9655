#pragma once
// Every asset the game names, one table per screen or activity.
#include <cstdint>
#include <string>
#include <vector>

#include "Asset.h"

namespace assetgen {

constexpr int kDesignWidth = 640, kDesignHeight = 1136;

// A panel tool or one of its details, drawn by drawTool (tile 1: on a panel tile).
struct ToolImage {
    const char* file;
    int w, h;
    const char* recipe;
    uint32_t colour;
    int tile;
};

// Appends one image row per tool to `rows`, in the given group.
void appendTools(std::vector<ImageRow>& rows, const std::vector<ToolImage>& tools, const char* group);

std::vector<ImageRow> shellImages();  // splash, title, level screen, settings panel, activity frame
std::vector<ImageRow> faceSpaImages();
std::vector<ImageRow> legSpaImages();
std::vector<ImageRow> hennaImages();
std::vector<ImageRow> dressUpImages();  // makeup, jewellery and dress-up
std::vector<ImageRow> garlandImages();
std::vector<SoundRow> soundRows();
std::vector<ParticleRow> particleRows();

// The game's level titles, in level order (bride-levels writes them from the game's table); set before the
// tables are first read.
void setLevelTitles(std::vector<std::string> titles);
const std::vector<std::string>& levelTitles();

// All image rows of every table, in a fixed order.
const std::vector<ImageRow>& allImages();

}  // namespace assetgen
