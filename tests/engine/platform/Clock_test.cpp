/*
 * Checks that time set and advanced by hand adds up exactly, and that the system clock reads close
 * to real time. The virtual clock is stepped in fractions of a second but read in whole
 * milliseconds, whole seconds or local calendar time, so a step too small to show must still count
 * later. The local-time test changes the time zone of the whole process and puts it back at its
 * end.
 */
#include "platform/Clock.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>

using engine::VirtualClock;

TEST(VirtualClock, FramesAddUpWithoutDrift) {
    struct Case {
        int frames;
        int64_t expectedMillis;
    };
    // 1/60 s does not round to whole microseconds; the carried remainder keeps long runs exact.
    const Case cases[] = {{1, 16}, {2, 33}, {3, 50}, {60, 1000}, {3600, 60000}, {216000, 3600000}};
    for (const auto& c : cases) {
        VirtualClock clock(1000);
        for (int i = 0; i < c.frames; ++i) clock.advanceSeconds(1.0 / 60.0);
        EXPECT_EQ(clock.nowMillis(), 1000 + c.expectedMillis) << c.frames << " frames";
    }
}

TEST(VirtualClock, SetMovesAbsolutelyAndAdvanceRelatively) {
    VirtualClock clock;
    EXPECT_EQ(clock.nowSeconds(), 1767268800);  // 2026-01-01 12:00 UTC
    clock.advanceSeconds(10.5);
    EXPECT_EQ(clock.nowMillis(), 1767268810500);
    clock.advanceSeconds(-0.25);
    EXPECT_EQ(clock.nowMillis(), 1767268810250);
    clock.advanceSeconds(0.0004);  // below a millisecond: counted, not yet visible
    EXPECT_EQ(clock.nowMillis(), 1767268810250);
    clock.advanceSeconds(0.0006);
    EXPECT_EQ(clock.nowMillis(), 1767268810251);
    clock.set(5000);
    EXPECT_EQ(clock.nowMillis(), 5000);
    EXPECT_EQ(clock.nowSeconds(), 5);
}

TEST(VirtualClock, LocalTimeFollowsTheClockInTheLocalZone) {
    const char* saved = getenv("TZ");
    // A later setenv may invalidate the pointer from getenv, so the text is copied now; after that
    // the pointer only tells set from unset.
    std::string savedTz = saved ? saved : "";
    setenv("TZ", "Asia/Kolkata", 1);  // UTC+5:30, no daylight saving
    tzset();
    VirtualClock clock;  // 2026-01-01 12:00 UTC
    std::tm t = clock.localTime();
    EXPECT_EQ(t.tm_year + 1900, 2026);
    EXPECT_EQ(t.tm_mon + 1, 1);
    EXPECT_EQ(t.tm_mday, 1);
    EXPECT_EQ(t.tm_hour, 17);
    EXPECT_EQ(t.tm_min, 30);
    // Noon UTC is 17:30 here, so 6 h 30 min more is midnight, and one millisecond less reads
    // 23:59:59 on the 1st.
    clock.set(1767268800000 + (6 * 60 + 30) * 60 * 1000 - 1);  // one millisecond before local midnight
    t = clock.localTime();
    EXPECT_EQ(t.tm_mday, 1);
    EXPECT_EQ(t.tm_hour, 23);
    EXPECT_EQ(t.tm_sec, 59);
    clock.advanceSeconds(0.001);
    EXPECT_EQ(clock.localTime().tm_mday, 2);
    if (saved)
        setenv("TZ", savedTz.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

TEST(RealClock, ReadsTheSystemTime) {
    engine::RealClock clock;
    int64_t before = int64_t(time(nullptr)) * 1000;
    int64_t now = clock.nowMillis();
    // `before` is cut to whole seconds and can lag by almost one, hence the two-second window.
    EXPECT_GE(now, before);
    EXPECT_LT(now, before + 2000);
}
