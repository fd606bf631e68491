#include "common/history/issueedit.h"
#include "digitpick/history/historygrid.h"
#include "digitpick/history/import.h"
#include "digitpick/history/parabatch.h"
#include "digitpick/state/loaders.h"
#include "tests/digitpick/history/history_fixture.h"
#include "tests/support/digit_history_db.h"
#include "tests/support/file_alone.h"

#include <gtest/gtest.h>

using namespace common::base;
using namespace digitpick::history;
using namespace digitpick::state;
using testing_support::differenceFromReckoning;
using testing_support::drawsOf;
using testing_support::realDraws;
using testing_support::tableRows;

// What the game takes at the position, as every new draw: position 1 up to
// 6 when the game says so, no 0 in a game without it, the special last
// number up to its largest digit.
TEST(ValidateDigitCell, RangeTable) {
    struct Row {
        int positions, firstMax, lowest, specialMax;
        bool special;
        int column;
        const char* text;
        bool ok;
        int value;
    } rows[] = {
        {7, 9, 0, 5, true, 2, "9", true, 9},    {7, 9, 0, 5, true, 2, " 0 ", true, 0},
        {7, 6, 0, 5, true, 2, "9", false, 0},   {7, 6, 0, 5, true, 2, "7", false, 0},
        {7, 6, 0, 5, true, 2, "6", true, 6},    {7, 6, 0, 5, true, 3, "9", true, 9},
        {7, 9, 1, 5, true, 3, "0", false, 0},   {7, 9, 1, 5, true, 3, "1", true, 1},
        {7, 9, 0, 5, true, 3, "10", false, 0},  {7, 9, 0, 5, true, 3, "-1", false, 0},
        {7, 9, 0, 5, true, 3, "", false, 0},    {7, 9, 0, 5, true, 3, "a", false, 0},
        {7, 9, 0, 5, true, 3, "2.5", false, 0}, {7, 9, 0, 5, true, 8, "5", true, 5},
        {7, 9, 0, 5, true, 8, "6", false, 0},   {7, 9, 0, 5, false, 8, "6", true, 6},
        {7, 9, 0, 9, false, 8, "9", true, 9},   {6, 9, 0, 5, true, 7, "9", false, 0},
        {6, 9, 0, 5, true, 7, "5", true, 5},    {6, 9, 0, 5, true, 6, "9", true, 9},
        {7, 9, 0, 5, true, 9, "1", false, 0},   {5, 9, 0, 9, false, 7, "1", false, 0},
        {7, 9, 0, 5, true, 1, "1", false, 0},
    };
    for (const Row& r : rows) {
        GameShape g;
        g.PositionCount = r.positions;
        g.FirstPositionMax = r.firstMax;
        g.LowestDigit = r.lowest;
        g.SpecialPositionMax = r.specialMax;
        g.HasSpecialNumber = r.special;
        const CellEditCheck c = validateDigitCell(g, r.column, QString::fromLatin1(r.text));
        SCOPED_TRACE(testing::Message() << r.positions << " positions, column " << r.column << " '" << r.text << "'");
        EXPECT_EQ(c.ok, r.ok);
        if (r.ok) {
            EXPECT_EQ(c.value, r.value);
        } else {
            EXPECT_TRUE(c.message.startsWith(QString::fromUtf8(kCellRangeText))) << c.message.toStdString();
        }
    }
    GameShape g;
    g.PositionCount = 7;
    g.HasSpecialNumber = true;
    g.SpecialPositionMax = 5;
    EXPECT_EQ(validateDigitCell(g, 8, QStringLiteral("6")).message,
              QString::fromUtf8(kCellRangeText) + QStringLiteral("\n第7位的号码6不在本彩票这一位的号码范围(0~5)之内"));
    g.FirstPositionMax = 6;
    EXPECT_EQ(validateDigitCell(g, 2, QStringLiteral("9")).message,
              QString::fromUtf8(kCellRangeText) + QStringLiteral("\n第1位的号码9不在本彩票这一位的号码范围(0~6)之内"));
}

namespace {

class GridEditTest : public testing_support::DigitHistoryTest {
protected:
    void SetUp() override {
        DigitHistoryTest::SetUp();
        draws = realDraws(5, 12);
        ASSERT_TRUE(replaceHistory(*s, history(), draws));
        ASSERT_TRUE(rewriteCopyTable(working(), s->history));
    }
    std::vector<TextDraw> draws;
};

}  // namespace

