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

namespace {

// Whether `path` is `folder` or lies inside it (both canonical).
bool isInside(const fs::path& path, const fs::path& folder) {
    auto p = path.begin();
    for (auto f = folder.begin(); f != folder.end(); ++f, ++p)
        if (p == path.end() || *p != *f) return false;
    return true;
}

}  // namespace

std::optional<std::string> Files::find(const std::string& name) const {
    if (name.empty()) return std::nullopt;
    const fs::path given(name);
    std::error_code ec;
    // Absolute names (pictures the game saved itself) are taken as they are.
    if (given.is_absolute()) {
        if (!fs::is_regular_file(given, ec)) return std::nullopt;
        return given.string();
    }
    // A relative name stays under the root once resolved: no "..", and no link inside the folder that
    // leads out of it.
    const fs::path root = fs::canonical(root_.empty() ? fs::path(".") : fs::path(root_), ec);
    if (ec) return std::nullopt;
    const fs::path path = fs::canonical(root / given, ec);
    if (ec || !isInside(path, root) || !fs::is_regular_file(path, ec)) return std::nullopt;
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
