// Search for wheels that a group of permutations of the points maps onto
// themselves. Such a wheel is a union of block orbits, and it covers every
// t-set of an orbit as soon as it covers one, so the search works on orbit
// representatives: a representative R stands for all images g(R), and a
// t-set orbit O is covered when some representative meets some t-set of O
// in p points. The same weighted exchange search as in search.cpp runs on
// these, with far fewer blocks and t-sets to keep track of; good wheels for
// larger pools often have such symmetry.
#include "tools/wheelgen/search.h"

#include "tools/wheelgen/constructions.h"
#include "tools/wheelgen/rng.h"

#include <algorithm>
#include <bit>
#include <map>
#include <queue>
#include <set>
#include <stdexcept>
#include <string>

namespace wheelgen {
namespace {

// The loop moves one set bit at a time and clears it with m &= m - 1. Because g is a permutation,
// no two points land on the same bit and the set keeps its size. With g(x) = x+1 mod 5, the set
// {0,4} (10001) becomes {1,0} (00011).
Mask applyPerm(const std::vector<int>& g, Mask m) {
    Mask out = 0;
    for (; m; m &= m - 1) out |= Mask{1} << g[static_cast<std::size_t>(std::countr_zero(m))];
    return out;
}

// Between public calls three things hold: an orbit is in unc_ exactly when its cov_ is 0, touched_
// is zero throughout, and reps_ and sizes_ run in parallel with total_ as the sum of sizes_.
// Methods that change reps_ must keep these in step.
class OrbitSearch {
public:
    // The table orbitOf_ has one entry per subset of the points, 2^v in all, so a t-set's mask
    // serves directly as its index. Entries for masks that are not t-sets stay -1 and must not be
    // used as an orbit number.
    OrbitSearch(const Problem& pr, const PointGroup& g, std::uint64_t seed)
        : pr_(pr), group_(g), rng_(seed), orbitOf_(std::size_t{1} << pr.v, -1) {
        Mask all[32];
        for (int i = 0; i < pr.v; ++i) all[i] = Mask{1} << i;
        forEachCombination(all, pr.v, pr.t, [&](Mask m) {
            // An earlier t-set of the same orbit has already numbered this one.
            if (orbitOf_[m] >= 0) return;
            const std::int32_t id = static_cast<std::int32_t>(orbitMasks_.size());
            std::vector<Mask> members;
            for (const auto& p : group_.perms) {
                Mask img = applyPerm(p, m);
                // Group elements that fix a t-set produce the same image several times, so this
                // test lists each member once. The numbering relies on perms being a whole group
                // with the identity in it; otherwise m itself might get no number.
                if (orbitOf_[img] < 0) {
                    orbitOf_[img] = id;
                    members.push_back(img);
                }
            }
            orbitMasks_.push_back(std::move(members));
        });
        const std::size_t n = orbitMasks_.size();
        cov_.assign(n, 0);
        w_.assign(n, 1);
        upos_.assign(n, -1);
        touched_.assign(n, 0);
        // With no representatives yet, each orbit starts out uncovered.
        for (std::size_t o = 0; o < n; ++o) addUncovered(static_cast<std::int32_t>(o));
    }

    // |G| over the number of elements that fix the block.
    std::size_t orbitSize(Mask b) const {
        // This is the orbit-stabilizer rule. Under the 6 rotations of 6 points, the block {0,3} is
        // fixed by shifts 0 and 3, so its orbit has 6 / 2 = 3 blocks.
        std::size_t fixers = 0;
        for (const auto& p : group_.perms) fixers += applyPerm(p, b) == b;
        return group_.perms.size() / std::max<std::size_t>(1, fixers);
    }

    template <class F>
    void forCovered(Mask b, F&& f) const {
        // A block of k points shares at most min(k, t) points with a t-set, which gives the upper
        // end of the range; p is the lower end.
        forEachMeeting(pr_.v, b, pr_.t, pr_.p, std::min(pr_.k, pr_.t), false, f);
    }

    // One representative may meet several t-sets of the same orbit, and each of them adds 1 to
    // cov_. Removal walks the same t-sets, so the counts cancel exactly. Adding a second
    // representative of an orbit already present is allowed; total_ then counts that orbit twice.
    void addRep(Mask b) {
        reps_.push_back(b);
        sizes_.push_back(orbitSize(b));
        total_ += sizes_.back();
        forCovered(b, [&](Mask t) {
            std::int32_t o = orbitOf_[t];
            if (cov_[static_cast<std::size_t>(o)]++ == 0) removeUncovered(o);
        });
    }

