/*
 * Checks the numbers written into pairs of range boxes and into the list of frequent values.
 * rangeBounds turns values into two texts without touching a box, so a table of worked cases
 * covers it. FillRange and BuildCsGailv read a column of the history database held in state() and
 * write to QLineEdit boxes; isHistoryColumn decides which table and column names are accepted. The
 * database tests share a fixture of four rows, small enough to work out by hand.
 */
#include "common/platform/db.h"
#include "zonepick/state/rangeboxes.h"
#include "zonepick/state/rangestats.h"
#include "zonepick/state/state.h"

#include <QLineEdit>

#include <gtest/gtest.h>

#include <vector>

using namespace zonepick::state;

namespace {

// lo 60, hi 140, mean 101.5.
const std::vector<double> kSample = {60, 140, 100, 106};

// One call of rangeBounds and its expected result. When write is false the boxes are to be left
// alone, so low and high are not compared.
struct BoundCase {
    const char* name;
    std::vector<double> values;
    bool meanSpread;
    int p;
    int mask;
    bool enabled;
    bool write;
    const char* low;
    const char* high;
};

class Bounds : public ::testing::TestWithParam<BoundCase> {};

}  // namespace

TEST_P(Bounds, Table) {
    const BoundCase& c = GetParam();
    const BoundTexts t = rangeBounds(c.values, c.meanSpread, c.p, c.mask, c.enabled);
    EXPECT_EQ(t.write, c.write) << c.name;
    if (c.write) {
        EXPECT_EQ(t.low.toStdString(), c.low) << c.name;
        EXPECT_EQ(t.high.toStdString(), c.high) << c.name;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Worked, Bounds,
    ::testing::Values(
        BoundCase{"p100", kSample, true, 100, 0, true, true, "61.5", "141.5"},
        BoundCase{"p50", kSample, true, 50, 0, true, true, "81.5", "121.5"},
        BoundCase{"p0", kSample, true, 0, 0, true, true, "101.5", "101.5"},
        BoundCase{"mask3", kSample, true, 100, 3, true, true, "061", "141"},
        BoundCase{"mask2", kSample, true, 100, 2, true, true, "61", "141"},
        BoundCase{"mask4 plain whole", kSample, true, 100, 4, true, true, "61", "141"},
        BoundCase{"negative floors down", {0, 1}, true, 300, 3, true, true, "-001", "002"},
        BoundCase{"range", {3, 9, 5}, false, 100, 0, true, true, "3", "9"},
        BoundCase{"range mask2", {3, 9, 5}, false, 100, 2, true, true, "03", "09"},
        BoundCase{"range mask3", {3, 9, 5}, false, 0, 3, true, true, "003", "009"},
        BoundCase{"disabled low box", kSample, true, 100, 0, false, false, "", ""},
        BoundCase{"disabled range", {3, 9}, false, 100, 2, false, false, "", ""},
        BoundCase{"empty selection", {}, true, 100, 0, true, false, "", ""},
        // s is single precision: 0.05f, not 0.05, so the bounds are not 0.616666666666667.
        BoundCase{
            "single-precision spread", {0, 1, 1}, true, 10, 0, true, true, "0.616666665921609", "0.716666667411725"}));

TEST(HistoryNames, OnlyFixedTablesAndColumnsReachSql) {
    // Table and column names cannot be bound as SQL parameters, so the whole name must match a
    // known one. Text that merely starts with Znum is refused, while fighou shows that the case of
    // the table name does not matter.
    EXPECT_TRUE(isHistoryColumn(QStringLiteral("fig"), QStringLiteral("Znum")));
    EXPECT_TRUE(isHistoryColumn(QStringLiteral("fighou"), QStringLiteral("Lnum")));
    EXPECT_FALSE(isHistoryColumn(QStringLiteral("figHou"), QStringLiteral("XZnum")));
    EXPECT_FALSE(isHistoryColumn(QStringLiteral("fig"), QStringLiteral("Znum]; DROP TABLE fig; --")));
    EXPECT_FALSE(isHistoryColumn(QStringLiteral("zuhe"), QStringLiteral("fig1")));
}

class BoxesOnHistory : public ::testing::Test {
protected:
    void SetUp() override {
        resetState();
        auto db = plat::Database::memory();
        db->executeScript(
            QStringLiteral("CREATE TABLE fig (Idx INTEGER, Znum INTEGER, Cnum INTEGER);"
                           "CREATE TABLE figHou (Idx INTEGER, Znum INTEGER);"));
        // Znum over Idx 1..4: 60, 140, 100, 106 (mean 101.5); Cnum 7, 10, 7, 10.
        const int znum[] = {60, 140, 100, 106};
        const int cnum[] = {7, 10, 7, 10};
        for (int i = 0; i < 4; ++i)
            db->execute(QStringLiteral("INSERT INTO fig VALUES (?, ?, ?)"), {i + 1, znum[i], cnum[i]});
        // FillRange and BuildCsGailv take no database argument; they find it here.
        state().db.HistoryDb = std::move(db);
    }
    void TearDown() override { resetState(); }
};

TEST_F(BoxesOnHistory, FillRangeWritesTheBoxes) {
    QLineEdit low, high;
    FillRange(1, &low, &high, QStringLiteral("Znum"), 0, QStringLiteral("fig"), 100);
    EXPECT_EQ(low.text(), QStringLiteral("61.5"));
    EXPECT_EQ(high.text(), QStringLiteral("141.5"));

    // The fifth argument is the number of rows to skip from the start: 2 leaves 100 and 106, 4
    // leaves nothing. A first argument of 0 asks for smallest and largest, 1 for mean and spread.
    FillRange(0, &low, &high, QStringLiteral("Znum"), 2, QStringLiteral("fig"), 100);
    EXPECT_EQ(low.text(), QStringLiteral("100"));
    EXPECT_EQ(high.text(), QStringLiteral("106"));

    // n = -5: every row counts.
    FillRange(0, &low, &high, QStringLiteral("Znum"), -5, QStringLiteral("fig"), 100);
    EXPECT_EQ(low.text(), QStringLiteral("60"));

    QLineEdit mlow, mhigh;
    // The padding follows the input mask of the box: 999 has three places, so 61.5 is written as
    // 061.
    mlow.setInputMask(QStringLiteral("999"));
    mhigh.setInputMask(QStringLiteral("999"));
    EXPECT_EQ(maskPlaces(&mlow), 3);
    FillRange(1, &mlow, &mhigh, QStringLiteral("Znum"), 0, QStringLiteral("fig"), 100);
    EXPECT_EQ(mlow.text(), QStringLiteral("061"));
    EXPECT_EQ(mhigh.text(), QStringLiteral("141"));

    // Nothing selected, an unknown column, a disabled box: boxes keep their text.
    low.setText(QStringLiteral("a"));
    high.setText(QStringLiteral("b"));
    FillRange(0, &low, &high, QStringLiteral("Znum"), 4, QStringLiteral("fig"), 100);
    FillRange(0, &low, &high, QStringLiteral("Nope"), 0, QStringLiteral("fig"), 100);
    FillRange(0, &low, &high, QStringLiteral("Znum"), 0, QStringLiteral("figHou"), 100);
    // Disabling the low box is enough for both boxes to keep their text.
    low.setEnabled(false);
    FillRange(0, &low, &high, QStringLiteral("Znum"), 0, QStringLiteral("fig"), 100);
    EXPECT_EQ(low.text(), QStringLiteral("a"));
    EXPECT_EQ(high.text(), QStringLiteral("b"));
}

// The last draws are the last rows in the loaders' order, however a table
// made elsewhere numbers them: the same four draws numbered 11, 13, 14 and 15
// give the same boxes.
TEST_F(BoxesOnHistory, TheLastDrawsAreTheLastRowsWhateverTheirNumbers) {
    // The later rows are moved first. In the other order row 1 would become 11, then match Idx > 1
    // and move on to 22.
    state().db.HistoryDb->executeScript(
        QStringLiteral("UPDATE fig SET Idx = Idx + 11 WHERE Idx > 1;"
                       "UPDATE fig SET Idx = 11 WHERE Idx = 1;"));
    QLineEdit low, high, list;
    // Selecting by Idx > 2 would take in all four rows and give 60 and 140.
    FillRange(0, &low, &high, QStringLiteral("Znum"), 2, QStringLiteral("fig"), 100);
    EXPECT_EQ(low.text(), QStringLiteral("100"));
    EXPECT_EQ(high.text(), QStringLiteral("106"));
    BuildCsGailv(1, &list, QStringLiteral("Cnum"), 3, QStringLiteral("fig"));
    EXPECT_EQ(list.text(), QStringLiteral(" 10 "));
}

TEST_F(BoxesOnHistory, BuildCsGailvListsTheTopValues) {
    QLineEdit list;
    // 7 and 10 occur twice each, and the tie goes to the smaller. 8 does not occur but lies
    // between the smallest and largest value, so it takes third place with a count of 0.
    BuildCsGailv(3, &list, QStringLiteral("Cnum"), 0, QStringLiteral("fig"));
    EXPECT_EQ(list.text(), QStringLiteral(" 7 10 8 "));
    // Nine are asked for, but there are just four values from 7 to 10 to list.
    BuildCsGailv(9, &list, QStringLiteral("Cnum"), 0, QStringLiteral("fig"));
    EXPECT_EQ(list.text(), QStringLiteral(" 7 10 8 9 "));
    BuildCsGailv(1, &list, QStringLiteral("Cnum"), 3, QStringLiteral("fig"));
    EXPECT_EQ(list.text(), QStringLiteral(" 10 "));
    BuildCsGailv(3, &list, QStringLiteral("Cnum"), 4, QStringLiteral("fig"));
    EXPECT_EQ(list.text(), QStringLiteral(" "));
    list.setText(QStringLiteral("x"));
    // An unknown table still overwrites the box with a single blank, whereas FillRange leaves the
    // old text in that case.
    BuildCsGailv(3, &list, QStringLiteral("Cnum"), 0, QStringLiteral("nosuch"));
    EXPECT_EQ(list.text(), QStringLiteral(" "));
    // Counting is done in memory: no scratch table is left behind.
    EXPECT_FALSE(state().db.HistoryDb->tableExists(QStringLiteral("CsGailvtmp")));
}
