#include "platform/MainThreadQueue.h"

#include <utility>

namespace engine {

void MainThreadQueue::post(std::function<void()> fn) {
    if (!fn) return;
    std::lock_guard<std::mutex> lock(mutex_);
    queue_.push_back(std::move(fn));
}

void MainThreadQueue::drain() {
    // Take the batch under the lock and run it without: work may post more work,
    // which then lands in the next batch instead of deadlocking or running early.
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        batch.swap(queue_);
    }
    for (auto& fn : batch) fn();
}

size_t MainThreadQueue::pending() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return queue_.size();
}

}  // namespace engine