    // The last representative moves into slot i, so indices into reps_ held from before this call
    // may be stale. The block is copied out first because its slot is overwritten before its
    // t-sets are uncounted.
    void removeRepAt(std::size_t i) {
        Mask b = reps_[i];
        total_ -= sizes_[i];
        reps_[i] = reps_.back();
        sizes_[i] = sizes_.back();
        reps_.pop_back();
        sizes_.pop_back();
        forCovered(b, [&](Mask t) {
            std::int32_t o = orbitOf_[t];
            if (--cov_[static_cast<std::size_t>(o)] == 0) addUncovered(o);
        });
    }

    void replaceRepAt(std::size_t i, Mask nb) {
        Mask ob = reps_[i];
        total_ -= sizes_[i];
        reps_[i] = nb;
        sizes_[i] = orbitSize(nb);
        total_ += sizes_[i];
        // The new block is counted before the old one is taken off. An orbit that both cover then
        // never passes through 0, and so does not leave and re-enter unc_.
        forCovered(nb, [&](Mask t) {
            std::int32_t o = orbitOf_[t];
            if (cov_[static_cast<std::size_t>(o)]++ == 0) removeUncovered(o);
        });
        forCovered(ob, [&](Mask t) {
            std::int32_t o = orbitOf_[t];
            if (--cov_[static_cast<std::size_t>(o)] == 0) addUncovered(o);
        });
    }

    // Weight won minus weight lost, per block added, if ob became nb.
    long long score(Mask ob, Mask nb) {
        // Only the orbits met by ob or nb are collected in list_, so scoring a swap costs no pass
        // over the whole orbit table. Nothing but scratch state changes.
        list_.clear();
        forCovered(ob, [&](Mask t) {
            std::size_t o = static_cast<std::size_t>(orbitOf_[t]);
            if (touched_[o]++ == 0) list_.push_back(o);
        });
        long long s = 0;
        // touched_ holds the loss from ob; the gain from nb is taken off it.
        forCovered(nb, [&](Mask t) {
            std::size_t o = static_cast<std::size_t>(orbitOf_[t]);
            // An orbit can enter list_ twice, when the gain cancels its loss to 0 and nb then
            // meets it again. That does no harm: the first visit below resets touched_, so the
            // second sees an unchanged count and adds nothing.
            if (touched_[o] == 0) list_.push_back(o);
            --touched_[o];
        });
        for (std::size_t o : list_) {
            // With cov_ 2 and both pairs owed to ob, touched_ is 2 and after is 0, so the weight
            // is lost. With cov_ 0 and one pair from nb, touched_ is -1 and after is 1, so the
            // weight is won.
            int after = cov_[o] - touched_[o];
            if (cov_[o] == 0 && after > 0)
                s += w_[o];
            else if (cov_[o] > 0 && after == 0)
                s -= w_[o];
            touched_[o] = 0;
        }
        return s;
    }

