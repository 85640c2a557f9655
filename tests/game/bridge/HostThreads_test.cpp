// Host callbacks fired from several threads while frames run, while the game shuts down and while the
// director is torn down and rebuilt. Also built under ThreadSanitizer (the tsan preset).
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "bridge/HostCallbacks.h"
#include "game/app/GameFixture.h"

namespace {

class HostThreadsTest : public GameFixture {};

struct Fired {
    const char* name;
    HostArgs args;
};

const std::vector<Fired>& mix() {
    static const std::vector<Fired> calls = {
        {"bannerAdScaleGet", {int32_t(2), 90.0}}, {"rewardAdShowDone", {}},   {"soundOff", {}},
        {"soundOn", {}},                          {"admobAdReceive", {1.0}},  {"fulladCloseAnroid", {}},
        {"applovinIdSet", {}},                    {"bannerAdScaleFaild", {}}, {"rewardAdShowFailed", {}},
    };
    return calls;
}

}  // namespace

TEST_F(HostThreadsTest, CallbacksFromSeveralThreadsDuringFramesAndShutdown) {
    constexpr int kThreads = 3;
    constexpr int kRestarts = 20;
    start();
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
    for (int round = 0; round < kRestarts; ++round) {
        frames(3);
        // The game shuts down and a new one starts, as when the host replaces it.
        freshDirector(engine::makeMemoryStore());
        start();
    }
    frames(3);
    app.reset();  // and the last shutdown with the hosts still firing
    engine::Director::reset();
    stop = true;
    for (auto& h : hosts) h.join();
    engine::Director::reset();  // what the hosts posted last is for a game that is gone
    EXPECT_GT(accepted.load(), 0);
}
