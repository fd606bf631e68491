// The six-number wheel: bets from positions, the grid places, the lines of
// the direct print, and the view on a wheel table (no stale bets of an
// earlier wheel, a bad position refused).
#include "zonepick/prize/aganFRote.h"
#include "zonepick/prize/wheelbets.h"

#include "common/platform/cellgrid.h"
#include "common/platform/db.h"
#include "tests/support/fixtures.h"
#include "zonepick/state/state.h"

#include <gtest/gtest.h>
#include <QLabel>

using namespace zonepick::prize;

namespace {

// Rows alternate between positions 1..6 (even i) and 2..7 (odd i), so neighbouring bets differ and
// a wheel of two or more rows needs seven chosen numbers.
std::vector<WheelRow> rowsOf(int n) {
    std::vector<WheelRow> rows;
    for (int i = 0; i < n; ++i) rows.push_back({1 + i % 2, 2 + i % 2, 3 + i % 2, 4 + i % 2, 5 + i % 2, 6 + i % 2});
    return rows;
}

// Bets in the form wheelBets gives: a blank before each two-digit number, 6 x 3 = 18 characters.
// The first number is the serial, so a bet in the wrong place shows.
QStringList textsOf(int n) {
    QStringList t;
    for (int i = 1; i <= n; ++i) t << QStringLiteral(" %1 02 03 04 05 06").arg(i, 2, 10, QLatin1Char('0'));
    return t;
}

}  // namespace

TEST(WheelBets, NumbersFollowThePositionsInTheirOrder) {
    const std::vector<int> chosen{5, 9, 12, 20, 27, 31, 33, 35};
    // Positions count from 1 and keep the order of the row: 8, 1, 7 pick the 8th, 1st and 7th
    // chosen number, 35, 05, 33. The bet is not sorted.
    const auto bets = wheelBets({{1, 2, 3, 4, 5, 6}, {8, 1, 7, 2, 6, 3}}, chosen);
    ASSERT_TRUE(bets);
    EXPECT_EQ(*bets, (QStringList{" 05 09 12 20 27 31", " 35 05 33 09 31 12"}));
    EXPECT_EQ((*bets)[0].size(), 18);

    QString why;
    // With eight numbers chosen, position 9 has nothing to point at; the message must name the
    // position.
    EXPECT_FALSE(wheelBets({{1, 2, 3, 4, 5, 9}}, chosen, &why));
    EXPECT_TRUE(why.contains(QStringLiteral("位置9")));
    EXPECT_FALSE(wheelBets({{0, 2, 3, 4, 5, 6}}, chosen));
    // A wheel without rows is a valid result holding no bets, unlike the refusals above, which
    // hold no list.
    EXPECT_EQ(wheelBets({}, chosen), QStringList{});
}

TEST(WheelBets, GridRowsHoldFiveBets) {
    // Rows are the bets divided by five, rounded up, but an empty wheel still takes one.
    EXPECT_EQ(wheelGridRows(0), 1);
    EXPECT_EQ(wheelGridRows(5), 1);
    EXPECT_EQ(wheelGridRows(7), 2);
    EXPECT_EQ(wheelGridRows(10), 2);
    EXPECT_EQ(wheelGridRows(11), 3);
}

TEST(WheelBets, DirectPrintLinesHoldFivePlaces) {
    // 7 bets: two lines, places 8 to 10 carry no bet.
    const QStringList seven = directPrintLines(textsOf(7));
    ASSERT_EQ(seven.size(), 2);
    EXPECT_EQ(seven[0], QStringLiteral("<1> 01 02 03 04 05 06  <2> 02 02 03 04 05 06  <3> 03 02 03 04 05 06  "
                                       "<4> 04 02 03 04 05 06  <5> 05 02 03 04 05 06  "));
    EXPECT_EQ(seven[1], QStringLiteral("<6> 06 02 03 04 05 06  <7> 07 02 03 04 05 06  <8>  <9>  <10>  "));
    // 10 bets: serials 01..10, places 11 to 14 not printed.
    const QStringList ten = directPrintLines(textsOf(10));
    ASSERT_EQ(ten.size(), 2);
    EXPECT_TRUE(ten[0].startsWith(QStringLiteral("<01> 01")));
    EXPECT_TRUE(ten[1].endsWith(QStringLiteral("<10> 10 02 03 04 05 06  ")));
    EXPECT_FALSE(ten.join(QString()).contains(QStringLiteral("<11>")));
    // Serials are as wide as the number of bets has digits, so 100 bets start at 001.
    EXPECT_TRUE(directPrintLines(textsOf(100))[0].startsWith(QStringLiteral("<001>")));
    EXPECT_EQ(directPrintLines(textsOf(100)).size(), 20);
    // The width comes from the 9 bets, not from the 10 places: <9> stays one digit wide beside
    // <10>.
    EXPECT_TRUE(directPrintLines(textsOf(9))[1].endsWith(QStringLiteral("<9> 09 02 03 04 05 06  <10>  ")));
    EXPECT_TRUE(directPrintLines({}).isEmpty());
}

