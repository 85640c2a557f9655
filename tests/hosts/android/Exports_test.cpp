// What leaves libbride.so: a JNI entry point for every native of the host class and every host callback
// of the game, and nothing of the engine or the game inside.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/HostCallbacks.h"

namespace {

TEST(PhoneLibrary, ExportsEveryNativeAndHostCallbackAndNothingElse) {
    void* lib = dlopen(BRIDE_ANDROID_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(lib, nullptr) << dlerror();
    std::vector<std::string> names = {"nativeInit",   "nativeSurface",        "nativeFrame",
                                      "nativeTouch",  "nativeBack",           "nativePause",
                                      "nativeResume", "nativeContextCreated", "nativeTrimMemory"};
    for (const std::string& callback : hostCallbackNames()) names.push_back(callback);
    ASSERT_GE(names.size(), 9u + 18u);
    for (const std::string& name : names)
        EXPECT_NE(dlsym(lib, (std::string(BRIDE_JNI_PREFIX) + name).c_str()), nullptr) << name;
    EXPECT_NE(dlsym(lib, "JNI_OnLoad"), nullptr);
    // The engine and the game stay inside: a host's own copy of them must not bind to the library's.
    for (const char* inside : {"_ZN6engine8Director3getEv", "_Z17hostCallbackNamesB5cxx11v"})
        EXPECT_EQ(dlsym(lib, inside), nullptr) << inside;
    dlclose(lib);
}

}  // namespace
