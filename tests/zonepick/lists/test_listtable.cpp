// The bet lists of the list windows: generation order, the all-or-nothing
// build, pages, the flag algebra of exclusion, undo, reset and the
// inversions; one shared list per file and name, read back after a restart,
// an old SQL list table turned into a stored list once, and a damaged list
// told and treated as absent.
#include "zonepick/lists/listtable.h"

#include "common/betlist/store.h"
#include "common/platform/db.h"
#include "tests/support/stored_list.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <limits>
#include <set>

using namespace zonepick::lists;
using namespace common::lists;
using namespace zonepick::lists;
using plat::Database;
using testing_support::markBets;
using testing_support::readStoredList;

namespace {

const QString kT = QStringLiteral("zuhe");

std::vector<int> seq(int from, int to) {
    std::vector<int> v;
    for (int i = from; i <= to; ++i) v.push_back(i);
    return v;
}

class ListTable : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        path = QDir(dir.path()).filePath(QStringLiteral("filnum.mdb"));
        db = Database::create(path);
        list = zonepick::lists::openList(path, kT);
        ASSERT_TRUE(list);
    }
    // A list of n bets (idx 1.. in order).
    void makeList(int n) {
        std::vector<Bet> bets;
        for (int i = 1; i <= n; ++i) bets.push_back({i, i + 1, i + 2, i + 3, i + 4, 1, 2});
        ASSERT_TRUE(list->build(betsSource(bets)).ok());
    }
    void setFlags(const std::vector<int>& un, const std::vector<int>& pre) {
        std::vector<testing_support::BetMark> marks;
        for (size_t i = 0; i < un.size(); ++i)
            marks.push_back({(long long)i + 1, un[i] != 0, un[i] ? QStringLiteral("f") : QString(), pre[i] != 0});
        markBets(*list, marks);
    }
    std::vector<int> flags(betlist::Flag f) const {
        std::vector<int> out;
        const auto l = list->get();
        for (long long i = 1; l && i <= l->size(); ++i) out.push_back(l->flag(f, i) ? 1 : 0);
        return out;
    }
    std::vector<int> un() const { return flags(betlist::Flag::Excluded); }
    std::vector<int> pre() const { return flags(betlist::Flag::UndoCopy); }
    QString reason(long long idx) const { return list->get()->reason(idx); }
    // A filter as every filter runs: undo copy, then exclude the given bets.
    void filterOut(const std::set<int>& ids) {
        ASSERT_TRUE(list->takeUndoCopy().ok());
        std::vector<testing_support::BetMark> marks;
        for (int i : ids) marks.push_back({i, true, QStringLiteral("f")});
        markBets(*list, marks);
    }
    // What the file holds matches what memory holds.
    void expectStoredAsInMemory() {
        const auto back = readStoredList(path, kT);
        ASSERT_TRUE(back) << back.result.error.toStdString();
        const auto l = list->get();
        ASSERT_EQ(back.size(), l->size());
        for (long long i = 1; i <= l->size(); ++i) {
            ASSERT_EQ(back->bet(i), l->bet(i)) << i;
            for (int f = 0; f < betlist::FlagCount; ++f)
                ASSERT_EQ(back->flag(betlist::Flag(f), i), l->flag(betlist::Flag(f), i));
            ASSERT_EQ(back->reason(i), l->reason(i)) << i;
        }
    }

    QTemporaryDir dir;
    QString path;
    std::unique_ptr<Database> db;
    std::shared_ptr<StoredList> list;
};

TEST(Generator, SixFrontThreeBackInListOrder) {
    const auto bets = generateBets(seq(1, 6), 6, seq(1, 3), 3);
    ASSERT_EQ(bets.size(), 18u);
    EXPECT_EQ(bets[0], (Bet{1, 2, 3, 4, 5, 1, 2}));
    EXPECT_EQ(bets[1], (Bet{1, 2, 3, 4, 5, 1, 3}));
    EXPECT_EQ(bets[2], (Bet{1, 2, 3, 4, 5, 2, 3}));
    EXPECT_EQ(bets[3], (Bet{1, 2, 3, 4, 6, 1, 2}));
    EXPECT_EQ(bets[17], (Bet{2, 3, 4, 5, 6, 2, 3}));
    EXPECT_EQ(betCount(6, 3), 18);
}

