#include "android/PhoneGame.h"

#include <EGL/egl.h>

#include <cmath>

#include "android/HostAudio.h"
#include "android/HostLinks.h"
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
    services->audio = std::make_unique<HostAudio>(host);
    services->urlOpener = hostUrlOpener(host);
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
    if (pausedBeforeStart_) toBackground();
}

void PhoneGame::frame(double seconds) {
    if (!runtime_.isRunning() || !std::isfinite(seconds) || seconds < 0) return;
    // Drawing in the foreground on the context the paintings were read back from: the copies are not needed.
    if (!runtime_.isInBackground()) director().renderer().textures().forgetTargetCopies();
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
    if (!runtime_.isRunning())
        pausedBeforeStart_ = true;
    else if (!runtime_.isInBackground())
        toBackground();
}

void PhoneGame::resume() {
    pausedBeforeStart_ = false;
    if (!runtime_.isRunning() || !runtime_.isInBackground()) return;
    runtime_.foreground();
    director().audio().resumeAll();
}

void PhoneGame::toBackground() {
    runtime_.background();
    director().audio().pauseAll();
    // The context may be lost in the background, and what is painted exists only on the GPU.
    director().renderer().textures().keepTargets();
}

void PhoneGame::contextCreated() {
    // The first is the one the game starts on.
    const bool renewed = contextSeen_;
    contextSeen_ = true;
    if (!renewed || !runtime_.isRunning()) return;
    std::string why;
    if (!director().renderer().restoreContext(&why))
        engine::logLine("bride: cannot draw on the new GL context: " + why);
}

void PhoneGame::trimMemory(int level) {
    // From TRIM_MEMORY_RUNNING_CRITICAL on (the background levels included) the app is next to be
    // killed: whatever is not on screen goes as well.
    constexpr int kRunningCritical = 15;
    if (!runtime_.isRunning() || level <= 0) return;
    engine::TextureCache& textures = director().renderer().textures();
    const size_t before = textures.bytesInUse();
    textures.trim(level >= kRunningCritical);
    engine::log("bride: memory trimmed (level %d): textures %zu KB -> %zu KB", level, before >> 10,
                textures.bytesInUse() >> 10);
}

void PhoneGame::shutdown() {
    runtime_.stop();
    pending_.reset();
    pausedBeforeStart_ = false;
}

void PhoneGame::post(std::string name, HostArgs args) { inbox_.post(std::move(name), std::move(args)); }

void PhoneGame::forwardInbox() {
    for (auto& [name, args] : inbox_.take()) invokeHostCallback(name, args);
}

}  // namespace android
