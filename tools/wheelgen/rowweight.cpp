#include "tools/wheelgen/rowweight.h"

#include "tools/wheelgen/rng.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <stdexcept>

namespace wheelgen {
namespace {

// A set-cover family: columns (k-sets, or k-set orbits) over elements (t-sets,
// or t-set orbits), with the incidence both ways.
struct CoverFamily {
    std::vector<std::uint32_t> memberStart;  // the k-sets of each column: members[memberStart[c]..]
    std::vector<Mask> members;               // the first is the column's representative
    std::vector<std::uint32_t> colStart, colElems;
    std::vector<std::uint32_t> elemStart, elemCols;
    std::vector<std::int32_t> colOf;  // column of each k-set, by mask
    std::size_t cols() const { return memberStart.size() - 1; }
    std::size_t elems() const { return elemStart.size() - 1; }
    std::uint32_t cost(std::uint32_t c) const { return memberStart[c + 1] - memberStart[c]; }
    Mask rep(std::uint32_t c) const { return members[memberStart[c]]; }
};

Mask rowWeightImage(const std::vector<int>& g, Mask m) {
    Mask out = 0;
    for (; m; m &= m - 1) out |= Mask{1} << g[static_cast<std::size_t>(std::countr_zero(m))];
    return out;
}

void checkProblem(const Problem& pr) {
    if (pr.p < 1 || pr.p > pr.t || pr.t > pr.v || pr.p > pr.k || pr.k > pr.v || pr.v > 24)
        throw std::invalid_argument("wheel parameters out of range");
    if (binomial(pr.v, pr.k) >= (std::uint64_t{1} << 31) || binomial(pr.v, pr.t) >= (std::uint64_t{1} << 31))
        throw std::invalid_argument("wheel family too large");
}

// Orbits of the m-sets under the group (the identity alone when it is
// empty), numbered in the order of their first member; orbitOf by mask.
std::vector<std::vector<Mask>> orbitsOf(int v, int m, const std::vector<std::vector<int>>& perms,
                                        std::vector<std::int32_t>& orbitOf) {
    std::vector<std::vector<Mask>> out;
    Mask all[32];
    for (int i = 0; i < v; ++i) all[i] = Mask{1} << i;
    forEachCombination(all, v, m, [&](Mask s) {
        if (orbitOf[s] >= 0) return;
        const auto id = static_cast<std::int32_t>(out.size());
        orbitOf[s] = id;
        std::vector<Mask> orbit{s};
        for (const auto& g : perms) {
            Mask img = rowWeightImage(g, s);
            if (orbitOf[img] < 0) {
                orbitOf[img] = id;
                orbit.push_back(img);
            }
        }
        out.push_back(std::move(orbit));
    });
    return out;
}

// Only the given k-sets as columns, each its own orbit; every t-set an
// element. Throws when a t-set meets none of them in p points.
CoverFamily candidateFamily(const Problem& pr, const std::vector<Mask>& candidates) {
    CoverFamily f;
    const std::size_t masks = std::size_t{1} << pr.v;
    const Mask full = (Mask{1} << pr.v) - 1;
    std::vector<std::int32_t> elemOf(masks, -1);
    const std::size_t nElems = orbitsOf(pr.v, pr.t, {}, elemOf).size();
    f.colOf.assign(masks, -1);
    f.memberStart.push_back(0);
    f.colStart.push_back(0);
    for (Mask b : candidates) {
        if ((b & ~full) || popcount(b) != pr.k) throw std::invalid_argument("candidate row out of range");
        if (f.colOf[b] >= 0) continue;
        f.colOf[b] = static_cast<std::int32_t>(f.members.size());
        f.members.push_back(b);
        f.memberStart.push_back(static_cast<std::uint32_t>(f.members.size()));
        forEachMeeting(pr.v, b, pr.t, pr.p, std::min(pr.k, pr.t), false,
                       [&](Mask m) { f.colElems.push_back(static_cast<std::uint32_t>(elemOf[m])); });
        f.colStart.push_back(static_cast<std::uint32_t>(f.colElems.size()));
    }
    std::vector<std::uint32_t> degree(nElems + 1, 0);
    for (std::uint32_t e : f.colElems) ++degree[e + 1];
    for (std::size_t e = 0; e < nElems; ++e) {
        if (degree[e + 1] == 0) throw std::invalid_argument("candidate rows leave a t-set uncoverable");
        degree[e + 1] += degree[e];
    }
    f.elemStart = degree;
    f.elemCols.resize(f.colElems.size());
    for (std::uint32_t c = 0; c + 1 < f.colStart.size(); ++c)
        for (std::uint32_t i = f.colStart[c]; i < f.colStart[c + 1]; ++i) f.elemCols[degree[f.colElems[i]]++] = c;
    return f;
}

CoverFamily coverFamily(const Problem& pr, const std::vector<std::vector<int>>& perms) {
    CoverFamily f;
    const std::size_t masks = std::size_t{1} << pr.v;
    std::vector<std::int32_t> elemOf(masks, -1);
    const std::size_t nElems = orbitsOf(pr.v, pr.t, perms, elemOf).size();
    f.colOf.assign(masks, -1);
    auto colOrbits = orbitsOf(pr.v, pr.k, perms, f.colOf);
    f.memberStart.push_back(0);
    f.colStart.push_back(0);
    std::vector<std::uint32_t> seen(nElems, 0);
    for (std::uint32_t c = 0; c < colOrbits.size(); ++c) {
        for (Mask b : colOrbits[c]) f.members.push_back(b);
        f.memberStart.push_back(static_cast<std::uint32_t>(f.members.size()));
        // An element orbit is covered by the column's orbit when one of its
        // t-sets is covered by the representative.
        forEachMeeting(pr.v, colOrbits[c].front(), pr.t, pr.p, std::min(pr.k, pr.t), false, [&](Mask s) {
            const auto e = static_cast<std::uint32_t>(elemOf[s]);
            if (seen[e] == c + 1) return;
            seen[e] = c + 1;
            f.colElems.push_back(e);
        });
        f.colStart.push_back(static_cast<std::uint32_t>(f.colElems.size()));
    }
    std::vector<std::uint32_t> degree(nElems + 1, 0);
    for (std::uint32_t e : f.colElems) ++degree[e + 1];
    for (std::size_t e = 0; e < nElems; ++e) degree[e + 1] += degree[e];
    f.elemStart = degree;
    f.elemCols.resize(f.colElems.size());
    for (std::uint32_t c = 0; c + 1 < f.colStart.size(); ++c)
        for (std::uint32_t i = f.colStart[c]; i < f.colStart[c + 1]; ++i) f.elemCols[degree[f.colElems[i]]++] = c;
    return f;
}

class RowWeighting {
public:
    RowWeighting(const CoverFamily& f, int shareAt, std::uint64_t seed)
        : f_(f), shareAt_(shareAt), rng_(seed), inS_(f.cols(), 0), spos_(f.cols(), -1), score_(f.cols(), 0),
          conf_(f.cols(), 1), stamp_(f.cols(), 0), cnt_(f.elems(), 0), xr_(f.elems(), 0), w_(f.elems(), 1),
          upos_(f.elems(), -1) {
        for (std::uint32_t e = 0; e < f.elems(); ++e) addUncovered(e);
        for (std::uint32_t c = 0; c < f.cols(); ++c) score_[c] = f.colStart[c + 1] - f.colStart[c];
    }

