#pragma once
// The monkey: random touches, back keys and host callbacks across the whole game, with the checks of
// MonkeyChecks after every frame, and a replay file (a driver script) of everything it did.
#include <sys/types.h>

#include <cstdint>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "sim/SimDriver.h"
#include "sim/SimSession.h"

namespace sim {

// Runs the checks after every frame the driver runs; notes the frames spent in each scene class.
class FrameChecker {
public:
    // Attaches to the driver and checks the state as it is now (after the start sequence). The session
    // must have been started with the store watched (SimOptions::check).
    FrameChecker(SimSession& session, SimDriver& driver);
    // The first failure seen ("" while none).
    const std::string& failure() const { return failure_; }
    const std::map<std::string, int64_t>& sceneFrames() const { return sceneFrames_; }
    // {CLASS: frames, ...}
    nlohmann::json scenesJson() const;
    // Checks the whole store (the frame checks see only the keys written since the last frame).
    void checkWholeStore();

private:
    void afterFrame();
    void fail(const std::string& what);

    SimSession& session_;
    std::string failure_;
    std::map<std::string, int64_t> sceneFrames_;
    std::vector<std::string> knownClasses_;
    pid_t owner_;  // a forked copy (Liveness.h) reports no failure of these checks: it skips them
};

// A hash of a dump as a hex string (FNV-1a, 64 bits), leaving out what happened since the previous
// dump (host calls, sound effects, opened links): the same state gives the same hash.
std::string stateHash(nlohmann::json dump);
// The same hash of a dump already written as text.
std::string hashText(const std::string& text);

// `bride-sim --monkey N`: plays N random events on a fresh game, writes the replay to `replayName`
// (kept), or when that is empty to a new file in the temporary folder (kept when the run fails), prints
// one JSON line; returns the exit status. A replay that could not be written whole fails the run. With
// `liveness` K > 0 the finisher runs from the monkey's state (Liveness.h) every K events in an activity
// and after every event there that lifts a finger. The `prefix` lines (a script, already parsed once) are
// played first, under the same checks, and begin the replay.
int runMonkey(SimSession& session, int64_t events, uint32_t seed, const std::string& replayName, std::ostream& out,
              int64_t liveness = 0, const std::vector<std::string>& prefix = {});

}  // namespace sim
