/*
 * Carries out one parsed script command at a time on a running game and reports the result as an
 * Outcome. The op decides the action: input is queued on the director, and frames are stepped
 * through the runtime with the hooks run after each step. Dump and stats lines are printed as
 * JSON, while a command that fails hands its message back in the Outcome. The session and the
 * stream are held by reference, so both must outlive the driver. finish belongs after the last
 * command, when pending store writes get their last try.
 */
#include "sim/SimDriver.h"

#include <algorithm>
#include <vector>

#include "app/HostCallbacks.h"
#include "render/PngWriter.h"
#include "scene/Director.h"
#include "sim/StateDump.h"

namespace sim {
namespace {

engine::Director& director() { return engine::Director::get(); }

}  // namespace

// The indent of -1 keeps the whole object on one line, and std::endl flushes it.
void SimDriver::print(const nlohmann::json& line) {
    // Text that is not UTF-8 (a store written by something else) must not end the run.
    out_ << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << std::endl;
}

void SimDriver::advance(int64_t frames) {
    for (int64_t i = 0; i < frames; ++i) {
        session_.runtime().step();
        // Hooks see the game as this step left it. A hook must not add another hook, because
        // growing the vector would invalidate this loop.
        for (const auto& hook : afterFrame_) hook();
    }
}

void SimDriver::touch(engine::TouchPhase phase, engine::Vec2 at) {
    director().queueTouch(phase, at);
    fingerDown_ = phase == engine::TouchPhase::Began || phase == engine::TouchPhase::Moved;
    lastTouch_ = at;
}

Outcome SimDriver::callHost(const Command& c) {
    const auto names = hostCallbackNames();
    // The name is looked up first so that an unknown callback and wrong arguments give different
    // messages; both count as a malformed script.
    if (std::find(names.begin(), names.end(), c.name) == names.end())
        return {kExitMalformed, "unknown host callback " + shown(c.name)};
    if (!invokeHostCallback(c.name, c.args))
        return {kExitMalformed, "host callback " + shown(c.name) + " does not take these arguments"};
    return {};
}

// An answer other than "missing" or "true" is set as false.
Outcome SimDriver::setHostAnswer(const Command& c) {
    if (c.answer == "missing")
        session_.host().removeMethod(c.name);
    else
        session_.host().setAnswer(c.name, c.answer == "true");
    return {};
}

Outcome SimDriver::writeStore(const Command& c) {
    auto& store = director().store();
    // The JSON type picks the setter: 3 goes to setInt, but 3.0 parses as a float and goes to
    // setFloat. What reaches the last branch must be a string, since get throws for null, arrays
    // and objects.
    if (c.value.is_boolean())
        store.setBool(c.name, c.value.get<bool>());
    else if (c.value.is_number_integer())
        store.setInt(c.name, c.value.get<int32_t>());
    else if (c.value.is_number_float())
        store.setFloat(c.name, c.value.get<double>());
    else
        store.setString(c.name, c.value.get<std::string>());
    return {};
}

Outcome SimDriver::shot(const std::string& file) {
    // hasGl starts GL if nothing has drawn yet, so a run that fell back to the null backend stops
    // here, before any pixels are read.
    if (!session_.hasGl()) return {kExitFailed, "shot needs GL, and this run has only the null backend"};
    std::vector<uint8_t> pixels;
    if (!session_.readScreen(pixels)) return {kExitFailed, "shot could not read the rendered frame"};
    std::string why;
    if (!engine::writePng(file, kFrameWidth, kFrameHeight, pixels, &why))
        return {kExitFailed, "cannot write " + file + (why.empty() ? "" : ": " + why)};
    return {};
}

Outcome SimDriver::stats() {
    // Drawing first makes the figures below describe the current state and not some earlier draw.
    director().render();
    const auto& s = director().renderer().lastFrameStats();
    const auto* scene = director().runningScene();
    print({
        {"drawCalls", s.drawCalls},
        {"quads", s.commands},
        {"pixels", s.pixels},
        {"nodes", scene ? countNodes(*scene) : 0},
        {"textureBytes", director().renderer().textures().bytesInUse()},
    });
    return {};
}

Outcome SimDriver::finish() {
    auto& store = director().store();
    store.flushAtEnd();
    // Counted after the flush, so these are the writes that failed their last try too.
    if (const size_t left = store.unwritten(); left > 0)
        return {kExitFailed, "the settings store could not take " + std::to_string(left) +
                                 " write(s) (locked by another process, or not writable)"};
    return {};
}

Outcome SimDriver::execute(const Command& c) {
    using engine::TouchPhase;
    switch (c.op) {
        case Op::Nothing:
            return {};
        // The count is in frames for both commands: `wait 2` arrives here as 120.
        case Op::Wait:
        case Op::Frames:
            advance(c.count);
            return {};
        // Down, move and up only queue the touch; the game sees it when a later command runs a
        // frame.
        case Op::Down:
            touch(TouchPhase::Began, c.from);
            return {};
        case Op::Move:
            touch(TouchPhase::Moved, c.from);
            return {};
        case Op::Up:
            touch(TouchPhase::Ended, c.from);
            return {};
        case Op::Tap:
            touch(TouchPhase::Began, c.from);
            // The frame between the two touches keeps press and release apart, so a tap takes two
            // frames.
            advance(1);
            touch(TouchPhase::Ended, c.from);
            advance(1);
            return {};
        case Op::Drag: {
            touch(TouchPhase::Began, c.from);
            advance(1);
            for (int64_t i = 1; i <= c.count; ++i) {
                const float f = float(i) / float(c.count);
                // With 4 moves from x 100 to x 200 the touches fall at 125, 150, 175 and 200, in 6
                // frames overall. The last move uses the end point itself, so rounding cannot
                // leave it slightly off.
                touch(TouchPhase::Moved, i == c.count ? c.to : c.from + (c.to - c.from) * f);
                advance(1);
            }
            touch(TouchPhase::Ended, c.to);
            advance(1);
            return {};
        }
        case Op::Back:
            // Press and release are both queued before the single frame runs.
            director().queueKey(engine::KeyCode::Back, true);
            director().queueKey(engine::KeyCode::Back, false);
            advance(1);
            return {};
        case Op::Background:
            session_.runtime().background();
            return {};
        case Op::Foreground:
            session_.runtime().foreground();
            return {};
        case Op::Host:
            return callHost(c);
        case Op::HostSet:
            return setHostAnswer(c);
        case Op::Store:
            return writeStore(c);
        case Op::Dump:
            print(buildDump(
                {session_.audio(), &session_.host(), &session_.openedUrls(), session_.runtime().isInBackground()}));
            return {};
        case Op::Shot:
            return shot(c.name);
        case Op::Stats:
            return stats();
    }
    return {};
}

}  // namespace sim