TEST(Generator, KeepsPoolOrderAndUsesOnlyFirstPAndH) {
    // The pools are not sorted: numbers follow the pool's order.
    const auto bets = generateBets({9, 3, 7, 1, 5, 30}, 5, {12, 4, 8}, 2);
    ASSERT_EQ(bets.size(), 1u);
    EXPECT_EQ(bets[0], (Bet{9, 3, 7, 1, 5, 12, 4}));
}

TEST(Generator, CountsAndSmallPools) {
    struct Case {
        int P, H;
        long long n;
    } cases[] = {{5, 2, 1},     {4, 12, 0},      {10, 1, 0},         {0, 0, 0},
                 {10, 4, 1512}, {20, 6, 232560}, {35, 12, 21425712}, {36, 24, 104049792}};
    for (const auto& c : cases) {
        EXPECT_EQ(betCount(c.P, c.H), c.n) << c.P << "+" << c.H;
        if (c.n < 300000) {
            EXPECT_EQ(static_cast<long long>(generateBets(seq(1, c.P), c.P, seq(1, c.H), c.H).size()), c.n);
        }
    }
    // Asking for more than the pool holds stops at the pool.
    EXPECT_EQ(generateBets(seq(1, 5), 9, seq(1, 2), 5).size(), 1u);
}

TEST(Generator, EveryBetIsDistinctAndAscendsForAscendingPools) {
    std::set<Bet> seen;
    Bet prev{};
    bool first = true;
    forEachBet(seq(1, 8), 8, seq(1, 5), 5, [&](long long idx, const Bet& b) {
        EXPECT_EQ(idx, static_cast<long long>(seen.size()) + 1);
        for (int i = 0; i < 4; ++i) EXPECT_LT(b[size_t(i)], b[size_t(i) + 1]);
        EXPECT_LT(b[5], b[6]);
        if (!first) {
            EXPECT_LT(prev, b);  // lexicographic = list order
        }
        prev = b;
        first = false;
        seen.insert(b);
        return true;
    });
    EXPECT_EQ(static_cast<long long>(seen.size()), betCount(8, 5));
}

TEST_F(ListTable, BuildWritesIdxAndNumbersOnlyWithClearFlags) {
    auto r = list->build(generatedSource(seq(1, 6), 6, seq(1, 3), 3));
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    EXPECT_EQ(r.count, 18);
    const auto back = readStoredList(path, kT);
    ASSERT_TRUE(back);
    ASSERT_EQ(back.size(), 18);
    EXPECT_EQ(back.bets().back(), (Bet{2, 3, 4, 5, 6, 2, 3}));
    for (long long i = 1; i <= 18; ++i) {
        for (int f = 0; f < betlist::FlagCount; ++f) EXPECT_FALSE(back->flag(betlist::Flag(f), i)) << i;
        EXPECT_EQ(back->reasonCode(i), 0u);
        EXPECT_FALSE(back->value(i).has_value());
    }
    EXPECT_EQ(list->remaining(), 18);
    expectStoredAsInMemory();
}

TEST_F(ListTable, SmallPoolsGiveAnEmptyList) {
    auto r = list->build(generatedSource(seq(1, 4), 4, seq(1, 3), 3));
    EXPECT_TRUE(r.ok());
    EXPECT_EQ(r.count, 0);
    EXPECT_EQ(list->state(), StoredList::State::Present);
    EXPECT_EQ(list->size(), 0);
    const auto back = readStoredList(path, kT);
    ASSERT_TRUE(back);
    EXPECT_EQ(back.size(), 0);
}

