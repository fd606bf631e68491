// wheelgen: makes every wheel of the rotation databases and writes them as
// text, one file per database, for wheelpack to turn into SQLite at build time.
//
//   wheelgen [--out DIR] [--seed N] [--threads N] [--effort F] [--tries N]
//            [--method weighted|anneal|rowweight] [--steps N] [--stop-at ROWS]
//            [--report N] [--no-groups] [--group GROUP]... [--small-groups] [--only NAME]...
//            [--start FILE]... [--exchange] [--exchange-moves N] [--exchange-drop R]
//            [--exchange-plateau R] [--exchange-every N] [--exchange-report N]
//            [--exchange-kick STEPS] [--exchange-kick-rows N] [--exchange-walk N]
//            [--exchange-grow-kicks] [--exchange-stop-at ROWS] [--search-start]
//            [--turan-start] [--construction-start] [--group-start]
//            [--neighbour-start] [--design V,K,X,Y]... [--merge]
//
// Tables that ask for the same design (the free part of a banker table, the
// same design in two databases, or a design and its complement) share one
// wheel. Each design is made in three rounds:
//  1. known constructions (Steiner systems, two points added to one,
//     developed base blocks), then a search from a greedy cover when no
//     construction reaches the lower bound, and one from the construction;
//  2. wheels derived from the other designs' results: dropping a point of
//     the design on one more point, the design with one drawn number fewer,
//     and coverings of two parts of a split pool;
//  3. for designs still above their lower bound, searches among the wheels
//     that a cyclic group of the points maps onto themselves (one search per
//     group: cycles of 4 or more points over all but at most two fixed
//     points; with --small-groups also swaps and 3-cycles of all but one to
//     four fixed points), each followed by a plain search from its result;
//  4. round 2 again, and a last search from any derived wheel that won;
//  5. with --exchange, for designs still above their lower bound, the exact
//     exchange walk (exchange.h) from the best wheel.
// --start FILE takes the wheels of the selected tables from a wheel text (a
// table of the same name and guarantee in any database) as they stand: their
// designs skip rounds 1 and 3, so a walk can go on from a committed wheel;
// with --search-start a plain search at the given effort goes on from it
// first (the big lotto designs get few steps at effort 1). --turan-start
// takes as start of the selected L(v,k,4,3) designs (not given by --start)
// a cover of Turan's triple system on three near-equal parts;
// --construction-start the smallest known construction (round 1) of each.
// --method rowweight makes every plain search (and, under a group, every
// search of round 3) the row-weighting search of rowweight.h; --steps gives
// its step budget outright, --stop-at ROWS ends a search at a wheel that small
// and --no-groups leaves round 3 out. --group GROUP (groupFromName in
// search.h) makes round 3 search under the named groups instead of the
// cycles, for every selected design, start wheels included; with
// --group-start the row weighting under each group begins from the start
// wheel (widened to the union of its rows' orbits) instead of a greedy cover.
// --neighbour-start gives each selected design without a start of its own
// one made from a start wheel (any table of the start texts, selected or
// not) of the same family on one point more, its last point dropped, or on
// one point fewer, a last point added and the draws holding it covered
// greedily; the smaller wins. --design V,K,X,Y adds a design no database
// ships, searched like the others and written to DIR/designs.txt (a start
// for --neighbour-start, say); without --only it runs alone. --merge then
// runs the row weighting once more per design, over only the rows of the
// wheels its group searches found (name a group several times for several
// seeds), from the smallest of them: a smaller wheel may hide in their union.
// The result depends only on the seed, the effort, the tries, the method and
// --small-groups, never on the thread count or the clock.
#include "tools/wheelgen/bounds.h"
#include "tools/wheelgen/catalog.h"
#include "tools/wheelgen/constructions.h"
#include "tools/wheelgen/designs.h"
#include "tools/wheelgen/exchange.h"
#include "tools/wheelgen/rowweight.h"
#include "tools/wheelgen/search.h"
#include "tools/wheelgen/verify.h"
#include "tools/wheelgen/wheeltext.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

using namespace wheelgen;

