#pragma once
// The host activity over JNI: the game's calls become calls of the host class's static methods,
// looked up by name and signature at the moment of each call.
#include <jni.h>

#include <mutex>
#include <string>

#include "bridge/HostActivity.h"

namespace android {

class JniHost : public HostActivity {
public:
    // `className` in JNI form ("app/bride/HostActivity").
    JniHost(JavaVM* vm, std::string className);
    ~JniHost() override;
    JniHost(const JniHost&) = delete;
    JniHost& operator=(const JniHost&) = delete;

    // Keeps `cls` as the host class. Classes loaded by the app's own class loader cannot be found by name
    // from a thread the app did not start, so the class handed over by a native call is the one used.
    void rememberClass(JNIEnv* env, jclass cls);

    // A missing class or method, a signature the bridge cannot pass, arguments that do not fit it or no
    // JVM at all: not found, and nothing is left pending. A method that throws was found but answered
    // nothing (a boolean one then counts as false).
    HostResult callStatic(const std::string& method, const std::string& signature, const HostArgs& args) override;

private:
    // The host class as a local reference (the caller deletes it), or null with nothing pending.
    jclass hostClass(JNIEnv* env);

    JavaVM* vm_;
    std::string className_;
    std::mutex mutex_;        // guards class_
    jclass class_ = nullptr;  // global reference
};

}  // namespace android
