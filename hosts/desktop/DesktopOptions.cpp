#include "desktop/DesktopOptions.h"

#include <charconv>

namespace desktop {
namespace {

struct OptionRow {
    const char* name;
    std::string DesktopOptions::*text;  // null for --frames
};

constexpr OptionRow kOptions[] = {
    {"--store", &DesktopOptions::store},
    {"--assets", &DesktopOptions::assets},
    {"--screenshot", &DesktopOptions::screenshot},
    {"--show-ad", &DesktopOptions::showAd},
    {"--frames", nullptr},
};

}  // namespace

ParsedOptions parseDesktopOptions(int argc, const char* const* argv) {
    DesktopOptions o;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i], value;
        bool inlineValue = false;
        if (const auto eq = arg.find('='); eq != std::string::npos) {
            value = arg.substr(eq + 1);
            arg = arg.substr(0, eq);
            inlineValue = true;
        }
        const OptionRow* row = nullptr;
        for (const auto& r : kOptions)
            if (arg == r.name) row = &r;
        if (!row) return {std::nullopt, "unknown option " + arg};
        if (!inlineValue) {
            if (i + 1 >= argc) return {std::nullopt, arg + " needs a value"};
            value = argv[++i];
        }
        if (value.empty()) return {std::nullopt, arg + " needs a value"};
        if (row->text) {
            o.*(row->text) = value;
            continue;
        }
        const auto [ptr, ec] = std::from_chars(value.data(), value.data() + value.size(), o.frames);
        if (ec != std::errc() || ptr != value.data() + value.size() || o.frames < 0)
            return {std::nullopt, "--frames needs a whole number of 0 or more, got '" + value + "'"};
    }
    return {o, ""};
}

}  // namespace desktop