namespace {

std::uint64_t boundOf(const Design& d) { return designBound(d); }

Problem problemOf(const Design& d) { return {d.v, d.k, d.x, d.y}; }

struct DesignJob {
    Design d;  // canonical
    Wheel best;
    std::vector<std::string> tables;
    SearchStats stats;
    double seconds = 0;
    bool derived = false;  // round 2 replaced the wheel
    Wheel start;           // --start: taken as it stands, no search in round 1
};

std::uint64_t designSeed(std::uint64_t seed, const Design& d, int round) {
    std::uint64_t h = 1469598103934665603ULL ^ seed;
    for (int x : {d.v, d.k, d.x, d.y, round}) h = (h ^ static_cast<std::uint64_t>(x + 1)) * 1099511628211ULL;
    return h;
}

// t-sets one block covers.
double coverSize(const Design& d) {
    double cover = 0;
    for (int i = d.y; i <= std::min(d.k, d.x); ++i)
        cover += static_cast<double>(binomial(d.k, i) * binomial(d.v - d.k, d.x - i));
    return cover;
}

// t-set reads of scoring the exchanges of one block in a weighted step.
double exchangeCost(const Design& d) {
    return coverSize(d) + static_cast<double>((d.x - d.y + 1) * binomial(d.k, d.y - 1) *
                                              binomial(std::max(0, d.v - d.k - 1), d.x - d.y));
}

// A design and its complement take the same wheel; the search runs on the
// one whose steps are cheaper.
Design searchOrientation(const Design& d) {
    auto c = complementOf(d);
    return c && exchangeCost(*c) < exchangeCost(d) ? *c : d;
}

std::vector<Mask> oriented(const Design& from, const Design& to, const std::vector<Mask>& blocks) {
    return from == to ? blocks : complementBlocks(blocks, to.v);
}

// Step budget: about the same amount of work for every design, a little
// more for big ones, counted in the t-set reads a step makes (never time).
Effort effortFor(const Design& d, double factor, Method method) {
    Effort e;
    e.method = method;
    e.stopAt = boundOf(d);
    double targets = static_cast<double>(binomial(d.v, d.x));
    double cover = coverSize(d);
    double size = std::max(1.0, static_cast<double>(e.stopAt));
    if (method == Method::RowWeight) {
        // A step touches the t-sets of two columns and the columns of
        // every t-set whose count falls to or rises from zero.
        double perStep =
            2.0 * cover * (1.0 + cover / std::max(1.0, targets) * static_cast<double>(binomial(d.v, d.k))) / 8.0 + size;
        double steps = 2e9 * std::sqrt(std::max(1.0, size / 20.0)) / perStep;
        e.steps = static_cast<std::uint64_t>(factor * std::clamp(steps, 2e5, 4e7));
    } else if (method == Method::Weighted) {
        double perStep = static_cast<double>(e.candidateBlocks) * exchangeCost(d) + size;
        double steps = 3e9 * std::sqrt(std::max(1.0, size / 20.0)) / perStep;
        e.steps = static_cast<std::uint64_t>(factor * std::clamp(steps, 2e5, 4e7));
    } else {
        double steps = std::min(std::max(4e5, 300.0 * targets), 4e8 / (2 * cover + 16));
        e.steps = static_cast<std::uint64_t>(factor * steps);
    }
    e.cycleSteps = static_cast<std::uint64_t>(std::max(2e4, 20.0 * targets));
    return e;
}

void usage() {
    std::fprintf(stderr,
                 "usage: wheelgen [--out DIR] [--seed N] [--threads N] [--effort F] [--tries N]\n"
                 "                [--method weighted|anneal|rowweight] [--steps N] [--stop-at ROWS]\n"
                 "                [--report N] [--no-groups] [--group GROUP]... [--small-groups] [--only NAME]...\n"
                 "                [--start FILE]... [--exchange] [--exchange-moves N] [--exchange-drop R]\n"
                 "                [--exchange-plateau R] [--exchange-every N] [--exchange-report N]\n"
                 "                [--exchange-kick STEPS] [--exchange-kick-rows N] [--exchange-walk N]\n"
                 "                [--exchange-grow-kicks] [--exchange-stop-at ROWS] [--search-start]\n"
                 "                [--turan-start] [--construction-start] [--group-start]\n"
                 "                [--neighbour-start] [--design V,K,X,Y]... [--merge]\n");
}

class Generator {
public:
    Generator(std::uint64_t seed, double factor, int tries, Method method, bool smallGroups = false)
        : seed_(seed), factor_(factor), tries_(tries), method_(method), smallGroups_(smallGroups) {}

    // stopAt: a wheel this small ends the walk (0: the design's lower bound).
    void setExchange(const ExchangeEffort& e, std::size_t stopAt = 0) {
        exchange_ = true;
        exchangeEffort_ = e;
        exchangeStop_ = stopAt;
    }

    // Rows of table t (1-based, bankers first) as the start wheel of its design.
    void setStart(const WheelTable& t, const std::vector<std::vector<int>>& rows, const std::string& from) {
        Design f = freeDesign(t);
        auto it = jobs_.find(canonical(f));
        if (it == jobs_.end()) return;
        std::vector<Mask> blocks;
        for (const auto& row : rows) {
            Mask m = 0;
            for (int pos : row)
                if (pos > t.bankers) m |= Mask{1} << (pos - 1 - t.bankers);
            blocks.push_back(m);
        }
        if (!coversAll(problemOf(f), blocks)) {
            std::fprintf(stderr, "wheelgen: %s/%s in %s is not a wheel, ignored\n", t.db.c_str(), t.name.c_str(),
                         from.c_str());
            return;
        }
        DesignJob& j = it->second;
        if (!j.start.blocks.empty() && j.start.blocks.size() <= blocks.size()) return;
        j.start = {oriented(f, j.d, blocks), "the wheel of table " + t.name + " in " + from};
    }

    // Rows of table t (any name, selected or not) as a wheel its family's
    // neighbours may start from; the smallest per design is kept.
    void addSource(const WheelTable& t, const std::vector<std::vector<int>>& rows, const std::string& from) {
        const Design f = freeDesign(t);
        if (!valid(f) || f.v > 23) return;
        std::vector<Mask> blocks;
        for (const auto& row : rows) {
            Mask m = 0;
            for (int pos : row)
                if (pos > t.bankers && pos <= t.pool) m |= Mask{1} << (pos - 1 - t.bankers);
            if (popcount(m) != f.k) return;
            blocks.push_back(m);
        }
        if (!coversAll(problemOf(f), blocks)) return;
        const Design c = canonical(f);
        auto it = sources_.find(c);
        if (it != sources_.end() && it->second.blocks.size() <= blocks.size()) return;
        sources_[c] = {oriented(f, c, blocks), "the wheel of table " + t.name + " in " + from};
    }
    void setNeighbourStart() { neighbourStart_ = true; }
    void setMerge() { merge_ = true; }

    void setSearchStart() { searchStart_ = true; }
    // Row weighting: steps of every search (0: from the effort), a wheel of
    // stopAt rows ends each search, progress every reportEvery steps.
    void setRowWeight(std::uint64_t steps, std::size_t stopAt, std::uint64_t reportEvery) {
        rwSteps_ = steps;
        rwStop_ = stopAt;
        rwReport_ = reportEvery;
    }
    void setNoGroups() { noGroups_ = true; }
    void addGroup(const std::string& name) { groupNames_.push_back(name); }
    void setTuranStart() { turanStart_ = true; }
    void setConstructionStart() { constructionStart_ = true; }
    void setGroupStart() { groupStart_ = true; }

