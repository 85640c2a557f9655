#pragma once
// Calls into the host activity by method name and signature, looked up at the moment of the call.
// A method the host lacks is skipped; a boolean one then counts as false.
#include <string>

#include "bridge/HostActivity.h"

inline constexpr const char* kSigVoid = "()V";
inline constexpr const char* kSigBool = "()Z";
inline constexpr const char* kSigIntVoid = "(I)V";
inline constexpr const char* kSigStringVoid = "(Ljava/lang/String;)V";

// Calls a method without a result; nothing happens when there is no host or no such method.
void callHostVoid(const std::string& method, const char* signature = kSigVoid, const HostArgs& args = {});
// Calls a "()Z" method; false when the method is missing or answers anything but true.
bool callHostBool(const std::string& method);
