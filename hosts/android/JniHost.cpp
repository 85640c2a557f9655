/*
 * Carries calls from native code to static Java methods. callStatic() parses the signature, gets a
 * JNIEnv for the current thread, opens a local frame, resolves class and method, converts the
 * arguments and calls by result type; a step that fails before the call ends it as not found. The
 * state shared between threads is the host class, a global reference replaced and read under
 * mutex_, while each call works on a local reference of its own.
 */
#include "android/JniHost.h"

#include <vector>

#include "android/JniSignature.h"
#include "android/JniStrings.h"
#include "android/ThreadEnv.h"

namespace android {

namespace {

// Clears what a failed JNI call left pending; true when there was something.
bool clearPending(JNIEnv* env) {
    // JNI allows very few calls while an exception is pending, so a failure has to be cleared
    // before other work goes on.
    if (!env->ExceptionCheck()) return false;
    env->ExceptionClear();
    return true;
}

// Local references made for one call, deleted when it returns.
class LocalRefs {
public:
    explicit LocalRefs(JNIEnv* env) : env_(env) {}
    ~LocalRefs() {
        for (jobject r : refs_) env_->DeleteLocalRef(r);
    }
    LocalRefs(const LocalRefs&) = delete;
    LocalRefs& operator=(const LocalRefs&) = delete;
    void keep(jobject r) {
        if (r) refs_.push_back(r);
    }

private:
    JNIEnv* env_;
    std::vector<jobject> refs_;
};

// One argument as the parameter's type wants it; false when the value does not fit the type. Numbers
// fit any numeric parameter (the game hands its ints and floats over alike), a bool only "Z".
bool toJValue(JNIEnv* env, JniType type, const HostValue& v, LocalRefs& refs, jvalue& out) {
    // Float and Double accept either number, so an int 3 becomes 3.0f, but a double 3.0 is refused
    // for Int and Long.
    const int32_t* i = std::get_if<int32_t>(&v);
    const double* d = std::get_if<double>(&v);
    switch (type) {
        case JniType::Boolean:
            if (const bool* b = std::get_if<bool>(&v)) {
                out.z = *b ? JNI_TRUE : JNI_FALSE;
                return true;
            }
            return false;
        case JniType::Int:
            if (!i) return false;
            out.i = *i;
            return true;
        case JniType::Long:
            if (!i) return false;
            out.j = *i;
            return true;
        case JniType::Float:
            if (!i && !d) return false;
            out.f = i ? jfloat(*i) : jfloat(*d);
            return true;
        case JniType::Double:
            if (!i && !d) return false;
            out.d = i ? jdouble(*i) : *d;
            return true;
        case JniType::String: {
            const std::string* s = std::get_if<std::string>(&v);
            if (!s) return false;
            jstring js = newJavaString(env, *s);
            if (!js) return false;
            // The string must live until the Java method returns, so refs owns it from here on.
            refs.keep(js);
            out.l = js;
            return true;
        }
        case JniType::Void:
            return false;
    }
    return false;
}

// JNI needs the call function that matches the return type; the variants ending in A take a jvalue
// array, so one per type serves any parameter list.
HostValue callByResult(JNIEnv* env, jclass cls, jmethodID id, JniType result, const jvalue* args, LocalRefs& refs) {
    switch (result) {
        case JniType::Void:
            env->CallStaticVoidMethodA(cls, id, args);
            return std::monostate{};
        case JniType::Boolean:
            return env->CallStaticBooleanMethodA(cls, id, args) == JNI_TRUE;
        case JniType::Int:
            return int32_t(env->CallStaticIntMethodA(cls, id, args));
        case JniType::Long:
            // A 64-bit long comes back as a double, which is exact for every integer only up to
            // 2^53 in magnitude.
            return double(env->CallStaticLongMethodA(cls, id, args));
        case JniType::Float:
            return double(env->CallStaticFloatMethodA(cls, id, args));
        case JniType::Double:
            return double(env->CallStaticDoubleMethodA(cls, id, args));
        case JniType::String: {
            auto s = static_cast<jstring>(env->CallStaticObjectMethodA(cls, id, args));
            refs.keep(s);
            // Reading the string takes more JNI calls, which are not allowed after a throw;
            // callStatic() clears the exception.
            if (env->ExceptionCheck()) return std::monostate{};
            return javaStringToUtf8(env, s);
        }
    }
    return std::monostate{};
}

}  // namespace

JniHost::JniHost(JavaVM* vm, std::string className) : vm_(vm), className_(std::move(className)) {}

JniHost::~JniHost() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!class_) return;
    ThreadEnv env(vm_);
    if (env.get()) env.get()->DeleteGlobalRef(class_);
}

void JniHost::rememberClass(JNIEnv* env, jclass cls) {
    if (!cls) return;
    // The jclass passed in may be a local reference, valid only on this thread and during this
    // native call. The global one is made before the old one is deleted, so a failure keeps the
    // previous class.
    jclass global = static_cast<jclass>(env->NewGlobalRef(cls));
    if (!global) {
        clearPending(env);
        return;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    if (class_) env->DeleteGlobalRef(class_);
    class_ = global;
}

jclass JniHost::hostClass(JNIEnv* env) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // A local reference taken under the lock keeps the class usable even if rememberClass()
        // deletes the global one right afterwards.
        if (class_) return static_cast<jclass>(env->NewLocalRef(class_));
    }
    jclass found = env->FindClass(className_.c_str());
    if (!found) clearPending(env);
    return found;
}

HostResult JniHost::callStatic(const std::string& method, const std::string& signature, const HostArgs& args) {
    HostResult r;
    const std::optional<JniSignature> sig = parseJniSignature(signature);
    // The counts must match because values[k] is converted by parameters[k], and JNI does not
    // check the array's length against the method.
    if (!sig || sig->parameters.size() != args.size()) return r;
    ThreadEnv threadEnv(vm_);
    JNIEnv* env = threadEnv.get();
    if (!env) return r;
    // A frame of our own keeps the call's references from piling up on a thread that never returns to Java.
    if (env->PushLocalFrame(jint(args.size()) + 4) != JNI_OK) {
        clearPending(env);
        return r;
    }
    {
        // This inner scope must end before PopLocalFrame(), which frees the frame's references;
        // refs would otherwise delete them a second time.
        LocalRefs refs(env);
        jclass cls = hostClass(env);
        refs.keep(cls);
        jmethodID id = cls ? env->GetStaticMethodID(cls, method.c_str(), signature.c_str()) : nullptr;
        if (cls && !id) clearPending(env);
        std::vector<jvalue> values(args.size());
        bool fits = id != nullptr;
        for (size_t k = 0; fits && k < args.size(); ++k)
            fits = toJValue(env, sig->parameters[k], args[k], refs, values[k]);
        if (fits) {
            r.found = true;
            r.value = callByResult(env, cls, id, sig->result, values.data(), refs);
            // The host threw: the call happened but answered nothing.
            if (clearPending(env)) r.value = std::monostate{};
        }
    }
    // No reference needs to survive the frame, since a string result has already been copied to
    // UTF-8.
    env->PopLocalFrame(nullptr);
    return r;
}

}  // namespace android