    // Needs at least one uncovered orbit and one representative. Each call changes exactly one
    // representative so that the chosen orbit becomes covered, even if other orbits lose their
    // cover.
    void step(const Effort& effort) {
        ++stepNo_;
        const std::int32_t target = unc_[rng_.below(static_cast<std::uint32_t>(unc_.size()))];
        const auto& members = orbitMasks_[static_cast<std::size_t>(target)];
        // Nearest (representative, member) pairs.
        int bestMeet = -1;
        cand_.clear();
        for (std::size_t i = 0; i < reps_.size(); ++i)
            for (Mask m : members) {
                // Comparing R with each member of the orbit gives the same meets as comparing the
                // images of R with a single t-set, so the group need not be applied here. The
                // target is uncovered, hence no meet reaches p.
                int meet = popcount(reps_[i] & m);
                if (meet > bestMeet) {
                    bestMeet = meet;
                    cand_.clear();
                }
                if (meet == bestMeet) cand_.push_back({static_cast<std::uint32_t>(i), m});
            }
        // One swap raises the meet by one, so from p - 2 or less no single swap covers the target.
        // A random nearest pair is then changed directly, without scoring or tabu checks: with p =
        // 4 and a meet of 2, the loop makes two swaps.
        if (bestMeet < pr_.p - 1) {
            auto [i, m] = cand_[rng_.below(static_cast<std::uint32_t>(cand_.size()))];
            Mask nb = reps_[i];
            for (int s = bestMeet; s < pr_.p; ++s) {
                // The point taken out lies outside m, so the next line cannot put it back, and
                // each round gains one point of m while the block stays at k points. Both picks
                // have something to choose from because the meet is below p, and p is at most k
                // and t.
                nb &= ~lowestOfRandom(nb & ~m);
                nb |= lowestOfRandom(m & ~nb);
            }
            replaceRepAt(i, nb);
            bump();
            return;
        }
        std::size_t limit = std::min(cand_.size(), std::max<std::size_t>(1, effort.candidateBlocks));
        // A partial shuffle leaves a random sample, without repeats, in the first limit places;
        // limit is at least 1 even when candidateBlocks is 0.
        for (std::size_t j = 0; j < limit; ++j) {
            std::size_t r = j + rng_.below(static_cast<std::uint32_t>(cand_.size() - j));
            std::swap(cand_[j], cand_[r]);
        }
        // best has no meaning while ties is 0, so the first allowed swap is taken even if its
        // score is negative. From here the meet is p - 1, so each swap tried covers the target.
        long long best = 0;
        std::size_t ties = 0, bestI = 0;
        Mask bestNew = 0, bestOut = 0;
        for (std::size_t j = 0; j < limit; ++j) {
            auto [i, m] = cand_[j];
            Mask ob = reps_[i];
            for (Mask outs = ob & ~m; outs; outs &= outs - 1) {
                // Isolates the lowest set bit, the point to take out; the inner loop does the same
                // for the point to put in.
                Mask q = outs & (~outs + 1);
                for (Mask ins = m & ~ob; ins; ins &= ins - 1) {
                    Mask in = ins & (~ins + 1);
                    if (tabuUntil(ob & ~q, in) > stepNo_) continue;
                    Mask nb = (ob & ~q) | in;
                    long long s = score(ob, nb);
                    if (ties == 0 || s > best) {
                        best = s;
                        ties = 1;
                        bestI = i;
                        bestNew = nb;
                        bestOut = q;
                    } else if (s == best && rng_.below(static_cast<std::uint32_t>(++ties)) == 0) {
                        bestI = i;
                        bestNew = nb;
                        bestOut = q;
                    }
                }
            }
        }
        // When each sampled swap is tabu, a random one is made regardless, so the step still
        // covers its target.
        if (ties == 0) {
            auto [i, m] = cand_[rng_.below(static_cast<std::uint32_t>(limit))];
            bestI = i;
            bestOut = lowestOfRandom(reps_[i] & ~m);
            bestNew = (reps_[i] & ~bestOut) | lowestOfRandom(m & ~reps_[i]);
        }
        // Must be read before replaceRepAt overwrites the old block.
        Mask kept = reps_[bestI] & ~bestOut;
        replaceRepAt(bestI, bestNew);
        std::uint64_t tenure = static_cast<std::uint64_t>(std::max(0, effort.tabuTenure));
        // The ban length is drawn from 1 to twice the setting, and a setting of 0 bans nothing. An
        // entry made at step 10 with length 3 holds 13: the point is refused at steps 11 and 12
        // and allowed again at 13.
        if (tenure) tenure = 1 + rng_.below(static_cast<std::uint32_t>(2 * tenure));
        tabu_[{kept, std::countr_zero(bestOut)}] = stepNo_ + tenure;
        // Bounds the map's size at the price of forgetting the current bans.
        if (tabu_.size() > 4096) tabu_.clear();
        // The orbits still uncovered after the swap gain weight, so later scores favour covering
        // them.
        bump();
    }

    // The representative whose orbit covers fewest t-set orbits alone, per block.
    void dropWeakest() {
        // Removes one representative and normally leaves orbits uncovered for step to repair.
        // Needs a non-empty reps_.
        std::size_t best = 0;
        double bestCost = -1;
        for (std::size_t i = 0; i < reps_.size(); ++i) {
            list_.clear();
            forCovered(reps_[i], [&](Mask t) {
                std::size_t o = static_cast<std::size_t>(orbitOf_[t]);
                if (touched_[o]++ == 0) list_.push_back(o);
            });
            long u = 0;
            for (std::size_t o : list_) {
                // An orbit depends on this representative alone when the representative accounts
                // for all its covering pairs, even if there are several of them.
                u += cov_[o] == touched_[o];
                touched_[o] = 0;
            }
            // Dividing by orbit size favours dropping large orbits: 6 sole orbits over 12 blocks
            // cost 0.5 and go before 2 over 3 blocks at 0.67. The random term stays below 0.000001
            // and breaks equal costs.
            double cost =
                static_cast<double>(u) / static_cast<double>(sizes_[i]) + 1e-9 * static_cast<double>(rng_.below(1000));
            if (bestCost < 0 || cost < bestCost) {
                bestCost = cost;
                best = i;
            }
        }
        removeRepAt(best);
        tabu_.clear();
    }

