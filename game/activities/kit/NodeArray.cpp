/*
 * Formats indexed node names and numbered file names.
 */
#include "activities/kit/NodeArray.h"

#include <cstdio>

namespace kit {

std::string indexedName(std::string_view member, int i) { return std::string(member) + "[" + std::to_string(i) + "]"; }

// Nests the one-index form: "item_Thumbs[2]" becomes the member for [0].
std::string indexedName(std::string_view member, int i, int j) { return indexedName(indexedName(member, i), j); }

std::string numbered(const char* pattern, int a) {
    char file[96];
    // At most 95 characters fit before the terminator; longer names are cut.
    std::snprintf(file, sizeof file, pattern, a);
    return file;
}

std::string numbered(const char* pattern, int a, int b) {
    char file[96];
    std::snprintf(file, sizeof file, pattern, a, b);
    return file;
}

}  // namespace kit
