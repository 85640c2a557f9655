#pragma once
// The ad half of the host's native callbacks: banner, interstitial and rewarded-video events, and the
// networks' identifiers.
#include <vector>

#include "bridge/HostCallbackRow.h"

const std::vector<HostCallbackRow>& adCallbacks();
