// The super filters of a list window as the window runs them: each through
// zonepick's filter command on the window's stored list (the bet-list
// engine, every command stored in the working database), with a progress
// hook as the window passes one, followed by the first page the window then
// shows. Over the 232,560-bet list of 20 front and 6 back picks and over the
// whole 35 + 12 game (21,425,712 bets), each figure beside its goal:
//   every filter >= 20 M bets/s on the whole game, whatever share it removes;
//   every history filter (each level and zone, the whole real history) over
//   the whole game <= 2 s; undo, reset and the inversions <= 0.3 s on the
//   whole game; the first page after a command <= 50 ms.
// Today's SQLite list table is run on the 20 + 6 list as the reference the
// engine is measured against (BENCH_SQL_FULL=1 runs it on the whole game too,
// which takes minutes, five times over). Each time is the median of five
// runs, each from the same list state.
#include "bench/benchsupport.h"
#include "bench/sqlref/sqlfilters.h"
#include "bench/sqlref/sqllist.h"
#include "common/betlist/betlist.h"
#include "common/platform/db.h"
#include "tests/support/real_history.h"
#include "zonepick/filters/filters_groups.h"
#include "zonepick/filters/filters_history.h"
#include "zonepick/filters/filters_numbers.h"
#include "zonepick/filters/grouptemplate.h"
#include "zonepick/lists/listtable.h"

#include <QDir>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

using namespace zonepick;
using namespace zonepick::filters;
using namespace zonepick::lists;
using namespace zonepick::filters;

using namespace benchsupport;

