#pragma once
// One run of the game under the driver: the director's services, the recording host and the game.
#include <memory>
#include <string>
#include <vector>

#include "app/Runtime.h"
#include "platform/Audio.h"
#include "sim/MonkeyChecks.h"
#include "common/RecordingHost.h"
#include "sim/SimOptions.h"

namespace engine {
class LazyBackend;
}

namespace sim {

// The driver's device frame and offscreen render size.
inline constexpr int kFrameWidth = 640;
inline constexpr int kFrameHeight = 1136;

class SimSession {
public:
    SimSession();
    ~SimSession();
    SimSession(const SimSession&) = delete;
    SimSession& operator=(const SimSession&) = delete;

    // Sets up the services and starts the game; an exit status other than 0, with `error` set, when the run
    // cannot start.
    int start(const SimOptions& options, std::string& error);

    // The game's runtime: script frames step it one by one.
    Runtime& runtime() { return runtime_; }
    RecordingHost& host() { return host_; }
    engine::RecordingAudio* audio() { return audio_; }
    std::vector<std::string>& openedUrls() { return openedUrls_; }
    // The store as the checks watch it (null unless started with SimOptions::check or a monkey).
    WatchedStore* watchedStore() { return watchedStore_; }
    // Starts GL if it has not started; false when rendering fell back to the null backend.
    bool hasGl();
    // Renders the screen and reads it back (RGBA, bottom row first, kFrameWidth x kFrameHeight); false when
    // it cannot.
    bool readScreen(std::vector<uint8_t>& pixels);
    // The missing or damaged assets reported under --strict-assets, one line each.
    std::vector<std::string> assetErrors() const;

private:
    std::unique_ptr<engine::SettingsStore> openStore(const SimOptions& options, std::string& error);
    std::unique_ptr<engine::Renderer> makeRenderer();

    RecordingHost host_;
    engine::RecordingAudio* audio_ = nullptr;  // owned by the director
    std::vector<std::string> openedUrls_;
    WatchedStore* watchedStore_ = nullptr;    // owned by the director
    std::string tempDir_;                     // the temporary store's folder, removed at exit
    engine::LazyBackend* backend_ = nullptr;  // owned by the director's renderer
    Runtime runtime_;                         // last, so that it stops before the host and the store folder go
};

}  // namespace sim
