#pragma once
// Text between the game (UTF-8) and Java (UTF-16). The JNI's own UTF functions use a modified UTF-8
// that encodes characters beyond the basic plane differently, so strings cross as UTF-16 instead.
#include <jni.h>

#include <string>
#include <string_view>

namespace android {

// UTF-8 to UTF-16; a malformed sequence becomes U+FFFD.
std::u16string utf8ToUtf16(std::string_view text);
// UTF-16 to UTF-8; a lone surrogate becomes U+FFFD.
std::string utf16ToUtf8(std::u16string_view text);

// A new Java string (a local reference) from UTF-8 text; null, with no exception pending, when the
// JVM could not make it.
jstring newJavaString(JNIEnv* env, std::string_view utf8);
// The UTF-8 text of a Java string; empty for null.
std::string javaStringToUtf8(JNIEnv* env, jstring text);

}  // namespace android
