// The super filters of a list window over the 232,560-bet list of 20 front
// and 6 back picks, and the history same-number filter against the whole
// real history. Goals: >= 2 million bets a second for the number and group
// filters, the history filter under a second for this list.
#include "tests/support/real_history.h"
#include "common/platform/db.h"
#include "zonepick/combos/filters_groups.h"
#include "zonepick/combos/filters_history.h"
#include "zonepick/combos/filters_numbers.h"
#include "zonepick/combos/grouptemplate.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

using namespace plat;
using namespace zonepick::filters;

namespace {

const char* kZuhe =
    "CREATE TABLE zuhe (idx INTEGER PRIMARY KEY, fig1 INTEGER, fig2 INTEGER, fig3 INTEGER, fig4 INTEGER,"
    " fig5 INTEGER, fig6 INTEGER, fig7 INTEGER, canshu INTEGER, Numstring TEXT, NumstringHou TEXT,"
    " SKnum INTEGER, JSqihao INTEGER, Fliter TEXT, unslt INTEGER DEFAULT 0, preunslt INTEGER DEFAULT 0,"
    " tmpunslt INTEGER DEFAULT 0, Gpslt INTEGER DEFAULT 0, Errnum INTEGER DEFAULT 0)";

const std::vector<int> kFront = {1, 2, 4, 5, 7, 9, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30, 31, 33, 35};
const std::vector<int> kBack = {1, 3, 5, 7, 9, 12};

// One list for the whole run, rebuilt by no benchmark: each iteration starts
// from a fresh flag state restored outside the timing.
struct ListFixture {
    QTemporaryDir dir;
    std::unique_ptr<Database> db;
    long long bets = 0;

    ListFixture() {
        db = Database::create(QDir(dir.path()).filePath(QStringLiteral("filnum.mdb")));
        db->executeScript(QString::fromLatin1(kZuhe));
        Transaction tx(*db);
        Statement ins(*db, QStringLiteral("INSERT INTO zuhe (idx, fig1, fig2, fig3, fig4, fig5, fig6, fig7)"
                                          " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)"));
        const int P = int(kFront.size()), H = int(kBack.size());
        for (int a = 0; a < P; ++a)
            for (int b = a + 1; b < P; ++b)
                for (int c = b + 1; c < P; ++c)
                    for (int d = c + 1; d < P; ++d)
                        for (int e = d + 1; e < P; ++e)
                            for (int x = 0; x < H; ++x)
                                for (int y = x + 1; y < H; ++y) {
                                    ins.bindInt(1, ++bets);
                                    const int v[7] = {kFront[a], kFront[b], kFront[c], kFront[d],
                                                      kFront[e], kBack[x], kBack[y]};
                                    for (int i = 0; i < 7; ++i) ins.bindInt(i + 2, v[i]);
                                    ins.exec();
                                }
        tx.commit();
        // The template of the same-number filter: every 23rd bet of the list
        // plus bets the list does not hold.
        db->executeScript(QStringLiteral(
            "CREATE TABLE zuheMoban (idx INTEGER PRIMARY KEY, fig1 INTEGER, fig2 INTEGER, fig3 INTEGER,"
            " fig4 INTEGER, fig5 INTEGER, fig6 INTEGER, fig7 INTEGER, canshu INTEGER, Numstring TEXT,"
            " NumstringHou TEXT, SKnum INTEGER, JSqihao INTEGER, Fliter TEXT, unslt INTEGER DEFAULT 0,"
            " preunslt INTEGER DEFAULT 0, tmpunslt INTEGER DEFAULT 0, Gpslt INTEGER DEFAULT 0,"
            " Errnum INTEGER);"
            "INSERT INTO zuheMoban (fig1, fig2, fig3, fig4, fig5, fig6, fig7)"
            " SELECT fig1, fig2, fig3, fig4, fig5, fig6, fig7 FROM zuhe WHERE idx % 23 = 0;"
            "INSERT INTO zuheMoban (fig1, fig2, fig3, fig4, fig5, fig6, fig7)"
            " SELECT fig1 + 1, fig2, fig3, fig4, fig5, fig6, fig7 FROM zuhe WHERE idx % 23 = 1;"));
    }

    // Every bet remaining, as after a fresh build.
    void resetFlags() {
        db->execute(QStringLiteral("UPDATE zuhe SET unslt = 0, preunslt = 0, Fliter = NULL, canshu = NULL,"
                                   " JSqihao = NULL WHERE unslt <> 0 OR preunslt <> 0 OR Fliter IS NOT NULL"
                                   " OR canshu IS NOT NULL OR JSqihao IS NOT NULL"));
    }
};

ListFixture& list() {
    static ListFixture f;
    return f;
}

std::vector<HistoryDraw> realHistory() {
    std::vector<HistoryDraw> out;
    const auto& all = testing_support::realTwoZoneHistory();
    for (auto it = all.rbegin(); it != all.rend(); ++it) out.push_back({it->issue, it->numbers});
    return out;  // newest first
}

template <typename Run>
void runFilter(benchmark::State& state, Run&& run) {
    ListFixture& l = list();
    long long bets = 0, removed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        l.resetFlags();
        state.ResumeTiming();
        const RunResult r = run(*l.db);
        if (!r.ok()) {
            state.SkipWithError(r.error.toStdString().c_str());
            return;
        }
        bets += l.bets;
        removed = r.removed;
    }
    state.counters["bets_per_s"] = benchmark::Counter(double(bets), benchmark::Counter::kIsRate);
    state.counters["removed"] = double(removed);
}

