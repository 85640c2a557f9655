#pragma once
// Scripted input for the window program, so that it can be played without a person (tests, demos):
// lines `FRAME click X Y` (window units, origin top-left), `FRAME key NAME` (back, f8, f12, enter) and
// `FRAME resize WIDTH HEIGHT` (the window, as a person dragging its corner would), carried out through SDL
// when the frame count reaches FRAME. `#` starts a comment. A bride-sim script (a file ending in ".sim")
// plays too: its touches, taps, drags and back keys land on the frames the driver would give them.
#include <algorithm>
#include <cstdint>
#include <istream>
#include <string>
#include <vector>

namespace desktop {

struct InputStep {
    enum Kind { Click, Key, Resize, Down, Move, Up, Drag } kind = Click;
    int64_t frame = 0;
    int x = 0, y = 0;                // Click: the point; Resize: the new width and height
    int key = 0;                     // Key: an SDL key code
    float designX = 0, designY = 0;  // Down, Move, Up, Drag: a finger at a design point (origin bottom-left)
    // Drag: down at the frame, `moves` moves a frame apart ending at the `to` point, up the frame after.
    // Played out as it goes, so that a long drag costs no more than its line.
    float toX = 0, toY = 0;
    int64_t moves = 0;
};

struct ParsedInput {
    std::vector<InputStep> steps;  // in frame order
    std::string error;             // "line N: ..." when a line is malformed (then no steps)
    bool unreadable = false;       // the error is the file's, not a line's
};

// The longest input file read: far more lines than any session needs.
inline constexpr size_t kMaxInputFileBytes = 8u << 20;

// Reads and parses an input file of either kind (by its name): a regular file of at most
// kMaxInputFileBytes, lines of at most the driver's line length.
ParsedInput loadInputFile(const std::string& file);

ParsedInput parseInputScript(std::istream& in);
// The same steps from a bride-sim script. Lines that only look (dump, shot, stats) are passed over; lines
// the window cannot play (host callbacks, store writes, background) are an error.
ParsedInput parseSimScript(std::istream& in);
// Either of the two, by the file name.
bool isSimScript(const std::string& file);

// Plays the steps in order as SDL events.
class InputPlayer {
public:
    explicit InputPlayer(std::vector<InputStep> steps) : steps_(std::move(steps)) {}
    // Pushes every step due at `frame` into SDL's event queue.
    void pushDue(int64_t frame);
    // How many frames may run after `frame` before the next step is due (-1: no step left), so that a
    // slow machine catching up never runs past a step.
    int64_t framesBeforeNext(int64_t frame) const {
        return next_ < steps_.size() ? std::max<int64_t>(1, steps_[next_].frame + dragAt_ - frame) : -1;
    }

private:
    std::vector<InputStep> steps_;
    size_t next_ = 0;
    int64_t dragAt_ = 0;  // of the drag at next_: the touch events already pushed
};

}  // namespace desktop
