#pragma once
// A few threads for work the main thread would otherwise wait on (decoding a scene's images). A task runs
// once, on a worker or on the first thread that waits for it, whichever takes it first: waiting never
// blocks on work nobody has started, so a pool without threads (the browser) runs each task where it is
// waited for.
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

class WorkerPool {
public:
    class Task;
    using TaskPtr = std::shared_ptr<Task>;

    explicit WorkerPool(unsigned threads);
    // Runs what is still queued, then stops the threads.
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    TaskPtr submit(std::function<void()> work);
    // Returns once the task has run, running it on this thread if no worker has begun it.
    static void wait(const TaskPtr& task);
    // Runs the task on this thread if no worker has begun it, else returns at once.
    static void help(const TaskPtr& task);
    unsigned threads() const { return unsigned(threads_.size()); }

private:
    void work();

    std::mutex mutex_;
    std::condition_variable queued_;
    std::deque<TaskPtr> queue_;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

// The pool the engine shares: one thread fewer than the machine has (the main thread helps as it waits),
// at most seven; none where the build has no threads.
WorkerPool& workers();
// Makes the shared pool one of no threads, all its work done by whoever waits for it: for a process that
// forks copies of itself, which would find a task begun or a lock held by a thread that is not there.
// Call it before the pool is first used; afterwards it changes nothing.
void keepWorkOnTheCallingThread();

}  // namespace engine
