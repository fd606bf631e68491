// The digit list window's list as the window runs it: 5, 6 and 7 positions of
// ten digits each (10^5, 10^6 and 10^7 bets, the largest digit list) built
// from the chosen digits and stored in a working database, then, on the 10^7
// list, the list operations (each one stored command), any page and the
// first screen of the remainder after a filter as the grid model reads them.
// Each figure beside its goal:
//   build including storing >= 10 M bets/s; undo, reset and the inversions
//   <= 0.2 s; any page, and the first screen after a filter, < 50 ms;
//   memory a bet printed (the engine's count and the resident growth).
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
#include <string>
#include <vector>

using namespace digitpick::combos;

using namespace benchsupport;

namespace {

long long hookCalls = 0;
const common::list::Progress hook = [](long long, long long) {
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

// What the grid does for one screen: the model bound to a view of a copy of
// the list, then the cells of `rows` rows from `first` read.
double screen(const StoredList& list, const betlist::BetList::View& view, bool last, int rows = 40) {
    long long sum = 0;
    const double s = seconds([&] {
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

void buildFigures(int positions, bool operations) {
    const auto chosen = tenDigits(positions);
    const long long n = betCount(chosen);
    std::printf("\n%d positions of ten digits, %lld bets (%d threads)\n", positions, n, betlist::threadCount());
    TempDb t;
    const long long rss0 = residentBytes();
    auto list = openDigitList(t.path, ListSource::Generated, positions);
    betlist::BuildResult r;
    const double s = seconds([&] { r = buildFromDigits(*list, chosen, hook); });
    if (!r.ok() || r.count != n) {
        std::printf("  build failed: %s\n", qPrintable(r.error));
        ++failures;
        return;
    }
    line("build from the chosen digits, including storing", double(n) / s / 1e6, "M bets/s", ">= 10 M/s",
         n / s >= 10e6);
    line("memory a bet, the engine's count", double(list->get()->memoryBytes()) / double(n), "B", "", true);
    line("memory a bet, resident growth", double(residentBytes() - rss0) / double(n), "B", "", true);
    const double p1 = screen(*list, betlist::BetList::View::ofPage(1), false);
    line("first page after the build", p1 * 1e3, "ms", "< 50 ms", p1 < 0.05);
    if (!operations) return;

    // The list operations, each one stored command, after a filter left
    // some bets removed and an undo copy.
    auto timed = [&](const char* what, const std::function<betlist::CommandResult()>& command) {
        betlist::CommandResult c;
        const double t = seconds([&] { c = command(); });
        if (!c.ok()) {
            std::printf("  %s failed: %s\n", what, qPrintable(c.error));
            ++failures;
        }
        line(what, t, "s", "<= 0.2 s", t <= 0.2);
    };
    betlist::CommandResult f;
    const double tf = seconds([&] { f = sumFilter(*list); });
    line("a parameter filter (digit sum), for reference", double(n) / tf / 1e6, "M bets/s", "", f.ok());
    std::printf("  (the filter leaves %lld of %lld bets)\n", list->remaining(), n);
    timed("undo (the flags of the undo copy)", [&] { return applyFlagOp(*list, FlagOp::Undo); });
    sumFilter(*list);
    timed("invert all", [&] { return applyFlagOp(*list, FlagOp::InvertAll); });
    timed("invert the last change", [&] { return applyFlagOp(*list, FlagOp::InvertLast); });
    timed("reset every filter", [&] { return applyFlagOp(*list, FlagOp::Reset); });
    timed("a bet removed by hand", [&] {
        list->toggleManual(n / 2);
        return list->lastResult();
    });

    // Pages and screens of the grid.
    sumFilter(*list);
    double worst = 0;
    long long worstPage = 0;
    const long long pages = common::list::lastPage(n);
    for (long long pg : {1LL, 2LL, pages / 4, pages / 2, pages - 1, pages, pages + 1}) {
        const double ps = std::max(screen(*list, betlist::BetList::View::ofPage(pg), false),
                                   screen(*list, betlist::BetList::View::ofPage(pg), true));
        if (ps > worst) worst = ps, worstPage = pg;
    }
    line("any page after a filter (worst of 7, first and last screen)", worst * 1e3, "ms", "< 50 ms", worst < 0.05);
    std::printf("  (the slowest was page %lld of %lld)\n", worstPage, pages);
    const double rf = screen(*list, betlist::BetList::View::ofRemaining(), false);
    line("first screen of the remainder after a filter", rf * 1e3, "ms", "< 50 ms", rf < 0.05);
    const double rl = screen(*list, betlist::BetList::View::ofRemaining(), true);
    line("last screen of the remainder after a filter", rl * 1e3, "ms", "< 50 ms", rl < 0.05);
    applyFlagOp(*list, FlagOp::InvertAll);
    const double ri = screen(*list, betlist::BetList::View::ofRemaining(), false);
    line("first screen of the remainder after invert all", ri * 1e3, "ms", "< 50 ms", ri < 0.05);

    // The next session reads the list back.
    list.reset();
    auto again = openDigitList(t.path, ListSource::Recalled, positions);
    StoredList::State state{};
    const double o = seconds([&] { state = again->open(hook); });
    if (state != StoredList::State::Present || again->size() != n) ++failures;
    line("reopen the stored list (the last list, next session)", o, "s", "", true);
}

}  // namespace

int main() {
    layout = {62, 10};  // longer labels than the other benches
    if (const char* t = std::getenv("BETLIST_THREADS")) betlist::setThreadCount(std::atoi(t));
    std::printf("digit list; figures beside their goals (one run)\n");
    buildFigures(5, false);
    buildFigures(6, false);
    buildFigures(7, true);
    return printVerdict();
}
