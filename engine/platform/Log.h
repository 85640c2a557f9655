#pragma once
// The engine's debug log: printf-style lines to a replaceable sink (stderr by default).
#include <functional>
#include <string>
#include <vector>

namespace engine {

// Writes one line (no trailing newline needed).
void logLine(const std::string& line);
// printf-style; the game's own log lines use their exact formats ("Cur View Scale %f").
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));

using LogSink = std::function<void(const std::string&)>;
// Replaces where lines go; an empty sink restores stderr. Returns the previous sink.
LogSink setLogSink(LogSink sink);

// Captures log lines for the lifetime of the object (tests).
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    const std::vector<std::string>& lines() const { return lines_; }
    bool contains(const std::string& text) const;

private:
    std::vector<std::string> lines_;
    LogSink previous_;
};

}  // namespace engine
