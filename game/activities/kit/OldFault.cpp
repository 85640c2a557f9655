/*
 * Answers by comparing the name with an environment variable read once, at the first call, in
 * switch builds.
 */
#include "activities/kit/OldFault.h"

#include <cstdlib>
#include <cstring>

namespace kit {

bool oldFault(const char* name) {
#ifdef BRIDE_FAULT_SWITCH
    static const char* const wanted = std::getenv("BRIDE_OLD_FAULT");
    return wanted && std::strcmp(wanted, name) == 0;
#else
    (void)name;
    return false;
#endif
}

}  // namespace kit
