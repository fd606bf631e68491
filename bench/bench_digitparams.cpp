// The parameter filters of the digit list window as the window runs them:
// each member pressed as RunFilter (one command of the stored list, the change
// stored in the working database) over every bet of 7 positions of 10 digits
// (10^7 bets), the bounds the middle half of the member's values so a run
// removes about half; one value-list run; and the parameter column of a grid
// page. Goals: every member >= 100
// M bets/s (the whole list within 0.1 s), the median of five runs; a page's
// parameter column within 5 ms. Every run's removals are checked against a
// plain count through the history's own computation of a draw.
//
// The integrated filter with every member ticked, one pass over the list:
// AND + keep and OR + exclude with the middle-half bounds, and the case in
// which every bet passes every member (no member's verdict cuts the tests
// of a bet short), each >= 100 M bets/s. The bounds from history: every
// period chooser filled over 4096 real draws, each mode within 50 ms.
#include "bench/benchsupport.h"
#include "common/betlist/listmodel.h"
#include "common/platform/apppaths.h"
#include "common/platform/db.h"
#include "common/platform/settings.h"
#include "common/shell/userlist.h"
#include "digitpick/filters/integrated.h"
#include "digitpick/filters/paramfilter.h"
#include "digitpick/history/import.h"
#include "digitpick/history/params.h"
#include "digitpick/lists/digitlist.h"
#include "digitpick/session/useraccount.h"
#include "digitpick/state/rangeboxes.h"
#include "tests/support/real_history.h"

#include <QTemporaryDir>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

using namespace digitpick;
using namespace digitpick::history;
using namespace digitpick::state;
using namespace digitpick::filters;
using namespace digitpick::state;
using namespace benchsupport;

namespace {

constexpr int kPositions = 7;

// The newest real draws as 7-digit draws (a sixth and seventh digit are the
// units of d1 + d2 and of d2 + d3): the last one and the omission after them.
DigitParamContext realContext() {
    const auto& all = testing_support::realDigitHistory();
    DigitParamContext c;
    c.positions = kPositions;
    const std::size_t from = all.size() > 4096 ? all.size() - 4096 : 0;
    Digits d{};
    for (std::size_t i = from; i < all.size(); ++i) {
        for (int p = 1; p <= 5; ++p) d[size_t(p)] = all[i].digits[size_t(p - 1)];
        d[6] = (d[1] + d[2]) % 10;
        d[7] = (d[2] + d[3]) % 10;
        advanceOmission(c.omission, d, kPositions);
    }
    c.last = d;
    return c;
}

// The value the history stores in the member's column, from its computation of a draw.
int historyValue(const DrawParams& x, DigitParam m, const Digits& d) {
    if (isPosition(m)) return d[size_t(positionOf(m))];
    const QString column = QLatin1String(digitParam(m).column);
    if (column.startsWith(QLatin1String("Div3"))) return x.Div3.at(size_t(column.right(1).toInt()));
    if (const auto* c = findParamColumn<std::int16_t>(column)) return x.*c->values;
    std::fprintf(stderr, "no stored value of %s\n", digitParam(m).routine);
    std::exit(1);
}

DigitParamRun specOf(DigitParam m, const betlist::BetList& list, const DigitParamContext& ctx) {
    DigitParamRun s;
    s.member = m;
    s.keep = true;
    s.ctx = ctx;
    std::vector<int> v;
    const long long step = std::max<long long>(1, list.size() / 4096);
    for (long long i = 1; i <= list.size(); i += step) v.push_back(digitParamValue(m, list.bet(i), ctx));
    std::sort(v.begin(), v.end());
    s.low = QString::number(v[v.size() / 4]);
    s.high = QString::number(v[v.size() * 3 / 4]);
    return s;
}

// Every period chooser over the newest 4096 real draws (chooser 20 fills
// every row), in either mode, checked against a plain count over the file.
bool boundsFromHistory() {
    QTemporaryDir dir, settings;
    if (!dir.isValid() || !settings.isValid()) return false;
    plat::setAppFolder(dir.path());
    plat::setShippedFolder(QStringLiteral(DIGITPICK_BUILD_DIR));
    plat::setSettingsRoot(settings.path());
    if (!common::makeUserFolder(dir.path(), QStringLiteral("u"), session::userProgram().createSet)) return false;
    const auto& all = testing_support::realDigitHistory();
    std::vector<TextDraw> draws;
    for (std::size_t i = all.size() - cap::MaxDraws; i < all.size(); ++i) {
        TextDraw d;
        d.issue = all[i].issue;
        for (int p = 1; p <= 5; ++p) d.digits[size_t(p)] = all[i].digits[size_t(p - 1)];
        draws.push_back(d);
    }
    auto st = std::make_unique<State>();
    st->shape.PositionCount = 5;
    {
        auto db = plat::Database::open(dir.filePath(QStringLiteral("u/u.mdb")));
        if (!replaceHistory(*st, *db, draws)) return false;
    }
    // A chooser a row and the one of every row, as the table numbers them.
    int choosers = AllRowsChooser + 1;
    for (const DigitParamInfo& p : digitParams()) choosers = std::max(choosers, p.combo + 1);
    std::printf("\nfilter bounds from history, %d choosers over %d draws\n", choosers, st->history.DrawCount);
    for (const bool mostProbable : {false, true}) {
        for (const int period : {0, 250}) {
            QString sumText;
            int sumLow = 0, sumHigh = 0;
            const Spread s = measure(9, {}, [&] {
                const int n = periodThreshold(st->history.DrawCount, period);
                for (int c = 0; c < choosers; ++c)
                    for (DigitParam m : rowsOfChooser(c)) {
                        const auto values = parameterValues(*st, QString::fromLatin1(digitParam(m).column), n);
                        if (!values) continue;
                        if (mostProbable) {
                            const QString t = valueCountsText(*values, 3);
                            if (m == DigitParam::Sum) sumText = t;
                        } else {
                            const ValueRange r = rangeOf(*values);
                            if (m == DigitParam::Sum) sumLow = r.min, sumHigh = r.max;
                        }
                    }
            });
            const std::string name = std::string(mostProbable ? "most probable" : "range") + ", " +
                                     (period ? "the last 250 draws" : "every draw");
            within(name, s, 0.050);
            // The digit sums straight from the file.
            std::map<int, int> counts;
            for (std::size_t i = period ? draws.size() - size_t(period) : 0; i < draws.size(); ++i) {
                int sum = 0;
                for (int p = 1; p <= 5; ++p) sum += draws[i].digits[size_t(p)];
                ++counts[sum];
            }
            if (mostProbable) {
                std::vector<std::pair<int, int>> ranked;
                for (int v = counts.begin()->first; v <= counts.rbegin()->first; ++v)
                    ranked.emplace_back(counts.count(v) ? -counts[v] : 0, v);
                std::sort(ranked.begin(), ranked.end());
                QString plainText = QStringLiteral(" ");
                for (size_t i = 0; i < 3 && i < ranked.size(); ++i)
                    plainText += QString::number(ranked[i].second) + " ";
                check(name, sumText == plainText,
                      "(sum row " + sumText.toStdString() + ", plain count " + plainText.toStdString() + ")");
            } else {
                check(name, sumLow == counts.begin()->first && sumHigh == counts.rbegin()->first);
            }
        }
    }
    return true;
}

}  // namespace

