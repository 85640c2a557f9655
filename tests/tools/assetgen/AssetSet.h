#pragma once
// The generated asset folder as the tests see it: the manifest, file bytes and decoded images.
#include <nlohmann/json.hpp>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "render/ImageDecode.h"
#include "render/Texture.h"

namespace assettest {

struct Entry {
    std::string kind, group;
    int width = 0, height = 0;
};

inline std::string assetDir() { return BRIDE_ASSET_DIR; }

inline std::optional<std::vector<uint8_t>> readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// file name -> entry, from DIR/manifest.json (empty when it is missing or broken)
inline std::map<std::string, Entry> loadManifest(const std::string& dir = assetDir()) {
    std::map<std::string, Entry> out;
    std::ifstream in(dir + "/manifest.json");
    if (!in) return out;
    nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    if (doc.is_discarded()) return out;
    for (const auto& a : doc["assets"])
        out[a.value("file", "")] = {a.value("kind", ""), a.value("group", ""), a.value("width", 0),
                                    a.value("height", 0)};
    return out;
}

inline engine::Image loadImage(const std::string& file) {
    engine::Image image;
    if (auto bytes = readBytes(assetDir() + "/" + file)) engine::decodeImage(*bytes, image);
    return image;
}

// Alpha of the pixel under a design point (y up) for an image centred on design point `centre`.
inline int alphaAt(const engine::Image& image, double cx, double cy, double x, double y) {
    const int px = int(x - cx + image.width / 2.0), py = int(image.height / 2.0 - (y - cy));
    if (px < 0 || py < 0 || px >= image.width || py >= image.height) return -1;
    return image.rgba[(size_t(py) * image.width + px) * 4 + 3];
}

// Expands "name_%d_%d.png" for every value of up to two ranges.
inline std::vector<std::string> expand(const std::string& pattern, int from, int to, int from2 = 0, int to2 = 0) {
    std::vector<std::string> out;
    for (int i = from; i <= to; ++i)
        for (int j = from2; j <= to2; ++j) {
            std::string name;
            int used = 0;
            for (size_t k = 0; k < pattern.size(); ++k)
                if (pattern.compare(k, 2, "%d") == 0)
                    name += std::to_string(used++ ? j : i), ++k;
                else
                    name += pattern[k];
            out.push_back(name);
        }
    return out;
}

}  // namespace assettest
