// bride: the game in an SDL2 window, the mouse as the finger, Esc or Backspace as the back key.
#define SDL_MAIN_HANDLED
#include <SDL.h>

#include <iostream>
#include <memory>

#include "app/Runtime.h"
#include "desktop/AdView.h"
#include "desktop/DesktopHost.h"
#include "desktop/DesktopOptions.h"
#include "desktop/GameWindow.h"
#include "desktop/SdlMixerAudio.h"
#include "platform/Clock.h"
#include "platform/SettingsStore.h"
#include "render/Backends.h"
#include "render/PngWriter.h"
#include "render/Renderer.h"
#include "scene/Director.h"

#ifndef BRIDE_ASSET_DIR
#define BRIDE_ASSET_DIR "assets"
#endif

namespace {

constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;
// The folder under the user's data folder that holds this program's settings.
constexpr const char* kDataFolder = "bride";

// Starts the game on the window with the real clock and sound; false with `error` set.
bool startGame(const desktop::DesktopOptions& o, desktop::GameWindow& window, desktop::DesktopHost& host,
               Runtime& runtime, std::string& error) {
    RuntimeServices services;
    services.clock = std::make_unique<engine::RealClock>();
    services.assetRoot = o.assets.empty() ? BRIDE_ASSET_DIR : o.assets;
    if (!Runtime::checkAssetRoot(services.assetRoot, error)) return false;
    const std::string storePath = o.store.empty() ? engine::defaultStorePath(kDataFolder) : o.store;
    services.store = engine::openSqliteStore(storePath);
    if (!services.store) {
        error = "cannot open the settings store " + storePath;
        return false;
    }
    services.audio = std::make_unique<desktop::SdlMixerAudio>();
    services.frameSize = window.drawableSize();
    services.renderer = std::make_unique<engine::Renderer>(
        engine::makeGlesWindowBackend(int(services.frameSize.width), int(services.frameSize.height)));
    services.host = &host;
    services.urlOpener = &desktop::DesktopHost::openInBrowser;
    // The host ends its simulated ads on the game's frames.
    services.beforeEachFrame = [&host] { host.deliverDue(engine::Director::get().clock().nowMillis()); };
    return runtime.start(std::move(services), error);
}

// Renders the game's frame and the host's ads over it.
void renderWithAds(desktop::DesktopHost& host, desktop::AdView& ads) {
    auto& director = engine::Director::get();
    director.render();
    ads.draw(host.screen(director.clock().nowMillis()), director.renderer(), director.frameSize(),
             director.designSize());
}

// Writes the frame on screen now as a PNG.
bool writeScreenshot(desktop::DesktopHost& host, desktop::AdView& ads, const std::string& file,
                     std::string& error) {
    auto& director = engine::Director::get();
    renderWithAds(host, ads);
    const engine::Size frame = director.frameSize();
    const int w = int(frame.width), h = int(frame.height);
    auto& backend = director.renderer().backend();
    backend.beginTarget(0, w, h, director.designSize());
    std::vector<uint8_t> pixels;
    const bool read = backend.readPixels(0, 0, w, h, pixels);
    backend.endTarget();
    if (!read) {
        error = "cannot read the frame back";
        return false;
    }
    return engine::writePng(file, w, h, pixels, &error);
}

// Fixed 1/60 s steps against the real clock, one render per pass; returns when the game should end.
void runLoop(Runtime& runtime, desktop::GameWindow& window, desktop::DesktopHost& host, desktop::AdView& ads,
             int64_t frameLimit) {
    const double frequency = double(SDL_GetPerformanceFrequency());
    uint64_t last = SDL_GetPerformanceCounter();
    int64_t frames = 0;
    while (frameLimit < 0 || frames < frameLimit) {
        const desktop::WindowEvents events = window.pump();
        if (events.closed || host.quitRequested()) return;
        if (events.wentToBackground) runtime.background();
        if (events.cameToForeground) runtime.foreground();

        const uint64_t now = SDL_GetPerformanceCounter();
        const int ran = runtime.advance(double(now - last) / frequency, frameLimit < 0 ? -1 : frameLimit - frames);
        last = now;
        frames += ran;
        if (ran > 0) {
            renderWithAds(host, ads);
            window.swap();
        } else {
            SDL_Delay(1);
        }
    }
}

int run(const desktop::DesktopOptions& options) {
    if (SDL_Init(SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        std::cerr << "bride: cannot start SDL: " << SDL_GetError() << std::endl;
        return kExitFailed;
    }
    int status = kExitOk;
    {
        desktop::GameWindow window;
        desktop::DesktopHost host;
        // Declared after the window: the game and its GL objects go while the context lives.
        Runtime runtime;
        std::string error;
        if (!window.open(Runtime::glContextAttrs(), error) || !startGame(options, window, host, runtime, error)) {
            std::cerr << "bride: " << error << std::endl;
            status = kExitFailed;
        } else {
            desktop::AdView ads;
            window.setPressFilter([&host](engine::Vec2 at) {
                return host.pressAt(at, engine::Director::get().designSize());
            });
            window.setBackFilter([&host] { return host.pressBack(); });
            if (!options.showAd.empty()) host.callStatic(options.showAd, "()V", {});
            runLoop(runtime, window, host, ads, options.frames);
            if (!options.screenshot.empty() && !writeScreenshot(host, ads, options.screenshot, error)) {
                std::cerr << "bride: cannot write " << options.screenshot << ": " << error << std::endl;
                status = kExitFailed;
            }
        }
        runtime.stop();
    }
    // No SDL_Quit: it would unload the GL library kept for the run (see GameWindow::open); the
    // window and the audio device are already closed, and the rest goes with the process.
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    const auto parsed = desktop::parseDesktopOptions(argc, argv);
    if (!parsed.options) {
        std::cerr << "bride: " << parsed.error << '\n' << desktop::kDesktopUsage << std::endl;
        return kExitUsage;
    }
    return run(*parsed.options);
}
