#include "tools/wheelgen/search.h"

#include "tools/wheelgen/rng.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <queue>
#include <stdexcept>
#include <tuple>

namespace wheelgen {
namespace {

class Search {
public:
    // With a family, only its t-sets must be covered: every other t-set
    // starts with a count no block can take to zero, so it is never a target,
    // never a gain and never a loss.
    Search(const Problem& pr, std::uint64_t seed, const std::vector<Mask>* family = nullptr)
        : pr_(pr), full_(pr.v == 32 ? ~Mask{0} : (Mask{1} << pr.v) - 1), rng_(seed), cnt_(std::size_t{1} << pr.v, 0),
          upos_(std::size_t{1} << pr.v, -1) {
        if (pr.v <= 0 || pr.v > 24) throw std::invalid_argument("wheel parameters out of range");
        Mask all[32];
        for (int i = 0; i < pr.v; ++i) all[i] = Mask{1} << i;
        if (!family) {
            forEachCombination(all, pr.v, pr.t, [&](Mask m) { addUncovered(m); });
            return;
        }
        forEachCombination(all, pr.v, pr.t, [&](Mask m) { cnt_[m] = kNotInFamily; });
        for (Mask m : *family) {
            if ((m & ~full_) || popcount(m) != pr.t) throw std::invalid_argument("family member out of range");
            if (cnt_[m] == 0) continue;  // listed twice
            cnt_[m] = 0;
            addUncovered(m);
        }
    }

