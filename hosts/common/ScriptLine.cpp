/*
 * Reads driver scripts a line at a time and turns a line into a Command or an error text.
 * readScriptLine takes a bounded line from the stream; parseScriptLine then drops the comment,
 * splits the rest at blanks, finds the first word in kSyntax and checks the number of arguments
 * before readArguments converts them. The helpers report a problem as a string, with "" for
 * success, and the first problem ends the parse. Nothing is executed here and no state is kept
 * between lines.
 */
#include "common/ScriptLine.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <vector>

#include "common/Escaped.h"

namespace sim {
namespace {

// Turns the seconds of `wait` into frames; the limit quoted in its error message divides by the
// same 60.
constexpr double kFramesPerSecond = 60.0;
constexpr int kAnyCount = -1;
// How much of a token a message shows.
constexpr size_t kShownChars = 40;

// One command of the script language. readArguments indexes tokens without checking, so minArgs
// must cover the tokens its case reads.
struct Syntax {
    const char* word;
    Op op;
    int minArgs;
    int maxArgs;  // kAnyCount: no upper limit
    const char* usage;
};

// `host` and `store` have no upper limit: the first passes on as many words as given, the second
// may have a value with blanks in it, which splits into several tokens.
constexpr Syntax kSyntax[] = {
    {"wait", Op::Wait, 1, 1, "wait SECONDS"},
    {"frames", Op::Frames, 1, 1, "frames N"},
    {"down", Op::Down, 2, 2, "down X Y"},
    {"move", Op::Move, 2, 2, "move X Y"},
    {"up", Op::Up, 2, 2, "up X Y"},
    {"tap", Op::Tap, 2, 2, "tap X Y"},
    {"drag", Op::Drag, 5, 5, "drag X1 Y1 X2 Y2 N"},
    {"back", Op::Back, 0, 0, "back"},
    {"background", Op::Background, 0, 0, "background"},
    {"foreground", Op::Foreground, 0, 0, "foreground"},
    {"host", Op::Host, 1, kAnyCount, "host NAME [ARG ...]"},
    {"hostset", Op::HostSet, 2, 2, "hostset METHOD true|false|missing"},
    {"store", Op::Store, 2, kAnyCount, "store KEY VALUE"},
    {"dump", Op::Dump, 0, 0, "dump"},
    {"shot", Op::Shot, 1, 1, "shot FILE.png"},
    {"stats", Op::Stats, 0, 0, "stats"},
};

// `end` lets `store` go back to the line itself and take all that follows the key, blanks
// included.
struct Token {
    std::string text;
    size_t end;  // offset just past the token in the line
};

// Drops a comment: `#` counts only outside a double-quoted string (store values may hold one).
std::string stripComment(const std::string& line) {
    bool quoted = false;
    for (size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        // Inside a string the character after a backslash is skipped, so \" does not close it. The
        // line store k "a#b" # note keeps the first # and loses the second with its text.
        if (quoted && c == '\\') {
            ++i;
        } else if (c == '"') {
            quoted = !quoted;
        } else if (c == '#' && !quoted) {
            return line.substr(0, i);
        }
    }
    return line;
}

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

// Splits at blanks and pays no heed to quotes, so "a b" becomes two tokens. Trailing blanks yield
// no token.
std::vector<Token> tokenize(const std::string& text) {
    std::vector<Token> out;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && isSpace(text[i])) ++i;
        const size_t start = i;
        while (i < text.size() && !isSpace(text[i])) ++i;
        if (i > start) out.push_back({text.substr(start, i - start), i});
    }
    return out;
}

std::optional<double> parseNumber(const std::string& s) {
    double v = 0;
    const char* first = s.data();
    const char* last = first + s.size();
    if (first != last && *first == '+') ++first;  // from_chars takes no leading plus
    const auto [ptr, ec] = std::from_chars(first, last, v);
    // `ptr` must reach the end, which rejects "12px"; from_chars accepts "inf" and "nan", so those
    // are turned away by isfinite.
    if (ec != std::errc() || ptr != last || !std::isfinite(v)) return std::nullopt;
    return v;
}

