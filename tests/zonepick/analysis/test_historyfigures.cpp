// The figures of the history analysis grids as plain code: hit and
// omission-before-hit cells, the summary rows, appearance counts over the
// latest draws, the omission rows read from the database and the pick marks.
#include "common/platform/db.h"
#include "zonepick/analysis/historyfigures.h"
#include "zonepick/state/state.h"

#include <gtest/gtest.h>

using namespace zonepick::state;
using namespace zonepick::analysis;

namespace {

// Row r is the draw's place, counted from 1, so row 0 of the table stays unset. Column 0 takes the
// issue, columns 1 to 5 the front numbers and columns 6 and 7 the back ones.
DrawHistory historyOf(const std::vector<std::array<int, 8>>& draws) {
    DrawHistory h;
    int r = 0;
    for (const auto& d : draws) {
        ++r;
        for (int c = 0; c < 8; ++c) h.HistoryDraws(r, c) = d[static_cast<std::size_t>(c)];
    }
    h.DrawCount = r;
    return h;
}

// Omission rows as a zone's table would hold them: value(k, n) = 100 * k + n.
OmissionRows rowsFor(int count, int numbers) {
    OmissionRows o;
    o.numbers = numbers;
    for (int k = 1; k <= count; ++k) {
        o.issues.push_back(1000 + k);
        // The figures go in row after row with no slot for a number 0, so with 36 numbers the
        // figure for draw 2, number 1 is the 37th pushed.
        for (int n = 1; n <= numbers; ++n) o.values.push_back(100 * k + n);
    }
    return o;
}

// First column of the zone in a draw row, how many numbers a draw has there, and the highest
// number. A grid has one column more than the highest number, because column 0 holds the captions.
const ZoneColumns kFront{1, 5, 35};
const ZoneColumns kBack{6, 2, 12};

TEST(HistoryGrid, NoDrawsGiveTheHeaderAndTheThreeSummaryRows) {
    HistoryGridFigures f;
    f.hits = buildHitGrid(DrawHistory{}, kFront, {}, true);
    // Slot 0 is unused, so 35 numbers need 36 slots. The same holds for the counts that
    // appearanceCounts returns.
    f.omissionRow.assign(36, 0);
    f.appearanceRow = appearanceCounts(f.hits, 0);
    EXPECT_EQ(f.rows(), 4);
    EXPECT_EQ(f.cols(), 36);
    EXPECT_EQ(f.cell(0, 0).text, QStringLiteral("历史期号"));
    EXPECT_EQ(f.cell(1, 0).text, QStringLiteral("遗漏期数"));
    EXPECT_EQ(f.cell(2, 0).text, QStringLiteral("出现次(双击检索期数)"));
    EXPECT_EQ(f.cell(3, 0).text, QStringLiteral("拖'√'胆'◎'"));
    EXPECT_EQ(f.cell(0, 7).text, QStringLiteral("7"));
    // A count of zero is written out as "0". An empty cell would mean something else here: a
    // figure that could not be read.
    EXPECT_EQ(f.cell(2, 7).text, QStringLiteral("0"));
}

TEST(HistoryGrid, HitsAreGreenAndTheOmissionBeforeAHitIsGreyAboveIt) {
    // Draw 1: 1 2 3 4 5; draw 2: 3 10 11 12 13 (3 again); draw 3: 1 20 21 22 23.
    const DrawHistory h = historyOf(
        {{2025001, 1, 2, 3, 4, 5, 1, 2}, {2025002, 3, 10, 11, 12, 13, 3, 4}, {2025003, 1, 20, 21, 22, 23, 1, 5}});
    HistoryGridFigures f;
    // The omission rows carry 36 numbers while the zone ends at 35, so the row width has to come
    // from the rows themselves and not from the zone.
    f.hits = buildHitGrid(h, kFront, rowsFor(3, 36), true);
    EXPECT_EQ(f.rows(), 7);
    EXPECT_EQ(f.cell(2, 0).text, QStringLiteral("2025002"));
    // Hits.
    for (int n : {1, 2, 3, 4, 5}) {
        EXPECT_EQ(f.cell(1, n).text, QString::number(n));
        EXPECT_EQ(f.cell(1, n).background, kHitGreen);
    }
    // 3 in two draws running: two green cells and nothing grey between them.
    EXPECT_EQ(f.cell(2, 3).background, kHitGreen);
    // A hit takes the cell before an omission can. Number 3 hits in draws 1 and 2, so cell (1, 3)
    // stays green although the next draw has 3 as well.
    EXPECT_FALSE(f.cell(2, 3).foreground.isValid());
    // 10 comes up at draw 2: the first draw's cell holds row 1's omission of 10.
    EXPECT_EQ(f.cell(1, 10).text, QStringLiteral("110"));
    EXPECT_EQ(f.cell(1, 10).foreground, kOmissionGrey);
    EXPECT_FALSE(f.cell(1, 10).background.isValid());
    // 1 comes back at draw 3: row 2 holds its omission then.
    EXPECT_EQ(f.cell(2, 1).text, QStringLiteral("201"));
    // The first draw has nothing above it; the last draw has nothing after it to announce.
    for (int n = 6; n <= 35; ++n)
        if (n != 10 && n != 11 && n != 12 && n != 13) {
            // Numbers 10 to 13 are skipped because draw 2 announces them in this row. Numbers 20
            // to 23 are not: they come up at draw 3, so their omissions stand in row 2.
            EXPECT_TRUE(f.cell(1, n).text.isEmpty()) << n;
        }
    EXPECT_TRUE(f.cell(3, 2).text.isEmpty());

    // Fewer omission rows than draws: the cells past them stay empty.
    f.hits = buildHitGrid(h, kFront, rowsFor(1, 36), true);
    EXPECT_EQ(f.cell(1, 10).text, QStringLiteral("110"));
    // Number 1 returns at draw 3 and would need omission row 2, which is not there. The draws are
    // still shown, since the hits do not depend on the omission rows.
    EXPECT_TRUE(f.cell(2, 1).text.isEmpty());
    // Without omission cells (the front window) only hits show.
    f.hits = buildHitGrid(h, kFront, rowsFor(3, 36), false);
    EXPECT_TRUE(f.cell(1, 10).text.isEmpty());
    EXPECT_EQ(f.cell(1, 1).background, kHitGreen);

    // The back zone reads columns 6 and 7.
    HistoryGridFigures b;
    b.hits = buildHitGrid(h, kBack, rowsFor(3, 24), true);
    EXPECT_EQ(b.cols(), 13);
    EXPECT_EQ(b.cell(2, 3).background, kHitGreen);
    EXPECT_EQ(b.cell(2, 4).background, kHitGreen);
    // Back number 3 comes up at draw 2, so row 1 holds 100 * 1 + 3. Number 1 hits in draws 1 and
    // 3, which makes row 2 hold 100 * 2 + 1.
    EXPECT_EQ(b.cell(1, 3).text, QStringLiteral("103"));
    EXPECT_EQ(b.cell(1, 1).background, kHitGreen);
    EXPECT_EQ(b.cell(2, 1).text, QStringLiteral("201"));
}

TEST(HistoryGrid, NumbersOutsideTheZoneAreLeftOut) {
    // 36 and 13 are each one past the end of their zone. Their neighbours 4 and 2 in the same draw
    // must still count.
    const DrawHistory h = historyOf({{1, 1, 2, 3, 4, 36, 13, 2}});
    const HitGrid g = buildHitGrid(h, kFront, {}, true);
    EXPECT_FALSE(g.hit(1, 36));
    EXPECT_TRUE(g.hit(1, 4));
    const HitGrid b = buildHitGrid(h, kBack, {}, true);
    EXPECT_FALSE(b.hit(1, 13));
    EXPECT_EQ(appearanceCounts(b, 0)[2], 1);
}

TEST(HistoryGrid, SummaryRowsShowOmissionAppearancesAndPicks) {
    const DrawHistory h = historyOf({{1, 1, 2, 3, 4, 5, 1, 2}});
    PickSet picks;
    ASSERT_TRUE(picks.choose(4));
    ASSERT_TRUE(picks.markBanker(9));
    HistoryGridFigures f;
    f.hits = buildHitGrid(h, kFront, {}, true);
    // -1 stands for a figure that is missing and is shown as an empty cell. Only number 7 gets a
    // real figure.
    f.omissionRow.assign(36, -1);
    f.omissionRow[7] = 12;
    f.appearanceRow = appearanceCounts(f.hits, 0);
    // The figures keep a pointer to the picks, so the picks must live as long as cells are read
    // from them.
    f.picks = &picks;
    // With one draw the rows are 0 for the header, 1 for the draw, 2 for omissions, 3 for
    // appearances and 4 for the pick marks.
    EXPECT_EQ(f.cell(2, 7).text, QStringLiteral("12"));
    EXPECT_TRUE(f.cell(2, 8).text.isEmpty()) << "a figure that could not be read shows nothing";
    EXPECT_EQ(f.cell(3, 1).text, QStringLiteral("1"));
    EXPECT_EQ(f.cell(3, 6).text, QStringLiteral("0"));
    EXPECT_EQ(f.cell(4, 4).text, QStringLiteral("√"));
    EXPECT_EQ(f.cell(4, 9).text, QStringLiteral("◎"));
    EXPECT_TRUE(f.cell(4, 5).text.isEmpty());
    // Row 5 and column 36 lie just past the grid. Reading there gives an empty cell and no
    // failure.
    EXPECT_TRUE(f.cell(5, 1).text.isEmpty());
    EXPECT_TRUE(f.cell(1, 36).text.isEmpty());
}

TEST(AppearanceCounts, CountTheDrawsAfterTheStart) {
    // Number 7 in draws 1, 3, 4; number 8 only in draw 2.
    const DrawHistory h = historyOf(
        {{1, 7, 1, 2, 3, 4, 1, 2}, {2, 8, 1, 2, 3, 4, 1, 3}, {3, 7, 1, 2, 3, 5, 1, 2}, {4, 1, 2, 3, 4, 7, 2, 3}});
    const HitGrid g = buildHitGrid(h, kFront, {}, true);
    // k is the number of draws skipped at the start. For k = 2, draws 3 and 4 remain: 7 is in
    // both, 8 in neither, 1 in both. A negative k counts from the first draw, and a k past the end
    // counts nothing.
    const struct {
        int k, seven, eight, one;
    } cases[] = {{0, 3, 1, 4}, {1, 2, 1, 3}, {2, 2, 0, 2}, {3, 1, 0, 1}, {4, 0, 0, 0}, {-5, 3, 1, 4}, {99, 0, 0, 0}};
    for (const auto& c : cases) {
        const std::vector<int> v = appearanceCounts(g, c.k);
        ASSERT_EQ(v.size(), 36u);
        EXPECT_EQ(v[7], c.seven) << c.k;
        EXPECT_EQ(v[8], c.eight) << c.k;
        EXPECT_EQ(v[1], c.one) << c.k;
        EXPECT_EQ(v[30], 0);
    }
    // A number stored twice in one draw counts once.
    const HitGrid twice = buildHitGrid(historyOf({{1, 5, 5, 1, 2, 3, 1, 1}}), kFront, {}, true);
    EXPECT_EQ(appearanceCounts(twice, 0)[5], 1);
}

TEST(Picks, RebuildAscendingKeepsFlagsAndRenumbersPlaces) {
    PickSet p;
    // Picked out of order on purpose: the lists first hold 9, 2, 5 and 30, 12, and the rebuild has
    // to sort each list and give every number its new place.
    for (int n : {9, 2, 5}) ASSERT_TRUE(p.choose(n));
    for (int n : {30, 12}) ASSERT_TRUE(p.markBanker(n));
    rebuildAscending(p);
    EXPECT_EQ(p.ChosenCount, 3);
    EXPECT_EQ((std::vector<int>{p.ChosenNumbers[1], p.ChosenNumbers[2], p.ChosenNumbers[3]}),
              (std::vector<int>{2, 5, 9}));
    EXPECT_EQ(p.ChosenOrder[9], 3);
    EXPECT_EQ(p.BankerNumbers[1], 12);
    EXPECT_EQ(p.BankerOrder[30], 2);
    QString why;
    EXPECT_TRUE(p.invariantHolds(&why)) << why.toStdString();
    EXPECT_EQ(selectionMark(p, 5), QStringLiteral("√"));
    EXPECT_EQ(selectionMark(p, 30), QStringLiteral("◎"));
    EXPECT_TRUE(selectionMark(p, 31).isEmpty());
    // 0 is no number, as slot 0 is unused, and gets no mark.
    EXPECT_TRUE(selectionMark(p, 0).isEmpty());
    EXPECT_EQ(pickColour(p, 5), QColor(255, 0, 0));
    EXPECT_EQ(pickColour(p, 12), QColor(0, 255, 0));
    EXPECT_EQ(pickColour(p, 13), QColor(0, 0, 0));
}

class OmissionTable : public ::testing::Test {
protected:
    void SetUp() override {
        db = plat::Database::memory();
        QString cols;
        for (int n = 1; n <= 36; ++n) cols += QStringLiteral(", ylqs%1 INTEGER").arg(n);
        db->executeScript(QStringLiteral("CREATE TABLE Ylqs (qihao INTEGER") + cols + QStringLiteral(");"));
        cols.clear();
        for (int n = 1; n <= 24; ++n) cols += QStringLiteral(", ylqs%1 INTEGER").arg(n);
        db->executeScript(QStringLiteral("CREATE TABLE YlqsHou (qihao INTEGER") + cols + QStringLiteral(");"));
        // Stored out of issue order; one figure missing.
        for (int issue : {2025003, 2025001, 2025002}) {
            db->execute(QStringLiteral("INSERT INTO Ylqs (qihao, ylqs1, ylqs36) VALUES (?1, ?2, ?3)"),
                        {issue, issue % 1000, issue % 1000 + 36});
            db->execute(QStringLiteral("INSERT INTO YlqsHou (qihao, ylqs1, ylqs24) VALUES (?1, ?2, ?3)"),
                        {issue, issue % 1000 * 2, 7});
        }
    }
    std::unique_ptr<plat::Database> db;
};

TEST_F(OmissionTable, RowsAreReadInIssueOrderInOnePass) {
    const OmissionRows f = readOmissionRows(*db, GridZone::Front);
    ASSERT_EQ(f.count(), 3);
    EXPECT_EQ(f.issues[0], 2025001);
    EXPECT_EQ(f.value(1, 1), 1);
    EXPECT_EQ(f.value(3, 36), 39);
    EXPECT_EQ(f.value(2, 2), -1) << "a missing figure";
    // A row past the last one reads as -1, the same as a missing figure, so callers need no range
    // check of their own.
    EXPECT_EQ(f.value(4, 1), -1);
    const OmissionRows b = readOmissionRows(*db, GridZone::Back);
    EXPECT_EQ(b.numbers, 24);
    EXPECT_EQ(b.value(2, 1), 4);
    EXPECT_EQ(b.value(2, 24), 7);
}

TEST_F(OmissionTable, AnIssueIsLookedUpByValueAndAMissingOneIsNone) {
    const auto hit = omissionOfIssue(*db, GridZone::Front, 2025002);
    ASSERT_TRUE(hit);
    EXPECT_EQ((*hit)[1], 2);
    EXPECT_EQ((*hit)[36], 38);
    EXPECT_EQ((*hit)[5], -1);
    EXPECT_FALSE(omissionOfIssue(*db, GridZone::Front, 2024999));
    // This issue does not fit in 32 bits. It must be compared at full width, or it could be cut
    // down to some other issue.
    EXPECT_FALSE(omissionOfIssue(*db, GridZone::Front, 99999999999LL));
    // With the table gone the read throws. "No such issue" and "could not read" therefore stay
    // apart: the first is an empty result, the second an exception.
    db->executeScript(QStringLiteral("DROP TABLE Ylqs;"));
    EXPECT_THROW(omissionOfIssue(*db, GridZone::Front, 2025002), plat::DbError);
    EXPECT_THROW(readOmissionRows(*db, GridZone::Front), plat::DbError);
}

}  // namespace
