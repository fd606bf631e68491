/*
 * Loads the fig table of a history database into the in-memory draw history and compares the
 * arrays with what was stored. The tests write rows through SQL or the draw helpers, call
 * loadFigInto on the shared state and then read the arrays by draw number. They cover row order,
 * NULLs, the limit of 4096 draws, the mapping of columns to arrays, and the difference between an
 * empty table and a missing one.
 */
#include "common/platform/db.h"
#include "digitpick/state/loaders.h"
#include "tests/digitpick/digit_fixture.h"

#include <gtest/gtest.h>

using namespace common::base;
using namespace digitpick::state;
using testing_support::RealDigitDraw;

namespace {

class DigitLoader : public testing_support::DigitUserFixture {
protected:
    void SetUp() override {
        DigitUserFixture::SetUp();
        // The user comes before the open because the tests expect the history file to hold a fig
        // table already.
        makeUser();
        db = plat::Database::open(history);
    }
    void TearDown() override {
        // The connection is closed while the base fixture is still in place, the reverse of the
        // order in SetUp.
        db.reset();
        DigitUserFixture::TearDown();
    }
    std::unique_ptr<plat::Database> db;
};

TEST_F(DigitLoader, EveryArrayFollowsIdxOrderNotTheStoredOrder) {
    // Stored out of order: the third draw first.
    db->executeScript(
        QStringLiteral("INSERT INTO fig (idx, fig0, fig1, fig2, fig3, fig4, fig5, fig6, fig7, Sumnum, Sumjonum, Div31, "
                       "Div54, Lcz3, Bitsml2, Bitj5, intzfnum) "
                       "VALUES (3, 2026003, 1, 1, 2, 2, 2, NULL, NULL, 8, 1, 2, 0, -2.5, 1, 0, 1);"
                       "INSERT INTO fig (idx, fig0, fig1, fig2, fig3, fig4, fig5, Sumnum, Lcz3) VALUES (1, 2026001, 1, "
                       "2, 3, 4, 5, 15, NULL);"
                       "INSERT INTO fig (idx, fig0, fig1, fig2, fig3, fig4, fig5, fig6, fig7, Sumnum, Div54) "
                       "VALUES (2, 2026002, 3, 3, 3, 3, 3, 6, 7, 15, 1);"));
    State& s = state();
    ASSERT_TRUE(loadFigInto(s, *db));
    const DrawHistory& h = s.history;
    EXPECT_TRUE(h.HistoryLoaded);
    EXPECT_EQ(h.DrawCount, 3);
    EXPECT_EQ(h.lastIssue(), 2026003);
    // Draws count from 1 in idx order. Column 0 holds the issue and the columns from 1 on hold the
    // digits by position.
    EXPECT_EQ(h.HistoryDraws(1, 0), 2026001);
    EXPECT_EQ(h.HistoryDraws(1, 5), 5);
    EXPECT_EQ(h.HistoryDraws(2, 7), 7);  // positions 6 and 7 too
    EXPECT_EQ(h.HistoryDraws(3, 6), 0);  // NULL leaves 0
    EXPECT_EQ(h.FigParams.Sumnum[3], 8);
    EXPECT_EQ(h.FigParams.intZfnum[3], 1);  // the name is case-blind
    EXPECT_TRUE(h.FigParams.Sumjonum[3]);
    // The row of draw 1 never names this column, so the flag has to come out false.
    EXPECT_FALSE(h.FigParams.Sumjonum[1]);
    // The number ending a column's name becomes the second index: Div31 of draw 3 lands in Div3(3,
    // 1), and Div54 of draw 2 in Div5(2, 4).
    EXPECT_EQ(h.FigParams.Div3(3, 1), 2);
    EXPECT_EQ(h.FigParams.Div5(2, 4), 1);
    EXPECT_DOUBLE_EQ(h.FigParams.Lcz(3, 3), -2.5);
    EXPECT_DOUBLE_EQ(h.FigParams.Lcz(1, 3), 0.0);
    EXPECT_TRUE(h.FigParams.Bitsml(3, 2));
}

TEST_F(DigitLoader, AnEmptyTableLoadsNothingButCountsAsLoaded) {
    State& s = state();
    ASSERT_TRUE(loadFigInto(s, *db));
    // HistoryLoaded is what tells an empty history from a failed load, as DrawCount alone would
    // not.
    EXPECT_TRUE(s.history.HistoryLoaded);
    EXPECT_EQ(s.history.DrawCount, 0);
}

// The newest draws load: the next draw follows the newest stored one.
TEST_F(DigitLoader, OfMoreThan4096RowsTheNewest4096LoadAndTheOlderStay) {
    // The helper writes to the file by its path, so the fixture's connection is closed first and a
    // new one opened afterwards.
    db.reset();
    const auto draws = testing_support::newestDigitDraws(4100);
    testing_support::storeDigitDraws(history, draws);
    db = plat::Database::open(history);
    State& s = state();
    ASSERT_TRUE(loadFigInto(s, *db));
    EXPECT_TRUE(s.history.HistoryLoaded);
    EXPECT_EQ(s.history.DrawCount, 4096);
    EXPECT_EQ(s.history.OlderRows, 4);
    // 4100 - 4096 = 4 rows are passed over, so draw 1 in memory is draws[4] and draw 4096 is
    // draws[4099].
    EXPECT_EQ(s.history.HistoryDraws(1, 0), draws[4].issue);
    EXPECT_EQ(s.history.lastIssue(), draws[4099].issue);
    for (int p = 1; p <= 5; ++p)
        EXPECT_EQ(s.history.HistoryDraws(4096, p), draws[4099].digits[static_cast<std::size_t>(p - 1)]);
    // The rows passed over are still in the table: loading limits what is held in memory and
    // deletes nothing.
    EXPECT_EQ(db->rowCount(QStringLiteral("fig")), 4100);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT max(fig0) FROM fig")).toInt(), draws.back().issue);
}

TEST_F(DigitLoader, TheNewest4096RealDrawsLoadWhole) {
    db.reset();
    const auto draws = testing_support::newestDigitDraws(4096);
    testing_support::storeDigitDraws(history, draws);
    db = plat::Database::open(history);
    State& s = state();
    ASSERT_TRUE(loadFigInto(s, *db));
    EXPECT_EQ(s.history.DrawCount, 4096);
    // Exactly at the limit no row is passed over, so draw 1 is the first of the file.
    EXPECT_EQ(s.history.HistoryDraws(1, 0), draws.front().issue);
    // This literal holds only while the draw data ends at that issue; the other checks take their
    // numbers from the data.
    EXPECT_EQ(s.history.lastIssue(), 2026246);
    for (int r : {1, 2048, 4096})
        for (int p = 1; p <= 5; ++p)
            EXPECT_EQ(s.history.HistoryDraws(r, p),
                      draws[static_cast<std::size_t>(r - 1)].digits[static_cast<std::size_t>(p - 1)]);
}

// Each 16-bit parameter column, a value of its own in every row, reaches the
// array its row of the column list names.
TEST_F(DigitLoader, EveryParameterColumnReachesItsArray) {
    db.reset();
    testing_support::storeDigitDraws(history, testing_support::newestDigitDraws(3));
    db = plat::Database::open(history);
    int k = 0;
    // Column k gets 100 * k + idx, so the first holds 101, 102, 103 and the second 201, 202, 203.
    // A swapped column or a shifted row then shows in the number itself.
    for (const ParamColumn<Col16>& c : kFigParamColumns<Col16>)
        db->execute(QStringLiteral("UPDATE fig SET [%1] = %2 + idx").arg(QLatin1String(c.name)).arg(100 * ++k));
    State& s = state();
    ASSERT_TRUE(loadFigInto(s, *db));
    ASSERT_EQ(s.history.DrawCount, 3);
    // The count restarts because both loops walk the same list, which pairs each k with the column
    // it was written to.
    k = 0;
    for (const ParamColumn<Col16>& c : kFigParamColumns<Col16>) {
        ++k;
        for (int r = 1; r <= 3; ++r) EXPECT_EQ((s.history.FigParams.*c.values)[r], 100 * k + r) << c.name << " " << r;
    }
}

TEST_F(DigitLoader, WithoutATableOrADatabaseNothingLoads) {
    db->execute(QStringLiteral("DROP TABLE fig"));
    State& s = state();
    const Status st = loadFigInto(s, *db);
    EXPECT_FALSE(st);
    EXPECT_TRUE(st.message.contains(QStringLiteral("fig")));
    EXPECT_FALSE(s.history.HistoryLoaded);
    // LoadFig takes no database argument, so unlike the call above it cannot use the fixture's
    // connection.
    EXPECT_FALSE(LoadFig());  // no history database open
}

}  // namespace
