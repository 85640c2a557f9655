// The native side of the host activity: the natives it declares and the callbacks of the game, exported
// under the JNI names of the host class chosen at build time (BRIDE_JNI_PREFIX, "Java_app_bride_HostActivity_").
#include <jni.h>

#include "android/JniHost.h"
#include "android/JniStrings.h"
#include "android/PhoneGame.h"
#include "android/RenderThread.h"
#include "app/HostCallbacks.h"

#ifndef BRIDE_HOST_CLASS
#define BRIDE_HOST_CLASS "app/bride/HostActivity"
#define BRIDE_JNI_PREFIX Java_app_bride_HostActivity_
#endif

#define BRIDE_JNI_JOIN2(a, b) a##b
#define BRIDE_JNI_JOIN(a, b) BRIDE_JNI_JOIN2(a, b)
#define BRIDE_NATIVE(name) JNICALL BRIDE_JNI_JOIN(BRIDE_JNI_PREFIX, name)

namespace {

// Made at load and kept until unload: never torn down by exit handlers while the JVM shuts down.
android::JniHost* g_host = nullptr;

android::PhoneGame& game() { return android::PhoneGame::get(); }

android::RenderThreadGate& gate() {
    static auto* g = new android::RenderThreadGate;
    return *g;
}

// Lets a render-thread native through, or refuses it (logged) when it comes from another thread.
#define BRIDE_ON_RENDER_THREAD(claim)                                           \
    const android::RenderThreadGate::Pass pass = gate().enter(__func__, claim); \
    if (!pass) return

// Identifier and analytics look-ups answer at once: they read values fixed for the run.
jstring answer(JNIEnv* env, const char* name) {
    HostValue value;
    invokeHostCallback(name, {}, value);
    const std::string* text = std::get_if<std::string>(&value);
    return android::newJavaString(env, text ? *text : "");
}

}  // namespace

extern "C" {

JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    g_host = new android::JniHost(vm, BRIDE_HOST_CLASS);
    // Found here through the class loader of whoever loads the library; later calls may come from threads
    // that could not find it by name.
    void* raw = nullptr;
    if (vm->GetEnv(&raw, JNI_VERSION_1_6) == JNI_OK) {
        JNIEnv* env = static_cast<JNIEnv*>(raw);
        if (jclass cls = env->FindClass(BRIDE_HOST_CLASS)) {
            g_host->rememberClass(env, cls);
            env->DeleteLocalRef(cls);
        } else {
            env->ExceptionClear();
        }
    }
    return JNI_VERSION_1_6;
}

JNIEXPORT void JNICALL JNI_OnUnload(JavaVM*, void*) {
    game().shutdown();
    delete g_host;
    g_host = nullptr;
}

// --- the natives of the host activity, all on its render thread --------------------------------

JNIEXPORT void BRIDE_NATIVE(nativeInit)(JNIEnv* env, jclass cls, jstring assetRoot, jstring storePath) {
    BRIDE_ON_RENDER_THREAD(true);
    if (!g_host) return;
    g_host->rememberClass(env, cls);
    game().init(android::javaStringToUtf8(env, assetRoot), android::javaStringToUtf8(env, storePath), g_host);
}

