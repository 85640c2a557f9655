#pragma once
// `bride --record FILE`: writes what reached the game during a session (touches, the back key, the
// host's callbacks and boolean answers, the app leaving and returning) as a bride-sim script, each on
// the frame the game saw it, so that running the script replays the session to the same state.
#include <cstdint>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "bridge/HostActivity.h"
#include "event/Touch.h"

namespace desktop {

class SessionRecorder {
public:
    // The header names the driver's options that make the replay start as this session did.
    bool open(const std::string& file, const std::string& replayOptions, std::string& error);

    // Input for the next frame.
    void touch(engine::TouchPhase phase, engine::Vec2 designPoint);
    void backKeyReleased();
    void callback(const std::string& name, const HostArgs& args);
    void background() { pending_.push_back("background"); }
    void foreground() { pending_.push_back("foreground"); }
    // What a boolean host method answered during the running frame.
    void answer(const std::string& method, bool value);
    // A frame begins: what came before it is its input.
    void beginFrame();
    // Writes the last frame and what came after it, and a dump; false (with `error`) when the recording
    // could not be written whole.
    bool finish(std::string& error);

private:
    struct Frame {
        std::vector<std::string> answers;  // hostset lines, before the frame's input
        std::vector<std::string> input;
        bool backKey = false;  // the frame's own advance is the back line's
    };
    void writeFrame(const Frame& f);
    void flushIdle();
    // Notes the first write that failed (errno says why).
    void checkWritten();

    std::ofstream out_;
    std::string file_;
    int writeError_ = 0;  // errno of the first write that failed
    std::vector<std::string> pending_;
    bool pendingBack_ = false;
    bool open_ = false;  // a frame is running (its record is `frame_`)
    Frame frame_;
    int64_t idleFrames_ = 0;               // frames without input not yet written
    std::map<std::string, bool> answers_;  // what the replay's host answers now
};

}  // namespace desktop
