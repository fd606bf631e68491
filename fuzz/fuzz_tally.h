#pragma once
// How far a harness's inputs reach: counts of what each input got past,
// printed when the run ends ("fuzz_x: 812 inputs, 640 with figures, ..."),
// so a run over a corpus alone (-runs=0) tells how much of it passes the
// reader's checks.

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace fuzzing {

class Tally {
public:
    // The counts of `harness`; the first name counts the inputs.
    explicit Tally(const char* harness, std::vector<const char*> names) : harness_(harness) {
        for (const char* n : names) counts_.emplace_back(n, 0);
    }
    // libFuzzer ends a run by exit(), which destroys the statics.
    ~Tally() { print(); }
    void count(std::size_t what) { ++counts_[what].second; }
    void print() const {
        std::string line = std::string(harness_) + ":";
        for (std::size_t i = 0; i < counts_.size(); ++i)
            line += (i ? ", " : " ") + std::to_string(counts_[i].second) + " " + counts_[i].first;
        std::fprintf(stderr, "%s\n", line.c_str());
    }

private:
    const char* harness_;
    std::vector<std::pair<const char*, unsigned long long>> counts_;
};

}  // namespace fuzzing
