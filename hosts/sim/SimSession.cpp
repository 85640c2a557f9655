#include "sim/SimSession.h"

#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "app/SceneRegistry.h"
#include "common/StartScene.h"
#include "common/StorePath.h"
#include "platform/Clock.h"
#include "platform/SettingsStore.h"
#include "render/Backends.h"
#include "render/EglContext.h"
#include "render/LazyBackend.h"
#include "render/Renderer.h"
#include "scene/Director.h"
#include "sim/EngineTestScene.h"
#include "sim/ExitStatus.h"

#ifndef BRIDE_ASSET_DIR
// When the build defines no folder, this one is looked up relative to the working directory.
#define BRIDE_ASSET_DIR "assets"
#endif

namespace sim {

namespace {

// A fresh folder for a store that lives only as long as the run.
std::string makeTempDir() {
    std::error_code ec;
    std::string pattern = (std::filesystem::temp_directory_path(ec) / "bride-sim-XXXXXX").string();
    // The error_code overload gives an empty path on failure, so the pattern is replaced whole.
    if (ec) pattern = "/tmp/bride-sim-XXXXXX";
    // mkdtemp() writes the unique name over the X's in place, which is why the pattern must be a
    // writable string and is itself the result. An empty string tells openStore() that no folder
    // was made.
    if (!mkdtemp(pattern.data())) return "";
    return pattern;
}

}  // namespace

SimSession::SimSession() = default;

SimSession::~SimSession() {
    // The game and the services go first (the store's file among them), then the store's folder.
    runtime_.stop();
    // Set just for a temporary store, so a file named with --store stays. The error_code overload
    // keeps a failed removal from throwing out of the destructor.
    if (!tempDir_.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(tempDir_, ec);
    }
}

std::unique_ptr<engine::SettingsStore> SimSession::openStore(const SimOptions& options, std::string& error) {
    std::string path = options.store;
    if (!path.empty() && !(error = namedStoreFolderError(path)).empty()) return nullptr;
    if (path.empty()) {
        tempDir_ = makeTempDir();
        if (tempDir_.empty()) {
            error = "cannot make a folder for the temporary settings store";
            return nullptr;
        }
        path = tempDir_ + "/settings.db";
    }
    auto store = engine::openSqliteStore(path);
    if (!store) error = "cannot open the settings store " + path;
    return store;
}

std::unique_ptr<engine::Renderer> SimSession::makeRenderer() {
    // GL starts at the first draw or pixel read: most runs never draw.
    auto backend = std::make_unique<engine::LazyBackend>(
        [](std::string* why) { return engine::makeGlesOffscreenBackend(kFrameWidth, kFrameHeight, why); },
        [](const std::string& why) {
            std::cerr << "bride-sim: no GL (" << why << "), rendering with the null backend" << std::endl;
        });
    backend_ = backend.get();
    auto renderer = std::make_unique<engine::Renderer>(std::move(backend));
    renderer->textures().setDecodeAgainOnDraw(true);
    return renderer;
}

bool SimSession::hasGl() { return backend_ && backend_->start(); }

int SimSession::start(const SimOptions& options, std::string& error) {
    error = unknownStartScene(options.start, {kEngineTestSceneClass});
    if (!error.empty()) return kExitMalformed;
    RuntimeServices services;
    services.clock = std::make_unique<engine::VirtualClock>(options.nowSeconds * 1000);
    auto audio = std::make_unique<engine::RecordingAudio>();
    audio_ = audio.get();
    services.audio = std::move(audio);
    services.assetRoot = options.assets.empty() ? BRIDE_ASSET_DIR : options.assets;
    // The asset folder is checked before the store is opened: a run that cannot start leaves no store behind.
    if (!Runtime::checkAssetRoot(services.assetRoot, error)) return kExitFailed;
    services.strictAssets = options.strictAssets;
    services.store = openStore(options, error);
    if (!services.store) return kExitFailed;
    // A forked copy that plays on (--finish-every) must be able to divert the store, too.
    if (options.check || options.monkey > 0 || options.finishEvery > 0) {
        auto watched = std::make_unique<WatchedStore>(std::move(services.store));
        watchedStore_ = watched.get();
        services.store = std::move(watched);
    }
    services.seed = options.seed;
    services.frameSize = {float(kFrameWidth), float(kFrameHeight)};
    services.renderer = makeRenderer();
    services.host = &host_;
    services.urlOpener = [this](const std::string& url) {
        openedUrls_.push_back(url);
        return true;
    };
    if (!options.start.empty()) {
        services.firstScene = [&options]() -> std::unique_ptr<engine::Scene> {
            return options.start == kEngineTestSceneClass ? EngineTestScene::createScene()
                                                          : createSceneByClass(options.start);
        };
    }
    if (!runtime_.start(std::move(services), error)) return kExitFailed;
    return kExitOk;
}

std::vector<std::string> SimSession::assetErrors() const { return engine::Director::get().files().errors(); }

bool SimSession::readScreen(std::vector<uint8_t>& pixels) {
    auto& director = engine::Director::get();
    director.render();
    // Render-texture draws may have bound another target since; read the screen's.
    auto& backend = director.renderer().backend();
    backend.beginTarget(0, kFrameWidth, kFrameHeight, director.designSize());
    // The result is held so that endTarget() runs after a failed read too.
    const bool read = backend.readPixels(0, 0, kFrameWidth, kFrameHeight, pixels);
    backend.endTarget();
    return read;
}

}  // namespace sim
