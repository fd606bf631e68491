// The parameter trend chart on a table of our own: the axis table, the one
// range query with its start value, repeats and issue labels, the line, and
// the window's redraw at every activation with its value labels.
#include "common/analysis/frm3Dtec.h"

#include "common/platform/db.h"

#include <QLabel>

#include <gtest/gtest.h>

using namespace common::analysis;

namespace {

TEST(TrendAxis, TheFirstRowTheLargestValueMeets) {
    struct Case {
        int largest;
        TrendAxis axis;
    };
    const Case cases[] = {
        {-3, {5, 5, 1, 2, 1}},       {0, {5, 5, 1, 2, 1}},        {5, {5, 5, 1, 2, 1}},
        {6, {10, 10, 1, 2, 1}},      {20, {20, 20, 1, 2, 1}},     {25, {30, 30, 1, 2, 1}},
        {31, {40, 20, 2, 2, 1}},     {60, {60, 30, 2, 2, 1}},     {61, {80, 20, 4, 4, 2}},
        {100, {100, 20, 5, 4, 2}},   {110, {120, 30, 4, 4, 2}},   {121, {160, 16, 10, 10, 5}},
        {160, {160, 16, 10, 10, 5}}, {161, {200, 20, 10, 10, 5}}, {260, {200, 20, 10, 10, 5}},
    };
    for (const Case& c : cases) EXPECT_EQ(axisForMax(c.largest), c.axis) << c.largest;
}

TEST(TrendAxis, GridGreenFromZeroWhiteBetweenThenTheDrawColumns) {
    const plat::ChartPicture g = trendGrid(axisForMax(110));
    std::vector<double> green, white, greenX, whiteX;
    for (const auto& m : g.marks) {
        const bool horizontal = m.a.y() == m.b.y();
        auto& list = m.colour == QColor(0, 255, 0) ? (horizontal ? green : greenX) : (horizontal ? white : whiteX);
        list.push_back(horizontal ? m.a.y() : m.a.x());
        if (horizontal) {
            EXPECT_EQ(m.b.x(), 240);
        } else
            EXPECT_EQ(m.b.y(), 120);
    }
    EXPECT_EQ(green.size(), 31u);  // 0, 4, .. 120
    EXPECT_EQ(green.back(), 120);
    EXPECT_EQ(white.front(), 2);
    EXPECT_EQ(white.size(), 30u);
    EXPECT_EQ(whiteX.size(), 24u);  // 5 .. 235
    EXPECT_EQ(greenX.size(), 24u);  // 10 .. 240
    EXPECT_EQ(greenX.back(), 240);
}

class TrendDb : public ::testing::Test {
protected:
    void SetUp() override {
        db = plat::Database::memory();
        db->executeScript(
            QStringLiteral("CREATE TABLE fig (Idx INTEGER, fig0 INTEGER, v INTEGER);"
                           "CREATE UNIQUE INDEX fig_Idx ON fig (Idx);"));
    }
    // Draws 1..n with issue 5000 + d and value d % 13 (the value of draw `big` is 999).
    void fill(int n, int big = 0) {
        db->begin();
        for (int d = 1; d <= n; ++d)
            db->execute(QStringLiteral("INSERT INTO fig VALUES (?, ?, ?)"), {d, 5000 + d, d == big ? 999 : d % 13});
        db->commit();
    }
    std::unique_ptr<plat::Database> db;
};

TEST_F(TrendDb, ExactlyTwoHundredFortyDrawsStartFromZero) {
    fill(240);
    const TrendData t = readTrend(*db, QStringLiteral("fig"), QStringLiteral("v"), 240);
    EXPECT_EQ(t.base, 0);
    ASSERT_EQ(t.values.size(), 241u);
    EXPECT_EQ(t.values[0], 0);
    EXPECT_EQ(t.values[240], 240 % 13);
    EXPECT_TRUE(t.issues[0].isEmpty());
    for (int i = 1; i <= 12; ++i) EXPECT_EQ(t.issues[std::size_t(i)], QString::number(5000 + 20 * i)) << i;
    EXPECT_EQ(t.largest, 12);
}

TEST_F(TrendDb, FiveHundredDrawsShowTheNewest240FromTheValueBefore) {
    fill(500, 260);
    const TrendData t = readTrend(*db, QStringLiteral("fig"), QStringLiteral("v"), 500);
    EXPECT_EQ(t.base, 260);
    EXPECT_EQ(t.values[0], 999);       // the start: draw 260
    EXPECT_EQ(t.values[1], 261 % 13);  // draw 261 at x = 1
    EXPECT_EQ(t.largest, 12);          // draw 260 is not shown, so not counted
    for (int i = 0; i <= 12; ++i) EXPECT_EQ(t.issues[std::size_t(i)], QString::number(5260 + 20 * i)) << i;
    // The start above the axis runs out of the plot; the line still starts there.
    const plat::ChartPicture line = trendLine(t, axisForMax(*t.largest).top);
    ASSERT_EQ(line.marks.size(), 480u);
    EXPECT_EQ(line.marks[0].a, QPointF(0, 20 - 999));
    EXPECT_EQ(line.marks[0].width, 1);
    EXPECT_EQ(line.marks[1].kind, plat::ChartMark::Dot);
    EXPECT_EQ(line.marks[1].a, QPointF(1, 20 - 261 % 13));
    EXPECT_EQ(line.marks[1].width, 3);
}

// A table that keeps older rows before the draws: draw r is Idx 200 + r.
TEST_F(TrendDb, TheDrawsAfterTheOlderRowsAreShown) {
    fill(500);
    const TrendData t = readTrend(*db, QStringLiteral("fig"), QStringLiteral("v"), 300, 200);
    EXPECT_EQ(t.base, 60);
    ASSERT_EQ(t.values.size(), 241u);
    EXPECT_EQ(t.values[0], 260 % 13);  // the start: draw 60
    EXPECT_EQ(t.values[240], 500 % 13);
    for (int i = 0; i <= 12; ++i) EXPECT_EQ(t.issues[std::size_t(i)], QString::number(5260 + 20 * i)) << i;
    // Fewer draws than the span: the rows before the first draw are none of them.
    const TrendData few = readTrend(*db, QStringLiteral("fig"), QStringLiteral("v"), 40, 200);
    EXPECT_EQ(few.base, 0);
    EXPECT_EQ(few.values[0], 0);
    EXPECT_EQ(few.values[1], 201 % 13);
    EXPECT_EQ(few.issues[1], QStringLiteral("5220"));

    // The same rows as a table made elsewhere may hold them show the same
    // draws: numbered from 11 on, or stored in another order than their
    // numbers give (newest first, or shuffled), each arrangement on top of
    // the ones before it.
    const struct {
        const char* name;
        const char* sql;
    } arrangements[] = {
        {"numbered from 11", "UPDATE fig SET Idx = -Idx; UPDATE fig SET Idx = 10 - Idx;"},
        {"rowids reversed", "UPDATE fig SET rowid = -rowid; UPDATE fig SET rowid = 100000 + rowid;"},
        {"rowids shuffled, a gap at 250",
         "UPDATE fig SET rowid = -rowid; UPDATE fig SET rowid = ((-rowid) * 7919) % 10007;"
         "UPDATE fig SET Idx = -(Idx + 1) WHERE Idx >= 250; UPDATE fig SET Idx = -Idx WHERE Idx < 0;"},
    };
    for (const auto& a : arrangements) {
        SCOPED_TRACE(a.name);
        db->executeScript(QString::fromLatin1(a.sql));
        const TrendData moved = readTrend(*db, QStringLiteral("fig"), QStringLiteral("v"), 300, 200);
        EXPECT_EQ(moved.values, t.values);
        EXPECT_EQ(moved.issues, t.issues);
        const TrendData fewMoved = readTrend(*db, QStringLiteral("fig"), QStringLiteral("v"), 40, 200);
        EXPECT_EQ(fewMoved.values, few.values);
        EXPECT_EQ(fewMoved.issues, few.issues);
    }
}

// The rows are the draws in the loaders' order: a row number missing from
// the table (one an older release deleted) is no missing draw, and draw r is
// the r-th row stored.
TEST_F(TrendDb, FiftyNineDrawsAndValuesThatCannotBeRead) {
    fill(60);
    db->execute(QStringLiteral("UPDATE fig SET v = NULL WHERE Idx = 30"));
    db->execute(QStringLiteral("DELETE FROM fig WHERE Idx = 31"));
    const TrendData t = readTrend(*db, QStringLiteral("fig"), QStringLiteral("v"), 59);
    ASSERT_EQ(t.values.size(), 60u);
    // A draw without a value repeats the one before: the line runs level.
    EXPECT_EQ(t.values[29], 29 % 13);
    EXPECT_EQ(t.values[30], 29 % 13);
    EXPECT_EQ(t.values[31], 32 % 13);
    EXPECT_EQ(t.values[59], 60 % 13);
    EXPECT_EQ(t.issues[1], QStringLiteral("5020"));
    EXPECT_EQ(t.issues[2], QStringLiteral("5041"));
    EXPECT_TRUE(t.issues[0].isEmpty());
    for (int i = 3; i <= 12; ++i) EXPECT_TRUE(t.issues[std::size_t(i)].isEmpty()) << i;
    // No draw at all: no value, no line.
    const TrendData none = readTrend(*db, QStringLiteral("fig"), QStringLiteral("v"), 0);
    EXPECT_FALSE(none.largest);
    EXPECT_TRUE(trendLine(none, 5).marks.empty());
}

TEST_F(TrendDb, WindowRedrawsAtEveryActivationWithItsValueLabels) {
    fill(30);
    int drawCount = 30;
    QString asked = QStringLiteral("v");
    db->execute(QStringLiteral("ALTER TABLE fig ADD COLUMN w INTEGER"));
    db->execute(QStringLiteral("UPDATE fig SET w = Idx % 5"));
    TrendSource source;
    source.database = [this] { return db.get(); };
    source.column = [&asked] { return asked; };
    source.drawCount = [&drawCount] { return drawCount; };
    source.table = [] { return TrendTable{QStringLiteral("fig"), {QStringLiteral("v"), QStringLiteral("w")}}; };
    frm3Dtec w(source);
    w.resize(792, 573);
    w.show();

    // A largest value of 4, then of 12: the labels 1..5, then 1..20.
    asked = QStringLiteral("w");
    w.Form_Activate();
    EXPECT_EQ(w.intMaxValue, 4);
    EXPECT_EQ(w.intAxisTop, 5);
    EXPECT_EQ(w.Picture1->scale().height, 5);
    for (int i = 1; i <= 30; ++i) EXPECT_EQ(w.Label7[std::size_t(i)]->isVisibleTo(&w), i <= 5) << i;
    EXPECT_DOUBLE_EQ(w.valueLabelTop(5), 7920 - 5 * 1592);
    asked = QStringLiteral("v");
    w.Form_Activate();
    EXPECT_EQ(w.intAxisTop, 20);
    for (int i = 1; i <= 30; ++i) EXPECT_EQ(w.Label7[std::size_t(i)]->isVisibleTo(&w), i <= 20) << i;
    EXPECT_EQ(w.Label7[20]->text(), QStringLiteral("20"));
    EXPECT_DOUBLE_EQ(w.valueLabelTop(20), 7920 - 20 * 398);
    // A value of 12 on the axis top 20 lies 8 below the top edge.
    int dotsAt12 = 0;
    for (const auto& m : w.Picture1->marks())
        if (m.kind == plat::ChartMark::Dot && m.a.x() == 12) dotsAt12 += m.a.y() == 8;
    EXPECT_EQ(dotsAt12, 1);
    EXPECT_EQ(w.Label8[1]->text(), QStringLiteral("5020"));
    EXPECT_TRUE(w.Label8[2]->text().isEmpty());
    // The value labels stand whole inside the window on its right, the axis top's near the top edge.
    EXPECT_LE(w.Label7[20]->geometry().right(), w.width());
    EXPECT_GT(w.Label7[20]->geometry().right(), w.Picture1->geometry().right());
    EXPECT_LT(w.Label7[20]->y(), w.Label7[1]->y());
    // Each issue label is centred under its draw's column; none overlaps the next.
    for (int i = 1; i <= 10; ++i) {
        const QRect r = w.issueLabelPlace(i);
        EXPECT_NEAR(r.left() + r.width() / 2.0, 11655.0 * 20 * i / 241, 1) << i;
        EXPECT_LT(r.right(), w.issueLabelPlace(i + 1).left() + 100) << i;
    }
    EXPECT_LE(w.issueLabelPlace(12).right(), 11880);

    // A draw added: shown at the next activation.
    db->execute(QStringLiteral("INSERT INTO fig VALUES (31, 5031, 17, 1)"));
    drawCount = 31;
    w.Form_Activate();
    EXPECT_EQ(w.shown().values.back(), 17);
    // A column not listed, or the empty history: the empty grid of axis top 5.
    asked = QStringLiteral("fig0");
    w.Form_Activate();
    EXPECT_EQ(w.intAxisTop, 5);
    int blueDots = 0;
    for (const auto& m : w.Picture1->marks()) blueDots += m.kind == plat::ChartMark::Dot;
    EXPECT_EQ(blueDots, 0);
    for (QLabel* l : w.Label8) EXPECT_TRUE(l->text().isEmpty());
    asked = QStringLiteral("v");
    drawCount = 0;
    w.Form_Activate();
    EXPECT_EQ(w.intAxisTop, 5);
    EXPECT_FALSE(w.grab().toImage().isNull());
}

TEST(TrendWindow, TheDigitGeometryPlacesItsOwnValueLabels) {
    TrendGeometry g;
    g.design = QSize(11880, 7560);
    g.plot = QRect(0, 0, 11655, 7305);
    g.valueLabel0 = QRect(11680, 7200, 375, 255);
    g.valueLabelPitch = {{5, 1448}, {10, 724}, {16, 452.5}, {20, 362}, {30, 242}};
    g.issueLabelTop = 7320;
    TrendSource nothing;  // no database: the empty grid
    frm3Dtec w(nothing, g);
    w.Form_Activate();
    EXPECT_EQ(w.intAxisTop, 5);
    EXPECT_DOUBLE_EQ(w.valueLabelTop(5), 7200 - 5 * 1448);
}

}  // namespace
