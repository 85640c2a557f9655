#pragma once
// One line of a driver script, parsed into a command (or an error naming what is wrong).
#include <cstdint>
#include <istream>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "bridge/HostActivity.h"
#include "core/Math.h"

namespace sim {

enum class Op {
    Nothing,
    Wait,
    Frames,
    Down,
    Move,
    Up,
    Tap,
    Drag,
    Back,
    Background,
    Foreground,
    Host,
    HostSet,
    Store,
    Dump,
    Shot,
    Stats
};

struct Command {
    Op op = Op::Nothing;    // Nothing: a blank or comment line
    int64_t count = 0;      // frames to advance (wait, frames) or moves of a drag
    engine::Vec2 from, to;  // touch points; `from` alone for down/move/up/tap
    std::string name;       // host callback, hostset method, store key or shot file
    std::string answer;     // hostset: "true", "false" or "missing"
    HostArgs args;          // host callback arguments
    nlohmann::json value;   // store value (bool, integer, float or string)
};

struct ParsedLine {
    std::optional<Command> command;  // empty when the line is malformed
    std::string error;               // what is wrong with it
};

// Longest script line read; a longer one is an error, and is not read whole.
inline constexpr size_t kMaxLineBytes = 64 * 1024;
// Most frames one line may advance (wait, frames, the moves of a drag): an hour of game time.
inline constexpr int64_t kMaxLineFrames = 60 * 60 * 60;

enum class LineRead { Line, End, TooLong, Failed };
// Reads the next line (without its newline) of at most kMaxLineBytes. Failed: a read error (the
// stream is bad, errno says why); End: nothing more.
LineRead readScriptLine(std::istream& in, std::string& line);

// A token for a message: in single quotes, cut short when long, escaped.
std::string shown(const std::string& token);

// Parses one script line; `#` outside a quoted string starts a comment.
ParsedLine parseScriptLine(const std::string& line);

// A host-callback argument: true/false, an int when integral and in range, another number as a double,
// anything else as a word.
HostValue parseHostArgument(const std::string& word);

}  // namespace sim
