#include "platform/Log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <utility>

namespace engine {

namespace {

// Sinks run under this lock: lines never interleave, and a capture that restores the
// previous sink cannot be called after it is gone. Recursive so that a sink may log.
std::recursive_mutex& logMutex() {
    static std::recursive_mutex m;
    return m;
}

LogSink& currentSink() {
    static LogSink sink;
    return sink;
}

void writeStderr(const std::string& line) {
    std::fputs(line.c_str(), stderr);
    if (line.empty() || line.back() != '\n') std::fputc('\n', stderr);
    std::fflush(stderr);
}

}  // namespace

void logLine(const std::string& line) {
    std::lock_guard<std::recursive_mutex> lock(logMutex());
    if (currentSink()) {
        currentSink()(line);
    } else {
        writeStderr(line);
    }
}

void log(const char* format, ...) {
    char small[256];
    va_list args;
    va_start(args, format);
    va_list again;
    va_copy(again, args);
    int n = std::vsnprintf(small, sizeof small, format, args);
    va_end(args);
    std::string line;
    if (n < 0) {
        line = format;  // a broken format still says where it came from
    } else if (static_cast<size_t>(n) < sizeof small) {
        line.assign(small, static_cast<size_t>(n));
    } else {
        line.resize(static_cast<size_t>(n) + 1);
        std::vsnprintf(line.data(), line.size(), format, again);
        line.resize(static_cast<size_t>(n));
    }
    va_end(again);
    logLine(line);
}

LogSink setLogSink(LogSink sink) {
    std::lock_guard<std::recursive_mutex> lock(logMutex());
    return std::exchange(currentSink(), std::move(sink));
}

LogCapture::LogCapture() {
    previous_ = setLogSink([this](const std::string& line) { lines_.push_back(line); });
}

LogCapture::~LogCapture() { setLogSink(std::move(previous_)); }

bool LogCapture::contains(const std::string& text) const {
    std::lock_guard<std::recursive_mutex> lock(logMutex());
    for (const auto& line : lines_) {
        if (line.find(text) != std::string::npos) return true;
    }
    return false;
}

}  // namespace engine
