#include "widget/android/SystemFonts.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <system_error>

namespace android {

namespace {

namespace fs = std::filesystem;

// Lower case without the separators that font file names drop or keep at will.
std::string squash(const std::string& name) {
    std::string out;
    for (char c : name)
        if (c != ' ' && c != '-' && c != '_') out += char(std::tolower(uint8_t(c)));
    return out;
}

bool isFontFile(const fs::path& p) {
    const std::string ext = squash(p.extension().string());
    return ext == ".ttf" || ext == ".otf" || ext == ".ttc";
}

// The font file in `folder` whose squashed stem is `wanted`, or empty. Sorted, so that the answer does not
// depend on the order the folder lists its files in.
fs::path findInFolder(const std::string& folder, const std::string& wanted) {
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    if (ec) return {};
    std::vector<fs::path> hits;
    for (const fs::directory_entry& e : it) {
        const fs::path& p = e.path();
        if (isFontFile(p) && squash(p.stem().string()) == wanted && e.is_regular_file(ec)) hits.push_back(p);
    }
    if (hits.empty()) return {};
    return *std::min_element(hits.begin(), hits.end());
}

fs::path findAnywhere(const std::vector<std::string>& folders, const std::string& wanted) {
    for (const std::string& folder : folders)
        if (fs::path p = findInFolder(folder, wanted); !p.empty()) return p;
    return {};
}

}  // namespace

const std::vector<std::string>& systemFontFolders() {
    static const std::vector<std::string> folders = {"/system/fonts", "/product/fonts"};
    return folders;
}

std::string findFontIn(const std::vector<std::string>& folders, const std::string& family, bool* substituted,
                       std::string* usedFamily) {
    static const char* const kDefaults[] = {"Roboto-Regular", "DroidSans", "NotoSans-Regular"};
    bool fallback = false;
    fs::path found = squash(family).empty() ? fs::path() : findAnywhere(folders, squash(family));
    for (const char* face : kDefaults) {
        if (!found.empty()) break;
        found = findAnywhere(folders, squash(face));
        fallback = true;
    }
    if (substituted) *substituted = !found.empty() && fallback;
    if (usedFamily) *usedFamily = found.stem().string();
    return found.string();
}

}  // namespace android
