// The digit list window's list as the window runs it: 5, 6 and 7 positions of
// ten digits each (10^5, 10^6 and 10^7 bets, the largest digit list) built
// from the chosen digits and stored in a working database, then, on the 10^7
// list, the list operations (each one stored command), any page and the
// first screen of the remainder after a filter as the grid model reads them.
// Each figure beside its goal:
//   build including storing >= 10 M bets/s; undo, reset and the inversions
//   <= 0.2 s; any page, and the first screen after a filter, < 50 ms;
//   memory a bet printed (the engine's count and the resident growth).
// Each time is the median of five runs, each from the same state.
// BETLIST_THREADS sets the threads (all by default).
#include "bench/benchsupport.h"
#include "common/betlist/betlist.h"
#include "common/betlist/listmodel.h"
#include "common/lists/listtable.h"
#include "common/platform/db.h"
#include "digitpick/lists/digitlist.h"

#include <QDir>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace common::lists;
using namespace digitpick::lists;

using namespace benchsupport;

namespace {

long long hookCalls = 0;
const common::Progress hook = [](long long, long long) {
    ++hookCalls;
    return true;
};

std::vector<std::vector<int>> tenDigits(int positions) {
    std::vector<int> all;
    for (int d = 0; d <= 9; ++d) all.push_back(d);
    return std::vector<std::vector<int>>(size_t(positions), all);
}

// A parameter filter as the window will run one: keeps the bets whose digit
// sum lies in 25..38, after the undo copy.
betlist::CommandResult sumFilter(StoredList& list) {
    const int places = list.get()->shape().places;
    betlist::Rule rule;
    rule.decide = betlist::perBet([places](betlist::Packed bet) {
        int sum = 0;
        for (int i = 0; i < places; ++i) sum += betlist::place(bet, i);
        return sum < 25 || sum > 38 ? 1 : 0;
    });
    rule.outcome = [](std::uint32_t) { return betlist::Outcome{}; };
    rule.text = [](std::uint32_t) { return QString(); };
    return list.run([&](betlist::BetList& l) { return l.run(rule, betlist::RunOptions{}); });
}

constexpr int kRuns = 5;

// What the grid does for one screen: the model bound to a view of a copy of
// the list, then the cells of `rows` rows from `first` read; median of five.
Spread screen(const StoredList& list, const betlist::BetList::View& view, bool last, int rows = 40) {
    long long sum = 0;
    const Spread s = measure(kRuns, {}, [&] {
        betlist::ListModel model;
        model.setList(list.get()->copy(), view);
        const int n = model.rowCount();
        const int first = last ? std::max(0, n - rows) : 0;
        for (int r = first; r < std::min(n, first + rows); ++r)
            for (int c = 0; c < model.columnCount(); ++c) sum += model.value(r, c).toLongLong();
    });
    if (sum == 42) std::printf(" ");
    return s;
}

// A screen's figure in milliseconds against the grid's 50 ms.
void screenLine(const std::string& what, const Spread& s) {
    line(what, s.median * 1e3, "ms", "< 50 ms", s.median < 0.05, &s, s.max * 1e3, s.min * 1e3);
}

void buildFigures(int positions, bool operations) {
    const auto chosen = tenDigits(positions);
    const long long n = betCount(chosen);
    std::printf("\n%d positions of ten digits, %lld bets (%d threads)\n", positions, n, betlist::threadCount());
    // Each build into a fresh working database; the memory is the first
    // build's, taken before the second drops it.
    std::unique_ptr<TempDb> t;
    std::shared_ptr<StoredList> list;
    betlist::BuildResult r;
    bool built = true;
    long long rss0 = 0;
    double enginePerBet = -1, residentPerBet = -1;
    auto takeMemory = [&] {
        if (!list || enginePerBet >= 0) return;
        enginePerBet = double(list->get()->memoryBytes()) / double(n);
        residentPerBet = double(residentBytes() - rss0) / double(n);
    };
    const Spread tb = measure(
        kRuns,
        [&] {
            takeMemory();
            list.reset();
            t = std::make_unique<TempDb>();
            if (enginePerBet < 0) rss0 = residentBytes();
            list = openDigitList(t->path, ListSource::Generated, positions);
        },
        [&] {
            r = buildFromDigits(*list, chosen, hook);
            built = built && r.ok() && r.count == n;
        });
    takeMemory();
    if (!built) {
        std::printf("  build failed: %s\n", qPrintable(r.error));
        ++failures;
        return;
    }
    rate("build from the chosen digits, including storing", n, tb, 10);
    line("memory a bet, the engine's count", enginePerBet, "B", "", true);
    line("memory a bet, resident growth", residentPerBet, "B", "", true);
    screenLine("first page after the build", screen(*list, betlist::BetList::View::ofPage(1), false));
    if (!operations) return;

    // The list operations, each one stored command, after a filter left
    // some bets removed and an undo copy; each run from the state the
    // commands before it leave, set again from every bet remaining.
    auto fromAll = [&](const std::vector<FlagOp>& before) {
        return [&list, before] {
            applyFlagOp(*list, FlagOp::Reset);
            sumFilter(*list);
            for (FlagOp op : before) applyFlagOp(*list, op);
        };
    };
    auto timed = [&](const char* what, const std::function<void()>& prepare,
                     const std::function<betlist::CommandResult()>& command) {
        betlist::CommandResult c;
        bool ok = true;
        const Spread s = measure(kRuns, prepare, [&] {
            c = command();
            ok = ok && c.ok();
        });
        check(what, ok, qPrintable(c.error));
        within(what, s, 0.2);
    };
    betlist::CommandResult f;
    bool filtered = true;
    const Spread tf = measure(
        kRuns, [&] { applyFlagOp(*list, FlagOp::Reset); },
        [&] {
            f = sumFilter(*list);
            filtered = filtered && f.ok();
        });
    check("a parameter filter (digit sum)", filtered, qPrintable(f.error));
    rate("a parameter filter (digit sum), for reference", n, tf, 0);
    std::printf("  (the filter leaves %lld of %lld bets)\n", list->remaining(), n);
    timed("undo (the flags of the undo copy)", fromAll({}), [&] { return applyFlagOp(*list, FlagOp::Undo); });
    timed("invert all", fromAll({}), [&] { return applyFlagOp(*list, FlagOp::InvertAll); });
    timed("invert the last change", fromAll({FlagOp::InvertAll}),
          [&] { return applyFlagOp(*list, FlagOp::InvertLast); });
    timed("reset every filter", fromAll({FlagOp::InvertAll, FlagOp::InvertLast}),
          [&] { return applyFlagOp(*list, FlagOp::Reset); });
    timed(
        "a bet removed by hand", [&] { applyFlagOp(*list, FlagOp::Reset); },
        [&] {
            list->toggleManual(n / 2);
            return list->lastResult();
        });

    // Pages and screens of the grid; a page's time is its median, the
    // figure the slowest page's.
    applyFlagOp(*list, FlagOp::Reset);
    sumFilter(*list);
    Spread worst;
    long long worstPage = 0;
    const long long pages = common::lastPage(n);
    for (long long pg : {1LL, 2LL, pages / 4, pages / 2, pages - 1, pages, pages + 1})
        for (bool last : {false, true}) {
            const Spread ps = screen(*list, betlist::BetList::View::ofPage(pg), last);
            if (ps.median > worst.median) worst = ps, worstPage = pg;
        }
    screenLine("any page after a filter (worst of 7, first and last screen)", worst);
    std::printf("  (the slowest was page %lld of %lld)\n", worstPage, pages);
    screenLine("first screen of the remainder after a filter",
               screen(*list, betlist::BetList::View::ofRemaining(), false));
    screenLine("last screen of the remainder after a filter",
               screen(*list, betlist::BetList::View::ofRemaining(), true));
    applyFlagOp(*list, FlagOp::InvertAll);
    screenLine("first screen of the remainder after invert all",
               screen(*list, betlist::BetList::View::ofRemaining(), false));

    // The next session reads the list back, each run a fresh handle on the file.
    list.reset();
    std::shared_ptr<StoredList> again;
    bool present = true;
    const Spread o = measure(
        kRuns,
        [&] {
            again.reset();
            again = openDigitList(t->path, ListSource::Recalled, positions);
        },
        [&] {
            const StoredList::State state = again->open(hook);
            present = present && state == StoredList::State::Present && again->size() == n;
        });
    check("reopen the stored list", present);
    within("reopen the stored list (the last list, next session)", o, 0);
}

}  // namespace

int main() {
    layout = {62, 10};  // longer labels than the other benches
    if (const char* t = std::getenv("BETLIST_THREADS")) betlist::setThreadCount(std::atoi(t));
    std::printf("digit list; figures beside their goals (medians of %d runs)\n", kRuns);
    buildFigures(5, false);
    buildFigures(6, false);
    buildFigures(7, true);
    return printVerdict();
}
