/*
 * Checks SqlGridModel, which shows the rows of an SQL table in a grid, against tables whose
 * contents follow from the row number. makeList fills an in-memory database and expectedKey
 * computes which key a filtered row must have, so any row can be checked without a second query.
 * The database is declared before the model in each test and so outlives it.
 */
#include "common/platform/db.h"
#include "common/platform/gridmodel.h"

#include <gtest/gtest.h>
#include <QScrollBar>
#include <QTableView>

using namespace plat;

namespace {

// A list table of n bets where every third is flagged removed.
std::unique_ptr<Database> makeList(int n) {
    auto db = Database::memory();
    db->executeScript(
        "CREATE TABLE zuhe (idx INTEGER PRIMARY KEY, fig1 INTEGER, Numstring TEXT, unslt INTEGER DEFAULT 0)");
    // One transaction around all the inserts spares a commit per row, which matters at 300,000
    // rows.
    Transaction t(*db);
    Statement ins(*db, "INSERT INTO zuhe (idx, fig1, Numstring, unslt) VALUES (?1, ?2, ?3, ?4)");
    for (int i = 1; i <= n; ++i) {
        // Row i has key i, its own number as text, and unslt = 1 when i is a multiple of 3, so the
        // kept keys run 1, 2, 4, 5, 7, 8.
        ins.bindInt(1, i).bindInt(2, i % 35 + 1).bind(3, QString::number(i)).bindInt(4, i % 3 == 0 ? 1 : 0);
        ins.exec();
    }
    t.commit();
    return db;
}

// Row r of the rows with unslt = 0 among 1..n, keys ascending.
long long expectedKey(long long r) { return r / 2 * 3 + r % 2 + 1; }

}  // namespace

TEST(SqlGridModel, FilteredRowsMapToKeysAnywhereInALargeList) {
    const int n = 300000;
    auto db = makeList(n);
    SqlGridModel m;
    m.setSource(db.get(), "zuhe", {"idx", "fig1", "Numstring"}, "unslt = ?1", {0}, "idx");
    // 300,000 rows less the 100,000 multiples of 3 leaves 200,000, so row 199999 is the last.
    ASSERT_EQ(m.rowCount(), n - n / 3);
    EXPECT_EQ(m.columnCount(), 3);

    // Far jumps first (they build the checkpoints out of order), then near ones.
    for (long long r : {199999LL, 0LL, 1LL, 4095LL, 4096LL, 4097LL, 8191LL, 123457LL, 255LL, 256LL, 150000LL}) {
        // For r = 123457 the expected key is 61728 * 3 + 1 + 1 = 185186.
        EXPECT_EQ(m.keyAt(int(r)), expectedKey(r)) << r;
        EXPECT_EQ(m.data(m.index(int(r), 2), Qt::DisplayRole).toString(), QString::number(expectedKey(r))) << r;
    }
    // One past the last row must give -1 and an invalid value, not the last row again.
    EXPECT_EQ(m.keyAt(m.rowCount()), -1);
    EXPECT_FALSE(m.data(m.index(m.rowCount(), 0), Qt::DisplayRole).isValid());
}

TEST(SqlGridModel, ReloadSeesChangesAndClearReleasesTheTable) {
    auto db = makeList(1000);
    SqlGridModel m;
    m.setSource(db.get(), "zuhe", {"idx", "Numstring"}, "unslt = 0", {}, "idx");
    EXPECT_EQ(m.rowCount(), 667);
    EXPECT_EQ(m.keyAt(2), 4);
    // Keys 3, 6 and 9 were already flagged, so this removes seven more: 1, 2, 4, 5, 7, 8 and 10.
    // The first key left is 11.
    db->execute("UPDATE zuhe SET unslt = 1 WHERE idx <= 10");
    m.reload();
    EXPECT_EQ(m.rowCount(), 667 - 7);
    EXPECT_EQ(m.keyAt(0), 11);

    // SQLite refuses to drop a table while a statement on the connection is still reading it, so
    // clear() has to come before the DROP below.
    m.clear();
    EXPECT_EQ(m.rowCount(), 0);
    db->execute("DROP TABLE zuhe");  // nothing of the model holds it
}

TEST(SqlGridModel, HeadersAndWholeTableByRowid) {
    auto db = makeList(20);
    SqlGridModel m;
    // With no filter and no key column given, rows come in rowid order; idx is an INTEGER PRIMARY
    // KEY and therefore the rowid itself.
    m.setSource(db.get(), "zuhe", {"fig1"});
    m.setHeaders({"号码"});
    EXPECT_EQ(m.rowCount(), 20);
    EXPECT_EQ(m.headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), "号码");
    EXPECT_EQ(m.headerData(4, Qt::Vertical, Qt::DisplayRole).toInt(), 5);
    // The first row has idx 1, so fig1 is 1 % 35 + 1 = 2.
    EXPECT_EQ(m.data(m.index(0, 0), Qt::DisplayRole).toInt(), 2);
}

TEST(SqlGridModel, ViewScrollsToAnyTopRow) {
    auto db = makeList(100000);
    SqlGridModel m;
    m.setSource(db.get(), "zuhe", {"idx", "Numstring"}, {}, {}, "idx");
    QTableView view;
    view.setModel(&m);
    view.resize(400, 300);
    view.show();
    // In this mode the scroll bar counts rows instead of pixels, so its value can be compared with
    // topRow.
    view.setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    // The bar stops where the last rows fill the view, so 99990 may be cut back; the checks use
    // the value it really took.
    view.verticalScrollBar()->setValue(99990);
    EXPECT_EQ(topRow(&view), view.verticalScrollBar()->value());
    EXPECT_GE(topRow(&view), 99900);
    view.scrollTo(m.index(500, 0), QAbstractItemView::PositionAtTop);
    EXPECT_EQ(topRow(&view), 500);
    EXPECT_EQ(m.data(m.index(topRow(&view), 0), Qt::DisplayRole).toInt(), 501);
}

TEST(SqlGridModel, AnUnreadableSourceLeavesAnEmptyWorkingModel) {
    auto db = makeList(10);
    SqlGridModel m;
    // The attached view follows the model's signals through the failed change as well.
    QTableView view;
    view.setModel(&m);
    m.setSource(db.get(), "zuhe", {"idx"}, {}, {}, "idx");
    ASSERT_EQ(m.rowCount(), 10);
    // The ten rows of the earlier source must not stay visible after the throw.
    EXPECT_THROW(m.setSource(db.get(), "nosuch", {"idx"}, {}, {}, "idx"), DbError);
    EXPECT_EQ(m.rowCount(), 0);
    EXPECT_FALSE(m.data(m.index(0, 0), Qt::DisplayRole).isValid());
    // The model still resets normally afterwards.
    m.setSource(db.get(), "zuhe", {"idx"}, "idx > ?1", {7}, "idx");
    // Of the keys 1 to 10, the bound value 7 leaves 8, 9 and 10.
    EXPECT_EQ(m.rowCount(), 3);
    EXPECT_EQ(m.keyAt(0), 8);
}
