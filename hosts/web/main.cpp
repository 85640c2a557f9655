// The game in a web page: WebGL 1 on the page's canvas, the mouse and fingers as touches, Escape and the
// browser's back as the back key, sound after the first tap, settings in local storage, and the desktop's
// simulated host activity (banner, interstitial and rewarded-video overlays) drawn over the game.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <variant>

#include <nlohmann/json.hpp>

#include "app/GameApp.h"
#include "desktop/AdView.h"
#include "desktop/DesktopHost.h"
#include "platform/BrowserClock.h"
#include "platform/LocalStorageStore.h"
#include "platform/Log.h"
#include "platform/OpenAlAudio.h"
#include "platform/OpenUrl.h"
#include "render/Backends.h"
#include "render/Renderer.h"
#include "render/WebGlContext.h"
#include "scene/Director.h"
#include "web/PageInput.h"

namespace {

constexpr const char* kCanvas = "#canvas";
constexpr const char* kAssetRoot = "/assets";
constexpr const char* kStorePrefix = "bride/";
// After a stall (a background tab, a debugger) catch up at most this much game time.
constexpr double kMaxCatchUpSeconds = 0.25;

// Everything the page keeps for the run.
struct WebGame {
    std::unique_ptr<engine::WebGlContext> gl;
    desktop::DesktopHost host;
    desktop::AdView ads;
    std::unique_ptr<GameApp> app;
    engine::OpenAlAudio* audio = nullptr;  // owned by the director
    double lastMillis = 0;
    double owedSeconds = engine::kFrameSeconds;  // the first frame runs at once
    long long frames = 0;
    bool ended = false;
    std::string scene;  // the class of the running scene's layer at the last step
};

WebGame* game = nullptr;

// Tells the page how the run goes, for tests and measurements (Module.bride): when the first frame was
// drawn, how many game frames and display frames have run, and each scene with the frame it started on.
// clang-format off
EM_JS(void, reportFrame, (double frames), {
    const state = Module.bride;
    if (!state.firstFrameAt) state.firstFrameAt = performance.now();
    state.frames = frames;
    state.displayFrames = (state.displayFrames || 0) + 1;
});

EM_JS(void, reportScene, (double frame, const char* scene), {
    const state = Module.bride;
    state.scene = UTF8ToString(scene);
    state.scenes.push({scene: state.scene, frame: frame});
});

// The settings as JSON text ({"key": [type, value]}): `name` "storeAtStart" is what the page found in
// local storage before the game ran; Module.bride.store() reads them now.
EM_JS(void, reportStore, (const char* name, const char* json), {
    Module.bride[UTF8ToString(name)] = JSON.parse(UTF8ToString(json));
});

EM_JS(void, startReport, (), {
    Module.bride = {scenes: [], store: () => JSON.parse(UTF8ToString(_bride_store_json()))};
});

EM_JS(void, reportEnd, (const char* why), {
    Module.bride.ended = UTF8ToString(why);
    if (Module.onGameEnded) Module.onGameEnded(UTF8ToString(why));
});

EM_JS(int, openInNewTab, (const char* url), {
    return window.open(UTF8ToString(url), '_blank', 'noopener') ? 1 : 0;
});
// clang-format on

std::string storeJson() {
    nlohmann::json out = nlohmann::json::object();
    static constexpr const char* kTypes[] = {"bool", "int", "float", "string"};
    for (const auto& entry : engine::Director::get().store().entries()) {
        const engine::SettingValue& value = entry.second;
        std::visit([&](const auto& v) { out[entry.first] = {kTypes[value.index()], v}; }, value);
    }
    return out.dump();
}

const char* runningSceneName() {
    const engine::Scene* scene = engine::Director::get().runningScene();
    const engine::Node* layer = scene ? scene->mainLayer() : nullptr;
    return layer ? layer->className() : scene ? scene->className() : "";
}

// Sets up the director's services for the page; false with `error` set.
bool setUpServices(WebGame& g, std::string& error) {
    auto& director = engine::Director::get();
    g.gl = engine::WebGlContext::create(kCanvas, {}, &error);
    if (!g.gl) return false;
    director.setClock(std::make_unique<engine::BrowserClock>());
    if (!director.files().setAssetRoot(kAssetRoot)) {
        error = "the page's asset pack is missing";
        return false;
    }
    director.setStore(engine::openLocalStorageStore(kStorePrefix));
    auto audio = std::make_unique<engine::OpenAlAudio>(director.files());
    g.audio = audio.get();
    director.setAudio(std::move(audio));
    const engine::Size frame = g.gl->drawingBufferSize();
    director.setFrameSize(frame);
    auto backend = engine::makeGlesWindowBackend(int(frame.width), int(frame.height));
    if (!backend) {
        error = "the GLES2 renderer cannot start on WebGL";
        return false;
    }
    director.setRenderer(std::make_unique<engine::Renderer>(std::move(backend)));
    setHostActivity(&g.host);
    engine::setUrlOpener([](const std::string& url) { return openInNewTab(url.c_str()) != 0; });
    return true;
}

void reportSceneChange(WebGame& g) {
    const std::string scene = runningSceneName();
    if (scene == g.scene) return;
    g.scene = scene;
    reportScene(double(g.frames), scene.c_str());
}

// One animation frame of the page: the fixed 1/60 s steps owed since the last one, then one render.
void onAnimationFrame() {
    WebGame& g = *game;
    auto& director = engine::Director::get();
    if (g.host.quitRequested()) {
        g.ended = true;
        emscripten_cancel_main_loop();
        reportEnd("the game was closed");
        return;
    }
    if (g.gl->fitToPage()) director.setFrameSize(g.gl->drawingBufferSize());
    const double now = emscripten_get_now();
    if (g.lastMillis > 0) g.owedSeconds = std::min(g.owedSeconds + (now - g.lastMillis) / 1000, kMaxCatchUpSeconds);
    g.lastMillis = now;
    bool ticked = false;
    while (g.owedSeconds + 1e-6 >= engine::kFrameSeconds) {
        g.host.deliverDue(director.clock().nowMillis());
        director.tick();
        g.owedSeconds -= engine::kFrameSeconds;
        ++g.frames;
        ticked = true;
        reportSceneChange(g);
    }
    if (!ticked) return;
    director.render();
    g.ads.draw(g.host.screen(director.clock().nowMillis()), director.renderer(), director.frameSize(),
               director.designSize());
    reportFrame(double(g.frames));
}

}  // namespace

