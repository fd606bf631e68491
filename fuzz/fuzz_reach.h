#pragma once
// How much of a corpus gets past a reader's checks: with FUZZ_TALLY set, a
// harness counts the inputs its reader took and the inputs it ran and says
// both when the run ends (run it with -runs=0 over a corpus folder).
#include <cstdio>
#include <cstdlib>

namespace fuzzing {

class Reach {
public:
    explicit Reach(const char* name) : name_(name), on_(std::getenv("FUZZ_TALLY") != nullptr) {}
    ~Reach() {
        if (on_) std::fprintf(stderr, "%s: %ld of %ld inputs passed the reader's checks\n", name_, passed_, runs_);
    }
    Reach(const Reach&) = delete;
    Reach& operator=(const Reach&) = delete;
    void ran(bool passed) {
        ++runs_;
        passed_ += passed ? 1 : 0;
    }

private:
    const char* name_;
    bool on_;
    long runs_ = 0, passed_ = 0;
};

}  // namespace fuzzing