std::optional<int64_t> parseCount(const std::string& s) {
    int64_t v = 0;
    const auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // "3.5" stops at the point, "-1" parses but is negative, and a number beyond int64_t sets
    // `ec`; all three give no value.
    if (ec != std::errc() || ptr != s.data() + s.size() || v < 0) return std::nullopt;
    return v;
}

std::string badNumber(const std::string& s) { return "bad number " + shown(s); }

// Reads the touch points of down/move/up/tap/drag; returns an error or "".
std::string readPoints(const std::vector<Token>& t, int pairs, Command& c) {
    // Pair p is in tokens 1+2p and 2+2p: a drag's second point (p = 1) comes from tokens 3 and 4.
    // There are two slots, so `pairs` must not exceed 2.
    engine::Vec2* points[] = {&c.from, &c.to};
    for (int p = 0; p < pairs; ++p) {
        const auto x = parseNumber(t[1 + 2 * p].text);
        if (!x) return badNumber(t[1 + 2 * p].text);
        const auto y = parseNumber(t[2 + 2 * p].text);
        if (!y) return badNumber(t[2 + 2 * p].text);
        *points[p] = {float(*x), float(*y)};
        // Checked again after narrowing: 1e39 is a finite double but too large for a float.
        if (!std::isfinite(points[p]->x) || !std::isfinite(points[p]->y))
            return "point out of range: " + shown(t[1 + 2 * p].text) + " " + shown(t[2 + 2 * p].text);
    }
    return "";
}

std::string readStoreValue(const std::string& raw, Command& c) {
    // With exceptions turned off, malformed text gives a discarded value instead of a throw.
    c.value = nlohmann::json::parse(raw, nullptr, false);
    if (c.value.is_discarded()) return "store value is not JSON: " + shown(raw);
    if (c.value.is_number_integer()) {
        const auto big = c.value.get<int64_t>();
        // Large unsigned values must be caught first: 18446744073709551615 read as int64_t would
        // be -1 and pass the range test below.
        if (c.value.is_number_unsigned() && c.value.get<uint64_t>() > uint64_t(std::numeric_limits<int32_t>::max()))
            return "store value out of the int range: " + shown(raw);
        if (big < std::numeric_limits<int32_t>::min() || big > std::numeric_limits<int32_t>::max())
            return "store value out of the int range: " + shown(raw);
        return "";
    }
    // What is left over is null, an array or an object.
    if (c.value.is_boolean() || c.value.is_number_float() || c.value.is_string()) return "";
    return "store value must be true, false, a number or a string: " + shown(raw);
}

// Fills the command's arguments; returns an error or "".
std::string readArguments(const std::vector<Token>& t, const std::string& text, Command& c) {
    // The caller has set c.op and checked the argument count against kSyntax, so the tokens
    // indexed below exist.
    switch (c.op) {
        case Op::Wait: {
            const auto s = parseNumber(t[1].text);
            if (!s) return badNumber(t[1].text);
            if (*s < 0) return "wait needs a time of 0 or more seconds, got " + shown(t[1].text);
            // Compared as a double before rounding, so a huge time does not reach llround, whose
            // result would not fit. 3600 seconds give 216000 frames and just pass.
            if (*s * kFramesPerSecond > double(kMaxLineFrames))
                return "wait is too long: " + shown(t[1].text) + " (at most " + std::to_string(kMaxLineFrames / 60) +
                       " seconds a line)";
            // Rounded to the nearest frame: 0.1 seconds are 6 frames, 0.01 become 1 and 0.008
            // become 0.
            c.count = std::llround(*s * kFramesPerSecond);
            return "";
        }
        case Op::Frames: {
            const auto n = parseCount(t[1].text);
            if (!n) return "frames needs a whole number of 0 or more, got " + shown(t[1].text);
            if (*n > kMaxLineFrames)
                return "frames is too many: " + shown(t[1].text) + " (at most " + std::to_string(kMaxLineFrames) +
                       " a line)";
            c.count = *n;
            return "";
        }
        case Op::Down:
        case Op::Move:
        case Op::Up:
        case Op::Tap:
            return readPoints(t, 1, c);
        case Op::Drag: {
            // The four coordinates come first, so a bad one is reported ahead of a bad move count
            // in token 5.
            if (auto e = readPoints(t, 2, c); !e.empty()) return e;
            const auto n = parseCount(t[5].text);
            if (!n) return "drag needs a whole number of 0 or more moves, got " + shown(t[5].text);
            if (*n > kMaxLineFrames)
                return "drag has too many moves: " + shown(t[5].text) + " (at most " + std::to_string(kMaxLineFrames) +
                       ")";
            c.count = *n;
            return "";
        }
        case Op::Host:
            c.name = t[1].text;
            // Words after the callback's name become one argument apiece, in order; a quoted text
            // with blanks is not kept together.
            for (size_t i = 2; i < t.size(); ++i) c.args.push_back(parseHostArgument(t[i].text));
            return "";
        case Op::HostSet:
            c.name = t[1].text;
            c.answer = t[2].text;
            if (c.answer != "true" && c.answer != "false" && c.answer != "missing")
                return "hostset answer must be true, false or missing, got " + shown(c.answer);
            return "";
        case Op::Store:
            c.name = t[1].text;
            // The raw rest of the line is used, not the tokens, so that runs of blanks inside a
            // JSON string survive; the JSON parser skips the blank before the value.
            return readStoreValue(text.substr(t[1].end), c);
        case Op::Shot:
            c.name = t[1].text;
            return "";
        // The remaining commands have a maxArgs of 0, so there is nothing to read.
        default:
            return "";
    }
}

}  // namespace

