// The render-thread natives from more than one thread, and the bounded callback inbox.
#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>

#include "android/CallbackInbox.h"
#include "android/RenderThread.h"
#include "platform/Log.h"

namespace {

bool enterOn(android::RenderThreadGate& gate, bool claim = false) {
    return std::async(std::launch::async, [&] { return bool(gate.enter("nativeFrame", claim)); }).get();
}

TEST(RenderThreadGate, RefusesOtherThreadsAtOnceAndLogsAndAClaimMovesTheRenderThread) {
    engine::LogCapture log;
    android::RenderThreadGate gate;
    {
        android::RenderThreadGate::Pass first = gate.enter("nativeInit");
        ASSERT_TRUE(first);
        // The host re-entering through one of its methods, on the render thread.
        EXPECT_TRUE(gate.enter("nativeFrame"));
        // Another thread is refused while the render thread is inside a call, without waiting for it.
        EXPECT_FALSE(enterOn(gate));
    }
    EXPECT_FALSE(enterOn(gate));  // and when it is not
    EXPECT_TRUE(gate.enter("nativeFrame"));
    EXPECT_EQ(gate.refused(), 2u);
    EXPECT_TRUE(log.contains("nativeFrame called on a thread that is not the render thread: refused (1 so far)"));

    // A new game from a new thread (a recreated activity) waits for the running call, then owns the game.
    std::atomic<bool> claimed{false};
    std::thread next;
    {
        android::RenderThreadGate::Pass running = gate.enter("nativeFrame");
        next = std::thread([&] { claimed = bool(gate.enter("nativeInit", true)); });
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        EXPECT_FALSE(claimed) << "the claim ran alongside the old render thread's call";
    }
    next.join();
    EXPECT_TRUE(claimed);
    EXPECT_FALSE(gate.enter("nativeFrame")) << "the old render thread still gets in";
}

TEST(RenderThreadGate, AFloodOfWrongCallsLogsAFewLines) {
    engine::LogCapture log;
    android::RenderThreadGate gate;
    ASSERT_TRUE(gate.enter("nativeInit"));
    std::async(std::launch::async, [&] {
        for (int i = 0; i < 1000; ++i) gate.enter("nativeTouch");
    }).get();
    EXPECT_EQ(gate.refused(), 1000u);
    EXPECT_EQ(log.lines().size(), 10u);  // at 1, 2, 4, ... 512
}

TEST(CallbackInbox, KeepsTheOldestUpToItsBoundAndLogsWhatItDroppedOnce) {
    engine::LogCapture log;
    android::CallbackInbox inbox(3);
    for (const char* name : {"soundOn", "soundOff", "rewardAdShowDone"}) EXPECT_TRUE(inbox.post(name, {}));
    EXPECT_FALSE(inbox.post("bannerAdScaleGet", {int32_t(1), 50.0}));
    EXPECT_FALSE(inbox.post("soundOn", {}));
    const std::vector<android::CallbackInbox::Entry> work = inbox.take();
    ASSERT_EQ(work.size(), 3u);
    EXPECT_EQ(work.front().first, "soundOn");
    EXPECT_EQ(work.back().first, "rewardAdShowDone");
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("2 callbacks dropped, the first bannerAdScaleGet"), std::string::npos)
        << log.lines()[0];
    // Room again after the frame took them, and nothing more to report.
    EXPECT_TRUE(inbox.post("soundOn", {}));
    EXPECT_EQ(inbox.take().size(), 1u);
    EXPECT_EQ(log.lines().size(), 1u);
}

}  // namespace