    void add(std::uint32_t c) {
        inS_[c] = 1;
        spos_[c] = static_cast<std::int32_t>(sol_.size());
        sol_.push_back(c);
        rows_ += f_.cost(c);
        long long own = 0;
        for (std::uint32_t i = f_.colStart[c]; i < f_.colStart[c + 1]; ++i) {
            const std::uint32_t e = f_.colElems[i];
            if (cnt_[e] == 0) {
                removeUncovered(e);
                const long long w = w_[e];
                for (std::uint32_t j = f_.elemStart[e]; j < f_.elemStart[e + 1]; ++j) score_[f_.elemCols[j]] -= w;
                own -= w;
            } else if (cnt_[e] == 1) {
                score_[xr_[e]] += w_[e];
            }
            ++cnt_[e];
            xr_[e] ^= c;
        }
        score_[c] = own;
        changed(c);
    }

    void remove(std::uint32_t c) {
        inS_[c] = 0;
        const std::int32_t i = spos_[c];
        sol_[static_cast<std::size_t>(i)] = sol_.back();
        spos_[sol_.back()] = i;
        sol_.pop_back();
        spos_[c] = -1;
        rows_ -= f_.cost(c);
        long long own = 0;
        for (std::uint32_t k = f_.colStart[c]; k < f_.colStart[c + 1]; ++k) {
            const std::uint32_t e = f_.colElems[k];
            --cnt_[e];
            xr_[e] ^= c;
            if (cnt_[e] == 0) {
                addUncovered(e);
                const long long w = w_[e];
                for (std::uint32_t j = f_.elemStart[e]; j < f_.elemStart[e + 1]; ++j) score_[f_.elemCols[j]] += w;
                own += w;
            } else if (cnt_[e] == 1) {
                score_[xr_[e]] -= w_[e];
            }
        }
        score_[c] = own;
        changed(c);
        conf_[c] = 0;
        blocked_.push_back(c);
    }

