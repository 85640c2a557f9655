/*
 * Turns the command line into DesktopOptions through the kOptions table, where a row gives an
 * option's name and the kind of its value. Arguments are read left to right, and a repeated option
 * keeps its last value. The first mistake ends the parsing with an error text and no options.
 */
#include "desktop/DesktopOptions.h"

#include <charconv>

#include "common/Escaped.h"

namespace desktop {
namespace {

enum class Value { Text, Frames, Window };

struct OptionRow {
    const char* name;
    Value kind;
    // Null for Frames and Window, whose fields parseDesktopOptions sets directly.
    std::string DesktopOptions::*text;  // for Text
};

constexpr OptionRow kOptions[] = {
    {"--store", Value::Text, &DesktopOptions::store},
    {"--assets", Value::Text, &DesktopOptions::assets},
    {"--screenshot", Value::Text, &DesktopOptions::screenshot},
    {"--show-ad", Value::Text, &DesktopOptions::showAd},
    {"--start", Value::Text, &DesktopOptions::start},
    {"--input", Value::Text, &DesktopOptions::input},
    {"--record", Value::Text, &DesktopOptions::record},
    {"--frames", Value::Frames, nullptr},
    {"--window", Value::Window, nullptr},
};

// True only when the whole text is one number: "12a" stops short of the end, and an overflow sets
// ec. A minus sign is accepted, so callers check the range; out may be changed even when the
// result is false.
bool parseWhole(const std::string& s, int64_t& out) {
    const auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && ptr == s.data() + s.size() && !s.empty();
}

bool parseWindow(const std::string& value, engine::Size& out) {
    const size_t x = value.find('x');
    int64_t w = 0, h = 0;
    if (x == std::string::npos || !parseWhole(value.substr(0, x), w) || !parseWhole(value.substr(x + 1), h))
        return false;
    if (w < kMinWindow || h < kMinWindow || w > kMaxWindow || h > kMaxWindow) return false;
    out = {float(w), float(h)};
    return true;
}

}  // namespace

ParsedOptions parseDesktopOptions(int argc, const char* const* argv) {
    DesktopOptions o;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i], value;
        if (arg == "--help" || arg == "-h") {
            // Parsing goes on, so a mistake later in the line is still reported as an error.
            o.help = true;
            continue;
        }
        bool inlineValue = false;
        // Splits at the first '=', so --store=a=b gives the value a=b.
        if (const auto eq = arg.find('='); eq != std::string::npos) {
            value = arg.substr(eq + 1);
            arg = arg.substr(0, eq);
            inlineValue = true;
        }
        const OptionRow* row = nullptr;
        for (const auto& r : kOptions)
            if (arg == r.name) row = &r;
        if (!row) return {std::nullopt, "unknown option " + escaped(arg)};
        if (!inlineValue) {
            if (i + 1 >= argc) return {std::nullopt, arg + " needs a value"};
            // The next argument is taken whatever it looks like: --store --frames 5 makes
            // "--frames" the store and then fails on 5 as an unknown option.
            value = argv[++i];
        }
        if (value.empty()) return {std::nullopt, arg + " needs a value"};
        switch (row->kind) {
            case Value::Text:
                o.*(row->text) = value;
                break;
            case Value::Frames:
                if (!parseWhole(value, o.frames) || o.frames < 0)
                    return {std::nullopt, "--frames needs a whole number of 0 or more, got '" + escaped(value) + "'"};
                break;
            case Value::Window:
                if (!parseWindow(value, o.window))
                    return {std::nullopt, "--window needs WIDTHxHEIGHT from 64 to 8192, got '" + escaped(value) + "'"};
                break;
        }
    }
    return {o, ""};
}

}  // namespace desktop
