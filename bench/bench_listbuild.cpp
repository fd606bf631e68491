// List build: bets appended per second into `zuhe` by the list code, against
// the ceiling of a bare prepared-statement insert of the same rows into a table
// of the same shape on the same kind of connection. The list code builds the
// generated list inside SQLite (INSERT ... SELECT over the pools); the
// row-at-a-time path it uses for given bets is measured beside it. Prints the ratio per list
// size at the end; goals: >= 0.8 of the ceiling and >= 1 million bets/s.
#include "common/platform/db.h"
#include "zonepick/combos/listtable.h"

#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

using namespace plat;

namespace {

std::vector<int> pool(int n) {
    std::vector<int> v;
    for (int i = 1; i <= n; ++i) v.push_back(i);
    return v;
}

// A fresh working database opened as the program opens filnum.mdb.
struct TempDb {
    QTemporaryDir dir;
    std::unique_ptr<Database> db;
    TempDb() {
        const QString path = QDir(dir.path()).filePath(QStringLiteral("filnum.mdb"));
        Database::create(path);
        db = Database::open(path);
    }
};

// The ceiling: raw prepared insert, one transaction, nothing else.
long long bareInsert(Database& db, int P, int H) {
    db.executeScript(QStringLiteral("BEGIN"));
    db.executeScript(zonepick::list::createSql(QStringLiteral("zuhe")));
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db.handle(),
                       "INSERT INTO zuhe (idx, fig1, fig2, fig3, fig4, fig5, fig6, fig7) "
                       "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)",
                       -1, &st, nullptr);
    const auto front = pool(P), back = pool(H);
    long long n = 0;
    for (int i1 = 0; i1 < P; ++i1)
        for (int i2 = i1 + 1; i2 < P; ++i2)
            for (int i3 = i2 + 1; i3 < P; ++i3)
                for (int i4 = i3 + 1; i4 < P; ++i4)
                    for (int i5 = i4 + 1; i5 < P; ++i5)
                        for (int j1 = 0; j1 < H; ++j1)
                            for (int j2 = j1 + 1; j2 < H; ++j2) {
                                sqlite3_bind_int64(st, 1, ++n);
                                sqlite3_bind_int(st, 2, front[size_t(i1)]);
                                sqlite3_bind_int(st, 3, front[size_t(i2)]);
                                sqlite3_bind_int(st, 4, front[size_t(i3)]);
                                sqlite3_bind_int(st, 5, front[size_t(i4)]);
                                sqlite3_bind_int(st, 6, front[size_t(i5)]);
                                sqlite3_bind_int(st, 7, back[size_t(j1)]);
                                sqlite3_bind_int(st, 8, back[size_t(j2)]);
                                sqlite3_step(st);
                                sqlite3_reset(st);
                            }
    sqlite3_finalize(st);
    db.executeScript(QStringLiteral("COMMIT"));
    return n;
}

void BM_Ceiling(benchmark::State& state) {
    const int P = int(state.range(0)), H = int(state.range(1));
    long long total = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto t = std::make_unique<TempDb>();
        state.ResumeTiming();
        total += bareInsert(*t->db, P, H);
        state.PauseTiming();
        t.reset();
        state.ResumeTiming();
    }
    state.counters["bets_per_s"] = benchmark::Counter(double(total), benchmark::Counter::kIsRate);
}

// The list code, with a progress callback as the window passes one.
void BM_ListBuild(benchmark::State& state) {
    const int P = int(state.range(0)), H = int(state.range(1));
    long long total = 0;
    long long calls = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto t = std::make_unique<TempDb>();
        state.ResumeTiming();
        auto r = zonepick::list::buildGenerated(*t->db, QStringLiteral("zuhe"), pool(P), P, pool(H), H,
                                                [&](long long, long long) {
                                                    ++calls;
                                                    return true;
                                                });
        if (r.outcome != zonepick::list::BuildResult::Built) state.SkipWithError(r.error.toStdString().c_str());
        total += r.count;
        state.PauseTiming();
        t.reset();
        state.ResumeTiming();
    }
    benchmark::DoNotOptimize(calls);
    state.counters["bets_per_s"] = benchmark::Counter(double(total), benchmark::Counter::kIsRate);
}

// The row-at-a-time path (bets generated in C++, one reused statement).
void BM_ListBuildAppend(benchmark::State& state) {
    const int P = int(state.range(0)), H = int(state.range(1));
    long long total = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto t = std::make_unique<TempDb>();
        const auto front = pool(P), back = pool(H);
        state.ResumeTiming();
        auto r = zonepick::list::buildList(
            *t->db, QStringLiteral("zuhe"),
            [&](const std::function<bool(const zonepick::Bet&)>& put) {
                zonepick::list::forEachBet(front, P, back, H, [&](long long, const zonepick::Bet& b) { return put(b); });
            },
            zonepick::list::betCount(P, H), [](long long, long long) { return true; });
        total += r.count;
        state.PauseTiming();
        t.reset();
        state.ResumeTiming();
    }
    state.counters["bets_per_s"] = benchmark::Counter(double(total), benchmark::Counter::kIsRate);
}

BENCHMARK(BM_Ceiling)->Args({20, 6})->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_ListBuild)->Args({20, 6})->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_ListBuildAppend)->Args({20, 6})->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_Ceiling)->Args({35, 12})->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_ListBuild)->Args({35, 12})->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_ListBuildAppend)->Args({35, 12})->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// Keeps each run's rate so the ratios can be printed after the table.
class RateReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            auto it = r.counters.find("bets_per_s");
            if (it != r.counters.end()) rates[r.benchmark_name()] = it->second.value;
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> rates;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RateReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nlist build against the bare insert (goal >= 0.80 and >= 1e6 bets/s):\n");
    for (const char* args : {"20/6", "35/12"}) {
        double ceiling = 0, build = 0, append = 0;
        for (const auto& [name, rate] : reporter.rates) {
            if (name.find(args) == std::string::npos) continue;
            if (name.rfind("BM_Ceiling", 0) == 0) ceiling = rate;
            if (name.rfind("BM_ListBuild/", 0) == 0) build = rate;
            if (name.rfind("BM_ListBuildAppend", 0) == 0) append = rate;
        }
        if (ceiling > 0 && build > 0)
            std::printf("  %-6s picks: %12.0f bets/s, ceiling %12.0f bets/s, ratio %.2f%s\n", args, build,
                        ceiling, build / ceiling,
                        (build / ceiling >= 0.8 && build >= 1e6) ? "" : "  (below goal)");
        if (ceiling > 0 && append > 0)
            std::printf("  %-6s picks, row-at-a-time path: %12.0f bets/s, ratio %.2f\n", args, append,
                        append / ceiling);
    }
    benchmark::Shutdown();
    return 0;
}
