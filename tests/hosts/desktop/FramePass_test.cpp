// One pass of the window's loop: a slow machine catches up on the frames it owes, but a picture asked for
// is taken of the frame after the asking, however far behind the pass is.
#include <gtest/gtest.h>

#include <algorithm>

#include "desktop/FramePass.h"

namespace {

constexpr double kFrame = 1.0 / 60;

// The runtime's bookkeeping: time owed, capped, spent a frame at a time.
struct Owed {
    double seconds = 0;
    int64_t frames = 0;
    int64_t pictureAskedAt = -1;  // the frame during which the game asks for a picture (-1: never)
    bool pictureWaiting = false;

    int advance(double passed, int64_t most) {
        seconds = std::min(seconds + passed, 0.25);
        int ran = 0;
        while (seconds + 1e-6 >= kFrame && (most < 0 || ran < most)) {
            seconds -= kFrame;
            ++ran;
            if (++frames == pictureAskedAt) pictureWaiting = true;
        }
        return ran;
    }
    int64_t pass(double passed, int64_t allowed) {
        return desktop::runFramesDue([this](double s, int64_t most) { return advance(s, most); }, passed, allowed,
                                     [this] { return pictureWaiting; });
    }
};

}  // namespace

TEST(FramePass, CatchesUpOnEveryFrameOwed) {
    Owed o;
    EXPECT_EQ(o.pass(10 * kFrame, -1), 10);
    EXPECT_EQ(o.frames, 10);
    EXPECT_EQ(o.pass(0.5 * kFrame, -1), 0);
    EXPECT_EQ(o.pass(0.5 * kFrame, -1), 1);
}

TEST(FramePass, StopsAtTheFramesAllowed) {
    Owed o;
    EXPECT_EQ(o.pass(10 * kFrame, 4), 4);
    // The rest is still owed.
    EXPECT_EQ(o.pass(0, -1), 6);
}

TEST(FramePass, APictureAskedBeforeThePassIsOfTheNextFrame) {
    Owed o;
    o.pictureWaiting = true;  // F12 came with this pass's events
    EXPECT_EQ(o.pass(6 * kFrame, -1), 1);
    EXPECT_EQ(o.frames, 1);
    o.pictureWaiting = false;  // taken
    EXPECT_EQ(o.pass(0, -1), 5);
}

TEST(FramePass, APictureTheGameAsksForEndsThePassAtItsFrame) {
    Owed o;
    o.pictureAskedAt = 3;
    EXPECT_EQ(o.pass(8 * kFrame, -1), 3);
    EXPECT_EQ(o.frames, 3);
}

TEST(FramePass, NothingDueRunsNothing) {
    Owed o;
    o.pictureWaiting = true;
    EXPECT_EQ(o.pass(0.5 * kFrame, -1), 0);
    EXPECT_EQ(o.pass(0, 0), 0);
    EXPECT_EQ(o.frames, 0);
}
