/*
 * Shrinks a given wheel by local exchange: a few rows are taken out, the t-sets that only they
 * covered are collected, and a bounded search looks for fewer k-sets covering those. When no such
 * swap is found, equal-size swaps walk to other wheels, and kicks repaired by the weighted search
 * restart the walk elsewhere. Row list, coverage counts and wheel hash change together in one
 * class, so every swap is incremental. Rows must be loaded before any search, and row indices are
 * stale after each successful swap. The free functions at the end wrap this as a test, a single
 * step and a full run.
 */
#include "tools/wheelgen/exchange.h"

#include "tools/wheelgen/rng.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <stdexcept>
#include <unordered_set>

namespace wheelgen {
namespace {

// Mixes a mask into a well spread 64-bit key. Keys are XORed into a wheel's hash, so row order
// does not matter and the same XOR both adds and removes a row.
std::uint64_t blockKey(Mask b) {
    std::uint64_t z = static_cast<std::uint64_t>(b) + 0x9e3779b97f4a7c15ULL;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

class Exchanger {
public:
    // Builds the tables that depend on the problem alone; the wheel comes later through load. A
    // `visited` set passed in is shared, not copied, and must outlive this object.
    Exchanger(const Problem& pr, std::uint64_t seed, std::unordered_set<std::uint64_t>* visited = nullptr)
        : pr_(pr), rng_(seed), visited_(visited ? visited : &ownVisited_) {
        // The cap on v keeps the mask-indexed table below affordable: at v = 24 it has 2^24
        // four-byte entries, 64 MiB.
        if (pr.p < 1 || pr.p > pr.t || pr.t > pr.v || pr.p > pr.k || pr.k > pr.v || pr.v > 24)
            throw std::invalid_argument("wheel parameters out of range");
        xIndex_.assign(std::size_t{1} << pr.v, -1);
        Mask all[32];
        for (int i = 0; i < pr.v; ++i) all[i] = Mask{1} << i;
        // Numbers the t-sets in enumeration order; xIndex_ and xMask_ are inverse maps, and masks
        // that do not have t points keep -1.
        forEachCombination(all, pr.v, pr.t, [&](Mask m) {
            xIndex_[m] = static_cast<std::int32_t>(xMask_.size());
            xMask_.push_back(m);
        });
        // The k-sets that cover each t-set: those meeting it in p points or more.
        candStart_.push_back(0);
        // The candidates of all t-sets lie in one flat array, with a start offset pushed after
        // each group, so candStart_ ends one entry longer than xMask_.
        for (Mask u : xMask_) {
            forEachMeeting(pr.v, u, pr.k, pr.p, std::min(pr.k, pr.t), true, [&](Mask s) { cands_.push_back(s); });
            candStart_.push_back(cands_.size());
        }
        // Counts the t-sets sharing i points with a fixed k-set, for each i that suffices. For
        // v=12, k=6, t=4, p=3 that is C(6,3)*C(6,1) + C(6,4)*C(6,0) = 120 + 15 = 135.
        for (int i = pr.p; i <= std::min(pr.k, pr.t); ++i)
            maxCover_ += binomial(pr.k, i) * binomial(pr.v - pr.k, pr.t - i);
        cnt_.assign(xMask_.size(), 0);
        delta_.assign(xMask_.size(), 0);
    }

    template <class F>
    void forCovered(Mask b, F&& f) const {
        // Passes t-set numbers rather than masks, so callers can index cnt_ and delta_ directly.
        forEachMeeting(pr_.v, b, pr_.t, pr_.p, std::min(pr_.k, pr_.t), false, [&](Mask s) { f(xIndex_[s]); });
    }

    void load(const std::vector<Mask>& rows) {
        // Rows are appended in order, so in a fresh object row i of the argument is rows_[i];
        // replaceable relies on this.
        for (Mask b : rows) addRow(b);
    }

    bool feasible() const {
        return std::none_of(cnt_.begin(), cnt_.end(), [](std::uint16_t c) { return c == 0; });
    }

    const std::vector<Mask>& rows() const { return rows_; }

    // Every choice of r = 1..maxDrop rows (above 3, a seeded sample of
    // sampleLimit choices when it is non-zero); true when some r were replaced
    // by r-1 or fewer k-sets.
    bool improveAll(int maxDrop, std::uint64_t sampleLimit, ExchangeStats& st) {
        const int b = static_cast<int>(rows_.size());
        // Small choices come first because they are cheapest; r = 1 succeeds only for a row whose
        // t-sets are all covered by others. idx holds 8 entries, so maxDrop must not exceed 8, and
        // callers clamp it.
        for (int r = 1; r <= std::min(maxDrop, b); ++r) {
            int idx[8];
            // The number of choices grows fast: 68 rows have C(68,4) = 814385 choices of four.
            // Samples are drawn independently and may repeat, so a failed sampled pass does not
            // prove that no exchange exists.
            if (r >= 4 && sampleLimit) {
                for (std::uint64_t s = 0; s < sampleLimit; ++s) {
                    randomChoice(r, idx);
                    ++st.subsets;
                    if (tryImprove(idx, r)) return true;
                }
                continue;
            }
            // Stops at the first success, since the replacement renumbers rows_ and makes the
            // remaining index choices meaningless.
            if (anyIndexChoice(b, r, idx, [&](const int*) {
                    ++st.subsets;
                    return tryImprove(idx, r);
                }))
                return true;
        }
        return false;
    }

    // The same, only for choices that hold one of the rows in `fresh` and at
    // most three rows.
    bool improveAround(const std::vector<Mask>& fresh, int maxDrop, ExchangeStats& st) {
        // Rows are matched by mask because a replacement shifts the indices.
        const int b = static_cast<int>(rows_.size());
        std::vector<char> isFresh(static_cast<std::size_t>(b), 0);
        for (int i = 0; i < b; ++i)
            isFresh[static_cast<std::size_t>(i)] =
                std::find(fresh.begin(), fresh.end(), rows_[static_cast<std::size_t>(i)]) != fresh.end();
        for (int r = 1; r <= std::min({maxDrop, b, 3}); ++r) {
            int idx[8];
            if (anyIndexChoice(b, r, idx, [&](const int*) {
                    bool any = false;
                    for (int i = 0; i < r; ++i) any |= isFresh[static_cast<std::size_t>(idx[i])] != 0;
                    // Choices without a fresh row are still enumerated but skip the costly cover
                    // search, and they are not counted in st.subsets.
                    if (!any) return false;
                    ++st.subsets;
                    return tryImprove(idx, r);
                }))
                return true;
        }
        return false;
    }

    enum class Move { None, Moved, Smaller };

    // One move along equal-size wheels: `r` random rows are replaced by the
    // best of a seeded sample of other r k-sets covering what they alone
    // covered, skipping wheels already visited. A replacement by fewer k-sets
    // is taken at once. New rows are left in fresh_.
    Move plateauMove(int r, std::size_t keep) {
        const int b = static_cast<int>(rows_.size());
        r = std::min(r, b);
        if (r < 1) return Move::None;
        // A draw can fail because the rows have no other replacement or because all sampled ones
        // lead to visited wheels, so several draws are made before reporting None.
        for (int attempt = 0; attempt < 16; ++attempt) {
            int idx[8];
            randomChoice(r, idx);
            std::vector<Mask> old;
            for (int i = 0; i < r; ++i) old.push_back(rows_[static_cast<std::size_t>(idx[i])]);
            // Sorted so that binary_search works and so that comparing with a sorted alternative
            // recognises the unchanged rows.
            std::sort(old.begin(), old.end());
            uncoveredWithout(idx, r, bufs_[0]);
            std::vector<std::vector<Mask>> kept;
            std::vector<Mask> smaller;
            std::uint64_t seen = 0;
            // Bounds the enumeration: after 16 alternatives per kept slot the search stops, even
            // if more covers exist.
            const std::uint64_t enough = 16 * static_cast<std::uint64_t>(keep);
            // Called by coverFrom for each cover found; returning true ends the search, returning
            // false asks for the next cover.
            auto collect = [&](const Mask* chosen, int n) {
                std::vector<Mask> alt(chosen, chosen + n);
                std::sort(alt.begin(), alt.end());
                alt.erase(std::unique(alt.begin(), alt.end()), alt.end());
                for (Mask a : alt)
                    if (!std::binary_search(old.begin(), old.end(), a) &&
                        std::find(rows_.begin(), rows_.end(), a) != rows_.end())
                        return false;  // already a row elsewhere
                if (static_cast<int>(alt.size()) < r) {
                    smaller = std::move(alt);
                    return true;
                }
                if (alt == old) return false;
                // Reservoir sampling: the first `keep` alternatives are stored, then the n-th
                // replaces a stored one with chance keep/n. With keep = 2 the third gets in with
                // chance 2/3, so late covers are not disadvantaged.
                ++seen;
                if (kept.size() < keep)
                    kept.push_back(std::move(alt));
                else if (std::uint64_t j = rng_.next() % seen; j < keep)
                    kept[j] = std::move(alt);
                return seen >= enough;
            };
            coverFrom(0, r, collect);
            if (!smaller.empty()) {
                replaceRows(idx, r, smaller);
                return Move::Smaller;
            }
            // The replacement leaving fewest t-sets covered once, ties at random.
            long bestScore = 0;
            // best == kept.size() means that no unvisited alternative has been seen yet.
            std::size_t best = kept.size(), ties = 0;
            for (std::size_t a = 0; a < kept.size(); ++a) {
                // Hash of the wheel as it would be after the swap, found without making it: the
                // old keys cancel out of hash_ and the new ones go in.
                std::uint64_t h = hash_;
                for (Mask m : old) h ^= blockKey(m);
                for (Mask m : kept[a]) h ^= blockKey(m);
                if (visited_->count(h)) continue;
                // A row can be dropped once each of its t-sets is covered at least twice, so fewer
                // singly covered t-sets bring the wheel closer to shrinking.
                long score = onceDelta(old, kept[a]);
                if (best == kept.size() || score < bestScore) {
                    bestScore = score;
                    best = a;
                    ties = 1;
                } else if (score == bestScore && rng_.below(static_cast<std::uint32_t>(++ties)) == 0) {
                    // The n-th tied alternative wins with chance 1/n, which gives all ties equal
                    // odds without storing them.
                    best = a;
                }
            }
            if (best == kept.size()) continue;
            replaceRows(idx, r, kept[best]);
            visited_->insert(hash_);
            return Move::Moved;
        }
        return Move::None;
    }

    // Scans all t-sets, so it serves the progress report; the moves themselves use the incremental
    // onceDelta.
    std::size_t coveredOnce() const {
        return static_cast<std::size_t>(std::count(cnt_.begin(), cnt_.end(), std::uint16_t{1}));
    }

    const std::vector<Mask>& fresh() const { return fresh_; }
    // Marks the present wheel as visited, so that a plateau move does not lead straight back to
    // it.
    void remember() { visited_->insert(hash_); }

private:
    // rows_, hash_ and cnt_ must change together: the cover search trusts cnt_, and the visited
    // test trusts hash_.
    void addRow(Mask b) {
        rows_.push_back(b);
        hash_ ^= blockKey(b);
        forCovered(b, [&](std::int32_t t) { ++cnt_[static_cast<std::size_t>(t)]; });
    }

    // Rows idx[0..r-1] give way to `with`.
    void replaceRows(const int* idx, int r, const std::vector<Mask>& with) {
        std::vector<int> order(idx, idx + r);
        // Erases from the highest index down. With idx {2, 5}, erasing row 2 first would move row
        // 5 to place 4 and the wrong row would go next.
        std::sort(order.rbegin(), order.rend());
        for (int i : order) {
            Mask b = rows_[static_cast<std::size_t>(i)];
            hash_ ^= blockKey(b);
            forCovered(b, [&](std::int32_t t) { --cnt_[static_cast<std::size_t>(t)]; });
            rows_.erase(rows_.begin() + i);
        }
        fresh_.clear();
        for (Mask b : with)
            if (std::find(rows_.begin(), rows_.end(), b) == rows_.end()) {
                addRow(b);
                fresh_.push_back(b);
            }
    }

    // The t-sets covered by rows idx[0..r-1] and by no other row.
    void uncoveredWithout(const int* idx, int r, std::vector<Mask>& out) {
        // delta_ counts how many of the chosen rows cover each t-set. The indices must differ, or
        // a row would count twice here but once in cnt_.
        out.clear();
        touched_.clear();
        for (int i = 0; i < r; ++i)
            forCovered(rows_[static_cast<std::size_t>(idx[i])], [&](std::int32_t t) {
                if (delta_[static_cast<std::size_t>(t)]++ == 0) touched_.push_back(t);
            });
        for (std::int32_t t : touched_) {
            // Equal counts mean that no row outside the choice covers the t-set. With cnt_ 3 and
            // delta_ 2 a third row remains, so the t-set stays covered.
            if (delta_[static_cast<std::size_t>(t)] == cnt_[static_cast<std::size_t>(t)])
                out.push_back(xMask_[static_cast<std::size_t>(t)]);
            delta_[static_cast<std::size_t>(t)] = 0;
        }
    }

public:
    // True (and the rows replaced) when r-1 k-sets can take the place of
    // rows idx[0..r-1].
    bool tryImprove(const int* idx, int r) {
        uncoveredWithout(idx, r, bufs_[0]);
        std::vector<Mask> found;
        // Accepts the first cover found and copies it, because chosen_ is scratch space of the
        // search.
        auto first = [&](const Mask* chosen, int n) {
            found.assign(chosen, chosen + n);
            return true;
        };
        // For r = 1 the depth is 0, which succeeds only when nothing was left uncovered. On
        // failure the rows are unchanged.
        if (!coverFrom(0, r - 1, first)) return false;
        replaceRows(idx, r, found);
        return true;
    }

private:
    // Change in the number of t-sets covered exactly once if rows `out` gave
    // way to `in`.
    long onceDelta(const std::vector<Mask>& out, const std::vector<Mask>& in) {
        // Works on delta_ alone, leaving rows_ and cnt_ untouched, so many alternatives can be
        // scored against the same wheel.
        touched_.clear();
        for (Mask b : out)
            forCovered(b, [&](std::int32_t t) {
                if (delta_[static_cast<std::size_t>(t)] == 0) touched_.push_back(t);
                --delta_[static_cast<std::size_t>(t)];
            });
        for (Mask b : in)
            forCovered(b, [&](std::int32_t t) {
                if (delta_[static_cast<std::size_t>(t)] == 0) touched_.push_back(t);
                ++delta_[static_cast<std::size_t>(t)];
            });
        long d = 0;
        for (std::int32_t t : touched_) {
            const std::size_t i = static_cast<std::size_t>(t);
            const int before = cnt_[i], after = before + delta_[i];
            // Counts t-sets entering the covered-once state minus those leaving it: a change from
            // 2 to 1 adds one, a change from 1 to 2 subtracts one.
            d += (after == 1) - (before == 1);
            // A t-set whose delta_ came back to zero and was touched again is listed twice;
            // clearing it here makes the second visit add nothing.
            delta_[i] = 0;
        }
        return d;
    }

    // Looks for at most `depth` more k-sets covering every t-set in
    // bufs_[level]; tells f(chosen, n) of each cover found and stops when f
    // returns true. The first t-set still open must be covered by one of its
    // candidates, and one k-set covers at most maxCover_ t-sets.
    template <class F>
    bool coverFrom(int level, int depth, F& f) {
        // Each level reads its own buffer and writes only the next one, so `open` stays intact
        // while the candidates of this level are tried.
        const std::vector<Mask>& open = bufs_[static_cast<std::size_t>(level)];
        // The cover may use fewer k-sets than allowed; `level` is the number chosen so far.
        if (open.empty()) return f(chosen_.data(), level);
        // Counting bound: with maxCover_ = 4, nine open t-sets cannot be covered by two k-sets.
        if (depth <= 0 || open.size() > static_cast<std::uint64_t>(depth) * maxCover_) return false;
        // Pairwise clashing t-sets need a k-set each, so depth + 1 of them rule this branch out.
        if (clashingAtLeast(open, depth + 1)) return false;
        const std::size_t u0 = static_cast<std::size_t>(xIndex_[open[0]]);
        const int p = pr_.p;
        const std::size_t n = open.size();
        if (depth == 2 && 2 * p > pr_.k) {
            // The t-sets no k-set can share with the first one must all go to
            // the other k-set: branch on the first of them, and keep only
            // k-sets that cover them all.
            std::vector<Mask>& apart = clashScratch_;
            // Sharing one scratch vector is sound because only depth 2 uses it and the call below
            // runs at depth 1, which leaves it alone.
            apart.clear();
            for (std::size_t j = 1; j < n; ++j)
                if (popcount(open[0] & open[j]) < 2 * p - pr_.k) apart.push_back(open[j]);
            if (!apart.empty()) {
                const std::size_t a0 = static_cast<std::size_t>(xIndex_[apart[0]]);
                for (std::size_t c = candStart_[a0]; c < candStart_[a0 + 1]; ++c) {
                    const Mask blk = cands_[c];
                    std::size_t j = 1;
                    while (j < apart.size() && popcount(blk & apart[j]) >= p) ++j;
                    if (j < apart.size()) continue;
                    std::vector<Mask>& next = bufs_[static_cast<std::size_t>(level) + 1];
                    next.clear();
                    // Starts at 0, unlike the general loop: blk covers apart[0], which clashes
                    // with open[0], so open[0] is still open.
                    for (std::size_t i = 0; i < n; ++i)
                        if (popcount(blk & open[i]) < p) next.push_back(open[i]);
                    if (next.size() > maxCover_) continue;
                    chosen_[static_cast<std::size_t>(level)] = blk;
                    if (coverFrom(level + 1, 1, f)) return true;
                }
                // One of the two k-sets must cover open[0] and the other all of `apart`; every
                // candidate for the latter has failed, so the general loop could find nothing
                // more.
                return false;
            }
        }
        for (std::size_t c = candStart_[u0]; c < candStart_[u0 + 1]; ++c) {
            const Mask blk = cands_[c];
            if (depth == 1) {
                // The last k-set must cover everything left, which is tested here without a
                // further call. Entry 0 is skipped, as blk is one of its candidates.
                std::size_t j = 1;
                while (j < n && popcount(blk & open[j]) >= p) ++j;
                if (j < n) continue;
                chosen_[static_cast<std::size_t>(level)] = blk;
                if (f(chosen_.data(), level + 1)) return true;
                continue;
            }
            std::vector<Mask>& next = bufs_[static_cast<std::size_t>(level) + 1];
            next.clear();
            for (std::size_t j = 1; j < n; ++j)
                if (popcount(blk & open[j]) < p) next.push_back(open[j]);
            // The same counting bound, applied before descending to save the call.
            if (next.size() > static_cast<std::uint64_t>(depth - 1) * maxCover_) continue;
            chosen_[static_cast<std::size_t>(level)] = blk;
            if (coverFrom(level + 1, depth - 1, f)) return true;
        }
        return false;
    }

    // True when `open` holds n t-sets no two of which one k-set can cover
    // (found greedily, so false says nothing). Two t-sets share a k-set that
    // meets both in p points exactly when they share 2p-k points or more.
    bool clashingAtLeast(const std::vector<Mask>& open, int n) const {
        // Two t-sets sharing s points need at least 2p-s points in a k-set that meets both in p.
        // For k=6, p=5 and s=3 that is 7, too many, so 2p-k = 4 shared points are needed.
        const int share = 2 * pr_.p - pr_.k;
        if (share <= 0 || n < 2 || open.size() < static_cast<std::size_t>(n)) return false;
        // A few greedy passes, each starting from another member.
        const std::size_t m = open.size();
        // The greedy result depends on the starting member, so up to eight starts are tried. The
        // array of 16 suffices because n is at most depth + 1, and the search returns on reaching
        // n.
        for (std::size_t first = 0; first < std::min<std::size_t>(m, 8); ++first) {
            Mask clique[16];
            int size = 0;
            for (std::size_t j = 0; j < m; ++j) {
                const Mask u = open[(first + j) % m];
                bool apart = true;
                for (int i = 0; i < size && apart; ++i) apart = popcount(u & clique[i]) < share;
                if (!apart) continue;
                clique[size++] = u;
                if (size >= n) return true;
            }
        }
        return false;
    }

    void randomChoice(int r, int* idx) {
        const int b = static_cast<int>(rows_.size());
        // Draws again on a repeat, so the indices are distinct; r must not exceed the number of
        // rows, or the loop would not end.
        for (int i = 0; i < r; ++i) {
            int x;
            do x = static_cast<int>(rng_.below(static_cast<std::uint32_t>(b)));
            while (std::find(idx, idx + i, x) != idx + i);
            idx[i] = x;
        }
    }

    Problem pr_;
    Rng rng_;
    std::vector<std::int32_t> xIndex_;  // t-set number, by mask
    std::vector<Mask> xMask_;
    std::vector<Mask> cands_;  // k-sets covering t-set i: cands_[candStart_[i] .. candStart_[i+1])
    std::vector<std::size_t> candStart_;
    std::uint64_t maxCover_ = 0;       // t-sets one k-set covers
    std::vector<std::uint16_t> cnt_;   // rows covering each t-set
    std::vector<std::int16_t> delta_;  // scratch, zero between uses
    std::vector<std::int32_t> touched_;
    std::vector<Mask> rows_;
    std::vector<Mask> fresh_;
    // Levels run from 0 to the number of rows exchanged, which is at most 8, so ten buffers are
    // enough.
    std::array<std::vector<Mask>, 10> bufs_;
    std::array<Mask, 10> chosen_{};
    std::vector<Mask> clashScratch_;
    std::uint64_t hash_ = 0;  // XOR of the rows' keys
    std::unordered_set<std::uint64_t> ownVisited_;
    std::unordered_set<std::uint64_t>* visited_;
};

}  // namespace

// Tells whether the given rows can give way to one row fewer. The exchange happens in a local
// copy, so the caller's wheel is unchanged, and the seed has no influence because tryImprove draws
// no random numbers.
bool replaceable(const Problem& pr, const std::vector<Mask>& wheel, const std::vector<std::size_t>& rows) {
    if (rows.empty() || rows.size() > 8) throw std::invalid_argument("one to eight rows");
    Exchanger x(pr, 1);
    x.load(wheel);
    if (!x.feasible()) throw std::invalid_argument("not a wheel");
    int idx[8];
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i] >= wheel.size()) throw std::invalid_argument("row out of range");
        idx[i] = static_cast<int>(rows[i]);
    }
    return x.tryImprove(idx, static_cast<int>(rows.size()));
}

