#pragma once
// The few JNI method signatures the game uses, taken apart: "(ILjava/lang/String;)Z" is an int and a
// string in, a boolean out.
#include <optional>
#include <string_view>
#include <vector>

namespace android {

enum class JniType { Void, Boolean, Int, Long, Float, Double, String };

struct JniSignature {
    std::vector<JniType> parameters;
    JniType result = JniType::Void;
};

// Null for a malformed signature or one with a type the bridge does not pass (arrays, other objects).
std::optional<JniSignature> parseJniSignature(std::string_view signature);

}  // namespace android
