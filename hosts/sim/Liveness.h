#pragma once
// Liveness: whether the running activity can still be finished from here. The finisher plays on in a forked
// copy of the process (its store diverted into memory), so the run that asked goes on exactly as before.
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "sim/Finisher.h"
#include "sim/SimDriver.h"
#include "sim/SimSession.h"

namespace sim {

struct LivenessCheck {
    bool ran = false;      // false when the copy could not be made (the result then says nothing)
    bool crashed = false;  // the copy died playing on: the crash is on its stderr
    std::string hang;      // set when the copy outlived the wall-clock bound and was killed: what it was doing
    FinishResult result;
    double playSeconds = 0;         // wall time the copy spent playing (the rest of a check is the fork and the exit)
    std::vector<std::string> path;  // the signatures of the states it played through, the first included
};

// What a check's answer may depend on, without what only moves or runs down on its own (positions, actions
// under way): the scene, its plain state, touch delivery, and each named node's visibility,
// tag, opacity and image.
std::string livenessSignature();

// How long a check may take in wall time before its copy is killed (BRIDE_LIVENESS_WALL_SECONDS, else
// 120 s: a check's play of at most 300 game seconds takes well under ten in the sanitizer build).
double livenessWallLimit();

// Runs the finisher from the current state in a forked copy and waits for its answer, at most
// livenessWallLimit(). A copy that comes to a state whose signature is in `finishable` stops there,
// finished: that state was played to its end before.
LivenessCheck checkLiveness(SimSession& session, SimDriver& driver, const std::set<std::string>& finishable);

}  // namespace sim
