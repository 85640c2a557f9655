/*
 * Checks two random generators held as process-wide state: a Mersenne Twister engine and a
 * separate 32-bit source. One seed call must restart both, so the tests draw runs into vectors,
 * seed again and compare whole runs. Because every draw moves the shared state on, the order of
 * the draws matters. The first two tests seed before drawing, while the last one needs generators
 * nobody has touched.
 */
#include "platform/Random.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <vector>

namespace rnd = engine::random;

namespace {

std::vector<uint32_t> twisterRun(int n) {
    std::vector<uint32_t> out;
    for (int i = 0; i < n; ++i) out.push_back(rnd::engine()());
    return out;
}

std::vector<uint32_t> sourceRun(int n) {
    std::vector<uint32_t> out;
    for (int i = 0; i < n; ++i) out.push_back(rnd::next32());
    return out;
}

}  // namespace

TEST(Random, SeedRestartsBothStreams) {
    rnd::seed(7);
    auto twister = twisterRun(50);
    auto source = sourceRun(50);
    rnd::engine()();  // disturb both
    rnd::next32();
    rnd::seed(7);
    EXPECT_EQ(twisterRun(50), twister);
    EXPECT_EQ(sourceRun(50), source);

    std::mt19937 reference(7);
    for (uint32_t v : twister) EXPECT_EQ(v, reference());
    EXPECT_NE(source, twister);  // two sources, not one stream read twice

    rnd::seed(8);
    EXPECT_NE(twisterRun(50), twister);
    EXPECT_NE(sourceRun(50), source);
}

TEST(Random, ThirtyTwoBitSourceCoversTheWholeRange) {
    rnd::seed(1);
    // A bit ends up set in orBits once any draw had it as 1, and cleared in andBits once any draw
    // had it as 0. Ending at all ones and zero therefore shows that each of the 32 bits took both
    // values.
    uint32_t orBits = 0, andBits = ~0u;
    for (int i = 0; i < 1000; ++i) {
        uint32_t v = rnd::next32();
        orBits |= v;
        andBits &= v;
    }
    EXPECT_EQ(orBits, ~0u);
    EXPECT_EQ(andBits, 0u);
}

// Runs in a fresh copy of the test program, so nothing has drawn from the sources yet.
TEST(RandomDeathTest, UnseededStreamsStartFromSeedOne) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            auto twister = twisterRun(10);
            auto source = sourceRun(10);
            rnd::seed(1);
            bool same = twister == twisterRun(10) && source == sourceRun(10);
            _exit(same ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}
