/*
 * Runs tasks on a fixed set of threads, where an atomic claim in each task lets only the first
 * thread to reach it do the work. A task claimed through wait() or help() stays in the queue, and
 * the worker that later pops it finds nothing to do. The pool's mutex guards the queue and the
 * stop flag, while each task has its own for completion.
 */
#include "platform/WorkerPool.h"

#include <algorithm>
#include <atomic>

#if defined(__linux__)
#include <sched.h>
#endif

namespace engine {

class WorkerPool::Task {
public:
    explicit Task(std::function<void()> work) : work_(std::move(work)) {}
    // Runs the work unless another thread has taken it; true when this thread ran it.
    bool runIfUnclaimed() {
        bool expected = false;
        if (!claimed_.compare_exchange_strong(expected, true)) return false;
        work_();
        // Releases what the work captured before the task counts as done, since a TaskPtr may live
        // much longer.
        work_ = nullptr;
        {
            // Setting the flag under the lock keeps a waiter that has just tested it from missing
            // the notification.
            std::lock_guard lock(mutex_);
            done_ = true;
        }
        finished_.notify_all();
        return true;
    }
    void waitDone() {
        std::unique_lock lock(mutex_);
        finished_.wait(lock, [&] { return done_; });
    }

private:
    std::function<void()> work_;
    std::atomic<bool> claimed_{false};
    std::mutex mutex_;
    std::condition_variable finished_;
    bool done_ = false;
};

WorkerPool::WorkerPool(unsigned threads) {
    for (unsigned i = 0; i < threads; ++i) threads_.emplace_back([this] { work(); });
}

WorkerPool::~WorkerPool() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    queued_.notify_all();
    for (std::thread& t : threads_) t.join();
    for (const TaskPtr& task : queue_) task->runIfUnclaimed();
}

WorkerPool::TaskPtr WorkerPool::submit(std::function<void()> work) {
    auto task = std::make_shared<Task>(std::move(work));
    // The task is not queued here, so one that nobody waits for or helps never runs.
    if (threads_.empty()) return task;  // runs when waited for
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(task);
    }
    queued_.notify_one();
    return task;
}

void WorkerPool::wait(const TaskPtr& task) {
    if (task && !task->runIfUnclaimed()) task->waitDone();
}

void WorkerPool::help(const TaskPtr& task) {
    if (task) task->runIfUnclaimed();
}

void WorkerPool::work() {
    for (;;) {
        TaskPtr task;
        {
            std::unique_lock lock(mutex_);
            queued_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
            // An empty queue here means the pool is stopping; until then workers keep draining
            // what is queued.
            if (queue_.empty()) return;
            task = std::move(queue_.front());
            queue_.pop_front();
        }
        task->runIfUnclaimed();
    }
}

namespace {

#if !defined(__EMSCRIPTEN__) || defined(__EMSCRIPTEN_PTHREADS__)
// The processors this process may run on (a container or `taskset` allows fewer than the machine has).
unsigned usableProcessors() {
#if defined(__linux__)
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof(set), &set) == 0 && CPU_COUNT(&set) > 0) return unsigned(CPU_COUNT(&set));
#endif
    // hardware_concurrency() may return 0, and the floor of 1 keeps the subtraction in workers()
    // from wrapping round.
    return std::max(std::thread::hardware_concurrency(), 1u);
}
#endif

bool g_noThreads = false;

}  // namespace

void keepWorkOnTheCallingThread() { g_noThreads = true; }

WorkerPool& workers() {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    static WorkerPool pool(0);
#else
    // Evaluated once, on the first call: 1 processor gives no threads, 4 give 3 and 16 give 7.
    static WorkerPool pool(g_noThreads ? 0 : std::min(usableProcessors() - 1, 7u));
#endif
    return pool;
}

}  // namespace engine
