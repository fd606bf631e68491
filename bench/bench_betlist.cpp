// The bet-list engine on the lists of 20 + 6 picks (232,560 bets) and of the
// whole 35 + 12 game (21,425,712 bets), every command stored in a working
// database as the windows do. Each figure is the median of five runs (worst
// and best beside it, with the load average) of what the user waits for:
// the command including storing, then the first page the window shows.
// Goals: on the whole game every command <= 0.1 s (>= 215 M bets/s) and the
// build including storing <= 0.5 s; the 20 + 6 build >= 10 M bets/s; <= 9
// bytes a bet in memory; reopening the stored whole game <= 1.5 s.
// Each filter's removals are checked against a count by a plain loop over
// the bets; a plain parallel scan of the same packed bets (number and sum
// tests, and a hash of the draws' subsets for the history filters) is the
// hardware's ceiling, and the engine's figure is printed as a share of it.
// Today's SQLite list table is measured on the 20 + 6 list as the reference.
// BETLIST_THREADS sets the threads (all by default); BETLIST_SQL_FULL=1 also
// measures the SQLite reference on the whole game (slow); BENCH_RUNS the runs
// of each figure (5, at least); BETLIST_GAME=small or whole one list alone;
// BETLIST_PART=filters, history or flags that part of the commands alone;
// BETLIST_PART=template or invert the group template or invert last alone;
// BENCH_ONLY=text only the filters and flag commands whose names hold the
// text (to profile one).
#include "bench/benchceiling.h"
#include "bench/benchsplit.h"
#include "bench/benchsupport.h"
#include "bench/sqlref/sqlfilters.h"
#include "bench/sqlref/sqllist.h"
#include "common/betlist/betlist.h"
#include "common/betlist/filters.h"
#include "common/betlist/generate.h"
#include "common/betlist/store.h"
#include "common/platform/db.h"
#include "tests/support/real_history.h"
#include "zonepick/filters/filters_groups.h"
#include "zonepick/filters/filters_history.h"
#include "zonepick/filters/filters_numbers.h"
#include "zonepick/filters/paramfilter.h"
#include "zonepick/lists/listtable.h"
#include "zonepick/lists/paramvalues.h"
#include "zonepick/lists/storedkinds.h"

#include <QDir>
#include <QTemporaryDir>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <unordered_set>
#include <vector>

using namespace betlist;

using namespace benchsupport;

