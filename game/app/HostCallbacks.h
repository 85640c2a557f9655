#pragma once
// The native callbacks a host calls (audio switches, ad events, identifiers), by name, across the
// bridge's rows and the ad network's.
// Each may be called from any thread: it posts its work to the main-thread queue.
#include <string>
#include <vector>

#include "bridge/HostActivity.h"

// Calls the callback `name` as the host would; false when there is no such callback or the
// arguments do not fit it.
bool invokeHostCallback(const std::string& name, const HostArgs& args);
// The same, and gives what the callback answers (a string for the identifier and analytics callbacks,
// monostate for the others).
bool invokeHostCallback(const std::string& name, const HostArgs& args, HostValue& result);
// Every callback name, sorted.
std::vector<std::string> hostCallbackNames();
