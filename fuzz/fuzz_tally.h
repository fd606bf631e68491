#pragma once
// How far a harness's inputs reach: the inputs run, those that passed the
// reader's check (what that is, the harness says: "with draws", "a list
// loaded"), and what else the harness counts, printed when the run ends
// ("fuzz_x: 812 inputs, 640 passed the reader's check (with draws), ..."),
// so a run over a corpus alone (-runs=0) tells how much of it the reader
// takes. run-fuzzer runs the seed files first, each once, with
// FUZZ_SEED_CHECK naming a file: the run ends writing there one line an
// input, in the order they ran, "passed" or "refused", by which run-fuzzer
// tells each seed the reader refuses. The count of the run alone could not:
// libFuzzer runs an empty input first, which for a harness that reads a
// built-in good file on it passes whatever the seeds are.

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
        if (const char* path = std::getenv("FUZZ_SEED_CHECK")) {
            std::FILE* f = std::fopen(path, "w");
            if (!f) return;
            std::fprintf(f, "%s\n", check_);
            for (const bool p : verdicts_) std::fputs(p ? "passed\n" : "refused\n", f);
            std::fclose(f);
        }
    }

    void input() {
        ++inputs_;
        if (checking_) verdicts_.push_back(false);
    }
    // The current input passed.
    void passed() {
        ++passed_;
        if (checking_ && !verdicts_.empty()) verdicts_.back() = true;
    }
    // One input, and whether it passed the reader's check.
    void ran(bool passed) {
        input();
        if (passed) this->passed();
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
    // Kept only for the seed check: a fuzzing run is millions of inputs.
    const bool checking_ = std::getenv("FUZZ_SEED_CHECK") != nullptr;
    std::vector<bool> verdicts_;
};

}  // namespace fuzzing
