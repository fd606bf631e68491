#include "common/betlist/parallel.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace common::betlist {

namespace {
std::atomic<int> g_threads{0};

// The state of one parallelFor, shared by the threads that work on it.
struct Job {
    std::size_t count = 0;
    const std::function<void(std::size_t)>* work = nullptr;
    const std::function<long long(std::size_t)>* weight = nullptr;
    std::atomic<std::size_t> next{0};
    std::atomic<long long> done{0};
    std::atomic<bool> stop{false};
    std::exception_ptr failure;
    std::mutex failureLock;

    bool runOne() {
        const std::size_t i = next.fetch_add(1);
        if (i >= count || stop.load(std::memory_order_relaxed)) return false;
        try {
            (*work)(i);
        } catch (...) {
            std::lock_guard<std::mutex> g(failureLock);
            if (!failure) failure = std::current_exception();
            stop = true;
            return false;
        }
        done.fetch_add(*weight ? (*weight)(i) : 1);
        return true;
    }
};

thread_local bool t_inPool = false;

// Threads kept for the whole run of the program: a command wakes them
// instead of starting its own, so a small list pays no thread start-up.
class Pool {
public:
    static Pool& instance() {
        static Pool p;
        return p;
    }
    ~Pool() {
        {
            std::lock_guard<std::mutex> g(lock_);
            stop_ = true;
        }
        wake_.notify_all();
        for (auto& t : threads_) t.join();
    }
    // One job at a time; another caller (a task of the job, or a hook of
    // its progress that starts one) runs with threads of its own.
    bool claim() { return !busy_.exchange(true); }
    void release() { busy_.store(false); }

    // Lends up to `helpers` pool threads to `job` until finish().
    void start(Job& job, int helpers) {
        std::lock_guard<std::mutex> g(lock_);
        while (int(threads_.size()) < helpers) threads_.emplace_back([this] { loop(); });
        job_ = &job;
        seats_ = helpers;
        ++generation_;
        wake_.notify_all();
    }
    void finish() {
        std::unique_lock<std::mutex> g(lock_);
        seats_ = 0;
        idle_.wait(g, [this] { return active_ == 0; });
        job_ = nullptr;
    }

private:
    void loop() {
        t_inPool = true;
        std::unique_lock<std::mutex> g(lock_);
        std::uint64_t seen = generation_;
        for (;;) {
            wake_.wait(g, [&] { return stop_ || generation_ != seen; });
            if (stop_) return;
            seen = generation_;
            if (!job_ || seats_ <= 0) continue;
            --seats_;
            ++active_;
            Job* job = job_;
            g.unlock();
            while (job->runOne()) {
            }
            g.lock();
            if (--active_ == 0) idle_.notify_all();
        }
    }

    std::atomic<bool> busy_{false};
    std::mutex lock_;
    std::condition_variable wake_, idle_;
    std::vector<std::thread> threads_;
    Job* job_ = nullptr;
    int seats_ = 0;
    int active_ = 0;
    std::uint64_t generation_ = 0;
    bool stop_ = false;
};

}  // namespace

int threadCount() {
    const int n = g_threads.load();
    if (n > 0) return n;
    return std::max(1, int(std::thread::hardware_concurrency()));
}

void setThreadCount(int n) { g_threads.store(std::max(0, n)); }

bool parallelFor(std::size_t count, const std::function<void(std::size_t)>& work,
                 const std::function<long long(std::size_t)>& weight, const Progress& progress, long long total,
                 long long doneBefore) {
    Job job;
    job.count = count;
    job.work = &work;
    job.weight = &weight;
    job.done = doneBefore;

    const int helpers = int(std::min<std::size_t>(std::size_t(threadCount()), count)) - 1;
    bool pooled = false;
    std::vector<std::thread> own;
    if (helpers > 0) {
        pooled = !t_inPool && Pool::instance().claim();
        if (pooled) {
            Pool::instance().start(job, helpers);
        } else {
            // Nested or concurrent: threads of its own, as the pool is taken.
            own.reserve(size_t(helpers));
            for (int t = 0; t < helpers; ++t)
                own.emplace_back([&job] {
                    while (job.runOne()) {
                    }
                });
        }
    }

    bool cancelled = false;
    if (progress && !progress(doneBefore, total)) {
        cancelled = true;
        job.stop = true;
    }
    while (!cancelled && job.runOne()) {
        if (progress && !progress(job.done.load(), total)) {
            cancelled = true;
            job.stop = true;
        }
    }
    if (pooled) {
        Pool::instance().finish();
        Pool::instance().release();
    }
    for (auto& t : own) t.join();
    if (job.failure) std::rethrow_exception(job.failure);
    return !cancelled && job.next.load() >= count;
}

}  // namespace common::betlist
