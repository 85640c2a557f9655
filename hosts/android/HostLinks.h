#pragma once
// Links on the phone: the host activity's openUrl opens them in the browser or the store app.
#include "bridge/HostActivity.h"
#include "platform/OpenUrl.h"

namespace android {

// The engine's link opener over `host`: what the host answers is what opening the link reports; a host
// without the method opens nothing.
engine::UrlOpener hostUrlOpener(HostActivity* host);

}  // namespace android
