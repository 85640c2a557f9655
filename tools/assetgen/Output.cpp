/*
 * Saves generated bytes only where they differ from the file on disk, and builds the manifest text
 * in a fixed order so that it can be compared the same way.
 */
#include "Output.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>

namespace assetgen {

bool writeIfChanged(const std::string& path, const std::vector<uint8_t>& bytes, bool& rewritten) {
    rewritten = false;
    {
        std::ifstream in(path, std::ios::binary);
        if (in) {
            std::vector<uint8_t> old((std::istreambuf_iterator<char>(in)), {});
            // An equal file is left alone, time stamp included, and counts as success with
            // rewritten still false.
            if (old == bytes) return true;
        }
    }
    // write beside, then rename, so a reader never sees half a file
    const std::string temp = path + ".part";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        if (!out) return false;
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0) return false;
    rewritten = true;
    return true;
}

std::string manifestJson(std::vector<ManifestEntry> entries) {
    // Entries arrive in the order the threads finished; sorting makes the text the same from run
    // to run.
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.file < b.file; });
    // ordered_json keeps keys in insertion order, where the plain json type would sort them.
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const ManifestEntry& e : entries) {
        nlohmann::ordered_json item = {{"file", e.file}, {"kind", e.kind}, {"group", e.group}};
        if (e.kind == "image") item["width"] = e.width, item["height"] = e.height;
        list.push_back(item);
    }
    nlohmann::ordered_json doc = {{"format", 1}, {"count", entries.size()}, {"assets", list}};
    return doc.dump(1) + "\n";
}

}  // namespace assetgen
