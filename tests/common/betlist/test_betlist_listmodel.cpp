// The grid's model over a list: the rows of a page, of every remaining bet
// and of every bet with value and reason, read from the engine; set again
// after a command; the colour of a bet excluded or restored by hand.
#include "betlist_support.h"

#include "common/betlist/filters.h"
#include "common/betlist/listmodel.h"

#include <QColor>

#include <bit>

using namespace betlist;
using namespace betlist_test;

namespace {

TEST(BetListModel, RowsOfEachViewComeFromTheList) {
    auto list = generatedList(seq(1, 16), seq(1, 8));  // 122,304 bets
    runNumberFilter(*list, NumberKind::Conflict, {3}, QStringLiteral("相克号过滤*03*"));
    const long long hand = list->selectRemaining(0);
    ASSERT_TRUE(list->toggleManual(hand, QStringLiteral("手工删除")).value());
    ListModel m;

    // Page 2: the remaining bets numbered 10001..20000.
    m.setList(list, BetList::View::ofPage(2));
    long long want = 0;
    for (long long i = 10001; i <= 20000; ++i) want += !list->excluded(i);
    ASSERT_EQ(m.rowCount(), want);
    EXPECT_EQ(m.columnCount(), 8);
    long long prev = 10000;
    for (int r = 0; r < m.rowCount(); ++r) {
        const long long idx = m.keyAt(r);
        ASSERT_GT(idx, prev);
        ASSERT_LE(idx, 20000);
        ASSERT_FALSE(list->excluded(idx));
        prev = idx;
    }
    const long long idx0 = m.keyAt(0);
    EXPECT_EQ(m.data(m.index(0, 0), Qt::DisplayRole).toLongLong(), idx0);
    for (int c = 1; c <= 7; ++c) EXPECT_EQ(m.value(0, c).toInt(), place(list->bet(idx0), c - 1));
    EXPECT_EQ(m.keyAt(m.rowCount()), -1);

    // Every bet with value and reason: the excluded ones show their reasons.
    m.setList(list, BetList::View::ofAll(), ListModel::Extra::ValueAndReason);
    m.setHeaders({QStringLiteral("号码索引"), QStringLiteral("前1位"), QStringLiteral("前2位"), QStringLiteral("前3位"),
                  QStringLiteral("前4位"), QStringLiteral("前5位"), QStringLiteral("后1位"), QStringLiteral("后2位"),
                  QStringLiteral("参数"), QStringLiteral("过滤缘故")});
    EXPECT_EQ(m.rowCount(), list->size());
    EXPECT_EQ(m.columnCount(), 10);
    EXPECT_EQ(m.headerData(9, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("过滤缘故"));
    EXPECT_EQ(m.value(int(hand - 1), 9).toString(), QStringLiteral("手工删除"));
    EXPECT_FALSE(m.value(1, 8).isValid());  // no value before a filter computes one
    for (int r = 0; r < 5000; ++r) {
        if (r + 1 == hand) continue;
        ASSERT_EQ(m.value(r, 9).toString(), list->excluded(r + 1) ? QStringLiteral("相克号过滤*03*") : QString());
    }

    // After a command the remaining view follows the list.
    m.setList(list, BetList::View::ofRemaining());
    const int before = m.rowCount();
    const long long compared = list->selectRemaining(0);
    runHistoryFilter(*list, Zone::Front, 3, {{2025001, pack(std::vector<int>{1, 2, 4, 5, 6, 1, 2})}},
                     ReasonPattern().slot(HistoryCount).text(QStringLiteral(" ")).slot(HistoryIssue));
    m.setList(list, BetList::View::ofRemaining());
    EXPECT_EQ(m.rowCount(), list->remaining());
    EXPECT_LT(m.rowCount(), before);
    EXPECT_EQ(m.keyAt(m.rowCount() - 1), list->selectRemaining(list->remaining() - 1));
    // Values: shared numbers for the bets compared, 0 for those excluded before.
    m.setList(list, BetList::View::ofAll(), ListModel::Extra::Value);
    const int shared = std::popcount(frontMask(list->shape(), list->bet(compared)) &
                                     frontMask(list->shape(), pack(std::vector<int>{1, 2, 4, 5, 6, 1, 2})));
    EXPECT_EQ(m.value(int(compared - 1), 8).toInt(), shared);
    EXPECT_TRUE(list->excluded(1));
    EXPECT_EQ(m.value(0, 8), QVariant(0));
}

TEST(BetListModel, HandExclusionColoursTheIdxCell) {
    auto list = generatedList(seq(1, 7), seq(1, 3));
    ListModel m;
    m.setList(list, BetList::View::ofPage(1));
    const long long idx = m.keyAt(4);
    EXPECT_FALSE(m.data(m.index(4, 0), Qt::ForegroundRole).isValid());
    ASSERT_TRUE(list->toggleManual(idx, QStringLiteral("手工删除")).value());
    m.mark(idx, true);
    EXPECT_EQ(m.data(m.index(4, 0), Qt::ForegroundRole).value<QColor>(), QColor(178, 178, 178));
    EXPECT_EQ(m.keyAt(4), idx);  // the row stays until the view is set again
    m.mark(idx, false);
    EXPECT_EQ(m.data(m.index(4, 0), Qt::ForegroundRole).value<QColor>(), QColor(Qt::black));
    m.setList(list, BetList::View::ofPage(1));
    EXPECT_FALSE(m.data(m.index(4, 0), Qt::ForegroundRole).isValid());
    m.clear();
    EXPECT_EQ(m.rowCount(), 0);
    EXPECT_EQ(m.keyAt(0), -1);
}

// A window's grid holds a copy of the list: its rows stay as they were
// while commands change the list, until the view is set again. The flag
// column (after the template filter) shows 1 for an excluded bet, 0 else.
TEST(BetListModel, ACopyKeepsItsRowsAndTheFlagColumn) {
    auto list = generatedList(seq(1, 9), seq(1, 4));  // 756 bets
    ListModel m;
    m.setList(list->copy(), BetList::View::ofRemaining(), ListModel::Extra::Excluded);
    EXPECT_EQ(m.columnCount(), 9);
    std::vector<long long> rows;
    for (int r = 0; r < m.rowCount(); ++r) rows.push_back(m.keyAt(r));
    runNumberFilter(*list, NumberKind::Conflict, {1}, QStringLiteral("相克号过滤*01*"));
    ASSERT_LT(list->remaining(), 756);
    ASSERT_EQ(m.rowCount(), 756);
    for (int r = 0; r < m.rowCount(); ++r) {
        ASSERT_EQ(m.keyAt(r), rows[size_t(r)]);
        ASSERT_EQ(m.value(r, 8), QVariant(0));
    }
    m.setList(list->copy(), BetList::View::ofAll(), ListModel::Extra::Excluded);
    for (int r = 0; r < m.rowCount(); ++r) ASSERT_EQ(m.value(r, 8), QVariant(list->excluded(r + 1) ? 1 : 0)) << r;
}

}  // namespace
