#pragma once
// Exact exchange steps on a feasible wheel: take r of its rows out, and look,
// by a complete depth-first search, for r-1 k-sets that cover every t-set the
// rest of the wheel no longer covers. That t-set family U is small, and the
// first member of U still open must be covered by one of the few k-sets that
// meet it in p points or more, so the search tree stays narrow.
//
// When no r rows can be replaced by r-1, the walk makes a move along wheels
// of the same size: r rows are replaced by another r k-sets that cover their
// U, chosen to leave as few t-sets covered only once as it can, and never
// returning to a wheel already visited. Every new row is then tried against
// the others for a smaller wheel, and the whole wheel again every so often.
// Where no unvisited wheel is one move away, a kick (a few random rows and a
// short weighted repair) takes the walk elsewhere.
// Everything is driven by the seed and move counts, never by the clock.

#include "tools/wheelgen/search.h"

#include <cstdint>
#include <vector>

namespace wheelgen {

struct ExchangeEffort {
    int maxDrop = 3;                    // most rows taken out at once when looking for a smaller wheel
    int plateauDrop = 2;                // rows a move replaces
    std::uint64_t moves = 2000;         // moves along wheels of the same size, in all
    std::uint64_t fullPassEvery = 200;  // moves between checks of every choice of rows
    std::size_t alternatives = 64;      // replacements kept (a seeded sample) per move
    std::uint64_t sampleLimit = 0;      // choices of maxDrop rows tried per full check when maxDrop >= 4 (0: all)
    std::size_t stopAt = 0;             // a wheel this small ends the walk
    std::uint64_t reportEvery = 0;      // moves between progress lines on stderr (0: none)
    // Kicks: when the walk is stuck, or every walkMoves moves, kickRows rows
    // give way to random k-sets and the weighted search (search.h) repairs
    // the wheel at its size in at most kickSteps steps; the walk goes on from
    // the repaired wheel (or, if the repair fails, from the old one). 0: no kicks.
    std::uint64_t kickSteps = 0;
    int kickRows = 4;
    // A repair that fails or only finds its way back to a visited wheel makes
    // the next kick replace one row more, up to 4 * kickRows.
    bool growKicks = false;
    std::uint64_t walkMoves = 500;
};

struct ExchangeStats {
    std::uint64_t moves = 0;         // moves made along equal-size wheels
    std::uint64_t improvements = 0;  // times r rows were replaced by r-1
    std::uint64_t subsets = 0;       // choices of rows examined
    std::uint64_t kicks = 0;         // kicks whose repair gave a wheel
};

// The smallest wheel the walk reaches from `start`, which must cover every
// t-set (else it is returned unchanged). Sorted as searchWheel sorts.
std::vector<Mask> exchangeWheel(const Problem& pr, const std::vector<Mask>& start, std::uint64_t seed,
                                const ExchangeEffort& effort, ExchangeStats* stats = nullptr);

// True when r-1 k-sets (r = rows.size(), at most 8) can take the place of
// the given rows (positions in `wheel`) and leave a wheel; `wheel` must be one.
bool replaceable(const Problem& pr, const std::vector<Mask>& wheel, const std::vector<std::size_t>& rows);

// Looks for r rows of a feasible wheel that r-1 k-sets can replace, trying
// every choice of r = 1..maxDrop rows; the smaller wheel, or the wheel itself
// when there is none.
std::vector<Mask> exchangeOnce(const Problem& pr, const std::vector<Mask>& wheel, int maxDrop);

}  // namespace wheelgen
