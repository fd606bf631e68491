/*
 * Checks editing, deleting and clearing of stored draws, where memory, the history database and a
 * working copy must stay in step. The first tests call the cell check and the issue prompt on
 * plain values. The others fill a database made from a template with random draws, run one
 * operation, then compare the draw tables, the frequency and omission tables, the copy and the
 * figures in memory. The state is shared by the process, so the fixture resets it before and after
 * a test. A failed operation has to leave memory and tables as they were and no transaction open.
 */
#include "common/platform/apppaths.h"
#include "common/platform/db.h"
#include "tests/support/file_alone.h"
#include "tests/support/fixtures.h"
#include "zonepick/history/historygrid.h"
#include "zonepick/history/parabatch.h"
#include "zonepick/state/state.h"

#include <gtest/gtest.h>

#include <numeric>
#include <random>

using namespace common::base;
using namespace common::history;
using namespace zonepick::history;
using namespace zonepick::state;

namespace {

// ---- the cell check ----

struct CellCase {
    // Grid columns count from 1 with the issue first, so column c edits draw[c - 1]: 2 to 6 are
    // the front numbers, 7 and 8 the back numbers.
    int column;
    const char* text;
    bool ok;
};

TEST(ValidateCellEdit, FrontColumnsKeepRangeAndOrder) {
    // A front number must stay strictly between its neighbours. Column 4 holds 15 between 9 and
    // 22, so 10 to 21 pass and 9 and 22 fail. The outer columns are bounded by the zone: column 2
    // takes 1 to 8, column 6 takes 23 to 35.
    const std::array<int, 8> draw{2004001, 3, 9, 15, 22, 30, 4, 11};
    // Column 3 gets the entries that are not plain numbers. Blanks around a number are accepted,
    // while an empty entry, letters, a trailing letter and a minus sign are refused.
    const CellCase cases[] = {
        {2, "1", true},   {2, "8", true},    {2, "0", false},  {2, "9", false},  {4, "10", true},  {4, "15", true},
        {4, "21", true},  {4, "9", false},   {4, "22", false}, {6, "23", true},  {6, "35", true},  {6, "22", false},
        {6, "36", false}, {3, "abc", false}, {3, "", false},   {3, "1a", false}, {3, "-5", false}, {3, " 5 ", true},
    };
    for (const CellCase& c : cases) {
        const CellEditCheck r = validateCellEdit(draw, c.column, QString::fromUtf8(c.text), 35, 12);
        EXPECT_EQ(r.ok, c.ok) << "column " << c.column << " entry '" << c.text << "'";
        if (!r.ok) {
            EXPECT_EQ(r.message, QString::fromUtf8(kCellRangeText));
        }
    }
}

TEST(ValidateCellEdit, BackColumnsAreTheirOwnZone) {
    // With back numbers 4 and 11, column 7 takes 1 to 10 and column 8 takes 5 to 12. The last
    // front number, 30, sets no lower bound for column 7.
    const std::array<int, 8> draw{0, 3, 9, 15, 22, 30, 4, 11};
    const CellCase cases[] = {
        {7, "1", true},  {7, "10", true}, {7, "0", false},  {7, "11", false}, {8, "5", true},
        {8, "12", true}, {8, "4", false}, {8, "13", false}, {7, "3", true},  // equal to a front number: allowed
    };
    for (const CellCase& c : cases)
        EXPECT_EQ(validateCellEdit(draw, c.column, QString::fromUtf8(c.text), 35, 12).ok, c.ok)
            << "column " << c.column << " entry '" << c.text << "'";
    // A wider back zone widens the range; a shape past the arrays is clamped.
    EXPECT_TRUE(validateCellEdit(draw, 8, QStringLiteral("16"), 35, 16).ok);
    // A zone size of 99 does not open the range to 99: 25 is still refused at the back and, below,
    // 37 at the front.
    EXPECT_FALSE(validateCellEdit(draw, 8, QStringLiteral("25"), 35, 99).ok);
    EXPECT_FALSE(validateCellEdit(draw, 6, QStringLiteral("37"), 99, 12).ok);
}

TEST(LoadHelpers, NextIssuePrompt) {
    // An empty history prompts for issue 1, not for the first issue of the year that is passed in.
    DrawHistory h;
    EXPECT_EQ(nextIssuePrompt(h, 2004), QStringLiteral("在右输入1 期历史号码:"));
    ASSERT_TRUE(h.appendDraw(2004153, {1, 2, 3, 4, 5, 1, 2}));
    // Within the year: the last issue plus one.
    EXPECT_EQ(nextIssuePrompt(h, 2004), QStringLiteral("在右输入2004154 期历史号码:"));
}

// ---- against a history database built from the template ----

class HistoryDbTest : public testing_support::AppFixture {
protected:
    // Builds two databases from two templates: the history with its tables per zone, and the
    // working copy that holds whole draws in a single fig table.
    void SetUp() override {
        AppFixture::SetUp();
        // Clears what an earlier test left in the shared state, since fill writes straight into
        // its arrays.
        resetState();
        State& s = state();
        s.shape.Bitnum = 35;
        s.shape.BitnumHou = 12;
        s.shape.computeIdealMean();
        const QString path = appPath(QStringLiteral("h.mdb"));
        ASSERT_TRUE(plat::copyTemplate(QStringLiteral("Lishihaoma.mdb"), path));
        db = plat::Database::open(path);
        copyPath = appPath(QStringLiteral("c.mdb"));
        ASSERT_TRUE(plat::copyTemplate(QStringLiteral("filnum.mdb"), copyPath));
        copy = plat::Database::open(copyPath);
    }
    void TearDown() override {
        // Closes both connections before the state and the base fixture are taken down.
        copy.reset();
        db.reset();
        resetState();
        AppFixture::TearDown();
    }