// range(0): 0 conflict, 1 companion, 2 keep; numbers 5 and 12.
void BM_NumberFilter(benchmark::State& state) {
    const auto kind = NumberFilterKind(state.range(0));
    runFilter(state, [&](Database& db) { return runNumberFilter(db, QStringLiteral("zuhe"), kind, {12, 5}); });
}
BENCHMARK(BM_NumberFilter)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->Iterations(5);

// range(0): 0 conflict, 1 keep; range(1): zone. Four numbers, k = 2, one banker.
void BM_GroupFilter(benchmark::State& state) {
    GroupFilterSpec groupFilter;
    groupFilter.kind = state.range(0) ? GroupFilterKind::Keep : GroupFilterKind::Conflict;
    groupFilter.zone = Zone(state.range(1));
    groupFilter.numbers = {4, 9, 20, 31};
    groupFilter.groupSize = 2;
    groupFilter.bankers = groupFilter.zone == Zone::Back ? std::vector<int>{} : std::vector<int>{9};
    runFilter(state, [&](Database& db) { return runGroupFilter(db, QStringLiteral("zuhe"), groupFilter); });
}
BENCHMARK(BM_GroupFilter)
    ->ArgsProduct({{0, 1}, {1, 2, 3}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

void BM_TemplateSameNumbers(benchmark::State& state) {
    runFilter(state, [](Database& db) { return runTemplateSameNumbers(db, QStringLiteral("zuhe")); });
}
BENCHMARK(BM_TemplateSameNumbers)->Unit(benchmark::kMillisecond)->Iterations(5);

// range(0): level; range(1): zone; every draw of the real history.
void BM_HistoryFilter(benchmark::State& state) {
    static const std::vector<HistoryDraw> draws = realHistory();
    if (draws.empty()) {
        state.SkipWithError("history file missing");
        return;
    }
    const auto level = HistoryLevel(state.range(0));
    const auto zone = Zone(state.range(1));
    runFilter(state, [&](Database& db) {
        return runHistoryFilter(db, QStringLiteral("zuhe"), level, zone, draws, long(draws.size()));
    });
    state.counters["draws"] = double(draws.size());
}
BENCHMARK(BM_HistoryFilter)
    ->Args({2, 1})
    ->Args({3, 1})
    ->Args({2, 2})
    ->Args({1, 3})
    ->Args({3, 3})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// The matching alone, without the database: what the history run costs in C++.
void BM_HistoryMatcherOnly(benchmark::State& state) {
    static const std::vector<HistoryDraw> draws = realHistory();
    const HistoryMatcher m(draws, Zone(state.range(0)));
    std::vector<Numbers7> bets;
    for (const auto& r : list().db->rows(QStringLiteral("SELECT fig1, fig2, fig3, fig4, fig5, fig6, fig7 FROM zuhe"))) {
        Numbers7 b{};
        for (int c = 0; c < 7; ++c) b[size_t(c)] = r[c].toInt();
        bets.push_back(b);
    }
    long long n = 0, sum = 0;
    for (auto _ : state) {
        for (const auto& b : bets) sum += m.match(b).count;
        n += long(bets.size());
    }
    benchmark::DoNotOptimize(sum);
    state.counters["bets_per_s"] = benchmark::Counter(double(n), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_HistoryMatcherOnly)->DenseRange(1, 3)->Unit(benchmark::kMillisecond)->Iterations(3);

// The ceiling: a bare UPDATE that excludes range(0) percent of the bets with
// a reason, no function, no undo copy. A filter that excludes that share
// cannot beat it; compare the filters' figures with the row of their share.
void BM_BareUpdateCeiling(benchmark::State& state) {
    const QString sql = QStringLiteral("UPDATE zuhe SET unslt = 1, Fliter = ?1 WHERE idx % 100 < ?2");
    runFilter(state, [&](Database& db) {
        RunResult r;
        Transaction tx(db);
        r.removed = db.execute(sql, {QStringLiteral("保留号包含过滤胆  4 9 20 31  2个一组"),
                                     (long long)state.range(0)});
        tx.commit();
        r.outcome = RunResult::Done;
        return r;
    });
}
BENCHMARK(BM_BareUpdateCeiling)->Arg(0)->Arg(20)->Arg(50)->Arg(80)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_TemplateAdd(benchmark::State& state) {
    ListFixture& l = list();
    long long bets = 0;
    for (auto _ : state) {
        state.PauseTiming();
        l.resetFlags();
        l.db->execute(QStringLiteral("DELETE FROM zuheMoban WHERE idx > 20000"));
        state.ResumeTiming();
        const auto r = addToGroupTemplate(*l.db, QStringLiteral("zuhe"));
        if (!r.ok()) {
            state.SkipWithError(r.error.toStdString().c_str());
            return;
        }
        bets += l.bets;
    }
    state.counters["bets_per_s"] = benchmark::Counter(double(bets), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TemplateAdd)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

BENCHMARK_MAIN();