TEST_F(ListTable, CancelledOrFailedBuildLeavesThePreviousListAndFlags) {
    makeList(5);
    markBets(*list, {{2, true, QStringLiteral("old")}});
    // Cancel part-way through a bigger list.
    auto r = list->build(generatedSource(seq(1, 20), 20, seq(1, 6), 6),
                         [](long long done, long long) { return done < 40000; });
    EXPECT_EQ(r.outcome, betlist::BuildResult::Cancelled);
    EXPECT_EQ(list->size(), 5);
    EXPECT_EQ(un(), (std::vector<int>{0, 1, 0, 0, 0}));
    EXPECT_EQ(reason(2), QStringLiteral("old"));
    expectStoredAsInMemory();
    // A bet source that throws mid-way fails the same way.
    betlist::Source throwing;
    throwing.total = 2;
    throwing.run = [](const betlist::BetSink& sink) {
        const betlist::Packed one = pack({1, 2, 3, 4, 5, 1, 2});
        sink(&one, 1);
        throw plat::DbError(plat::dberr::Engine, QStringLiteral("boom"));
    };
    r = list->build(throwing);
    EXPECT_EQ(r.outcome, betlist::BuildResult::Failed);
    EXPECT_EQ(r.error, QStringLiteral("boom"));
    EXPECT_EQ(list->size(), 5);
    EXPECT_EQ(un(), (std::vector<int>{0, 1, 0, 0, 0}));
    expectStoredAsInMemory();
    // A write the file refuses fails the same way.
    testing_support::failListWrites(*db);
    r = list->build(generatedSource(seq(1, 6), 6, seq(1, 3), 3));
    EXPECT_EQ(r.outcome, betlist::BuildResult::Failed);
    EXPECT_TRUE(r.error.contains(QStringLiteral("injected failure")));
    EXPECT_EQ(list->size(), 5);
    testing_support::allowListWrites(*db);
    expectStoredAsInMemory();
    // Not a list: refused before touching anything.
    EXPECT_EQ(zonepick::lists::openList(path, QStringLiteral("moban")), nullptr);
}

// An SQL table of the list's name that an older version left, whatever its
// columns: a build replaces it by the new stored list, which is what is read
// from then on; other tables stay.
TEST_F(ListTable, RebuildOverAnOldTableOfAnotherShape) {
    db->execute(QStringLiteral("CREATE TABLE zuhe (idx INTEGER, fig1 INTEGER)"));
    db->execute(QStringLiteral("INSERT INTO zuhe VALUES (7, 7)"));
    db->execute(QStringLiteral("CREATE TABLE zuheRote (idx INTEGER, fig1 INTEGER)"));
    auto r = list->build(generatedSource(seq(1, 5), 5, seq(1, 2), 2));
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    EXPECT_EQ(list->size(), 1);
    EXPECT_FALSE(db->tableExists(kT));
    EXPECT_TRUE(db->tableExists(QStringLiteral("zuheRote")));
    list.reset();
    auto again = zonepick::lists::openList(path, kT);
    EXPECT_EQ(again->open(), StoredList::State::Present);
    EXPECT_EQ(again->size(), 1);
    EXPECT_EQ(again->get()->bet(1), pack({1, 2, 3, 4, 5, 1, 2}));
}

// A list still shown by a grid (a copy of it held) is replaced by the next
// build, idx again from 1; the copy shows what it showed.
TEST_F(ListTable, AListStillShownIsReplacedAndNumberedFromOne) {
    makeList(3);
    const std::shared_ptr<const betlist::BetList> shown = list->get()->copy();
    auto r = list->build(generatedSource(seq(1, 6), 6, seq(1, 3), 3));
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    EXPECT_EQ(list->size(), 18);
    EXPECT_EQ(list->get()->bet(1), pack({1, 2, 3, 4, 5, 1, 2}));
    EXPECT_EQ(list->get()->bet(18), pack({2, 3, 4, 5, 6, 2, 3}));
    EXPECT_EQ(shown->size(), 3);
    EXPECT_EQ(shown->bet(3), pack({3, 4, 5, 6, 7, 1, 2}));
}

