/*
 * Checks the loaders that copy the tables fig, figHou and figQuan into the arrays of a State. A
 * test builds a database from kSchema, fills it, runs loaders and compares the arrays with values
 * worked out from the inserted numbers. Other cases cover refusal: a missing table, tables that
 * disagree, and a history longer than cap::MaxDraws. The test of LoadFig, LoadFigHou and
 * LoadFigQuan goes through the global state(), so it resets that before and after.
 */
#include "common/platform/db.h"
#include "tests/support/real_history.h"
#include "zonepick/state/loaders.h"
#include "zonepick/state/state.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QTextStream>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

using namespace common::base;
using namespace zonepick::state;

namespace {

// The columns the loaders read, as the history database declares them (a subset).
const char* const kSchema = R"(
CREATE TABLE fig (Idx INTEGER, fig0 INTEGER, fig1 INTEGER, fig2 INTEGER, fig3 INTEGER,
  fig4 INTEGER, fig5 INTEGER, Znum INTEGER, Cnum INTEGER, Mxzounum INTEGER,
  Qnum0 INTEGER, Qnum1 INTEGER, Qnum2 INTEGER, Qnum3 INTEGER,
  Lcz1 REAL, Lcz2 REAL, Lcz3 REAL, Lcz4 REAL, Lcz5 REAL, R REAL, a REAL);
CREATE TABLE figHou (Idx INTEGER, fig0 INTEGER, fig1 INTEGER, fig2 INTEGER, Znum INTEGER,
  Lcz1 REAL, Lcz2 REAL);
CREATE TABLE figQuan (Idx INTEGER, fig0 INTEGER, Znum INTEGER, Qnum0 INTEGER, Qnum3 INTEGER);
)";

// One draw as the fixture writes it. idx becomes Idx in the three tables and decides the draw's
// place in the load order; issue goes into fig0. The f numbers belong to fig and the b numbers to
// figHou, while figQuan gets their total.
struct Draw {
    int idx;
    int issue;
    int f[5];
    int b[2];
};

// Writes the draw to all three tables, since the loaders refuse tables whose rows do not match.
// Znum is derived: draw 1 has 1+5+17+25+35 = 83 in fig, 1+12 = 13 in figHou and 96 in figQuan.
// znumOverride replaces the fig sum alone; an optional that holds an empty QVariant stores NULL,
// which is not the same as passing nothing.
void insertDraw(plat::Database& db, const Draw& d, std::optional<QVariant> znumOverride = std::nullopt) {
    const int sum = d.f[0] + d.f[1] + d.f[2] + d.f[3] + d.f[4];
    const QVariant znum = znumOverride ? *znumOverride : QVariant(sum);
    db.execute(QStringLiteral("INSERT INTO fig (Idx, fig0, fig1, fig2, fig3, fig4, fig5, Znum, Cnum, "
                              "Mxzounum, Qnum0, Qnum1, Qnum2, Qnum3, Lcz1, Lcz2, Lcz3, Lcz4, Lcz5, R, a) "
                              "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
               {d.idx, d.issue, d.f[0], d.f[1], d.f[2], d.f[3], d.f[4],      znum, d.idx % 3, d.f[4] - d.f[0], 1, 2,
                1,     1,       0.5,    -1.5,   2.25,   0,      d.idx * 0.1, 0.75, 1.25});
    db.execute(QStringLiteral("INSERT INTO figHou (Idx, fig0, fig1, fig2, Znum, Lcz1, Lcz2) "
                              "VALUES (?,?,?,?,?,?,?)"),
               {d.idx, d.issue, d.b[0], d.b[1], d.b[0] + d.b[1], -0.5, 3.5});
    db.execute(QStringLiteral("INSERT INTO figQuan (Idx, fig0, Znum, Qnum0, Qnum3) VALUES (?,?,?,?,?)"),
               {d.idx, d.issue, sum + d.b[0] + d.b[1], 2, 0});
}

std::unique_ptr<plat::Database> historyDb() {
    auto db = plat::Database::memory();
    db->executeScript(QString::fromUtf8(kSchema));
    return db;
}

// Listed as 2, 1, 3 so that stored order and Idx order differ. Tests also pick single draws by
// position: kThree[1] is the draw with Idx 1.
const Draw kThree[] = {
    {2, 2026002, {2, 9, 14, 22, 31}, {4, 11}},
    {1, 2026001, {1, 5, 17, 25, 35}, {1, 12}},
    {3, 2026003, {3, 6, 10, 20, 33}, {2, 7}},
};

// Stops at the first failure and hands that Status back, so its message is not lost.
Status loadAll(State& s, plat::Database& db) {
    if (Status st = loadFigInto(s, db); !st) return st;
    if (Status st = loadFigHouInto(s, db); !st) return st;
    return loadFigQuanInto(s, db);
}

}  // namespace

