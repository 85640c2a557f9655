#include "app/GameApp.h"

#include <charconv>
#include <string>

#include "app/FirstLaunch.h"
#include "app/SceneRegistry.h"
#include "bridge/AudioSwitches.h"
#include "bridge/NativeBridge.h"
#include "core/Globals.h"
#include "core/StoreKeys.h"
#include "scene/Director.h"

namespace {

GameApp* g_app = nullptr;

constexpr float kDesignWidth = 640;
constexpr float kDesignHeight = 1136;
constexpr double kFrameInterval = 1.0 / 60.0;
constexpr float kContentScale = 1.0f;
constexpr const char* kFirstScene = "SplashScreen";

// A stored decimal int64; absent or malformed text reads as 0.
int64_t parseStoredMillis(const std::string& key) {
    const std::string text = NativeBridge::GetUserDefaultString(key);
    int64_t value = 0;
    const auto [end, err] = std::from_chars(text.data(), text.data() + text.size(), value);
    (void)end;
    return err == std::errc() ? value : 0;
}

void loadAudioAndAdState() {
    isMusicOn = NativeBridge::GetUserDefaultBool(keys::kMusicOn);
    isSoundOn = NativeBridge::GetUserDefaultBool(keys::kSoundOn);
    SFXSound = NativeBridge::GetUserDefaultFloat(keys::kEffectsVolume);
    MusicSound = NativeBridge::GetUserDefaultFloat(keys::kMusicVolume);
    isAdmobEnable = NativeBridge::GetUserDefaultBool(keys::kAdmobEnable);
    // A switch forced on at start after it was turned off still has the volume 0 stored with it; without
    // its volume back the switch would read on while nothing can be heard.
    if (isMusicOn && MusicSound == 0) {
        NativeBridge::SetUserDefaultFloat(keys::kMusicVolume, kMusicOnVolume);
        MusicSound = NativeBridge::GetUserDefaultFloat(keys::kMusicVolume);
    }
    if (isSoundOn && SFXSound == 0) {
        NativeBridge::SetUserDefaultFloat(keys::kEffectsVolume, kEffectsOnVolume);
        SFXSound = NativeBridge::GetUserDefaultFloat(keys::kEffectsVolume);
    }
    nextAdmobSeconds = parseStoredMillis(keys::kNextAdmobSeconds);
    nextAdmobTime = parseStoredMillis(keys::kNextAdmobTime);
}

// A pause saved by an earlier run that has run out while the game was closed is lifted now.
void resumeAdmobPause() {
    if (nextAdmobTime == 0 || nextAdmobSeconds == 0 || isAdmobEnable) return;
    isAdmobTimerStart = true;
    if (NativeBridge::getCurrentTime() < nextAdmobTime) return;
    NativeBridge::stopSpinTimer();
    isAdmobEnable = true;
    engine::SettingsStore& store = engine::Director::get().store();
    store.setBool(keys::kAdmobEnable, true);
    store.flush();
}

}  // namespace

GameApp::GameApp() { g_app = this; }

GameApp::~GameApp() {
    engine::Audio& audio = engine::Director::get().audio();
    audio.stopAllEffects();
    audio.stopBackgroundMusic();
    if (g_app == this) g_app = nullptr;
}

GameApp* GameApp::getInstance() { return g_app; }

GLContextAttrs GameApp::initGLContextAttrs() const { return GLContextAttrs{}; }

bool GameApp::applicationDidFinishLaunching() {
    engine::Director& director = engine::Director::get();

    // View: the device frame as reported, then the design space over it. The host provides the view.
    CurscreenSize = director.frameSize();
    director.setFrameInterval(kFrameInterval);
    screenSize = {kDesignWidth, kDesignHeight};
    director.setDesignResolution(screenSize);
    director.setContentScale(kContentScale);

    // Every write of the start sequence reaches the file in one commit, before the first frame. Each of
    // them is made again at every start, so a run killed before the commit loses nothing.
    engine::SettingsBatch startWrites(director.store());
    const int today = NativeBridge::getDate();
    NativeBridge::SetUserDefaultFloat(keys::kAdScale, 1.0f);
    NativeBridge::SetUserDefaultBool(keys::kVideoCompleted, false);
    if (!isFirstLaunchDone()) writeFirstLaunchDefaults(today);

    // Interstitial and app-open spacing start as if the last ad closed just long enough ago.
    const int spacedStart = int(director.clock().nowSeconds() - SECOND_AFTER_AD);
    NativeBridge::SetUserDefaultInt(keys::kAdCounter, spacedStart);
    NativeBridge::SetUserDefaultInt(keys::kOpenAdCounter, spacedStart);

    if (!NativeBridge::GetUserDefaultBool(keys::kAdSpacingStarted)) {
        NativeBridge::SetUserDefaultBool(keys::kMusicOn, true);
        NativeBridge::SetUserDefaultBool(keys::kSoundOn, true);
    }
    loadAudioAndAdState();
    resumeAdmobPause();
    startWrites.commit();

    std::unique_ptr<engine::Scene> first = createSceneByClass(kFirstScene);
    director.runWithScene(first ? std::move(first) : engine::Scene::create());
    return true;
}

void GameApp::applicationDidEnterBackground() {
    engine::Director& director = engine::Director::get();
    director.pause();
    director.audio().setBackgroundMusicVolume(0);
    director.audio().setEffectsVolume(0);
}

void GameApp::applicationWillEnterForeground() {
    engine::Director& director = engine::Director::get();
    director.resume();
    if (isMusicOn) director.audio().setBackgroundMusicVolume(MusicSound);
    if (isSoundOn) director.audio().setEffectsVolume(SFXSound);
}

void GameApp::setMusicStatus(float on) { setMusicSwitch(on != 0); }

void GameApp::setSoundStatus(float on) { setSoundSwitch(on != 0); }
