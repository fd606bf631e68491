/*
 * Runs draws through the batch calculation and checks that the tables fig, Ylqs and Gailv, and the
 * figures kept in memory, agree with a reckoning made from the raw draws. The helpers place draws
 * in the memory rows just past DrawCount and hand that row range to ParaBatch. DrawCount is the
 * state that ties successive calls together: a batch that succeeds moves it on, so the next one
 * starts behind it, and a refused one must leave it and the tables as they were. Later tests edit
 * a stored draw and recompute from it with Paracount, or add single draws through storeTypedDraw,
 * and hold the results to the same reckoning.
 */
#include "common/platform/settings.h"
#include "digitpick/history/parabatch.h"
#include "digitpick/state/gameshape.h"
#include "tests/digitpick/history/history_fixture.h"
#include "tests/support/file_alone.h"

#include <QDate>

#include <gtest/gtest.h>

#include <algorithm>

using namespace common::base;
using namespace digitpick::history;
using namespace digitpick::state;
using testing_support::differenceFromReckoning;
using testing_support::realDraws;
using testing_support::tableRows;

namespace {

class ParaBatchTest : public testing_support::DigitHistoryTest {
protected:
    // Places draws in the rows after DrawCount, as the importers do.
    void place(const std::vector<TextDraw>& draws) {
        // The vector counts from 0 and the history rows from 1: with DrawCount 25, draws[0] goes
        // to row 26. DrawCount itself is not touched here; the tests expect ParaBatch to move it
        // on success.
        for (std::size_t i = 0; i < draws.size(); ++i) {
            auto& row = s->history.HistoryDraws.row(s->history.DrawCount + 1 + static_cast<int>(i));
            // The row is cleared first because an earlier refused batch may have left its digits
            // there.
            row = {};
            row[0] = draws[i].issue;
            // All seven positions are copied whatever the size of the game, so the positions past
            // its last one carry what the draw holds there.
            for (int p = 1; p <= 7; ++p)
                row[static_cast<std::size_t>(p)] = draws[i].digits[static_cast<std::size_t>(p)];
        }
    }
    Status batch(const std::vector<TextDraw>& draws) {
        place(draws);
        // Read after place, which leaves DrawCount alone, so this is the first row just written.
        // The range is inclusive: three draws after ten stored ones give rows 11 to 13.
        const int from = s->history.DrawCount + 1;
        return ParaBatch(*s, history(), from, from + static_cast<int>(draws.size()) - 1);
    }
    long long rows(const char* table) { return history().rowCount(QLatin1String(table)); }
};

// Builds the entry boxes from a string, one character for each box starting at box 1. An
// underscore leaves its box empty, so "12_45" has nothing in box 3; other characters are passed on
// as they are, digits or not.
EntryTexts boxes(const char* digits) {
    EntryTexts t;
    for (int p = 1; digits[p - 1]; ++p)
        t[static_cast<std::size_t>(p)] = digits[p - 1] == '_' ? QString() : QString(QChar(digits[p - 1]));
    return t;
}

}  // namespace

