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
// on the whole game). Each time is the median of five runs, each from the
// same state: a build into a fresh database, a reopen or a build again over
// the same stored list.
#include "bench/benchsupport.h"
#include "bench/benchzonelists.h"
#include "bench/sqlref/sqllist.h"
#include "common/betlist/betlist.h"
#include "common/betlist/store.h"
#include "common/platform/db.h"
#include "zonepick/lists/listtable.h"

#include <sqlite3.h>
#include <QDir>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace zonepick;
using namespace zonepick::lists;

using namespace benchsupport;

namespace {

constexpr int Runs = 5;

long long hookCalls = 0;
const lists::Progress hook = [](long long, long long) {
    ++hookCalls;
    return true;
};

Spread firstPage(const lists::StoredList& stored) {
    long long sum = 0;
    const Spread s = measure(Runs, {}, [&] {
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
    const long long n = lists::betCount(P, H);
    {
        // Each build into a fresh working database; the last one is kept.
        FreshBuilds f =
            freshBuilds(Runs, QStringLiteral("zuhe"), lists::generatedSource(pool(P), P, pool(H), H), n, hook);
        if (!f.whole) {
            std::printf("  build failed: %s\n", qPrintable(f.error));
            ++failures;
            return;
        }
        rate("generated list, build including storing", n, f.spread, 10);
        within("first page after the build", firstPage(*f.list), 0.05);
        // The next session reads it back.
        f.list.reset();
        std::shared_ptr<lists::StoredList> again;
        bool openedEvery = true;
        const auto reopen = [&] {
            again.reset();
            again = lists::openList(f.db->path, QStringLiteral("zuhe"));
        };
        const Spread o = measure(Runs, reopen, [&] {
            const lists::StoredList::State state = again->open(hook);
            openedEvery = openedEvery && state == lists::StoredList::State::Present && again->size() == n;
        });
        check("the stored list reopened, every bet", openedEvery);
        within("reopen the stored list", o, whole ? 1.5 : 0);
        // The window's list is built anew over the stored one, reopened before each run.
        bool rebuiltEvery = true;
        const Spread s2 = measure(
            Runs,
            [&] {
                reopen();
                again->open(hook);
            },
            [&] {
                const betlist::BuildResult r = again->build(lists::generatedSource(pool(P), P, pool(H), H), hook);
                rebuiltEvery = rebuiltEvery && r.ok() && r.count == n;
            });
        check("the list built again, every bet", rebuiltEvery);
        rate("generated list built again over the stored one", n, s2, 10);
    }
    {
        // Bets of a text file: given bets, in their order.
        std::vector<Bet> bets;
        bets.reserve(size_t(n));
        lists::forEachBet(pool(P), P, pool(H), H, [&](long long, const Bet& b) {
            bets.push_back(b);
            return true;
        });
        const FreshBuilds f = freshBuilds(Runs, QStringLiteral("zuheRead"), lists::betsSource(bets), n, hook);
        check("given bets built, every bet", f.whole, f.error.toStdString());
        rate("given bets (a text file's), build including storing", n, f.spread, 10);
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
    lists::forEachBet(pool(P), P, pool(H), H, [&](long long, const Bet& b) {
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
    const long long n = lists::betCount(P, H);
    // Each run into a fresh working database.
    std::unique_ptr<TempDb> t;
    std::unique_ptr<plat::Database> db;
    const auto fresh = [&] {
        db.reset();
        t = std::make_unique<TempDb>();
        db = plat::Database::open(t->path);
    };
    rate("bare prepared insert (the ceiling of the SQL table)", n, measure(Runs, fresh, [&] { bareInsert(*db, P, H); }),
         0);
    rate("generated list inside SQLite", n,
         measure(Runs, fresh,
                 [&] { sqlref::list::buildGenerated(*db, QStringLiteral("zuhe"), pool(P), P, pool(H), H, hook); }),
         0);
    rate("row-at-a-time path", n,
         measure(Runs, fresh,
                 [&] {
                     sqlref::list::buildList(
                         *db, QStringLiteral("zuhe"),
                         [&](const std::function<bool(const Bet&)>& put) {
                             lists::forEachBet(pool(P), P, pool(H), H, [&](long long, const Bet& b) { return put(b); });
                         },
                         n, hook);
                 }),
         0);
}

}  // namespace

int main() {
    if (const char* t = std::getenv("BETLIST_THREADS")) betlist::setThreadCount(std::atoi(t));
    std::printf("list build; figures beside their goals (median of %d runs)\n", Runs);
    engine("20 + 6", 20, 6, false);
    engine("35 + 12, the whole game", 35, 12, true);
    sqlReference("20 + 6", 20, 6);
    if (std::getenv("BENCH_SQL_FULL")) sqlReference("35 + 12", 35, 12);
    return printVerdict();
}
