#include "render/DecodeScratch.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace engine {
namespace {

// A fresh allocation of a large buffer comes straight from the system, which faults in every page of it
// on first use. One pool for every thread decoding, so that a buffer freed by one serves the next decode on any.
constexpr size_t kKeptFrom = size_t(64) << 10;
constexpr size_t kMaxKept = 6;
constexpr size_t kHeader = 16;  // the block's capacity, in front of what the decoder sees

struct ScratchPool {
    std::mutex mutex;
    uint8_t* blocks[kMaxKept] = {};
    size_t count = 0;
    ~ScratchPool() { release(); }
    void release() {
        std::lock_guard lock(mutex);
        for (size_t i = 0; i < count; ++i) std::free(blocks[i]);
        count = 0;
    }
};
ScratchPool pool;

size_t& capacityOf(uint8_t* block) { return *reinterpret_cast<size_t*>(block); }

}  // namespace

void* scratchMalloc(size_t size) {
    if (size >= kKeptFrom) {
        {
            std::lock_guard lock(pool.mutex);
            // The smallest kept block that fits.
            size_t best = pool.count;
            for (size_t i = 0; i < pool.count; ++i)
                if (capacityOf(pool.blocks[i]) >= size &&
                    (best == pool.count || capacityOf(pool.blocks[i]) < capacityOf(pool.blocks[best])))
                    best = i;
            if (best != pool.count) {
                uint8_t* block = pool.blocks[best];
                pool.blocks[best] = pool.blocks[--pool.count];
                return block + kHeader;
            }
        }
        size = (size + kKeptFrom - 1) / kKeptFrom * kKeptFrom;  // rounded up, so that blocks fit again
    }
    auto* block = static_cast<uint8_t*>(std::malloc(size + kHeader));
    if (!block) return nullptr;
    capacityOf(block) = size;
    return block + kHeader;
}

void scratchFree(void* p) {
    if (!p) return;
    uint8_t* block = static_cast<uint8_t*>(p) - kHeader;
    if (capacityOf(block) >= kKeptFrom) {
        std::unique_lock lock(pool.mutex);
        if (pool.count == kMaxKept) {
            // Keep the larger ones: they are the ones that fault.
            auto smallest = std::min_element(pool.blocks, pool.blocks + pool.count,
                                             [](uint8_t* a, uint8_t* b) { return capacityOf(a) < capacityOf(b); });
            if (capacityOf(*smallest) < capacityOf(block)) std::swap(*smallest, block);
            lock.unlock();
            std::free(block);
            return;
        }
        pool.blocks[pool.count++] = block;
        return;
    }
    std::free(block);
}

void* scratchRealloc(void* p, size_t size) {
    if (!p) return scratchMalloc(size);
    uint8_t* block = static_cast<uint8_t*>(p) - kHeader;
    const size_t capacity = capacityOf(block);
    if (capacity >= size) return p;
    void* grown = scratchMalloc(size);
    if (!grown) return nullptr;
    std::memcpy(grown, p, capacity);
    scratchFree(p);
    return grown;
}

void releaseDecodeScratch() { pool.release(); }

size_t decodeScratchBytes() {
    std::lock_guard lock(pool.mutex);
    size_t total = 0;
    for (size_t i = 0; i < pool.count; ++i) total += capacityOf(pool.blocks[i]);
    return total;
}

}  // namespace engine
