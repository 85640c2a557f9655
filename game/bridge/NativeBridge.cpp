#include "bridge/NativeBridge.h"

#include <cmath>

#include "bridge/HostCalls.h"
#include "bridge/SceneScale.h"
#include "core/Globals.h"
#include "core/StoreKeys.h"
#include "platform/Log.h"
#include "platform/OpenUrl.h"
#include "scene/Director.h"

namespace {

// Never released: the bridge outlives every scene and is torn down with the process.
NativeBridge* g_instance = nullptr;

constexpr double kSqueezeSeconds = 1.0;
// The gallery file name the host is always given, whatever the caller asks for.
constexpr const char* kGalleryFileName = "/Brisella_PS.png";
constexpr const char* kMoreGamesUrl = "MYACCOUNTURL";

void storePauseValue(const char* key, int64_t value) {
    // "%ld" of a 64-bit value, kept as a string so that the store's 32-bit ints do not cut it.
    NativeBridge::SetUserDefaultString(key, std::to_string(value));
}

}  // namespace

NativeBridge* NativeBridge::getInstance() {
    if (!g_instance) {
        g_instance = new NativeBridge();
        g_instance->init();
    }
    return g_instance;
}

void NativeBridge::resetInstance() {
    delete g_instance;
    g_instance = nullptr;
}

// --- AdMob pause timer ------------------------------------------------------------------------

void NativeBridge::startSpinTimer(float hours) {
    isAdmobTimerStart = true;
    nextAdmobSeconds = getHoursToMilisecond(hours);
    nextAdmobTime = getCurrentTime() + nextAdmobSeconds;
    storePauseValue(keys::kNextAdmobSeconds, nextAdmobSeconds);
    storePauseValue(keys::kNextAdmobTime, nextAdmobTime);
}

void NativeBridge::stopSpinTimer() {
    isAdmobTimerStart = false;
    nextAdmobSeconds = 0;
    nextAdmobTime = 0;
    storePauseValue(keys::kNextAdmobSeconds, 0);
    storePauseValue(keys::kNextAdmobTime, 0);
}

void NativeBridge::stopSpinTimer(int, int, int) {}
void NativeBridge::startSpinTimer1(float, int, int, int) {}
void NativeBridge::addSpinTimerHours(float) {}

// --- banner squeeze ---------------------------------------------------------------------------

void NativeBridge::GameAdsScaleSet(float scale, int code) {
    const float current = GetUserDefaultFloat(keys::kAdScale);
    engine::log("Cur View Scale %f", current);
    if (current == scale) return;
    // A scale that is not a number would leave the scene collapsed and the store unreadable.
    if (!std::isfinite(scale)) return;
    SetUserDefaultFloat(keys::kAdScale, scale);
    engine::log("set View Scale %f = %d", scale, code);
    resetGameAdsScale();
}

void NativeBridge::resetGameAdsScale() { scaleRunningSceneToAdScale(kSqueezeSeconds); }

// --- muting -----------------------------------------------------------------------------------

void NativeBridge::SoundOff() {
    engine::Audio& audio = engine::Director::get().audio();
    audio.setBackgroundMusicVolume(0);
    audio.setEffectsVolume(0);
}

void NativeBridge::SoundOn() {
    engine::Audio& audio = engine::Director::get().audio();
    if (isMusicOn) audio.setBackgroundMusicVolume(MusicSound);
    if (isSoundOn) audio.setEffectsVolume(SFXSound);
}

// --- host operations --------------------------------------------------------------------------

bool NativeBridge::isInternetConnected() { return callHostBool("NetworkisConnected"); }
void NativeBridge::ExitGame() { callHostVoid("AlertDialougeBox", kSigIntVoid, {int32_t(0)}); }
void NativeBridge::QuitGame() { callHostVoid("QuitGame", kSigIntVoid, {int32_t(0)}); }
void NativeBridge::GetCurrency() { callHostVoid("displayCurrencyInfoForLocale", kSigIntVoid, {int32_t(0)}); }

void NativeBridge::ShareMenuOpen(const char* path) {
    callHostVoid("callShare", kSigStringVoid, {std::string(path ? path : "")});
}

void NativeBridge::openShareGameLink(const char* text) {
    callHostVoid("ShareGameLink", kSigStringVoid, {std::string(text ? text : "")});
}

void NativeBridge::SaveToImage(const std::string&) {
    callHostVoid("SaveImageToGallery", kSigStringVoid, {std::string(kGalleryFileName)});
}

void NativeBridge::MoreGame() { engine::openUrl(kMoreGamesUrl); }