TEST_F(ListTable, GeneratedListMatchesTheGeneratorBetByBet) {
    const std::vector<int> front{2, 9, 4, 17, 11, 30, 25, 6}, back{7, 1, 12, 3};
    ASSERT_EQ(list->build(generatedSource(front, 8, back, 4)).count, 56 * 6);
    const auto bets = generateBets(front, 8, back, 4);
    const auto back2 = readStoredList(path, kT);
    EXPECT_EQ(back2.bets(), bets);
}

TEST(Paging, RangesAndTypedPages) {
    using common::betlist::BetList;
    const auto pageRange = [](long long page) { return BetList::pageRange(page); };
    EXPECT_EQ(pageRange(1).first, 1);
    EXPECT_EQ(pageRange(1).last, 10000);
    EXPECT_EQ(pageRange(2).first, 10001);
    EXPECT_EQ(pageRange(2).last, 20000);
    EXPECT_EQ(pageRange(0).first, -9999);
    EXPECT_EQ(pageRange(0).last, 0);
    // Past the 32-bit and 64-bit ranges: no overflow, a range beyond every idx.
    const auto huge = pageRange(std::numeric_limits<long long>::max());
    EXPECT_GT(huge.first, 1LL << 40);
    EXPECT_LE(huge.first, huge.last);
    EXPECT_GT(pageRange(300000).first, 2147483647LL);

    EXPECT_EQ(parsePage(QStringLiteral("3")), 3);
    EXPECT_EQ(parsePage(QStringLiteral("")), std::nullopt);
    EXPECT_EQ(parsePage(QStringLiteral("1a")), std::nullopt);
    EXPECT_EQ(parsePage(QStringLiteral("-1")), std::nullopt);
    // Far pages are one far, empty page.
    EXPECT_EQ(parsePage(QStringLiteral("99999999999999999999999")), common::FarPage + 1);
}

TEST(Paging, TheLastPageAndWhereARequestLands) {
    struct Case {
        long long maxIdx, last;
    };
    for (const Case c :
         {Case{0, 1}, Case{1, 1}, Case{10000, 1}, Case{10001, 2}, Case{15504, 2}, Case{21425712, 2143}}) {
        EXPECT_EQ(lastPage(c.maxIdx), c.last) << c.maxIdx;
    }
    EXPECT_EQ(clampPage(0, 2), 1);
    EXPECT_EQ(clampPage(1, 2), 1);
    EXPECT_EQ(clampPage(2, 2), 2);
    EXPECT_EQ(clampPage(5, 2), 2);
    EXPECT_EQ(clampPage(std::numeric_limits<long long>::max(), 2143), 2143);
    EXPECT_EQ(clampPage(3, 0), 1);
}

TEST_F(ListTable, PageViewsListRemainingBetsOfThePage) {
    EXPECT_EQ(list->open(), StoredList::State::Absent);  // no list yet
    EXPECT_EQ(list->size(), 0);
    ASSERT_EQ(list->build(generatedSource(seq(1, 12), 12, seq(1, 5), 5)).count, 7920);
    ASSERT_EQ(list->build(generatedSource(seq(1, 14), 14, seq(1, 5), 5)).count, 20020);
    const auto l = list->get();
    EXPECT_EQ(l->size(), 20020);
    using View = betlist::BetList::View;
    struct Shown {
        long long rows, first, last;
    };
    auto shown = [&](const View& v) {
        const auto b = list->get();
        const long long n = b->rowCount(v);
        return Shown{n, n ? b->rowIdx(v, 0) : 0, n ? b->rowIdx(v, n - 1) : 0};
    };
    const Shown p1 = shown(View::ofPage(1));
    EXPECT_EQ(p1.rows, 10000);
    EXPECT_EQ(p1.first, 1);
    EXPECT_EQ(p1.last, 10000);
    EXPECT_EQ(shown(View::ofPage(3)).rows, 20);
    EXPECT_EQ(shown(View::ofPage(4)).rows, 0);
    EXPECT_EQ(shown(View::ofPage(0)).rows, 0);
    EXPECT_EQ(shown(View::ofPage(std::numeric_limits<long long>::max())).rows, 0);
    // After a filter the pages are short: only remaining bets are listed.
    std::vector<testing_support::BetMark> marks;
    for (long long i = 10001; i <= 10100; ++i) marks.push_back({i, true, QStringLiteral("f")});
    markBets(*list, marks);
    EXPECT_EQ(shown(View::ofPage(2)).rows, 9900);
    EXPECT_EQ(shown(View::ofPage(2)).first, 10101);
    EXPECT_EQ(shown(View::ofRemaining()).rows, 20020 - 100);
    EXPECT_EQ(shown(View::ofAll()).rows, 20020);
}

