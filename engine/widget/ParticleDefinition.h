#pragma once
// What a Particle Designer ".plist" file describes: the emitter's settings and its particle image.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/Color.h"
#include "core/Math.h"
#include "render/Image.h"
#include "render/RenderTypes.h"
#include "render/Texture.h"

namespace engine {

struct ColorF {
    float r = 0, g = 0, b = 0, a = 0;
};

struct ParticleDefinition {
    enum class Mode { Gravity, Radial };
    // Free: particles stay where they were emitted when the emitter moves; relative: they move with it.
    enum class Positions { Free, Relative };

    Mode mode = Mode::Gravity;
    Positions positions = Positions::Free;
    int maxParticles = 0;
    float duration = -1;  // seconds of emission; -1 emits for ever
    float lifespan = 0, lifespanVariance = 0;
    float angle = 0, angleVariance = 0;  // degrees, counter-clockwise from +x
    Vec2 positionVariance;
    ColorF startColor, startColorVariance, finishColor, finishColorVariance;
    float startSize = 0, startSizeVariance = 0;
    float finishSize = 0, finishSizeVariance = 0;  // -1 keeps the start size
    float rotationStart = 0, rotationStartVariance = 0, rotationEnd = 0, rotationEndVariance = 0;
    BlendFunc blend{BlendFactor::SrcAlpha, BlendFactor::OneMinusSrcAlpha};

    // Gravity mode.
    Vec2 gravity;
    float speed = 0, speedVariance = 0;
    float radialAccel = 0, radialAccelVariance = 0;
    float tangentialAccel = 0, tangentialAccelVariance = 0;

    // Radial mode: particles start at the max radius and reach the min radius at the end of their life.
    float maxRadius = 0, maxRadiusVariance = 0;
    float minRadius = 0, minRadiusVariance = 0;
    float rotatePerSecond = 0, rotatePerSecondVariance = 0;

    // The particle image: a file name and/or the image carried in the file itself.
    std::string textureFile;
    std::optional<Image> embeddedImage;
};

// The most particles one system may hold; larger counts in a file are cut to this.
inline constexpr int kMaxParticlesLimit = 10000;
// The most bytes an embedded image may inflate to.
inline constexpr size_t kMaxEmbeddedImageBytes = 16u << 20;
// The widest or tallest embedded PNG accepted: a few compressed bytes can claim a vast image.
inline constexpr uint32_t kMaxEmbeddedImageSide = 4096;

// The longest particle file read: an embedded image of the most bytes, deflated without compression and
// in base64, with room for the rest of the file.
inline constexpr size_t kMaxParticleFileBytes = kMaxEmbeddedImageBytes / 3 * 4 + (1u << 20);

// Reads a particle file. On failure returns nullopt with `error` saying what is wrong (not XML,
// a missing key, image data that does not decode).
std::optional<ParticleDefinition> parseParticleDefinition(const std::vector<uint8_t>& bytes, std::string& error);

// Base64 text to bytes (whitespace skipped); false on any other character or a bad length.
bool decodeBase64(const std::string& text, std::vector<uint8_t>& out);
// Inflates gzip or zlib data, refusing to grow past `limit` bytes; data that is not compressed
// at all is passed through, as some tools store the image plain.
bool inflateBytes(const std::vector<uint8_t>& in, size_t limit, std::vector<uint8_t>& out);

}  // namespace engine
