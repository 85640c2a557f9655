// Typed settings wrappers: each write is followed by a flush so that it survives a kill right after.
#include "bridge/NativeBridge.h"

#include "scene/Director.h"

namespace {
engine::SettingsStore& store() { return engine::Director::get().store(); }
}  // namespace

// Each setter flushes on its own, so a group of related values costs one flush per key, and a kill
// between two calls can keep the first value and lose the second.
void NativeBridge::SetUserDefaultInt(const std::string& key, int value) {
    store().setInt(key, value);
    store().flush();
}

void NativeBridge::SetUserDefaultBool(const std::string& key, bool value) {
    store().setBool(key, value);
    store().flush();
}

void NativeBridge::SetUserDefaultFloat(const std::string& key, float value) {
    store().setFloat(key, value);
    store().flush();
}

// The value is set before the flush in every setter; swapped, the flush would miss it.
void NativeBridge::SetUserDefaultString(const std::string& key, const std::string& value) {
    store().setString(key, value);
    store().flush();
}

int NativeBridge::GetUserDefaultInt(const std::string& key) { return store().getInt(key); }
bool NativeBridge::GetUserDefaultBool(const std::string& key) { return store().getBool(key); }
// The explicit conversion hands callers single precision whatever the store's getter returns.
float NativeBridge::GetUserDefaultFloat(const std::string& key) { return float(store().getFloat(key)); }
std::string NativeBridge::GetUserDefaultString(const std::string& key) { return store().getString(key); }
