#pragma once
// One native callback the host calls by name. Each floor that answers the host keeps its own rows next to
// what they call; the app's table (app/HostCallbacks.h) looks names up across them.
#include <functional>
#include <string>
#include <vector>

struct HostCallbackRow {
    const char* name;
    int arity;                                             // how many numeric arguments it takes
    std::function<void(const std::vector<double>&)> work;  // applied on the main thread
    std::string (*answer)() = nullptr;                     // callbacks that return a string to the host
};

// The bridge's own: the host's sound switch around an ad.
const std::vector<HostCallbackRow>& bridgeCallbacks();
