// Host callbacks fired from several threads while frames run, while the game shuts down and while a new
// one starts in its place. Also built under ThreadSanitizer (the tsan preset), where a race fails it.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "app/HostCallbacks.h"
#include "app/Runtime.h"
#include "game/scenes/FallbackAssets.h"
#include "platform/Log.h"
#include "render/Backends.h"
#include "scene/Director.h"
#include "common/RecordingHost.h"

namespace {

struct Fired {
    const char* name;
    HostArgs args;
};

const std::vector<Fired>& mix() {
    static const std::vector<Fired> calls = {
        {"bannerAdScaleGet", {int32_t(2), 90.0}},
        {"rewardAdShowDone", {}},
        {"soundOff", {}},
        {"soundOn", {}},
        {"admobAdReceive", {1.0}},
        {"fulladCloseAnroid", {}},
        {"applovinIdSet", {}},
        {"bannerAdScaleFaild", {}},
        {"rewardAdShowFailed", {}},
        // Getters that answer on the caller's thread while a start or stop resets what they read.
        {"firebaseid", {}},
        {"firebasename", {}},
        {"firebasetype", {}},
    };
    return calls;
}

RuntimeServices services(RecordingHost& host) {
    RuntimeServices s;
    s.store = engine::makeMemoryStore();
    s.renderer = std::make_unique<engine::Renderer>(engine::makeNullBackend());
    s.assetRoot = fallback_assets::root();
    s.host = &host;
    return s;
}

}  // namespace

TEST(HostThreads, CallbacksFromSeveralThreadsDuringFramesShutdownAndRestart) {
    constexpr int kThreads = 3;
    constexpr int kRestarts = 20;
    engine::LogCapture quiet;  // missing placeholder assets
    RecordingHost host;
    Runtime runtime;
    std::atomic<bool> stop{false};
    std::atomic<int64_t> accepted{0};
    std::vector<std::thread> hosts;
    for (int t = 0; t < kThreads; ++t) {
        hosts.emplace_back([&, t] {
            for (size_t i = size_t(t); !stop; ++i) {
                const Fired& f = mix()[i % mix().size()];
                if (invokeHostCallback(f.name, f.args)) ++accepted;
                // A host's pace, not a flood: the main thread must still get to run frames.
                std::this_thread::sleep_for(std::chrono::microseconds(50));
            }
        });
    }
    std::string error;
    for (int round = 0; round < kRestarts; ++round) {
        ASSERT_TRUE(runtime.start(services(host), error)) << error;
        for (int f = 0; f < 3; ++f) runtime.step();
        if (round % 2) runtime.stop();  // else the next start replaces the running game
    }
    runtime.stop();  // the last shutdown with the hosts still firing
    stop = true;
    for (auto& h : hosts) h.join();
    Runtime::resetSingletons();  // what the hosts posted last is for a game that is gone
    EXPECT_GT(accepted.load(), 0);
}
