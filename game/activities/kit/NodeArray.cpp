#include "activities/kit/NodeArray.h"

namespace kit {

std::string indexedName(std::string_view member, int i) {
    return std::string(member) + "[" + std::to_string(i) + "]";
}

std::string indexedName(std::string_view member, int i, int j) { return indexedName(indexedName(member, i), j); }

}  // namespace kit
