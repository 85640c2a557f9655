/*
 * Builds particle emitter files as property list text and draws the white textures they use. For a
 * table row, particlePlist lays the named preset over the common settings, adds the texture as a
 * file name or as embedded data, and prints the keys in sorted order. Embedded data goes from PNG
 * bytes through gzip to base64. The settings tables are constant and the functions keep no other
 * state, so several workers can build files at the same time.
 */
#include "Particles.h"

#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

#include "Draw.h"
#include "Paint.h"

namespace assetgen {

namespace {

// Emitter settings by preset; the keys are Particle Designer's.
struct Preset {
    // The name a ParticleRow's preset is matched against, letter for letter.
    const char* name;
    // Holds what the preset adds to kCommon or replaces in it; a key left out keeps the common
    // value.
    std::map<std::string, double> values;
};

// The starting values for every emitter, which a preset may override: steam narrows angleVariance
// from 360 to 15, and sparkle turns rotatePerSecond from 0 to 180. Changing a value here alters
// each preset that does not set that key itself.
const std::map<std::string, double> kCommon = {{"emitterType", 0},
                                               {"angleVariance", 360},
                                               {"blendFuncSource", 770},
                                               {"blendFuncDestination", 1},
                                               {"sourcePositionx", 0},
                                               {"sourcePositiony", 0},
                                               {"rotationStart", 0},
                                               {"rotationStartVariance", 0},
                                               {"rotationEnd", 0},
                                               {"rotationEndVariance", 0},
                                               {"radialAcceleration", 0},
                                               {"radialAccelVariance", 0},
                                               {"tangentialAcceleration", 0},
                                               {"tangentialAccelVariance", 0},
                                               {"maxRadius", 0},
                                               {"maxRadiusVariance", 0},
                                               {"minRadius", 0},
                                               {"minRadiusVariance", 0},
                                               {"rotatePerSecond", 0},
                                               {"rotatePerSecondVariance", 0},
                                               {"startColorVarianceRed", 0},
                                               {"startColorVarianceGreen", 0},
                                               {"startColorVarianceBlue", 0},
                                               {"startColorVarianceAlpha", 0},
                                               {"finishColorVarianceRed", 0},
                                               {"finishColorVarianceGreen", 0},
                                               {"finishColorVarianceBlue", 0},
                                               {"finishColorVarianceAlpha", 0},
                                               {"finishParticleSizeVariance", 0},
                                               {"yCoordFlipped", 1}};

// Keys that kCommon lacks, such as maxParticles, duration, speed and the start and finish colours,
// have to appear in each preset, because particlePlist writes only the keys it finds and gives no
// warning about a missing one. A new integer setting also needs a place in the integral test
// there.
const Preset kPresets[] = {
    {"sparkle",
     {{"maxParticles", 60},
      {"duration", 0.6},
      {"angle", 90},
      {"speed", 260},
      {"speedVariance", 80},
      {"particleLifespan", 0.8},
      {"particleLifespanVariance", 0.3},
      {"gravityx", 0},
      {"gravityy", -200},
      {"sourcePositionVariancex", 30},
      {"sourcePositionVariancey", 30},
      {"startParticleSize", 36},
      {"startParticleSizeVariance", 12},
      {"finishParticleSize", 6},
      {"startColorRed", 1},
      {"startColorGreen", 0.9},
      {"startColorBlue", 0.4},
      {"startColorAlpha", 1},
      {"finishColorRed", 1},
      {"finishColorGreen", 0.5},
      {"finishColorBlue", 0.8},
      {"finishColorAlpha", 0},
      {"rotatePerSecond", 180}}},
    {"fullclean",
     {{"maxParticles", 200},
      {"duration", 1.5},
      {"angle", 90},
      {"speed", 420},
      {"speedVariance", 150},
      {"particleLifespan", 1.6},
      {"particleLifespanVariance", 0.5},
      {"gravityx", 0},
      {"gravityy", -300},
      {"sourcePositionVariancex", 280},
      {"sourcePositionVariancey", 40},
      {"startParticleSize", 40},
      {"startParticleSizeVariance", 16},
      {"finishParticleSize", 10},
      {"startColorRed", 1},
      {"startColorGreen", 0.4},
      {"startColorBlue", 0.7},
      {"startColorAlpha", 1},
      {"startColorVarianceRed", 0.4},
      {"startColorVarianceGreen", 0.4},
      {"startColorVarianceBlue", 0.4},
      {"finishColorRed", 1},
      {"finishColorGreen", 1},
      {"finishColorBlue", 0.3},
      {"finishColorAlpha", 0}}},
    {"steam",
     {{"maxParticles", 80},
      {"duration", -1},
      {"angle", 90},
      {"angleVariance", 15},
      {"speed", 160},
      {"speedVariance", 40},
      {"particleLifespan", 0.9},
      {"particleLifespanVariance", 0.2},
      {"gravityx", 0},
      {"gravityy", 40},
      {"sourcePositionVariancex", 10},
      {"sourcePositionVariancey", 4},
      {"startParticleSize", 30},
      {"startParticleSizeVariance", 8},
      {"finishParticleSize", 80},
      {"startColorRed", 1},
      {"startColorGreen", 1},
      {"startColorBlue", 1},
      {"startColorAlpha", 0.6},
      {"finishColorRed", 0.9},
      {"finishColorGreen", 0.95},
      {"finishColorBlue", 1},
      {"finishColorAlpha", 0},
      {"blendFuncDestination", 771}}},
    {"earrings",
     {{"maxParticles", 50},
      {"duration", 0.5},
      {"angle", 90},
      {"speed", 200},
      {"speedVariance", 60},
      {"particleLifespan", 0.7},
      {"particleLifespanVariance", 0.2},
      {"gravityx", 0},
      {"gravityy", 0},
      {"sourcePositionVariancex", 20},
      {"sourcePositionVariancey", 20},
      {"startParticleSize", 30},
      {"startParticleSizeVariance", 10},
      {"finishParticleSize", 4},
      {"startColorRed", 1},
      {"startColorGreen", 0.85},
      {"startColorBlue", 0.3},
      {"startColorAlpha", 1},
      {"finishColorRed", 1},
      {"finishColorGreen", 1},
      {"finishColorBlue", 1},
      {"finishColorAlpha", 0},
      {"rotatePerSecond", 360}}},
    {"success",
     {{"maxParticles", 100},
      {"duration", 0.8},
      {"angle", 90},
      {"speed", 320},
      {"speedVariance", 100},
      {"particleLifespan", 1.0},
      {"particleLifespanVariance", 0.3},
      {"gravityx", 0},
      {"gravityy", -400},
      {"sourcePositionVariancex", 60},
      {"sourcePositionVariancey", 20},
      {"startParticleSize", 32},
      {"startParticleSizeVariance", 10},
      {"finishParticleSize", 8},
      {"startColorRed", 0.4},
      {"startColorGreen", 1},
      {"startColorBlue", 0.5},
      {"startColorAlpha", 1},
      {"startColorVarianceRed", 0.5},
      {"startColorVarianceBlue", 0.5},
      {"finishColorRed", 1},
      {"finishColorGreen", 1},
      {"finishColorBlue", 0.6},
      {"finishColorAlpha", 0}}},
};

// The pointer refers to the constant table, so it stays valid for the whole run; null means that
// no preset has this name.
const Preset* findPreset(const std::string& name) {
    for (const Preset& p : kPresets)
        if (name == p.name) return &p;
    return nullptr;
}

// Turns each 3 bytes into 4 characters, with no line breaks. A last group of 1 or 2 bytes is
// filled up with zero bits and marked with = signs, so the length is always a multiple of 4, and
// empty input gives an empty string.
std::string base64(const std::vector<uint8_t>& in) {
    static const char* table = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (size_t i = 0; i < in.size(); i += 3) {
        // Packs up to three bytes into 24 bits, first byte highest, and then cuts them into four
        // 6-bit indexes. The single byte 0x4D gives n = 0x4D0000, indexes 19 and 16, and the text
        // TQ==.
        uint32_t n = uint32_t(in[i]) << 16;
        if (i + 1 < in.size()) n |= uint32_t(in[i + 1]) << 8;
        if (i + 2 < in.size()) n |= in[i + 2];
        out += table[(n >> 18) & 63];
        out += table[(n >> 12) & 63];
        // The third character needs a second input byte and the fourth needs a third one; where
        // that byte is absent, = takes the place.
        out += i + 1 < in.size() ? table[(n >> 6) & 63] : '=';
        out += i + 2 < in.size() ? table[n & 63] : '=';
    }
    return out;
}

std::string number(double v) {
    char buf[32];
    // Four fixed decimals give the same text for the same value in each run, so 0.6 becomes 0.6000
    // and -200 becomes -200.0000. Finer differences are rounded away.
    std::snprintf(buf, sizeof buf, "%.4f", v);
    return buf;
}

}  // namespace

// Lets a caller test a row's preset beforehand, since particlePlist does not report an unknown
// name.
bool knownPreset(const std::string& name) { return findPreset(name) != nullptr; }

// Compresses in one call, with the whole input and output in memory. Equal input gives equal text
// with the same zlib, so writeIfChanged can leave an unchanged particle file alone. Empty input
// still yields a gzip header and trailer, not an empty string.
std::string gzipBase64(const std::vector<uint8_t>& bytes) {
    z_stream z{};
    deflateInit2(&z, 9, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);  // +16: gzip wrapper, time stamp 0
    // deflateBound gives the largest size the compressed data can reach, and the 32 bytes are
    // extra room, so one deflate call with Z_FINISH can complete without a loop. It has to come
    // after deflateInit2, because the bound depends on those settings.
    std::vector<uint8_t> out(deflateBound(&z, bytes.size()) + 32);
    // The cast is only there because zlib declares next_in without const by default; deflate reads
    // the input and does not change it.
    z.next_in = const_cast<Bytef*>(bytes.data());
    z.avail_in = uInt(bytes.size());
    z.next_out = out.data();
    z.avail_out = uInt(out.size());
    deflate(&z, Z_FINISH);
    // The buffer was sized for the worst case, so it is cut to the bytes really produced;
    // otherwise the unused tail would be encoded too.
    out.resize(z.total_out);
    deflateEnd(&z);
    return base64(out);
}

std::string particlePlist(const ParticleRow& row, const std::vector<uint8_t>& embeddedPng) {
    std::map<std::string, double> values = kCommon;
    // Preset values replace common ones with the same key. For an unknown preset the file is still
    // built, but from the common settings alone, without a particle count or lifespan.
    if (const Preset* p = findPreset(row.preset))
        for (const auto& [k, v] : p->values) values[k] = v;
    std::string out =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
        "<plist version=\"1.0\">\n<dict>\n";
    std::map<std::string, std::string> strings;
    // an embedded texture gets a name that no file has, so loaders cannot take a file instead
    const std::string stem = row.file.substr(0, row.file.rfind('.'));
    // For a row whose file is sparkle.plist the embedded name is sparkle_embedded.png. A file name
    // without a dot is used whole, as rfind then returns npos.
    strings["textureFileName"] = row.embed ? stem + "_embedded.png" : row.texture;
    // embeddedPng matters only for rows with embed set; generateAll passes an empty vector for the
    // others, and the key is then left out.
    if (row.embed) strings["textureImageData"] = gzipBase64(embeddedPng);
    // keys in sorted order, as plist editors write them
    std::map<std::string, std::string> all;
    for (const auto& [k, v] : values) {
        // The values are all stored as double, so the key decides the written type. The blendFunc
        // prefix covers both source and destination: maxParticles 60 becomes an integer element
        // with 60, while speed 260 becomes a real element with 260.0000.
        bool integral =
            k == "maxParticles" || k == "emitterType" || k.rfind("blendFunc", 0) == 0 || k == "yCoordFlipped";
        all[k] = integral ? "<integer>" + std::to_string(int(v)) + "</integer>" : "<real>" + number(v) + "</real>";
    }
    // Names go in exactly as they are, so they have to be free of characters with a meaning in
    // XML, such as & and <.
    for (const auto& [k, v] : strings) all[k] = "<string>" + v + "</string>";
    for (const auto& [k, v] : all) out += "    <key>" + k + "</key>\n    " + v + "\n";
    out += "</dict>\n</plist>\n";
    return out;
}

// Draws a five-pointed star that touches the shorter side of the canvas. It works in plain pixels
// with y down, so it does not call designSpace.
void drawParticleStar(cairo_t* cr, const Job& job) {
    const double w = job.width(), h = job.height(), r = std::min(w, h) / 2;
    cairo_move_to(cr, w / 2, h / 2 - r);
    for (int k = 1; k < 10; ++k) {
        // Steps 36 degrees at a time from the top point, with odd steps on the inner radius. On a
        // 100 by 100 canvas r is 50: the path starts at (50, 0), k = 1 uses radius 20 and lands
        // near (61.8, 33.8), and k = 2 is a full tip near (97.6, 34.5).
        double a = -M_PI / 2 + k * M_PI / 5, rr = k % 2 ? r * 0.4 : r;
        cairo_line_to(cr, w / 2 + std::cos(a) * rr, h / 2 + std::sin(a) * rr);
    }
    cairo_close_path(cr);
    // Plain white leaves the colouring to the emitter's start and finish colours.
    setColour(cr, {1, 1, 1});
    cairo_fill(cr);
}

void drawParticleSoft(cairo_t* cr, const Job& job) {
    const double w = job.width(), h = job.height();
    // The fade runs from the centre to half the width, so it ends at all four edges only on a
    // square canvas. Beyond that radius cairo repeats the last stop, which keeps the corners fully
    // transparent.
    cairo_pattern_t* g = cairo_pattern_create_radial(w / 2, h / 2, 0, w / 2, h / 2, w / 2);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, 1);
    cairo_pattern_add_color_stop_rgba(g, 1, 1, 1, 1, 0);
    cairo_set_source(cr, g);
    cairo_paint(cr);
    // The context holds its own reference to the pattern, so this only gives up the one made here.
    cairo_pattern_destroy(g);
}

}  // namespace assetgen
