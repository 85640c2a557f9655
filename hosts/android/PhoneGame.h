#pragma once
// The platform glue of the phone: the one game of the process on the game runtime, driven by the host
// activity's natives on its render thread, and the inbox of host callbacks that may arrive on any thread.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "android/CallbackInbox.h"
#include "app/Runtime.h"
#include "bridge/HostActivity.h"

namespace android {

class PhoneGame {
public:
    static PhoneGame& get();

    // --- the render thread ------------------------------------------------------------------
    // Makes the game over the assets and the settings store; a second call destroys the first game first.
    // `host` is the host activity to call. The game starts at the first surface, when the GL context is there.
    void init(const std::string& assetRoot, const std::string& storePath, HostActivity* host);
    // The surface's size in pixels; the first call after init starts the game.
    void surface(int width, int height);
    // Runs the frames due after `seconds` more of real time, then draws.
    void frame(double seconds);
    // A finger: phase 0 began, 1 moved, 2 ended, 3 cancelled; pixels, origin top-left.
    void touch(int phase, int id, float x, float y);
    void back();
    void pause();
    void resume();
    // A GL context was made and is current; after the first, the old one is gone with everything on it.
    void contextCreated();
    // The phone is short of memory (Android's trim level).
    void trimMemory(int level);
    // Drops the game (the library is unloaded).
    void shutdown();

    bool started() const { return runtime_.isRunning(); }

    // --- any thread -------------------------------------------------------------------------
    // Queues the host callback `name`; it reaches the game's main-thread queue just before the next frame.
    void post(std::string name, HostArgs args);

private:
    PhoneGame() = default;
    void forwardInbox();
    void toBackground();

    Runtime runtime_;
    // What init gathered for the start at the first surface; empty once started.
    std::unique_ptr<RuntimeServices> pending_;
    bool pausedBeforeStart_ = false;
    bool contextSeen_ = false;  // for the process: a context outlives a game

    // Kept apart from the engine's own queue, which a second init replaces while callbacks may arrive.
    // A real host sends a handful a frame; the bound only stops a flood.
    CallbackInbox inbox_{4096};
};

}  // namespace android