    // n random valid draws with issues 2004001.., stored through the batch;
    // the copy gets the same rows.
    void fill(int n, unsigned seed = 7) {
        State& s = state();
        // A fixed seed gives the same draws on each run with the same standard library. The tests
        // still search for a draw that suits them instead of relying on particular numbers.
        std::mt19937 rng(seed);
        for (int r = 1; r <= n; ++r) {
            // Shuffling the whole zone and taking the first few gives distinct numbers; sorting
            // just those few then gives the ascending order a valid draw needs.
            std::vector<int> f(35), b(12);
            std::iota(f.begin(), f.end(), 1);
            std::iota(b.begin(), b.end(), 1);
            std::shuffle(f.begin(), f.end(), rng);
            std::shuffle(b.begin(), b.end(), rng);
            std::sort(f.begin(), f.begin() + 5);
            std::sort(b.begin(), b.begin() + 2);
            // Rows count from 1. Column 0 is the issue, 1 to 5 the front numbers, 6 and 7 the back
            // numbers, matching fig0 to fig7 in the tables.
            s.history.HistoryDraws(r, 0) = 2004000 + r;
            for (int p = 0; p < 5; ++p) s.history.HistoryDraws(r, p + 1) = f[static_cast<std::size_t>(p)];
            for (int p = 0; p < 2; ++p) s.history.HistoryDraws(r, p + 6) = b[static_cast<std::size_t>(p)];
            // The row number comes first, then the eight columns, which makes the nine values the
            // INSERT binds.
            QVariantList row{r};
            for (int c = 0; c < 8; ++c) row << s.history.HistoryDraws(r, c);
            copy->execute(QStringLiteral("INSERT INTO fig (idx, fig0, fig1, fig2, fig3, fig4, fig5, fig6, fig7) "
                                         "VALUES (?,?,?,?,?,?,?,?,?)"),
                          row);
        }
        // The batch stores rows 1 to n from memory, so the arrays have to be filled first. It also
        // sets DrawCount, which the loop above does not touch.
        ASSERT_TRUE(ParaBatchAll(s, *db, 1, n));
        ASSERT_EQ(s.history.DrawCount, n);
    }

