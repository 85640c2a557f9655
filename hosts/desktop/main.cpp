// bride: the game in an SDL2 window, the mouse as the finger, Esc or Backspace as the back key.
#define SDL_MAIN_HANDLED
#include <SDL.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>

#include "app/Runtime.h"
#include "app/SceneRegistry.h"
#include "common/AdView.h"
#include "common/DesktopHost.h"
#include "common/Escaped.h"
#include "common/HostSettings.h"
#include "common/StartScene.h"
#include "common/StorePath.h"
#include "desktop/DesktopOptions.h"
#include "desktop/DesktopShell.h"
#include "desktop/Fingertip.h"
#include "desktop/FramePass.h"
#include "desktop/GameWindow.h"
#include "desktop/LetterboxBackend.h"
#include "desktop/SdlMixerAudio.h"
#include "desktop/SessionRecorder.h"
#include "platform/Clock.h"
#include "platform/SettingsStore.h"
#include "render/Backends.h"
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
// The seed of a recorded session: the driver's default.
constexpr uint32_t kRecordingSeed = 1;

// Starts the game on the window with the real clock and sound; false with `error` set.
bool startGame(const desktop::DesktopOptions& o, desktop::GameWindow& window, desktop::DesktopHost& host,
               Runtime& runtime, desktop::SessionRecorder* recorder, std::string& error) {
    RuntimeServices services;
    services.clock = std::make_unique<engine::RealClock>();
    if (recorder) {
        // A recording runs on the driver's terms: game time moves by frames from a whole second, and the
        // random sources start from the driver's default seed, so that the replay meets the same moments.
        const int64_t startSeconds = int64_t(std::time(nullptr));
        services.clock = std::make_unique<engine::VirtualClock>(startSeconds * 1000);
        services.seed = kRecordingSeed;
        std::string replay = " --seed " + std::to_string(kRecordingSeed) + " --now " + std::to_string(startSeconds);
        if (!o.start.empty()) replay += " --start " + o.start;
        // The game's state at start is the store's: a replay starts from a copy of it as it was then.
        std::error_code ec;
        const std::string storePath = o.store.empty() ? engine::defaultStorePath(kDataFolder) : o.store;
        if (std::filesystem::exists(storePath, ec)) replay += " --store A_COPY_OF:" + storePath;
        if (!recorder->open(o.record, replay, error)) return false;
        window.setInputObserver([recorder](engine::TouchPhase p, engine::Vec2 at) { recorder->touch(p, at); },
                                [recorder] { recorder->backKeyReleased(); });
        host.setObservers([recorder](const std::string& n, const HostArgs& a) { recorder->callback(n, a); },
                          [recorder](const std::string& m, bool v) { recorder->answer(m, v); });
    }
    services.assetRoot = o.assets.empty() ? BRIDE_ASSET_DIR : o.assets;
    if (!Runtime::checkAssetRoot(services.assetRoot, error)) return false;
    const std::string storePath = o.store.empty() ? engine::defaultStorePath(kDataFolder) : o.store;
    if (!o.store.empty() && !(error = namedStoreFolderError(o.store)).empty()) return false;
    services.store = engine::openSqliteStore(storePath);
    if (!services.store) {
        error = "cannot open the settings store " + storePath;
        return false;
    }
    services.audio = std::make_unique<desktop::SdlMixerAudio>();
    // The game sees only its undistorted rectangle of the window; the bars beside it are the host's.
    services.frameSize = window.gameFrameSize();
    services.renderer = std::make_unique<engine::Renderer>(desktop::makeLetterboxBackend(
        engine::makeGlesWindowBackend(int(services.frameSize.width), int(services.frameSize.height)),
        [&window] { return window.gameRect(); }, [&window] { return window.drawableSize(); }));
    services.host = &host;
    services.urlOpener = &desktop::DesktopHost::openInBrowser;
    // The host ends its simulated ads on the game's frames.
    services.beforeEachFrame = [&host, recorder] {
        host.deliverDue(engine::Director::get().clock().nowMillis());
        // After the host's own callbacks: they are this frame's input.
        if (recorder) recorder->beginFrame();
    };
    if (!o.start.empty()) services.firstScene = [name = o.start] { return createSceneByClass(name); };
    return runtime.start(std::move(services), error);
}

// The host's drawings over the game's frame, and the scripted finger when there is one.
void drawOverGame(const desktop::AdScreen& screen, desktop::AdView& ads, desktop::GameWindow& window,
                  desktop::Fingertip* fingertip) {
    auto& director = engine::Director::get();
    ads.draw(screen, director.renderer(), director.frameSize(), director.designSize());
    if (fingertip) fingertip->draw(window.finger(), director.renderer(), director.frameSize(), director.designSize());
}

// Renders the game's frame and the host's drawings over it.
void renderWithAds(desktop::DesktopHost& host, desktop::AdView& ads, desktop::GameWindow& window,
                   desktop::Fingertip* fingertip, bool hostNotices = true) {
    auto& director = engine::Director::get();
    director.render();
    desktop::AdScreen screen = host.screen(director.clock().nowMillis());
    if (!hostNotices) screen = desktop::withoutHostNotices(std::move(screen));
    drawOverGame(screen, ads, window, fingertip);
}

