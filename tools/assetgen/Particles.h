#pragma once
// Particle Designer .plist files for the bursts and the steam.
#include <cstdint>
#include <string>
#include <vector>

#include "Asset.h"

namespace assetgen {

// The plist text of a row; embeddedPng is the texture's PNG, used when the row embeds it.
std::string particlePlist(const ParticleRow& row, const std::vector<uint8_t>& embeddedPng);
// gzip (fixed header, no time stamp) of bytes, then base64.
std::string gzipBase64(const std::vector<uint8_t>& bytes);
bool knownPreset(const std::string& name);

}  // namespace assetgen