// Makes at most one exchange, trying every choice because the sample limit is 0. Input that is not
// a wheel comes back sorted but otherwise unchanged.
std::vector<Mask> exchangeOnce(const Problem& pr, const std::vector<Mask>& wheel, int maxDrop) {
    Exchanger x(pr, 1);
    x.load(wheel);
    if (!x.feasible()) return sortedBlocks(wheel);
    ExchangeStats st;
    x.improveAll(std::clamp(maxDrop, 1, 8), 0, st);
    return sortedBlocks(x.rows());
}

std::vector<Mask> exchangeWheel(const Problem& pr, const std::vector<Mask>& start, std::uint64_t seed,
                                const ExchangeEffort& effort, ExchangeStats* stats) {
    // Only a complete wheel is worked on; otherwise the sorted input is returned and *stats is not
    // written.
    if (!coversAll(pr, start)) return sortedBlocks(start);
    Rng rng(seed);
    std::unordered_set<std::uint64_t> visited;
    ExchangeStats st;
    const int maxDrop = std::clamp(effort.maxDrop, 1, 8);
    const int moveDrop = std::clamp(effort.plateauDrop, 1, 8);
    const std::uint64_t every = std::max<std::uint64_t>(1, effort.fullPassEvery);
    // Without kicks a single walk may use the whole move budget; with kicks the budget is cut into
    // walks of walkMoves.
    const std::uint64_t walk = effort.kickSteps ? std::max<std::uint64_t>(1, effort.walkMoves) : effort.moves;
    std::vector<Mask> best = start, current = start;
    auto done = [&]() { return best.size() <= std::max<std::size_t>(1, effort.stopAt); };
    std::uint64_t m = 0;
    int strength = std::max(1, effort.kickRows);  // rows the next kick replaces
    // `first` lets the initial shrinking run even when the move budget is 0.
    for (bool first = true; (first || m < effort.moves) && !done(); first = false) {
        // Each walk rebuilds the counts from `current`, but the visited set is shared, so later
        // walks avoid wheels of earlier ones.
        Exchanger x(pr, rng.next(), &visited);
        x.load(current);
        auto shrink = [&]() {
            // Every success changes the rows, so the pass starts over until a whole pass finds
            // nothing or the target size is reached.
            while (!done() && x.improveAll(maxDrop, effort.sampleLimit, st)) {
                ++st.improvements;
                if (x.rows().size() < best.size()) best = x.rows();
            }
        };
        x.remember();
        shrink();
        for (std::uint64_t w = 0; w < walk && m < effort.moves && !done(); ++w, ++m) {
            auto res = x.plateauMove(moveDrop, std::max<std::size_t>(1, effort.alternatives));
            if (res == Exchanger::Move::Smaller) {
                ++st.improvements;
                if (x.rows().size() < best.size()) best = x.rows();
                shrink();
            } else if (res == Exchanger::Move::Moved) {
                ++st.moves;
                // Tries the cheap neighbourhood of the new rows after each move; the full pass
                // follows only if that succeeds or when its turn comes below.
                if (x.improveAround(x.fresh(), maxDrop, st)) {
                    ++st.improvements;
                    if (x.rows().size() < best.size()) best = x.rows();
                    shrink();
                }
            }
            if ((m + 1) % every == 0) shrink();
            if (effort.reportEvery && (m + 1) % effort.reportEvery == 0)
                std::fprintf(
                    stderr,
                    "exchange: move %llu, %zu rows (best %zu), %zu t-sets covered once, %llu made, %llu kicks\n",
                    static_cast<unsigned long long>(m + 1), x.rows().size(), best.size(), x.coveredOnce(),
                    static_cast<unsigned long long>(st.moves), static_cast<unsigned long long>(st.kicks));
            if (res == Exchanger::Move::None && effort.kickSteps) break;  // stuck: kick now
        }
        current = x.rows();
        if (!effort.kickSteps || done() || m >= effort.moves) break;
        ++m;  // a kick counts as a move, so a walk that is always stuck still ends
        // Kick: some rows give way to random k-sets and the weighted search
        // repairs the wheel at this size; the walk goes on from there.
        std::vector<Mask> kicked = current;
        const Mask full = (Mask{1} << pr.v) - 1;
        // A later draw may overwrite a k-set put in earlier, so at most `strength` rows change.
        for (int i = 0; i < strength && !kicked.empty(); ++i) {
            Mask nb;
            do {
                nb = 0;
                while (popcount(nb) < pr.k) nb |= Mask{1} << rng.below(static_cast<std::uint32_t>(pr.v));
            } while (std::find(kicked.begin(), kicked.end(), nb) != kicked.end() || (nb & ~full));
            kicked[rng.below(static_cast<std::uint32_t>(kicked.size()))] = nb;
        }
        Effort e;
        e.method = Method::Weighted;
        e.steps = effort.kickSteps;
        // The repair may stop once it has a wheel as small as the current one, since the walk is
        // what shrinks it further.
        e.stopAt = current.size();
        auto repaired = searchWheel(pr, rng.next(), e, nullptr, kicked);
        // Same XOR of keys as Exchanger's hash_, so the result can be looked up in the visited
        // set.
        std::uint64_t h = 0;
        for (Mask b : repaired) h ^= blockKey(b);
        const bool valid = coversAll(pr, repaired) && repaired.size() <= current.size();
        const bool fresh = valid && !visited.count(h);
        // With kickRows = 3, failed or already visited repairs raise the strength to 4, 5 and so
        // on up to 12; a fresh wheel resets it to 3.
        if (effort.growKicks)
            strength = fresh ? std::max(1, effort.kickRows) : std::min(strength + 1, 4 * std::max(1, effort.kickRows));
        // A rejected repair leaves `current` as it was, and the next walk starts from there with a
        // new seed. Without growKicks an already visited wheel is still accepted.
        if (!valid || (effort.growKicks && !fresh)) continue;
        ++st.kicks;
        current = repaired;
        if (current.size() < best.size()) best = current;
    }
    if (stats) *stats = st;
    return sortedBlocks(best);
}

}  // namespace wheelgen
