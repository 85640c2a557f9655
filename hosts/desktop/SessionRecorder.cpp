#include "desktop/SessionRecorder.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace desktop {
namespace {

// The driver takes at most an hour of frames on one line.
constexpr int64_t kMostFramesPerLine = 216000;

// Shortest text that reads back as the same float (touch points) or double (callback arguments).
std::string number(double v, int digits) {
    char text[40];
    std::snprintf(text, sizeof text, "%.*g", digits, v);
    return text;
}

}  // namespace

bool SessionRecorder::open(const std::string& file, const std::string& replayOptions, std::string& error) {
    out_.open(file, std::ios::trunc);
    if (!out_) {
        error = "cannot write the recording " + file;
        return false;
    }
    file_ = file;
    out_ << "# A session of bride, recorded frame by frame. Replay: bride-sim" << replayOptions << " FILE\n";
    out_.flush();
    checkWritten();
    return true;
}

void SessionRecorder::checkWritten() {
    if (!out_ && !writeError_) writeError_ = errno ? errno : EIO;
}

void SessionRecorder::touch(engine::TouchPhase phase, engine::Vec2 p) {
    const char* word = phase == engine::TouchPhase::Began ? "down" : phase == engine::TouchPhase::Moved ? "move" : "up";
    pending_.push_back(std::string(word) + " " + number(p.x, 9) + " " + number(p.y, 9));
}

void SessionRecorder::backKeyReleased() {
    // The game acts on the release; the driver's back line presses and releases in one frame.
    if (pendingBack_) return;
    pendingBack_ = true;
}

void SessionRecorder::callback(const std::string& name, const HostArgs& args) {
    std::string line = "host " + name;
    for (const HostValue& a : args) {
        // Appended piece by piece: GCC 12 warns of an overlap that cannot happen in `" " + text`.
        if (const auto* i = std::get_if<int32_t>(&a))
            line.append(" ").append(std::to_string(*i));
        else if (const auto* d = std::get_if<double>(&a))
            line.append(" ").append(number(*d, 17));
        else if (const auto* b = std::get_if<bool>(&a))
            line += *b ? " true" : " false";
        else if (const auto* s = std::get_if<std::string>(&a))
            line += " " + *s;
    }
    pending_.push_back(line);
}

void SessionRecorder::answer(const std::string& method, bool value) {
    // The driver's host answers true until told otherwise.
    const auto it = answers_.find(method);
    const bool current = it == answers_.end() ? true : it->second;
    if (current == value || !open_) return;
    answers_[method] = value;
    frame_.answers.push_back("hostset " + method + (value ? " true" : " false"));
}

void SessionRecorder::flushIdle() {
    for (; idleFrames_ > 0; idleFrames_ -= std::min(idleFrames_, kMostFramesPerLine))
        out_ << "frames " << std::min(idleFrames_, kMostFramesPerLine) << '\n';
    idleFrames_ = 0;
}

void SessionRecorder::writeFrame(const Frame& f) {
    if (f.answers.empty() && f.input.empty() && !f.backKey) {
        ++idleFrames_;
        return;
    }
    flushIdle();
    for (const auto& line : f.answers) out_ << line << '\n';
    for (const auto& line : f.input) out_ << line << '\n';
    // The frame itself: the back line runs one; otherwise it joins the idle frames after it.
    if (f.backKey)
        out_ << "back\n";
    else
        idleFrames_ = 1;
    out_.flush();
    checkWritten();
}

void SessionRecorder::beginFrame() {
    if (!out_.is_open()) return;
    if (open_) writeFrame(frame_);
    frame_ = Frame{{}, std::move(pending_), pendingBack_};
    pending_.clear();
    pendingBack_ = false;
    open_ = true;
}

bool SessionRecorder::finish(std::string& error) {
    if (!out_.is_open()) return true;
    if (open_) writeFrame(frame_);
    open_ = false;
    flushIdle();
    // Input after the last frame is carried out but no frame follows it.
    for (const auto& line : pending_) out_ << line << '\n';
    pending_.clear();
    out_ << "dump\n";
    out_.flush();
    checkWritten();
    out_.close();
    checkWritten();
    if (!writeError_) return true;
    // A recording cut short would replay another session.
    error = "cannot write the recording " + file_ + ": " + std::strerror(writeError_);
    return false;
}

}  // namespace desktop
