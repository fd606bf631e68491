// The prize check as its window runs it: one parallel pass over the list
// against the last real draw, priced under the default rules, then the first
// rows of the grids (list order and by hits). Over the whole 35 + 12 game
// (21,425,712 bets, a third of them excluded as a filter leaves them) and the
// six-number check over every six of 35 (1,623,160 bets). Each figure beside
// its goal:
//   the check >= 20 M bets/s over the whole game; the first grid page after
//   the check or the sort <= 50 ms; the prize record of the whole game (some
//   hundreds of megabytes) >= 30 M bets/s until control is back, the median
//   of five writes, its bytes equal to the plain writer's; the time until
//   it is on disk beside it, without a goal; the profit report opened on
//   the record of the whole game with every bet kept (21,425,712 bets, some
//   640 MB) <= 0.2 s, its resident growth <= 50 MB. Every figure is the
//   median of five runs.
#include "bench/benchsupport.h"
#include "common/betlist/betlist.h"
#include "common/betlist/generate.h"
#include "common/betlist/parallel.h"
#include "common/prize/frmYk.h"
#include "common/prize/prizerecords.h"
#include "tests/support/real_history.h"
#include "zonepick/lists/listtable.h"
#include "zonepick/prize/prizecheck.h"
#include "zonepick/prize/prizerecord.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace common::prize;
using namespace zonepick::prize;

using namespace benchsupport;

