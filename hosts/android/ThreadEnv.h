#pragma once
// The JNI environment of the calling thread. A thread the JVM does not know yet (one the game or a
// library started) is attached for as long as this object lives and detached again after.
#include <jni.h>

namespace android {

class ThreadEnv {
public:
    explicit ThreadEnv(JavaVM* vm);
    ~ThreadEnv();
    ThreadEnv(const ThreadEnv&) = delete;
    ThreadEnv& operator=(const ThreadEnv&) = delete;

    // Null when there is no JVM or the thread could not be attached.
    JNIEnv* get() const { return env_; }
    // True when this object attached the thread.
    bool attachedHere() const { return attached_; }

private:
    JavaVM* vm_;
    JNIEnv* env_ = nullptr;
    bool attached_ = false;
};

}  // namespace android
