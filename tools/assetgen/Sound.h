#pragma once
// Sounds: synthesised effects and music written as WAV, voices spoken by espeak-ng, all encoded by lame.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Asset.h"

namespace assetgen {

// 16-bit mono PCM WAV of the samples (-1..1) at the given rate.
std::vector<uint8_t> wavBytes(const std::vector<float>& samples, int rate);
// Samples of a synth preset (effects) or of the music loop; empty when the preset is unknown.
std::vector<float> synthesise(const std::string& preset, int rate);
bool knownSynthPreset(const std::string& preset);
// Runs a program with an argument vector (no shell); true when it exits with status 0.
bool runProgram(const std::vector<std::string>& argv);
// Makes the MP3 bytes of one sound job; its intermediate files are workDir/<slot>.*, so give each job its own slot.
std::optional<std::vector<uint8_t>> makeSound(const SoundJob& job, const std::string& workDir, int slot);

constexpr int kSampleRate = 44100;

}  // namespace assetgen