TEST(Loaders, ThreeRowsLoadInIdxOrder) {
    auto db = historyDb();
    for (const Draw& d : kThree) insertDraw(*db, d);  // stored out of Idx order
    State s;
    ASSERT_TRUE(loadAll(s, *db));
    const DrawHistory& h = s.history;
    EXPECT_EQ(h.DrawCount, 3);
    EXPECT_TRUE(h.HistoryLoaded && h.HistoryLoadedHou && h.HistoryLoadedQuan);
    // Row 0 stays blank: draws are counted from 1, so DrawCount is also the index of the newest
    // draw.
    for (int c = 0; c < 8; ++c) EXPECT_EQ(h.HistoryDraws(0, c), 0) << c;
    EXPECT_EQ(h.HistoryDraws(1, 0), 2026001);
    EXPECT_EQ(h.HistoryDraws(3, 0), 2026003);
    EXPECT_EQ(h.lastIssue(), 2026003);
    // Column 0 is the issue, 1 to 5 come from fig, 6 and 7 from figHou.
    const int row1[] = {2026001, 1, 5, 17, 25, 35, 1, 12};
    for (int c = 0; c < 8; ++c) EXPECT_EQ(h.HistoryDraws(1, c), row1[c]) << c;
    EXPECT_EQ(h.FigParams.Znum[1], 83);
    EXPECT_EQ(h.FigParams.Mxzounum[2], 29);
    // Interval counts come from the numbers, whatever the stored columns hold
    // (the fixture stores 1,2,1,1): 3 6 10 | 20 | - | 33.
    EXPECT_EQ(h.FigParams.Qnum(3, 0), 3);
    EXPECT_EQ(h.FigParams.Qnum(3, 1), 1);
    EXPECT_EQ(h.FigParams.Qnum(3, 3), 1);
    EXPECT_FLOAT_EQ(h.FigParams.R[1], 0.75f);
    EXPECT_FLOAT_EQ(h.FigParams.A[1], 1.25f);
    // The second index is the column: 1 to 5 are fig's Lcz values, 6 and 7 are figHou's Lcz1 and
    // Lcz2. Column 5 of draw 2 is 2 * 0.1 = 0.2.
    EXPECT_DOUBLE_EQ(h.Lcz(2, 2), -1.5);
    EXPECT_DOUBLE_EQ(h.Lcz(2, 5), 0.2);
    EXPECT_DOUBLE_EQ(h.Lcz(2, 6), -0.5);
    EXPECT_DOUBLE_EQ(h.Lcz(2, 7), 3.5);
    EXPECT_EQ(h.FigHouParams.Znum[2], 15);
    EXPECT_EQ(h.FigQuanParams.Znum[3], 72 + 9);
    EXPECT_EQ(h.FigQuanParams.Qnum(1, 0), 3);  // 1 5 1 of 1 5 17 25 35 + 1 12
    EXPECT_EQ(h.FigParams.Znum[0], 0);
}

// An empty table counts as loaded. The arrays are not wiped, so DrawCount alone tells which rows
// are valid.
TEST(Loaders, EmptyTablesSetTheFlagsAndZeroDraws) {
    auto db = historyDb();
    State s;
    s.history.DrawCount = 5;
    s.history.HistoryDraws(1, 0) = 123;  // never cleared
    ASSERT_TRUE(loadAll(s, *db));
    EXPECT_EQ(s.history.DrawCount, 0);
    EXPECT_TRUE(s.history.HistoryLoaded);
    EXPECT_TRUE(s.history.HistoryLoadedQuan);
    EXPECT_EQ(s.history.HistoryDraws(1, 0), 123);
}

