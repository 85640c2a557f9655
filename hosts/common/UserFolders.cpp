/*
 * Finds the folder for saved pictures and cuts an asked name down to a bare file name. The folder
 * lookup goes from the environment to the user-dirs.dirs file to the home folder, and the first
 * usable answer wins. Either result can be empty, so callers must test for that before they build
 * a path.
 */
#include "common/UserFolders.h"

#include <cstdlib>
#include <fstream>

namespace desktop {
namespace {

std::string env(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

// The value of XDG_PICTURES_DIR="..." in a user-dirs.dirs file, with $HOME expanded; "" when absent.
std::string fromUserDirs(const std::string& file, const std::string& home) {
    std::ifstream in(file);
    std::string line;
    const std::string key = "XDG_PICTURES_DIR=";
    while (std::getline(in, line)) {
        if (line.rfind(key, 0) != 0) continue;
        std::string value = line.substr(key.size());
        // The size test also turns away a lone quote, which is both front and back and would make
        // size() - 2 wrap round.
        if (value.size() < 2 || value.front() != '"' || value.back() != '"') return "";
        value = value.substr(1, value.size() - 2);
        if (value.rfind("$HOME", 0) == 0) value = home + value.substr(5);
        // Only absolute folders: a relative one would land wherever the game was started.
        return value.rfind('/', 0) == 0 ? value : "";
    }
    return "";
}

}  // namespace

std::string picturesFolder() {
    if (const std::string direct = env("XDG_PICTURES_DIR"); direct.rfind('/', 0) == 0) return direct;
    const std::string home = env("HOME");
    std::string config = env("XDG_CONFIG_HOME");
    if (config.empty() && !home.empty()) config = home + "/.config";
    if (!config.empty())
        if (std::string named = fromUserDirs(config + "/user-dirs.dirs", home); !named.empty()) return named;
    return home.empty() ? "" : home + "/Pictures";
}

std::string pictureFileName(const std::string& asked) {
    const size_t slash = asked.find_last_of('/');
    std::string name = slash == std::string::npos ? asked : asked.substr(slash + 1);
    if (name == "." || name == "..") return "";
    // Unsigned, so that UTF-8 bytes from 0x80 up do not turn negative and pass for control
    // characters.
    for (unsigned char c : name)
        if (c < 0x20) return "";
    return name;
}

}  // namespace desktop
