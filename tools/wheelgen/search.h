#pragma once
// Search for small wheels: k-sets on v points such that every t-set meets some
// block in at least p points (a covering design when p == t).
//
// A greedy cover (or a given start wheel) gives a first feasible wheel; then,
// one block at a time, the wheel is shrunk: the block that covers fewest
// t-sets alone is dropped and a local search on the uncovered t-sets repairs
// the rest. Two repairs exist: simulated annealing with random moves, and a
// weighted search that takes the best single-point exchange of a block with a
// short tabu list and raises the weight of every t-set left uncovered, so that
// t-sets that stay uncovered grow dear and the search leaves local minima.
// Everything is driven by one seed and by step counts, never by the clock, so
// a seed gives the same wheel on every run.

#include "tools/wheelgen/subsets.h"

#include <cstdint>
#include <string>
#include <vector>

namespace wheelgen {

struct Problem {
    int v = 0, k = 0, t = 0, p = 0;
};

enum class Method { Anneal, Weighted };

struct Effort {
    Method method = Method::Anneal;
    std::uint64_t steps = 10000000;     // repair steps the search may spend
    std::uint64_t cycleSteps = 1000000; // steps over one cooling cycle
    double hotTemperature = 0.3;
    double coldTemperature = 0.12;
    std::size_t stopAt = 0;             // a wheel this small ends the search
    int tabuTenure = 4;                 // weighted: steps a point stays out of the block that lost it
    std::size_t candidateBlocks = 64;   // weighted: blocks whose exchanges are scored per step
    int targetSample = 1;               // weighted: the heaviest of this many uncovered t-sets is repaired
};

struct SearchStats {
    std::size_t greedyBlocks = 0;
    std::uint64_t iterations = 0;
};

// The smallest wheel found, blocks as masks sorted ascending by their
// position lists. Requires 1 <= p <= t <= v, p <= k <= v, v <= 24. A
// non-empty start (k-sets on the v points) replaces the greedy cover; if it
// leaves t-sets uncovered the search first repairs it.
std::vector<Mask> searchWheel(const Problem& pr, std::uint64_t seed, const Effort& effort,
                              SearchStats* stats = nullptr, const std::vector<Mask>& start = {});

// The smallest set of k-sets found that holds every member of `family` (all
// of one size y): a set cover of a fixed family, searched the same way. A
// family whose members put one inside every x-set (a Turan system) makes any
// such cover an L(v,k,x,y) wheel.
std::vector<Mask> searchFamilyCover(int v, int k, const std::vector<Mask>& family, std::uint64_t seed,
                                    const Effort& effort, SearchStats* stats = nullptr,
                                    const std::vector<Mask>& start = {});

// True when every member of the family lies inside some block.
bool coversFamily(const std::vector<Mask>& family, const std::vector<Mask>& blocks);

// A group of permutations of the points 0..v-1, every element listed.
struct PointGroup {
    std::vector<std::vector<int>> perms;
    std::string name;
};

// The cyclic group of order `cycle` turning `cycles` disjoint cycles of the
// first points at once (0: as many as fit, v / cycle; the rest stay fixed);
// with a multiplier a > 1 also the maps r -> a^i r on each cycle.
PointGroup cyclicGroup(int v, int cycle, int multiplier = 1, int cycles = 0);

// The smallest wheel found among those the group maps onto themselves.
std::vector<Mask> searchInvariantWheel(const Problem& pr, const PointGroup& group, std::uint64_t seed,
                                       const Effort& effort, SearchStats* stats = nullptr);

// True when every t-set meets some block in at least p points.
bool coversAll(const Problem& pr, const std::vector<Mask>& blocks);

// Blocks in the canonical order searchWheel returns.
std::vector<Mask> sortedBlocks(const std::vector<Mask>& blocks);

// Rows of 1-based ascending positions, offset by `shift` (the bankers).
std::vector<std::vector<int>> blocksToRows(const std::vector<Mask>& blocks, int shift);

}  // namespace wheelgen