    std::size_t uncovered() const { return unc_.size(); }
    std::size_t total() const { return total_; }
    const std::vector<Mask>& reps() const { return reps_; }

    // The set merges images repeated by elements that fix a block, or by two representatives of
    // one orbit. The result can therefore be smaller than total(), but not larger.
    std::vector<Mask> expanded() const {
        std::set<Mask> blocks;
        for (Mask r : reps_)
            for (const auto& p : group_.perms) blocks.insert(applyPerm(p, r));
        return {blocks.begin(), blocks.end()};
    }

private:
    // A position in reps_ and a member of the target orbit. The position holds only within the
    // step that built the list.
    struct Cand {
        std::uint32_t i;
        Mask m;
    };
    // Step until which point p may not be put back into the block `kept` lost it from.
    std::uint64_t tabuUntil(Mask kept, Mask p) const {
        // A missing entry gives 0, which is below any step number in use and so means no ban.
        auto it = tabu_.find({kept, std::countr_zero(p)});
        return it == tabu_.end() ? 0 : it->second;
    }
    // Picks one set bit of m at random by clearing the r lowest and isolating the next. For 10110
    // and r = 1, clearing leaves 10100 and the result is 00100. m must not be empty.
    Mask lowestOfRandom(Mask m) {
        int n = popcount(m);
        int r = static_cast<int>(rng_.below(static_cast<std::uint32_t>(n)));
        while (r-- > 0) m &= m - 1;
        return m & (~m + 1);
    }
    void bump() {
        bool big = false;
        // Once a weight passes 2^30 the whole table is halved, which keeps the 32-bit values from
        // overflowing. Rounding up keeps a weight of 1 at 1, so no orbit drops to weight 0.
        for (std::int32_t o : unc_) big |= ++w_[static_cast<std::size_t>(o)] > (1u << 30);
        if (big)
            for (auto& w : w_) w = (w + 1) / 2;
    }
    // The orbit must not be in unc_ already, since a second entry would lose track of the first.
    // Callers ensure this by calling only when cov_ has just reached 0.
    void addUncovered(std::int32_t o) {
        upos_[static_cast<std::size_t>(o)] = static_cast<std::int32_t>(unc_.size());
        unc_.push_back(o);
    }
    // Removes in constant time by moving the last entry into the gap. The position of o is set to
    // -1 last, so the result is also right when o is itself the last entry.
    void removeUncovered(std::int32_t o) {
        std::int32_t i = upos_[static_cast<std::size_t>(o)];
        std::int32_t last = unc_.back();
        unc_[static_cast<std::size_t>(i)] = last;
        upos_[static_cast<std::size_t>(last)] = i;
        unc_.pop_back();
        upos_[static_cast<std::size_t>(o)] = -1;
    }