    // The greedy cover: most newly covered t-sets per row, lowest column first.
    void greedy() {
        while (!unc_.empty()) {
            std::uint32_t best = 0;
            bool any = false;
            for (std::uint32_t c = 0; c < f_.cols(); ++c) {
                if (inS_[c] || score_[c] <= 0) continue;
                if (!any || better(c, best)) best = c, any = true;
            }
            if (!any) break;
            add(best);
        }
    }

    // The column of S whose loss per row weighs least, not `tabu`; ties to
    // the one changed longest ago.
    std::uint32_t pickRemoval(std::int64_t tabu) const {
        std::uint32_t best = sol_.front();
        bool any = false;
        for (std::uint32_t c : sol_) {
            if (static_cast<std::int64_t>(c) == tabu && sol_.size() > 1) continue;
            if (!any || better(c, best)) best = c, any = true;
        }
        return best;
    }

    // The column of at most `room` rows covering element e whose gain per
    // row weighs most, among those whose configuration changed since they
    // went out if there are any; false when none is that small.
    bool pickAddition(std::uint32_t e, std::size_t room, std::uint32_t& best) const {
        bool any = false;
        for (int pass = 0; pass < 2 && !any; ++pass)
            for (std::uint32_t j = f_.elemStart[e]; j < f_.elemStart[e + 1]; ++j) {
                const std::uint32_t c = f_.elemCols[j];
                if ((pass == 0 && !conf_[c]) || f_.cost(c) > room) continue;
                if (!any || better(c, best)) best = c, any = true;
            }
        return any;
    }

    // Every uncovered element one heavier.
    void bump() {
        for (std::uint32_t e : unc_) {
            ++w_[e];
            for (std::uint32_t j = f_.elemStart[e]; j < f_.elemStart[e + 1]; ++j) ++score_[f_.elemCols[j]];
        }
    }

    std::uint32_t randomUncovered() { return unc_[rng_.below(static_cast<std::uint32_t>(unc_.size()))]; }
    void setStamp(std::uint32_t c, std::uint64_t step) { stamp_[c] = step; }

    std::size_t uncovered() const { return unc_.size(); }
    std::size_t rows() const { return rows_; }
    std::size_t blocked() const { return blocked_.size(); }
    const std::vector<std::uint32_t>& solution() const { return sol_; }
    bool in(std::uint32_t c) const { return inS_[c] != 0; }

private:
    bool better(std::uint32_t a, std::uint32_t b) const {
        const long long lhs = score_[a] * f_.cost(b), rhs = score_[b] * f_.cost(a);
        if (lhs != rhs) return lhs > rhs;
        return stamp_[a] < stamp_[b];
    }

    // Column c went in or out: the columns sharing an element with it may
    // come back.
    void changed(std::uint32_t c) {
        for (std::size_t i = 0; i < blocked_.size();) {
            if (shares(blocked_[i], c)) {
                conf_[blocked_[i]] = 1;
                blocked_[i] = blocked_.back();
                blocked_.pop_back();
            } else {
                ++i;
            }
        }
    }

    bool shares(std::uint32_t a, std::uint32_t b) const {
        const Mask rb = f_.rep(b);
        for (std::uint32_t i = f_.memberStart[a]; i < f_.memberStart[a + 1]; ++i)
            if (popcount(f_.members[i] & rb) >= shareAt_) return true;
        return false;
    }

    void addUncovered(std::uint32_t e) {
        upos_[e] = static_cast<std::int32_t>(unc_.size());
        unc_.push_back(e);
    }
    void removeUncovered(std::uint32_t e) {
        const std::int32_t i = upos_[e];
        const std::uint32_t last = unc_.back();
        unc_[static_cast<std::size_t>(i)] = last;
        upos_[last] = i;
        unc_.pop_back();
        upos_[e] = -1;
    }

