#pragma once
// Fonts on a phone: the files in the system's font folders, named after their family ("Arial Rounded MT
// Bold" -> ArialRoundedMTBold.ttf). There is no font configuration to ask, so the name is matched to the
// file name, and a family that is not there falls back to the system's default face.
#include <string>
#include <vector>

namespace android {

// Where a phone keeps its fonts.
const std::vector<std::string>& systemFontFolders();

// The file for `family` in the first of `folders` that has one: a .ttf, .otf or .ttc whose name, less its
// extension, equals the family with spaces, '-' and '_' dropped, ignoring case. Otherwise the first default
// face found (Roboto, Droid Sans, Noto Sans) with `substituted` set. `usedFamily` gets the file's name less
// its extension. Empty when none is found.
std::string findFontIn(const std::vector<std::string>& folders, const std::string& family, bool* substituted,
                       std::string* usedFamily);

}  // namespace android
