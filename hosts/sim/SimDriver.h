#pragma once
// Carries out script commands against the running game and prints their JSON lines.
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "event/Touch.h"
#include "sim/ExitStatus.h"
#include "common/ScriptLine.h"
#include "sim/SimSession.h"

namespace sim {

struct Outcome {
    int status = kExitOk;
    std::string message;  // what went wrong, when status is not kExitOk
};

class SimDriver {
public:
    SimDriver(SimSession& session, std::ostream& out) : session_(session), out_(out) {}
    // Carries out one command; every JSON line is flushed before this returns.
    Outcome execute(const Command& command);
    // Called after every frame the script runs (the contact sheet looks there, a benchmark renders, the
    // monkey's checks run); hooks run in the order they were added.
    void afterEachFrame(std::function<void()> hook) { afterFrame_.push_back(std::move(hook)); }
    // At the end of the input: a last try at store writes the file could not take yet; failed when some
    // could not be made at all.
    Outcome finish();

private:
    void advance(int64_t frames);

    void touch(engine::TouchPhase phase, engine::Vec2 at);
    Outcome callHost(const Command& c);
    Outcome setHostAnswer(const Command& c);
    Outcome writeStore(const Command& c);
    Outcome shot(const std::string& file);
    Outcome stats();
    void print(const nlohmann::json& line);

    SimSession& session_;
    std::ostream& out_;
    std::vector<std::function<void()>> afterFrame_;
};

}  // namespace sim
