#include "platform/Random.h"

namespace engine::random {

namespace {

constexpr uint32_t kDefaultSeed = 1;

// A small PCG generator (XSH-RR): a source apart from the Mersenne Twister, so that
// the two streams do not mirror each other under the same seed.
class Pcg32 {
public:
    explicit Pcg32(uint32_t seed) { reseed(seed); }
    void reseed(uint32_t seed) {
        state_ = 0;
        next();
        state_ += seed;
        next();
    }
    uint32_t next() {
        uint64_t old = state_;
        state_ = old * kMultiplier + kIncrement;
        auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
        auto rot = static_cast<uint32_t>(old >> 59u);
        return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
    }

private:
    static constexpr uint64_t kMultiplier = 6364136223846793005ull;
    static constexpr uint64_t kIncrement = 1442695040888963407ull;
    uint64_t state_ = 0;
};

std::mt19937& twister() {
    static std::mt19937 gen(kDefaultSeed);
    return gen;
}

Pcg32& source32() {
    static Pcg32 gen(kDefaultSeed);
    return gen;
}

}  // namespace

std::mt19937& engine() { return twister(); }

uint32_t next32() { return source32().next(); }

void seed(uint32_t value) {
    twister().seed(value);
    source32().reseed(value);
}

}  // namespace engine::random