TEST(Loaders, UnreadableValuesKeepTheirOldElement) {
    auto db = historyDb();
    // The rows go in before figHou loses Lcz2, because insertDraw names that column.
    insertDraw(*db, kThree[1]);
    insertDraw(*db, kThree[0], QVariant());  // NULL Znum in row 2
    insertDraw(*db, kThree[2], 70000);       // too wide for 16 bits
    // A missing column: figHou without Lcz2.
    db->executeScript(QStringLiteral("ALTER TABLE figHou DROP COLUMN Lcz2;"));
    State s;
    // Marks that no load would produce. If NULL were read as 0, or 70000 cut to 16 bits (4464),
    // the mark would be gone.
    s.history.FigParams.Znum[2] = 77;
    s.history.FigParams.Znum[3] = 88;
    s.history.Lcz(1, 7) = 9.5;
    ASSERT_TRUE(loadAll(s, *db));
    EXPECT_EQ(s.history.FigParams.Znum[1], 83);
    EXPECT_EQ(s.history.FigParams.Znum[2], 77);
    EXPECT_EQ(s.history.FigParams.Znum[3], 88);
    EXPECT_EQ(s.history.HistoryDraws(2, 5), 31);  // the rest of the row loads
    EXPECT_EQ(s.history.FigParams.Cnum[2], 2);
    EXPECT_DOUBLE_EQ(s.history.Lcz(1, 7), 9.5);
    EXPECT_DOUBLE_EQ(s.history.Lcz(1, 6), -0.5);
}

TEST(Loaders, MissingTableIsReportedAndLeavesTheFlagOff) {
    auto db = historyDb();
    for (const Draw& d : kThree) insertDraw(*db, d);
    db->executeScript(QStringLiteral("DROP TABLE figQuan;"));
    State s;
    // fig and figHou load although figQuan is absent, so a table that does not exist is left out
    // of the comparison between tables. The error comes from the loader that needs it.
    ASSERT_TRUE(loadFigInto(s, *db));
    ASSERT_TRUE(loadFigHouInto(s, *db));
    const Status st = loadFigQuanInto(s, *db);
    EXPECT_FALSE(st.ok);
    EXPECT_TRUE(st.message.contains(QStringLiteral("figQuan")));
    EXPECT_FALSE(s.history.HistoryLoadedQuan);
    EXPECT_EQ(s.history.DrawCount, 3);
}

TEST(Loaders, TablesThatDisagreeAreRefused) {
    // figHou one row short.
    {
        auto db = historyDb();
        for (const Draw& d : kThree) insertDraw(*db, d);
        db->execute(QStringLiteral("DELETE FROM figHou WHERE Idx = 3"));
        State s;
        s.history.DrawCount = 9;
        // The comparison covers the three tables whichever loader is called, so even loadFigInto,
        // whose own table still has three rows, fails and names figHou with its 2.
        for (auto load : {&loadFigInto, &loadFigHouInto, &loadFigQuanInto}) {
            const Status st = load(s, *db);
            EXPECT_FALSE(st.ok);
            EXPECT_TRUE(st.message.contains(QStringLiteral("figHou(2期)"))) << st.message.toStdString();
        }
        // A refusal comes before anything is written: the 9, the blank row 1 and the flags are as
        // they were.
        EXPECT_EQ(s.history.DrawCount, 9);
        EXPECT_EQ(s.history.HistoryDraws(1, 0), 0);
        EXPECT_FALSE(s.history.HistoryLoaded || s.history.HistoryLoadedHou || s.history.HistoryLoadedQuan);
        EXPECT_FALSE(checkHistoryRows(*db).ok);
    }
    // Same counts, different draws.
    {
        auto db = historyDb();
        for (const Draw& d : kThree) insertDraw(*db, d);
        // Idx is now 1, 2, 4 against 1, 2, 3. Comparing counts alone would pass and pair different
        // draws.
        db->execute(QStringLiteral("UPDATE figQuan SET Idx = 4 WHERE Idx = 3"));
        State s;
        EXPECT_FALSE(loadFigInto(s, *db).ok);
        EXPECT_FALSE(s.history.HistoryLoaded);
    }
}