namespace {

DrawNumbers lastRealDraw() {
    const auto& d = testing_support::realTwoZoneHistory().back();
    DrawNumbers out;
    out.issue = d.issue;
    for (int k = 0; k < 5; ++k) out.front[size_t(k)] = d.numbers[size_t(k)];
    for (int k = 0; k < 2; ++k) out.back[size_t(k)] = d.numbers[size_t(5 + k)];
    return out;
}

constexpr int Runs = 5;

// The rows a grid shows first: forty rows, each with all its cells.
Spread firstRows(const HitCheck& check, const HitCheck::View& view) {
    long long sum = 0;
    const Spread s = measure(Runs, {}, [&] {
        for (long long r = 0; r < 40; ++r) {
            const long long idx = check.rowIdx(view, r);
            if (idx <= 0) break;
            const Hits h = check.hits(check.list().bet(idx));
            sum += idx + h.front + h.back + (long long)check.list().bet(idx);
        }
    });
    if (sum == 42) std::printf(" ");
    return s;
}

// The SHA-1 of the record the plain writer makes: the header, then the
// remaining bets by hits as the check hands them out one at a time, each
// number of at least two digits, two bets a line, on one thread.
QByteArray plainRecordHash(const PrizeCheck& check, const QDateTime& when) {
    QCryptographicHash hash(QCryptographicHash::Sha1);
    const HitCheck& hc = check.hits();
    for (const QString& line : recordHeader(when, QStringLiteral("zuhe"), hc.draw(), check.summary()))
        hash.addData((line + QStringLiteral("\r\n")).toUtf8());
    const int places = hc.list().shape().places;
    std::string buf;
    long long n = 0;
    hc.forEach(Side::Remaining, zonepick::prize::Order::ByHits, [&](long long, betlist::Packed bet) {
        buf += "    ";
        for (int i = 0; i < places; ++i) {
            const int v = betlist::place(bet, i);
            if (i) buf += ' ';
            if (v >= 100) buf += char('0' + v / 100);
            buf += char('0' + v / 10 % 10);
            buf += char('0' + v % 10);
        }
        buf += "     ";
        if (++n % 2 == 0) buf += "\r\n";
        if (buf.size() > (1u << 20)) {
            hash.addData(QByteArrayView(buf.data(), qsizetype(buf.size())));
            buf.clear();
        }
        return true;
    });
    if (n % 2) buf += "\r\n";
    hash.addData(QByteArrayView(buf.data(), qsizetype(buf.size())));
    return hash.result();
}

QByteArray fileHash(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    QCryptographicHash hash(QCryptographicHash::Sha1);
    hash.addData(&f);
    return hash.result();
}

// The profit report opened on the user folder that holds the record of
// the whole game, as its menu opens it: the records listed, the last one
// shown. Its time and the growth of the resident size, each the median of
// five openings; what it shows checked against the record's own figures
// and first bets.
void openReport(const QString& userFolder, const QString& record, const QStringList& header) {
    std::vector<double> times, growth;
    bool same = true;
    QFile f(record);
    if (!f.open(QIODevice::ReadOnly)) same = false;
    QString firstBets;
    for (int line = 0; same && line < header.size() + 3; ++line) {
        const QString text = QString::fromUtf8(f.readLine()).remove(u'\r');
        if (line >= header.size()) firstBets += text;
    }
    for (int run = 0; run < Runs; ++run) {
        const long long before = residentBytes();
        const auto t0 = Clock::now();
        auto report = std::make_unique<common::frmYk>(userFolder);
        const auto t1 = Clock::now();
        growth.push_back(double(residentBytes() - before) / double(1 << 20));
        times.push_back(std::chrono::duration<double>(t1 - t0).count());
        const common::RecordText& shown = report->shownRecord();
        if (shown.head() != header.join(u'\n') + u'\n' || !shown.page().startsWith(firstBets) ||
            report->records().count() != 1)
            same = false;
    }
    within("profit report opened on the record of the whole game", spreadOf(times), 0.2);
    const Spread mb = spreadOf(growth);
    line("  its resident growth", mb.median, "MB", "<= 50 MB", mb.median <= 50, &mb, mb.max, mb.min);
    benchsupport::check("the report shows the record's figures and first bets", same);
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (const char* t = std::getenv("BETLIST_THREADS")) betlist::setThreadCount(std::atoi(t));
    const DrawNumbers draw = lastRealDraw();
    std::printf("prize check; figures beside their goals (%d threads, last real draw %d)\n", betlist::threadCount(),
                draw.issue);

    // --- the whole 35 + 12 game
    const auto built = betlist::build("zuhe", zonepick::lists::shape(),
                                      betlist::combinations(pool(35), 35, 5, pool(12), 12, 2), nullptr);
    if (!built.ok()) {
        std::printf("the list could not be built: %s\n", qPrintable(built.error));
        return 1;
    }
    betlist::BetList& game = *built.list;
    excludeEveryThird(game);
    const long long n = game.size();
    std::printf("35 + 12, the whole game: %lld bets, %lld remaining\n", n, game.remaining());

    // A first check holds no check before it; the check again is run while
    // the window still holds the previous one.
    std::shared_ptr<const PrizeCheck> check;
    rate("prize check, none held before (as the first run)", n,
         measure(
             Runs, [&] { check.reset(); }, [&] { check = PrizeCheck::run(game, draw, defaultRules()); }),
         20);
    rate("prize check", n, measure(Runs, {}, [&] { check = PrizeCheck::run(game, draw, defaultRules()); }), 20);
    long long progressCalls = 0;
    const Spread withHook = measure(Runs, {}, [&] {
        check = PrizeCheck::run(game, draw, defaultRules(), [&](long long, long long) {
            ++progressCalls;
            return true;
        });
    });
    rate("prize check with the progress hook", n, withHook, 20);
    betlist::setThreadCount(1);
    const Spread single = measure(Runs, {}, [&] { check = PrizeCheck::run(game, draw, defaultRules()); });
    betlist::setThreadCount(0);
    if (const char* t = std::getenv("BETLIST_THREADS")) betlist::setThreadCount(std::atoi(t));
    rate("prize check on one thread", n, single, 0);
    const PrizeSummary& s = check->summary();
    std::printf("    kept %lld, filtered %lld, cost %lld, income %lld, first level %lld kept\n", s.keptBets,
                s.filteredBets, s.cost, s.income, s.levels.empty() ? 0LL : s.levels[0].kept);

    const HitCheck& hits = check->hits();
    within("first rows, remaining bets in list order", firstRows(hits, HitCheck::View::all(Side::Remaining)), 0.05);
    within("first rows, filtered bets in list order", firstRows(hits, HitCheck::View::all(Side::Filtered)), 0.05);
    within("first rows, remaining bets by hits",
           firstRows(hits, HitCheck::View::all(Side::Remaining, zonepick::prize::Order::ByHits)), 0.05);
    within("first rows, filtered bets by hits",
           firstRows(hits, HitCheck::View::all(Side::Filtered, zonepick::prize::Order::ByHits)), 0.05);
    within("rows of page 1000 of the remaining bets", firstRows(hits, HitCheck::View::ofPage(Side::Remaining, 1000)),
           0.05);
    // The last rows by hits lie in the least-hit class, at the end of the list.
    {
        const auto v = HitCheck::View::all(Side::Remaining, zonepick::prize::Order::ByHits);
        const long long rows = hits.rowCount(v);
        long long sum = 0;
        const Spread t = measure(Runs, {}, [&] {
            for (long long r = rows - 40; r < rows; ++r) sum += hits.rowIdx(v, r);
        });
        within("last rows, remaining bets by hits", t, 0.05);
        if (sum == 42) std::printf(" ");
    }

    if (!std::getenv("BENCH_PRIZE_NO_RECORD")) {
        // What the user waits for: from the press to control back, the file's
        // bytes in the page cache; beside it, as information, the time until
        // the record is synced and named. Each run writes a fresh record,
        // removed before the next; each is checked against the plain writer.
        QTemporaryDir dir;
        const QDateTime when = QDateTime::currentDateTime();
        const QByteArray want = plainRecordHash(*check, when);
        RecordWrite r;
        long long size = 0, calls = 0;
        bool same = true;
        std::vector<double> waited, onDisk;
        for (int run = 0; run < Runs && (run == 0 || r.ok()); ++run) {
            if (!r.path.isEmpty()) QFile::remove(r.path);
            const auto t0 = Clock::now();
            r = writePrizeRecord(dir.path(), when, QStringLiteral("zuhe"), *check, zonepick::prize::Order::ByHits,
                                 [&](long long, long long) {
                                     ++calls;
                                     return true;
                                 });
            const auto t1 = Clock::now();
            common::waitForPendingRecords(recordFolder(dir.path()));
            const auto t2 = Clock::now();
            waited.push_back(std::chrono::duration<double>(t1 - t0).count());
            onDisk.push_back(std::chrono::duration<double>(t2 - t0).count());
            size = QFileInfo(r.path).size();
            if (r.ok() && fileHash(r.path) != want) same = false;
        }
        const QStringList failures = common::takeRecordSaveFailures();
        if (r.ok() && failures.isEmpty()) {
            rate("prize record, whole game by hits (" + std::to_string(size >> 20) + " MB), control back",
                 check->summary().keptBets, spreadOf(waited), 30);
            rate("  the record synced and named (information)", check->summary().keptBets, spreadOf(onDisk), 0);
        } else {
            benchsupport::check("the record was written", false,
                                qPrintable(r.ok() ? failures.join(QLatin1Char(' ')) : r.error));
        }
        benchsupport::check("the record's bytes equal the plain writer's (sha1 " + want.toHex().toStdString() + ")",
                            same);
        benchsupport::check("the record's progress is called", calls > 0);
        QFile::remove(r.path);
    }

    if (!std::getenv("BENCH_PRIZE_NO_RECORD")) {
        // The profit report on the record of the whole game with every bet
        // kept, as a check of the list unfiltered leaves it.
        betlist::Edit keepAll(game);
        keepAll.pass([](betlist::ChunkCursor& cur) {
            std::uint64_t* ex = cur.put(betlist::Flag::Excluded);
            std::fill(ex, ex + (cur.count + 63) / 64, std::uint64_t{0});
        });
        game.commit(keepAll);
        check = PrizeCheck::run(game, draw, defaultRules());
        QTemporaryDir user;
        const QDateTime when = QDateTime::currentDateTime();
        const RecordWrite r =
            writePrizeRecord(user.path(), when, QStringLiteral("zuhe"), *check, zonepick::prize::Order::ByHits);
        common::waitForPendingRecords();
        if (r.ok() && common::takeRecordSaveFailures().isEmpty()) {
            std::printf("the record of the whole game, every bet kept: %lld bets, %lld MB\n", check->summary().keptBets,
                        QFileInfo(r.path).size() >> 20);
            openReport(user.path(), r.path,
                       recordHeader(when, QStringLiteral("zuhe"), check->hits().draw(), check->summary()));
        } else {
            benchsupport::check("the record of the whole game was written", false, qPrintable(r.error));
        }
    }

    // --- the six-number check: every six of 35
    const auto six = betlist::build("zuhef", betlist::Shape::sixNumber(35),
                                    betlist::combinations(pool(35), 35, 6, {}, 0, 0), nullptr);
    if (!six.ok()) return 1;
    excludeEveryThird(*six.list);
    std::shared_ptr<const HitCheck> sixCheck;
    const Spread sixTime = measure(Runs, {}, [&] { sixCheck = HitCheck::run(*six.list, draw); });
    rate("six-number check, every six of 35", six.list->size(), sixTime, 20);
    within("first rows of the six-number check by hits",
           firstRows(*sixCheck, HitCheck::View::all(Side::Remaining, zonepick::prize::Order::ByHits)), 0.05);

    return printVerdict();
}