JNIEXPORT void BRIDE_NATIVE(nativeSurface)(JNIEnv*, jclass, jint width, jint height) {
    BRIDE_ON_RENDER_THREAD(false);
    game().surface(width, height);
}
JNIEXPORT void BRIDE_NATIVE(nativeFrame)(JNIEnv*, jclass, jdouble seconds) {
    BRIDE_ON_RENDER_THREAD(false);
    game().frame(seconds);
}
JNIEXPORT void BRIDE_NATIVE(nativeTouch)(JNIEnv*, jclass, jint phase, jint id, jfloat x, jfloat y) {
    BRIDE_ON_RENDER_THREAD(false);
    game().touch(phase, id, x, y);
}
JNIEXPORT void BRIDE_NATIVE(nativeBack)(JNIEnv*, jclass) {
    BRIDE_ON_RENDER_THREAD(false);
    game().back();
}
JNIEXPORT void BRIDE_NATIVE(nativePause)(JNIEnv*, jclass) {
    BRIDE_ON_RENDER_THREAD(false);
    game().pause();
}
JNIEXPORT void BRIDE_NATIVE(nativeResume)(JNIEnv*, jclass) {
    BRIDE_ON_RENDER_THREAD(false);
    game().resume();
}
JNIEXPORT void BRIDE_NATIVE(nativeContextCreated)(JNIEnv*, jclass) {
    BRIDE_ON_RENDER_THREAD(false);
    game().contextCreated();
}
JNIEXPORT void BRIDE_NATIVE(nativeTrimMemory)(JNIEnv*, jclass, jint level) {
    BRIDE_ON_RENDER_THREAD(false);
    game().trimMemory(level);
}

// --- the game's callbacks, from any thread: posted, applied at the start of the next frame ----------

JNIEXPORT void BRIDE_NATIVE(soundOn)(JNIEnv*, jclass) { game().post("soundOn", {}); }
JNIEXPORT void BRIDE_NATIVE(soundOff)(JNIEnv*, jclass) { game().post("soundOff", {}); }
JNIEXPORT void BRIDE_NATIVE(bannerAdScaleGet)(JNIEnv*, jclass, jint which, jfloat height) {
    game().post("bannerAdScaleGet", {int32_t(which), double(height)});
}
JNIEXPORT void BRIDE_NATIVE(admobAdReceive)(JNIEnv*, jclass, jfloat kind) {
    game().post("admobAdReceive", {double(kind)});
}
JNIEXPORT void BRIDE_NATIVE(adViewWillPresentScreen)(JNIEnv*, jclass, jfloat kind) {
    game().post("adViewWillPresentScreen", {double(kind)});
}
JNIEXPORT void BRIDE_NATIVE(adViewDidDismissScreen)(JNIEnv*, jclass, jfloat kind) {
    game().post("adViewDidDismissScreen", {double(kind)});
}
JNIEXPORT void BRIDE_NATIVE(bannerAdScaleFaild)(JNIEnv*, jclass) { game().post("bannerAdScaleFaild", {}); }
JNIEXPORT void BRIDE_NATIVE(bannerAdNotShow)(JNIEnv*, jclass) { game().post("bannerAdNotShow", {}); }
JNIEXPORT void BRIDE_NATIVE(rewardAdShowDone)(JNIEnv*, jclass) { game().post("rewardAdShowDone", {}); }
JNIEXPORT void BRIDE_NATIVE(rewardAdShowFailed)(JNIEnv*, jclass) { game().post("rewardAdShowFailed", {}); }
JNIEXPORT void BRIDE_NATIVE(fulladCloseAnroid)(JNIEnv*, jclass) { game().post("fulladCloseAnroid", {}); }
JNIEXPORT void BRIDE_NATIVE(openadCloseAnroid)(JNIEnv*, jclass) { game().post("openadCloseAnroid", {}); }

JNIEXPORT jstring BRIDE_NATIVE(applovinIdSet)(JNIEnv* env, jclass) { return answer(env, "applovinIdSet"); }
JNIEXPORT jstring BRIDE_NATIVE(startAppIdSet)(JNIEnv* env, jclass) { return answer(env, "startAppIdSet"); }
JNIEXPORT jstring BRIDE_NATIVE(ironSourceIdSet)(JNIEnv* env, jclass) { return answer(env, "ironSourceIdSet"); }
JNIEXPORT jstring BRIDE_NATIVE(firebaseid)(JNIEnv* env, jclass) { return answer(env, "firebaseid"); }
JNIEXPORT jstring BRIDE_NATIVE(firebasename)(JNIEnv* env, jclass) { return answer(env, "firebasename"); }
JNIEXPORT jstring BRIDE_NATIVE(firebasetype)(JNIEnv* env, jclass) { return answer(env, "firebasetype"); }

}  // extern "C"
