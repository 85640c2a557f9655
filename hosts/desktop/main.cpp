// bride: the game in an SDL2 window, the mouse as the finger, Esc or Backspace as the back key.
#define SDL_MAIN_HANDLED
#include <SDL.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>

#include "app/GameApp.h"
#include "desktop/AdView.h"
#include "desktop/DesktopHost.h"
#include "desktop/DesktopOptions.h"
#include "desktop/DesktopShell.h"
#include "desktop/GameWindow.h"
#include "desktop/HostSettings.h"
#include "desktop/LetterboxBackend.h"
#include "desktop/SdlMixerAudio.h"
#include "platform/Clock.h"
#include "platform/OpenUrl.h"
#include "platform/SettingsStore.h"
#include "render/Backends.h"
#include "render/PngWriter.h"
#include "render/Renderer.h"
#include "scene/Director.h"
#include "scenes/SceneRegistry.h"

#ifndef BRIDE_ASSET_DIR
#define BRIDE_ASSET_DIR "assets"
#endif

namespace {

constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;
// After a stall (a dragged window, a debugger) catch up at most this much game time.
constexpr double kMaxCatchUpSeconds = 0.25;

// Sets up the director's services for a real run; false with `error` set.
bool setUpServices(const desktop::DesktopOptions& o, desktop::GameWindow& window, desktop::DesktopHost& host,
                   std::string& error) {
    auto& director = engine::Director::get();
    director.setClock(std::make_unique<engine::RealClock>());
    const std::string assets = o.assets.empty() ? BRIDE_ASSET_DIR : o.assets;
    if (!std::filesystem::is_directory(assets) || !director.files().setAssetRoot(assets)) {
        error = "the asset folder " + assets + " does not exist";
        return false;
    }
    const std::string storePath = o.store.empty() ? engine::defaultStorePath() : o.store;
    auto store = engine::openSqliteStore(storePath);
    if (!store) {
        error = "cannot open the settings store " + storePath;
        return false;
    }
    director.setStore(std::move(store));
    director.setAudio(std::make_unique<desktop::SdlMixerAudio>());
    const engine::Size frame = window.gameFrameSize();
    director.setFrameSize(frame);
    director.setRenderer(std::make_unique<engine::Renderer>(desktop::makeLetterboxBackend(
        engine::makeGlesWindowBackend(int(frame.width), int(frame.height)), [&window] { return window.gameRect(); },
        [&window] { return window.drawableSize(); })));
    setHostActivity(&host);
    engine::setUrlOpener(&desktop::DesktopHost::openInBrowser);
    return true;
}

// Renders the game's frame and the host's ads over it.
void renderWithAds(desktop::DesktopHost& host, desktop::AdView& ads) {
    auto& director = engine::Director::get();
    director.render();
    ads.draw(host.screen(director.clock().nowMillis()), director.renderer(), director.frameSize(),
             director.designSize());
}

// Fixed 1/60 s steps against the real clock, one render per pass; returns when the game should end.
void runLoop(GameApp& app, desktop::GameWindow& window, desktop::DesktopHost& host, desktop::AdView& ads,
             desktop::DesktopShell& shell, int64_t frameLimit) {
    auto& director = engine::Director::get();
    const double frequency = double(SDL_GetPerformanceFrequency());
    uint64_t last = SDL_GetPerformanceCounter();
    double owed = engine::kFrameSeconds;  // the first frame runs at once
    int64_t frames = 0;
    while (frameLimit < 0 || frames < frameLimit) {
        shell.beforeEvents(frames);
        const desktop::WindowEvents events = window.pump();
        if (events.closed || host.quitRequested()) return;
        if (events.wentToBackground) app.applicationDidEnterBackground();
        if (events.cameToForeground) app.applicationWillEnterForeground();

        const uint64_t now = SDL_GetPerformanceCounter();
        owed = std::min(owed + double(now - last) / frequency, kMaxCatchUpSeconds);
        last = now;
        bool ticked = false;
        while (owed + 1e-6 >= engine::kFrameSeconds && (frameLimit < 0 || frames < frameLimit)) {
            host.deliverDue(director.clock().nowMillis());
            director.tick();
            owed -= engine::kFrameSeconds;
            ++frames;
            ticked = true;
        }
        if (ticked) {
            renderWithAds(host, ads);
            window.swap();
            shell.afterFrame();
        } else {
            SDL_Delay(1);
        }
    }
}

int run(const desktop::DesktopOptions& options, std::vector<desktop::InputStep> input) {
    if (SDL_Init(SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        std::cerr << "bride: cannot start SDL: " << SDL_GetError() << std::endl;
        return kExitFailed;
    }
    int status = kExitOk;
    engine::Director::reset();
    {
        desktop::GameWindow window;
        desktop::DesktopHost host(desktop::loadHostSettings());
        auto app = std::make_unique<GameApp>();
        std::string error;
        if (!window.open(app->initGLContextAttrs(), error, options.window) ||
            !setUpServices(options, window, host, error)) {
            std::cerr << "bride: " << error << std::endl;
            status = kExitFailed;
        } else {
            desktop::AdView ads;
            desktop::DesktopShell shell(window, host, [&host, &ads] { renderWithAds(host, ads); });
            shell.play(input);
            app->applicationDidFinishLaunching();
            if (!options.start.empty()) engine::Director::get().runWithScene(createSceneByClass(options.start));
            if (!options.showAd.empty()) host.callStatic(options.showAd, "()V", {});
            runLoop(*app, window, host, ads, shell, options.frames);
            if (!options.screenshot.empty() && !shell.saveFrame(options.screenshot, error)) {
                std::cerr << "bride: cannot write " << options.screenshot << ": " << error << std::endl;
                status = kExitFailed;
            }
        }
        // The game shuts its audio down through the director; GL objects go while the context lives.
        app.reset();
        engine::Director::reset();
        engine::setUrlOpener(nullptr);
        setHostActivity(nullptr);
    }
    // No SDL_Quit: it would unload the GL library kept for the run (see GameWindow::open); the
    // window and the audio device are already closed, and the rest goes with the process.
    return status;
}

// A usage error: one line saying what is wrong, then the usage.
int usageError(const std::string& what) {
    std::cerr << "bride: " << what << '\n' << desktop::kDesktopUsage << std::endl;
    return kExitUsage;
}

}  // namespace

int main(int argc, char** argv) {
    const auto parsed = desktop::parseDesktopOptions(argc, argv);
    if (!parsed.options) return usageError(parsed.error);
    const desktop::DesktopOptions& options = *parsed.options;
    if (options.help) {
        std::cout << desktop::kDesktopUsage << std::endl;
        return kExitOk;
    }
    if (!options.start.empty()) {
        // Only by name: building a scene needs the services that run() sets up.
        const auto names = sceneClassNames();
        if (std::find(names.begin(), names.end(), options.start) == names.end()) {
            std::string known;
            for (const auto& name : names) known += (known.empty() ? "" : ", ") + name;
            return usageError("unknown scene class " + options.start + "; the registered ones are " + known);
        }
    }
    desktop::ParsedInput input;
    if (!options.input.empty()) {
        std::ifstream in(options.input);
        if (!in) {
            std::cerr << "bride: cannot read the input file " << options.input << std::endl;
            return kExitFailed;
        }
        input = desktop::parseInputScript(in);
        if (!input.error.empty()) return usageError(options.input + " " + input.error);
    }
    return run(options, std::move(input.steps));
}
