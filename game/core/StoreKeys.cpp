/*
 * Builds numbered settings keys from the printf patterns in the header; levelLock(3) gives
 * "Level_Lock_3".
 */
#include "core/StoreKeys.h"

#include <cstdio>

namespace keys {

namespace {

// A pattern with a single %d ignores `b`; text beyond 63 characters is cut.
std::string format(const char* pattern, int a, int b = 0) {
    char buf[64];
    std::snprintf(buf, sizeof buf, pattern, a, b);
    return buf;
}

}  // namespace

std::string levelLock(int level) { return format(kLevelLockFormat, level); }

std::string itemLock(const char* itemFormat, int category, int number) { return format(itemFormat, category, number); }

std::string sequenceName(const SequenceKeys& sequence, int position) { return format(sequence.name, position); }

}  // namespace keys
