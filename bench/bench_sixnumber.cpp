// The six-number list over the whole front zone of 36 numbers (1,947,792
// bets), stored in a working database as the window keeps it: its build, each
// of the nineteen parameter filters, the integrated filter, the number and
// group filters and the three history filters over every draw of the real
// history, each one command of the stored list. Each figure beside its goal:
// every filter >= 20 M bets/s, the history filters under 0.5 s each. Each
// time is the median of five runs, each from the same list state.
#include "bench/benchsupport.h"
#include "common/betlist/betlist.h"
#include "common/betlist/generate.h"
#include "common/platform/db.h"
#include "tests/support/real_history.h"
#include "zonepick/lists/sixnumber.h"

#include <QDir>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace zonepick::lists::six;
using namespace benchsupport;

namespace {

void check(const betlist::CommandResult& r, const char* what) {
    if (!r.ok()) {
        std::printf("  %s failed: %s\n", what, r.error.toUtf8().constData());
        ++failures;
    }
}

constexpr int Runs = 5;

}  // namespace

int main() {
    if (const char* t = std::getenv("BETLIST_THREADS")) betlist::setThreadCount(std::atoi(t));
    // Each build goes into a fresh working database; the last one's list is the one filtered.
    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<plat::Database> db;
    const std::vector<int> all = pool(36);
    layout.label = 46;

    std::printf("six-number list of 36 front numbers; figures beside their goals (median of %d runs each)\n", Runs);
    betlist::BuildResult built;
    bool builtEvery = true;
    const Spread tb = measure(
        Runs,
        [&] {
            built = {};
            db.reset();
            dir = std::make_unique<QTemporaryDir>();
            db = plat::Database::create(QDir(dir->path()).filePath(QStringLiteral("filnum.mdb")));
        },
        [&] {
            built = betlist::build(ListName, shape(), bankerDragSource(all, 36, {}), db.get(), {}, false);
            builtEvery = builtEvery && built.ok();
        });
    if (!built.ok() || !builtEvery) {
        std::printf("build failed: %s\n", built.error.toUtf8().constData());
        return 1;
    }
    betlist::BetList& list = *built.list;
    const long long n = list.size();
    rate("build, stored", n, tb, 10);

    // A command timed from the reset list, its result checked on every run.
    const auto fromReset = [&](const char* what, const std::function<betlist::CommandResult()>& command) {
        return measure(
            Runs, [&] { check(list.resetAll(), "reset"); }, [&] { check(command(), what); });
    };

    const auto& real = testing_support::realTwoZoneHistory();
    SixContext ctx;
    ctx.Bitnum = 36;
    ctx.lastDraw.assign(real.back().numbers.begin(), real.back().numbers.begin() + 5);

    // Bounds in the middle of each member's values, so a run removes some.
    struct Bounds {
        double lo, hi;
    };
    const Bounds bounds[SixParamCount] = {{90, 130}, {3, 6},   {0, 1}, {2, 4},  {2, 4},   {2, 4},   {1, 3},
                                          {1, 3},    {2, 4},   {1, 8}, {5, 15}, {10, 20}, {15, 25}, {20, 30},
                                          {5, 12},   {20, 32}, {0, 1}, {5, 9},  {25, 36}};
    for (int k = 0; k < SixParamCount; ++k) {
        SixFilterSpec asked;
        asked.member = SixParam(k);
        asked.low = bounds[k].lo;
        asked.high = bounds[k].hi;
        asked.ctx = ctx;
        const char* what = sixParam(SixParam(k)).routine;
        rate(what, n, fromReset(what, [&] { return runSixParamFilter(list, asked); }), 20);
    }

    for (bool both : {true, false}) {
        SixIntegratedSpec asked;
        asked.ctx = ctx;
        asked.andOption = both;
        for (int k = 0; k < SixParamCount; ++k) {
            asked.ticked[size_t(k)] = true;
            asked.low[size_t(k)] = bounds[k].lo;
            asked.high[size_t(k)] = bounds[k].hi;
        }
        rate(both ? "integrated, 19 ticked, AND" : "integrated, 19 ticked, OR", n,
             fromReset("integrated", [&] { return runSixIntegrated(list, asked); }), 20);
    }

    const char* modes[] = {"number filter, conflict", "number filter, companion", "number filter, keep"};
    for (int mode = 0; mode < 3; ++mode)
        rate(modes[mode], n,
             fromReset(modes[mode],
                       [&] {
                           return runSixNumberFilter(list, NumberMode(mode), {3, 17, 29});
                       }),
             20);
    for (bool keep : {true, false})
        rate(keep ? "keep groups, 9 numbers by 3" : "conflict groups, 9 numbers by 3", n,
             fromReset("group",
                       [&] {
                           return runSixGroupFilter(list, keep, {2, 7, 11, 16, 20, 25, 29, 31, 35}, 3);
                       }),
             20);

    std::vector<std::array<int, 5>> latestFirst;
    for (auto it = real.rbegin(); it != real.rend(); ++it)
        latestFirst.push_back({it->numbers[0], it->numbers[1], it->numbers[2], it->numbers[3], it->numbers[4]});
    for (int k : {5, 4, 3}) {
        const Spread t = fromReset("history", [&] { return runSixHistoryFilter(list, k, latestFirst); });
        const std::string what =
            "history same " + std::to_string(k) + ", all " + std::to_string(latestFirst.size()) + " draws";
        // Their goal is the time; the rate is told beside it.
        within(what, t, 0.5);
        rate("  the same as a rate", n, t, 0);
    }

    // The flag commands in turn after the last history filter; each run
    // replays the commands before it from the reset list.
    const std::vector<std::pair<const char*, std::function<betlist::CommandResult()>>> flagCommands = {
        {"undo", [&] { return list.restoreUndoCopy(); }},
        {"invert all", [&] { return list.invertAll(QString()); }},
        {"invert last", [&] { return list.invertLast(QString()); }},
        {"reset", [&] { return list.resetAll(); }}};
    for (size_t c = 0; c < flagCommands.size(); ++c) {
        const char* what = flagCommands[c].first;  // captured below: no structured binding
        const auto& f = flagCommands[c].second;
        const Spread t = measure(
            Runs,
            [&] {
                check(list.resetAll(), "reset");
                check(runSixHistoryFilter(list, 3, latestFirst), "history");
                for (size_t before = 0; before < c; ++before)
                    check(flagCommands[before].second(), flagCommands[before].first);
            },
            [&] { check(f(), what); });
        rate(what, n, t, 20);
    }
    std::printf("  memory: %.1f bytes a bet\n", double(list.memoryBytes()) / double(n));

    return printVerdict();
}
