#include "sim/SimSession.h"

#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "app/GameApp.h"
#include "app/Globals.h"
#include "bridge/HostActivity.h"
#include "platform/Clock.h"
#include "platform/OpenUrl.h"
#include "platform/Random.h"
#include "platform/SettingsStore.h"
#include "render/Backends.h"
#include "render/EglContext.h"
#include "render/Renderer.h"
#include "scene/Director.h"
#include "scenes/SceneRegistry.h"
#include "sim/EngineTestScene.h"
#include "sim/ExitStatus.h"

#ifndef BRIDE_ASSET_DIR
#define BRIDE_ASSET_DIR "assets"
#endif

namespace sim {

namespace {

// A fresh folder for a store that lives only as long as the run.
std::string makeTempDir() {
    std::error_code ec;
    std::string pattern = (std::filesystem::temp_directory_path(ec) / "bride-sim-XXXXXX").string();
    if (ec) pattern = "/tmp/bride-sim-XXXXXX";
    if (!mkdtemp(pattern.data())) return "";
    return pattern;
}

}  // namespace

SimSession::SimSession() = default;

SimSession::~SimSession() {
    // The game goes first (it shuts the audio down through the director), then the services and the store file.
    game_.reset();
    engine::Director::reset();
    engine::setUrlOpener(nullptr);
    setHostActivity(nullptr);
    if (!tempDir_.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(tempDir_, ec);
    }
}

bool SimSession::setUpStore(const SimOptions& options, std::string& error) {
    std::string path = options.store;
    if (path.empty()) {
        tempDir_ = makeTempDir();
        if (tempDir_.empty()) {
            error = "cannot make a folder for the temporary settings store";
            return false;
        }
        path = tempDir_ + "/settings.db";
    }
    auto store = engine::openSqliteStore(path);
    if (!store) {
        error = "cannot open the settings store " + path;
        return false;
    }
    engine::Director::get().setStore(std::move(store));
    return true;
}

void SimSession::setUpRenderer() {
    std::string why;
    auto backend = engine::makeGlesOffscreenBackend(kFrameWidth, kFrameHeight, &why);
    hasGl_ = backend != nullptr;
    if (!backend) {
        std::cerr << "bride-sim: no GL (" << why << "), rendering with the null backend" << std::endl;
        backend = engine::makeNullBackend();
    }
    engine::Director::get().setRenderer(std::make_unique<engine::Renderer>(std::move(backend)));
}

int SimSession::startScene(const std::string& className, std::string& error) {
    std::unique_ptr<engine::Scene> scene =
        className == kEngineTestSceneClass ? EngineTestScene::createScene() : createSceneByClass(className);
    if (!scene) {
        error = "unknown scene class " + className;
        return kExitMalformed;
    }
    // At once, so that the first frame and a dump before it already see the new scene.
    engine::Director::get().runWithScene(std::move(scene));
    return kExitOk;
}

int SimSession::start(const SimOptions& options, std::string& error) {
    engine::Director::reset();
    resetGlobals();
    auto& director = engine::Director::get();
    director.setClock(std::make_unique<engine::VirtualClock>(options.nowSeconds * 1000));
    auto audio = std::make_unique<engine::RecordingAudio>();
    audio_ = audio.get();
    director.setAudio(std::move(audio));
    const std::string assets = options.assets.empty() ? BRIDE_ASSET_DIR : options.assets;
    if (!std::filesystem::is_directory(assets) || !director.files().setAssetRoot(assets)) {
        error = "the asset folder " + assets + " does not exist";
        return kExitFailed;
    }
    director.files().setStrict(options.strictAssets);
    if (!setUpStore(options, error)) return kExitFailed;
    engine::random::seed(options.seed);
    director.setFrameSize({float(kFrameWidth), float(kFrameHeight)});
    setUpRenderer();
    setHostActivity(&host_);
    engine::setUrlOpener([this](const std::string& url) {
        openedUrls_.push_back(url);
        return true;
    });

    game_ = std::make_unique<GameApp>();
    game_->applicationDidFinishLaunching();
    if (!options.start.empty()) return startScene(options.start, error);
    return kExitOk;
}

std::vector<std::string> SimSession::assetErrors() const { return engine::Director::get().files().errors(); }

}  // namespace sim
