// The threads that run a list's chunks: every task once per call, however
// quickly calls follow one another (a thread of the pool may still be
// waking for the call before), a cancel or a failure ending the call with
// no task started after it, and calls from inside a task or from another
// thread at once.

#include "common/betlist/parallel.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using common::betlist::parallelFor;
using common::betlist::setThreadCount;
using common::betlist::threadCount;

// Runs `count` tasks that count themselves; true when each ran once.
bool eachOnce(std::size_t count, int spin = 0) {
    std::vector<std::atomic<int>> ran(count);
    const bool ok = parallelFor(
        count,
        [&](std::size_t i) {
            for (volatile int k = 0; k < spin; k = k + 1) {
            }
            ran[i].fetch_add(1);
        },
        {}, {}, 0);
    if (!ok) return false;
    for (auto& r : ran)
        if (r.load() != 1) return false;
    return true;
}

struct Threads {
    explicit Threads(int n) { setThreadCount(n); }
    ~Threads() { setThreadCount(0); }
};

}  // namespace

// Calls back to back, short and long, with the machine's threads, with more
// threads than processors and with a few: no task is lost or run twice.
TEST(ParallelFor, EveryTaskRunsOnceCallAfterCall) {
    for (int threads : {0, 2, 3 * int(std::thread::hardware_concurrency()) + 1}) {
        const Threads t(threads);
        for (int call = 0; call < 400; ++call) {
            const std::size_t count = std::size_t(1 + (call * 37) % 200);
            ASSERT_TRUE(eachOnce(count, (call % 5) * 2000)) << threadCount() << " threads, call " << call;
        }
        ASSERT_TRUE(eachOnce(0));
        ASSERT_TRUE(eachOnce(1));
    }
}

// The progress hook runs on the calling thread alone; returning false stops
// new tasks, and the call says it was cancelled; the count it is given
// adds up the weights of the tasks done.
TEST(ParallelFor, ProgressRunsOnTheCallerAndCancels) {
    const auto caller = std::this_thread::get_id();
    std::atomic<int> started{0};
    long long lastDone = -1;
    bool elsewhere = false;
    // Each task takes a moment: threads already awake would otherwise take
    // every task before the caller got to its hook a second time.
    auto task = [&](std::size_t) {
        started.fetch_add(1);
        const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(2);
        while (std::chrono::steady_clock::now() < until) {
        }
    };
    const bool ok = parallelFor(
        100000, task, [](std::size_t) { return 3LL; },
        [&](long long done, long long total) {
            elsewhere |= std::this_thread::get_id() != caller;
            EXPECT_EQ(total, 300000);
            lastDone = done;
            return done < 3000;
        },
        300000);
    EXPECT_FALSE(ok);
    EXPECT_FALSE(elsewhere);
    EXPECT_GE(lastDone, 3000);
    EXPECT_LT(started.load(), 100000) << "tasks kept starting after the cancel";
}

// A task that throws stops the others from starting; the call rethrows it
// once every thread has stopped, and the next call runs whole.
TEST(ParallelFor, AFailureStopsTheCallAndIsRethrown) {
    std::atomic<int> after{0};
    std::atomic<bool> thrown{false};
    try {
        parallelFor(
            200000,
            [&](std::size_t i) {
                if (i == 10) {
                    thrown = true;
                    throw std::runtime_error("task 10");
                }
                if (thrown) after.fetch_add(1);
            },
            {}, {}, 0);
        ADD_FAILURE() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), "task 10");
    }
    EXPECT_LT(after.load(), 200000);
    EXPECT_TRUE(eachOnce(1000));
}

// A task that starts a call of its own, and two threads calling at once:
// the pool serves one, the others run on threads of their own.
TEST(ParallelFor, NestedAndConcurrentCallsRunWhole) {
    std::atomic<int> inner{0};
    EXPECT_TRUE(parallelFor(
        16,
        [&](std::size_t) {
            parallelFor(
                50, [&](std::size_t) { inner.fetch_add(1); }, {}, {}, 0);
        },
        {}, {}, 0));
    EXPECT_EQ(inner.load(), 16 * 50);

    std::atomic<bool> allOk{true};
    std::vector<std::thread> callers;
    for (int c = 0; c < 4; ++c)
        callers.emplace_back([&] {
            for (int k = 0; k < 100; ++k)
                if (!eachOnce(std::size_t(50 + k))) allOk = false;
        });
    for (auto& t : callers) t.join();
    EXPECT_TRUE(allOk.load());
}