TEST_F(ParaBatchTest, EveryColumnIsStoredAsItsDefinitionGivesAndMemoryMirrorsIt) {
    const auto draws = realDraws(5, 60);
    // Two batches continue each other exactly as one would.
    ASSERT_TRUE(batch({draws.begin(), draws.begin() + 25}));
    // The second batch starts at row 26, so its first draw has to be compared with row 25 and has
    // to take up the omissions where the first batch left them. A calculation that began anew with
    // each batch would differ from the reckoning here.
    ASSERT_TRUE(batch({draws.begin() + 25, draws.end()}));
    EXPECT_EQ(differenceFromReckoning(history(), draws, s->shape), QString());

    const DrawHistory& h = s->history;
    ASSERT_EQ(h.DrawCount, 60);
    const auto fig = tableRows(history(), QStringLiteral("fig"));
    for (int r = 1; r <= 60; ++r) {
        // History rows count from 1 while the vector of table rows counts from 0.
        const auto& row = fig[static_cast<std::size_t>(r - 1)];
        EXPECT_EQ(h.HistoryDraws(r, 0), row.at("fig0"));
        // The list pairs a column name with a pointer to the member holding its values, so a
        // column added to the list is checked here without a new line. The parameters below it are
        // checked by name.
        for (const ParamColumn<Col16>& c : kFigParamColumns<Col16>)
            EXPECT_EQ((h.FigParams.*c.values)[r], row.at(QLatin1String(c.name))) << c.name << " " << r;
        // Parameters with an index have a column for each index, the index being the last
        // character of the name: Div5 at 3 is column Div53.
        EXPECT_EQ(h.FigParams.Div5(r, 3), row.at("Div53")) << r;
        EXPECT_EQ(h.FigParams.Sumjonum[r], row.at("Sumjonum") != 0) << r;
        EXPECT_DOUBLE_EQ(h.FigParams.Lcz(r, 7), row.at("Lcz7")) << r;
        EXPECT_EQ(h.FigParams.Bitj(r, 2), row.at("Bitj2") != 0) << r;
    }
    const auto ylqs = tableRows(history(), QStringLiteral("Ylqs"));
    const auto gailv = tableRows(history(), QStringLiteral("Gailv"));
    for (int p = 1; p <= 7; ++p)
        for (int d = 0; d <= 9; ++d) {
            // The column number is ten times the position plus the digit, so position 3 and digit
            // 7 are in ylqs37. Memory holds only the state after the latest draw, which is why it
            // is compared with the last table row.
            EXPECT_EQ(s->figures.Omission(p, d), ylqs.back().at(QStringLiteral("ylqs%1").arg(10 * p + d))) << p << d;
            // The omissions are checked for seven positions, the frequencies and probabilities
            // just for the five this game has.
            if (p > 5) continue;
            int count = 0;
            for (const auto& x : draws) count += x.digits[static_cast<std::size_t>(p)] == d;
            EXPECT_EQ(s->figures.DigitFrequency(p, d), count);
            // Gailv is laid out the other way round from the loops: its row is the digit and its
            // column the position.
            EXPECT_DOUBLE_EQ(s->figures.DigitProbability(p, d),
                             gailv[static_cast<std::size_t>(d)].at(QStringLiteral("Gailv%1").arg(p)));
        }
}

TEST_F(ParaBatchTest, EveryGameSizeStoresAsReckoned) {
    for (int n : {3, 4, 6, 7}) {
        SCOPED_TRACE(n);
        GameShape shape;
        shape.PositionCount = n;
        // This maximum takes part in Lcz7, which measures the last digit from the middle of the
        // special range; 7 puts that middle at 3.5 and not at 4.5.
        shape.SpecialPositionMax = 7;
        // The four-position game also stands for the games whose digits start at 1.
        shape.LowestDigit = n == 4 ? 1 : 0;
        startAfresh(shape);
        auto draws = realDraws(n, 40);
        // A game without the digit 0 never draws one.
        if (shape.LowestDigit != 0)
            for (TextDraw& d : draws)
                for (int p = 1; p <= n; ++p)
                    d.digits[static_cast<std::size_t>(p)] = std::max(d.digits[static_cast<std::size_t>(p)], 1);
        ASSERT_TRUE(batch(draws));
        EXPECT_EQ(differenceFromReckoning(history(), draws, s->shape), QString());
    }
}

// Probabilities are stored in percent. One draw in twenty is 100 / 20 = 5, so a digit that came
// three times at a position must show 15.
TEST_F(ParaBatchTest, TwentyDrawsGiveFivePercentADraw) {
    const auto draws = realDraws(5, 20);
    ASSERT_TRUE(batch(draws));
    const auto gailv = tableRows(history(), QStringLiteral("Gailv"));
    for (int d = 0; d <= 9; ++d)
        for (int p = 1; p <= 5; ++p)
            EXPECT_DOUBLE_EQ(gailv[static_cast<std::size_t>(d)].at(QStringLiteral("Gailv%1").arg(p)),
                             s->figures.DigitFrequency(p, d) * 5.0);
}

