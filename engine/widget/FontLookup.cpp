/*
 * Turns a font family name into a font file path through fontconfig, remembering each answer,
 * failures included, for the life of the process.
 */
#include "widget/FontLookup.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <map>

namespace engine {
namespace {

// Compares without regard to ASCII case; names of different length are unequal. The cast matters
// because `tolower` is undefined for negative `char` values.
bool sameName(const std::string& a, const std::string& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char x, char y) { return std::tolower(uint8_t(x)) == std::tolower(uint8_t(y)); });
}

struct FontMatch {
    std::string file, family;
};

FontMatch matchFont(const std::string& family) {
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config) return {};
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    // Both substitutions must come before the match: they apply the configured aliases and fill in
    // the defaults that fontconfig compares by.
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config, pattern, &result);
    std::string file, matchedFamily;
    if (match) {
        FcChar8* value = nullptr;
        // The returned string belongs to `match`, so it is copied before the pattern is destroyed.
        if (FcPatternGetString(match, FC_FILE, 0, &value) == FcResultMatch) file = reinterpret_cast<char*>(value);
        if (FcPatternGetString(match, FC_FAMILY, 0, &value) == FcResultMatch)
            matchedFamily = reinterpret_cast<char*>(value);
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    FcConfigDestroy(config);
    return {file, matchedFamily};
}

}  // namespace

std::string findFontFile(const std::string& family, bool* substituted, std::string* usedFamily) {
    // Loading the font configuration takes a while; names are looked up once per process.
    static std::map<std::string, FontMatch> known;
    auto it = known.find(family);
    if (it == known.end()) it = known.emplace(family, matchFont(family)).first;
    const FontMatch& m = it->second;
    // Fontconfig returns its closest font, not necessarily the one named: asking for "Sans" and
    // getting "DejaVu Sans" counts as substituted. With no file found this is false, so callers
    // must check the returned path for empty.
    if (substituted) *substituted = !m.file.empty() && !sameName(m.family, family);
    if (usedFamily) *usedFamily = m.family;
    return m.file;
}

}  // namespace engine