namespace {

std::vector<Draw> realDraws() {
    std::vector<Draw> out;
    const auto& all = testing_support::realTwoZoneHistory();
    for (auto it = all.rbegin(); it != all.rend(); ++it) out.push_back({it->issue, pack(it->numbers)});
    return out;
}

ReasonPattern historyReason(int level, Zone zone, long long n) {
    return zonepick::filters::historyReasonPattern(zonepick::filters::HistoryLevel(level),
                                                   zonepick::filters::Zone(int(zone)), n);
}

// The first page a window shows after a command: its rows, each with its bet and reason.
void firstPage(const BetList& l) {
    long long sum = 0;
    for (const BetList::View v : {BetList::View::ofPage(1), BetList::View::ofRemaining()}) {
        const long long rows = std::min<long long>(l.rowCount(v), PageSize);
        for (long long r = 0; r < rows; ++r) {
            const long long idx = l.rowIdx(v, r);
            sum += (long long)l.bet(idx) + l.reason(idx).size();
        }
    }
    if (sum == 42) std::printf(" ");
}

void userWait(const BetList& l, const std::function<void()>& command) {
    waitFor(command, [&] { firstPage(l); });
}

// Whether the commands of `part` are measured (BETLIST_PART unset: every part).
bool measured(const char* part) {
    const char* p = std::getenv("BETLIST_PART");
    return !p || std::string(p) == part;
}

// Whether history figure level.zone is measured: BETLIST_HISTORY=2.3,3.1
// measures those alone (unset: every one).
bool historyMeasured(int level, int zone) {
    const char* p = std::getenv("BETLIST_HISTORY");
    if (!p) return true;
    const std::string want = std::to_string(level) + "." + std::to_string(zone);
    const std::string list = std::string(",") + p + ",";
    return list.find("," + want + ",") != std::string::npos;
}

int runs() {
    const char* r = std::getenv("BENCH_RUNS");
    return std::max(5, r ? std::atoi(r) : 5);
}

// --- independent counts: plain loops over the packed bets, sharing nothing with the engine

struct Numbers {
    int front[8];
    int nf = 0;
    int back[8];
    int nb = 0;
};
Numbers numbersOf(Packed b, const Shape& s) {
    Numbers n;
    for (int i = 0; i < s.places; ++i) {
        const int v = int((b >> (8 * i)) & 0xFF);
        if (i < s.frontPlaces)
            n.front[n.nf++] = v;
        else
            n.back[n.nb++] = v;
    }
    return n;
}
bool has(const int* a, int n, int v) {
    for (int i = 0; i < n; ++i)
        if (a[i] == v) return true;
    return false;
}

// Counts the bets `test` holds for, over every bet of the list, on plain threads.
long long plainCount(const BetList& l, const std::function<bool(Packed)>& test) {
    return scanBets(l, [&test](Packed b) { return test(b); });
}

// The numbers of a bet's zone as one mask, back numbers above bit 40.
std::uint64_t zoneBitsOf(Packed b, const Shape& s, Zone z) {
    std::uint64_t m = 0;
    for (int i = 0; i < s.places; ++i) {
        const int v = int((b >> (8 * i)) & 0xFF);
        const bool back = i >= s.frontPlaces;
        if (v < 1 || v > 23 + 17 * !back) continue;
        if ((z == Zone::Front && back) || (z == Zone::Back && !back)) continue;
        m |= std::uint64_t{1} << (back ? 40 + v : v);
    }
    return m;
}

// Calls f on every subset of `t` bits of m.
template <typename F>
void subsetsOf(std::uint64_t m, int t, F&& f) {
    int bit[16], n = 0;
    for (std::uint64_t x = m; x && n < 16; x &= x - 1) bit[n++] = __builtin_ctzll(x);
    if (t > n || t <= 0) return;
    int at[16];
    for (int i = 0; i < t; ++i) at[i] = i;
    for (;;) {
        std::uint64_t s = 0;
        for (int i = 0; i < t; ++i) s |= std::uint64_t{1} << bit[at[i]];
        f(s);
        int i = t - 1;
        while (i >= 0 && at[i] == n - t + i) --i;
        if (i < 0) return;
        ++at[i];
        for (int j = i + 1; j < t; ++j) at[j] = at[j - 1] + 1;
    }
}

// The history filter's ceiling and its independent count: a bet shares at
// least t numbers of the zone with a draw exactly when one of its t-subsets
// is a subset of that draw; the draws' t-subsets go into a flat hash set.
struct HistoryCeiling {
    std::vector<std::uint64_t> table;
    std::uint64_t mask = 0;
    Shape shape;
    Zone zone;
    int t;
    static std::size_t hash(std::uint64_t k) {
        k ^= k >> 31;
        k *= 0x9E3779B97F4A7C15ULL;
        return std::size_t(k >> 20);
    }
    HistoryCeiling(const Shape& s, Zone z, int threshold, const std::vector<Draw>& draws)
        : shape(s), zone(z), t(threshold) {
        std::size_t n = 1024;
        while (n < draws.size() * 128) n <<= 1;
        table.assign(n, 0);
        mask = n - 1;
        for (const Draw& d : draws)
            subsetsOf(zoneBitsOf(d.numbers, s, z), t, [&](std::uint64_t k) {
                for (std::size_t i = hash(k) & mask;; i = (i + 1) & mask) {
                    if (table[i] == k) return;
                    if (!table[i]) {
                        table[i] = k;
                        return;
                    }
                }
            });
    }
    bool holds(std::uint64_t k) const {
        for (std::size_t i = hash(k) & mask;; i = (i + 1) & mask) {
            if (table[i] == k) return true;
            if (!table[i]) return false;
        }
    }
    bool removes(Packed b) const {
        bool hit = false;
        subsetsOf(zoneBitsOf(b, shape, zone), t, [&](std::uint64_t k) { hit = hit || holds(k); });
        return hit;
    }
};

void expectRemoved(const std::string& what, const CommandResult& r, long long expected) {
    check(what, r.ok() && r.removed == expected,
          "(engine removed " + std::to_string(r.removed) + ", the plain count is " + std::to_string(expected) + ")");
}

void game(const char* label, const std::vector<int>& front, const std::vector<int>& back, bool whole,
          const std::vector<Draw>& draws) {
    std::printf("\n%s: %d front and %d back picks\n", label, int(front.size()), int(back.size()));
    QTemporaryDir dir;
    const long long rss0 = residentBytes();

    // The build, each run into a fresh working database.
    std::shared_ptr<BetList> list;
    std::unique_ptr<plat::Database> db;
    int file = 0;
    const Spread tb = measure(
        runs(),
        [&] {
            list.reset();
            db.reset();
            db = plat::Database::create(QDir(dir.path()).filePath(QStringLiteral("filnum%1.mdb").arg(++file)));
        },
        [&] {
            waitFor(
                [&] {
                    auto r = build(QStringLiteral("zuhe"), Shape::twoZone(35, 12),
                                   combinations(front, int(front.size()), 5, back, int(back.size()), 2), db.get());
                    list = r.list;
                },
                [&] {
                    if (list) firstPage(*list);
                });
        });
    const long long n = list->size();
    std::printf("  %lld bets, %d threads\n", n, threadCount());
    if (whole)
        within("build including storing and the first page", tb, 0.5);
    else
        rate("build including storing and the first page", n, tb, 10);
    printSplit();
    BetList& l = *list;
    const Shape shape = l.shape();

    struct Run {
        std::string name;
        std::function<CommandResult()> run;
        std::function<bool(Packed)> removes;  // the independent test, from every bet remaining
        const char* part = nullptr;           // a part of its own besides "filters"
        // The scan of the ceiling, for the commands judged by their share of it.
        std::function<long long()> scan = nullptr;
    };
    // A command's runs, each beside a run of its ceiling (a scan plus the
    // bitmaps written and synced) when it has one; its share of the ceiling
    // is judged on the whole game.
    long long sink = 0;
    auto timed = [&](const std::function<void()>& prepare, const std::function<void()>& command,
                     const std::function<long long()>& scan) {
        if (!scan) return AgainstCeiling{measure(runs(), prepare, command), {}, {}, {}};
        return againstCeiling(
            runs(), prepare, command, [&] { sink += scan(); }, dir.path(), n);
    };
    zonepick::filters::GroupFilterSpec g;
    g.numbers = {4, 9, 20, 31};
    g.groupSize = 2;
    g.bankers = {9};
    const QString gr = zonepick::filters::groupReason(g);
    const QString br = zonepick::filters::bankerReason(g);
    auto group = [&](bool keep, Zone z) {
        GroupSpec s;
        s.keep = keep;
        s.zone = z;
        s.numbers = g.numbers;
        s.groupSize = 2;
        s.bankers = z == Zone::Back ? std::vector<int>{} : std::vector<int>{9};
        return runGroupFilter(l, s, gr, br);
    };
    // Independent group test: numbers of the group held in the zone (a repeated entry counts twice).
    auto groupRemoves = [&](bool keep, Zone z) {
        const std::vector<int> bankers = z == Zone::Back ? std::vector<int>{} : std::vector<int>{9};
        return [=](Packed b) {
            const Numbers x = numbersOf(b, shape);
            auto inZone = [&](int v) {
                return (z != Zone::Back && has(x.front, x.nf, v)) || (z != Zone::Front && has(x.back, x.nb, v));
            };
            int held = 0;
            for (int v : g.numbers) held += inZone(v);
            bool bank = true;
            for (int v : bankers) bank = bank && inZone(v);
            const bool isGroup = held >= 2;
            return keep ? (!isGroup || !bank) : (isGroup && bank);
        };
    };
    auto holds = [&](Packed b, int v) {
        const Numbers x = numbersOf(b, shape);
        return has(x.front, x.nf, v) || has(x.back, x.nb, v);
    };
    // Template: every 23rd bet of the list and as many bets it does not hold.
    std::shared_ptr<BetList> templ;
    auto templSet = std::make_shared<std::unordered_set<Packed>>();
    {
        std::vector<Packed> tb23;
        for (long long i = 23; i <= n; i += 23) {
            tb23.push_back(l.bet(i));
            tb23.push_back(l.bet(i - 22) + 1);
        }
        templSet->insert(tb23.begin(), tb23.end());
        templ = BetList::fromBets(QStringLiteral("zuheMoban"), l.shape(), tb23);
    }
    // The sum filter: the front sum outside the middle band.
    zonepick::filters::ParamFilterSpec sum;
    sum.value.member = zonepick::lists::ParamMember::Sum;
    sum.value.zone = 1;
    sum.caption = QStringLiteral("和值");
    sum.low = QStringLiteral("80");
    sum.high = QStringLiteral("100");
    sum.keep = true;
    auto frontSum = [](Packed b) {
        return int(b & 0xFF) + int((b >> 8) & 0xFF) + int((b >> 16) & 0xFF) + int((b >> 24) & 0xFF) +
               int((b >> 32) & 0xFF);
    };
    const std::vector<Run> filters = {
        {"number filter, conflict 5 12",
         [&] {
             return runNumberFilter(l, NumberKind::Conflict, {12, 5}, QStringLiteral("相克号过滤*12**05*"));
         },
         [&](Packed b) { return holds(b, 12) && holds(b, 5); }, nullptr,
         [&] { return scanBets(l, [](Packed b) { return holdsByte(b, 5) && holdsByte(b, 12); }); }},
        {"number filter, companion 5 12",
         [&] {
             return runNumberFilter(l, NumberKind::Companion, {12, 5}, QStringLiteral("相生号过滤*12**05*"));
         },
         [&](Packed b) { return holds(b, 12) != holds(b, 5); }},
        {"number filter, keep 5 12",
         [&] {
             return runNumberFilter(l, NumberKind::Keep, {12, 5}, QStringLiteral("保留号过滤*12**05*"));
         },
         [&](Packed b) { return !(holds(b, 12) && holds(b, 5)); }},
        {"conflict groups, front", [&] { return group(false, Zone::Front); }, groupRemoves(false, Zone::Front)},
        {"conflict groups, whole", [&] { return group(false, Zone::Whole); }, groupRemoves(false, Zone::Whole)},
        {"keep groups, front", [&] { return group(true, Zone::Front); }, groupRemoves(true, Zone::Front)},
        {"keep groups, back", [&] { return group(true, Zone::Back); }, groupRemoves(true, Zone::Back)},
        {"group template same numbers", [&] { return runTemplateFilter(l, templ.get()); },
         [&](Packed b) { return templSet->count(b) > 0; }, "template"},
        {"parameter filter, front sum kept in 80..100", [&] { return zonepick::filters::runParamFilter(l, sum); },
         [&](Packed b) { return frontSum(b) < 80 || frontSum(b) > 100; }, nullptr,
         [&] {
             return scanBets(l, [&](Packed b) {
                 const int v = frontSum(b);
                 return v < 80 || v > 100;
             });
         }},
    };
    for (const Run& r : filters) {
        if ((!measured("filters") && !(r.part && measured(r.part))) || !wanted(r.name)) continue;
        CommandResult res;
        const AgainstCeiling a = timed([&] { l.resetAll(); }, [&] { userWait(l, [&] { res = r.run(); }); }, r.scan);
        const Spread& s = a.engine;
        char what[120];
        std::snprintf(what, sizeof what, "%s (removes %4.1f%%)", r.name.c_str(),
                      100.0 * double(res.removed) / double(n));
        rate(what, n, s, whole ? 215 : 0);
        printSplit();
        expectRemoved(r.name, res, plainCount(l, r.removes));
        if (r.scan) shareOfCeiling(r.name, a, whole);
    }

    // History: every level and zone over every draw.
    static const int thresholds[3][3] = {{5, 0, 6}, {4, 2, 5}, {3, 1, 4}};
    for (int level = 1; level <= 3 && measured("history"); ++level)
        for (int zone = 1; zone <= 3; ++zone) {
            if (!historyMeasured(level, zone)) continue;
            const Zone z = Zone(zone);
            const int t = thresholds[level - 1][zone - 1];
            CommandResult res;
            const ReasonPattern reason = historyReason(level, z, (long long)draws.size());
            // The ceiling builds its hash of the draws' subsets once per run, as the engine does.
            long long expected = 0;
            const AgainstCeiling a = timed(
                [&] { l.resetAll(); }, [&] { userWait(l, [&] { res = runHistoryFilter(l, z, t, draws, reason); }); },
                t <= 0 ? std::function<long long()>{} : [&]() -> long long {
                    const HistoryCeiling h(shape, z, t, draws);
                    return expected = scanBets(l, [&h](Packed b) { return h.removes(b); });
                });
            const Spread& s = a.engine;
            char what[120];
            std::snprintf(what, sizeof what, "history level %d zone %d, %zu draws (removes %4.1f%%)", level, zone,
                          draws.size(), 100.0 * double(res.removed) / double(n));
            rate(what, n, s, whole ? 215 : 0);
            printSplit();
            if (t <= 0) {
                expectRemoved(what, res, 0);
                continue;
            }
            shareOfCeiling(std::string(what).substr(0, 26), a, whole);
            expectRemoved(what, res, expected);
        }

    // Undo, reset, the inversions and a manual exclusion after a filter that removed a part.
    const auto companion = [&] {
        l.resetAll();
        runNumberFilter(l, NumberKind::Companion, {12, 5}, QStringLiteral("相生号过滤*12**05*"));
    };
    long long afterFilter = 0;
    struct FlagOp {
        const char* name;
        std::function<void()> prepare;
        std::function<CommandResult()> op;
        std::function<long long()> expected;        // remaining afterwards
        const char* part = nullptr;                 // a part of its own besides "flags"
        std::function<long long()> scan = nullptr;  // the ceiling's, as for the filters
    };
    // Invert all's ceiling: the undo copy taken and the flags inverted over
    // plain bitmaps of every bet.
    const std::size_t words = std::size_t((n + 63) / 64);
    std::vector<std::uint64_t> exBits(words), undoBits(words);
    auto invertBits = [&] {
        const int t = std::max(1, threadCount());
        std::vector<long long> part(size_t(t), 0);
        std::vector<std::thread> th;
        for (int k = 0; k < t; ++k)
            th.emplace_back([&, k] {
                const std::size_t from = words * size_t(k) / size_t(t), to = words * size_t(k + 1) / size_t(t);
                long long c = 0;
                for (std::size_t w = from; w < to; ++w) {
                    undoBits[w] = exBits[w];
                    exBits[w] = ~exBits[w];
                    c += bitCount(exBits[w]);
                }
                part[size_t(k)] = c;
            });
        for (auto& x : th) x.join();
        long long sum = 0;
        for (long long c : part) sum += c;
        return sum;
    };
    const std::vector<FlagOp> ops = {
        {"invert all",
         [&] {
             companion();
             afterFilter = l.remaining();
         },
         [&] { return l.invertAll(QStringLiteral("全部反选-")); }, [&] { return n - afterFilter; }, nullptr,
         invertBits},
        {"invert last filter",
         [&] {
             companion();
             afterFilter = l.remaining();
         },
         [&] { return l.invertLast(QStringLiteral("上次反选-")); }, [&] { return n - afterFilter; }, "invert"},
        {"undo last filter", [&] { companion(); }, [&] { return l.undoLastFilter(); }, [&] { return n; }},
        {"reset all", [&] { companion(); }, [&] { return l.resetAll(); }, [&] { return n; }},
        {"manual exclusion of one bet",
         [&] {
             companion();
             afterFilter = l.remaining();
         },
         [&] {
             l.toggleManual(l.selectRemaining(0), QStringLiteral("手工删除"));
             return l.lastResult();
         },
         [&] { return afterFilter - 1; }},
    };
    for (const FlagOp& op : ops) {
        if ((!measured("flags") && !(op.part && measured(op.part))) || !wanted(op.name)) continue;
        CommandResult res;
        const AgainstCeiling a = timed(
            op.prepare, [&] { userWait(l, [&] { res = op.op(); }); }, op.scan);
        const Spread& s = a.engine;
        rate(op.name, n, s, whole ? 215 : 0);
        printSplit();
        check(op.name, res.ok() && l.remaining() == op.expected(),
              "(remaining " + std::to_string(l.remaining()) + ", expected " + std::to_string(op.expected()) + ")");
        if (op.scan) shareOfCeiling(op.name, a, whole);
    }

    // Memory of the list after every command above.
    const double perBet = double(l.memoryBytes()) / double(n);
    const double rssPerBet = double(residentBytes() - rss0) / double(n);
    // A small list's blocks of flags outweigh its bets: the goal is the whole game's.
    line("memory held by the list, bytes a bet", perBet, "B", whole ? "<= 9" : "<= 12", perBet <= (whole ? 9 : 12));
    // For a small list the process's own fixed memory outweighs the list.
    line("resident growth of the process, bytes a bet", rssPerBet, "B", "", true);

    // Reopening the stored list.
    companion();
    const auto storedRemaining = l.remaining();
    templ.reset();
    list.reset();
    Store::LoadResult reopened;
    const Spread to = measure(runs(), {}, [&] { reopened = Store::load(*db, QStringLiteral("zuhe")); });
    check("reopen the stored list",
          reopened.status == Store::LoadResult::Loaded && reopened.list->remaining() == storedRemaining,
          qPrintable(reopened.error));
    within("reopen the stored list", to, whole ? 1.5 : 0);
    if (sink == 42) std::printf(" ");
}

void sqlReference(const char* label, const std::vector<int>& front, const std::vector<int>& back,
                  const std::vector<Draw>& draws) {
    std::printf("\nreference, today's SQLite list table, %s\n", label);
    QTemporaryDir dir;
    auto db = plat::Database::create(QDir(dir.path()).filePath(QStringLiteral("filnum.mdb")));
    sqlref::list::BuildResult b;
    const double tb = seconds([&] {
        b = sqlref::list::buildGenerated(*db, QStringLiteral("zuhe"), front, int(front.size()), back, int(back.size()));
    });
    std::printf("  %-58s %10.3f M bets/s\n", "build including storing", b.count / tb / 1e6);
    const double tf = seconds([&] {
        sqlref::filters::runNumberFilter(*db, QStringLiteral("zuhe"), zonepick::filters::NumberFilterKind::Keep,
                                         {12, 5});
    });
    std::printf("  %-58s %10.3f M bets/s\n", "number filter, keep 5 12", b.count / tf / 1e6);
    sqlref::list::resetAllFilters(*db, QStringLiteral("zuhe"));
    std::vector<zonepick::filters::HistoryDraw> hd;
    for (const Draw& d : draws) {
        zonepick::filters::HistoryDraw h;
        h.issue = d.issue;
        for (int i = 0; i < 7; ++i) h.numbers[size_t(i)] = place(d.numbers, i);
        hd.push_back(h);
    }
    const double th = seconds([&] {
        sqlref::filters::runHistoryFilter(*db, QStringLiteral("zuhe"), zonepick::filters::HistoryLevel::Level3,
                                          zonepick::filters::Zone::Whole, hd, (long long)hd.size());
    });
    std::printf("  %-58s %10.3f s\n", "history level 3 zone 3", th);
    const double tu = seconds([&] { sqlref::list::invertAll(*db, QStringLiteral("zuhe")); });
    std::printf("  %-58s %10.3f s\n", "invert all", tu);
}

}  // namespace

int main() {
    // As the program does at start: a list stored with parameter values
    // reads back only once their kind is known.
    zonepick::lists::registerStoredKinds();
    if (const char* t = std::getenv("BETLIST_THREADS")) setThreadCount(std::atoi(t));
    const std::vector<Draw> draws = realDraws();
    watchWrites();
    std::printf("bet-list engine; figures beside their goals (median of %d runs, %zu real draws)\n", runs(),
                draws.size());
    const char* only = std::getenv("BETLIST_GAME");  // "small" or "whole": that list alone
    if (!only || std::string(only) == "small") game("20 + 6", kFront20, kBack6, false, draws);
    if (!only || std::string(only) == "whole") game("35 + 12, the whole game", pool(35), pool(12), true, draws);
    if (!only) sqlReference("20 + 6", kFront20, kBack6, draws);
    if (std::getenv("BETLIST_SQL_FULL")) sqlReference("35 + 12", pool(35), pool(12), draws);
    return printVerdict();
}
