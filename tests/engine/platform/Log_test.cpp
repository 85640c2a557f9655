/*
 * Checks the formatting of log lines and the capture that collects them for a test. A capture
 * takes the place of the current sink while it lives and puts the former one back when it ends, so
 * captures can be nested. The last test logs from several threads at once.
 */
#include "platform/Log.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

TEST(Log, FormatsPrintfStyleLinesOfAnyLength) {
    engine::LogCapture capture;
    engine::log("Cur View Scale %f", 0.9);
    engine::log("set View Scale %f = %d", 0.912, 3);
    // Long enough to overflow a small fixed buffer; the line must arrive without being cut.
    std::string longText(1000, 'x');
    engine::log("asset \"%s\" missing", longText.c_str());
    engine::logLine("plain");
    ASSERT_EQ(capture.lines().size(), 4u);
    EXPECT_EQ(capture.lines()[0], "Cur View Scale 0.900000");
    EXPECT_EQ(capture.lines()[1], "set View Scale 0.912000 = 3");
    EXPECT_EQ(capture.lines()[2], "asset \"" + longText + "\" missing");
    EXPECT_EQ(capture.lines()[3], "plain");
    // contains looks for a part of a line: %f prints 0.912000, which includes 0.912.
    EXPECT_TRUE(capture.contains("View Scale 0.912"));
    EXPECT_FALSE(capture.contains("View Scale 0.913"));
}

TEST(Log, CapturesNestAndRestoreTheSinkBefore) {
    std::vector<std::string> outer;
    auto before = engine::setLogSink([&](const std::string& l) { outer.push_back(l); });
    {
        engine::LogCapture a;
        {
            engine::LogCapture b;
            engine::logLine("to b");
            EXPECT_TRUE(b.contains("to b"));
        }
        engine::logLine("to a");
        // The line logged while b was alive went to b alone and is not passed on to a.
        EXPECT_EQ(a.lines(), std::vector<std::string>{"to a"});
    }
    engine::logLine("to outer");
    // The sink refers to the local vector outer, so it has to be replaced before the test returns.
    engine::setLogSink(before);
    EXPECT_EQ(outer, std::vector<std::string>{"to outer"});
}

TEST(Log, CaptureKeepsEveryLineFromManyThreads) {
    constexpr int kThreads = 4, kLines = 500;
    engine::LogCapture capture;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t] {
            for (int i = 0; i < kLines; ++i) engine::log("thread %d line %d", t, i);
        });
    }
    // Joined before the lines are read, so nothing is still being added during the count of 4 *
    // 500.
    for (auto& th : threads) th.join();
    ASSERT_EQ(capture.lines().size(), size_t(kThreads * kLines));
    EXPECT_TRUE(capture.contains("thread 3 line 499"));
}
