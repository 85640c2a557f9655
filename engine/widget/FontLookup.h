#pragma once
// Finds the font file for a system font name. Declared here and defined by one font look-up target
// (fontconfig on the desktop), so that a phone build can link its own in its place.
#include <string>

namespace engine {

// The font file fontconfig picks for a family name. When the family is not installed the closest
// installed font is used and `substituted` is set. Empty when fontconfig finds nothing at all.
std::string findFontFile(const std::string& family, bool* substituted = nullptr, std::string* usedFamily = nullptr);

}  // namespace engine