    long long count(const char* table) { return db->rowCount(QLatin1String(table)); }
    long long glnumSum(const char* table) {
        // SQLite's total() gives 0 for a table without rows, where sum() would give NULL.
        return db->scalar(QStringLiteral("SELECT total(Glnum) FROM %1").arg(QLatin1String(table))).toLongLong();
    }
    long long glnum(const char* table, int number) {
        return db->scalar(QStringLiteral("SELECT Glnum FROM %1 WHERE Number=?").arg(QLatin1String(table)), {number})
            .toLongLong();
    }
    // Table and column names cannot be bound as SQL parameters, so they are put into the text; the
    // row number is bound.
    long long cell(const char* table, const char* col, int idx) {
        return db
            ->scalar(QStringLiteral("SELECT %1 FROM %2 WHERE Idx=?").arg(QLatin1String(col), QLatin1String(table)),
                     {idx})
            .toLongLong();
    }

    // db is the history under test and copy the working copy. The path is kept so that a test can
    // examine the file as well as query the connection.
    std::unique_ptr<plat::Database> db, copy;
    QString copyPath;
};

// Moves one front number up by one and follows it through memory, fig, figQuan, the copy and the
// frequency counts.
TEST_F(HistoryDbTest, FrontEditLandsInEveryTableAndCount) {
    fill(12);
    State& s = state();
    // A draw whose first front number can move up by one.
    int r = 1;
    while (r < 12 && s.history.HistoryDraws(r, 1) + 1 >= s.history.HistoryDraws(r, 2)) ++r;
    const int old = s.history.HistoryDraws(r, 1);
    // The search stops at draw 12 without testing it, so this confirms that the draw found really
    // has room above its first number.
    ASSERT_LT(old + 1, s.history.HistoryDraws(r, 2));
    const long long before = glnum("Gailv", old), beforeNew = glnum("Gailv", old + 1);
    const QString text = QString::number(old + 1);
    // Grid column 2 is array column 1, the first front number.
    ASSERT_TRUE(commitCellEdit(s, *db, copy.get(), r, 2, text));
    testing_support::expectWholeWithoutLog(db->path());
    testing_support::expectWholeWithoutLog(copyPath);

    EXPECT_EQ(s.history.HistoryDraws(r, 1), old + 1);
    EXPECT_EQ(cell("fig", "fig1", r), old + 1);
    EXPECT_EQ(cell("figQuan", "fig1", r), old + 1);
    EXPECT_EQ(copy->scalar(QStringLiteral("SELECT fig1 FROM fig WHERE idx=?"), {r}).toInt(), old + 1);
    // An edit takes one from the old number's count and adds one to the new number's.
    EXPECT_EQ(glnum("Gailv", old), before - 1);
    EXPECT_EQ(glnum("Gailv", old + 1), beforeNew + 1);
    EXPECT_EQ(s.figures.NumberFrequency[old + 1], beforeNew + 1);
    // The sums stay at 12 draws times 5 front numbers, 60, and times 7 numbers, 84: an edit moves
    // a count and does not add one.
    EXPECT_EQ(glnumSum("Gailv"), 12 * 5);
    EXPECT_EQ(glnumSum("GailvQuan"), 12 * 7);
    EXPECT_EQ(count("Ylqs"), 12);
}

TEST_F(HistoryDbTest, BackEditMovesBackCountsOnly) {
    fill(10);
    State& s = state();
    // The first draw whose second back number is not 12 takes 12.
    int r = 1;
    while (r < 10 && s.history.HistoryDraws(r, 7) == 12) ++r;
    // Setting the second back number to 12 keeps the order, as the first is below it. This makes
    // sure that the edit really changes something.
    ASSERT_NE(s.history.HistoryDraws(r, 7), 12);
    const auto frontBefore = s.figures.NumberFrequency;
    ASSERT_TRUE(commitCellEdit(s, *db, copy.get(), r, 8, QStringLiteral("12")));
    // The same number goes by different names: fig2 in figHou, where back numbers count from 1,
    // and fig7 in figQuan and the copy, where they follow the five front numbers.
    EXPECT_EQ(cell("figHou", "fig2", r), 12);
    EXPECT_EQ(cell("figQuan", "fig7", r), 12);
    EXPECT_EQ(copy->scalar(QStringLiteral("SELECT fig7 FROM fig WHERE idx=?"), {r}).toInt(), 12);
    for (int n = 1; n <= 36; ++n) EXPECT_EQ(s.figures.NumberFrequency[n], frontBefore[n]) << n;
    // Ten draws of two back numbers still add up to 20 after the edit.
    EXPECT_EQ(glnumSum("GailvHou"), 10 * 2);
    EXPECT_EQ(glnum("GailvHou", 12), s.figures.NumberFrequencyHou[12]);
}

// Edits issues several times on one history, so the expected values of a step build on the step
// before it.
TEST_F(HistoryDbTest, IssueEditRenumbersAllTablesAndTheCopy) {
    fill(8);
    State& s = state();
    // Draws 1 to 4 keep their issues, 5 to 8 take `fifth` on, in every table and the copy.
    const auto expectIssuesFrom = [&](int fifth) {
        for (int r = 1; r <= 8; ++r) {
            // With fifth = 2004105, rows 5 to 8 should read 2004105 to 2004108, while rows 1 to 4
            // stay at 2004001 to 2004004.
            const int want = r < 5 ? 2004000 + r : fifth + (r - 5);
            EXPECT_EQ(s.history.HistoryDraws(r, 0), want) << r;
            for (const char* t : {"fig", "figHou", "figQuan"}) EXPECT_EQ(cell(t, "fig0", r), want) << t << r;
            EXPECT_EQ(copy->scalar(QStringLiteral("SELECT fig0 FROM fig WHERE idx=?"), {r}).toInt(), want);
        }
    };
    // Each renumbering that changes a later issue is asked first and answered 是.
    prompts.expectMessage(plat::mb::Yes, QStringLiteral("其后将有3期的期号改变：第6行由2004006改为2004106"));
    // The question must announce three changes, rows 6 to 8. The edited row 5 is not counted among
    // them.
    ASSERT_TRUE(commitCellEdit(s, *db, copy.get(), 5, 1, QStringLiteral("2004105")));
    expectIssuesFrom(2004105);
    // The omission table carries issues as well, so its last row must have been renumbered along
    // with the draws.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT qihao FROM Ylqs ORDER BY rowid DESC LIMIT 1")).toInt(), 2004108);
    // A non-issue is refused before anything is stored.
    EXPECT_FALSE(commitCellEdit(s, *db, copy.get(), 5, 1, QStringLiteral("abc")));
    EXPECT_EQ(cell("fig", "fig0", 5), 2004105);

    // A new year at draw 7, then draw 5 again: draws 5 to 8 take v to v + 3
    // whatever they had.
    prompts.expectMessage(plat::mb::Yes, QStringLiteral("第8行由2004108改为2005002"));
    // Row 7 becomes 2005001, so row 8 follows with 2005002, while rows 5 and 6 keep 2004105 and
    // 2004106 until the next edit.
    ASSERT_TRUE(commitCellEdit(s, *db, copy.get(), 7, 1, QStringLiteral("2005001")));
    prompts.expectMessage(plat::mb::Yes, QStringLiteral("第6行由2004106改为2004006"));
    ASSERT_TRUE(commitCellEdit(s, *db, copy.get(), 5, 1, QStringLiteral("2004005")));
    expectIssuesFrom(2004005);
    testing_support::expectWholeWithoutLog(db->path());
    // An issue not above the draw before would leave the issues falling:
    // refused, naming both, nothing stored.
    Status st = commitCellEdit(s, *db, copy.get(), 5, 1, QStringLiteral("2004002"));
    // Row 4 has 2004004, so 2004002 for row 5 is refused, and the message gives both issues.
    EXPECT_EQ(st.message, common::issueNotAboveText(2004002, 2004004));
    expectIssuesFrom(2004005);
    // The last draw would pass seven digits: refused, nothing stored.
    st = commitCellEdit(s, *db, copy.get(), 5, 1, QStringLiteral("9999997"));
    // Rows 6 to 8 would follow on from 9999997, and row 8 would reach 10000000, which has eight
    // digits.
    EXPECT_EQ(st.message, QString::fromUtf8(kIssueEditText));
    EXPECT_EQ(cell("fig", "fig0", 8), 2004008);

    // The last draw has no later one: stored at once. Then answered 否: the
    // edited draw alone, in every table and the copy.
    ASSERT_TRUE(commitCellEdit(s, *db, copy.get(), 8, 1, QStringLiteral("2004030")));
    // Renumbering would turn row 8 into 2004021. Answering No keeps it at 2004030, which still
    // lies above the new 2004020 in row 7, so the issues go on rising.
    prompts.expectMessage(plat::mb::No, QStringLiteral("第8行由2004030改为2004021"));
    ASSERT_TRUE(commitCellEdit(s, *db, copy.get(), 7, 1, QStringLiteral("2004020")));
    for (int r = 1; r <= 8; ++r) {
        // Rows 1 to 6 keep consecutive issues; rows 7 and 8 now have a gap between them.
        const int want = r == 7 ? 2004020 : r == 8 ? 2004030 : 2004000 + r;
        EXPECT_EQ(s.history.HistoryDraws(r, 0), want) << r;
        for (const char* t : {"fig", "figHou", "figQuan"}) EXPECT_EQ(cell(t, "fig0", r), want) << t << r;
        EXPECT_EQ(copy->scalar(QStringLiteral("SELECT fig0 FROM fig WHERE idx=?"), {r}).toInt(), want);
    }
}

TEST_F(HistoryDbTest, FailedEditStoresNothingAndKeepsMemory) {
    fill(6);
    State& s = state();
    // Draw 2's last front number becomes 35 (or 34 when it is 35).
    const int old = s.history.HistoryDraws(2, 5);
    const int value = old == 35 ? 34 : 35;
    // The new value has to be valid by the cell check, so that the failure below comes from
    // storing it. With a fourth number of 34 and a last of 35 that would not hold.
    ASSERT_GT(value, s.history.HistoryDraws(2, 4));
    const auto freqBefore = s.figures.NumberFrequency;
    // A table the commit must write is gone: the whole edit rolls back.
    db->execute(QStringLiteral("DROP TABLE figQuan"));
    // Grid column 6 is the last front number.
    const Status st = commitCellEdit(s, *db, copy.get(), 2, 6, QString::number(value));
    EXPECT_FALSE(st);
    // Any other text than the range message shows that the edit passed the cell check and failed
    // while storing.
    EXPECT_NE(st.message, QString::fromUtf8(kCellRangeText));
    // Memory still has the old number, and so does fig below, although fig itself was there to be
    // written.
    EXPECT_EQ(s.history.HistoryDraws(2, 5), old);
    EXPECT_EQ(cell("fig", "fig5", 2), old);
    for (int n = 1; n <= 36; ++n) EXPECT_EQ(s.figures.NumberFrequency[n], freqBefore[n]);
    EXPECT_FALSE(db->inTransaction());
}

// Deletes one of eleven draws and compares the figures with a count made afresh from the ten that
// remain.
TEST_F(HistoryDbTest, DeleteLastRecountsAllThreeZones) {
    fill(11);
    State& s = state();
    ASSERT_TRUE(deleteLastDraw(s, *db, copy.get()));
    EXPECT_EQ(s.history.DrawCount, 10);
    testing_support::expectWholeWithoutLog(db->path());
    testing_support::expectWholeWithoutLog(copyPath);
    for (const char* t : {"fig", "figHou", "figQuan", "Ylqs", "YlqsHou", "YlqsQuan"}) EXPECT_EQ(count(t), 10) << t;
    EXPECT_EQ(copy->rowCount(QStringLiteral("fig")), 10);
    // Ten draws leave 10 x 5 front numbers, 10 x 2 back numbers and 10 x 7 in the two zones
    // together.
    EXPECT_EQ(glnumSum("Gailv"), 50);
    EXPECT_EQ(glnumSum("GailvHou"), 20);
    EXPECT_EQ(glnumSum("GailvQuan"), 70);
    // Ten draws left: each percentage is the count times 2.
    for (int n = 1; n <= 35; ++n) {
        // Counts the number straight from the draws, independently of the code under test. Ten
        // draws hold 50 front numbers, so one occurrence is 2 percent and three would give 6.0.
        int c = 0;
        for (int r = 1; r <= 10; ++r)
            for (int p = 1; p <= 5; ++p) c += s.history.HistoryDraws(r, p) == n;
        EXPECT_EQ(s.figures.NumberFrequency[n], c) << n;
        EXPECT_DOUBLE_EQ(s.figures.NumberProbability[n], c * 2.0) << n;
    }
    // The omission of the last row now describes draw 10.
    for (int p = 1; p <= 5; ++p) EXPECT_EQ(s.figures.Omission[s.history.HistoryDraws(10, p)], 0);
}

TEST_F(HistoryDbTest, DeletingTheOnlyDrawEmptiesAndThenDoesNothing) {
    fill(1);
    State& s = state();
    ASSERT_TRUE(deleteLastDraw(s, *db, copy.get()));
    EXPECT_EQ(s.history.DrawCount, 0);
    for (const char* t : {"fig", "figHou", "figQuan", "Ylqs", "YlqsHou", "YlqsQuan"}) EXPECT_EQ(count(t), 0) << t;
    EXPECT_EQ(glnumSum("Gailv") + glnumSum("GailvHou") + glnumSum("GailvQuan"), 0);
    // With no draws left, the prompt is back at issue 1, as for a history that never had any.
    EXPECT_EQ(nextIssuePrompt(s.history, 2004), QStringLiteral("在右输入1 期历史号码:"));
    // Deleting from an empty history counts as success and changes nothing, so a caller need not
    // test for it first.
    ASSERT_TRUE(deleteLastDraw(s, *db, copy.get()));
    EXPECT_EQ(s.history.DrawCount, 0);
}

TEST_F(HistoryDbTest, DeleteTakesTheLastRowWhateverItsIdx) {
    fill(4);
    State& s = state();
    // A history whose Idx runs from 0 (as another writer may have numbered
    // it): the loaders read row r as the r-th smallest Idx.
    for (const char* t : {"fig", "figHou", "figQuan"})
        db->execute(QStringLiteral("UPDATE %1 SET Idx = Idx - 1").arg(QLatin1String(t)));
    // The rows now have Idx 0 to 3 while DrawCount is 4. A delete looking for Idx = 4 would find
    // no row, so the last row has to be found by its place in the order.
    ASSERT_TRUE(deleteLastDraw(s, *db, copy.get()));
    EXPECT_EQ(s.history.DrawCount, 3);
    for (const char* t : {"fig", "figHou", "figQuan", "Ylqs", "YlqsHou", "YlqsQuan"}) EXPECT_EQ(count(t), 3) << t;
    for (const char* t : {"fig", "figHou", "figQuan"})
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT MAX(fig0) FROM %1").arg(QLatin1String(t))).toInt(), 2004003) << t;
}

TEST_F(HistoryDbTest, DeleteWithATableShortOfTheDrawChangesNothing) {
    fill(3);
    State& s = state();
    // figHou has no row for draw 3 any more, so the deletion cannot be carried out in all the
    // tables.
    db->execute(QStringLiteral("DELETE FROM figHou"));
    const auto freqBefore = s.figures.NumberFrequency;
    EXPECT_FALSE(deleteLastDraw(s, *db, copy.get()));
    EXPECT_EQ(s.history.DrawCount, 3);
    // fig and Ylqs keep their rows although their own last row was there to delete: the deletion
    // takes effect in all the tables or in none.
    EXPECT_EQ(count("fig"), 3);
    EXPECT_EQ(count("Ylqs"), 3);
    for (int n = 1; n <= 36; ++n) EXPECT_EQ(s.figures.NumberFrequency[n], freqBefore[n]) << n;
    EXPECT_FALSE(db->inTransaction());
}

// Clears the history and then fills it again, since leftover rows or numbering would only show up
// with the next draws.
TEST_F(HistoryDbTest, ClearEmptiesSixTablesAndNewDrawsAlign) {
    fill(9);
    State& s = state();
    ASSERT_TRUE(clearHistory(s, *db, copy.get()));
    EXPECT_EQ(s.history.DrawCount, 0);
    testing_support::expectWholeWithoutLog(db->path());
    testing_support::expectWholeWithoutLog(copyPath);
    for (const char* t : {"fig", "figHou", "figQuan", "Ylqs", "YlqsHou", "YlqsQuan"}) EXPECT_EQ(count(t), 0) << t;
    // The frequency table keeps its 36 rows and just has its counts set to zero, unlike the draw
    // tables, which are emptied.
    EXPECT_EQ(count("Gailv"), 36);
    EXPECT_EQ(glnumSum("Gailv") + glnumSum("GailvHou") + glnumSum("GailvQuan"), 0);
    for (int n = 1; n <= 36; ++n) {
        EXPECT_EQ(s.figures.NumberFrequency[n], 0);
        EXPECT_EQ(s.figures.Omission[n], 0);
    }
    EXPECT_EQ(copy->rowCount(QStringLiteral("fig")), 0);
    ASSERT_TRUE(deleteLastDraw(s, *db, copy.get()));
    // Another seed gives different numbers, while the issues start again at 2004001.
    fill(3, 11);
    for (const char* t : {"fig", "figHou", "figQuan", "Ylqs", "YlqsHou", "YlqsQuan"}) EXPECT_EQ(count(t), 3) << t;
    // Row numbering starts again at 1 after a clear, so the third new draw is found under Idx 3
    // and lines up with the other tables.
    EXPECT_EQ(cell("figHou", "fig0", 3), 2004003);
}

TEST_F(HistoryDbTest, FrequencyFiguresFollowTheNumberColumn) {
    // No draws are needed here: the frequency rows come with the template and are altered
    // directly.
    State& s = state();
    // Rows out of number order and a short table: numbers pair by Number.
    db->execute(QStringLiteral("UPDATE Gailv SET Glnum=Number*2, gailv=Number*0.5"));
    // The row for 3 already has a count of 3 x 2 = 6. Its Number is now outside the zone, so the
    // count is credited to 3 by the row's position.
    db->execute(QStringLiteral("UPDATE Gailv SET Number=40 WHERE Number=3"));
    db->execute(QStringLiteral("DELETE FROM GailvHou WHERE Number>20"));
    db->execute(QStringLiteral("UPDATE GailvHou SET Glnum=7 WHERE Number=20"));
    readFrequencyFigures(s, *db);
    // Number 10 was given a count of 10 x 2 = 20 and a percentage of 10 x 0.5 = 5.0.
    EXPECT_EQ(s.figures.NumberFrequency[10], 20);
    EXPECT_DOUBLE_EQ(s.figures.NumberProbability[10], 5.0);
    EXPECT_EQ(s.figures.NumberFrequency[3], 6);  // out-of-zone Number: its position
    EXPECT_EQ(s.figures.NumberFrequencyHou[20], 7);
    // The rows above 20 were deleted, so 21 reads as 0 instead of making the read fail.
    EXPECT_EQ(s.figures.NumberFrequencyHou[21], 0);
}

}  // namespace
