#pragma once
// How much of a corpus gets past a reader's checks: a harness counts the
// inputs it ran and those its reader took, and says both when the run ends
// (libFuzzer ends by exit(), which destroys the statics), so a run over a
// corpus alone (-runs=0) tells how much of it passes.
#include <cstdio>

namespace fuzzing {

class Reach {
public:
    explicit Reach(const char* name) : name_(name) {}
    ~Reach() { std::fprintf(stderr, "%s: %ld of %ld inputs passed the reader's checks\n", name_, passed_, runs_); }
    Reach(const Reach&) = delete;
    Reach& operator=(const Reach&) = delete;
    void ran(bool passed) {
        ++runs_;
        passed_ += passed ? 1 : 0;
    }

private:
    const char* name_;
    long runs_ = 0, passed_ = 0;
};

}  // namespace fuzzing
