// The game in a web page: WebGL 1 on the page's canvas, the mouse and fingers as touches, Escape and the
// browser's back as the back key, sound after the first tap, settings in local storage, and the desktop's
// simulated host activity (banner, interstitial and rewarded-video overlays) drawn over the game.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <variant>

#include <nlohmann/json.hpp>

#include "app/Runtime.h"
#include "app/SceneRegistry.h"
#include "common/AdView.h"
#include "common/DesktopHost.h"
#include "common/StartScene.h"
#include "common/UserFolders.h"
#include "render/Backends.h"
#include "render/Renderer.h"
#include "scene/Director.h"
#include "web/BrowserClock.h"
#include "web/LocalStorageStore.h"
#include "web/OpenAlAudio.h"
#include "web/PageInput.h"
#include "web/WebGlContext.h"

namespace {

constexpr const char* kCanvas = "#canvas";
constexpr const char* kAssetRoot = "/assets";
constexpr const char* kStorePrefix = "bride/";

// Everything the page keeps for the run. The GL context is declared first so that it outlives the game.
struct WebGame {
    std::unique_ptr<web::WebGlContext> gl;
    desktop::DesktopHost host;
    desktop::AdView ads;
    Runtime runtime;
    web::OpenAlAudio* audio = nullptr;  // owned by the director
    double lastMillis = 0;              // of the last animation frame; 0 after a start or a return
    long long frames = 0;
    std::string scene;  // the class of the running scene's layer at the last frame
    // What the host drew over the game last, and whether the canvas must be drawn again whatever the
    // game shows (it was resized, which clears it).
    std::string lastDrawn;
    bool redraw = true;
};

WebGame* game = nullptr;

// Tells the page how the run goes, for tests and measurements (Module.bride): when the first frame was
// drawn, how many game frames and display frames have run and how many of those drew (a still picture is
// not drawn again), and each scene with the frame and the time (milliseconds since the page was opened) it
// started on.
// clang-format off
EM_JS(void, reportFrame, (double frames, int drawn), {
    const state = Module.bride;
    if (!state.firstFrameAt) {
        state.firstFrameAt = performance.now();
        if (Module.onFirstFrame) Module.onFirstFrame();
    }
    state.frames = frames;
    state.displayFrames = (state.displayFrames || 0) + 1;
    state.drawnFrames = (state.drawnFrames || 0) + drawn;
});

EM_JS(void, reportScene, (double frame, const char* scene), {
    const state = Module.bride;
    state.scene = UTF8ToString(scene);
    state.scenes.push({scene: state.scene, frame: frame, at: performance.now()});
});

// The settings as JSON text ({"key": [type, value]}): `name` "storeAtStart" is what the page found in
// local storage before the game ran; Module.bride.store() reads them now.
EM_JS(void, reportStore, (const char* name, const char* json), {
    Module.bride[UTF8ToString(name)] = JSON.parse(UTF8ToString(json));
});

// A test or a measurement may hold the game at a frame (Module.bride.holdAt): no frame runs past it
// until it is cleared, and the canvas keeps the last one drawn.
EM_JS(double, heldAtFrame, (), {
    const hold = Module.bride.holdAt;
    return typeof hold === 'number' ? hold : -1;
});

EM_JS(void, startReport, (), {
    Module.bride = {scenes: [], store: () => JSON.parse(UTF8ToString(_bride_store_json()))};
});

EM_JS(void, reportEnd, (const char* why), {
    Module.bride.ended = UTF8ToString(why);
    if (Module.onGameEnded) Module.onGameEnded(UTF8ToString(why));
});

// Whether the page has fetched the files of a scene class (the page's loader answers).
EM_JS(int, sceneFilesHere, (const char* sceneClass), {
    return Module.sceneFilesHere ? (Module.sceneFilesHere(UTF8ToString(sceneClass)) ? 1 : 0) : 1;
});

// No scene change waits any more (its files came, or another change won): the page ends its progress bar.
EM_JS(void, sceneWaitOver, (), {
    if (Module.sceneWaitOver) Module.sceneWaitOver();
});

// Not with the "noopener" feature: window.open then answers null even when the tab opened.
EM_JS(int, openInNewTab, (const char* url), {
    const tab = window.open(UTF8ToString(url), '_blank');
    if (!tab) return 0;
    tab.opener = null;
    return 1;
});
// Share puts the text on the page's clipboard (the browser may still refuse it, later, without a word).
EM_JS(int, copyToClipboard, (const char* text), {
    if (!navigator.clipboard || !navigator.clipboard.writeText) return 0;
    navigator.clipboard.writeText(UTF8ToString(text)).catch(() => {});
    return 1;
});

// A picture the game saves: the canvas as it is now, downloaded as a PNG file of that name.
EM_JS(void, downloadCanvas, (const char* selector, const char* name), {
    const link = document.createElement("a");
    link.download = UTF8ToString(name);
    link.href = document.querySelector(UTF8ToString(selector)).toDataURL("image/png");
    link.click();
});

// The page's "start" query parameter (index.html?start=Spa_View), or "".
EM_JS(char*, startParameter, (), {
    const start = new URLSearchParams(location.search).get("start") || "";
    const length = lengthBytesUTF8(start) + 1;
    const out = _malloc(length);
    stringToUTF8(start, out, length);
    return out;
});
// clang-format on

// The scene class the page was asked to start on instead of the splash, or "".
std::string askedStartClass() {
    char* raw = startParameter();
    std::string start = raw;
    std::free(raw);
    return start;
}

std::string storeJson(const engine::SettingsStore& store) {
    nlohmann::json out = nlohmann::json::object();
    static constexpr const char* kTypes[] = {"bool", "int", "float", "string"};
    for (const auto& entry : store.entries()) {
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

// What the game asks of its GL context, as WebGL attributes. The canvas stays opaque whatever alpha the
// game asks for: the page behind never shows through.
web::WebGlAttributes webGlAttributes(const GLContextAttrs& asked) {
    web::WebGlAttributes a;
    a.depth = asked.depthBits > 0;
    a.stencil = asked.stencilBits > 0;
    a.antialias = asked.multisamplingCount > 0;
    return a;
}

// Starts the game on the page's canvas; false with `error` set.
bool startGame(WebGame& g, std::string& error) {
    g.gl = web::WebGlContext::create(kCanvas, webGlAttributes(Runtime::glContextAttrs()), &error);
    if (!g.gl) return false;
    RuntimeServices services;
    services.clock = std::make_unique<web::BrowserClock>();
    services.assetRoot = kAssetRoot;
    if (!Runtime::checkAssetRoot(services.assetRoot, error)) {
        error = "the page's asset pack is missing";
        return false;
    }
    services.store = web::openLocalStorageStore(kStorePrefix);
    reportStore("storeAtStart", storeJson(*services.store).c_str());
    auto audio = std::make_unique<web::OpenAlAudio>();
    g.audio = audio.get();
    services.audio = std::move(audio);
    services.frameSize = g.gl->drawingBufferSize();
    auto backend = engine::makeGlesWindowBackend(int(services.frameSize.width), int(services.frameSize.height));
    if (!backend) {
        error = "the GLES2 renderer cannot start on WebGL";
        return false;
    }
    services.renderer = std::make_unique<engine::Renderer>(std::move(backend));
    g.host.setClipboard([](const std::string& text) { return copyToClipboard(text.c_str()) != 0; });
    services.host = &g.host;
    services.urlOpener = [](const std::string& url) { return openInNewTab(url.c_str()) != 0; };
    // The host ends its simulated ads on the game's frames.
    services.beforeEachFrame = [&g] { g.host.deliverDue(engine::Director::get().clock().nowMillis()); };
    // A demo link may open one scene straight away, as bride-sim --start does.
    const std::string start = askedStartClass();
    error = unknownStartScene(start);
    if (!error.empty()) return false;
    if (!start.empty()) services.firstScene = [start] { return createSceneByClass(start); };
    if (!g.runtime.start(std::move(services), error)) return false;
    // The page fetches the scenes' files as the game goes: a scene change waits for its own.
    engine::Director::get().files().setSceneCheck(
        [](const std::string& sceneClass) { return sceneFilesHere(sceneClass.c_str()) != 0; });
    return true;
}

void reportSceneChange(WebGame& g) {
    const std::string scene = runningSceneName();
    if (scene == g.scene) return;
    g.scene = scene;
    reportScene(double(g.frames), scene.c_str());
}

// One animation frame of the page: the fixed 1/60 s frames owed since the last one, then one render.
void onAnimationFrame() {
    WebGame& g = *game;
    auto& director = engine::Director::get();
    if (g.host.quitRequested()) {
        emscripten_cancel_main_loop();
        g.runtime.stop();
        reportEnd("the game was closed");
        return;
    }
    if (g.gl->fitToPage()) {
        g.runtime.setFrameSize(g.gl->drawingBufferSize());
        g.redraw = true;
    }
    const double now = emscripten_get_now();
    const double seconds = g.lastMillis > 0 ? (now - g.lastMillis) / 1000 : 0;
    g.lastMillis = now;
    // One frame at a time, so that each scene is reported with the frame it started on.
    const double hold = heldAtFrame();
    int ran = 0;
    for (double owed = seconds; !(hold >= 0 && double(g.frames) >= hold) && g.runtime.advance(owed, 1) > 0; owed = 0) {
        ++ran;
        ++g.frames;
        reportSceneChange(g);
    }
    if (ran == 0) return;
    if (director.waitingForScene().empty()) sceneWaitOver();
    // A still picture is not drawn again: the canvas keeps it and the page composites nothing new.
    const desktop::AdScreen screen = g.host.screen(director.clock().nowMillis());
    std::string overHost = desktop::describeAdScreen(screen);
    const bool drawn = director.renderIfChanged(g.redraw || overHost != g.lastDrawn);
    if (drawn) {
        g.ads.draw(screen, director.renderer(), director.frameSize(), director.designSize());
        g.lastDrawn = std::move(overHost);
        g.redraw = false;
    }
    reportFrame(double(g.frames), drawn ? 1 : 0);
    if (auto asked = g.host.takeGalleryRequest()) {
        const std::string name = desktop::pictureFileName(*asked);
        if (name.empty()) {
            g.host.showNotice("Gallery: no usable file name");
        } else {
            downloadCanvas(kCanvas, name.c_str());
            g.host.showNotice("Picture saved as " + name);
        }
    }
}

}  // namespace

int main() {
    startReport();
    game = new WebGame;  // lives as long as the page
    std::string error;
    if (!startGame(*game, error)) {
        std::fprintf(stderr, "bride: %s\n", error.c_str());
        reportEnd(error.c_str());
        return 1;
    }
    web::listenToPage(
        kCanvas,
        {
            .pressFilter = [](engine::Vec2 at) { return game->host.pressAt(at, engine::Director::get().designSize()); },
            .backFilter = [] { return game->host.pressBack(); },
            .firstGesture = [] { game->audio->start(); },
            .hidden = [] { game->runtime.background(); },
            .shown =
                [] {
                    game->lastMillis = 0;  // no catching up on the time spent away
                    game->runtime.foreground();
                },
        });
    reportSceneChange(*game);
    // The browser calls back once per display frame; main returns and the page keeps running.
    emscripten_set_main_loop(onAnimationFrame, 0, false);
    return 0;
}

// The settings now, as JSON text ({"key": [type, value]}); the pointer holds until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* bride_store_json() {
    static std::string text;
    text = storeJson(engine::Director::get().store());
    return text.c_str();
}
