// The phone's font look-up for the engine's labels (in place of fontconfig on the desktop).
#include "widget/FontLookup.h"

#include <map>
#include <mutex>

#include "widget/android/SystemFonts.h"

namespace engine {

std::string findFontFile(const std::string& family, bool* substituted, std::string* usedFamily) {
    struct Found {
        std::string file, family;
        bool substituted = false;
    };
    // A font folder does not change while the game runs; each name is looked up once.
    static std::mutex mutex;
    static std::map<std::string, Found> known;
    std::lock_guard<std::mutex> lock(mutex);
    auto it = known.find(family);
    if (it == known.end()) {
        Found f;
        f.file = android::findFontIn(android::systemFontFolders(), family, &f.substituted, &f.family);
        it = known.emplace(family, std::move(f)).first;
    }
    if (substituted) *substituted = it->second.substituted;
    if (usedFamily) *usedFamily = it->second.family;
    return it->second.file;
}

}  // namespace engine