    // Targets covered by block b: t-sets meeting b in at least p points.
    template <class F>
    void forCovered(Mask b, F&& f) const {
        forEachMeeting(pr_.v, b, pr_.t, pr_.p, std::min(pr_.k, pr_.t), false, f);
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
        if (!tabu_.empty()) {
            const std::size_t v = static_cast<std::size_t>(pr_.v);
            std::copy(tabu_.end() - static_cast<std::ptrdiff_t>(v), tabu_.end(),
                      tabu_.begin() + static_cast<std::ptrdiff_t>(i * v));
            tabu_.resize(tabu_.size() - v);
        }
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

    // Weighted repair step. An uncovered t-set is taken (the heaviest of
    // targetSample drawn at random); every exchange of one point that lets a nearest
    // block cover it is scored by the weight it newly covers minus the weight
    // it uncovers, and the best one not forbidden by the tabu list is made.
    // Then every t-set still uncovered grows heavier by one.
    void weightedStep(const Effort& effort) {
        if (w_.empty()) {
            w_.assign(cnt_.size(), 1);
            tabu_.assign(blocks_.size() * static_cast<std::size_t>(pr_.v), 0);
        }
        ++stepNo_;
        Mask target = unc_[rng_.below(static_cast<std::uint32_t>(unc_.size()))];
        for (int s = 1; s < effort.targetSample; ++s) {
            Mask other = unc_[rng_.below(static_cast<std::uint32_t>(unc_.size()))];
            if (w_[other] > w_[target]) target = other;
        }
        int bestMeet = -1;
        cand_.clear();
        for (std::size_t i = 0; i < blocks_.size(); ++i) {
            int m = popcount(blocks_[i] & target);
            if (m > bestMeet) {
                bestMeet = m;
                cand_.clear();
            }
            if (m == bestMeet) cand_.push_back(static_cast<std::uint32_t>(i));
        }
        if (bestMeet < pr_.p - 1) {
            // Far from every block: bend a random nearest one onto it.
            std::size_t pick = cand_[rng_.below(static_cast<std::uint32_t>(cand_.size()))];
            Mask nb = blocks_[pick];
            for (int s = bestMeet; s < pr_.p; ++s) {
                nb &= ~randomPoint(nb & ~target);
                nb |= randomPoint(target & ~nb);
            }
            replaceBlockAt(pick, nb);
            bumpWeights();
            return;
        }
        // Score the exchanges of a random sample of the nearest blocks.
        std::size_t limit = std::min(cand_.size(), std::max<std::size_t>(1, effort.candidateBlocks));
        for (std::size_t j = 0; j < limit; ++j) {
            std::size_t r = j + rng_.below(static_cast<std::uint32_t>(cand_.size() - j));
            std::swap(cand_[j], cand_[r]);
        }
        const std::size_t v = static_cast<std::size_t>(pr_.v);
        long long bestScore = 0;
        std::size_t bestBlock = 0, ties = 0;
        Mask bestNew = 0, bestOut = 0;
        for (std::size_t j = 0; j < limit; ++j) {
            std::size_t i = cand_[j];
            Mask ob = blocks_[i];
            scoreExchanges(ob, target);
            for (Mask outs = ob & ~target; outs; outs &= outs - 1) {
                int q = std::countr_zero(outs);
                for (Mask ins = target & ~ob; ins; ins &= ins - 1) {
                    int in = std::countr_zero(ins);
                    if (tabu_[i * v + static_cast<std::size_t>(in)] > stepNo_) continue;
                    long long score = (gain_[in] - gainWith_[in][q]) - (loss_[q] - lossWith_[q][in]);
                    Mask nb = (ob & ~(Mask{1} << q)) | (Mask{1} << in);
                    if (ties == 0 || score > bestScore) {
                        bestScore = score;
                        ties = 1;
                        bestBlock = i;
                        bestNew = nb;
                        bestOut = Mask{1} << q;
                    } else if (score == bestScore && rng_.below(static_cast<std::uint32_t>(++ties)) == 0) {
                        bestBlock = i;
                        bestNew = nb;
                        bestOut = Mask{1} << q;
                    }
                }
            }
        }
        if (ties == 0) {
            // Every exchange is forbidden: take a random one.
            std::size_t i = cand_[rng_.below(static_cast<std::uint32_t>(limit))];
            Mask ob = blocks_[i];
            bestOut = randomPoint(ob & ~target);
            bestNew = (ob & ~bestOut) | randomPoint(target & ~ob);
            bestBlock = i;
        }
        replaceBlockAt(bestBlock, bestNew);
        std::uint64_t tenure = static_cast<std::uint64_t>(std::max(0, effort.tabuTenure));
        if (tenure) tenure = 1 + rng_.below(static_cast<std::uint32_t>(2 * tenure));
        tabu_[bestBlock * v + static_cast<std::size_t>(std::countr_zero(bestOut))] = stepNo_ + tenure;
        bumpWeights();
    }

    // The block whose loss uncovers fewest t-sets; afterwards the tabu list
    // starts afresh for the smaller wheel.
    void dropWeakest() {
        removeBlockAt(weakestBlock());
        std::fill(tabu_.begin(), tabu_.end(), 0);
    }

    void load(const std::vector<Mask>& blocks) {
        for (Mask b : blocks) addBlock(b);
        if (!tabu_.empty()) tabu_.assign(blocks_.size() * static_cast<std::size_t>(pr_.v), 0);
    }

    const std::vector<Mask>& blocks() const { return blocks_; }
    std::size_t uncovered() const { return unc_.size(); }

private:
    // Scores of every exchange (out q of block ob, in a point of the target)
    // in one pass over the t-sets the block touches:
    //  - a t-set ob covers alone with exactly p points, q among them, is lost
    //    unless the new point is in it too: loss_[q] - lossWith_[q][in];
    //  - an uncovered t-set meeting ob in p-1 points is won when it holds the
    //    new point and not q: gain_[in] - gainWith_[in][q].
    void scoreExchanges(Mask ob, Mask target) {
        const Mask outs = ob & ~target, ins = target & ~ob;
        for (Mask m = outs; m; m &= m - 1) {
            int q = std::countr_zero(m);
            loss_[q] = 0;
            for (Mask n = ins; n; n &= n - 1) lossWith_[q][std::countr_zero(n)] = 0;
        }
        for (Mask n = ins; n; n &= n - 1) {
            int in = std::countr_zero(n);
            gain_[in] = 0;
            for (Mask m = outs; m; m &= m - 1) gainWith_[in][std::countr_zero(m)] = 0;
        }
        forCovered(ob, [&](Mask t) {
            if (cnt_[t] != 1 || popcount(t & ob) != pr_.p) return;
            long long w = w_[t];
            for (Mask m = t & outs; m; m &= m - 1) {
                int q = std::countr_zero(m);
                loss_[q] += w;
                for (Mask n = t & ins; n; n &= n - 1) lossWith_[q][std::countr_zero(n)] += w;
            }
        });
        Mask inPts[32], outPts[32];
        int ni = 0;
        for (Mask m = ob; m; m &= m - 1) inPts[ni++] = m & (~m + 1);
        for (Mask n = ins; n; n &= n - 1) {
            const Mask inBit = n & (~n + 1);
            const int in = std::countr_zero(inBit);
            int no = 0;
            for (int x = 0; x < pr_.v; ++x) {
                Mask bit = Mask{1} << x;
                if (!(ob & bit) && bit != inBit) outPts[no++] = bit;
            }
            forEachCombination(inPts, ni, pr_.p - 1, [&](Mask s1) {
                forEachCombination(outPts, no, pr_.t - pr_.p, [&](Mask s2) {
                    Mask t = s1 | s2 | inBit;
                    if (cnt_[t] != 0) return;
                    long long w = w_[t];
                    gain_[in] += w;
                    for (Mask m = s1 & outs; m; m &= m - 1) gainWith_[in][std::countr_zero(m)] += w;
                });
            });
        }
    }

    void bumpWeights() {
        bool big = false;
        for (Mask t : unc_) big |= ++w_[t] > (1u << 30);
        if (big)
            for (auto& w : w_) w = (w + 1) / 2;
    }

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

    static constexpr std::uint16_t kNotInFamily = 1u << 15;

    Problem pr_;
    Mask full_;
    Rng rng_;
    std::vector<std::uint16_t> cnt_;  // blocks covering each t-set, by mask
    std::vector<std::int32_t> upos_;  // place in unc_, by mask
    std::vector<Mask> unc_;
    std::vector<Mask> blocks_;
    std::vector<std::uint32_t> w_;     // weighted repair: weight of each t-set, by mask
    std::vector<std::uint64_t> tabu_;  // weighted repair: by block and point, step until which it may not come back
    std::vector<std::uint32_t> cand_;
    std::uint64_t stepNo_ = 0;
    long long loss_[32], gain_[32], lossWith_[32][32], gainWith_[32][32];
};

std::vector<Mask> runSearch(Search& s, const Effort& effort, SearchStats* stats, const std::vector<Mask>& start);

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

std::vector<Mask> sortedBlocks(const std::vector<Mask>& blocks) {
    std::vector<std::vector<int>> rows = blocksToRows(blocks, 0);
    std::vector<std::size_t> order(blocks.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return rows[a] < rows[b]; });
    std::vector<Mask> sorted;
    for (std::size_t i : order) sorted.push_back(blocks[i]);
    return sorted;
}

bool coversAll(const Problem& pr, const std::vector<Mask>& blocks) {
    Search s(pr, 1);
    s.load(blocks);
    return s.uncovered() == 0;
}

std::vector<Mask> completeGreedily(const Problem& pr, const std::vector<Mask>& blocks, std::uint64_t seed) {
    if (pr.p < 1 || pr.p > pr.t || pr.t > pr.v || pr.p > pr.k || pr.k > pr.v || pr.v > 24)
        throw std::invalid_argument("wheel parameters out of range");
    const Mask full = (Mask{1} << pr.v) - 1;
    for (Mask b : blocks)
        if ((b & ~full) || popcount(b) != pr.k) throw std::invalid_argument("start block out of range");
    Search s(pr, seed);
    s.load(blocks);
    s.greedy();
    return s.blocks();
}

std::vector<Mask> searchWheel(const Problem& pr, std::uint64_t seed, const Effort& effort, SearchStats* stats,
                              const std::vector<Mask>& start) {
    if (pr.p < 1 || pr.p > pr.t || pr.t > pr.v || pr.p > pr.k || pr.k > pr.v || pr.v > 24)
        throw std::invalid_argument("wheel parameters out of range");
    if (effort.method == Method::RowWeight) throw std::invalid_argument("row weighting is rowWeightWheel's");
    const Mask full = (Mask{1} << pr.v) - 1;
    for (Mask b : start)
        if ((b & ~full) || popcount(b) != pr.k) throw std::invalid_argument("start block out of range");
    Search s(pr, seed);
    return runSearch(s, effort, stats, start);
}

std::vector<Mask> searchFamilyCover(int v, int k, const std::vector<Mask>& family, std::uint64_t seed,
                                    const Effort& effort, SearchStats* stats, const std::vector<Mask>& start) {
    if (family.empty()) return {};
    const int y = popcount(family.front());
    if (y < 1 || y > k || k > v || v > 24) throw std::invalid_argument("wheel parameters out of range");
    const Mask full = (Mask{1} << v) - 1;
    for (Mask b : start)
        if ((b & ~full) || popcount(b) != k) throw std::invalid_argument("start block out of range");
    Search s(Problem{v, k, y, y}, seed, &family);
    return runSearch(s, effort, stats, start);
}

bool coversFamily(const std::vector<Mask>& family, const std::vector<Mask>& blocks) {
    for (Mask t : family)
        if (std::none_of(blocks.begin(), blocks.end(), [&](Mask b) { return (b & t) == t; })) return false;
    return true;
}

namespace {

std::vector<Mask> runSearch(Search& s, const Effort& effort, SearchStats* stats, const std::vector<Mask>& start) {
    if (start.empty())
        s.greedy();
    else
        s.load(start);
    std::vector<Mask> best;
    if (s.uncovered() == 0) best = s.blocks();
    if (stats) stats->greedyBlocks = s.blocks().size();
    // The repair never stops between sizes: each time all t-sets are
    // covered the wheel is kept and its weakest block dropped. The annealing
    // temperature falls over a cycle and is raised again at the cycle's end,
    // which frees the search from a stuck state without a restart.
    const double hot = effort.hotTemperature, cold = effort.coldTemperature;
    const std::uint64_t cycle = std::max<std::uint64_t>(1000, effort.cycleSteps);
    const std::uint64_t steps = effort.steps;
    const double ratio = std::log(cold / hot) / static_cast<double>(cycle);
    std::uint64_t used = 0, inCycle = 0;
    while (used < steps) {
        if (s.uncovered() == 0) {
            best = s.blocks();
            if (best.size() <= effort.stopAt || best.size() <= 1) break;
            s.dropWeakest();
            continue;
        }
        if (effort.method == Method::Weighted)
            s.weightedStep(effort);
        else
            s.step(hot * std::exp(ratio * static_cast<double>(inCycle)));
        ++used;
        if (++inCycle == cycle) inCycle = 0;
    }
    if (s.uncovered() == 0 && (best.empty() || s.blocks().size() < best.size())) best = s.blocks();
    if (best.empty()) best = start;  // budget spent before the start was repaired
    if (stats) stats->iterations = used;
    return sortedBlocks(best);
}

}  // namespace
}  // namespace wheelgen
