/*
 * Turns the bytes of a particle file into a ParticleDefinition. parseParticleDefinition reads the
 * property list, fills the plain settings by walking tables of keys and member pointers, then
 * takes an embedded image through base64, inflation, a header check and the image decoder, in that
 * order. Each stage refuses bad input with a message, so a caller gets either a full definition or
 * nullopt. The size limits are applied before the costly step they guard.
 */
#include "widget/ParticleDefinition.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "render/ImageDecode.h"
#include "widget/PlistReader.h"

namespace engine {

namespace {

using D = ParticleDefinition;

// Every plain number key of the format and where it goes. Keys marked required must be present.
struct FloatKey {
    const char* key;
    float D::*field;
    bool required;
};

// A new number setting needs only a row here and a field in the struct. An optional key that is
// absent leaves the field at its default from ParticleDefinition, so a file without
// "finishParticleSize" gets 0.
const FloatKey kFloatKeys[] = {
    {"duration", &D::duration, true},
    {"particleLifespan", &D::lifespan, true},
    {"particleLifespanVariance", &D::lifespanVariance, false},
    {"angle", &D::angle, false},
    {"angleVariance", &D::angleVariance, false},
    {"startParticleSize", &D::startSize, true},
    {"startParticleSizeVariance", &D::startSizeVariance, false},
    {"finishParticleSize", &D::finishSize, false},
    {"finishParticleSizeVariance", &D::finishSizeVariance, false},
    {"rotationStart", &D::rotationStart, false},
    {"rotationStartVariance", &D::rotationStartVariance, false},
    {"rotationEnd", &D::rotationEnd, false},
    {"rotationEndVariance", &D::rotationEndVariance, false},
    {"speed", &D::speed, false},
    {"speedVariance", &D::speedVariance, false},
    {"radialAcceleration", &D::radialAccel, false},
    {"radialAccelVariance", &D::radialAccelVariance, false},
    {"tangentialAcceleration", &D::tangentialAccel, false},
    {"tangentialAccelVariance", &D::tangentialAccelVariance, false},
    {"maxRadius", &D::maxRadius, false},
    {"maxRadiusVariance", &D::maxRadiusVariance, false},
    {"minRadius", &D::minRadius, false},
    {"minRadiusVariance", &D::minRadiusVariance, false},
    {"rotatePerSecond", &D::rotatePerSecond, false},
    {"rotatePerSecondVariance", &D::rotatePerSecondVariance, false},
};

struct VecKey {
    const char* keyX;
    const char* keyY;
    Vec2 D::*field;
};

const VecKey kVecKeys[] = {
    {"gravityx", "gravityy", &D::gravity},
    {"sourcePositionVariancex", "sourcePositionVariancey", &D::positionVariance},
};

// The prefix is joined with a channel name when read: "startColor" becomes "startColorRed",
// "startColorGreen" and so on.
struct ColorKey {
    const char* prefix;
    ColorF D::*field;
};

const ColorKey kColorKeys[] = {
    {"startColor", &D::startColor},
    {"startColorVariance", &D::startColorVariance},
    {"finishColor", &D::finishColor},
    {"finishColorVariance", &D::finishColorVariance},
};

// Floats beyond this are nonsense in a particle file and would only overflow the simulation.
constexpr double kMaxMagnitude = 1e7;

// Clamps while still a double, before narrowing: 1e12 becomes 1e7.
float asFloat(double v) { return float(std::clamp(v, -kMaxMagnitude, kMaxMagnitude)); }

float numberOr(const PlistDict& dict, const std::string& key, float fallback) {
    const auto v = dict.number(key);
    return v ? asFloat(*v) : fallback;
}

// GL blend factors by number; anything else falls back to the given factor.
BlendFactor blendFactor(const PlistDict& dict, const char* key, BlendFactor fallback) {
    static constexpr std::array<BlendFactor, 10> known{BlendFactor::Zero,     BlendFactor::One,
                                                       BlendFactor::SrcColor, BlendFactor::OneMinusSrcColor,
                                                       BlendFactor::SrcAlpha, BlendFactor::OneMinusSrcAlpha,
                                                       BlendFactor::DstAlpha, BlendFactor::OneMinusDstAlpha,
                                                       BlendFactor::DstColor, BlendFactor::OneMinusDstColor};
    const auto v = dict.number(key);
    if (!v) return fallback;
    // Compared as doubles, so a fractional number matches no factor instead of being cut down to a
    // valid one.
    for (BlendFactor f : known)
        if (double(uint32_t(f)) == *v) return f;
    return fallback;
}

// Gives the six-bit value of a character in the standard base64 alphabet, or -1 for one outside
// it: 'b' is 27 and '0' is 52. The '=' sign also gives -1, so decodeBase64 has to handle it first.
int base64Value(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

bool looksCompressed(const std::vector<uint8_t>& in) {
    if (in.size() >= 2 && in[0] == 0x1f && in[1] == 0x8b) return true;                 // gzip
    // A zlib header has 8 (deflate) in its low four bits, and its first two bytes read as one
    // big-endian number divide by 31: 0x789c is 30876, or 31 * 996. A plain PNG starts with 0x89,
    // whose low bits are 9, so it is not mistaken for zlib.
    return in.size() >= 2 && (in[0] & 0x0f) == 8 && ((in[0] << 8) | in[1]) % 31 == 0;  // zlib
}

// A PNG whose header claims more than we accept (other formats are left to the decoder's own limits).
bool pngTooLarge(const std::vector<uint8_t>& bytes) {
    static constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // The width and height of a PNG sit at bytes 16 and 20, after the signature and the first
    // chunk's length and type, so 24 bytes are needed to read both.
    if (bytes.size() < 24 || !std::equal(kSignature, kSignature + 8, bytes.begin())) return false;
    auto be32 = [&](size_t at) {
        // Each byte is widened to unsigned before the shift, since a byte of 0x80 or more shifted
        // by 24 as an int would not fit.
        return uint32_t(bytes[at]) << 24 | uint32_t(bytes[at + 1]) << 16 | uint32_t(bytes[at + 2]) << 8 | bytes[at + 3];
    };
    return be32(16) > kMaxEmbeddedImageSide || be32(20) > kMaxEmbeddedImageSide;
}

}  // namespace

bool decodeBase64(const std::string& text, std::vector<uint8_t>& out) {
    out.clear();
    out.reserve(text.size() / 4 * 3);
    uint32_t bits = 0;
    int count = 0, padding = 0;
    for (char c : text) {
        if (c == ' ' || c == '\n' || c == '\r' || c == '\t') continue;
        if (c == '=') {
            ++padding;
            continue;
        }
        const int v = base64Value(c);
        if (v < 0 || padding > 0) return false;  // nothing may follow the padding
        // Four characters gather 24 bits, which leave as three bytes: "TWFu" has the values 19,
        // 22, 5 and 46 and gives 77, 97 and 110.
        bits = (bits << 6) | uint32_t(v);
        if (++count == 4) {
            out.push_back(uint8_t(bits >> 16));
            out.push_back(uint8_t(bits >> 8));
            out.push_back(uint8_t(bits));
            bits = 0;
            count = 0;
        }
    }
    // One leftover character carries six bits, too few for a byte. Padding may be left out: "Zg"
    // decodes like "Zg==".
    if (padding > 2 || count == 1) return false;
    // Two characters hold 12 bits, the low four of them filler: "Zg" is 25 * 64 + 32 = 1632, and
    // shifted by 4 gives 102. Three characters hold 18 bits with two of filler.
    if (count == 2) out.push_back(uint8_t(bits >> 4));
    if (count == 3) {
        out.push_back(uint8_t(bits >> 10));
        out.push_back(uint8_t(bits >> 2));
    }
    return true;
}

// `out` is emptied before `in` is read, so the two must be different vectors. The limit holds for
// plain data as well as for inflated data, and a failure leaves `out` empty.
bool inflateBytes(const std::vector<uint8_t>& in, size_t limit, std::vector<uint8_t>& out) {
    out.clear();
    if (!looksCompressed(in)) {
        if (in.size() > limit) return false;
        out = in;
        return true;
    }
    z_stream zs{};
    // 15 window bits, +32: accept a gzip or a zlib header.
    if (inflateInit2(&zs, 15 + 32) != Z_OK) return false;
    // zlib's input pointer is not const by default, but inflate only reads through it.
    zs.next_in = const_cast<Bytef*>(in.data());
    zs.avail_in = uInt(in.size());
    std::array<uint8_t, 16384> chunk;
    int rc = Z_OK;
    while (rc == Z_OK) {
        zs.next_out = chunk.data();
        zs.avail_out = uInt(chunk.size());
        rc = inflate(&zs, Z_NO_FLUSH);
        if (rc != Z_OK && rc != Z_STREAM_END) break;
        const size_t got = chunk.size() - zs.avail_out;
        // Checked before the chunk is appended, so `out` never holds more than `limit` bytes,
        // however far the input would expand.
        if (out.size() + got > limit) {
            rc = Z_MEM_ERROR;
            break;
        }
        out.insert(out.end(), chunk.data(), chunk.data() + got);
        if (rc == Z_OK && got == 0 && zs.avail_in == 0) {
            rc = Z_DATA_ERROR;  // the stream ended early
            break;
        }
    }
    // Failures inside the loop break instead of returning, so that zlib's state is released here
    // for them too.
    inflateEnd(&zs);
    if (rc != Z_STREAM_END) out.clear();
    return rc == Z_STREAM_END;
}

std::optional<ParticleDefinition> parseParticleDefinition(const std::vector<uint8_t>& bytes, std::string& error) {
    const auto dict = readPlist(bytes, error);
    if (!dict) return std::nullopt;
    ParticleDefinition def;

    const auto maxParticles = dict->number("maxParticles");
    if (!maxParticles) {
        error = "missing key \"maxParticles\"";
        return std::nullopt;
    }
    // Clamped before the cast, as converting a double outside int's range is undefined. A count of
    // 25000 becomes 10000, and -5 becomes 0, which emits nothing.
    def.maxParticles = int(std::clamp(*maxParticles, 0.0, double(kMaxParticlesLimit)));
    for (const FloatKey& k : kFloatKeys) {
        if (k.required && !dict->number(k.key)) {
            error = std::string("missing key \"") + k.key + "\"";
            return std::nullopt;
        }
        // The field's current value is the fallback, which keeps the struct's default for an
        // absent key.
        def.*k.field = numberOr(*dict, k.key, def.*k.field);
    }
    // Absent vector and colour parts become 0.
    for (const VecKey& k : kVecKeys) def.*k.field = {numberOr(*dict, k.keyX, 0), numberOr(*dict, k.keyY, 0)};
    for (const ColorKey& k : kColorKeys) {
        const std::string p = k.prefix;
        ColorF& c = def.*k.field;
        c = {numberOr(*dict, p + "Red", 0), numberOr(*dict, p + "Green", 0), numberOr(*dict, p + "Blue", 0),
             numberOr(*dict, p + "Alpha", 0)};
    }
    // Only an emitter type of exactly 1 is radial; an absent or different number means gravity.
    // For positions, 0 or an absent key means free and other numbers mean relative.
    def.mode = numberOr(*dict, "emitterType", 0) == 1 ? D::Mode::Radial : D::Mode::Gravity;
    def.positions = numberOr(*dict, "positionType", 0) == 0 ? D::Positions::Free : D::Positions::Relative;
    def.blend = {blendFactor(*dict, "blendFuncSource", def.blend.src),
                 blendFactor(*dict, "blendFuncDestination", def.blend.dst)};

    // Both image sources may be present; ParticleSystem::create chooses between them. Embedded
    // data that fails to decode rejects the file even when a texture name is given.
    def.textureFile = dict->text("textureFileName").value_or("");
    const std::string data = dict->text("textureImageData").value_or("");
    if (!data.empty()) {
        std::vector<uint8_t> packed, raw;
        Image image;
        if (!decodeBase64(data, packed)) {
            error = "textureImageData is not base64";
            return std::nullopt;
        }
        if (!inflateBytes(packed, kMaxEmbeddedImageBytes, raw)) {
            error = "textureImageData does not inflate";
            return std::nullopt;
        }
        // Has to come before decodeImage, which would otherwise be asked to unpack the claimed
        // size. A side of 4096 passes and 4097 does not.
        if (pngTooLarge(raw)) {
            error = "textureImageData is an image over " + std::to_string(kMaxEmbeddedImageSide) + " pixels a side";
            return std::nullopt;
        }
        if (!decodeImage(raw, image)) {
            error = "textureImageData is not an image";
            return std::nullopt;
        }
        def.embeddedImage = std::move(image);
    }
    if (def.textureFile.empty() && !def.embeddedImage) {
        error = "no particle image (textureFileName or textureImageData)";
        return std::nullopt;
    }
    return def;
}

}  // namespace engine
