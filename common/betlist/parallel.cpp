#include "common/betlist/parallel.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <memory>
#include <mutex>
#include <semaphore>
#include <thread>
#include <vector>

#include <pthread.h>
#include <sched.h>
#include <unistd.h>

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
    std::atomic<int> seats{0};  // pool threads that may still join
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

// The processors this process may run on, the one the calling thread is on
// last: pool threads are fixed to them from the first, one each. The others
// start at a place set by the process, so that programs running small jobs
// side by side do not all take the same few.
std::vector<int> processorsForPool() {
    std::vector<int> cpus;
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) != 0) return cpus;
    const int here = sched_getcpu();
    for (int c = 0; c < CPU_SETSIZE; ++c)
        if (CPU_ISSET(c, &set) && c != here) cpus.push_back(c);
    if (!cpus.empty()) std::rotate(cpus.begin(), cpus.begin() + long(getpid()) % long(cpus.size()), cpus.end());
    if (here >= 0 && CPU_ISSET(here, &set)) cpus.push_back(here);
    return cpus;
}

// Threads kept for the whole run of the program: a command wakes them
// instead of starting its own, so a small list pays no thread start-up.
//
// Each thread sleeps on a semaphore of its own and is fixed to a processor
// of its own. Woken together through one condition variable they queued for
// its mutex, each waking the next; and a thread left free to move was often
// woken onto a processor already busy with another, where it waited for the
// scheduler's next tick. Either way the last of sixteen joined a job 5-15 ms
// after the first, on a pass of 10 ms. The calling thread's processor comes
// last, so that the threads of a job as wide as the machine do not wait for
// the caller, which works too.
class Pool {
public:
    static Pool& instance() {
        static Pool p;
        return p;
    }
    ~Pool() {
        stop_ = true;
        for (auto& w : workers_) w->go.release();
        for (auto& w : workers_) w->thread.join();
    }
    // One job at a time; another caller (a task of the job, or a hook of
    // its progress that starts one) runs with threads of its own.
    bool claim() { return !busy_.exchange(true); }
    void release() { busy_.store(false); }

    // Lends up to `helpers` pool threads to `job` until finish().
    void start(Job& job, int helpers) {
        if (workers_.empty()) cpus_ = processorsForPool();
        while (int(workers_.size()) < helpers) {
            auto w = std::make_unique<Worker>();
            Worker* raw = w.get();
            w->thread = std::thread([this, raw] { loop(*raw); });
            // More threads than processors: the rest move freely.
            if (workers_.size() < cpus_.size()) {
                cpu_set_t one;
                CPU_ZERO(&one);
                CPU_SET(cpus_[workers_.size()], &one);
                pthread_setaffinity_np(w->thread.native_handle(), sizeof one, &one);
            }
            workers_.push_back(std::move(w));
        }
        job.seats = helpers;
        job_.store(&job);
        for (int k = 0; k < helpers; ++k) workers_[size_t(k)]->go.release();
    }
    // Waits for the threads working on the job. One that wakes after this
    // finds no job, or a later one, and leaves this one alone.
    void finish() {
        job_.store(nullptr);
        for (int a; (a = active_.load()) != 0;) active_.wait(a);
    }

private:
    struct Worker {
        std::thread thread;
        std::counting_semaphore<> go{0};
    };
    void loop(Worker& w) {
        t_inPool = true;
        for (;;) {
            w.go.acquire();
            if (stop_) return;
            Job* job = job_.load();
            if (!job) continue;
            // Counted in before the job is looked at again: finish() clears
            // the job and then waits for the count, so a job still named
            // after the count is still running.
            active_.fetch_add(1);
            if (job_.load() == job && job->seats.fetch_sub(1) > 0)
                while (job->runOne()) {
                }
            if (active_.fetch_sub(1) == 1) active_.notify_all();
        }
    }

    std::atomic<bool> busy_{false};
    std::atomic<bool> stop_{false};
    std::vector<std::unique_ptr<Worker>> workers_;
    std::vector<int> cpus_;
    std::atomic<Job*> job_{nullptr};
    std::atomic<int> active_{0};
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
