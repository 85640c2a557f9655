#pragma once
// The finisher: from wherever an activity stands, plays on by touches alone (never the back key) until
// the activity is finished and the level screen is back, or a bound of game time passes. What to touch
// next is the running activity's own answer (ActivityFrame::nextPlay); the finisher only plays it.
#include <cstdint>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "sim/SimDriver.h"

namespace sim {

inline constexpr double kFinishLimitSeconds = 300;

enum class FinishEnd {
    Finished,    // the level screen is back through the activity's own way out
    Stuck,       // the bound passed with the activity still running: a soft-lock
    Left,        // another way out, already under way when it began, left the activity
    NoActivity,  // no activity was running when the finisher began
};

struct FinishResult {
    FinishEnd end = FinishEnd::NoActivity;
    std::string scene;    // the activity it began in
    double seconds = 0;   // game time it played
    int64_t touches = 0;  // fingers put down (a tap or a stroke each)
    std::string stuckIn;  // where it ended when not finished: the scene, its step or state
};

// `provenHere`, when given, is asked before each gesture: true ends the play as finished from there.
FinishResult runFinisher(SimDriver& driver, double limitSeconds = kFinishLimitSeconds,
                         const std::function<bool()>& provenHere = {});
// True while the running scene is an activity.
bool activityRunning();

// {"finish": true|false, "scene": CLASS, "seconds": S, "touches": N}
nlohmann::json finishJson(const FinishResult& r);

}  // namespace sim
