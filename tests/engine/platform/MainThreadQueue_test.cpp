/*
 * Checks that work posted from any thread runs on the thread that drains the queue, in the order
 * each thread posted it, and that a drain does not run work posted while it is under way.
 */
#include "platform/MainThreadQueue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

using engine::MainThreadQueue;

TEST(MainThreadQueue, PostsFromFourThreadsRunInOrderOnTheDrainingThread) {
    constexpr int kThreads = 4;
    constexpr int kPerThread = 2000;
    MainThreadQueue queue;
    // Needs no lock: only queued work writes to it, and that runs on the draining thread, which
    // also reads the sizes. offThread is atomic because a misplaced call would change it from
    // elsewhere.
    std::vector<std::vector<int>> seen(kThreads);
    std::atomic<int> offThread{0};
    const auto drainer = std::this_thread::get_id();

    // Holds the posters back until all four exist, so that their posts really overlap.
    std::atomic<bool> go{false};
    std::vector<std::thread> posters;
    for (int t = 0; t < kThreads; ++t) {
        posters.emplace_back([&, t] {
            while (!go) std::this_thread::yield();
            for (int i = 0; i < kPerThread; ++i) {
                // t and i are copied, since the work runs after the loop has moved on.
                queue.post([&, t, i] {
                    if (std::this_thread::get_id() != drainer) ++offThread;
                    seen[t].push_back(i);
                });
            }
        });
    }
    go = true;
    // Drain while the posters are still busy, as the frame loop would.
    size_t total = 0;
    // Loops until all 8000 pieces have run; a lost post would keep it from ending.
    while (total < size_t(kThreads * kPerThread)) {
        queue.drain();
        total = 0;
        for (const auto& s : seen) total += s.size();
    }
    for (auto& p : posters) p.join();
    queue.drain();

    EXPECT_EQ(offThread.load(), 0);
    for (int t = 0; t < kThreads; ++t) {
        ASSERT_EQ(seen[t].size(), size_t(kPerThread)) << "thread " << t;
        // Order is promised within one thread only; how the four mix is left open.
        for (int i = 0; i < kPerThread; ++i) ASSERT_EQ(seen[t][i], i) << "thread " << t;
    }
    EXPECT_EQ(queue.pending(), 0u);
}

TEST(MainThreadQueue, WorkPostedDuringADrainWaitsForTheNext) {
    MainThreadQueue queue;
    std::vector<std::string> ran;
    queue.post([&] {
        ran.push_back("first");
        // Were this run in the same drain, work that posts itself again would keep the drain from
        // ever returning.
        queue.post([&] { ran.push_back("posted by first"); });
    });
    queue.post([&] { ran.push_back("second"); });

    queue.drain();
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(queue.pending(), 1u);
    queue.drain();
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "second", "posted by first"}));
    EXPECT_EQ(queue.pending(), 0u);
}