    void add(const WheelTable& t) {
        Design c = canonical(freeDesign(t));
        auto [it, fresh] = jobs_.try_emplace(c);
        if (fresh) it->second.d = c;
        it->second.tables.push_back(t.db + "/" + t.name);
    }

    void run(int threads) {
        std::vector<DesignJob*> all;
        for (auto& [d, j] : jobs_) all.push_back(&j);
        if (neighbourStart_)
            for (DesignJob* j : all)
                if (j->start.blocks.empty()) neighbourStart(*j);
        // Largest first, so the long searches do not end up alone at the tail.
        std::stable_sort(all.begin(), all.end(),
                         [](const DesignJob* a, const DesignJob* b) { return boundOf(a->d) > boundOf(b->d); });
        parallel(all, threads, [&](DesignJob& j) { firstRound(j); });
        derive();
        // Symmetric searches: one task per (design, group), results kept per
        // task and merged in task order, so threads cannot change them.
        std::vector<SymmetricTask> tasks;
        // Groups named on the command line replace the cycles below, for
        // every selected design, start wheels included.
        for (DesignJob* j : all)
            for (std::size_t g = 0; g < groupNames_.size(); ++g)
                tasks.push_back({j, 0, {}, "", 0, true, static_cast<int>(g)});
        for (DesignJob* j : all) {
            if (noGroups_ || !groupNames_.empty()) break;
            // Coverings, and lotto designs of 40 rows and more: small lotto
            // designs gained next to nothing from it. A start wheel is taken
            // as it stands.
            if (!j->start.blocks.empty()) continue;
            if (j->best.blocks.size() <= boundOf(j->d) || boundOf(j->d) < 8 || j->d.v < 9) continue;
            if (j->d.x != j->d.y && boundOf(j->d) < 40) continue;
            for (int m : groupCycles(j->d.v)) tasks.push_back({j, m, {}, ""});
        }
        // Groups of order 2 and 3 with one to four fixed points: few rows
        // share an orbit, so the wheels stay close to unrestricted ones
        // while the search still moves through fewer of them. They gave the
        // smaller L(18,5,4,3) and L(19,5,4,3); only on request, with the
        // whole step budget.
        if (smallGroups_ && !noGroups_ && groupNames_.empty())
            for (DesignJob* j : all) {
                if (!j->start.blocks.empty()) continue;
                if (j->best.blocks.size() <= boundOf(j->d) || boundOf(j->d) < 8 || j->d.v < 9) continue;
                for (int m : {2, 3})
                    for (int fixed = 1; fixed <= 4; ++fixed)
                        if ((j->d.v - fixed) % m == 0) tasks.push_back({j, m, {}, "", (j->d.v - fixed) / m, true});
            }
        std::vector<SymmetricTask*> taskPtrs;
        for (auto& t : tasks) taskPtrs.push_back(&t);
        parallelTasks(taskPtrs, threads, [&](SymmetricTask& t) { symmetricSearch(t); });
        std::map<const DesignJob*, MergePool> pools;
        if (merge_ && method_ == Method::RowWeight)
            for (const auto& t : tasks) {
                if (t.blocks.empty()) continue;
                MergePool& m = pools[t.job];
                m.rows.insert(m.rows.end(), t.blocks.begin(), t.blocks.end());
                ++m.wheels;
                if (std::find(m.groups.begin(), m.groups.end(), t.groupName) == m.groups.end())
                    m.groups.push_back(t.groupName);
            }
        for (auto& t : tasks) {
            DesignJob& j = *t.job;
            if (!t.blocks.empty() && t.blocks.size() < j.best.blocks.size()) {
                j.best = {std::move(t.blocks), t.how};
                j.derived = false;
                log(j, "group");
            }
        }
        if (!pools.empty()) {
            std::vector<DesignJob*> merged;
            for (DesignJob* j : all)
                if (pools.count(j) && j->best.blocks.size() > boundOf(j->d)) merged.push_back(j);
            parallel(merged, threads, [&](DesignJob& j) { mergeSearch(j, pools.at(&j)); });
        }
        for (DesignJob* j : all) j->derived = false;
        derive();
        std::vector<DesignJob*> again;
        for (DesignJob* j : all)
            if ((j->derived || (searchStart_ && !j->start.blocks.empty())) && j->best.blocks.size() > boundOf(j->d))
                again.push_back(j);
        parallel(again, threads, [&](DesignJob& j) { searchFrom(j); });
        if (!exchange_) return;
        std::vector<DesignJob*> above;
        for (DesignJob* j : all)
            if (j->best.blocks.size() > boundOf(j->d)) above.push_back(j);
        parallel(above, threads, [&](DesignJob& j) { exchangeFrom(j); });
    }

    // Blocks for table t, positions 1-based, bankers first.
    std::vector<std::vector<int>> rowsFor(const WheelTable& t, std::string* how) const {
        Design f = freeDesign(t);
        const DesignJob& j = jobs_.at(canonical(f));
        std::vector<Mask> blocks = j.best.blocks;
        std::string h = designName(j.d) + ": " + j.best.how;
        if (!(f == j.d)) {
            blocks = complementBlocks(blocks, f.v);
            h = "complements of " + h;
        }
        if (how) *how = h;
        return blocksToRows(sortedBlocks(blocks), t.bankers);
    }

private:
    struct SymmetricTask {
        DesignJob* job;
        int cycle;
        std::vector<Mask> blocks;
        std::string how;
        int cycles = 0;              // 0: as many as fit
        bool full = false;           // the whole step budget instead of a sixth
        int group = -1;              // a group of --group (its place there) instead of the cycles
        std::string groupName = {};  // the group's name, once searched
    };

    // The rows of a design's group-search wheels, for --merge.
    struct MergePool {
        std::vector<Mask> rows;
        int wheels = 0;
        std::vector<std::string> groups;
    };

