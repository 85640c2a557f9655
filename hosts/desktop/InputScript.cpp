/*
 * Parses two kinds of input script into one list of steps in frame order, and plays that list by
 * pushing SDL events. Both parsers stop at the first bad line and return its number with no steps,
 * so half a script is never played. The player keeps its place in the list and, inside a drag, the
 * count of touch events already sent. Played input goes through SDL's queue, so the window's own
 * event handling, with its filters and observers, treats it like a person's. Steps must therefore
 * be pushed before the window pumps its events for that frame.
 */
#include "desktop/InputScript.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <sstream>

#include "desktop/DesktopOptions.h"
#include "desktop/ViewFit.h"
#include "platform/Files.h"
#include "scene/Director.h"
#include "common/ScriptLine.h"

namespace desktop {
namespace {

struct KeyName {
    const char* name;
    SDL_Keycode code;
};
constexpr KeyName kKeys[] = {
    {"back", SDLK_ESCAPE},
    {"f8", SDLK_F8},
    {"f12", SDLK_F12},
    {"enter", SDLK_RETURN},
};

// Pushes the press and the release together, so both are handled in the same pump. The zeroed
// event leaves the repeat flag clear, which the window needs to accept the key.
void pushKey(SDL_Keycode code) {
    for (const Uint32 type : {Uint32(SDL_KEYDOWN), Uint32(SDL_KEYUP)}) {
        SDL_Event e{};
        e.type = type;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = code;
        SDL_PushEvent(&e);
    }
}

void pushClick(int x, int y) {
    for (const Uint32 type : {Uint32(SDL_MOUSEBUTTONDOWN), Uint32(SDL_MOUSEBUTTONUP)}) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = x;
        e.button.y = y;
        SDL_PushEvent(&e);
    }
}

// A finger event at a design point, as the mouse would give it in the window as it is now.
void pushFinger(InputStep::Kind kind, float designX, float designY) {
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    // Without a current window there is nothing to map the point to, and the event is dropped.
    if (!window) return;
    int ww = 1, wh = 1, pw = 1, ph = 1;
    SDL_GetWindowSize(window, &ww, &wh);
    SDL_GL_GetDrawableSize(window, &pw, &ph);
    // Mapped when the event is pushed, not when the script is parsed, so a resize in the middle of
    // a session still leaves the finger on the same design point.
    const engine::Vec2 at = designToWindow({designX, designY}, {float(ww), float(wh)}, {float(pw), float(ph)},
                                           engine::Director::get().designSize());
    SDL_Event e{};
    if (kind == InputStep::Move) {
        e.type = SDL_MOUSEMOTION;
        e.motion.state = SDL_BUTTON_LMASK;
        e.motion.x = int(std::lround(at.x));
        e.motion.y = int(std::lround(at.y));
    } else {
        e.type = kind == InputStep::Down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = kind == InputStep::Down ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = int(std::lround(at.x));
        e.button.y = int(std::lround(at.y));
    }
    SDL_PushEvent(&e);
}

// Reads line `number` as the driver does (at most its line length); "" when read or at the end (then
// `in` is false), else what is wrong.
std::string readLine(std::istream& in, std::string& line, int number) {
    const sim::LineRead read = sim::readScriptLine(in, line);
    if (read == sim::LineRead::TooLong)
        return "line " + std::to_string(number) + ": the line is longer than " + std::to_string(sim::kMaxLineBytes) +
               " bytes";
    // Marks the end by failing the stream, which is what the parsers' loops test. End-of-file
    // alone would not do, as `!in` looks only at the fail and bad bits.
    if (read != sim::LineRead::Line) in.setstate(std::ios::failbit);
    return "";
}

// Touch event `at` (0: down, 1..moves: the moves, moves + 1: up) of a drag.
void pushDragEvent(const InputStep& s, int64_t at) {
    const engine::Vec2 from{s.designX, s.designY}, to{s.toX, s.toY};
    if (at == 0) return pushFinger(InputStep::Down, from.x, from.y);
    if (at > s.moves) return pushFinger(InputStep::Up, to.x, to.y);
    // From x 100 to 300 with 4 moves, events 1 to 4 land on 150, 200, 250 and 300, and event 5 is
    // the release. The last move uses the end point itself, so no rounding is left over. With no
    // moves, event 1 is already the release and the division is never reached.
    const engine::Vec2 p = at == s.moves ? to : from + (to - from) * (float(at) / float(s.moves));
    pushFinger(InputStep::Move, p.x, p.y);
}

InputStep finger(InputStep::Kind kind, int64_t frame, engine::Vec2 at) {
    InputStep s;
    s.kind = kind;
    s.frame = frame;
    s.designX = at.x;
    s.designY = at.y;
    return s;
}

}  // namespace