TEST_F(ListTable, ManualToggleExcludesRestoresAndTakesTheUndoCopy) {
    makeList(4);
    setFlags({0, 1, 0, 0}, {0, 0, 0, 1});
    EXPECT_EQ(list->toggleManual(3), true);
    EXPECT_EQ(reason(3), ManualReason);
    EXPECT_EQ(pre(), (std::vector<int>{0, 1, 0, 0}));  // copy before the change
    EXPECT_EQ(un(), (std::vector<int>{0, 1, 1, 0}));
    EXPECT_EQ(list->toggleManual(2), false);
    EXPECT_EQ(reason(2), QString());
    EXPECT_EQ(un(), (std::vector<int>{0, 0, 1, 0}));
    // No such bet: nothing changes but the copy is still taken.
    EXPECT_EQ(list->toggleManual(99), std::nullopt);
    EXPECT_TRUE(list->lastResult().ok());
    EXPECT_EQ(pre(), un());
    EXPECT_EQ(list->undoLastFilter().restored, 0);
    expectStoredAsInMemory();
}

TEST_F(ListTable, UndoRestoresOnlyWhatTheLastFilterExcludedAndOnlyOnce) {
    makeList(6);
    filterOut({1, 2});
    filterOut({3, 4});
    EXPECT_EQ(un(), (std::vector<int>{1, 1, 1, 1, 0, 0}));
    EXPECT_EQ(list->undoLastFilter().restored, 2);
    EXPECT_EQ(un(), (std::vector<int>{1, 1, 0, 0, 0, 0}));
    EXPECT_EQ(reason(3), QString());
    EXPECT_EQ(reason(1), QStringLiteral("f"));
    EXPECT_EQ(list->undoLastFilter().restored, 0);
    EXPECT_EQ(un(), (std::vector<int>{1, 1, 0, 0, 0, 0}));
    expectStoredAsInMemory();
}

TEST_F(ListTable, ResetClearsEveryExclusionAndKeepsTheCopies) {
    makeList(4);
    filterOut({1, 3});
    markBets(*list, {{4, false, QString(), std::nullopt, true}});
    ASSERT_TRUE(list->resetAll().ok());
    EXPECT_EQ(un(), (std::vector<int>{0, 0, 0, 0}));
    EXPECT_EQ(pre(), (std::vector<int>{0, 0, 0, 0}));
    EXPECT_EQ(flags(betlist::Flag::Scratch), (std::vector<int>{0, 0, 0, 1}));
    EXPECT_EQ(list->remaining(), 4);
    for (int i = 1; i <= 4; ++i) EXPECT_TRUE(reason(i).isEmpty());
    expectStoredAsInMemory();
}

TEST_F(ListTable, InvertAllTwiceRestoresAndPrefixesReasonsTwice) {
    makeList(4);
    filterOut({2});
    list->invertAll();
    EXPECT_EQ(un(), (std::vector<int>{1, 0, 1, 1}));
    EXPECT_EQ(pre(), (std::vector<int>{0, 1, 0, 0}));
    EXPECT_EQ(reason(1), InvertAllPrefix);
    EXPECT_EQ(reason(2), InvertAllPrefix + QStringLiteral("f"));
    list->invertAll();
    EXPECT_EQ(un(), (std::vector<int>{0, 1, 0, 0}));
    EXPECT_EQ(reason(2), InvertAllPrefix + InvertAllPrefix + QStringLiteral("f"));
    expectStoredAsInMemory();
}

