/*
 * Fills the settings store with the starting values of a fresh installation and tells whether that
 * has been done. A table of fixed keys goes through write, which picks the setter by the value's
 * type; loops then add the numbered item and level keys. The done flag is written last in the same
 * batch, so isFirstLaunchDone cannot read true for a half-written set.
 */
#include "app/FirstLaunch.h"

#include <string>
#include <variant>

#include "bridge/NativeBridge.h"
#include "core/Globals.h"
#include "core/StoreKeys.h"
#include "platform/SettingsStore.h"
#include "scene/Director.h"

namespace {

// Categories and items of the makeup, dress-up and garment keys, and the level keys.
constexpr int kItemCategories = 16;
constexpr int kItemsPerCategory = 16;
constexpr int kFreeItemsPerCategory = 5;
constexpr const char* kItemKeyFormats[] = {keys::kMakeupItemFormat, keys::kDressupItemFormat, keys::kGarmentItemFormat};

struct Default {
    const char* key;
    engine::SettingValue value;
    bool isToday = false;  // the value is today's date instead
};

// A sequence count of 0 makes buildSequence in AdSequences.cpp pass over any stored names and
// write its own default list.
const Default kDefaults[] = {
    {keys::kPlayFirstTime, true},
    {keys::kPlayFirstTimeStart, true},
    {keys::kSpinEnable, true},
    {keys::kRated, false},
    {keys::kPreviousDate, int32_t(0), true},
    {keys::kEffectsVolume, 1.0},
    {keys::kMusicVolume, 0.1},
    {keys::kAdmobEnable, true},
    {keys::kFullSequence.count, int32_t(0)},
    {keys::kBannerSequence.count, int32_t(0)},
    {keys::kRewardSequence.count, int32_t(0)},
};

void write(const std::string& key, const engine::SettingValue& value) {
    std::visit(
        [&key](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            // The match is on the exact type held, so a number must be an int32_t or a double to
            // reach its setter; a double such as 0.1 is narrowed to float.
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

}  // namespace

bool isFirstLaunchDone() { return NativeBridge::GetUserDefaultBool(keys::kFirstLaunchDone); }

void writeFirstLaunchDefaults(int today) {
    // All or nothing: a run killed part-way leaves none of them, and the next start writes them again.
    engine::SettingsBatch batch(engine::Director::get().store());
    for (const Default& d : kDefaults) write(d.key, d.isToday ? engine::SettingValue(int32_t(today)) : d.value);
    isAdmobEnable = true;
    for (int c = 1; c <= kItemCategories; ++c) {
        // Items 1 to 5 of a category get true and 6 to 16 get false, under each of the three key
        // formats: 16 x 16 x 3 = 768 flags in all.
        for (int i = 1; i <= kItemsPerCategory; ++i)
            for (const char* pattern : kItemKeyFormats)
                NativeBridge::SetUserDefaultBool(keys::itemLock(pattern, c, i), i <= kFreeItemsPerCategory);
        NativeBridge::SetUserDefaultBool(keys::levelLock(c), false);
    }
    NativeBridge::SetUserDefaultBool(keys::kFirstLaunchDone, true);
    batch.commit();
}