    void mergeSearch(DesignJob& j, const MergePool& pool) {
        auto t0 = std::chrono::steady_clock::now();
        const Design s = searchOrientation(j.d);
        Effort e = effortFor(s, factor_, Method::RowWeight);
        RowWeightEffort r;
        r.steps = rwSteps_ ? rwSteps_ : e.steps;
        r.stopAt = std::max<std::size_t>(e.stopAt, rwStop_);
        r.reportEvery = rwReport_;
        std::set<Mask> distinct(pool.rows.begin(), pool.rows.end());
        auto blocks =
            oriented(s, j.d,
                     rowWeightCandidateWheel(problemOf(s), oriented(j.d, s, {distinct.begin(), distinct.end()}),
                                             designSeed(seed_, j.d, 9), r, nullptr, oriented(j.d, s, j.best.blocks)));
        std::string groups;
        for (const std::string& g : pool.groups) groups += (groups.empty() ? "" : ", ") + g;
        if (blocks.size() < j.best.blocks.size() && coversAll(problemOf(j.d), blocks))
            j.best = {std::move(blocks), "row-weighting search over the " + std::to_string(distinct.size()) +
                                             " rows of " + std::to_string(pool.wheels) + " wheels found under " +
                                             groups + ", from " + j.best.how + " (" +
                                             std::to_string(j.best.blocks.size()) + " rows)"};
        j.seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        log(j, "merge");
        std::lock_guard<std::mutex> lock(logMutex_);
        std::fprintf(stderr, "merge  %-16s over %zu rows of %d wheels\n", designName(j.d).c_str(), distinct.size(),
                     pool.wheels);
    }

    // Cycle lengths of the groups tried on v points: cycles of length m >= 4
    // over all but at most two points, which stay fixed.
    static std::vector<int> groupCycles(int v) {
        std::vector<int> out;
        for (int m = 4; m <= v; ++m)
            if (v % m <= 2) out.push_back(m);
        return out;
    }

    // The plain search of the run's method on design s (its orientation).
    std::vector<Mask> plainSearch(const Design& s, std::uint64_t seed, Method method, SearchStats* st,
                                  const std::vector<Mask>& start = {}, const PointGroup* group = nullptr) const {
        Effort e = effortFor(s, factor_, method);
        e.stopAt = std::max<std::size_t>(e.stopAt, rwStop_);
        if (method != Method::RowWeight) {
            if (group) return searchInvariantWheel(problemOf(s), *group, seed, e, st);
            return searchWheel(problemOf(s), seed, e, st, start);
        }
        RowWeightEffort r;
        r.steps = rwSteps_ ? rwSteps_ : e.steps;
        r.stopAt = e.stopAt;
        r.reportEvery = rwReport_;
        RowWeightStats rs;
        auto blocks = group ? rowWeightInvariantWheel(problemOf(s), *group, seed, r, &rs, start)
                            : rowWeightWheel(problemOf(s), seed, r, &rs, start);
        if (st) {
            st->greedyBlocks = rs.startRows;
            st->iterations = rs.steps;
        }
        return blocks;
    }

    std::string searchName() const { return method_ == Method::RowWeight ? "row-weighting search" : "search"; }