TEST_F(ListTable, InvertAllThenUndoLeavesEveryBetRemaining) {
    makeList(4);
    filterOut({2, 3});
    list->invertAll();
    list->undoLastFilter();
    EXPECT_EQ(un(), (std::vector<int>{0, 0, 0, 0}));
    EXPECT_TRUE(reason(1).isEmpty());                             // came back: reason cleared
    EXPECT_EQ(reason(2), InvertAllPrefix + QStringLiteral("f"));  // brought back by the inversion
}

TEST_F(ListTable, InvertLastFilterCyclesThroughAMinusBThenAThenB) {
    // Before the last filter A = {1..4} remained (5, 6 excluded earlier);
    // the last filter kept B = {1, 2}.
    makeList(6);
    filterOut({5, 6});
    filterOut({3, 4});
    const std::vector<int> before = un();
    list->invertLast();
    EXPECT_EQ(un(), (std::vector<int>{1, 1, 0, 0, 1, 1}));  // A without B
    EXPECT_EQ(reason(1), InvertLastPrefix);
    EXPECT_EQ(reason(5), QStringLiteral("f"));  // excluded before: untouched
    EXPECT_EQ(flags(betlist::Flag::Scratch), (std::vector<int>{0, 0, 0, 0, 1, 1}));
    EXPECT_EQ(pre(), before);
    list->invertLast();
    EXPECT_EQ(un(), (std::vector<int>{0, 0, 0, 0, 1, 1}));  // all of A
    list->invertLast();
    EXPECT_EQ(un(), (std::vector<int>{0, 0, 1, 1, 1, 1}));  // B
    expectStoredAsInMemory();
}

TEST_F(ListTable, OnlyListNamesAreLists) {
    EXPECT_EQ(zonepick::lists::openList(path, QStringLiteral("moban; DROP TABLE zuhe")), nullptr);
    EXPECT_TRUE(isListTable(QStringLiteral("ZUHEROTE")));
    EXPECT_EQ(listName(QStringLiteral("ZUHEROTE")), QStringLiteral("zuheRote"));
    EXPECT_FALSE(isListTable(QStringLiteral("moban")));
}

// ------------------------------------------------- one list, shared, stored

TEST_F(ListTable, OneSharedListPerFileAndName) {
    makeList(4);
    auto same = zonepick::lists::openList(dir.path() + QStringLiteral("/./filnum.mdb"), QStringLiteral("ZUHE"));
    EXPECT_EQ(same.get(), list.get());
    EXPECT_EQ(same->database(), list->database());
    auto other = zonepick::lists::openList(path, QStringLiteral("zuheRead"));
    EXPECT_NE(other.get(), list.get());
    EXPECT_EQ(other->database(), list->database());  // one connection for the file's lists

    // Every holder hears of every command, and sees it.
    QSignalSpy changed(same.get(), &StoredList::changed);
    ASSERT_TRUE(list->invertAll().ok());
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(same->remaining(), 0);
    // A command that does not land changes nothing and tells no one.
    testing_support::failListWrites(*db);
    EXPECT_FALSE(same->resetAll().ok());
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(list->remaining(), 0);
}

TEST_F(ListTable, TheListComesBackAfterARestart) {
    makeList(6);
    filterOut({2, 5});
    list->invertLast();
    const auto l = list->get();
    std::vector<std::pair<bool, QString>> was;
    for (long long i = 1; i <= 6; ++i) was.emplace_back(l->excluded(i), l->reason(i));
    // The session ends: nothing holds the list any more.
    list.reset();
    db.reset();
    auto again = zonepick::lists::openList(path, kT);
    EXPECT_EQ(again->state(), StoredList::State::NotRead);
    EXPECT_EQ(again->open(), StoredList::State::Present);
    for (long long i = 1; i <= 6; ++i) {
        EXPECT_EQ(again->get()->excluded(i), was[size_t(i - 1)].first) << i;
        EXPECT_EQ(again->get()->reason(i), was[size_t(i - 1)].second) << i;
    }
    EXPECT_FALSE(again->takeNotice().has_value());
    // And goes on from where it was: undo takes back what the inversion
    // excluded (the four bets the filter before it had kept).
    EXPECT_EQ(again->undoLastFilter().restored, 4);
    EXPECT_EQ(again->remaining(), 6);
}