// The ending is compared with its case, and a name that is nothing but ".sim" does not count.
bool isSimScript(const std::string& file) { return file.size() > 4 && file.compare(file.size() - 4, 4, ".sim") == 0; }

// Keeps a running frame count in place of the driver: waiting commands advance it, and each touch
// is stamped with its value at that line. After a wait of 10 frames, a tap goes down at 10 and up
// at 11, and the next command starts at 12.
ParsedInput parseSimScript(std::istream& in) {
    ParsedInput out;
    int64_t frame = 0;  // frames the driver would have run before the line
    std::string line;
    for (int number = 1;; ++number) {
        if (std::string error = readLine(in, line, number); !error.empty()) return {{}, error};
        if (!in) break;
        const sim::ParsedLine parsed = sim::parseScriptLine(line);
        if (!parsed.command) return {{}, "line " + std::to_string(number) + ": " + parsed.error};
        const sim::Command& c = *parsed.command;
        auto& steps = out.steps;
        switch (c.op) {
            // These take no frame, so the touches after them keep their timing.
            case sim::Op::Nothing:
            case sim::Op::Dump:
            case sim::Op::Shot:
            case sim::Op::Stats:
                break;
            case sim::Op::Wait:
            case sim::Op::Frames:
                frame += c.count;
                break;
            case sim::Op::Down:
                steps.push_back(finger(InputStep::Down, frame, c.from));
                break;
            case sim::Op::Move:
                steps.push_back(finger(InputStep::Move, frame, c.from));
                break;
            case sim::Op::Up:
                steps.push_back(finger(InputStep::Up, frame, c.from));
                break;
            case sim::Op::Tap:
                steps.push_back(finger(InputStep::Down, frame++, c.from));
                steps.push_back(finger(InputStep::Up, frame++, c.from));
                break;
            case sim::Op::Drag: {
                // A drag stays one step however many moves it has; the player works out its points
                // as it goes.
                InputStep s = finger(InputStep::Drag, frame, c.from);
                s.toX = c.to.x, s.toY = c.to.y, s.moves = c.count;
                steps.push_back(s);
                // One frame for the press, one for each move and one for the release: a drag of 3
                // moves starting at frame 12 is released at 16, and the next command starts at 17.
                frame += c.count + 2;
                break;
            }
            case sim::Op::Back: {
                InputStep s;
                s.kind = InputStep::Key;
                s.frame = frame++;
                s.key = int(SDLK_ESCAPE);
                steps.push_back(s);
                break;
            }
            default:
                return {{},
                        "line " + std::to_string(number) + ": the window plays touches, taps, drags, back and " +
                            "waits only"};
        }
    }
    return out;
}

