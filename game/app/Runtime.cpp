#include "app/Runtime.h"

#include <algorithm>
#include <filesystem>

#include "activities/ActivityTable.h"
#include "ads/AdNetwork.h"
#include "bridge/HostActivity.h"
#include "bridge/NativeBridge.h"
#include "core/Globals.h"
#include "platform/MainThreadQueue.h"
#include "platform/Random.h"
#include "scene/Director.h"

namespace {

// The runtime whose game is alive: a start elsewhere must stop it, or its game would outlive its services.
Runtime* g_running = nullptr;

// Real time owed below one frame by less than this still runs the frame (float drift of the host's timer).
constexpr double kFrameSlack = 1e-6;

}  // namespace

Runtime::~Runtime() { stop(); }

void Runtime::resetSingletons() {
    AdNetwork::resetInstance();
    NativeBridge::resetInstance();
    engine::Director::reset();
    // The queue outlives every game (host threads may post at any moment); what the old game was
    // sent must not run in the next one.
    engine::MainThreadQueue::shared().discard();
    resetGlobals();
    setHostActivity(nullptr);
    engine::setUrlOpener(nullptr);
}

bool Runtime::checkAssetRoot(const std::string& folder, std::string& error) {
    std::error_code ec;
    if (std::filesystem::is_directory(folder, ec)) return true;
    error = "the asset folder " + folder + " does not exist";
    return false;
}

bool Runtime::start(RuntimeServices services, std::string& error) {
    if (g_running) g_running->stop();
    resetSingletons();
    if (!services.assetRoot.empty() && !checkAssetRoot(services.assetRoot, error)) return false;

    engine::Director& director = engine::Director::get();
    director.setClock(std::move(services.clock));
    director.setAudio(std::move(services.audio));
    if (!services.assetRoot.empty()) director.files().setAssetRoot(services.assetRoot);
    director.files().setStrict(services.strictAssets);
    director.setStore(std::move(services.store));
    if (services.seed) engine::random::seed(*services.seed);
    director.setFrameSize(services.frameSize);
    director.setRenderer(std::move(services.renderer));
    setHostActivity(services.host);
    engine::setUrlOpener(std::move(services.urlOpener));
    beforeEachFrame_ = std::move(services.beforeEachFrame);
    setActivityRows(services.activities.empty() ? gameActivityRows() : std::move(services.activities));
    owed_ = engine::kFrameSeconds;
    background_ = false;

    app_ = std::make_unique<GameApp>();
    g_running = this;
    if (!app_->applicationDidFinishLaunching()) {
        error = "the game did not start";
        stop();
        return false;
    }
    if (services.firstScene) {
        // At once, so that the first frame (and a look before it) already sees the new scene.
        if (std::unique_ptr<engine::Scene> first = services.firstScene()) director.runWithScene(std::move(first));
    }
    return true;
}

void Runtime::stop() {
    if (!app_) return;
    // The game goes first: it shuts its audio down through the director's services.
    app_.reset();
    beforeEachFrame_ = nullptr;
    background_ = false;
    if (g_running == this) g_running = nullptr;
    resetSingletons();
}

void Runtime::background() {
    if (!app_ || background_) return;
    background_ = true;
    app_->applicationDidEnterBackground();
}

void Runtime::foreground() {
    if (!app_ || !background_) return;
    background_ = false;
    // While the app was away its store may have been replaced (a backup put back) or removed.
    engine::Director::get().store().flush();
    app_->applicationWillEnterForeground();
}

void Runtime::setFrameSize(engine::Size pixels) { engine::Director::get().setFrameSize(pixels); }

void Runtime::step() {
    if (!app_) return;
    engine::Director& director = engine::Director::get();
    if (beforeEachFrame_) beforeEachFrame_();
    // A paused director runs only the posted callbacks: its frame, and so its virtual clock, stand still.
    // Time goes on outside the game all the same (an ad pause may end while the app is away).
    const bool paused = director.isPaused();
    director.tick();
    if (paused) {
        if (engine::VirtualClock* clock = director.virtualClock()) clock->advanceSeconds(engine::kFrameSeconds);
    }
}

int Runtime::advance(double seconds, int64_t maxFrames) {
    if (!app_) return 0;
    owed_ = std::min(owed_ + std::max(seconds, 0.0), kMaxCatchUpSeconds);
    int ran = 0;
    while (owed_ + kFrameSlack >= engine::kFrameSeconds && (maxFrames < 0 || ran < maxFrames)) {
        step();
        owed_ -= engine::kFrameSeconds;
        ++ran;
    }
    return ran;
}