// A working database of an earlier version holds the list as an SQL table:
// the first read turns it into the stored list, flags and reasons included,
// and drops the table; other tables stay.
TEST_F(ListTable, AnOldListTableIsTurnedIntoTheStoredListOnce) {
    db->executeScript(QStringLiteral(
        "CREATE TABLE zuhe (idx INTEGER PRIMARY KEY, fig1 INTEGER, fig2 INTEGER, fig3 INTEGER, fig4 INTEGER,"
        " fig5 INTEGER, fig6 INTEGER, fig7 INTEGER, canshu INTEGER, Numstring TEXT, NumstringHou TEXT,"
        " SKnum INTEGER, JSqihao INTEGER, Fliter TEXT, unslt INTEGER DEFAULT 0, preunslt INTEGER DEFAULT 0,"
        " tmpunslt INTEGER DEFAULT 0, Gpslt INTEGER DEFAULT 0, Errnum INTEGER);"
        "INSERT INTO zuhe (idx, fig1, fig2, fig3, fig4, fig5, fig6, fig7, unslt, preunslt, Fliter) VALUES"
        " (1, 1, 2, 3, 4, 5, 1, 2, 0, 0, NULL), (2, 1, 2, 3, 4, 6, 1, 2, 1, 0, '手工删除'),"
        " (3, 1, 2, 3, 4, 7, 1, 2, 1, 1, '保留号过滤*05*');"
        "CREATE TABLE moban (Idx INTEGER, intCmdnb INTEGER); INSERT INTO moban VALUES (1, 2);"));
    ASSERT_EQ(list->open(), StoredList::State::Present);
    const auto l = list->get();
    ASSERT_EQ(l->size(), 3);
    EXPECT_EQ(l->bet(3), pack({1, 2, 3, 4, 7, 1, 2}));
    EXPECT_EQ(un(), (std::vector<int>{0, 1, 1}));
    EXPECT_EQ(pre(), (std::vector<int>{0, 0, 1}));
    EXPECT_EQ(reason(2), QStringLiteral("手工删除"));
    EXPECT_EQ(reason(3), QStringLiteral("保留号过滤*05*"));
    EXPECT_FALSE(db->tableExists(kT));
    EXPECT_EQ(db->rowCount(QStringLiteral("moban")), 1);
    expectStoredAsInMemory();
    // From then on the stored list is read; undo takes back what the last
    // filter of the old table excluded.
    list.reset();
    auto again = zonepick::lists::openList(path, kT);
    ASSERT_EQ(again->open(), StoredList::State::Present);
    EXPECT_EQ(again->undoLastFilter().restored, 1);
}

// A stored list whose rows do not agree is never read in part: the user is
// told once, the list counts as absent, and the next build replaces it.
TEST_F(ListTable, ADamagedListIsToldAndTreatedAsAbsent) {
    makeList(5);
    list.reset();
    db->execute(QStringLiteral("UPDATE zuheChunk SET data = zeroblob(length(data)) WHERE name = 'zuhe' AND part = 0"));
    auto again = zonepick::lists::openList(path, kT);
    EXPECT_EQ(again->open(), StoredList::State::Damaged);
    EXPECT_EQ(again->get(), nullptr);
    const auto notice = again->takeNotice();
    ASSERT_TRUE(notice.has_value());
    EXPECT_TRUE(notice->contains(QStringLiteral("损坏"))) << notice->toStdString();
    EXPECT_TRUE(notice->contains(QStringLiteral("详细信息"))) << notice->toStdString();
    EXPECT_FALSE(again->takeNotice().has_value());
    // Commands find no list and change nothing.
    EXPECT_TRUE(again->invertAll().ok());
    EXPECT_EQ(again->remaining(), 0);
    ASSERT_TRUE(again->build(generatedSource(seq(1, 6), 6, seq(1, 2), 2)).ok());
    EXPECT_EQ(again->state(), StoredList::State::Present);
    EXPECT_EQ(readStoredList(path, kT).size(), 6);
}

}  // namespace
