#include "tools/wheelgen/search.h"

#include <algorithm>
#include <cstdlib>
#include <cmath>
#include <queue>
#include <stdexcept>
#include <tuple>

namespace wheelgen {
namespace {

// xoshiro256**, seeded through splitmix64: fixed output on every platform,
// unlike the standard distributions.
class Rng {
public:
    explicit Rng(std::uint64_t seed) {
        for (auto& w : s_) {
            seed += 0x9e3779b97f4a7c15ULL;
            std::uint64_t z = seed;
            z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
            z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
            w = z ^ (z >> 31);
        }
    }
    std::uint64_t next() {
        const std::uint64_t result = rotl(s_[1] * 5, 7) * 9;
        const std::uint64_t t = s_[1] << 17;
        s_[2] ^= s_[0];
        s_[3] ^= s_[1];
        s_[1] ^= s_[2];
        s_[0] ^= s_[3];
        s_[2] ^= t;
        s_[3] = rotl(s_[3], 45);
        return result;
    }
    // Uniform in [0, n), n < 2^32.
    std::uint32_t below(std::uint32_t n) { return static_cast<std::uint32_t>(((next() >> 32) * n) >> 32); }
    double unit() { return static_cast<double>(next() >> 11) * 0x1.0p-53; }

private:
    static std::uint64_t rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
    std::uint64_t s_[4];
};

class Search {
public:
    Search(const Problem& pr, std::uint64_t seed)
        : pr_(pr), full_(pr.v == 32 ? ~Mask{0} : (Mask{1} << pr.v) - 1), rng_(seed),
          cnt_(std::size_t{1} << pr.v, 0), upos_(std::size_t{1} << pr.v, -1) {
        Mask all[32];
        for (int i = 0; i < pr.v; ++i) all[i] = Mask{1} << i;
        forEachCombination(all, pr.v, pr.t, [&](Mask m) { addUncovered(m); });
    }

    // Targets covered by block b: t-sets meeting b in at least p points.
    template <class F>
    void forCovered(Mask b, F&& f) const {
        Mask in[32], out[32];
        int ni = 0, no = 0;
        for (int i = 0; i < pr_.v; ++i) {
            Mask bit = Mask{1} << i;
            if (b & bit)
                in[ni++] = bit;
            else
                out[no++] = bit;
        }
        for (int i = pr_.p; i <= std::min(pr_.k, pr_.t); ++i)
            forEachCombination(in, ni, i, [&](Mask s1) {
                forEachCombination(out, no, pr_.t - i, [&](Mask s2) { f(s1 | s2); });
            });
    }

    void addBlock(Mask b) {
        blocks_.push_back(b);
        forCovered(b, [&](Mask t) {
            if (cnt_[t]++ == 0) removeUncovered(t);
        });
    }

    void removeBlockAt(std::size_t i) {
        Mask b = blocks_[i];
        blocks_[i] = blocks_.back();
        blocks_.pop_back();
        forCovered(b, [&](Mask t) {
            if (--cnt_[t] == 0) addUncovered(t);
        });
    }

    void replaceBlockAt(std::size_t i, Mask nb) {
        Mask ob = blocks_[i];
        blocks_[i] = nb;
        forCovered(nb, [&](Mask t) {
            if (cnt_[t]++ == 0) removeUncovered(t);
        });
        forCovered(ob, [&](Mask t) {
            if (--cnt_[t] == 0) addUncovered(t);
        });
    }

    // Change in uncovered t-sets if block ob became nb.
    long deltaOf(Mask ob, Mask nb) const {
        long d = 0;
        forCovered(ob, [&](Mask t) {
            if (cnt_[t] == 1 && popcount(t & nb) < pr_.p) ++d;
        });
        forCovered(nb, [&](Mask t) {
            if (cnt_[t] == 0 && popcount(t & ob) < pr_.p) --d;
        });
        return d;
    }

    // Lazy greedy: gains only fall as blocks are added, so a candidate whose
    // fresh gain still tops the queue is the best one.
    void greedy() {
        using Cand = std::tuple<std::uint64_t, std::uint64_t, Mask>;  // gain, tie key, block
        std::priority_queue<Cand> q;
        std::uint64_t perBlock = 0;
        for (int i = pr_.p; i <= std::min(pr_.k, pr_.t); ++i)
            perBlock += binomial(pr_.k, i) * binomial(pr_.v - pr_.k, pr_.t - i);
        Mask all[32];
        for (int i = 0; i < pr_.v; ++i) all[i] = Mask{1} << i;
        forEachCombination(all, pr_.v, pr_.k, [&](Mask b) { q.emplace(perBlock, rng_.next(), b); });
        while (!unc_.empty() && !q.empty()) {
            auto [gain, key, b] = q.top();
            q.pop();
            std::uint64_t g = 0;
            forCovered(b, [&](Mask t) { g += cnt_[t] == 0; });
            if (g == 0) continue;
            if (q.empty() || g >= std::get<0>(q.top()))
                addBlock(b);
            else
                q.emplace(g, key, b);
        }
    }

