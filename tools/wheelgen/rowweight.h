#pragma once
// Row-weighting local search over the whole candidate family, in the style of
// the strongest heuristics for unicost set covering.
//
// Every k-set of the v points is a column, every t-set an element, and a
// column covers the t-sets it meets in p points or more. The search keeps a
// set S of columns one row below the best wheel found: each step takes out the
// column of S whose loss weighs least (never the one just put in), puts in,
// for a random uncovered t-set, the column covering it whose gain weighs most,
// and then makes every t-set still uncovered one heavier. Scores are kept
// per column (for a column of S the weight it alone covers, for any other the
// uncovered weight it would cover) and changed only around the t-sets whose
// cover count changed.
//
// Configuration checking: a column taken out may not come back until a
// column sharing a t-set with it has gone in or out since; two k-sets share a
// t-set exactly when they meet in 2p - t points or more. Ties go to the
// column changed longest ago. Everything is driven by the seed and the step
// count, never by the clock.
//
// Under a group the columns and elements are the orbits instead: a column
// stands for the rows of its orbit (its cost), an element orbit is covered
// when one of its t-sets is, and S is kept at most one row below the best.

#include "tools/wheelgen/search.h"

#include <cstdint>
#include <vector>

namespace wheelgen {

struct RowWeightEffort {
    std::uint64_t steps = 1000000;  // exchange steps in all
    std::size_t stopAt = 0;         // a wheel of this many rows or fewer ends the search
    std::uint64_t reportEvery = 0;  // steps between progress lines on stderr (0: none)
};

struct RowWeightStats {
    std::uint64_t steps = 0;     // exchange steps made
    std::size_t startRows = 0;   // rows of the first wheel (greedy or start)
    std::uint64_t lastGain = 0;  // step at which the best wheel was found
};

// The smallest wheel found, sorted as searchWheel sorts. Without a start the
// search begins from a greedy cover; a start (k-sets on the v points) that
// leaves t-sets uncovered is completed by the greedy cover first. Requires the
// parameters searchWheel takes and C(v,k), C(v,t) below 2^31.
std::vector<Mask> rowWeightWheel(const Problem& pr, std::uint64_t seed, const RowWeightEffort& effort,
                                 RowWeightStats* stats = nullptr, const std::vector<Mask>& start = {});

// The same with only the given k-sets (and the start's rows) as rows: the
// union of several good wheels, say, whose rows may hold a smaller wheel than
// any of them. Throws std::invalid_argument when they leave a t-set that no
// row can cover.
std::vector<Mask> rowWeightCandidateWheel(const Problem& pr, const std::vector<Mask>& candidates, std::uint64_t seed,
                                          const RowWeightEffort& effort, RowWeightStats* stats = nullptr,
                                          const std::vector<Mask>& start = {});

// The same among the wheels the group maps onto themselves; a start is
// widened to the union of the orbits of its rows (and completed by orbits).
std::vector<Mask> rowWeightInvariantWheel(const Problem& pr, const PointGroup& group, std::uint64_t seed,
                                          const RowWeightEffort& effort, RowWeightStats* stats = nullptr,
                                          const std::vector<Mask>& start = {});

}  // namespace wheelgen