TEST(Loaders, HistoryBeyondCapacityIsRefused) {
    auto db = historyDb();
    {
        // One row more than fits. The columns left NULL do not stop a load, as the second attempt
        // below shows.
        plat::Transaction t(*db);
        plat::Statement ins(*db, QStringLiteral("INSERT INTO fig (Idx, fig0) VALUES (?, ?)"));
        for (int i = 1; i <= cap::MaxDraws + 1; ++i) {
            ins.bindInt(1, i).bindInt(2, 2000000 + i);
            ins.exec();
        }
        t.commit();
    }
    // With fig alone there is nothing to disagree with, so the refusal can come from the capacity
    // only.
    db->executeScript(QStringLiteral("DROP TABLE figHou; DROP TABLE figQuan;"));
    State s;
    const Status st = loadFigInto(s, *db);
    EXPECT_FALSE(st.ok);
    EXPECT_TRUE(st.message.contains(QStringLiteral("32767")));
    EXPECT_EQ(s.history.DrawCount, 0);
    EXPECT_FALSE(s.history.HistoryLoaded);

    // Exactly cap::MaxDraws rows remain, with Idx from 2 to MaxDraws + 1. Rows are filled by
    // position, not by Idx, so the last one lands in row MaxDraws.
    db->execute(QStringLiteral("DELETE FROM fig WHERE Idx = 1"));
    ASSERT_TRUE(loadFigInto(s, *db));
    EXPECT_EQ(s.history.DrawCount, cap::MaxDraws);
    EXPECT_EQ(s.history.HistoryDraws(cap::MaxDraws, 0), 2000000 + cap::MaxDraws + 1);
}

TEST(Loaders, GlobalLoadersUseTheStateHistoryDb) {
    resetState();
    EXPECT_FALSE(LoadFig().ok);
    state().db.HistoryDb = historyDb();
    for (const Draw& d : kThree) insertDraw(*state().db.HistoryDb, d);
    ASSERT_TRUE(LoadFig());
    ASSERT_TRUE(LoadFigHou());
    ASSERT_TRUE(LoadFigQuan());
    EXPECT_EQ(state().history.DrawCount, 3);
    EXPECT_EQ(state().history.HistoryDraws(2, 7), 11);
    resetState();
}

TEST(Loaders, RealHistoryLoadsInDateOrder) {
    QFile file(testing_support::realTwoZoneHistoryPath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
    QStringList lines;
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (!line.isEmpty()) lines << line;
    }
    ASSERT_EQ(lines.size(), 2796);

    // Declared before db, so db is destroyed first and lets go of its file before the folder is
    // removed.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    auto db = plat::Database::create(dir.filePath(QStringLiteral("hist.mdb")));
    db->executeScript(QString::fromUtf8(kSchema));
    {
        plat::Transaction t(*db);
        // The file is newest first; Idx counts from the oldest. Rows are stored
        // newest first so that only the loader's ordering puts them right.
        const int n = static_cast<int>(lines.size());
        for (int i = 0; i < n; ++i) {
            const QStringList f = lines.at(i).split(QLatin1Char(' '), Qt::SkipEmptyParts);
            ASSERT_EQ(f.size(), 9) << lines.at(i).toStdString();
            Draw d{};
            d.idx = n - i;
            // Two digits of year, then the number within the year: 25128 gives (2000 + 25) * 1000
            // + 128 = 2025128. Field 1 of the line is not used.
            d.issue = (2000 + f[0].left(2).toInt()) * 1000 + f[0].mid(2).toInt();
            for (int k = 0; k < 5; ++k) d.f[k] = f[2 + k].toInt();
            d.b[0] = f[7].toInt();
            d.b[1] = f[8].toInt();
            insertDraw(*db, d);
        }
        t.commit();
    }
    State s;
    ASSERT_TRUE(loadAll(s, *db));
    const DrawHistory& h = s.history;
    ASSERT_EQ(h.DrawCount, 2796);
    EXPECT_EQ(h.HistoryDraws(h.DrawCount, 0), 2025128);
    const QStringList newest = lines.first().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    EXPECT_EQ(h.HistoryDraws(h.DrawCount, 7), newest[8].toInt());
    // Strictly rising issues prove the order and also that no draw was loaded twice.
    for (int r = 2; r <= h.DrawCount; ++r) ASSERT_LT(h.HistoryDraws(r - 1, 0), h.HistoryDraws(r, 0)) << "row " << r;
    // Recomputing the sum from the loaded numbers would show a row whose numbers and Znum came
    // from different draws.
    for (int r = 1; r <= h.DrawCount; ++r) {
        int sum = 0;
        for (int c = 1; c <= 5; ++c) sum += h.HistoryDraws(r, c);
        ASSERT_EQ(h.FigParams.Znum[r], sum) << "row " << r;
        ASSERT_GE(h.HistoryDraws(r, 6), 1);
        ASSERT_LE(h.HistoryDraws(r, 7), 12);
    }
}
