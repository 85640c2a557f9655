// libFuzzer entry: any bytes through the particle-file reader (plist, base64, inflate, image decode).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "widget/ParticleDefinition.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<uint8_t> bytes(data, data + size);
    std::string error;
    const auto def = engine::parseParticleDefinition(bytes, error);
    // A definition that loads must be one the emitter can run.
    if (def && (def->maxParticles < 0 || def->maxParticles > engine::kMaxParticlesLimit)) __builtin_trap();
    if (def && def->embeddedImage &&
        def->embeddedImage->rgba.size() != size_t(def->embeddedImage->width) * size_t(def->embeddedImage->height) * 4)
        __builtin_trap();
    return 0;
}
