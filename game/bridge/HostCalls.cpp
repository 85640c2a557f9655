/*
 * Forwards named calls to the current host; without one they do nothing or give false.
 */
#include "bridge/HostCalls.h"

void callHostVoid(const std::string& method, const char* signature, const HostArgs& args) {
    if (HostActivity* host = hostActivity()) host->callStatic(method, signature, args);
}

bool callHostBool(const std::string& method) {
    HostActivity* host = hostActivity();
    if (!host) return false;
    const HostResult r = host->callStatic(method, kSigBool, {});
    // Null for a value of another type, such as int 1.
    const bool* answer = std::get_if<bool>(&r.value);
    return r.found && answer && *answer;
}