TEST_F(GridEditTest, AnEditedDigitRecomputesItsDrawAndEverythingAfterIt) {
    // Draw 5 takes draw 6's third digit: draw 6 then repeats it there.
    const int digit = draws[5].digits[3];
    ASSERT_TRUE(commitCellEdit(*s, history(), working(), 5, 4, QString::number(digit)));
    testing_support::expectWholeWithoutLog(history().path());
    testing_support::expectWholeWithoutLog(working()->path());
    draws[4].digits[3] = digit;
    EXPECT_EQ(differenceFromReckoning(history(), draws, s->shape), QString());
    EXPECT_EQ(s->history.HistoryDraws(5, 3), digit);
    EXPECT_EQ(tableRows(*working(), QStringLiteral("fig"))[4].at("fig3"), digit);
    for (int d = 0; d <= 9; ++d) {
        int count = 0;
        for (const auto& x : draws) count += x.digits[3] == d;
        EXPECT_EQ(s->figures.DigitFrequency(3, d), count);
    }
}

TEST_F(GridEditTest, RefusedAndUnchangedEntriesStoreNothing) {
    const auto before = tableRows(history(), QStringLiteral("fig"));
    for (const char* bad : {"10", "-1", "x", ""})
        EXPECT_FALSE(commitCellEdit(*s, history(), working(), 3, 2, QString::fromLatin1(bad)));
    EXPECT_FALSE(commitCellEdit(*s, history(), working(), 3, 7, QStringLiteral("1")));   // no sixth position
    EXPECT_FALSE(commitCellEdit(*s, history(), working(), 13, 2, QStringLiteral("1")));  // no such draw
    EXPECT_TRUE(commitCellEdit(*s, history(), working(), 3, 3, QString::number(draws[2].digits[2])));
    EXPECT_EQ(tableRows(history(), QStringLiteral("fig")), before);
}

// A stored draw is corrected within the game's shape, as every new draw
// comes in: a 9 in position 1 of a game whose position 1 runs to 6 and a 0 in
// a game without the digit 0 are refused, named with the draw's row, issue
// and the position's range, and nothing is stored. A draw stored outside the
// shape before (by an earlier version) blocks no edit of another.
TEST_F(GridEditTest, ADigitTheGameDoesNotTakeIsRefusedNamingItsRange) {
    GameShape shape;
    shape.FirstPositionMax = 6;
    shape.LowestDigit = 1;
    startAfresh(shape);
    draws = drawsOf({"2026001 12345", "2026002 23456", "2026003 34567", "2026004 45678", "2026005 56789"});
    ASSERT_TRUE(replaceHistory(*s, history(), draws));
    ASSERT_TRUE(rewriteCopyTable(working(), s->history));
    const auto before = tableRows(history(), QStringLiteral("fig"));
    const auto copy = tableRows(*working(), QStringLiteral("fig"));
    EXPECT_EQ(commitCellEdit(*s, history(), working(), 3, 2, QStringLiteral("9")).message,
              QString::fromUtf8(kCellRangeText) +
                  QStringLiteral("\n第3行(第2026003期)第1位的号码9不在本彩票这一位的号码范围(1~6)之内"));
    EXPECT_EQ(commitCellEdit(*s, history(), working(), 4, 5, QStringLiteral("0")).message,
              QString::fromUtf8(kCellRangeText) +
                  QStringLiteral("\n第4行(第2026004期)第4位的号码0不在本彩票这一位的号码范围(1~9)之内"));
    EXPECT_EQ(tableRows(history(), QStringLiteral("fig")), before);
    EXPECT_EQ(tableRows(*working(), QStringLiteral("fig")), copy);
    EXPECT_EQ(s->history.HistoryDraws(3, 1), 3);

    // Within the range: stored, with every figure after it.
    history().execute(QStringLiteral("UPDATE [fig] SET [fig1]=9 WHERE [idx]=1"));
    s->history.HistoryDraws(1, 1) = 9;
    draws[0].digits[1] = 9;
    ASSERT_TRUE(commitCellEdit(*s, history(), working(), 3, 2, QStringLiteral("6")));
    draws[2].digits[1] = 6;
    testing_support::expectWholeWithoutLog(history().path());
    EXPECT_EQ(tableRows(history(), QStringLiteral("fig"))[2].at("fig1"), 6);
    EXPECT_EQ(tableRows(*working(), QStringLiteral("fig"))[2].at("fig1"), 6);
    // The draws from the edited one on as reckoned, the one before the rule among them.
    const auto want = testing_support::reckonHistory(draws, shape).fig;
    const auto got = tableRows(history(), QStringLiteral("fig"));
    for (std::size_t r = 2; r < draws.size(); ++r)
        for (const auto& [name, value] : want[r]) EXPECT_DOUBLE_EQ(got[r].at(name), value) << r << name.toStdString();
}

