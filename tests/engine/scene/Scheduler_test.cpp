/*
 * Steps a scheduler by hand, one fixed frame at a time, and checks the exact frame numbers on
 * which timers run. Callbacks push the clock's current frame into a vector, so one expected list
 * gives both the number of runs and their times. At 60 frames to the second, a delay of 1.0 falls
 * due on frame 60. Timers are told apart by target address together with key, and one scheduled
 * between two ticks counts from the frame last run.
 */
#include "scene/Scheduler.h"

#include <gtest/gtest.h>

#include <vector>

#include "scene/Director.h"

namespace {

using engine::Scheduler;
constexpr double kDt = engine::kFrameSeconds;

// A scheduler on its own, stepped frame by frame; `frame` is the one now running.
struct Clocked {
    Scheduler s;
    uint64_t frame = 0;
    // `last` is an absolute frame number, so a later call carries on from where the clock stands.
    // The counter goes up before the tick is entered, so callbacks read the frame that is running
    // them, the first being 1.
    void runUntil(uint64_t last) {
        while (frame < last) s.tick(kDt, ++frame);
    }
};

const int kTarget = 0;  // timer targets are only addresses
const int kOtherTarget = 1;

TEST(Scheduler, OneShotFiresOnTheFrameItsDelayElapses) {
    Clocked c;
    std::vector<uint64_t> fired;
    c.s.scheduleOnce(&kTarget, "k", 1.0, [&] { fired.push_back(c.frame); });
    c.runUntil(200);
    EXPECT_EQ(fired, (std::vector<uint64_t>{60}));
    EXPECT_FALSE(c.s.isScheduled(&kTarget, "k"));
    EXPECT_EQ(c.s.timerCount(), 0u);
}

TEST(Scheduler, SchedulingAKeyAgainReplacesThePendingRun) {
    Clocked c;
    std::vector<uint64_t> fired;
    auto record = [&] { fired.push_back(c.frame); };
    c.s.scheduleOnce(&kTarget, "k", 1.0, record);
    c.runUntil(30);
    c.s.scheduleOnce(&kTarget, "k", 1.0, record);  // made between frames 30 and 31
    // Same key on another target is a separate timer.
    c.s.scheduleOnce(&kOtherTarget, "k", 0.5, record);
    c.runUntil(200);
    // The 60 belongs to the other target (30 + 30 frames); a surviving first run would add a
    // second 60. The replacement counts afresh: 30 + 60 = 90.
    EXPECT_EQ(fired, (std::vector<uint64_t>{60, 90}));
}

TEST(Scheduler, RepeatingTimerWithFirstDelay) {
    Clocked c;
    std::vector<uint64_t> fired;
    c.s.schedule(&kTarget, "drops", 0.3, -1, 15.0, [&](double) { fired.push_back(c.frame); });
    c.runUntil(955);
    // 15 s is 900 frames and 0.3 s is 18, so the first run waits for the delay alone, not delay
    // plus interval. A count of -1 keeps the timer going.
    EXPECT_EQ(fired, (std::vector<uint64_t>{900, 918, 936, 954}));
    EXPECT_TRUE(c.s.isScheduled(&kTarget, "drops"));
}

TEST(Scheduler, RepeatCountMeansExtraRuns) {
    Clocked c;
    std::vector<uint64_t> fired;
    // A count of 2 gives three runs, after which the timer removes itself.
    c.s.schedule(&kTarget, "r", 0.5, 2, 0.0, [&](double) { fired.push_back(c.frame); });
    c.runUntil(300);
    // Runs keep to the grid delay + k × interval from the moment of scheduling.
    EXPECT_EQ(fired, (std::vector<uint64_t>{1, 30, 60}));
    EXPECT_EQ(c.s.timerCount(), 0u);
}

TEST(Scheduler, CallbackReschedulingItsOwnKeyGetsTheNewRun) {
    Clocked c;
    std::vector<uint64_t> fired;
    std::function<void()> again = [&] {
        fired.push_back(c.frame);
        // The key is reused while its own one-shot is still running, so clearing the finished
        // timer must not take the new one with it.
        if (fired.size() < 3) c.s.scheduleOnce(&kTarget, "k", 0.5, again);
    };
    c.s.scheduleOnce(&kTarget, "k", 0.5, again);
    c.runUntil(300);
    EXPECT_EQ(fired, (std::vector<uint64_t>{30, 60, 90}));
}

TEST(Scheduler, RepeatingCallbackReplacingItselfStopsTheOldTimer) {
    Clocked c;
    std::vector<std::pair<char, uint64_t>> fired;
    c.s.schedule(&kTarget, "k", 0.1, -1, 0.1, [&](double) {
        fired.push_back({'r', c.frame});
        c.s.scheduleOnce(&kTarget, "k", 0.5, [&] { fired.push_back({'o', c.frame}); });
    });
    c.runUntil(200);
    // The replacement made in frame 6 runs 30 frames later; the old timer would have shown up
    // again at frame 12.
    EXPECT_EQ(fired, (std::vector<std::pair<char, uint64_t>>{{'r', 6}, {'o', 36}}));
}

TEST(Scheduler, CallbacksMayDropAnyTimerIncludingThemselves) {
    Clocked c;
    int a = 0, b = 0, u = 0;
    c.s.scheduleUpdate(&kTarget, [&](double dt) {
        EXPECT_DOUBLE_EQ(dt, kDt);
        ++u;
    });
    c.s.schedule(&kTarget, "a", 0.0, -1, 0.0, [&](double) {
        if (++a == 3) c.s.unscheduleAll(&kTarget);
    });
    c.s.schedule(&kTarget, "b", 0.0, -1, 0.0, [&](double) { ++b; });
    c.runUntil(10);
    EXPECT_EQ(a, 3);
    EXPECT_EQ(b, 2);  // dropped in frame 3 before its turn
    // The update callback had already had its turn in frame 3 when "a" dropped everything.
    EXPECT_EQ(u, 3);
    EXPECT_EQ(c.s.timerCount(), 0u);
}

TEST(Scheduler, TimerMadeInsideATickWaitsForTheNextFrame) {
    Clocked c;
    std::vector<uint64_t> fired;
    c.s.scheduleOnce(&kTarget, "first", 0.0,
                     [&] { c.s.scheduleOnce(&kOtherTarget, "second", 0.0, [&] { fired.push_back(c.frame); }); });
    c.runUntil(5);
    // Even with zero delay, "second" is made in frame 1 and runs in frame 2, so timers that create
    // timers cannot keep one tick going forever.
    EXPECT_EQ(fired, (std::vector<uint64_t>{2}));
}

TEST(Scheduler, PausedTargetHoldsItsTimers) {
    Clocked c;
    std::vector<uint64_t> fired;
    c.s.scheduleOnce(
        &kTarget, "k", 0.5, [&] { fired.push_back(c.frame); }, /*paused=*/true);
    c.s.scheduleOnce(&kOtherTarget, "k", 0.5, [&] { fired.push_back(c.frame); });
    c.runUntil(100);
    EXPECT_EQ(fired, (std::vector<uint64_t>{30}));
    c.s.resumeTarget(&kTarget);
    c.runUntil(120);
    c.s.pauseTarget(&kTarget);  // 20 frames counted so far
    c.runUntil(500);
    c.s.resumeTarget(&kTarget);
    c.runUntil(600);
    // A pause keeps the time already counted: 20 frames up to 120, then the remaining 10 after
    // frame 500.
    EXPECT_EQ(fired, (std::vector<uint64_t>{30, 510}));
}

TEST(Scheduler, UnscheduleUpdateAndKeyLeaveOthersRunning) {
    Clocked c;
    int u = 0, k = 0;
    c.s.scheduleUpdate(&kTarget, [&](double) { ++u; });
    c.s.schedule(&kTarget, "k", 0.0, -1, 0.0, [&](double) { ++k; });
    // Due on frame 6, so it has to be unscheduled before then.
    c.s.scheduleOnce(&kTarget, "gone", 0.1, [] { FAIL() << "unscheduled timer ran"; });
    c.runUntil(2);
    c.s.unscheduleUpdate(&kTarget);
    c.s.unschedule(&kTarget, "gone");
    c.runUntil(10);
    EXPECT_EQ(u, 2);
    EXPECT_EQ(k, 10);
    EXPECT_EQ(c.s.timerCount(), 1u);
}

}  // namespace
