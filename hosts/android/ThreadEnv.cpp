#include "android/ThreadEnv.h"

namespace android {

namespace {

// The phone's jni.h asks AttachCurrentThread for a JNIEnv**, OpenJDK's for a void**: this gives either.
struct EnvOut {
    JNIEnv** env;
    operator JNIEnv**() const { return env; }
    operator void**() const { return reinterpret_cast<void**>(env); }
};

}  // namespace

ThreadEnv::ThreadEnv(JavaVM* vm) : vm_(vm) {
    if (!vm_) return;
    void* env = nullptr;
    const jint got = vm_->GetEnv(&env, JNI_VERSION_1_6);
    if (got == JNI_OK) {
        env_ = static_cast<JNIEnv*>(env);
    } else if (got == JNI_EDETACHED) {
        JavaVMAttachArgs args{JNI_VERSION_1_6, const_cast<char*>("bride-native"), nullptr};
        JNIEnv* attachedEnv = nullptr;
        if (vm_->AttachCurrentThread(EnvOut{&attachedEnv}, &args) == JNI_OK) {
            env_ = attachedEnv;
            attached_ = true;
        }
    }
}

ThreadEnv::~ThreadEnv() {
    if (attached_) vm_->DetachCurrentThread();
}

}  // namespace android
