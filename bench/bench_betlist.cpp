// The bet-list engine on the lists of 20 + 6 picks (232,560 bets) and of the
// whole 35 + 12 game (21,425,712 bets), every command stored in a working
// database as the windows do, each figure printed beside its goal:
//   build including storing >= 10 M bets/s; each filter >= 20 M bets/s on
//   the whole game; every history filter over the whole game and the real
//   history <= 2 s; undo, reset and the inversions <= 0.3 s; the first page
//   after any command <= 50 ms; <= 12 bytes a bet in memory; reopening the
//   stored whole game <= 1.5 s.
// Today's SQLite list table is measured on the 20 + 6 list as the reference.
// BETLIST_THREADS sets the threads (all by default); BETLIST_SQL_FULL=1 also
// measures the SQLite reference on the whole game (slow).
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
#include "zonepick/lists/listtable.h"

#include <QDir>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

using namespace betlist;

using namespace benchsupport;

namespace {

// BETLIST_MEMTRACE=1 follows the resident size command by command.
void memNote(const char* at, long long rss0, long long n) {
    if (!std::getenv("BETLIST_MEMTRACE")) return;
    std::printf("    [resident after %s: %.2f B a bet]\n", at, double(residentBytes() - rss0) / double(n));
}

std::vector<Draw> realDraws() {
    std::vector<Draw> out;
    const auto& all = testing_support::realTwoZoneHistory();
    for (auto it = all.rbegin(); it != all.rend(); ++it) out.push_back({it->issue, pack(it->numbers)});
    return out;
}

QString historyReason(int level, Zone zone, long long n, int count, std::int32_t issue) {
    return zonepick::filters::historyReason(zonepick::filters::HistoryLevel(level), zonepick::filters::Zone(int(zone)),
                                            n, issue, count);
}

// The first page a window shows after a command: its rows, each with its bet and reason.
double firstPage(const BetList& l, BetList::View v) {
    long long sum = 0;
    const double s = seconds([&] {
        const long long rows = std::min<long long>(l.rowCount(v), PageSize);
        for (long long r = 0; r < rows; ++r) {
            const long long idx = l.rowIdx(v, r);
            sum += (long long)l.bet(idx) + l.reason(idx).size();
        }
    });
    if (sum == 42) std::printf(" ");
    return s;
}

void game(const char* label, const std::vector<int>& front, const std::vector<int>& back, bool whole,
          const std::vector<Draw>& draws) {
    std::printf("\n%s: %d front and %d back picks\n", label, int(front.size()), int(back.size()));
    QTemporaryDir dir;
    auto db = plat::Database::create(QDir(dir.path()).filePath(QStringLiteral("filnum.mdb")));
    const long long rss0 = residentBytes();

    std::shared_ptr<BetList> list;
    const double tb = seconds([&] {
        auto r = build(QStringLiteral("zuhe"), Shape::twoZone(35, 12),
                       combinations(front, int(front.size()), 5, back, int(back.size()), 2), db.get());
        list = r.list;
    });
    const long long n = list->size();
    std::printf("  %lld bets, %d threads\n", n, threadCount());
    rate("build including storing", n, tb, 10);
    memNote("after build", rss0, n);
    BetList& l = *list;

    double worstPage = 0;
    auto page = [&](const char* after) {
        const double p1 = firstPage(l, BetList::View::ofPage(1));
        const double p2 = firstPage(l, BetList::View::ofRemaining());
        worstPage = std::max({worstPage, p1, p2});
        (void)after;
    };
    page("build");

    // Filters from a fresh state each (the reset outside the timing).
    struct Run {
        const char* name;
        std::function<CommandResult()> run;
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
    // Template: every 23rd bet of the list and as many bets it does not hold.
    std::shared_ptr<BetList> templ;
    {
        std::vector<Packed> tb23;
        for (long long i = 23; i <= n; i += 23) {
            tb23.push_back(l.bet(i));
            tb23.push_back(l.bet(i - 22) + 1);
        }
        templ = BetList::fromBets(QStringLiteral("zuheMoban"), l.shape(), tb23);
    }
    const std::vector<Run> runs = {
        {"number filter, conflict 5 12", [&] { return runNumberFilter(l, NumberKind::Conflict, {12, 5}, QStringLiteral("相克号过滤*12**05*")); }},
        {"number filter, companion 5 12", [&] { return runNumberFilter(l, NumberKind::Companion, {12, 5}, QStringLiteral("相生号过滤*12**05*")); }},
        {"number filter, keep 5 12", [&] { return runNumberFilter(l, NumberKind::Keep, {12, 5}, QStringLiteral("保留号过滤*12**05*")); }},
        {"conflict groups, front", [&] { return group(false, Zone::Front); }},
        {"conflict groups, whole", [&] { return group(false, Zone::Whole); }},
        {"keep groups, front", [&] { return group(true, Zone::Front); }},
        {"keep groups, back", [&] { return group(true, Zone::Back); }},
        {"group template same numbers", [&] { return runTemplateFilter(l, templ.get()); }},
    };
    for (const Run& r : runs) {
        l.resetAll();
        CommandResult res;
        const double s = seconds([&] { res = r.run(); });
        if (!res.ok()) std::printf("  %s failed: %s\n", r.name, qPrintable(res.error));
        char what[96];
        std::snprintf(what, sizeof what, "%s (removes %4.1f%%)", r.name, 100.0 * res.removed / double(n));
        rate(what, n, s, whole ? 20 : 0);
        page(r.name);
        memNote(r.name, rss0, n);
    }

    // History: every level and zone over every draw.
    static const int thresholds[3][3] = {{5, 0, 6}, {4, 2, 5}, {3, 1, 4}};
    double worstHistory = 0;
    for (int level = 1; level <= 3; ++level)
        for (int zone = 1; zone <= 3; ++zone) {
            l.resetAll();
            CommandResult res;
            const Zone z = Zone(zone);
            const int t = thresholds[level - 1][zone - 1];
            const double s = seconds([&] {
                res = runHistoryFilter(l, z, t, draws, [&](int c, std::int32_t issue) {
                    return historyReason(level, z, (long long)draws.size(), c, issue);
                });
            });
            char what[96];
            std::snprintf(what, sizeof what, "history level %d zone %d, %zu draws (removes %4.1f%%)", level, zone,
                          draws.size(), 100.0 * res.removed / double(n));
            within(what, s, whole ? 2.0 : 0);
            worstHistory = std::max(worstHistory, s);
            memNote("history", rss0, n);
            page(what);
        }

    templ.reset();
    // Undo, reset and the inversions after a filter that removed a part.
    runNumberFilter(l, NumberKind::Companion, {12, 5}, QStringLiteral("相生号过滤*12**05*"));
    const std::vector<std::pair<const char*, std::function<void()>>> flagOps = {
        {"invert all", [&] { l.invertAll(QStringLiteral("全部反选-")); }},
        {"invert last filter", [&] { l.invertLast(QStringLiteral("上次反选-")); }},
        {"undo last filter", [&] { l.undoLastFilter(); }},
        {"invert all (again)", [&] { l.invertAll(QStringLiteral("全部反选-")); }},
        {"reset all", [&] { l.resetAll(); }},
        {"manual exclusion of one bet", [&] { l.toggleManual(n / 2, QStringLiteral("手工删除")); }},
    };
    for (const auto& [name, op] : flagOps) {
        within(name, seconds(op), whole ? 0.3 : 0);
        memNote(name, rss0, n);
        page(name);
    }
    within("first page after any command (worst)", worstPage, 0.05);

    // Memory of the list after every command above.
    const double perBet = double(l.memoryBytes()) / double(n);
    const double rssPerBet = double(residentBytes() - rss0) / double(n);

    line("memory held by the list, bytes a bet", perBet, "B", "<= 12", perBet <= 12);
    // For a small list the process's own fixed memory outweighs the list.
    line("resident growth of the process, bytes a bet", rssPerBet, "B", whole ? "<= 12" : "", rssPerBet <= 12);

    // Reopening the stored list.
    const auto storedRemaining = l.remaining();
    list.reset();
    Store::LoadResult reopened;
    const double to = seconds([&] { reopened = Store::load(*db, QStringLiteral("zuhe")); });
    if (reopened.status != Store::LoadResult::Loaded || reopened.list->remaining() != storedRemaining)
        std::printf("  reopen FAILED: %s\n", qPrintable(reopened.error));
    within("reopen the stored list", to, whole ? 1.5 : 0);
}

void sqlReference(const char* label, const std::vector<int>& front, const std::vector<int>& back,
                  const std::vector<Draw>& draws) {
    std::printf("\nreference, today's SQLite list table, %s\n", label);
    QTemporaryDir dir;
    auto db = plat::Database::create(QDir(dir.path()).filePath(QStringLiteral("filnum.mdb")));
    sqlref::list::BuildResult b;
    const double tb = seconds([&] {
        b = sqlref::list::buildGenerated(*db, QStringLiteral("zuhe"), front, int(front.size()), back,
                                           int(back.size()));
    });
    std::printf("  %-58s %10.3f M bets/s\n", "build including storing", b.count / tb / 1e6);
    const double tf = seconds([&] {
        sqlref::filters::runNumberFilter(*db, QStringLiteral("zuhe"), zonepick::filters::NumberFilterKind::Keep, {12, 5});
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
    if (const char* t = std::getenv("BETLIST_THREADS")) setThreadCount(std::atoi(t));
    const std::vector<Draw> draws = realDraws();
    std::printf("bet-list engine; figures beside their goals (one run, %zu real draws)\n", draws.size());
    game("20 + 6", kFront20, kBack6, false, draws);
    game("35 + 12, the whole game", pool(35), pool(12), true, draws);
    sqlReference("20 + 6", kFront20, kBack6, draws);
    if (std::getenv("BETLIST_SQL_FULL")) sqlReference("35 + 12", pool(35), pool(12), draws);
    printVerdict();
    return 0;
}
