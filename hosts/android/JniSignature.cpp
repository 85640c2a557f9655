/*
 * Parses a method signature in one pass from left to right: readType() consumes one type and
 * advances the shared index, which parseJniSignature() follows through the parameters, the ')' and
 * the result. For "(ILjava/lang/String;)Z" the index goes 1, 2, 20, then 21 past the ')', and ends
 * at 22, the full length.
 */
#include "android/JniSignature.h"

namespace android {

namespace {

constexpr std::string_view kString = "Ljava/lang/String;";

// Reads one type at `i` and moves past it.
std::optional<JniType> readType(std::string_view s, size_t& i, bool allowVoid) {
    if (i >= s.size()) return std::nullopt;
    switch (s[i]) {
        case 'V':
            if (!allowVoid) return std::nullopt;
            ++i;
            return JniType::Void;
        case 'Z':
            ++i;
            return JniType::Boolean;
        case 'I':
            ++i;
            return JniType::Int;
        case 'J':
            ++i;
            return JniType::Long;
        case 'F':
            ++i;
            return JniType::Float;
        case 'D':
            ++i;
            return JniType::Double;
        case 'L':
            // substr() stops at the end of the text, so a cut-off class name fails the comparison
            // like any other class.
            if (s.substr(i, kString.size()) != kString) return std::nullopt;
            i += kString.size();
            return JniType::String;
        default:
            return std::nullopt;
    }
}

}  // namespace

std::optional<JniSignature> parseJniSignature(std::string_view s) {
    if (s.empty() || s[0] != '(') return std::nullopt;
    JniSignature out;
    size_t i = 1;
    while (i < s.size() && s[i] != ')') {
        std::optional<JniType> t = readType(s, i, false);
        if (!t) return std::nullopt;
        out.parameters.push_back(*t);
    }
    // The loop also ends when the text runs out, so "(I" is refused here for lack of a ')'.
    if (i >= s.size()) return std::nullopt;
    ++i;
    std::optional<JniType> result = readType(s, i, true);
    // Text after the result is refused: "()VI" leaves i at 3 with a size of 4.
    if (!result || i != s.size()) return std::nullopt;
    out.result = *result;
    return out;
}

}  // namespace android
