// The worker pool: each task runs exactly once, whether a worker, a helper or a waiter takes it.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "platform/WorkerPool.h"

using engine::WorkerPool;

TEST(WorkerPool, EveryTaskRunsOnceWhoeverTakesIt) {
    for (const unsigned threads : {0u, 1u, 4u}) {
        WorkerPool pool(threads);
        EXPECT_EQ(pool.threads(), threads);
        constexpr int kTasks = 300;
        std::vector<std::atomic<int>> runs(kTasks);
        std::vector<WorkerPool::TaskPtr> tasks;
        for (int i = 0; i < kTasks; ++i) tasks.push_back(pool.submit([&runs, i] { ++runs[size_t(i)]; }));
        // A second thread waits from the front while this one helps from the back, racing the workers.
        std::thread other([&] {
            for (int i = 0; i < kTasks / 2; ++i) WorkerPool::wait(tasks[size_t(i)]);
        });
        for (int i = kTasks - 1; i >= 0; --i) WorkerPool::help(tasks[size_t(i)]);
        other.join();
        for (const auto& task : tasks) WorkerPool::wait(task);
        for (int i = 0; i < kTasks; ++i) ASSERT_EQ(runs[size_t(i)].load(), 1) << threads << " threads, task " << i;
    }
}

TEST(WorkerPool, AWaiterSeesWhatTheTaskWrote) {
    WorkerPool pool(2);
    std::vector<int> results(64, 0);
    std::vector<WorkerPool::TaskPtr> tasks;
    for (int i = 0; i < 64; ++i) tasks.push_back(pool.submit([&results, i] { results[size_t(i)] = i * i; }));
    for (int i = 0; i < 64; ++i) {
        WorkerPool::wait(tasks[size_t(i)]);
        EXPECT_EQ(results[size_t(i)], i * i);
    }
}

TEST(WorkerPool, StoppingRunsWhatIsStillQueued) {
    std::atomic<int> ran = 0;
    {
        WorkerPool pool(2);
        for (int i = 0; i < 100; ++i) pool.submit([&ran] { ++ran; });
    }
    EXPECT_EQ(ran.load(), 100);
}