TEST_F(ParaBatchTest, ADrawWithoutAnIssueIsStoredUnderItsRowNumber) {
    // The second line has digits but no issue, and as the second draw of an empty history it lands
    // in row 2.
    ASSERT_TRUE(batch(testing_support::drawsOf({"2026001 12345", "54321"})));
    const auto fig = tableRows(history(), QStringLiteral("fig"));
    const auto ylqs = tableRows(history(), QStringLiteral("Ylqs"));
    EXPECT_EQ(fig[1].at("fig0"), 2);
    EXPECT_EQ(ylqs[1].at("qihao"), 2);
    // Memory holds what the table holds: a reload finds the same history.
    EXPECT_EQ(s->history.HistoryDraws(2, 0), 2);
}

// Three ways to fail are tried one after the other on the same ten stored draws: a bad digit, a
// gap in the rows and a database error halfway. The state is compared once at the end, so a trace
// left by any of them shows there.
TEST_F(ParaBatchTest, ARefusedBatchLeavesNoTrace) {
    ASSERT_TRUE(batch(realDraws(5, 10)));
    const auto figBefore = tableRows(history(), QStringLiteral("fig"));
    const auto gailvBefore = tableRows(history(), QStringLiteral("Gailv"));
    const auto omissionBefore = omissionOf(s->figures);

    // A digit outside 0..9 in the middle of a batch: none of the batch is stored.
    auto bad = realDraws(5, 3);
    // The draws are meant for rows 11 to 13 and the bad one is the second, so the message must
    // name row 12. The good draw in row 11 ahead of it must not be stored either.
    bad[1].digits[4] = 10;
    const Status st = batch(bad);
    EXPECT_FALSE(st);
    EXPECT_TRUE(st.message.contains(QStringLiteral("第12行"))) << st.message.toStdString();
    // Rows that do not follow the stored ones.
    EXPECT_FALSE(ParaBatch(*s, history(), 13, 14));
    // A table that cannot take a row: the batch rolls back whole.
    history().execute(
        QStringLiteral("CREATE TRIGGER no_third BEFORE INSERT ON Ylqs WHEN (SELECT COUNT(*) FROM Ylqs) >= 11 "
                       "BEGIN SELECT RAISE(ABORT, 'full'); END"));
    // Ylqs holds ten rows, so the first insert still sees a count of 10 and passes; the second
    // sees 11 and is aborted. The failure thus comes when part of the batch has already been
    // written, which only a rollback can undo.
    EXPECT_FALSE(batch(realDraws(5, 2)));
    history().execute(QStringLiteral("DROP TRIGGER no_third"));

    EXPECT_EQ(s->history.DrawCount, 10);
    EXPECT_EQ(tableRows(history(), QStringLiteral("fig")), figBefore);
    EXPECT_EQ(rows("Ylqs"), 10);
    // Gailv and the omissions are totals over the whole history, so a draw counted before the
    // failure would change them even with the row counts right.
    EXPECT_EQ(tableRows(history(), QStringLiteral("Gailv")), gailvBefore);
    EXPECT_EQ(omissionOf(s->figures), omissionBefore);
}

TEST_F(ParaBatchTest, TheDrawPastTheLimitIsRefusedWithoutATrace) {
    const auto draws = realDraws(5, cap::MaxDraws + 1);
    // All but the last of the draws fill the history exactly to its limit, which must still be
    // accepted.
    ASSERT_TRUE(batch({draws.begin(), draws.end() - 1}));
    ASSERT_EQ(s->history.DrawCount, cap::MaxDraws);
    // ParaBatch is called directly, so nothing has been placed in this row. The message checks
    // below make sure that it is the limit that is reported.
    const Status st = ParaBatch(*s, history(), cap::MaxDraws + 1, cap::MaxDraws + 1);
    EXPECT_FALSE(st);
    EXPECT_TRUE(st.message.contains(QStringLiteral("4096"))) << st.message.toStdString();
    EXPECT_TRUE(st.message.contains(QStringLiteral("最新的"))) << st.message.toStdString();
    EXPECT_EQ(rows("fig"), cap::MaxDraws);
    EXPECT_EQ(rows("Ylqs"), cap::MaxDraws);
    EXPECT_EQ(s->history.DrawCount, cap::MaxDraws);
}

