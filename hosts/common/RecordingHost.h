#pragma once
// A host activity that records every call. By default every method exists, booleans answer true
// and "NetworkisConnected" answers true; any method can be given another answer or removed.
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "bridge/HostActivity.h"

class RecordingHost : public HostActivity {
public:
    struct Call {
        std::string name;
        std::string signature;
        HostArgs args;
    };

    HostResult callStatic(const std::string& method, const std::string& signature, const HostArgs& args) override;

    // What a boolean method answers from now on.
    void setAnswer(const std::string& method, bool value);
    // The method no longer exists.
    void removeMethod(const std::string& method);
    // Back to the default answer.
    void restoreMethod(const std::string& method);

    // Calls since the last takeCalls(), in order.
    std::vector<Call> takeCalls();
    std::vector<Call> calls() const;
    // How many times `method` was called (since construction).
    int count(const std::string& method) const;

private:
    mutable std::mutex mutex_;
    std::vector<Call> pending_;
    std::map<std::string, int> counts_;
    std::map<std::string, bool> answers_;
    std::map<std::string, bool> missing_;
};
