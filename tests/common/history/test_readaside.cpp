// A long read runs aside: the monitor (the wait cursor and, past a second,
// the progress dialog) is up before the work ends, this thread keeps
// handling its events meanwhile, Cancel is heard while the work runs, and
// the monitor is down again before anything comes back.
#include "common/history/fetchprogress.h"
#include "common/history/readaside.h"
#include "tests/support/fake_monitor.h"
#include "tests/support/progress_watch.h"

#include <gtest/gtest.h>
#include <QTimer>

#include <atomic>
#include <chrono>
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

// The program's own dialog over a read of three seconds: shown past a
// second (and not before), its title and text the command's, its Cancel
// heard; without a press it stays up until the work ends.
TEST(RunAside, TheProgressDialogShowsPastASecondOfWork) {
    for (const bool press : {true, false}) {
        SCOPED_TRACE(press ? "Cancel pressed" : "left to end");
        common::FetchProgressDialog progress(QStringLiteral("读入历史"), nullptr);
        testing_support::ProgressWatch watch(press);
        std::atomic<bool> release{false};
        if (press) watch.onSeen = [&] { release = true; };
        const auto start = std::chrono::steady_clock::now();
        const bool went = common::runAside(progress, QStringLiteral("正在读取历史号码文本…"), [&] {
            while (!release && std::chrono::steady_clock::now() - start < std::chrono::seconds(3))
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        });
        EXPECT_TRUE(watch.seen);
        EXPECT_GE(watch.shownAfterMs, 900);
        EXPECT_EQ(watch.title, QStringLiteral("读入历史"));
        EXPECT_EQ(watch.label, QStringLiteral("正在读取历史号码文本…"));
        EXPECT_EQ(went, !press);
        for (QWidget* w : QApplication::topLevelWidgets()) EXPECT_EQ(qobject_cast<QProgressDialog*>(w), nullptr);
    }
}

}  // namespace
