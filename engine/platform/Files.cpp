#include "platform/Files.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/Log.h"

namespace engine {

namespace fs = std::filesystem;

bool Files::setAssetRoot(const std::string& folder) {
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) {
        log("assets: \"%s\" is not a folder", folder.c_str());
        return false;
    }
    root_ = folder;
    return true;
}

std::optional<std::string> Files::find(const std::string& name) const {
    if (name.empty()) return std::nullopt;
    fs::path path(name);
    // Absolute names (pictures the game saved itself) are taken as they are.
    if (path.is_relative() && !root_.empty()) path = fs::path(root_) / path;
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return std::nullopt;
    return path.string();
}

std::optional<std::vector<uint8_t>> Files::read(const std::string& name) const {
    auto path = find(name);
    if (!path) return std::nullopt;
    std::ifstream in(*path, std::ios::binary);
    if (!in) return std::nullopt;
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return bytes;
}

void Files::reportBadAsset(const std::string& name, const std::string& why) {
    std::string line = "asset \"" + name + "\": " + why;
    logLine(line);
    if (strict_) errors_.push_back(line);
}

}  // namespace engine
