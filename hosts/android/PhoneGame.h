#pragma once
// The platform glue of the phone: the one game of the process, driven by the host activity's natives
// on its render thread, and the inbox of host callbacks that may arrive on any thread.
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "bridge/HostActivity.h"

class GameApp;

namespace android {

// Frames are fixed 1/60 s steps; a stalled host catches up at most this much game time in one call
// rather than freezing while it runs every missed frame.
inline constexpr double kMaxCatchUpSeconds = 1.0;

class PhoneGame {
public:
    static PhoneGame& get();

    // --- the render thread ------------------------------------------------------------------
    // Creates the game over the assets and the settings store; a second call destroys the first game
    // and starts again from a fresh engine and fresh globals. `host` is the host activity to call.
    void init(const std::string& assetRoot, const std::string& storePath, HostActivity* host);
    // The surface's size in pixels; the first call after init starts the game.
    void surface(int width, int height);
    // Runs the frames due after `seconds` more of real time.
    void frame(double seconds);
    // A finger: phase 0 began, 1 moved, 2 ended, 3 cancelled; pixels, origin top-left.
    void touch(int phase, int id, float x, float y);
    void back();
    void pause();
    void resume();
    // Drops the game (the library is unloaded).
    void shutdown();

    bool started() const { return started_; }

    // --- any thread -------------------------------------------------------------------------
    // Queues the host callback `name`; it reaches the game's main-thread queue at the next frame.
    void post(std::string name, HostArgs args);

private:
    PhoneGame() = default;
    void forwardInbox();

    std::unique_ptr<GameApp> game_;
    bool started_ = false;
    double pendingSeconds_ = 0;

    // Kept apart from the engine's own queue, which a second init replaces while callbacks may arrive.
    std::mutex inboxMutex_;
    std::vector<std::pair<std::string, HostArgs>> inbox_;
};

}  // namespace android