    void symmetricSearch(SymmetricTask& t) {
        const Design& d = t.job->d;
        const Design s = searchOrientation(d);
        auto t0 = std::chrono::steady_clock::now();
        const PointGroup g = t.group >= 0 ? groupFromName(d.v, groupNames_[static_cast<std::size_t>(t.group)])
                                          : cyclicGroup(d.v, t.cycle, 1, t.cycles);
        const std::uint64_t taskSeed =
            t.group >= 0 ? seed_ + 1000u * static_cast<std::uint64_t>(t.group + 1)
                         : seed_ + static_cast<std::uint64_t>(t.cycle) + 100u * static_cast<std::uint64_t>(t.cycles);
        std::vector<Mask> sym, polished;
        if (method_ == Method::RowWeight) {
            // Row weighting over the whole family loses the structure of a
            // good start within a few thousand steps; the weighted exchange
            // search keeps it, so it does the polishing (--effort 0: none).
            const bool fromStart = groupStart_ && !t.job->start.blocks.empty();
            sym = plainSearch(s, designSeed(taskSeed, d, 2), method_, nullptr,
                              fromStart ? oriented(d, s, t.job->start.blocks) : std::vector<Mask>{}, &g);
            if (!coversAll(problemOf(s), sym)) return;
            polished = plainSearch(s, designSeed(taskSeed, d, 4), Method::Weighted, nullptr, sym);
        } else {
            Effort e = effortFor(s, factor_, Method::Weighted);
            if (!t.full) e.steps = std::max<std::uint64_t>(20000, e.steps / 6);
            sym = searchInvariantWheel(problemOf(s), g, designSeed(taskSeed, d, 2), e);
            if (!coversAll(problemOf(s), sym)) return;
            polished = searchWheel(problemOf(s), designSeed(taskSeed, d, 4), e, nullptr, sym);
        }
        std::size_t symSize = sym.size();
        if (coversAll(problemOf(s), polished) && polished.size() <= sym.size()) sym = std::move(polished);
        t.blocks = oriented(s, d, sym);
        t.groupName = g.name;
        if (method_ == Method::RowWeight)
            t.how = sym.size() < symSize ? "search from a row-weighting wheel invariant under " + g.name + " (" +
                                               std::to_string(symSize) + " rows)"
                                         : "row-weighting search among the wheels invariant under " + g.name +
                                               (groupStart_ && !t.job->start.blocks.empty()
                                                    ? ", from " + t.job->start.how + " (" +
                                                          std::to_string(t.job->start.blocks.size()) + " rows)"
                                                    : "");
        else
            t.how = "search from a wheel invariant under " + g.name + " (" + std::to_string(symSize) + " rows)";
        std::lock_guard<std::mutex> lock(logMutex_);
        std::fprintf(stderr, "group  %-16s %6zu  %-24s %7.1fs\n", designName(d).c_str(), t.blocks.size(),
                     g.name.c_str(), std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }

    template <class T, class F>
    void parallelTasks(const std::vector<T*>& list, int threads, F&& f) {
        std::atomic<std::size_t> next{0};
        auto worker = [&]() {
            for (std::size_t n; (n = next++) < list.size();) f(*list[n]);
        };
        std::vector<std::thread> pool;
        for (int i = 0; i < threads; ++i) pool.emplace_back(worker);
        for (auto& th : pool) th.join();
    }

    template <class F>
    void parallel(const std::vector<DesignJob*>& list, int threads, F&& f) {
        std::atomic<std::size_t> next{0};
        auto worker = [&]() {
            for (std::size_t n; (n = next++) < list.size();) f(*list[n]);
        };
        std::vector<std::thread> pool;
        for (int i = 0; i < threads; ++i) pool.emplace_back(worker);
        for (auto& th : pool) th.join();
    }

    void log(const DesignJob& j, const char* round) {
        std::lock_guard<std::mutex> lock(logMutex_);
        std::fprintf(stderr, "%-6s %-16s %6zu  bound %6llu  %7.1fs  %s\n", round, designName(j.d).c_str(),
                     j.best.blocks.size(), static_cast<unsigned long long>(boundOf(j.d)), j.seconds,
                     j.best.how.c_str());
    }

    // Blocks holding every triple of Turan's (v,4,3) system on three parts
    // as equal as can be: an L(v,k,4,3) wheel whenever they hold them all.
    std::optional<Wheel> turanCover(const Design& d) const {
        for (const Design& e : {d, complementOf(d).value_or(d)}) {
            if (e.x != 4 || e.y != 3 || e.v < 6) continue;
            const int a = (e.v + 2) / 3, b = (e.v + 1) / 3, c = e.v / 3;
            Effort effort;
            effort.method = Method::Weighted;
            effort.steps = static_cast<std::uint64_t>(3e6 * factor_);
            auto blocks = searchFamilyCover(e.v, e.k, turanTriples(a, b, c), designSeed(seed_, e, 7), effort);
            if (blocks.empty() || !coversAll(problemOf(e), blocks)) return std::nullopt;
            return Wheel{oriented(e, d, blocks), "cover of Turan's " + std::to_string(a) + "/" + std::to_string(b) +
                                                     "/" + std::to_string(c) + " triple system"};
        }
        return std::nullopt;
    }

    void firstRound(DesignJob& j) {
        auto t0 = std::chrono::steady_clock::now();
        if (turanStart_ && j.start.blocks.empty())
            if (auto w = turanCover(j.d)) j.start = std::move(*w);
        if (constructionStart_ && j.start.blocks.empty())
            for (Wheel& w : constructionsFor(j.d))
                if (coversAll(problemOf(j.d), w.blocks) &&
                    (j.start.blocks.empty() || w.blocks.size() < j.start.blocks.size()))
                    j.start = std::move(w);
        if (!j.start.blocks.empty()) {
            j.best = j.start;
            log(j, "start");
            return;
        }
        std::vector<Wheel> built = constructionsFor(j.d);
        for (Wheel& w : twoPointsAdded(j.d)) built.push_back(std::move(w));
        for (Wheel& w : built)
            if (coversAll(problemOf(j.d), w.blocks) &&
                (j.best.blocks.empty() || w.blocks.size() < j.best.blocks.size()))
                j.best = std::move(w);
        const Wheel construction = j.best;
        if (j.best.blocks.empty() || j.best.blocks.size() > boundOf(j.d)) {
            const Design s = searchOrientation(j.d);
            // Small lotto designs are cheap and their results vary more from
            // seed to seed: they get three times the tries.
            const int tries = (j.d.x != j.d.y && boundOf(j.d) < 40) ? 3 * tries_ : tries_;
            for (int r = 0; r < tries; ++r) {
                SearchStats st;
                auto blocks = oriented(
                    s, j.d, plainSearch(s, designSeed(seed_ + static_cast<std::uint64_t>(r), j.d, 1), method_, &st));
                if (j.best.blocks.empty() || blocks.size() < j.best.blocks.size()) {
                    j.best = {std::move(blocks), searchName()};
                    j.stats = st;
                }
            }
            // A construction above the bound that no search beat is a good
            // start: search on from it.
            if (!construction.blocks.empty() && j.best.how == construction.how && j.best.blocks.size() > boundOf(j.d)) {
                auto blocks = oriented(
                    s, j.d,
                    plainSearch(s, designSeed(seed_, j.d, 5), method_, nullptr, oriented(j.d, s, construction.blocks)));
                if (blocks.size() < j.best.blocks.size() && coversAll(problemOf(j.d), blocks))
                    j.best = {std::move(blocks), searchName() + " from " + construction.how};
            }
        }
        j.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        log(j, "first");
    }

    // Coverings on two points more than a construction (see addTwoPoints):
    // the C(v-2,k-2,t-1) wheel it needs is small and searched here.
    std::vector<Wheel> twoPointsAdded(const Design& d) const {
        std::vector<Wheel> out;
        if (d.x != d.y || d.k < 3 || d.y < 2 || d.v - 2 < d.k) return out;
        const Design small{d.v - 2, d.k - 2, d.y - 1, d.y - 1};
        for (const Wheel& base : constructionsFor({d.v - 2, d.k, d.x, d.y})) {
            auto pairs =
                searchWheel(problemOf(small), designSeed(seed_, small, 6), effortFor(small, 1.0, Method::Weighted));
            out.push_back({addTwoPoints(base.blocks, pairs, d.v - 2), base.how + " with two points added (and a " +
                                                                          designName(small) + " wheel of " +
                                                                          std::to_string(pairs.size()) + " rows)"});
        }
        return out;
    }

    // The smaller of the neighbour wheels of --neighbour-start, as j's start.
    void neighbourStart(DesignJob& j) {
        const Design d = j.d;
        std::optional<Wheel> best;
        auto offer = [&](std::vector<Mask> blocks, const std::string& how) {
            if (!coversAll(problemOf(d), blocks)) return;
            if (!best || blocks.size() < best->blocks.size()) best = Wheel{std::move(blocks), how};
        };
        // A source on n points, in the orientation of d's family.
        auto source = [&](const Design& n) -> std::optional<Wheel> {
            if (!valid(n)) return std::nullopt;
            auto it = sources_.find(canonical(n));
            if (it == sources_.end()) return std::nullopt;
            return Wheel{oriented(canonical(n), n, it->second.blocks), it->second.how};
        };
        if (auto w = source({d.v + 1, d.k, d.x, d.y}))
            offer(dropPoint(w->blocks, d.v + 1, d.v, true), w->how + " with its last point dropped");
        if (auto w = source({d.v - 1, d.k, d.x, d.y})) {
            // Blocks on v-1 points are blocks on v that miss the new last
            // point; only the draws holding it are left to cover. A search
            // under one group from this start gets a completion by orbits,
            // which that group keeps (the added point is fixed).
            std::vector<Mask> blocks;
            if (groupStart_ && groupNames_.size() == 1 && method_ == Method::RowWeight)
                blocks = rowWeightInvariantWheel(problemOf(d), groupFromName(d.v, groupNames_.front()),
                                                 designSeed(seed_, d, 8), RowWeightEffort{0, 0, 0}, nullptr, w->blocks);
            else
                blocks = completeGreedily(problemOf(d), w->blocks, designSeed(seed_, d, 8));
            const std::string how = w->how + " (" + std::to_string(w->blocks.size()) + " rows) with a last point added";
            offer(std::move(blocks), how);
        }
        if (!best) return;
        j.start = std::move(*best);
    }

    void searchFrom(DesignJob& j) {
        auto t0 = std::chrono::steady_clock::now();
        SearchStats st;
        const Design s = searchOrientation(j.d);
        auto blocks =
            oriented(s, j.d, plainSearch(s, designSeed(seed_, j.d, 3), method_, &st, oriented(j.d, s, j.best.blocks)));
        if (blocks.size() < j.best.blocks.size() && coversAll(problemOf(j.d), blocks))
            j.best = {std::move(blocks), searchName() + " from " + j.best.how};
        j.seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        log(j, "again");
    }

    void exchangeFrom(DesignJob& j) {
        auto t0 = std::chrono::steady_clock::now();
        const Design s = searchOrientation(j.d);
        ExchangeEffort e = exchangeEffort_;
        e.stopAt = std::max<std::size_t>(boundOf(j.d), exchangeStop_);
        ExchangeStats st;
        const std::size_t before = j.best.blocks.size();
        auto blocks = oriented(
            s, j.d, exchangeWheel(problemOf(s), oriented(j.d, s, j.best.blocks), designSeed(seed_, j.d, 5), e, &st));
        if (blocks.size() < before && coversAll(problemOf(j.d), blocks))
            j.best = {std::move(blocks), "exchange walk (" + std::to_string(e.moves) + " moves, up to " +
                                             std::to_string(e.maxDrop) + " rows at once) from " + j.best.how + " (" +
                                             std::to_string(before) + " rows)"};
        j.seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        log(j, "exch");
        std::lock_guard<std::mutex> lock(logMutex_);
        std::fprintf(stderr, "exch   %-16s moves %llu, smaller %llu, choices %llu\n", designName(j.d).c_str(),
                     static_cast<unsigned long long>(st.moves), static_cast<unsigned long long>(st.improvements),
                     static_cast<unsigned long long>(st.subsets));
    }

    // The best wheel known for design d in d's own orientation, if d (or its
    // complement) is one of the jobs.
    const std::vector<Mask>* known(const Design& d, std::vector<Mask>& buffer) const {
        if (!valid(d)) return nullptr;
        auto it = jobs_.find(canonical(d));
        if (it == jobs_.end() || it->second.best.blocks.empty()) return nullptr;
        if (it->second.d == d) return &it->second.best.blocks;
        buffer = complementBlocks(it->second.best.blocks, d.v);
        return &buffer;
    }

    // Wheels of one design made from the others; repeated until nothing
    // changes, so that a gain on v+1 points can reach v and below.
    void derive() {
        for (bool changed = true; changed;) {
            changed = false;
            for (auto& [key, j] : jobs_) {
                const Design d = j.d;
                std::vector<Wheel> offers;
                std::vector<Mask> buf;
                // One point fewer.
                if (auto* w = known({d.v + 1, d.k, d.x, d.y}, buf)) {
                    std::vector<Mask> bestDrop;
                    for (int p = 0; p <= d.v; ++p) {
                        auto dropped = dropPoint(*w, d.v + 1, p);
                        if (bestDrop.empty() || dropped.size() < bestDrop.size()) bestDrop = std::move(dropped);
                    }
                    offers.push_back({bestDrop, "a point dropped from " + designName({d.v + 1, d.k, d.x, d.y})});
                }
                // One drawn number fewer keeps every guarantee.
                if (auto* w = known({d.v, d.k, d.x - 1, d.y}, buf))
                    offers.push_back({*w, "the wheel of " + designName({d.v, d.k, d.x - 1, d.y})});
                // Two parts of the pool, each covered on its own.
                if (d.x > 2 * (d.y - 1)) {
                    for (int a = 0; 2 * a <= d.v; ++a) {
                        std::vector<Mask> blocks;
                        bool ok = true;
                        std::string how = "split pool " + std::to_string(a) + "+" + std::to_string(d.v - a);
                        for (int part = 0; part < 2 && ok; ++part) {
                            int size = part ? d.v - a : a, offset = part ? a : 0;
                            if (size < d.y) continue;
                            std::vector<Mask> local;
                            if (size <= d.k) {
                                local.push_back((Mask{1} << size) - 1);
                            } else if (auto* w = known({size, d.k, d.y, d.y}, buf)) {
                                local = *w;
                            } else {
                                ok = false;
                                break;
                            }
                            auto placed = placePart(local, offset, size, d.k, d.v);
                            blocks.insert(blocks.end(), placed.begin(), placed.end());
                        }
                        if (ok && !blocks.empty()) offers.push_back({blocks, how});
                    }
                }
                for (Wheel& w : offers) {
                    if (w.blocks.size() >= j.best.blocks.size()) continue;
                    if (!coversAll(problemOf(d), w.blocks)) continue;
                    j.best = std::move(w);
                    j.derived = true;
                    changed = true;
                    log(j, "derive");
                }
            }
        }
    }

    std::uint64_t seed_;
    double factor_;
    int tries_;
    Method method_;
    bool smallGroups_;
    bool exchange_ = false;
    bool searchStart_ = false;
    bool turanStart_ = false;
    bool constructionStart_ = false;
    bool groupStart_ = false;
    bool neighbourStart_ = false;
    bool merge_ = false;
    bool noGroups_ = false;
    std::map<Design, Wheel> sources_;  // --start wheels by canonical design
    std::vector<std::string> groupNames_;
    std::uint64_t rwSteps_ = 0, rwReport_ = 0;
    std::size_t rwStop_ = 0;
    ExchangeEffort exchangeEffort_;
    std::size_t exchangeStop_ = 0;
    std::map<Design, DesignJob> jobs_;
    std::mutex logMutex_;
};

}  // namespace

int main(int argc, char** argv) {
    std::string outDir;
    std::uint64_t seed = 20240609;
    int threads = 4;
    double factor = 1.0;
    int tries = 1;
    Method method = Method::Weighted;
    std::vector<std::string> only;
    bool smallGroups = false;
    std::vector<std::string> starts;
    bool exchange = false;
    ExchangeEffort exchangeEffort;
    std::size_t exchangeStop = 0;
    bool searchStart = false;
    bool turanStart = false;
    bool constructionStart = false;
    bool groupStart = false;
    bool neighbourStart = false;
    bool merge = false;
    bool noGroups = false;
    std::vector<std::string> groups;
    std::vector<Design> extraDesigns;
    std::uint64_t rwSteps = 0, rwReport = 0;
    std::size_t stopAt = 0;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                usage();
                std::exit(2);
            }
            return argv[++i];
        };
        if (a == "--out")
            outDir = value();
        else if (a == "--seed")
            seed = std::strtoull(value().c_str(), nullptr, 10);
        else if (a == "--threads")
            threads = std::max(1, std::atoi(value().c_str()));
        else if (a == "--effort")
            factor = std::atof(value().c_str());
        else if (a == "--tries")
            tries = std::max(1, std::atoi(value().c_str()));
        else if (a == "--small-groups")
            smallGroups = true;
        else if (a == "--only")
            only.push_back(value());
        else if (a == "--start")
            starts.push_back(value());
        else if (a == "--exchange")
            exchange = true;
        else if (a == "--exchange-moves")
            exchangeEffort.moves = std::strtoull(value().c_str(), nullptr, 10);
        else if (a == "--exchange-plateau")
            exchangeEffort.plateauDrop = std::clamp(std::atoi(value().c_str()), 1, 4);
        else if (a == "--exchange-every")
            exchangeEffort.fullPassEvery = std::strtoull(value().c_str(), nullptr, 10);
        else if (a == "--exchange-report")
            exchangeEffort.reportEvery = std::strtoull(value().c_str(), nullptr, 10);
        else if (a == "--exchange-kick")
            exchangeEffort.kickSteps = std::strtoull(value().c_str(), nullptr, 10);
        else if (a == "--exchange-kick-rows")
            exchangeEffort.kickRows = std::max(1, std::atoi(value().c_str()));
        else if (a == "--exchange-stop-at")
            exchangeStop = std::strtoull(value().c_str(), nullptr, 10);
        else if (a == "--search-start")
            searchStart = true;
        else if (a == "--no-groups")
            noGroups = true;
        else if (a == "--group")
            groups.push_back(value());
        else if (a == "--steps")
            rwSteps = std::strtoull(value().c_str(), nullptr, 10);
        else if (a == "--stop-at")
            stopAt = std::strtoull(value().c_str(), nullptr, 10);
        else if (a == "--report")
            rwReport = std::strtoull(value().c_str(), nullptr, 10);
        else if (a == "--turan-start")
            turanStart = true;
        else if (a == "--construction-start")
            constructionStart = true;
        else if (a == "--group-start")
            groupStart = true;
        else if (a == "--neighbour-start")
            neighbourStart = true;
        else if (a == "--merge")
            merge = true;
        else if (a == "--design") {
            Design d;
            const std::string text = value();
            if (std::sscanf(text.c_str(), "%d,%d,%d,%d", &d.v, &d.k, &d.x, &d.y) != 4 || !valid(d) || d.v > 23 ||
                binomial(d.v, d.k) >= (std::uint64_t{1} << 31) || binomial(d.v, d.x) >= (std::uint64_t{1} << 31)) {
                std::fprintf(stderr, "wheelgen: bad design %s\n", text.c_str());
                return 2;
            }
            extraDesigns.push_back(d);
        } else if (a == "--exchange-grow-kicks")
            exchangeEffort.growKicks = true;
        else if (a == "--exchange-walk")
            exchangeEffort.walkMoves = std::strtoull(value().c_str(), nullptr, 10);
        else if (a == "--exchange-drop")
            exchangeEffort.maxDrop = std::clamp(std::atoi(value().c_str()), 1, 4);
        else if (a == "--method") {
            std::string m = value();
            if (m == "weighted")
                method = Method::Weighted;
            else if (m == "anneal")
                method = Method::Anneal;
            else if (m == "rowweight")
                method = Method::RowWeight;
            else {
                usage();
                return 2;
            }
        } else {
            usage();
            return 2;
        }
    }

    std::vector<WheelTable> tables;
    for (const CatalogEntry& e : fullCatalog()) {
        if (!e.shipped) continue;
        // --design without --only runs the named designs alone.
        if ((!only.empty() || !extraDesigns.empty()) && std::find(only.begin(), only.end(), e.table.name) == only.end())
            continue;
        tables.push_back(e.table);
    }
    // Designs no database ships, under a name of their own.
    for (const Design& d : extraDesigns) tables.push_back({"designs", designName(d), d.v, d.k, d.x, d.y, 0});
    Generator gen(seed, factor, tries, method, smallGroups);
    for (const WheelTable& t : tables) gen.add(t);
    if (exchange) gen.setExchange(exchangeEffort, exchangeStop);
    if (searchStart) gen.setSearchStart();
    if (turanStart) gen.setTuranStart();
    if (constructionStart) gen.setConstructionStart();
    if (groupStart) gen.setGroupStart();
    if (neighbourStart) gen.setNeighbourStart();
    if (merge) gen.setMerge();
    if (noGroups) gen.setNoGroups();
    for (const std::string& g : groups) {
        try {
            for (const WheelTable& t : tables) groupFromName(t.freeV(), g);
        } catch (const std::invalid_argument& e) {
            std::fprintf(stderr, "wheelgen: %s\n", e.what());
            return 2;
        }
        gen.addGroup(g);
    }
    gen.setRowWeight(rwSteps, stopAt, rwReport);
    for (const std::string& path : starts) {
        std::vector<TextTable> texts;
        std::string error;
        if (!readWheelText(path, "", texts, error)) {
            std::fprintf(stderr, "wheelgen: %s\n", error.c_str());
            return 1;
        }
        for (const TextTable& tt : texts) {
            gen.addSource(tt.table, tt.rows, path);
            for (const WheelTable& t : tables)
                if (t.name == tt.table.name && t.pool == tt.table.pool && t.k == tt.table.k && t.x == tt.table.x &&
                    t.y == tt.table.y && t.bankers == tt.table.bankers)
                    gen.setStart(t, tt.rows, path);
        }
    }
    auto t0 = std::chrono::steady_clock::now();
    gen.run(threads);
    std::fprintf(stderr, "wheelgen: %.1fs\n",
                 std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());

    int bad = 0;
    std::map<std::string, std::size_t> totals;
    for (const WheelTable& t : tables) {
        auto rows = gen.rowsFor(t, nullptr);
        totals[t.db] += rows.size();
        VerifyResult r = verifyWheel(t.pool, t.k, t.x, t.y, t.bankers, rows);
        if (!r.ok) {
            std::fprintf(stderr, "%s %s fails: %s\n", t.db.c_str(), t.name.c_str(), r.error.c_str());
            ++bad;
        }
    }
    for (const auto& [db, n] : totals) std::fprintf(stderr, "%-12s %6zu rows\n", db.c_str(), n);
    if (bad) return 1;

    if (!outDir.empty()) {
        std::vector<std::string> texts = wheelDatabases();
        if (!extraDesigns.empty()) texts.push_back("designs");
        for (const std::string& db : texts) {
            std::string path = outDir + "/" + db + ".txt";
            std::ofstream out(path, std::ios::binary);
            if (!out) {
                std::fprintf(stderr, "wheelgen: cannot write %s\n", path.c_str());
                return 1;
            }
            out << "# " << db << ": wheels made by wheelgen --seed " << seed << " --effort " << factor << " --tries "
                << tries << " --method "
                << (method == Method::Weighted ? "weighted"
                    : method == Method::Anneal ? "anneal"
                                               : "rowweight");
            if (rwSteps) out << " --steps " << rwSteps;
            if (stopAt) out << " --stop-at " << stopAt;
            if (noGroups) out << " --no-groups";
            for (const std::string& g : groups) out << " --group " << g;
            if (exchange)
                out << " --exchange --exchange-moves " << exchangeEffort.moves << " --exchange-drop "
                    << exchangeEffort.maxDrop << " --exchange-plateau " << exchangeEffort.plateauDrop
                    << " --exchange-every " << exchangeEffort.fullPassEvery << " --exchange-kick "
                    << exchangeEffort.kickSteps << " --exchange-kick-rows " << exchangeEffort.kickRows
                    << " --exchange-walk " << exchangeEffort.walkMoves
                    << (exchangeEffort.growKicks ? " --exchange-grow-kicks" : "");
            if (exchange && exchangeStop) out << " --exchange-stop-at " << exchangeStop;
            if (searchStart) out << " --search-start";
            if (turanStart) out << " --turan-start";
            if (constructionStart) out << " --construction-start";
            if (groupStart) out << " --group-start";
            if (neighbourStart) out << " --neighbour-start";
            if (merge) out << " --merge";
            for (const Design& d : extraDesigns) out << " --design " << d.v << "," << d.k << "," << d.x << "," << d.y;
            out << "\n"
                << "# table NAME pool=P k=K x=X y=Y bankers=B, then one row of positions a line\n";
            for (const WheelTable& t : tables) {
                if (t.db != db) continue;
                std::string how;
                auto rows = gen.rowsFor(t, &how);
                out << "# " << how << "\n"
                    << "table " << t.name << " pool=" << t.pool << " k=" << t.k << " x=" << t.x << " y=" << t.y
                    << " bankers=" << t.bankers << "\n";
                for (const auto& row : rows) {
                    for (std::size_t c = 0; c < row.size(); ++c) out << (c ? " " : "") << row[c];
                    out << "\n";
                }
            }
        }
    }
    return 0;
}
