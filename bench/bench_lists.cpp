// Heavy paths of the bet lists. Run with `make bench`; ratios between the
// cases are what matter, read in one run on one machine.
#include "common/platform/db.h"

#include <benchmark/benchmark.h>
#include <QDir>
#include <QTemporaryDir>

#include <array>
#include <vector>

using namespace plat;

namespace {

// Both inserts name only idx and the seven fig columns, so in the rows written here the columns
// with a default hold 0 and the others NULL.
const char* kZuhe =
    "CREATE TABLE zuhe (idx INTEGER PRIMARY KEY, fig1 INTEGER, fig2 INTEGER, fig3 INTEGER, fig4 INTEGER,"
    " fig5 INTEGER, fig6 INTEGER, fig7 INTEGER, canshu INTEGER, Numstring TEXT, NumstringHou TEXT,"
    " SKnum INTEGER, JSqihao INTEGER, Fliter TEXT, unslt INTEGER DEFAULT 0, preunslt INTEGER DEFAULT 0,"
    " tmpunslt INTEGER DEFAULT 0, Gpslt INTEGER DEFAULT 0, Errnum INTEGER DEFAULT 0)";

// Every bet of `front` front and `back` back picks, 5 + 2, in generation order.
template <typename F>
long long forEachBet(int front, int back, long long limit, F&& f) {
    std::array<int, 7> b{};
    long long n = 0;
    // Each inner loop starts one above the number before it, so picks ascend within a zone and no
    // bet comes twice. With front 20 and back 6 that is 15,504 fives times 15 pairs, 232,560 bets.
    for (int a1 = 1; a1 <= front; ++a1)
        for (int a2 = a1 + 1; a2 <= front; ++a2)
            for (int a3 = a2 + 1; a3 <= front; ++a3)
                for (int a4 = a3 + 1; a4 <= front; ++a4)
                    for (int a5 = a4 + 1; a5 <= front; ++a5)
                        for (int h1 = 1; h1 <= back; ++h1)
                            for (int h2 = h1 + 1; h2 <= back; ++h2) {
                                // Tested before the call, so a limit of 0 yields no bet, and the
                                // return leaves all seven loops at once with n equal to the calls
                                // made.
                                if (n >= limit) return n;
                                b = {a1, a2, a3, a4, a5, h1, h2};
                                f(++n, b);
                            }
    return n;
}

// The order of the members matters: they are destroyed in reverse, so the database is released
// before its folder is deleted.
struct TempDb {
    QTemporaryDir dir;
    std::unique_ptr<Database> db;
    TempDb() {
        db = Database::create(QDir(dir.path()).filePath("filnum.mdb"));
        db->executeScript(kZuhe);
    }
};

void insertRow(Statement& ins, long long idx, const std::array<int, 7>& b) {
    ins.bindInt(1, idx);
    // Parameters count from 1 and ?1 holds idx, so b[0] goes to ?2 and b[6] to ?8.
    for (int i = 0; i < 7; ++i) ins.bindInt(i + 2, b[size_t(i)]);
    ins.exec();
}

// One transaction, one prepared statement: how lists are built.
void BM_BulkInsert(benchmark::State& state) {
    const int front = int(state.range(0)), back = int(state.range(1));
    long long total = 0;
    for (auto _ : state) {
        // Creating the folder, the file and the table stays out of the measured time.
        state.PauseTiming();
        TempDb t;
        state.ResumeTiming();
        Transaction tx(*t.db);
        Statement ins(*t.db,
                      "INSERT INTO zuhe (idx, fig1, fig2, fig3, fig4, fig5, fig6, fig7) "
                      "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)");
        total += forEachBet(front, back, LLONG_MAX, [&](long long i, const auto& b) { insertRow(ins, i, b); });
        // The commit runs with the timer on, so its cost counts towards the rate.
        tx.commit();
    }
    // total sums over the iterations, and kIsRate divides it by the elapsed time: three runs of
    // 232,560 bets count as 697,680.
    state.counters["bets_per_s"] = benchmark::Counter(double(total), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_BulkInsert)->Args({20, 6})->Unit(benchmark::kMillisecond)->Iterations(3);

// The baseline: one autocommitted statement a row, as a naive port would do.
void BM_RowAtATimeAutocommit(benchmark::State& state) {
    const long long rows = state.range(0);
    long long total = 0;
    for (auto _ : state) {
        state.PauseTiming();
        TempDb t;
        state.ResumeTiming();
        // The limit cuts the same 20 + 6 order short: 58,140 bets start with 1, so the first
        // 20,000 all do.
        total += forEachBet(20, 6, rows, [&](long long i, const auto& b) {
            t.db->execute(
                "INSERT INTO zuhe (idx, fig1, fig2, fig3, fig4, fig5, fig6, fig7) "
                "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)",
                {i, b[0], b[1], b[2], b[3], b[4], b[5], b[6]});
        });
    }
    state.counters["bets_per_s"] = benchmark::Counter(double(total), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RowAtATimeAutocommit)->Arg(20000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