TEST_F(GridEditTest, AnIssueEditNumbersEveryLaterDrawOnFromIt) {
    // Four draws in a row, then a new year: every later draw moves along.
    ASSERT_TRUE(replaceHistory(
        *s, history(), drawsOf({"2025150 11111", "2025151 22222", "2025152 33333", "2025153 44444", "2026001 55555"})));
    // A renumbering that changes a later issue is asked first; answered 是.
    prompts.expectMessage(plat::mb::Yes, QStringLiteral("其后将有3期的期号改变：第3行由2025152改为2025162，……，"
                                                        "第5行由2026001改为2025164"));
    ASSERT_TRUE(commitCellEdit(*s, history(), working(), 2, 1, QStringLiteral("2025161")));
    auto expectIssues = [&](const std::vector<std::int32_t>& want) {
        const auto fig = tableRows(history(), QStringLiteral("fig"));
        const auto ylqs = tableRows(history(), QStringLiteral("Ylqs"));
        for (int r = 1; r <= 5; ++r) {
            const auto i = static_cast<std::size_t>(r - 1);
            EXPECT_EQ(s->history.HistoryDraws(r, 0), want[i]) << r;
            EXPECT_EQ(fig[i].at("fig0"), want[i]) << r;
            EXPECT_EQ(ylqs[i].at("qihao"), want[i]) << r;
        }
    };
    expectIssues({2025150, 2025161, 2025162, 2025163, 2025164});
    // An issue not above the draw before would leave the issues falling:
    // refused, naming both, nothing stored. An unchanged one closes the gaps
    // below it.
    for (const char* low : {"2025001", "2025161"}) {
        const Status st = commitCellEdit(*s, history(), working(), 3, 1, QString::fromLatin1(low));
        EXPECT_EQ(st.message, common::issueNotAboveText(QString::fromLatin1(low).toInt(), 2025161)) << low;
    }
    expectIssues({2025150, 2025161, 2025162, 2025163, 2025164});
    history().execute(QStringLiteral("UPDATE [fig] SET [fig0]=2026009 WHERE [idx]=5"));
    s->history.HistoryDraws(5, 0) = 2026009;
    prompts.expectMessage(plat::mb::Yes, QStringLiteral("第5行由2026009改为2025164"));
    ASSERT_TRUE(commitCellEdit(*s, history(), working(), 4, 1, QStringLiteral("2025163")));
    expectIssues({2025150, 2025161, 2025162, 2025163, 2025164});
    // Not seven digits, or the last draw past them: refused, nothing stored.
    for (const char* bad : {"26001", "9999999", "x"}) {
        const Status st = commitCellEdit(*s, history(), working(), 4, 1, QString::fromLatin1(bad));
        EXPECT_EQ(st.message, QString::fromUtf8(common::kIssueEditText)) << bad;
    }
    expectIssues({2025150, 2025161, 2025162, 2025163, 2025164});

    // The last draw has no later one: stored at once. Answered 否 with room
    // below the next draw: the edited draw alone; 取消: nothing.
    ASSERT_TRUE(commitCellEdit(*s, history(), working(), 5, 1, QStringLiteral("2025170")));
    prompts.expectMessage(plat::mb::No, QStringLiteral("第5行由2025170改为2025166"));
    ASSERT_TRUE(commitCellEdit(*s, history(), working(), 4, 1, QStringLiteral("2025165")));
    expectIssues({2025150, 2025161, 2025162, 2025165, 2025170});
    prompts.expectMessage(plat::mb::Cancel, QStringLiteral("第5行由2025170改为2025167"));
    const Status cancelled = commitCellEdit(*s, history(), working(), 4, 1, QStringLiteral("2025166"));
    EXPECT_TRUE(common::isCancelledEdit(cancelled));
    expectIssues({2025150, 2025161, 2025162, 2025165, 2025170});
}