ParsedInput parseInputScript(std::istream& in) {
    ParsedInput out;
    std::string line;
    for (int number = 1;; ++number) {
        if (std::string error = readLine(in, line, number); !error.empty()) return {{}, error};
        if (!in) break;
        // Cut before the line is split, so a comment may follow a command; a line left with only
        // blanks is skipped but still counted.
        if (const size_t hash = line.find('#'); hash != std::string::npos) line.resize(hash);
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        std::istringstream words(line);
        std::string what;
        InputStep step;
        // The tests run left to right and stop at the first failure, so a missing or negative
        // frame refuses the line before its command is looked at.
        bool ok = bool(words >> step.frame) && step.frame >= 0 && bool(words >> what);
        if (ok && what == "click") {
            step.kind = InputStep::Click;
            ok = bool(words >> step.x >> step.y);
        } else if (ok && what == "resize") {
            step.kind = InputStep::Resize;
            ok = bool(words >> step.x >> step.y) && step.x >= kMinWindow && step.y >= kMinWindow &&
                 step.x <= kMaxWindow && step.y <= kMaxWindow;
        } else if (ok && what == "key") {
            std::string name;
            ok = bool(words >> name);
            const auto* k =
                std::find_if(std::begin(kKeys), std::end(kKeys), [&](const KeyName& n) { return name == n.name; });
            ok = ok && k != std::end(kKeys);
            if (ok) step.kind = InputStep::Key, step.key = int(k->code);
        } else {
            ok = false;
        }
        std::string extra;
        // Anything left after the expected words refuses the line too, as in `10 click 5 6 7`.
        if (!ok || words >> extra)
            return {{},
                    "line " + std::to_string(number) +
                        ": expected FRAME click X Y, FRAME key back|f8|f12|enter or FRAME resize WIDTH HEIGHT (" +
                        std::to_string(kMinWindow) + " to " + std::to_string(kMaxWindow) + ")"};
        out.steps.push_back(step);
    }
    // Lines may be written in any order, but the player only looks at the next step. The stable
    // sort keeps lines of the same frame in the order they were written.
    std::stable_sort(out.steps.begin(), out.steps.end(),
                     [](const InputStep& a, const InputStep& b) { return a.frame < b.frame; });
    return out;
}

ParsedInput loadInputFile(const std::string& file) {
    const engine::FileRead read = engine::readRegularFile(file, kMaxInputFileBytes);
    // Only this failure sets `unreadable`; errors in a line leave it false, so a caller can tell
    // the two apart.
    if (!read.bytes) return {{}, "cannot read the input file " + file + ": " + read.error, true};
    std::istringstream in(std::string(read.bytes->begin(), read.bytes->end()));
    return isSimScript(file) ? parseSimScript(in) : parseInputScript(in);
}

// Pushes everything due up to and including `frame`, so steps from skipped frames are caught up in
// order. dragAt_ is 0 except inside a drag, where it moves the due frame on to the drag's next
// event.
void InputPlayer::pushDue(int64_t frame) {
    for (; next_ < steps_.size() && steps_[next_].frame + dragAt_ <= frame; ++next_) {
        const InputStep& s = steps_[next_];
        if (s.kind == InputStep::Drag) {
            // For a drag of 3 moves at frame 12, a call for frame 13 pushes the press and the
            // first move and leaves dragAt_ at 2, so the next event is due at 14.
            for (; dragAt_ <= s.moves + 1 && s.frame + dragAt_ <= frame; ++dragAt_) pushDragEvent(s, dragAt_);
            // Returning skips the loop's step forward, so next_ stays on the drag. Steps behind it
            // wait until its release is pushed, even if their own frame has come.
            if (dragAt_ <= s.moves + 1) return;  // the rest in later frames
            dragAt_ = 0;
            continue;
        }
        if (s.kind == InputStep::Click)
            pushClick(s.x, s.y);
        else if (s.kind == InputStep::Key)
            pushKey(SDL_Keycode(s.key));
        else if (s.kind != InputStep::Resize)
            pushFinger(s.kind, s.designX, s.designY);
        else if (SDL_Window* window = SDL_GL_GetCurrentWindow())
            SDL_SetWindowSize(window, s.x, s.y);
    }
}

}  // namespace desktop
