#pragma once
// Search for small wheels: k-sets on v points such that every t-set meets some
// block in at least p points (a covering design when p == t).
//
// A greedy cover gives a first feasible wheel; then, one block at a time, the
// wheel is shrunk: the block that covers fewest t-sets alone is dropped and
// simulated annealing on the number of uncovered t-sets repairs the rest. The
// search stops when a repair fails within its budget too often. Everything is
// driven by one seed and by iteration counts, never by the clock, so a seed
// gives the same wheel on every run.

#include "tools/wheelgen/subsets.h"

#include <cstdint>
#include <vector>

namespace wheelgen {

struct Problem {
    int v = 0, k = 0, t = 0, p = 0;
};

struct Effort {
    std::uint64_t steps = 10000000;     // annealing steps the search may spend
    std::uint64_t cycleSteps = 1000000; // steps over one cooling cycle
    double hotTemperature = 0.3;
    double coldTemperature = 0.12;
    std::size_t stopAt = 0;             // a wheel this small ends the search
};

struct SearchStats {
    std::size_t greedyBlocks = 0;
    std::uint64_t iterations = 0;
};

// The smallest wheel found, blocks as masks sorted ascending by their
// position lists. Requires 1 <= p <= t <= v, p <= k <= v, v <= 24.
std::vector<Mask> searchWheel(const Problem& pr, std::uint64_t seed, const Effort& effort,
                              SearchStats* stats = nullptr);

// Rows of 1-based ascending positions, offset by `shift` (the bankers).
std::vector<std::vector<int>> blocksToRows(const std::vector<Mask>& blocks, int shift);

}  // namespace wheelgen
