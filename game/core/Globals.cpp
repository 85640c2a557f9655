/*
 * Holds the game's global variables and the design-to-screen mapping computed from them. The
 * mapping reads screenSize at each call, so that must be set before anything is placed. Tables of
 * names and pointers let resetGlobals() and describeGlobals() walk most of the variables; the
 * sizes, volumes and arrays are handled by hand in both. A new global therefore needs a table row,
 * or a line in each of the two functions.
 */
#include "core/Globals.h"

#include <algorithm>
#include <string>
#include <type_traits>

namespace {
// The design is portrait; mappingFactors() swaps the two extents for a landscape screen.
constexpr float kDesignWidth = 640;
constexpr float kDesignHeight = 1136;
constexpr float kMusicVolumeAtLoad = 0.05f;
constexpr float kEffectsVolumeAtLoad = 1.0f;
constexpr int kSecondsBetweenInterstitials = 10;
}  // namespace

engine::Size screenSize;
engine::Size CurscreenSize;

bool isMusicOn = true;
bool isSoundOn = true;
// NativeBridge::SoundOn() gives this volume back to the player after a mute. SoundOff() changes
// only the player, so the value survives.
float MusicSound = kMusicVolumeAtLoad;
float SFXSound = kEffectsVolumeAtLoad;

int LevelRateCount = 0;
bool Ismain = false;
bool isPopupOpen = false;

bool isAdmobEnable = false;
bool isAdmobTimerStart = false;
// Milliseconds, despite the name: startSpinTimer() stores the length of the pause here.
int64_t nextAdmobSeconds = 0;
// The end of the pause in milliseconds since the Unix epoch, or 0 once stopSpinTimer() has cleared
// it.
int64_t nextAdmobTime = 0;

std::vector<std::string> BannerAd;
std::vector<std::string> FullAd;
std::vector<std::string> RewardAd;
int64_t AdDisplayTime = 0;
int64_t AdCounter = 0;
int SECOND_AFTER_AD = kSecondsBetweenInterstitials;
int TapBannerAds = 0;
std::string FireBaseIdString;
std::string FireBaseNameString;
std::string FireBaseTypeString;

std::mutex& analyticsStringsMutex() {
    // A local static is built on the first call, and that is thread-safe, so a host thread may be
    // the first to ask for the lock.
    static std::mutex m;
    return m;
}

float MakeUpItemColor[kMakeUpColorCount] = {};
float DressUpItemColor[kDressUpColorCount] = {};
float GarmentViewColor[kGarmentColorCount] = {};
int Garment_Item[kGarmentItemCount] = {};
// These four start at 1, unlike the counters below; their rows in kIntGlobals must repeat the same
// value.
int Eyeball_count = 1, EyeLash_Count = 1, EyeBrow_Count = 1, Lip_Count = 1;
int Blush_count = 0, eyeShadow_Count = 0, Hair_Count = 0;
int Saree_count = 0, Shoes_count = 0, Barslat_Count = 0;

namespace {

// The portrait-or-landscape design extents the mapping divides by.
engine::Vec2 mappingFactors() {
    // A square screen counts as landscape. A 1280 x 2272 screen is portrait and gives 1280 / 640 =
    // 2 and 2272 / 1136 = 2.
    const bool portrait = screenSize.width < screenSize.height;
    const float fx = screenSize.width / (portrait ? kDesignWidth : kDesignHeight);
    const float fy = screenSize.height / (portrait ? kDesignHeight : kDesignWidth);
    return {fx, fy};
}

// The pointer leads to the live variable, so a row serves both reading and resetting. `atLoad`
// must match the variable's initialiser, or a reset would differ from a fresh start.
struct IntGlobal {
    const char* name;
    int* value;
    int atLoad;
};

// The int counters, with their values at load.
const IntGlobal kIntGlobals[] = {
    {"LevelRateCount", &LevelRateCount, 0},
    {"SECOND_AFTER_AD", &SECOND_AFTER_AD, kSecondsBetweenInterstitials},
    {"TapBannerAds", &TapBannerAds, 0},
    {"Eyeball_count", &Eyeball_count, 1},
    {"EyeLash_Count", &EyeLash_Count, 1},
    {"EyeBrow_Count", &EyeBrow_Count, 1},
    {"Lip_Count", &Lip_Count, 1},
    {"Blush_count", &Blush_count, 0},
    {"eyeShadow_Count", &eyeShadow_Count, 0},
    {"Hair_Count", &Hair_Count, 0},
    {"Saree_count", &Saree_count, 0},
    {"Shoes_count", &Shoes_count, 0},
    {"Barslat_Count", &Barslat_Count, 0},
};

struct BoolGlobal {
    const char* name;
    bool* value;
    bool atLoad;
};

const BoolGlobal kBoolGlobals[] = {
    {"isMusicOn", &isMusicOn, true},
    {"isSoundOn", &isSoundOn, true},
    {"Ismain", &Ismain, false},
    {"isPopupOpen", &isPopupOpen, false},
    {"isAdmobEnable", &isAdmobEnable, false},
    {"isAdmobTimerStart", &isAdmobTimerStart, false},
};

// Has no load value because resetGlobals() sets each of these to 0; one that starts elsewhere
// would need a column for it.
struct Int64Global {
    const char* name;
    int64_t* value;
};

const Int64Global kInt64Globals[] = {
    {"nextAdmobSeconds", &nextAdmobSeconds},
    {"nextAdmobTime", &nextAdmobTime},
    {"AdDisplayTime", &AdDisplayTime},
    {"AdCounter", &AdCounter},
};

struct StringGlobal {
    const char* name;
    std::string* value;
};

const StringGlobal kStringGlobals[] = {
    {"FireBaseIdString", &FireBaseIdString},
    {"FireBaseNameString", &FireBaseNameString},
    {"FireBaseTypeString", &FireBaseTypeString},
};

struct ListGlobal {
    const char* name;
    std::vector<std::string>* value;
};

const ListGlobal kListGlobals[] = {{"BannerAd", &BannerAd}, {"FullAd", &FullAd}, {"RewardAd", &RewardAd}};

void describeSize(const std::string& name, engine::Size s, engine::StateList& out) {
    out.emplace_back(name + ".width", double(s.width));
    out.emplace_back(name + ".height", double(s.height));
}

template <class T>
void describeArray(const std::string& name, const T* values, int count, engine::StateList& out) {
    for (int i = 0; i < count; ++i) {
        const std::string key = name + "[" + std::to_string(i) + "]";
        // Decided at compile time for each array type: floats are listed as double and ints as
        // int64_t, like the single globals.
        if constexpr (std::is_floating_point_v<T>)
            out.emplace_back(key, double(values[i]));
        else
            out.emplace_back(key, int64_t(values[i]));
    }
}

}  // namespace

