/*
 * Turns music or sound effects on or off, keeping the global switch, the stored switch and volume,
 * and the audio player in step.
 */
#include "bridge/AudioSwitches.h"

#include "bridge/NativeBridge.h"
#include "core/Globals.h"
#include "core/StoreKeys.h"
#include "scene/Director.h"

void setMusicSwitch(bool on) {
    isMusicOn = on;
    NativeBridge::SetUserDefaultBool(keys::kMusicOn, isMusicOn);
    NativeBridge::SetUserDefaultFloat(keys::kMusicVolume, isMusicOn ? kMusicOnVolume : 0.0f);
    // Read back so that the global holds what the store returns. Switching off stores 0, which
    // GameApp replaces at start if the switch is on again.
    MusicSound = NativeBridge::GetUserDefaultFloat(keys::kMusicVolume);
    engine::Director::get().audio().setBackgroundMusicVolume(isMusicOn ? MusicSound : 0.0f);
}

void setSoundSwitch(bool on) {
    isSoundOn = on;
    NativeBridge::SetUserDefaultBool(keys::kSoundOn, isSoundOn);
    NativeBridge::SetUserDefaultFloat(keys::kEffectsVolume, isSoundOn ? kEffectsOnVolume : 0.0f);
    SFXSound = NativeBridge::GetUserDefaultFloat(keys::kEffectsVolume);
    engine::Director::get().audio().setEffectsVolume(isSoundOn ? SFXSound : 0.0f);
}