// A table longer than the history: the first draw shown follows the newest
// of the older rows, so its issue edit stays above that row's issue.
TEST_F(GridEditTest, TheFirstDrawShownStaysAboveTheOlderRowBeforeIt) {
    const auto stored = testing_support::newestDigitDraws(static_cast<std::size_t>(cap::MaxDraws) + 4);
    history().execute(QStringLiteral("DELETE FROM fig"));
    history().execute(QStringLiteral("DELETE FROM Ylqs"));
    testing_support::storeDigitDraws(history().path(), stored);
    ASSERT_TRUE(loadFigInto(*s, history()));
    ASSERT_EQ(s->history.OlderRows, 4);
    const std::int32_t older = stored[3].issue;
    const Status st = commitCellEdit(*s, history(), working(), 1, 1, QString::number(older));
    EXPECT_EQ(st.message, common::issueNotAboveText(older, older));
    EXPECT_EQ(history().scalar(QStringLiteral("SELECT fig0 FROM fig ORDER BY idx LIMIT 1 OFFSET 4")).toInt(),
              stored[4].issue);
}

TEST_F(GridEditTest, DeletingTheLastDrawLeavesWhatTheOthersGive) {
    ASSERT_TRUE(deleteLastDraw(*s, history(), working()));
    draws.pop_back();
    testing_support::expectWholeWithoutLog(history().path());
    testing_support::expectWholeWithoutLog(working()->path());
    EXPECT_EQ(s->history.DrawCount, 11);
    // Probabilities in memory and in Gailv, and the omission, as eleven draws give them.
    EXPECT_EQ(differenceFromReckoning(history(), draws, s->shape), QString());
    const auto want = testing_support::reckonHistory(draws, s->shape).omissionAfter.back();
    for (int p = 1; p <= 5; ++p)
        for (int d = 0; d <= 9; ++d) {
            EXPECT_EQ(s->figures.Omission(p, d), want[static_cast<std::size_t>(p)][static_cast<std::size_t>(d)]);
            int count = 0;
            for (const auto& x : draws) count += x.digits[static_cast<std::size_t>(p)] == d;
            EXPECT_DOUBLE_EQ(s->figures.DigitProbability(p, d), count * 100.0 / 11);
        }
    EXPECT_EQ(tableRows(*working(), QStringLiteral("fig")).size(), 11u);
    // Down to none: an empty history with nothing left over.
    for (int k = 0; k < 11; ++k) ASSERT_TRUE(deleteLastDraw(*s, history(), working()));
    EXPECT_EQ(s->history.DrawCount, 0);
    EXPECT_EQ(history().rowCount(QStringLiteral("Ylqs")), 0);
    EXPECT_TRUE(deleteLastDraw(*s, history(), working()));  // nothing to delete: nothing happens
    for (int p = 1; p <= 7; ++p)
        for (int d = 0; d <= 9; ++d) {
            EXPECT_EQ(s->figures.Omission(p, d), 0);
            EXPECT_EQ(s->figures.DigitProbability(p, d), 0);
        }
}

TEST_F(GridEditTest, FiveDrawsLessOneGiveFiftyPercentForADigitStandingTwice) {
    ASSERT_TRUE(replaceHistory(
        *s, history(), drawsOf({"2026001 71111", "2026002 72222", "2026003 13333", "2026004 24444", "2026005 75555"})));
    ASSERT_TRUE(deleteLastDraw(*s, history(), working()));
    EXPECT_DOUBLE_EQ(s->figures.DigitProbability(1, 7), 50);
    EXPECT_DOUBLE_EQ(tableRows(history(), QStringLiteral("Gailv"))[7].at("Gailv1"), 50);
}