    // The block whose loss uncovers fewest t-sets, ties broken at random.
    std::size_t weakestBlock() {
        std::size_t best = 0;
        long bestU = -1;
        std::uint64_t bestKey = 0;
        for (std::size_t i = 0; i < blocks_.size(); ++i) {
            long u = 0;
            forCovered(blocks_[i], [&](Mask t) { u += cnt_[t] == 1; });
            std::uint64_t key = rng_.next();
            if (bestU < 0 || u < bestU || (u == bestU && key < bestKey)) {
                best = i;
                bestU = u;
                bestKey = key;
            }
        }
        return best;
    }

    // One annealing step on the number of uncovered t-sets: a random
    // uncovered t-set, and the nearest of a sample of blocks bent just enough
    // to cover it.
    void step(double temp) {
        const std::size_t scanLimit = 512;
        Mask target = unc_[rng_.below(static_cast<std::uint32_t>(unc_.size()))];
        std::size_t nb = blocks_.size();
        std::size_t start = rng_.below(static_cast<std::uint32_t>(nb));
        std::size_t pick = start;
        int bestMeet = -1;
        std::size_t scan = std::min(nb, scanLimit);
        for (std::size_t j = 0; j < scan; ++j) {
            std::size_t i = start + j;
            if (i >= nb) i -= nb;
            int m = popcount(blocks_[i] & target);
            if (m > bestMeet) {
                bestMeet = m;
                pick = i;
                if (m == pr_.p - 1) break;
            }
        }
        Mask ob = blocks_[pick];
        Mask nbk = ob;
        for (int s = bestMeet; s < pr_.p; ++s) {
            nbk &= ~randomPoint(nbk & ~target);
            nbk |= randomPoint(target & ~nbk);
        }
        long delta = deltaOf(ob, nbk);
        if (delta <= 0 || rng_.unit() < std::exp(-static_cast<double>(delta) / temp)) replaceBlockAt(pick, nbk);
    }

    const std::vector<Mask>& blocks() const { return blocks_; }
    std::size_t uncovered() const { return unc_.size(); }

private:
    Mask randomPoint(Mask m) {
        int n = popcount(m);
        int r = static_cast<int>(rng_.below(static_cast<std::uint32_t>(n)));
        while (r-- > 0) m &= m - 1;
        return m & (~m + 1);
    }
    void addUncovered(Mask t) {
        upos_[t] = static_cast<std::int32_t>(unc_.size());
        unc_.push_back(t);
    }
    void removeUncovered(Mask t) {
        std::int32_t i = upos_[t];
        Mask last = unc_.back();
        unc_[i] = last;
        upos_[last] = i;
        unc_.pop_back();
        upos_[t] = -1;
    }

    Problem pr_;
    Mask full_;
    Rng rng_;
    std::vector<std::uint16_t> cnt_;   // blocks covering each t-set, by mask
    std::vector<std::int32_t> upos_;   // place in unc_, by mask
    std::vector<Mask> unc_;
    std::vector<Mask> blocks_;
};

std::vector<int> positions(Mask m, int shift) {
    std::vector<int> out;
    for (int i = 0; i < 32; ++i)
        if (m >> i & 1) out.push_back(i + 1 + shift);
    return out;
}

}  // namespace

std::vector<std::vector<int>> blocksToRows(const std::vector<Mask>& blocks, int shift) {
    std::vector<std::vector<int>> rows;
    for (Mask b : blocks) {
        std::vector<int> row;
        for (int i = 1; i <= shift; ++i) row.push_back(i);
        for (int p : positions(b, shift)) row.push_back(p);
        rows.push_back(std::move(row));
    }
    return rows;
}

std::vector<Mask> searchWheel(const Problem& pr, std::uint64_t seed, const Effort& effort, SearchStats* stats) {
    if (pr.p < 1 || pr.p > pr.t || pr.t > pr.v || pr.p > pr.k || pr.k > pr.v || pr.v > 24)
        throw std::invalid_argument("wheel parameters out of range");
    Search s(pr, seed);
    s.greedy();
    std::vector<Mask> best = s.blocks();
    if (stats) stats->greedyBlocks = best.size();
    // The annealing never stops between sizes: each time all t-sets are
    // covered the wheel is kept and its weakest block dropped. The
    // temperature falls over a cycle and is raised again at the cycle's end,
    // which frees the search from a stuck state without a restart.
    const double hot = effort.hotTemperature, cold = effort.coldTemperature;
    const std::uint64_t cycle = std::max<std::uint64_t>(1000, effort.cycleSteps);
    const std::uint64_t steps = effort.steps;
    const double ratio = std::log(cold / hot) / static_cast<double>(cycle);
    std::uint64_t used = 0, inCycle = 0;
    while (used < steps && best.size() > 1) {
        if (s.uncovered() == 0) {
            best = s.blocks();
            if (best.size() <= effort.stopAt) break;
            s.removeBlockAt(s.weakestBlock());
            continue;
        }
        s.step(hot * std::exp(ratio * static_cast<double>(inCycle)));
        ++used;
        if (++inCycle == cycle) inCycle = 0;
    }
    if (s.uncovered() == 0 && s.blocks().size() < best.size()) best = s.blocks();
    if (stats) stats->iterations = used;
    std::vector<std::vector<int>> rows = blocksToRows(best, 0);
    std::vector<std::size_t> order(best.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return rows[a] < rows[b]; });
    std::vector<Mask> sorted;
    for (std::size_t i : order) sorted.push_back(best[i]);
    return sorted;
}

}  // namespace wheelgen