LineRead readScriptLine(std::istream& in, std::string& line) {
    // One more than the limit, for the terminator getline writes.
    line.resize(kMaxLineBytes + 1);
    // Stores at most kMaxLineBytes characters; a longer line stops with failbit before its newline.
    in.getline(line.data(), std::streamsize(line.size()));
    const auto got = size_t(in.gcount());
    if (in.bad()) return LineRead::Failed;
    // Must come before the plain fail test, since a line that is too long sets failbit as well.
    // The rest of that line stays in the stream and failbit stays set, so a further read gets
    // nothing until the caller clears it.
    if (in.fail() && !in.eof() && got == kMaxLineBytes) return LineRead::TooLong;
    if (in.fail()) return LineRead::End;    // nothing left (an empty last read)
    // An empty line has `got` 1 and becomes ""; a last line without a newline ends at eof and
    // keeps all `got` characters.
    line.resize(in.eof() ? got : got - 1);  // the newline was counted, not stored
    return LineRead::Line;
}

std::string shown(const std::string& token) {
    // Appended piece by piece: GCC 12 warns of an overlap that cannot happen in `"'" + text + "'"`.
    std::string out = "'";
    // Cut before escaping, so an escape is not split and the size reported is the token's own.
    if (token.size() <= kShownChars) return out.append(escaped(token)).append("'");
    return out.append(escaped(token.substr(0, kShownChars)))
        .append("...' (")
        .append(std::to_string(token.size()))
        .append(" bytes)");
}

HostValue parseHostArgument(const std::string& word) {
    if (word == "true") return true;
    if (word == "false") return false;
    const auto n = parseNumber(word);
    if (!n) return word;
    // "3.0" becomes the int 3, while 3.5 and 1e10 stay doubles. The range is tested before the
    // cast because converting a double that does not fit is undefined.
    if (std::floor(*n) == *n && *n >= std::numeric_limits<int32_t>::min() && *n <= std::numeric_limits<int32_t>::max())
        return int32_t(*n);
    return *n;
}

ParsedLine parseScriptLine(const std::string& line) {
    const std::string text = stripComment(line);
    const auto tokens = tokenize(text);
    // A blank or comment line is a valid command with Op::Nothing, not an error.
    if (tokens.empty()) return {Command{}, ""};
    const Syntax* syntax = nullptr;
    for (const auto& s : kSyntax)
        if (tokens[0].text == s.word) syntax = &s;
    if (!syntax) return {std::nullopt, "unknown command " + shown(tokens[0].text)};
    // The command word itself is not counted.
    const int given = int(tokens.size()) - 1;
    if (given < syntax->minArgs || (syntax->maxArgs != kAnyCount && given > syntax->maxArgs))
        return {std::nullopt, "wrong number of arguments (" + std::to_string(given) + "), expected: " + syntax->usage};
    Command c;
    c.op = syntax->op;
    if (auto e = readArguments(tokens, text, c); !e.empty()) return {std::nullopt, e};
    return {c, ""};
}

}  // namespace sim
