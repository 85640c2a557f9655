// libFuzzer entry: any bytes as a bride-sim script through its line reader and parser.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "common/ScriptLine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    std::string line;
    for (;;) {
        const sim::LineRead read = sim::readScriptLine(in, line);
        if (read != sim::LineRead::Line) break;
        if (line.size() > sim::kMaxLineBytes) __builtin_trap();
        const sim::ParsedLine parsed = sim::parseScriptLine(line);
        // Either a command or a short message saying what is wrong.
        if (parsed.command.has_value() == !parsed.error.empty()) __builtin_trap();
        if (parsed.error.size() > 400) __builtin_trap();
        if (parsed.command && (parsed.command->count < 0 || parsed.command->count > sim::kMaxLineFrames))
            __builtin_trap();
    }
    return 0;
}