// The same, drawing nothing when the game's picture, the host's drawings and the window are as they
// were last drawn (unless `force`): a still screen costs no drawing and no swap. Whether it drew.
bool renderChangedWithAds(desktop::DesktopHost& host, desktop::AdView& ads, desktop::GameWindow& window,
                          desktop::Fingertip* fingertip, std::string& lastDrawn, bool force) {
    auto& director = engine::Director::get();
    const desktop::AdScreen screen = host.screen(director.clock().nowMillis());
    const engine::Size px = window.drawableSize();
    // Appended piece by piece: "x" + std::to_string(...) trips GCC 12's false -Wrestrict when optimised.
    std::string overHost = desktop::describeAdScreen(screen);
    overHost.append("|").append(std::to_string(px.width)).append("x").append(std::to_string(px.height));
    if (const auto at = fingertip ? window.finger() : std::nullopt)
        overHost.append("|").append(std::to_string(at->x)).append(",").append(std::to_string(at->y));
    if (!director.renderIfChanged(force || overHost != lastDrawn)) return false;
    lastDrawn = std::move(overHost);
    drawOverGame(screen, ads, window, fingertip);
    return true;
}

// Fixed 1/60 s steps against the real clock, one render per pass; returns when the game should end.
void runLoop(Runtime& runtime, desktop::GameWindow& window, desktop::DesktopHost& host, desktop::AdView& ads,
             desktop::DesktopShell& shell, desktop::Fingertip* tip, desktop::SessionRecorder* recorder,
             int64_t frameLimit) {
    const double frequency = double(SDL_GetPerformanceFrequency());
    uint64_t last = SDL_GetPerformanceCounter(), lastFrame = last;
    int64_t frames = 0;
    std::string lastDrawn;
    bool redraw = true;
    while (frameLimit < 0 || frames < frameLimit) {
        shell.beforeEvents(frames);
        const desktop::WindowEvents events = window.pump();
        redraw = redraw || events.exposed || events.resized;
        if (events.closed || host.quitRequested()) return;
        if (events.resized) runtime.setFrameSize(window.gameFrameSize());
        if (events.wentToBackground && !runtime.isInBackground()) {
            if (recorder) recorder->background();
            runtime.background();
        }
        if (events.cameToForeground && runtime.isInBackground()) {
            if (recorder) recorder->foreground();
            runtime.foreground();
        }

        const uint64_t now = SDL_GetPerformanceCounter();
        int64_t allowed = shell.framesAllowed(frames);
        if (frameLimit >= 0) allowed = allowed < 0 ? frameLimit - frames : std::min(allowed, frameLimit - frames);
        const int64_t ran =
            desktop::runFramesDue([&runtime](double seconds, int64_t most) { return runtime.advance(seconds, most); },
                                  double(now - last) / frequency, allowed, [&shell] { return shell.pictureWaiting(); });
        last = now;
        frames += ran;
        if (ran > 0) {
            lastFrame = now;
            if (renderChangedWithAds(host, ads, window, tip, lastDrawn, redraw)) {
                window.swap();
                redraw = false;
            }
            shell.afterFrame();
        } else {
            // Asleep until the next frame is about due, not waking every millisecond: a still screen then
            // costs next to nothing.
            const double untilDue = engine::kFrameSeconds - double(now - lastFrame) / frequency;
            SDL_Delay(uint32_t(std::clamp(int(untilDue * 1000) - 1, 1, 15)));
        }
    }
}

int run(const desktop::DesktopOptions& options, std::vector<desktop::InputStep> input) {
    if (SDL_Init(SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        std::cerr << "bride: cannot start SDL: " << SDL_GetError() << std::endl;
        return kExitFailed;
    }
    int status = kExitOk;
    {
        desktop::GameWindow window;
        desktop::DesktopHost host(desktop::loadHostSettings());
        // Declared after the window: the game and its GL objects go while the context lives.
        Runtime runtime;
        desktop::SessionRecorder recording;
        desktop::SessionRecorder* recorder = options.record.empty() ? nullptr : &recording;
        std::string error;
        if (!window.open(Runtime::glContextAttrs(), error, options.window) ||
            !startGame(options, window, host, runtime, recorder, error)) {
            std::cerr << "bride: " << error << std::endl;
            status = kExitFailed;
        } else {
            desktop::AdView ads;
            // Scripted touches are shown as a fingertip; a person's own presses have the mouse pointer.
            std::optional<desktop::Fingertip> fingertip;
            if (!input.empty()) fingertip.emplace();
            desktop::Fingertip* tip = fingertip ? &*fingertip : nullptr;
            desktop::DesktopShell shell(window, host,
                                        [&](bool notices) { renderWithAds(host, ads, window, tip, notices); });
            shell.play(std::move(input));
            if (!options.showAd.empty()) host.callStatic(options.showAd, "()V", {});
            runLoop(runtime, window, host, ads, shell, tip, recorder, options.frames);
            if (recorder && !recorder->finish(error)) {
                std::cerr << "bride: " << error << std::endl;
                status = kExitFailed;
            }
            if (!options.screenshot.empty() && !shell.saveFrame(options.screenshot, error)) {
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
    if (const std::string unknown = unknownStartScene(options.start); !unknown.empty()) return usageError(unknown);
    if (!options.showAd.empty()) {
        const auto methods = desktop::hostMethodNames();
        if (std::find(methods.begin(), methods.end(), options.showAd) == methods.end()) {
            std::string known;
            for (const auto& m : methods) known += (known.empty() ? "" : ", ") + m;
            return usageError("unknown host method " + escaped(options.showAd) + " for --show-ad; the methods are " +
                              known);
        }
    }
    desktop::ParsedInput input;
    if (!options.input.empty()) {
        input = desktop::loadInputFile(options.input);
        if (input.unreadable) {
            std::cerr << "bride: " << input.error << std::endl;
            return kExitFailed;
        }
        if (!input.error.empty()) return usageError(options.input + " " + input.error);
    }
    return run(options, std::move(input.steps));
}