    const CoverFamily& f_;
    int shareAt_;
    Rng rng_;
    std::vector<std::uint8_t> inS_;
    std::vector<std::int32_t> spos_;
    std::vector<long long> score_;
    std::vector<std::uint8_t> conf_;    // 0: went out, no column sharing an element has changed since
    std::vector<std::uint64_t> stamp_;  // step of the column's last change
    std::vector<std::uint32_t> cnt_;    // columns of S covering each element
    std::vector<std::uint32_t> xr_;     // xor of those columns: the one itself when cnt is 1
    std::vector<long long> w_;
    std::vector<std::int32_t> upos_;
    std::vector<std::uint32_t> unc_, sol_, blocked_;
    std::size_t rows_ = 0;
};

std::vector<Mask> runRowWeighting(const Problem& pr, const CoverFamily& f, std::uint64_t seed,
                                  const RowWeightEffort& effort, RowWeightStats* stats,
                                  const std::vector<Mask>& start) {
    const Mask full = (Mask{1} << pr.v) - 1;
    RowWeighting s(f, 2 * pr.p - pr.t, seed);
    if (start.empty()) {
        s.greedy();
    } else {
        for (Mask b : start) {
            if ((b & ~full) || popcount(b) != pr.k) throw std::invalid_argument("start block out of range");
            if (f.colOf[b] < 0) throw std::invalid_argument("start row not a candidate");
            const auto c = static_cast<std::uint32_t>(f.colOf[b]);
            if (!s.in(c)) s.add(c);
        }
        // A start short of a wheel (a wheel on one point fewer, say) is
        // completed first, by orbits under a group, so that its rows keep
        // their structure; the search then shrinks it from there.
        s.greedy();
    }
    if (stats) *stats = RowWeightStats{0, s.rows(), 0};
    std::vector<std::uint32_t> best;
    std::size_t bestRows = 0, target = s.rows();
    const std::size_t stopAt = std::max<std::size_t>(1, effort.stopAt);
    std::uint64_t step = 0;
    std::int64_t lastIn = -1;  // the column just put in may not go out at once
    for (;;) {
        if (s.uncovered() == 0) {
            // A wheel: keep it, and aim one row lower.
            if (best.empty() || s.rows() < bestRows) {
                best = s.solution();
                bestRows = s.rows();
                if (stats) stats->lastGain = step;
            }
            if (bestRows <= stopAt) break;
            target = s.rows() - 1;
            while (s.rows() > target) {
                const std::uint32_t out = s.pickRemoval(-1);
                s.remove(out);
                s.setStamp(out, step);
            }
            continue;
        }
        if (step >= effort.steps) break;
        ++step;
        if (!s.solution().empty()) {
            const std::uint32_t out = s.pickRemoval(lastIn);
            s.remove(out);
            s.setStamp(out, step);
        }
        std::uint32_t in = 0;
        s.pickAddition(s.randomUncovered(), SIZE_MAX, in);
        s.add(in);
        s.setStamp(in, step);
        lastIn = in;
        while (s.rows() > target) {
            const std::uint32_t out = s.pickRemoval(in);
            s.remove(out);
            s.setStamp(out, step);
        }
        // Orbits differ in size: rows left below the target are filled
        // with orbits that fit.
        for (std::uint32_t more = 0;
             s.uncovered() && s.rows() < target && s.pickAddition(s.randomUncovered(), target - s.rows(), more);) {
            s.add(more);
            s.setStamp(more, step);
        }
        s.bump();
        if (effort.reportEvery && step % effort.reportEvery == 0)
            std::fprintf(stderr, "rowweight step %llu: best %zu, at %zu rows %zu uncovered, %zu blocked\n",
                         static_cast<unsigned long long>(step), bestRows, s.rows(), s.uncovered(), s.blocked());
    }
    if (stats) stats->steps = step;
    std::vector<Mask> out;
    if (best.empty()) return sortedBlocks(start);  // not reached: the greedy cover completes every start
    for (std::uint32_t c : best)
        for (std::uint32_t i = f.memberStart[c]; i < f.memberStart[c + 1]; ++i) out.push_back(f.members[i]);
    return sortedBlocks(out);
}

}  // namespace

std::vector<Mask> rowWeightWheel(const Problem& pr, std::uint64_t seed, const RowWeightEffort& effort,
                                 RowWeightStats* stats, const std::vector<Mask>& start) {
    checkProblem(pr);
    return runRowWeighting(pr, coverFamily(pr, {}), seed, effort, stats, start);
}

std::vector<Mask> rowWeightCandidateWheel(const Problem& pr, const std::vector<Mask>& candidates, std::uint64_t seed,
                                          const RowWeightEffort& effort, RowWeightStats* stats,
                                          const std::vector<Mask>& start) {
    checkProblem(pr);
    std::vector<Mask> all = candidates;
    all.insert(all.end(), start.begin(), start.end());
    return runRowWeighting(pr, candidateFamily(pr, all), seed, effort, stats, start);
}

std::vector<Mask> rowWeightInvariantWheel(const Problem& pr, const PointGroup& group, std::uint64_t seed,
                                          const RowWeightEffort& effort, RowWeightStats* stats,
                                          const std::vector<Mask>& start) {
    checkProblem(pr);
    for (const auto& g : group.perms)
        if (g.size() != static_cast<std::size_t>(pr.v)) throw std::invalid_argument("group on other points");
    return runRowWeighting(pr, coverFamily(pr, group.perms), seed, effort, stats, start);
}

}  // namespace wheelgen
