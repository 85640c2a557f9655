#pragma once
// Every asset the game names, one table per screen or activity.
#include <vector>

#include "Asset.h"

namespace assetgen {

constexpr int kDesignWidth = 640, kDesignHeight = 1136;

std::vector<ImageRow> shellImages();     // splash, title, level screen, settings panel, activity frame
std::vector<ImageRow> faceSpaImages();
std::vector<ImageRow> legSpaImages();
std::vector<ImageRow> hennaImages();
std::vector<ImageRow> dressUpImages();   // makeup, jewellery and dress-up
std::vector<ImageRow> garlandImages();
std::vector<SoundRow> soundRows();
std::vector<ParticleRow> particleRows();

// All image rows of every table, in a fixed order.
const std::vector<ImageRow>& allImages();

}  // namespace assetgen