    Problem pr_;
    PointGroup group_;
    Rng rng_;
    std::vector<std::int32_t> orbitOf_;  // t-set orbit of each t-set, by mask
    // The distinct t-sets of each orbit, indexed by the numbers in orbitOf_.
    std::vector<std::vector<Mask>> orbitMasks_;
    std::vector<int> cov_;  // (representative, t-set) covering pairs per orbit
    // Orbit weights, starting at 1 and raised by bump while an orbit stays uncovered.
    std::vector<std::uint32_t> w_;
    // unc_ lists the uncovered orbits for random picking; upos_ gives each orbit's place in it, or
    // -1 when covered.
    std::vector<std::int32_t> upos_, unc_;
    // Scratch counts for score and dropWeakest, which both return them to zero before they end.
    std::vector<int> touched_;
    std::vector<std::size_t> list_;
    std::vector<Mask> reps_;
    std::vector<std::size_t> sizes_;
    std::size_t total_ = 0;
    std::vector<Cand> cand_;
    std::map<std::pair<Mask, int>, std::uint64_t>
        tabu_;  // (rest of block, point taken out) -> step until which it may not return
    std::uint64_t stepNo_ = 0;
};

}  // namespace

// Splits the first cycles * cycle points into runs of equal length and applies the same map r ->
// a*r + s to each run at once. The maps are permutations only when multiplier is coprime to cycle.
PointGroup cyclicGroup(int v, int cycle, int multiplier, int cycles) {
    if (cycle < 1 || v < cycle || cycles < 0 || cycles * cycle > v) throw std::invalid_argument("bad group");
    if (cycles == 0) cycles = v / cycle;  // points beyond cycles * cycle stay fixed
    PointGroup g;
    g.name = "Z" + std::to_string(cycle);
    if (cycles > 1) g.name += "^" + std::to_string(cycles) + "cycles";
    if (v > cycles * cycle) g.name += "+" + std::to_string(v - cycles * cycle) + "fixed";
    std::vector<int> mults = {1};
    if (multiplier > 1) {
        g.name += " x" + std::to_string(multiplier);
        // Collects the powers of the multiplier until they return to 1. For cycle 7 and multiplier
        // 2 they are 1, 2, 4, and 8 mod 7 = 1 stops the loop, giving 3 * 7 = 21 permutations. The
        // size limit ends the loop if 1 is not reached, as with cycle 1.
        for (int a = multiplier % cycle; a != 1 && mults.size() < static_cast<std::size_t>(cycle);
             a = a * multiplier % cycle)
            mults.push_back(a);
    }
    for (int a : mults)
        for (int s = 0; s < cycle; ++s) {
            std::vector<int> p(static_cast<std::size_t>(v));
            for (int x = 0; x < v; ++x) {
                if (x >= cycles * cycle) {
                    p[static_cast<std::size_t>(x)] = x;
                    continue;
                }
                int c = x / cycle, r = x % cycle;
                // For cycle 5, a = 2 and s = 4, point 7 is place 2 of run 1 and goes to 5 + (4 +
                // 4) % 5 = 8.
                p[static_cast<std::size_t>(x)] = c * cycle + (a * r + s) % cycle;
            }
            g.perms.push_back(p);
        }
    return g;
}

PointGroup generatedGroup(int v, const std::vector<std::vector<int>>& generators, std::string name, std::size_t limit) {
    std::vector<int> id(static_cast<std::size_t>(v));
    for (int x = 0; x < v; ++x) id[static_cast<std::size_t>(x)] = x;
    for (const auto& g : generators) {
        // v entries with v distinct values, the smallest 0 and the largest v - 1, can only be a
        // permutation of 0..v-1.
        std::set<int> image(g.begin(), g.end());
        if (g.size() != id.size() || image.size() != id.size() || *image.begin() != 0 || *image.rbegin() != v - 1)
            throw std::invalid_argument("not a permutation of the points");
    }
    // Closure under composition with the generators: in a finite group that
    // is the whole group.
    std::set<std::vector<int>> seen{id};
    std::queue<std::vector<int>> todo;
    todo.push(id);
    PointGroup out;
    out.name = std::move(name);
    while (!todo.empty()) {
        std::vector<int> p = std::move(todo.front());
        todo.pop();
        for (const auto& g : generators) {
            std::vector<int> q(p.size());
            // q applies p first and then the generator.
            for (std::size_t x = 0; x < p.size(); ++x) q[x] = g[static_cast<std::size_t>(p[x])];
            if (seen.insert(q).second) {
                // The identity counts towards the limit, and the check inside the loop stops a
                // huge group before it fills memory.
                if (seen.size() > limit) throw std::invalid_argument("group too large");
                todo.push(std::move(q));
            }
        }
    }
    // The set yields the permutations in lexicographic order, identity first, so the result does
    // not depend on the order of the generators.
    out.perms.assign(seen.begin(), seen.end());
    return out;
}

namespace {

// GF(q) for the orders the groups below use.
SmallField fieldOfOrder(int q) {
    // Finds the smallest prime factor p of q and divides it out. 9 gives p = 3, n = 2; 12 leaves a
    // remainder of 3 and is refused, as is anything below 2.
    for (int p = 2; p <= q; ++p) {
        bool prime = true;
        for (int d = 2; d * d <= p; ++d) prime &= p % d != 0;
        if (!prime || q % p) continue;
        int n = 0, r = q;
        while (r % p == 0) r /= p, ++n;
        if (r != 1) break;
        return SmallField(p, n);
    }
    throw std::invalid_argument("no field of that order");
}

// An element of multiplicative order `order` (a divisor of q-1).
int elementOfOrder(const SmallField& f, int order) {
    const int q = f.size();
    if (order < 1 || (q - 1) % order) throw std::invalid_argument("order must divide q-1");
    // Tries each g until one has the full order q - 1, then takes a power of it. In GF(7) with
    // order 3, g = 2 returns to 1 after 3 steps and fails, g = 3 needs 6, and 3^2 = 2 has order 3.
    for (int g = 2; g < q; ++g) {
        int e = g, n = 1;
        while (e != 1) e = f.mul(e, g), ++n;
        if (n == q - 1) return f.pow(g, (q - 1) / order);
    }
    return 1;  // GF(2)
}

std::string fixedSuffix(int v, int moved) { return v > moved ? "+" + std::to_string(v - moved) + "fixed" : ""; }

}  // namespace

// Builds the maps x -> c*x + b on points 0..q-1, with c a power of a, and fixes the points from q
// on. That makes q * order permutations, for example 21 for q = 7 and order 3.
PointGroup affineGroup(int v, int q, int order) {
    if (q > v) throw std::invalid_argument("bad group");
    SmallField f = fieldOfOrder(q);
    const int a = elementOfOrder(f, order);
    std::vector<int> shift(static_cast<std::size_t>(v)), scale(static_cast<std::size_t>(v));
    for (int x = 0; x < v; ++x) {
        shift[static_cast<std::size_t>(x)] = x < q ? f.add(x, 1) : x;
        scale[static_cast<std::size_t>(x)] = x < q ? f.mul(a, x) : x;
    }
    // GF(p^n), n > 1: adding 1 only moves within the prime field; add every
    // basis element so the translations act on all of GF(q).
    std::vector<std::vector<int>> gens{shift, scale};
    int prime = 2;
    while (q % prime) ++prime;
    // For q = 8 this adds the translations by 2 and 4; for prime q the loop does not run, since
    // adding 1 already reaches each point.
    for (int b = prime; b < q; b *= prime) {
        std::vector<int> t(static_cast<std::size_t>(v));
        for (int x = 0; x < v; ++x) t[static_cast<std::size_t>(x)] = x < q ? f.add(x, b) : x;
        gens.push_back(t);
    }
    std::string name = "AGL1(" + std::to_string(q) + ")";
    if (order < q - 1) name += "_a^" + std::to_string(order);
    return generatedGroup(v, gens, name + fixedSuffix(v, q));
}

// Points 0..q-1 are the field elements, q stands for infinity, and later points stay fixed. No
// further translations are needed for prime powers: combining x + 1 with the scaling gives
// translations by the nonzero squares, whose sums fill the field.
PointGroup projectiveLineGroup(int v, int q) {
    if (q + 1 > v) throw std::invalid_argument("bad group");
    SmallField f = fieldOfOrder(q);
    const int inf = q;
    // Scaling must run through the squares only. For odd q they are half of the nonzero elements
    // (q = 7 gives order 3); for even q each element is a square, so the full order q - 1 is used.
    const int square = elementOfOrder(f, (q - 1) % 2 ? q - 1 : (q - 1) / 2);
    std::vector<int> shift(static_cast<std::size_t>(v)), scale(static_cast<std::size_t>(v)),
        flip(static_cast<std::size_t>(v));
    for (int x = 0; x < v; ++x) {
        const auto i = static_cast<std::size_t>(x);
        shift[i] = x < q ? f.add(x, 1) : x;
        scale[i] = x < q ? f.mul(square, x) : x;
        // The map x -> -1/x, with 0 and infinity exchanged separately because 0 has no inverse.
        if (x > q)
            flip[i] = x;
        else if (x == inf)
            flip[i] = 0;
        else if (x == 0)
            flip[i] = inf;
        else
            flip[i] = f.neg(f.inv(x));
    }
    return generatedGroup(v, {shift, scale, flip}, "PSL2(" + std::to_string(q) + ")" + fixedSuffix(v, q + 1), 200000);
}

// Accepts perms: with image lists, AGL<q> with an optional _<order>, PSL<q>, and Z<m> with an
// optional ^<cycles> and then x<multiplier>. Text left over after a form is refused with an
// exception.
PointGroup groupFromName(int v, const std::string& text) {
    auto bad = [&]() { return std::invalid_argument("bad group " + text); };
    // The number at text[i..]; i moves past it.
    auto number = [&](std::size_t& i) {
        std::size_t j = i;
        while (j < text.size() && text[j] >= '0' && text[j] <= '9') ++j;
        // At least one digit is required, and six at most keep std::stoi within the range of int.
        if (j == i || j - i > 6) throw bad();
        int n = std::stoi(text.substr(i, j - i));
        i = j;
        return n;
    };
    std::size_t i = 0;
    // On a match, i is left just past the word, where number goes on reading.
    auto starts = [&](const char* word) {
        const std::string w = word;
        if (text.compare(0, w.size(), w) != 0) return false;
        i = w.size();
        return true;
    };
    if (starts("perms:")) {
        // Commas separate images and slashes separate generators. For v = 3, perms:1,2,0 is one
        // rotation; a trailing separator fails because number then finds no digit.
        std::vector<std::vector<int>> gens(1);
        for (;;) {
            gens.back().push_back(number(i));
            if (i == text.size()) break;
            if (text[i] == '/')
                gens.emplace_back();
            else if (text[i] != ',')
                throw bad();
            ++i;
        }
        return generatedGroup(v, gens, text);
    }
    PointGroup g;
    if (starts("AGL")) {
        const int q = number(i);
        int order = q - 1;
        if (i < text.size() && text[i] == '_') order = number(++i);
        if (i != text.size()) throw bad();
        g = affineGroup(v, q, order);
    } else if (starts("PSL")) {
        const int q = number(i);
        if (i != text.size()) throw bad();
        g = projectiveLineGroup(v, q);
    } else if (starts("Z")) {
        const int m = number(i);
        // Z7^3x2 on 21 points gives m = 7, cycles = 3 and mult = 2; leaving out ^ keeps cycles at
        // 0, which uses as many cycles as fit.
        int cycles = 0, mult = 1;
        if (i < text.size() && text[i] == '^') cycles = number(++i);
        if (i < text.size() && text[i] == 'x') mult = number(++i);
        if (i != text.size() || cycles * m > v) throw bad();
        g = cyclicGroup(v, m, mult, cycles);
    } else {
        throw bad();
    }
    return g;
}

std::vector<Mask> searchInvariantWheel(const Problem& pr, const PointGroup& group, std::uint64_t seed,
                                       const Effort& effort, SearchStats* stats) {
    // The limit on v bounds the 2^v table of OrbitSearch, and p at most k and t is what lets step
    // find points to swap.
    if (pr.p < 1 || pr.p > pr.t || pr.t > pr.v || pr.p > pr.k || pr.k > pr.v || pr.v > 24)
        throw std::invalid_argument("wheel parameters out of range");
    OrbitSearch s(pr, group, seed);
    // Start: random representatives until every orbit is covered.
    Rng rng(seed ^ 0x5bd1e995ULL);
    Mask all[32];
    for (int i = 0; i < pr.v; ++i) all[i] = Mask{1} << i;
    while (s.uncovered()) {
        Mask b = 0;
        while (popcount(b) < pr.k) b |= all[rng.below(static_cast<std::uint32_t>(pr.v))];
        s.addRep(b);
    }
    std::vector<Mask> best = s.expanded();
    std::size_t bestTotal = s.total();
    if (stats) stats->greedyBlocks = bestTotal;
    std::uint64_t used = 0;
    while (used < effort.steps) {
        if (s.uncovered() == 0) {
            // total() may count an orbit twice, so it serves as a cheap first test and the
            // expanded wheel's real size decides.
            if (s.total() < bestTotal) {
                auto blocks = s.expanded();
                if (blocks.size() < best.size()) {
                    best = std::move(blocks);
                    bestTotal = best.size();
                    if (bestTotal <= effort.stopAt) break;
                }
            }
            // Dropping the last representative would leave step nothing to change.
            if (s.reps().size() <= 1) break;
            s.dropWeakest();
            // Drops use no step budget, and a set that still covers everything is shrunk again at
            // once.
            continue;
        }
        s.step(effort);
        ++used;
    }
    if (stats) stats->iterations = used;
    return sortedBlocks(best);
}

}  // namespace wheelgen
