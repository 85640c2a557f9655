#include "android/PhoneGame.h"

#include <EGL/egl.h>

#include <cmath>

#include "app/HostCallbacks.h"
#include "platform/Log.h"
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
    auto services = std::make_unique<RuntimeServices>();
    services->clock = std::make_unique<engine::RealClock>();
    services->assetRoot = assetRoot;
    services->store = engine::openSqliteStore(storePath);
    // The game still runs on a store in memory; nothing it stores outlives the process.
    if (!services->store)
        engine::logLine("bride: cannot open the settings store " + storePath + ", keeping settings in memory");
    services->host = host;
    services->beforeEachFrame = [this] { forwardInbox(); };
    pending_ = std::move(services);
}

void PhoneGame::surface(int width, int height) {
    if (width <= 0 || height <= 0) return;
    const engine::Size size{float(width), float(height)};
    if (runtime_.isRunning()) {
        runtime_.setFrameSize(size);
        return;
    }
    if (!pending_) return;
    std::unique_ptr<RuntimeServices> services = std::move(pending_);
    services->frameSize = size;
    services->renderer = std::make_unique<engine::Renderer>(makeBackend(width, height));
    std::string error;
    if (!runtime_.start(std::move(*services), error)) {
        engine::logLine("bride: the game did not start: " + error);
        return;
    }
    if (pausedBeforeStart_) runtime_.background();
}

void PhoneGame::frame(double seconds) {
    if (!runtime_.isRunning() || !std::isfinite(seconds) || seconds < 0) return;
    runtime_.advance(seconds);
    // The host swaps buffers after every frame call, so every call draws, frames due or not.
    director().render();
}

void PhoneGame::touch(int phase, int id, float x, float y) {
    static constexpr engine::TouchPhase kPhases[] = {engine::TouchPhase::Began, engine::TouchPhase::Moved,
                                                     engine::TouchPhase::Ended, engine::TouchPhase::Cancelled};
    if (!runtime_.isRunning() || phase < 0 || phase > 3 || !std::isfinite(x) || !std::isfinite(y)) return;
    engine::Director& d = director();
    d.queueTouch(kPhases[phase], d.frameToDesign({x, y}), id);
}

void PhoneGame::back() {
    if (!runtime_.isRunning()) return;
    director().queueKey(engine::KeyCode::Back, true);
    director().queueKey(engine::KeyCode::Back, false);
}

void PhoneGame::pause() {
    // A host may leave the foreground before its surface exists: the game then starts in the background.
    if (runtime_.isRunning())
        runtime_.background();
    else
        pausedBeforeStart_ = true;
}

void PhoneGame::resume() {
    pausedBeforeStart_ = false;
    runtime_.foreground();
}

void PhoneGame::shutdown() {
    runtime_.stop();
    pending_.reset();
    pausedBeforeStart_ = false;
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