// With both factors at 2, the design centre (320, 568) lands at (640, 1136).
engine::Vec2 designPoint(float x, float y) {
    const engine::Vec2 f = mappingFactors();
    return {x * f.x, y * f.y};
}

engine::Vec2 designFitScale() { return mappingFactors(); }

// One factor for both axes keeps a sprite's proportions: 1.5 across and 1.2 up average to 1.35.
float designScale() {
    const engine::Vec2 f = mappingFactors();
    return (f.x + f.y) / 2;
}

void resetGlobals() {
    screenSize = {};
    CurscreenSize = {};
    MusicSound = kMusicVolumeAtLoad;
    SFXSound = kEffectsVolumeAtLoad;
    for (const auto& g : kIntGlobals) *g.value = g.atLoad;
    for (const auto& g : kBoolGlobals) *g.value = g.atLoad;
    for (const auto& g : kInt64Globals) *g.value = 0;
    {
        // Host threads may be reading these strings. The inner block releases the lock before the
        // lists are cleared.
        std::lock_guard<std::mutex> lock(analyticsStringsMutex());
        for (const auto& g : kStringGlobals) g.value->clear();
    }
    for (const auto& g : kListGlobals) g.value->clear();
    // Clears the whole array, including element 0, which the 1-based categories leave out.
    std::fill(std::begin(MakeUpItemColor), std::end(MakeUpItemColor), 0.0f);
    std::fill(std::begin(DressUpItemColor), std::end(DressUpItemColor), 0.0f);
    std::fill(std::begin(GarmentViewColor), std::end(GarmentViewColor), 0.0f);
    std::fill(std::begin(Garment_Item), std::end(Garment_Item), 0);
}

void describeGlobals(engine::StateList& out) {
    describeSize("screenSize", screenSize, out);
    describeSize("CurscreenSize", CurscreenSize, out);
    out.emplace_back("MusicSound", double(MusicSound));
    out.emplace_back("SFXSound", double(SFXSound));
    for (const auto& g : kBoolGlobals) out.emplace_back(g.name, *g.value);
    for (const auto& g : kIntGlobals) out.emplace_back(g.name, int64_t(*g.value));
    for (const auto& g : kInt64Globals) out.emplace_back(g.name, *g.value);
    // Read without the lock, so this function belongs on the main thread, where the strings are
    // also changed.
    for (const auto& g : kStringGlobals) out.emplace_back(g.name, *g.value);
    // An empty list adds no entry at all.
    for (const auto& g : kListGlobals)
        for (size_t i = 0; i < g.value->size(); ++i)
            out.emplace_back(std::string(g.name) + "[" + std::to_string(i) + "]", (*g.value)[i]);
    describeArray("MakeUpItemColor", MakeUpItemColor, kMakeUpColorCount, out);
    describeArray("DressUpItemColor", DressUpItemColor, kDressUpColorCount, out);
    describeArray("GarmentViewColor", GarmentViewColor, kGarmentColorCount, out);
    describeArray("Garment_Item", Garment_Item, kGarmentItemCount, out);
}
