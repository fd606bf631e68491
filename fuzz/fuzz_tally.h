#pragma once
// How far a harness's inputs reach: the inputs run, those that passed the
// reader's check (what that is, the harness says: "with draws", "a list
// loaded"), and what else the harness counts, printed when the run ends
// ("fuzz_x: 812 inputs, 640 passed the reader's check (with draws), ..."),
// so a run over a corpus alone (-runs=0) tells how much of it the reader
// takes. run-fuzzer runs the seeds alone so first, with FUZZ_SEED_CHECK set:
// then a run in which no input passed ends non-zero, for a harness whose
// seeds never reach its reader's accepting path fuzzes only the refusals.

#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace fuzzing {

class Tally {
public:
    // The counts of `harness`: `check` names what an input that passed its
    // reader's check got to; `more` the further counts, numbered from 0 for
    // count().
    Tally(const char* harness, const char* check, std::vector<const char*> more = {})
        : harness_(harness), check_(check) {
        for (const char* n : more) counts_.emplace_back(n, 0);
    }
    Tally(const Tally&) = delete;
    Tally& operator=(const Tally&) = delete;
    // libFuzzer ends a run by exit(), which destroys the statics.
    ~Tally() {
        print();
        if (std::getenv("FUZZ_SEED_CHECK") && passed_ == 0) {
            std::fprintf(stderr,
                         "%s: no seed passed the reader's check (%s) in %llu inputs: the harness would fuzz"
                         " only what its reader refuses; give it a seed its reader takes, whole within its"
                         " max_len\n",
                         harness_, check_, inputs_);
            std::fflush(stderr);
            std::_Exit(1);
        }
    }

    void input() { ++inputs_; }
    void passed() { ++passed_; }
    // One input, and whether it passed the reader's check.
    void ran(bool passed) {
        ++inputs_;
        passed_ += passed ? 1 : 0;
    }
    void count(std::size_t what) { ++counts_[what].second; }

    void print() const {
        std::string line = std::string(harness_) + ": " + std::to_string(inputs_) + " inputs, " +
                           std::to_string(passed_) + " passed the reader's check (" + check_ + ")";
        for (const auto& [name, n] : counts_) line += ", " + std::to_string(n) + " " + name;
        std::fprintf(stderr, "%s\n", line.c_str());
    }

private:
    const char* harness_;
    const char* check_;
    unsigned long long inputs_ = 0, passed_ = 0;
    std::vector<std::pair<const char*, unsigned long long>> counts_;
};

}  // namespace fuzzing
