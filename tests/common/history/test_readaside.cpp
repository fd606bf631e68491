// A long read runs aside: the monitor (the wait cursor and, past a second,
// the progress dialog) is up before the work ends, this thread keeps
// handling its events meanwhile, Cancel is heard while the work runs, and
// the monitor is down again before anything comes back.
#include "common/history/readaside.h"
#include "tests/support/fake_monitor.h"

#include <gtest/gtest.h>
#include <QTimer>

#include <atomic>
#include <stdexcept>
#include <thread>

namespace {

TEST(RunAside, TheWindowsStayAnsweredWhileTheWorkRuns) {
    testing_support::FakeMonitor monitor;
    std::atomic<bool> release{false};
    bool showingWhileWorking = false;
    // Only this thread's events can let the work end: a frozen thread would hang here.
    QTimer::singleShot(50, [&] {
        showingWhileWorking = monitor.showing;
        release = true;
    });
    int result = 0;
    const bool went = common::runAside(monitor, QStringLiteral("正在读取"), [&] {
        while (!release) std::this_thread::yield();
        result = 42;
    });
    EXPECT_TRUE(went);
    EXPECT_EQ(result, 42);
    EXPECT_TRUE(showingWhileWorking);
    EXPECT_EQ(monitor.stages, QStringList{QStringLiteral("正在读取")});
    EXPECT_GT(monitor.polls, 0);
    EXPECT_EQ(monitor.finishes, 1);
    EXPECT_FALSE(monitor.showing);
}

TEST(RunAside, CancelIsHeardWhileTheWorkRunsAndTheWorkStillEndsFirst) {
    testing_support::FakeMonitor monitor;
    monitor.cancelAtPoll = 1;
    std::atomic<bool> release{false}, ended{false};
    QTimer::singleShot(50, [&] { release = true; });
    const bool went = common::runAside(monitor, QStringLiteral("正在读取"), [&] {
        while (!release) std::this_thread::yield();
        ended = true;
    });
    EXPECT_FALSE(went);
    EXPECT_TRUE(ended);
    EXPECT_EQ(monitor.finishes, 1);
}

TEST(RunAside, AFailureOfTheWorkComesOutAfterTheMonitorIsDown) {
    testing_support::FakeMonitor monitor;
    EXPECT_THROW(
        common::runAside(monitor, QStringLiteral("正在读取"), [] { throw std::runtime_error("out of memory"); }),
        std::runtime_error);
    EXPECT_EQ(monitor.finishes, 1);
    EXPECT_FALSE(monitor.showing);
}

}  // namespace
