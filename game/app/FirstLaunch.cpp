#include "app/FirstLaunch.h"

#include <cstdio>
#include <string>
#include <variant>

#include "app/Globals.h"
#include "bridge/NativeBridge.h"
#include "platform/SettingsStore.h"

namespace {

constexpr const char* kMarkerKey = "isGameLaunchFirstTime1";

// Categories and items of the makeup, dress-up and garment keys, and the level keys.
constexpr int kItemCategories = 16;
constexpr int kItemsPerCategory = 16;
constexpr int kFreeItemsPerCategory = 5;
constexpr const char* kItemKeyFormats[] = {"Makeup_Ad_%d_%d", "Dressup_Ad_%d_%d", "Garment_Ad_%d_%d"};
constexpr const char* kLevelKeyFormat = "Level_Lock_%d";

struct Default {
    const char* key;
    engine::SettingValue value;
    bool isToday = false;  // the value is today's date instead
};

const Default kDefaults[] = {
    {"isGamePlayFirstTime", true},
    {"isGamePlayFirstTimeStart", true},
    {"isSpinEnable", true},
    {"IsRivewDone", false},
    {"PrvDate", int32_t(0), true},
    {"SFXSound", 1.0},
    {"MusicSound", 0.1},
    {"isAdmobEnable", true},
    {"FullAdUserDefalt", int32_t(0)},
    {"BannerAdUserDefalt", int32_t(0)},
    {"RewardAdUserDefalt", int32_t(0)},
};

void write(const std::string& key, const engine::SettingValue& value) {
    std::visit(
        [&key](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, bool>)
                NativeBridge::SetUserDefaultBool(key, v);
            else if constexpr (std::is_same_v<T, int32_t>)
                NativeBridge::SetUserDefaultInt(key, v);
            else if constexpr (std::is_same_v<T, double>)
                NativeBridge::SetUserDefaultFloat(key, float(v));
            else
                NativeBridge::SetUserDefaultString(key, v);
        },
        value);
}

std::string format(const char* pattern, int a, int b = 0) {
    char buf[64];
    std::snprintf(buf, sizeof buf, pattern, a, b);
    return buf;
}

}  // namespace

bool isFirstLaunchDone() { return NativeBridge::GetUserDefaultBool(kMarkerKey); }

void writeFirstLaunchDefaults(int today) {
    for (const Default& d : kDefaults) write(d.key, d.isToday ? engine::SettingValue(int32_t(today)) : d.value);
    isAdmobEnable = true;
    for (int c = 1; c <= kItemCategories; ++c) {
        for (int i = 1; i <= kItemsPerCategory; ++i)
            for (const char* pattern : kItemKeyFormats)
                NativeBridge::SetUserDefaultBool(format(pattern, c, i), i <= kFreeItemsPerCategory);
        NativeBridge::SetUserDefaultBool(format(kLevelKeyFormat, c), false);
    }
    NativeBridge::SetUserDefaultBool(kMarkerKey, true);
}