TEST_F(ParaBatchTest, NoRowsToCommitRewritesOnlyTheProbabilities) {
    ASSERT_TRUE(batch(realDraws(5, 4)));
    // A value the calculation could not give is planted, so the test can tell a rewritten table
    // from one left alone.
    history().execute(QStringLiteral("UPDATE Gailv SET Gailv1 = 99"));
    // The range ends before it begins, which is how an empty batch after four draws looks: first
    // row 5, last row 4. It counts as success.
    ASSERT_TRUE(ParaBatch(*s, history(), 5, 4));
    EXPECT_EQ(s->history.DrawCount, 4);
    EXPECT_EQ(rows("fig"), 4);
    // With four draws each one is worth 100 / 4 = 25 percent.
    const auto gailv = tableRows(history(), QStringLiteral("Gailv"));
    for (int d = 0; d <= 9; ++d)
        EXPECT_DOUBLE_EQ(gailv[static_cast<std::size_t>(d)].at("Gailv1"), s->figures.DigitFrequency(1, d) * 25.0);
}

TEST_F(ParaBatchTest, AnEditedDrawIsRecomputedWithEverythingThatFollowsFromIt) {
    auto draws = realDraws(5, 40);
    ASSERT_TRUE(batch(draws));
    // Draw 10 gets the digits of draw 11: draw 11 now repeats it whole.
    draws[9].digits = draws[10].digits;
    // Paracount is given just a row number and takes the digits from memory, so the edit has to be
    // made there before the call.
    for (int p = 1; p <= 5; ++p) s->history.HistoryDraws(10, p) = draws[9].digits[static_cast<std::size_t>(p)];
    ASSERT_TRUE(Paracount(*s, history(), 10));
    EXPECT_EQ(differenceFromReckoning(history(), draws, s->shape), QString());
    // All five positions repeat and they stand in one unbroken run. Both values count positions,
    // so the longest run is 5 and not the 4 steps between them.
    EXPECT_EQ(s->history.FigParams.Equlnum[11], 5);
    EXPECT_EQ(s->history.FigParams.HiEqulnum[11], 5);
    const auto ylqs = tableRows(history(), QStringLiteral("Ylqs"));
    EXPECT_EQ(static_cast<int>(ylqs.size()), 40);
    for (int d = 0; d <= 9; ++d)
        EXPECT_EQ(s->figures.Omission(3, d), ylqs.back().at(QStringLiteral("ylqs%1").arg(30 + d)));
    // Every later draw's omission sum follows the edit; memory with it.
    const auto fig = tableRows(history(), QStringLiteral("fig"));
    // The edit changes when digits were last seen, so the sums are compared from the edited row to
    // the end and not just in row 10.
    for (int r = 10; r <= 40; ++r)
        EXPECT_EQ(s->history.FigParams.ZnumY[r], fig[static_cast<std::size_t>(r - 1)].at("ZnumY")) << r;
}

