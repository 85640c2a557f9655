/*
 * Wraps the host's openUrl in a callable that succeeds only when the method is found and returns
 * true.
 */
#include "android/HostLinks.h"

namespace android {

engine::UrlOpener hostUrlOpener(HostActivity* host) {
    // The callable keeps the bare pointer, so the host must outlive it.
    return [host](const std::string& url) {
        if (!host) return false;
        const HostResult r = host->callStatic("openUrl", "(Ljava/lang/String;)Z", {url});
        const bool* opened = std::get_if<bool>(&r.value);
        return r.found && opened && *opened;
    };
}

}  // namespace android