class WheelView : public testing_support::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        zonepick::state::resetState();
        db = plat::Database::create(appPath(QStringLiteral("wheel.db")));
        auto& p = zonepick::state::state().picks.front;
        for (int n : {3, 5, 8, 13, 21, 34, 35}) ASSERT_TRUE(p.choose(n).ok);
    }
    // The state holds a recordset opened on db, so the state is reset before the database goes.
    void TearDown() override {
        zonepick::state::resetState();
        db.reset();
        AppFixture::TearDown();
    }
    // A wheel table of `rows` made the current RotationRecordset.
    void wheel(const QString& table, const std::vector<WheelRow>& rows) {
        // The table names are all digits, which SQL accepts as a name only when quoted.
        db->execute(QStringLiteral("CREATE TABLE %1 (fig1 INTEGER, fig2 INTEGER, fig3 INTEGER, fig4 INTEGER, "
                                   "fig5 INTEGER, fig6 INTEGER)")
                        .arg(plat::quoteId(table)));
        for (const WheelRow& r : rows)
            db->execute(QStringLiteral("INSERT INTO %1 VALUES (?,?,?,?,?,?)").arg(plat::quoteId(table)),
                        {r[0], r[1], r[2], r[3], r[4], r[5]});
        zonepick::state::state().db.RotationRecordset = plat::Recordset::openTable(*db, table);
    }
    std::unique_ptr<plat::Database> db;
};

TEST_F(WheelView, ShowsTheWheelAndLeavesNoStaleBets) {
    wheel(QStringLiteral("56720"), rowsOf(20));
    aganFRote first;
    first.Form_Load();
    EXPECT_EQ(first.WheelBetCount(), 20);
    EXPECT_EQ(first.Label6->text(), QStringLiteral("240圆"));
    // A reference into the shared state, so after the second Form_Load it shows what that form
    // wrote. Index 1 is the first bet.
    const auto& texts = zonepick::state::state().rotation.RotationBetText;
    EXPECT_EQ(texts[20], QStringLiteral(" 05 08 13 21 34 35"));

    wheel(QStringLiteral("56712"), rowsOf(12));
    // The shorter wheel comes second on purpose: entries 13 to 20 were filled by the first form
    // and must be emptied by this one.
    aganFRote second;
    second.Form_Load();
    EXPECT_EQ(second.WheelBetCount(), 12);
    EXPECT_EQ(texts[1], QStringLiteral(" 03 05 08 13 21 34"));
    for (int i = 13; i <= 20; ++i) EXPECT_TRUE(texts[i].isEmpty()) << i;
    const QStringList lines = directPrintLines(second.bets());
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[2].endsWith(QStringLiteral("<12> 05 08 13 21 34 35  <13>  <14>  <15>  ")));
    // The grid: three rows of five, numbered in the fixed column.
    auto* grid = second.gridModel();
    // Row 0 is the heading, so the bets start at row 1. Row 3, column 2 is place 2 x 5 + 2 = 12,
    // which is bets()[11].
    EXPECT_EQ(grid->gridRows(), 3 + 1);
    EXPECT_EQ(grid->text(3, 0), QStringLiteral("3"));
    EXPECT_EQ(grid->text(3, 2), second.bets()[11]);
    EXPECT_TRUE(grid->text(3, 3).isEmpty());
}

TEST_F(WheelView, EmptyWheelAndBadPositions) {
    wheel(QStringLiteral("56700"), {});
    aganFRote empty;
    empty.Form_Load();
    EXPECT_EQ(empty.WheelBetCount(), 0);
    EXPECT_EQ(empty.Label6->text(), QStringLiteral("0圆"));
    EXPECT_EQ(empty.gridModel()->gridRows(), 2);
    EXPECT_EQ(empty.gridModel()->text(1, 0), QStringLiteral("1"));

    // A wheel for eight numbers on seven chosen: refused, nothing shown.
    wheel(QStringLiteral("56855"), {{1, 2, 3, 4, 5, 6}, {2, 3, 4, 5, 6, 8}});
    // The expected message is registered before Form_Load, which raises it. The first row alone
    // would be valid, yet one bad position refuses the whole wheel.
    prompts.expectMessage(plat::mb::OK, QStringLiteral("超出了所选的7个前区号码"));
    aganFRote bad;
    bad.Form_Load();
    EXPECT_EQ(bad.WheelBetCount(), 0);
    EXPECT_TRUE(zonepick::state::state().rotation.RotationBetText[1].isEmpty());
}