TEST_F(GridEditTest, ClearingResetsEveryFigureSoTheNextHistoryCountsAfresh) {
    ASSERT_TRUE(clearHistory(*s, history(), working()));
    EXPECT_EQ(s->history.DrawCount, 0);
    testing_support::expectWholeWithoutLog(history().path());
    testing_support::expectWholeWithoutLog(working()->path());
    EXPECT_EQ(history().rowCount(QStringLiteral("fig")), 0);
    EXPECT_EQ(history().rowCount(QStringLiteral("Ylqs")), 0);
    EXPECT_EQ(tableRows(*working(), QStringLiteral("fig")).size(), 0u);
    const auto gailv = tableRows(history(), QStringLiteral("Gailv"));
    ASSERT_EQ(gailv.size(), 10u);
    for (int d = 0; d <= 9; ++d)
        for (int p = 1; p <= 7; ++p) {
            EXPECT_EQ(gailv[static_cast<std::size_t>(d)].at(QStringLiteral("Gailv%1").arg(p)), 0);
            EXPECT_EQ(s->figures.Omission(p, d), 0);
            EXPECT_EQ(s->figures.DigitFrequency(p, d), 0);
        }
    // Draws stored after a clear carry no omission of the old history.
    const auto next = drawsOf({"2026100 12345", "2026101 12345"});
    ASSERT_TRUE(appendHistory(*s, history(), next));
    EXPECT_EQ(differenceFromReckoning(history(), next, s->shape), QString());
    // Clearing an empty history is fine too.
    ASSERT_TRUE(clearHistory(*s, history(), working()));
    ASSERT_TRUE(clearHistory(*s, history(), working()));
}

// A table of 4100 draws, longer than the history: the grid edits the draws
// the history shows, in their rows of the table, and the four older rows
// stay as they were; clearing and a whole import replace them all, as their
// questions say.
TEST_F(GridEditTest, OfALongTableTheEditsReachTheRowsShownAndOnlyThem) {
    startAfresh();
    const auto real = testing_support::newestDigitDraws(4100);
    testing_support::storeDigitDraws(s->user.UserDbPath, real);
    ASSERT_TRUE(loadFigInto(*s, history()));
    ASSERT_EQ(s->history.OlderRows, 4);
    const auto before = tableRows(history(), QStringLiteral("fig"));
    std::vector<TextDraw> shown = memoryDraws();
    ASSERT_EQ(shown.front().issue, real[4].issue);

    // A digit: the draw's row and every figure after it, as a whole import of the draws shown.
    const int digit = (shown[0].digits[2] + 1) % 10;
    ASSERT_TRUE(commitCellEdit(*s, history(), working(), 1, 3, QString::number(digit)));
    shown[0].digits[2] = digit;
    EXPECT_EQ(differenceFromReckoning(history(), shown, s->shape, 4), QString());
    // An issue: the last draw's row.
    ASSERT_TRUE(commitCellEdit(*s, history(), working(), 4096, 1, QStringLiteral("2026999")));
    const auto fig = tableRows(history(), QStringLiteral("fig"));
    const auto ylqs = tableRows(history(), QStringLiteral("Ylqs"));
    EXPECT_EQ(fig.back().at("fig0"), 2026999);
    EXPECT_EQ(ylqs.back().at("qihao"), 2026999);
    for (std::size_t k = 0; k < 4; ++k)
        for (const char* c : {"idx", "fig0", "fig1", "fig2", "fig3", "fig4", "fig5"})
            EXPECT_EQ(fig[k].at(QLatin1String(c)), before[k].at(QLatin1String(c))) << k << c;
    EXPECT_EQ(s->history.lastIssue(), 2026999);

    // Clearing empties the table, older rows and all.
    ASSERT_TRUE(clearHistory(*s, history(), working()));
    EXPECT_EQ(history().rowCount(QStringLiteral("fig")), 0);
    EXPECT_EQ(s->history.OlderRows, 0);

    // A whole import takes the place of every stored row.
    testing_support::storeDigitDraws(s->user.UserDbPath, real);
    ASSERT_TRUE(loadFigInto(*s, history()));
    ASSERT_EQ(s->history.OlderRows, 4);
    const auto text = realDraws(5, 20);
    ASSERT_TRUE(replaceHistory(*s, history(), text));
    EXPECT_EQ(s->history.OlderRows, 0);
    EXPECT_EQ(differenceFromReckoning(history(), text, s->shape), QString());
}