namespace {

constexpr int Runs = 5;

std::vector<HistoryDraw> realHistory() {
    std::vector<HistoryDraw> out;
    const auto& all = testing_support::realTwoZoneHistory();
    for (auto it = all.rbegin(); it != all.rend(); ++it) out.push_back({it->issue, it->numbers});
    return out;  // newest first
}

// The progress hook as the window's progress dialog uses it (without the
// dialog: it only counts).
long long hookCalls = 0;
const filters::Progress hook = [](long long, long long) {
    ++hookCalls;
    return true;
};

// What the window does after a command: the grid takes a copy of the list
// and shows its first rows (a page of the remaining bets, each with its numbers).
Spread firstPage(const lists::StoredList& stored) {
    long long sum = 0;
    const Spread s = measure(Runs, {}, [&] {
        const auto shown = stored.get()->copy();
        const auto v = betlist::BetList::View::ofRemaining();
        const long long rows = std::min<long long>(shown->rowCount(v), lists::PageSize);
        for (long long r = 0; r < rows; ++r) {
            const long long idx = shown->rowIdx(v, r);
            sum += (long long)shown->bet(idx) + shown->reason(idx).size();
        }
    });
    if (sum == 42) std::printf(" ");
    return s;
}

std::string kindName(NumberFilterKind kind) {
    return kind == NumberFilterKind::Conflict ? "conflict" : kind == NumberFilterKind::Companion ? "companion" : "keep";
}

struct Command {
    std::string name;
    std::function<RunResult(lists::StoredList&)> run;
};

std::vector<Command> commands(const std::vector<HistoryDraw>& draws, bool history) {
    std::vector<Command> out;
    for (auto kind : {NumberFilterKind::Conflict, NumberFilterKind::Companion, NumberFilterKind::Keep})
        out.push_back({"number filter, " + kindName(kind) + " 12 5", [kind](lists::StoredList& l) {
                           return runNumberFilter(l, kind, {12, 5}, hook);
                       }});
    for (bool keep : {false, true})
        for (Zone zone : {Zone::Front, Zone::Back, Zone::Whole}) {
            GroupFilterSpec g;
            g.kind = keep ? GroupFilterKind::Keep : GroupFilterKind::Conflict;
            g.zone = zone;
            g.numbers = {4, 9, 20, 31};
            g.groupSize = 2;
            g.bankers = zone == Zone::Back ? std::vector<int>{} : std::vector<int>{9};
            out.push_back({std::string(keep ? "keep" : "conflict") + " groups, zone " + std::to_string(int(zone)),
                           [g](lists::StoredList& l) { return runGroupFilter(l, g, hook); }});
        }
    out.push_back(
        {"group template same numbers", [](lists::StoredList& l) { return runTemplateSameNumbers(l, hook); }});
    if (history)
        for (int level = 1; level <= 3; ++level)
            for (Zone zone : {Zone::Front, Zone::Back, Zone::Whole})
                out.push_back({"history level " + std::to_string(level) + " zone " + std::to_string(int(zone)) + ", " +
                                   std::to_string(draws.size()) + " draws",
                               [&draws, level, zone](lists::StoredList& l) {
                                   return runHistoryFilter(l, HistoryLevel(level), zone, draws, (long long)draws.size(),
                                                           hook);
                               }});
    return out;
}

void engine(const char* label, const std::vector<int>& front, const std::vector<int>& back, bool whole,
            const std::vector<HistoryDraw>& draws) {
    std::printf("\n%s: the window's commands on the engine (%d threads)\n", label, betlist::threadCount());
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("filnum.mdb"));
    plat::Database::create(path);
    auto stored = lists::openList(path, QStringLiteral("zuhe"));
    const auto built = stored->build(lists::generatedSource(front, int(front.size()), back, int(back.size())), hook);
    if (!built.ok()) {
        std::printf("  build failed: %s\n", qPrintable(built.error));
        ++failures;
        return;
    }
    const long long n = stored->size();
    std::printf("  %lld bets\n", n);
    // The group template: every 23rd bet of the list and as many it does not hold.
    std::vector<Bet> templ;
    for (long long i = 23; i <= n; i += 23) {
        templ.push_back(lists::unpack(stored->get()->bet(i)));
        Bet other = lists::unpack(stored->get()->bet(i - 22));
        other[0] += 1;
        templ.push_back(other);
    }
    groupTemplateOf(*stored)->build(lists::betsSource(templ));
    // The slowest by median.
    const auto worse = [](Spread& worst, const Spread& s) {
        if (worst.runs == 0 || s.median > worst.median) worst = s;
    };
    Spread worstPage = firstPage(*stored);
    Spread worstHistory;
    for (const Command& c : commands(draws, true)) {
        // A failed run's result is the one told; every run removes as many.
        RunResult r, failed;
        bool failedOnce = false;
        long long removed = -1;
        bool sameRemoved = true;
        const Spread s = measure(
            Runs, [&] { stored->resetAll(); },
            [&] {
                r = c.run(*stored);
                if (!r.ok() && !failedOnce) failed = r, failedOnce = true;
                if (removed >= 0 && r.removed != removed) sameRemoved = false;
                removed = r.removed;
            });
        if (failedOnce) r = failed;
        check(c.name + ": every run removes as many", failedOnce || sameRemoved);
        if (!r.ok()) {
            std::printf("  %s failed: %s\n", c.name.c_str(), qPrintable(r.error));
            ++failures;
            continue;
        }
        char share[32];
        std::snprintf(share, sizeof share, " (removes %4.1f%%)", 100.0 * double(r.removed) / double(n));
        if (c.name.rfind("history", 0) == 0) {
            within(c.name + share, s, whole ? 2.0 : 0);
            worse(worstHistory, s);
        } else {
            rate(c.name + share, n, s, whole ? 20 : 0);
        }
        worse(worstPage, firstPage(*stored));
    }
    // The window's flag commands in turn after a filter that removed a part;
    // each run replays the commands before it from the reset list.
    const auto filtered = [&] {
        stored->resetAll();
        runNumberFilter(*stored, NumberFilterKind::Companion, {12, 5});
    };
    const std::vector<std::pair<const char*, std::function<void()>>> flagCommands = {
        {"invert all", [&] { stored->invertAll(); }},
        {"invert the last filter", [&] { stored->invertLast(); }},
        {"undo the last filter", [&] { stored->undoLastFilter(); }},
        {"reset all", [&] { stored->resetAll(); }},
        {"exclude one bet by hand", [&] { stored->toggleManual(n / 2); }},
    };
    for (size_t c = 0; c < flagCommands.size(); ++c) {
        const Spread s = measure(
            Runs,
            [&] {
                filtered();
                for (size_t before = 0; before < c; ++before) flagCommands[before].second();
            },
            flagCommands[c].second);
        within(flagCommands[c].first, s, whole ? 0.3 : 0);
        worse(worstPage, firstPage(*stored));
    }
    // The add of the remaining bets to the group template (a build of the
    // template), each run onto the template as it was built above.
    bool addedEvery = true;
    const Spread ta = measure(
        Runs,
        [&] {
            groupTemplateOf(*stored)->build(lists::betsSource(templ));
            filtered();
        },
        [&] { addedEvery = addToGroupTemplate(*stored, hook).ok() && addedEvery; });
    if (!addedEvery) ++failures;
    rate("add the remaining bets to the group template", n, ta, 0);
    within("first page after any command (worst)", worstPage, 0.05);
    if (whole) within("history filters, the slowest level and zone", worstHistory, 2.0);
}

