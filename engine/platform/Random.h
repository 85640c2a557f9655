#pragma once
// The shared random sources: one Mersenne Twister and one 32-bit source, both seedable.
#include <cstdint>
#include <random>

namespace engine::random {

// The engine's shared Mersenne Twister.
std::mt19937& engine();
// The 32-bit random source that stands for the C library's rand().
uint32_t next32();
// Seeds both sources.
void seed(uint32_t seed);

}  // namespace engine::random