TEST_F(ParaBatchTest, TypedDrawsFollowTheLastIssueIntoANewYear) {
    // The date lies in the year after the last stored issue, which is what makes the numbering
    // start over below.
    const QDate today(2027, 1, 4);
    // An empty history: the first typed draw is issue 1.
    TypedEntry e = storeTypedDraw(*s, history(), working(), boxes("12345"), today);
    ASSERT_EQ(e.result, TypedEntry::Result::Stored) << e.message.toStdString();
    testing_support::expectWholeWithoutLog(history().path());
    testing_support::expectWholeWithoutLog(working()->path());
    EXPECT_EQ(e.row, 1);
    EXPECT_EQ(e.issue, 1);

    startAfresh();
    auto draws = testing_support::drawsOf({"2026364 11111", "2026365 22222"});
    ASSERT_TRUE(replaceHistory(*s, history(), draws));
    e = storeTypedDraw(*s, history(), working(), boxes("90817"), today);
    ASSERT_EQ(e.result, TypedEntry::Result::Stored);
    // The last issue is 2026365 and today is in 2027, so the next is the first of the new year.
    // The draw after it simply counts on to 2027002.
    EXPECT_EQ(e.issue, 2027001);
    e = storeTypedDraw(*s, history(), working(), boxes("90818"), today);
    EXPECT_EQ(e.issue, 2027002);
    // Typed draws carry what a batch of the same draws carries.
    draws.push_back(testing_support::drawsOf({"2027001 90817"}).front());
    draws.push_back(testing_support::drawsOf({"2027002 90818"}).front());
    EXPECT_EQ(differenceFromReckoning(history(), draws, s->shape), QString());
    // The working database's copy follows; the settings keep no record of typed draws.
    const auto copy = tableRows(*working(), QStringLiteral("fig"));
    // The history has four draws by now but the copy has two rows, and the second of them carries
    // 4 as its idx, the place of that draw in the history.
    ASSERT_EQ(copy.size(), 2u);
    EXPECT_EQ(copy[1].at("idx"), 4);
    EXPECT_EQ(copy[1].at("fig0"), 2027002);
    EXPECT_EQ(copy[1].at("fig5"), 8);
    EXPECT_TRUE(plat::GetAllSections(userApp(QStringLiteral("u"))).isEmpty());
}

TEST_F(ParaBatchTest, TypedDrawsAreRefusedWhenIncompleteNotOfTheGameOrPastTheLimit) {
    struct Row {
        const char* boxes;
        int firstMax;
        TypedEntry::Result result;
        // The box the user is sent back to, counted from 1: the first empty or unusable one, or
        // the one whose digit the game does not take.
        int focus;
    } cases[] = {
        {"12_45", 9, TypedEntry::Result::Incomplete, 3},
        {"1234+", 9, TypedEntry::Result::Incomplete, 5},
        {"8234_", 9, TypedEntry::Result::Incomplete, 5},
        {"82345", 6, TypedEntry::Result::Refused, 1},
    };
    for (const Row& r : cases) {
        SCOPED_TRACE(r.boxes);
        // The limit is part of the case: 8 in the first box is fine with a maximum of 9, where the
        // empty fifth box is reported, and is itself refused with a maximum of 6.
        s->shape.FirstPositionMax = r.firstMax;
        const TypedEntry e = storeTypedDraw(*s, history(), working(), boxes(r.boxes), QDate(2026, 5, 1));
        EXPECT_EQ(e.result, r.result);
        EXPECT_EQ(e.focusBox, r.focus);
    }
    EXPECT_EQ(s->history.DrawCount, 0);
    EXPECT_EQ(rows("fig"), 0);

    // The last case left the maximum at 6, under which real draws starting with 7, 8 or 9 do not
    // fit.
    s->shape.FirstPositionMax = 9;
    ASSERT_TRUE(replaceHistory(*s, history(), realDraws(5, cap::MaxDraws)));
    // A full history asks before its oldest draw goes; declined, nothing is stored.
    const auto firstBefore = s->history.HistoryDraws.row(1);
    // The prompt is answered with Cancel. Its text counts the draw to come: 4096 stored and one
    // more make 4097.
    prompts.expectMessage(plat::mb::Cancel, QStringLiteral("再加入1期将有4097期"));
    const TypedEntry e = storeTypedDraw(*s, history(), working(), boxes("12345"), QDate(2026, 5, 1));
    EXPECT_EQ(e.result, TypedEntry::Result::Declined);
    EXPECT_EQ(rows("fig"), cap::MaxDraws);
    // The row count alone would not show a loss, since dropping the oldest draw and adding the new
    // one leaves it the same.
    EXPECT_EQ(s->history.HistoryDraws.row(1), firstBefore);
}