void sqlReference(const char* label, const std::vector<int>& front, const std::vector<int>& back,
                  const std::vector<HistoryDraw>& draws) {
    std::printf("\nreference, today's SQLite list table, %s\n", label);
    QTemporaryDir dir;
    auto db = plat::Database::create(QDir(dir.path()).filePath(QStringLiteral("filnum.mdb")));
    const QString t = QStringLiteral("zuhe");
    const auto b = sqlref::list::buildGenerated(*db, t, front, int(front.size()), back, int(back.size()));
    const long long n = b.count;
    // The template table the SQL filter reads.
    db->executeScript(
        QStringLiteral("CREATE TABLE zuheMoban AS SELECT * FROM zuhe WHERE 0;"
                       "INSERT INTO zuheMoban (idx, fig1, fig2, fig3, fig4, fig5, fig6, fig7)"
                       " SELECT idx, fig1, fig2, fig3, fig4, fig5, fig6, fig7 FROM zuhe WHERE idx % 23 = 0;"));
    auto fresh = [&] {
        db->execute(
            QStringLiteral("UPDATE zuhe SET unslt = 0, preunslt = 0, Fliter = NULL, canshu = NULL,"
                           " JSqihao = NULL WHERE unslt <> 0 OR preunslt <> 0 OR Fliter IS NOT NULL"
                           " OR canshu IS NOT NULL OR JSqihao IS NOT NULL"));
    };
    struct Run {
        std::string name;
        std::function<RunResult()> run;
    };
    std::vector<Run> runs;
    for (auto kind : {NumberFilterKind::Conflict, NumberFilterKind::Companion, NumberFilterKind::Keep})
        runs.push_back({"number filter, " + kindName(kind) + " 12 5", [&, kind] {
                            return sqlref::filters::runNumberFilter(*db, t, kind, {12, 5});
                        }});
    for (bool keep : {false, true}) {
        GroupFilterSpec g;
        g.kind = keep ? GroupFilterKind::Keep : GroupFilterKind::Conflict;
        g.numbers = {4, 9, 20, 31};
        g.groupSize = 2;
        g.bankers = {9};
        runs.push_back({std::string(keep ? "keep" : "conflict") + " groups, zone 1",
                        [&, g] { return sqlref::filters::runGroupFilter(*db, t, g); }});
    }
    runs.push_back({"group template same numbers", [&] { return sqlref::filters::runTemplateSameNumbers(*db, t); }});
    for (int level : {2, 3})
        runs.push_back({"history level " + std::to_string(level) + " zone 3", [&, level] {
                            return sqlref::filters::runHistoryFilter(*db, t, HistoryLevel(level), Zone::Whole, draws,
                                                                     (long long)draws.size());
                        }});
    for (const Run& r : runs) {
        const Spread s = measure(Runs, fresh, [&] { r.run(); });
        if (r.name.rfind("history", 0) == 0)
            within(r.name, s, 0);
        else
            rate(r.name, n, s, 0);
    }
}

}  // namespace

int main() {
    layout = {62, 12};  // longer labels than the other benches
    if (const char* t = std::getenv("BETLIST_THREADS")) betlist::setThreadCount(std::atoi(t));
    const std::vector<HistoryDraw> draws = realHistory();
    std::printf("list window filters; figures beside their goals (median of %d runs, %zu real draws)\n", Runs,
                draws.size());
    engine("20 + 6", kFront20, kBack6, false, draws);
    engine("35 + 12, the whole game", pool(35), pool(12), true, draws);
    sqlReference("20 + 6", kFront20, kBack6, draws);
    if (std::getenv("BENCH_SQL_FULL")) sqlReference("35 + 12", pool(35), pool(12), draws);
    return printVerdict();
}
