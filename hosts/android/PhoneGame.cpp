#include "android/PhoneGame.h"

#include <EGL/egl.h>

#include <algorithm>
#include <cmath>

#include "ads/AdNetwork.h"
#include "app/GameApp.h"
#include "app/Globals.h"
#include "bridge/HostCallbacks.h"
#include "bridge/NativeBridge.h"
#include "platform/Log.h"
#include "platform/SettingsStore.h"
#include "render/Backends.h"
#include "scene/Director.h"

namespace android {

namespace {

engine::Director& director() { return engine::Director::get(); }

// The phone's GL context is current on the render thread; a JVM without one (tests) gets the null backend.
std::unique_ptr<engine::RenderBackend> makeBackend(int width, int height) {
    if (eglGetCurrentContext() != EGL_NO_CONTEXT) return engine::makeGlesWindowBackend(width, height);
    return engine::makeNullBackend();
}

}  // namespace

PhoneGame& PhoneGame::get() {
    // Never destroyed: at exit the engine it uses may already be gone, and the JVM with it.
    static PhoneGame* game = new PhoneGame;
    return *game;
}

void PhoneGame::init(const std::string& assetRoot, const std::string& storePath, HostActivity* host) {
    shutdown();
    resetGlobals();
    AdNetwork::resetInstance();
    NativeBridge::resetInstance();
    engine::Director::reset();
    engine::Director& d = director();
    d.setClock(std::make_unique<engine::RealClock>());
    d.files().setAssetRoot(assetRoot);
    if (auto store = engine::openSqliteStore(storePath)) {
        d.setStore(std::move(store));
    } else {
        // The game still runs; nothing it stores outlives the process.
        engine::logLine("bride: cannot open the settings store " + storePath + ", keeping settings in memory");
    }
    setHostActivity(host);
    game_ = std::make_unique<GameApp>();
}

void PhoneGame::surface(int width, int height) {
    if (!game_ || width <= 0 || height <= 0) return;
    engine::Director& d = director();
    d.setFrameSize({float(width), float(height)});
    if (started_) return;
    d.setRenderer(std::make_unique<engine::Renderer>(makeBackend(width, height)));
    started_ = true;
    game_->applicationDidFinishLaunching();
}

void PhoneGame::frame(double seconds) {
    if (!started_ || !std::isfinite(seconds) || seconds < 0) return;
    pendingSeconds_ = std::min(pendingSeconds_ + seconds, kMaxCatchUpSeconds);
    // The epsilon lets a host that counts exactly 1/60 s per frame get every frame.
    const int due = int(std::floor(pendingSeconds_ / engine::kFrameSeconds + 1e-6));
    pendingSeconds_ = std::max(0.0, pendingSeconds_ - due * engine::kFrameSeconds);
    engine::Director& d = director();
    for (int i = 0; i < due; ++i) {
        forwardInbox();
        d.tick();
    }
    d.render();
}

void PhoneGame::touch(int phase, int id, float x, float y) {
    static constexpr engine::TouchPhase kPhases[] = {engine::TouchPhase::Began, engine::TouchPhase::Moved,
                                                     engine::TouchPhase::Ended, engine::TouchPhase::Cancelled};
    if (!started_ || phase < 0 || phase > 3 || !std::isfinite(x) || !std::isfinite(y)) return;
    engine::Director& d = director();
    d.queueTouch(kPhases[phase], d.frameToDesign({x, y}), id);
}

void PhoneGame::back() {
    if (!started_) return;
    director().queueKey(engine::KeyCode::Back, true);
    director().queueKey(engine::KeyCode::Back, false);
}

void PhoneGame::pause() {
    if (started_) game_->applicationDidEnterBackground();
}

void PhoneGame::resume() {
    if (started_) game_->applicationWillEnterForeground();
}

void PhoneGame::shutdown() {
    // The game goes before the engine it shuts its audio down through.
    game_.reset();
    started_ = false;
    pendingSeconds_ = 0;
    if (hostActivity()) setHostActivity(nullptr);
}

void PhoneGame::post(std::string name, HostArgs args) {
    std::lock_guard<std::mutex> lock(inboxMutex_);
    inbox_.emplace_back(std::move(name), std::move(args));
}

void PhoneGame::forwardInbox() {
    std::vector<std::pair<std::string, HostArgs>> work;
    {
        std::lock_guard<std::mutex> lock(inboxMutex_);
        work.swap(inbox_);
    }
    for (auto& [name, args] : work) invokeHostCallback(name, args);
}

}  // namespace android
