#pragma once
// Carries out script commands against the running game and prints their JSON lines.
#include <ostream>
#include <string>

#include "event/Touch.h"
#include "sim/ContactSheet.h"
#include "sim/ExitStatus.h"
#include "sim/ScriptLine.h"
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
    // From now on a frame goes to `sheet` whenever the scene or its step changes (the current one first).
    void watch(ContactSheet* sheet);

private:
    void advance(int64_t frames);
    void noteFrame();
    // Renders the screen and reads it back (RGBA, bottom row first); false when it cannot.
    bool readFrame(std::vector<uint8_t>& pixels);
    void touch(engine::TouchPhase phase, engine::Vec2 at);
    Outcome callHost(const Command& c);
    Outcome setHostAnswer(const Command& c);
    Outcome writeStore(const Command& c);
    Outcome shot(const std::string& file);
    Outcome stats();
    void print(const nlohmann::json& line);

    SimSession& session_;
    std::ostream& out_;
    ContactSheet* sheet_ = nullptr;
};

}  // namespace sim