int main() {
    if (const char* t = std::getenv("BETLIST_THREADS")) betlist::setThreadCount(std::atoi(t));
    std::printf("digit parameter filters of the list window; figures beside their goals\n");
    std::printf("\n7 positions x 10 digits (%d threads)\n", betlist::threadCount());
    const TempDb db;
    auto stored = lists::openDigitList(db.path, lists::ListSource::Generated, kPositions);
    const std::vector<std::vector<int>> chosen(kPositions, std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
    const auto built = lists::buildFromDigits(*stored, chosen);
    if (!built.ok()) {
        std::printf("  build failed: %s\n", qPrintable(built.error));
        return 1;
    }
    const long long n = stored->size();
    std::printf("  %lld bets\n", n);
    const DigitParamContext ctx = realContext();
    const auto hook = [](long long, long long) { return true; };
    const int runs = 5;

    std::vector<DigitParamRun> specs;
    for (int k = 0; k < DigitParamCount; ++k) specs.push_back(specOf(DigitParam(k), *stored->get(), ctx));
    DigitParamRun list = specOf(DigitParam::Sum, *stored->get(), ctx);
    list.mostProbable = true;
    list.list = QStringLiteral(" 31 30 32 29 33 28 ");

    // The plain count: every bet through the history's computation of a draw.
    std::vector<long long> plain(size_t(DigitParamCount), 0);
    long long plainList = 0;
    long long plainAnyOutside = 0, plainAnyInside = 0;  // bets outside / inside at least one member's bounds
    {
        GameShape shape;
        shape.PositionCount = kPositions;
        const Digits last = *ctx.last;
        auto l = stored->get();
        for (long long i = 1; i <= n; ++i) {
            const Digits d = digitsOf(l->bet(i), kPositions);
            const DrawParams x = computeDraw(d, &last, ctx.omission, shape);
            bool outside = false, inside = false;
            for (int k = 0; k < DigitParamCount; ++k) {
                const int v = historyValue(x, DigitParam(k), d);
                const bool out = v < specs[size_t(k)].low.toInt() || v > specs[size_t(k)].high.toInt();
                plain[size_t(k)] += out;
                outside |= out;
                inside |= !out;
            }
            plainAnyOutside += outside;
            plainAnyInside += inside;
            plainList += x.Sumnum < 28 || x.Sumnum > 33;
        }
    }

    double slowest = 1e30;
    std::string slowestName;
    for (int k = 0; k < DigitParamCount; ++k) {
        const DigitParamRun& filter = specs[size_t(k)];
        betlist::CommandResult r;
        const Spread s = measure(
            runs, [&] { stored->resetAll(); }, [&] { r = runDigitParamFilter(*stored, filter, hook); });
        const char* routine = digitParam(filter.member).routine;
        if (!r.ok()) {
            std::printf("  %s failed: %s\n", routine, qPrintable(r.error));
            ++failures;
            continue;
        }
        char name[96];
        std::snprintf(name, sizeof name, "%s (removes %4.1f%%)", routine, 100.0 * double(r.removed) / double(n));
        rate(name, n, s, 100);
        check(name, r.removed == plain[size_t(k)],
              "(engine " + std::to_string(r.removed) + ", plain count " + std::to_string(plain[size_t(k)]) + ")");
        if (double(n) / s.median < slowest) slowest = double(n) / s.median, slowestName = name;
    }
    {
        betlist::CommandResult r;
        const Spread s = measure(
            runs, [&] { stored->resetAll(); }, [&] { r = runDigitParamFilter(*stored, list, hook); });
        if (!r.ok()) ++failures;
        rate("FilterSum value list", n, s, 100);
        check("FilterSum value list", r.removed == plainList,
              "(engine " + std::to_string(r.removed) + ", plain count " + std::to_string(plainList) + ")");
    }
    // The integrated filter, every member ticked.
    {
        FilterSettings all;
        for (int k = 0; k < DigitParamCount; ++k) {
            all.ticks[size_t(k)] = 1;
            all.low[size_t(k)] = specs[size_t(k)].low;
            all.high[size_t(k)] = specs[size_t(k)].high;
        }
        FilterSettings wide = all;
        for (int k = 0; k < DigitParamCount; ++k) {
            const auto [min, max] = valueRange(DigitParam(k), ctx);
            wide.low[size_t(k)] = QString::number(min);
            wide.high[size_t(k)] = QString::number(max);
        }
        wide.keep = false;  // AND + exclude: the bets that pass every member go
        FilterSettings orExclude = all;
        orExclude.andLogic = false;
        orExclude.keep = false;
        struct Case {
            std::string name;
            const FilterSettings* settings;
            long long plainRemoved;
        };
        const std::string every = "integrated, " + std::to_string(DigitParamCount) + " members, ";
        const Case cases[] = {
            {every + "AND + keep", &all, plainAnyOutside},
            {every + "OR + exclude", &orExclude, plainAnyInside},
            {every + "every bet passes all", &wide, n},
        };
        for (const Case& c : cases) {
            betlist::CommandResult r;
            const Spread s = measure(
                runs, [&] { stored->resetAll(); },
                [&] { r = runDigitIntegratedFilter(*stored, *c.settings, ctx, hook); });
            if (!r.ok()) {
                std::printf("  %s failed: %s\n", c.name.c_str(), qPrintable(r.error));
                ++failures;
                continue;
            }
            rate(c.name, n, s, 100);
            check(c.name, r.removed == c.plainRemoved,
                  "(engine " + std::to_string(r.removed) + ", plain count " + std::to_string(c.plainRemoved) + ")");
        }
    }
    if (!boundsFromHistory()) ++failures;
    // The parameter column of one grid page, after an AC run.
    stored->resetAll();
    runDigitParamFilter(*stored, specs[size_t(DigitParam::AcValue)], hook);
    {
        auto l = stored->get();
        betlist::ListModel model;
        long long sum = 0;
        // Binding the page and reading every value cell of it.
        const Spread s = measure(runs, {}, [&] {
            model.setList(l, betlist::BetList::View::ofPage(1), betlist::ListModel::Extra::Value);
            for (int r = 0; r < model.rowCount(); ++r) sum += model.value(r, kPositions + 1).toInt();
        });
        within("parameter column of a page of " + std::to_string(model.rowCount()) + " bets", s, 0.005);
        check("parameter column", model.rowCount() > 0 && sum > 0);
    }
    std::printf("  slowest: %s, %.1f M bets/s\n", slowestName.c_str(), slowest / 1e6);
    return printVerdict();
}