int main() {
    startReport();
    engine::Director::reset();
    game = new WebGame;  // lives as long as the page
    std::string error;
    game->app = std::make_unique<GameApp>();
    if (!setUpServices(*game, error)) {
        std::fprintf(stderr, "bride: %s\n", error.c_str());
        reportEnd(error.c_str());
        return 1;
    }
    reportStore("storeAtStart", storeJson().c_str());
    web::listenToPage(kCanvas, {
        .pressFilter = [](engine::Vec2 at) { return game->host.pressAt(at, engine::Director::get().designSize()); },
        .backFilter = [] { return game->host.pressBack(); },
        .firstGesture = [] { game->audio->start(); },
        .hidden = [] { game->app->applicationDidEnterBackground(); },
        .shown =
            [] {
                game->lastMillis = 0;  // no catching up on the time spent away
                game->app->applicationWillEnterForeground();
            },
    });
    game->app->applicationDidFinishLaunching();
    reportSceneChange(*game);
    // The browser calls back once per display frame; main returns and the page keeps running.
    emscripten_set_main_loop(onAnimationFrame, 0, false);
    return 0;
}

// The settings now, as JSON text ({"key": [type, value]}); the pointer holds until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* bride_store_json() {
    static std::string text;
    text = storeJson();
    return text.c_str();
}
