// List build as the list window runs it: the bets of the picks generated and
// stored as the window's list in the working database (the bet-list engine),
// with a progress hook as the window passes one; then the first page the
// window shows. Bets read from a text file take the same road with given
// bets. Over the 20 + 6 list (232,560 bets) and the whole 35 + 12 game
// (21,425,712 bets), each figure beside its goal:
//   build including storing >= 10 M bets/s; the first page <= 50 ms;
//   reopening the stored list (the next session) <= 1.5 s for the whole game.
// Today's SQLite list table is built beside it as the reference: the list
// code's INSERT ... SELECT inside SQLite, its row-at-a-time path, and the
// ceiling of a bare prepared insert of the same rows (BENCH_SQL_FULL=1 also
// on the whole game).
#include "bench/benchsupport.h"
#include "bench/sqlref/sqllist.h"
#include "common/betlist/betlist.h"
#include "common/betlist/store.h"
#include "common/platform/db.h"
#include "zonepick/lists/listtable.h"

#include <QDir>
#include <QTemporaryDir>
#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

using namespace zonepick;

using namespace benchsupport;

namespace {

long long hookCalls = 0;
const list::Progress hook = [](long long, long long) {
    ++hookCalls;
    return true;
};

double firstPage(const list::StoredList& stored) {
    long long sum = 0;
    const double s = seconds([&] {
        const auto shown = stored.get()->copy();
        const auto v = betlist::BetList::View::ofPage(1);
        const long long rows = shown->rowCount(v);
        for (long long r = 0; r < rows; ++r) sum += (long long)shown->bet(shown->rowIdx(v, r));
    });
    if (sum == 42) std::printf(" ");
    return s;
}

void engine(const char* label, int P, int H, bool whole) {
    std::printf("\n%s: the window's build on the engine (%d threads)\n", label, betlist::threadCount());
    const long long n = list::betCount(P, H);
    {
        TempDb t;
        auto stored = list::openList(t.path, QStringLiteral("zuhe"));
        betlist::BuildResult r;
        const double s = seconds([&] { r = stored->build(list::generatedSource(pool(P), P, pool(H), H), hook); });
        if (!r.ok() || r.count != n) {
            std::printf("  build failed: %s\n", qPrintable(r.error));
            ++failures;
            return;
        }
        line("generated list, build including storing", double(n) / s / 1e6, "M bets/s", ">= 10 M/s", n / s >= 10e6);
        const double p = firstPage(*stored);
        line("first page after the build", p, "s", "<= 0.05 s", p <= 0.05);
        // The next session reads it back.
        stored.reset();
        auto again = list::openList(t.path, QStringLiteral("zuhe"));
        list::StoredList::State state{};
        const double o = seconds([&] { state = again->open(hook); });
        if (state != list::StoredList::State::Present || again->size() != n) ++failures;
        line("reopen the stored list", o, "s", whole ? "<= 1.5 s" : "", o <= 1.5);
        // The window's list is built anew over the stored one.
        const double s2 = seconds([&] { r = again->build(list::generatedSource(pool(P), P, pool(H), H), hook); });
        line("generated list built again over the stored one", double(n) / s2 / 1e6, "M bets/s", ">= 10 M/s",
             n / s2 >= 10e6);
    }
    {
        // Bets of a text file: given bets, in their order.
        std::vector<Bet> bets;
        bets.reserve(size_t(n));
        list::forEachBet(pool(P), P, pool(H), H, [&](long long, const Bet& b) {
            bets.push_back(b);
            return true;
        });
        TempDb t;
        auto stored = list::openList(t.path, QStringLiteral("zuheRead"));
        betlist::BuildResult r;
        const double s = seconds([&] { r = stored->build(list::betsSource(bets), hook); });
        line("given bets (a text file's), build including storing", double(n) / s / 1e6, "M bets/s", ">= 10 M/s",
             r.ok() && n / s >= 10e6);
    }
}

// The ceiling of the SQL reference: raw prepared insert, one transaction, nothing else.
long long bareInsert(plat::Database& db, int P, int H) {
    db.executeScript(QStringLiteral("BEGIN"));
    db.executeScript(sqlref::list::createSql(QStringLiteral("zuhe")));
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db.handle(),
                       "INSERT INTO zuhe (idx, fig1, fig2, fig3, fig4, fig5, fig6, fig7) "
                       "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)",
                       -1, &st, nullptr);
    long long n = 0;
    list::forEachBet(pool(P), P, pool(H), H, [&](long long, const Bet& b) {
        sqlite3_bind_int64(st, 1, ++n);
        for (int i = 0; i < 7; ++i) sqlite3_bind_int(st, i + 2, b[size_t(i)]);
        sqlite3_step(st);
        sqlite3_reset(st);
        return true;
    });
    sqlite3_finalize(st);
    db.executeScript(QStringLiteral("COMMIT"));
    return n;
}

void sqlReference(const char* label, int P, int H) {
    std::printf("\nreference, today's SQLite list table, %s\n", label);
    const long long n = list::betCount(P, H);
    {
        TempDb t;
        auto db = plat::Database::open(t.path);
        const double s = seconds([&] { bareInsert(*db, P, H); });
        line("bare prepared insert (the ceiling of the SQL table)", double(n) / s / 1e6, "M bets/s", "", true);
    }
    {
        TempDb t;
        auto db = plat::Database::open(t.path);
        const double s = seconds([&] {
            sqlref::list::buildGenerated(*db, QStringLiteral("zuhe"), pool(P), P, pool(H), H, hook);
        });
        line("generated list inside SQLite", double(n) / s / 1e6, "M bets/s", "", true);
    }
    {
        TempDb t;
        auto db = plat::Database::open(t.path);
        const double s = seconds([&] {
            sqlref::list::buildList(
                *db, QStringLiteral("zuhe"),
                [&](const std::function<bool(const Bet&)>& put) {
                    list::forEachBet(pool(P), P, pool(H), H, [&](long long, const Bet& b) { return put(b); });
                },
                n, hook);
        });
        line("row-at-a-time path", double(n) / s / 1e6, "M bets/s", "", true);
    }
}

}  // namespace

int main() {
    if (const char* t = std::getenv("BETLIST_THREADS")) betlist::setThreadCount(std::atoi(t));
    std::printf("list build; figures beside their goals (one run)\n");
    engine("20 + 6", 20, 6, false);
    engine("35 + 12, the whole game", 35, 12, true);
    sqlReference("20 + 6", 20, 6);
    if (std::getenv("BENCH_SQL_FULL")) sqlReference("35 + 12", 35, 12);
    return printVerdict();
}
