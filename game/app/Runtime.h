#pragma once
// The one game runtime every host runs (desktop window, headless driver, tests, phone, web): it installs
// what the host hands in, owns the one GameApp, starts and stops it, and turns time into fixed 1/60 s frames.
// Every call is made on the game's main thread (the phone's render thread).
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/GameApp.h"
#include "core/Math.h"
#include "platform/Audio.h"
#include "platform/Clock.h"
#include "platform/OpenUrl.h"
#include "platform/SettingsStore.h"
#include "render/Renderer.h"
#include "scene/Scene.h"
#include "scenes/ActivityRows.h"

class HostActivity;

// What a host hands in. A service left empty keeps the engine's default: a virtual clock (at 2026-01-01
// 12:00 UTC), silence, a memory store, the null renderer.
struct RuntimeServices {
    std::unique_ptr<engine::Clock> clock;
    std::unique_ptr<engine::Audio> audio;
    std::unique_ptr<engine::SettingsStore> store;
    std::unique_ptr<engine::Renderer> renderer;
    HostActivity* host = nullptr;       // not owned; must outlive the run (null: every host method is missing)
    engine::UrlOpener urlOpener;        // empty: links cannot be opened
    std::string assetRoot;              // "" : names are looked up from the working folder
    bool strictAssets = false;          // a missing or damaged asset is recorded as an error
    engine::Size frameSize{640, 1136};  // the device frame in pixels
    std::optional<uint32_t> seed;       // seeds both random sources when given
    // Runs just before each frame (the desktop ends its simulated ads here).
    std::function<void()> beforeEachFrame;
    // The levels in play; empty: the game's own.
    std::vector<ActivityRow> activities;
    // Replaces the start sequence's first scene when given; a factory that makes no scene leaves it.
    std::function<std::unique_ptr<engine::Scene>()> firstScene;
};

class Runtime {
public:
    // After a stall (a dragged window, a debugger, a phone waking up) real time catches up at most this much.
    static constexpr double kMaxCatchUpSeconds = 0.25;

    Runtime() = default;
    // Stops the run, if any.
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    // Puts every process-wide singleton back as at load, in the one safe order: ad network, bridge
    // (both are nodes with timers on the director), director with its scene and services, the host
    // callbacks still queued for the old game, the game's globals, then the host activity and the URL
    // opener (scenes may still call the host as they die).
    static void resetSingletons();
    // Whether `folder` can be the asset root; false with `error` set. Hosts may ask before opening the rest.
    static bool checkAssetRoot(const std::string& folder, std::string& error);
    // What the game asks of the GL context; hosts make their context before the first start.
    static GLContextAttrs glContextAttrs() { return GLContextAttrs{}; }

    // Stops any run (this runtime's or another's), resets the singletons, installs `services`, creates the
    // one GameApp and runs its start sequence, then the first scene of `services` if given.
    // False with `error` set when the run cannot start; nothing is left running then.
    bool start(RuntimeServices services, std::string& error);
    // Destroys the game, then resets the singletons; safe to call again, and when nothing was started.
    void stop();
    bool isRunning() const { return app_ != nullptr; }
    // The running game, or null.
    GameApp* app() const { return app_.get(); }

    // The app goes to the background (frames stop, sound is silenced) or returns; a repeat, or a return
    // without a background before it, is ignored.
    void background();
    void foreground();
    bool isInBackground() const { return background_; }

    // The device frame changed size (a resized window, a rotated surface).
    void setFrameSize(engine::Size pixels);

    // One frame of 1/60 s. In the background no frame runs: posted callbacks still run and a virtual
    // clock still advances, as real time would.
    void step();
    // Real time passed: runs the frames now due (at most `maxFrames` when not negative) and returns how
    // many ran. Time owed carries over to the next call, capped at kMaxCatchUpSeconds; the first call
    // after start runs a frame at once.
    int advance(double seconds, int64_t maxFrames = -1);

private:
    std::unique_ptr<GameApp> app_;
    std::function<void()> beforeEachFrame_;
    double owed_ = 0;
    bool background_ = false;
};
