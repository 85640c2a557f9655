// Natives of the JVM test's probe: the JNI host layer called straight from Java, either on the calling
// thread or on a thread of its own that the JVM does not know yet.
#include <jni.h>

#include <thread>

#include "android/JniHost.h"
#include "android/JniStrings.h"

namespace {

bool isA(JNIEnv* env, jobject o, const char* cls) {
    jclass c = env->FindClass(cls);
    const bool is = env->IsInstanceOf(o, c);
    // toArgs may come here four times for one element, so the class reference is released at once
    // instead of piling up until the native returns.
    env->DeleteLocalRef(c);
    return is;
}

// `call` is a pointer to a JNIEnv member such as CallIntMethod; T and `sig` must fit it, as they
// do in toArgs.
template <typename T, typename Call>
T unbox(JNIEnv* env, jobject o, const char* method, const char* sig, Call call) {
    jclass c = env->GetObjectClass(o);
    jmethodID id = env->GetMethodID(c, method, sig);
    env->DeleteLocalRef(c);
    const T value = (env->*call)(o, id);
    // A pending exception would make most later JNI calls illegal, so it is cleared here and the
    // value returned as it is.
    if (env->ExceptionCheck()) env->ExceptionClear();
    return value;
}

// Boolean, Integer, Double and String elements as the game's host arguments.
HostArgs toArgs(JNIEnv* env, jobjectArray array) {
    HostArgs out;
    // A null array counts as no arguments.
    const jsize n = array ? env->GetArrayLength(array) : 0;
    for (jsize i = 0; i < n; ++i) {
        jobject o = env->GetObjectArrayElement(array, i);
        if (isA(env, o, "java/lang/Boolean"))
            out.emplace_back(bool(unbox<jboolean>(env, o, "booleanValue", "()Z", &JNIEnv::CallBooleanMethod)));
        else if (isA(env, o, "java/lang/Integer"))
            out.emplace_back(int32_t(unbox<jint>(env, o, "intValue", "()I", &JNIEnv::CallIntMethod)));
        else if (isA(env, o, "java/lang/Double"))
            out.emplace_back(double(unbox<jdouble>(env, o, "doubleValue", "()D", &JNIEnv::CallDoubleMethod)));
        else if (isA(env, o, "java/lang/String"))
            out.emplace_back(android::javaStringToUtf8(env, static_cast<jstring>(o)));
        // Frees the element inside the loop, so the number of local references does not grow with
        // the array.
        env->DeleteLocalRef(o);
    }
    return out;
}

// Puts the type in front of the value so that the Java side can tell int:1 from bool:true. A
// missing method and one that returned nothing read differently. Doubles print with six decimals:
// 2.5 becomes double:2.500000.
std::string describe(const HostResult& r) {
    if (!r.found) return "missing";
    if (std::holds_alternative<std::monostate>(r.value)) return "nothing";
    if (const bool* b = std::get_if<bool>(&r.value)) return *b ? "bool:true" : "bool:false";
    if (const int32_t* i = std::get_if<int32_t>(&r.value)) return "int:" + std::to_string(*i);
    if (const double* d = std::get_if<double>(&r.value)) return "double:" + std::to_string(*d);
    return "string:" + std::get<std::string>(r.value);
}

}  // namespace

extern "C" JNIEXPORT jstring JNICALL Java_app_bride_Probe_call(JNIEnv* env, jclass, jstring hostClass, jstring method,
                                                               jstring signature, jobjectArray args,
                                                               jboolean onOwnThread) {
    JavaVM* vm = nullptr;
    env->GetJavaVM(&vm);
    // The strings and arguments are turned into C++ values here on the calling thread, because its
    // JNIEnv and local references may not be used on another one.
    android::JniHost host(vm, android::javaStringToUtf8(env, hostClass));
    const std::string name = android::javaStringToUtf8(env, method);
    const std::string sig = android::javaStringToUtf8(env, signature);
    const HostArgs values = toArgs(env, args);
    std::string answer;
    if (onOwnThread) {
        // Everything is captured by reference, which works because the join below comes before any
        // of it goes out of scope.
        std::thread t([&] {
            answer = describe(host.callStatic(name, sig, values));
            // The thread was attached for the call only.
            void* threadEnv = nullptr;
            // GetEnv answers JNI_EDETACHED when the current thread is not attached, so the suffix
            // shows whether callStatic left the thread as it found it.
            answer += vm->GetEnv(&threadEnv, JNI_VERSION_1_6) == JNI_EDETACHED ? " (detached)" : " (still attached)";
        });
        t.join();
    } else {
        answer = describe(host.callStatic(name, sig, values));
    }
    // Built with the caller's env, after the join, so `answer` is no longer being written.
    return android::newJavaString(env, answer);
}
