#pragma once
// The phone's host activity as the game sees it: static methods called by name and JNI-style signature.
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

using HostValue = std::variant<std::monostate, bool, int32_t, double, std::string>;
using HostArgs = std::vector<HostValue>;

struct HostResult {
    bool found = false;  // the host has the method
    HostValue value;     // what it returned (monostate for "V")
};

class HostActivity {
public:
    virtual ~HostActivity() = default;
    // Calls a static method, e.g. ("NetworkisConnected", "()Z", {}). Looked up at the moment of the call.
    virtual HostResult callStatic(const std::string& method, const std::string& signature, const HostArgs& args) = 0;
};

// The host the game talks to (set by the host program; null means no host: every method is missing).
void setHostActivity(HostActivity* host);
HostActivity* hostActivity();
