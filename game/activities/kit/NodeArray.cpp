#include "activities/kit/NodeArray.h"

namespace kit {

std::string indexedName(std::string_view member, int i) {
    return std::string(member) + "[" + std::to_string(i) + "]";
}

}  // namespace kit
