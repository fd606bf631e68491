/*
 * Checks the pieces that prepare the main window's data: the next issue and its caption, the digit
 * frequencies, the cells of the history grid, two bounded options and the probability table. The
 * first three work on plain values or a hand-filled history. The last two need a user, whose
 * settings or database they read.
 */
#include "common/platform/db.h"
#include "common/platform/settings.h"
#include "digitpick/state/mainload.h"
#include "tests/digitpick/digit_fixture.h"

#include <gtest/gtest.h>

using namespace digitpick::state;

namespace {

TEST(MainLoad, NextIssueCaption) {
    struct Case {
        std::int32_t last;
        QDate today;
        std::int32_t next;
    };
    // An issue is the year times 1000 plus a running number. It grows by one unless today's year
    // is later than the issue's: 2025358 on 2 January 2026 gives 2026 * 1000 + 1. The length of
    // the year sets no limit, so 2025365 is followed by 2025366.
    for (const Case& c :
         {Case{0, QDate(2026, 3, 4), 1},                                                           // empty history
          Case{2026020, QDate(2026, 3, 4), 2026021}, Case{2025365, QDate(2025, 12, 31), 2025366},  // no turn yet
          Case{2025358, QDate(2026, 1, 2), 2026001},                                               // a new year began
          Case{2026001, QDate(2025, 12, 31), 2026002}}) {                                          // clock behind
        EXPECT_EQ(nextEntryIssue(c.last, c.today), c.next) << c.last;
    }
    EXPECT_EQ(nextIssueCaption(0, QDate(2026, 3, 4)), QStringLiteral("在下面输入1 期历史号码:"));
    EXPECT_EQ(nextIssueCaption(2026020, QDate(2026, 3, 4)), QStringLiteral("在下面输入2026021 期历史号码:"));
}

TEST(MainLoad, FrequenciesStopAtADigitOutsideTheRange) {
    resetState();
    DrawHistory& h = state().history;
    h.DrawCount = 3;
    // Each row is the issue followed by five digits. The 12 in the third row, at position 3, is
    // the one outside the range.
    const int draws[3][6] = {{2026001, 1, 2, 3, 4, 5}, {2026002, 1, 1, 1, 1, 1}, {2026003, 0, 9, 12, 0, 0}};
    for (int r = 1; r <= 3; ++r)
        for (int c = 0; c < 6; ++c) h.HistoryDraws(r, c) = draws[r - 1][c];
    PositionDigits<int> f(8);
    f(6, 6) = 99;  // cleared first
    // With two positions the 12 is never reached, so no bad digit is reported. Position 1 holds 1,
    // 1, 0 over the three draws, hence two for digit 1 and one for digit 0.
    EXPECT_FALSE(countDigitFrequencies(h, 2, f).has_value());
    EXPECT_EQ(f(1, 1), 2);
    EXPECT_EQ(f(1, 0), 1);
    EXPECT_EQ(f(2, 2), 1);
    EXPECT_EQ(f(3, 3), 0);  // beyond the game's positions
    EXPECT_EQ(f(6, 6), 0);
    // With five positions the count reaches the 12 and returns its place and issue, from which the
    // message is built.
    const auto bad = countDigitFrequencies(h, 5, f);
    ASSERT_TRUE(bad.has_value());
    EXPECT_EQ(bad->row, 3);
    EXPECT_EQ(bad->position, 3);
    EXPECT_EQ(bad->digit, 12);
    EXPECT_EQ(bad->issue, 2026003);
    EXPECT_TRUE(badDigitMessage(*bad).contains(QStringLiteral("2026003")));
}

TEST(MainLoad, GridCells) {
    resetState();
    DrawHistory& h = state().history;
    h.DrawCount = 1;
    h.HistoryDraws(1, 0) = 2026007;
    // The digits are 7, 8 and 9. Two columns precede them in the grid, so position p stands in
    // column p + 1 and column 4 shows the 9.
    for (int p = 1; p <= 3; ++p) h.HistoryDraws(1, p) = p + 6;
    auto text = [&](int r, int c) { return historyGridCell(h, 3, r, c).text; };
    EXPECT_EQ(text(0, 0), QStringLiteral("录入期数"));
    EXPECT_EQ(text(0, 1), QStringLiteral("开奖期号"));
    EXPECT_EQ(text(0, 2), QStringLiteral("第1位"));
    EXPECT_EQ(text(0, 4), QStringLiteral("第3位"));
    EXPECT_EQ(text(1, 0), QStringLiteral("1期"));
    EXPECT_EQ(text(1, 1), QStringLiteral("2026007"));
    EXPECT_EQ(text(1, 4), QStringLiteral("9"));
    EXPECT_TRUE(text(1, 5).isEmpty());  // a three-position game has five columns
}

class MainLoadStore : public testing_support::DigitUserFixture {};

TEST_F(MainLoadStore, OptionsAreKeptInRange) {
    EXPECT_EQ(readPrintPerLine("u"), 6);
    EXPECT_EQ(readSearchYears("u"), 3);
    struct Case {
        const char* stored;
        int perLine, years;
    };
    // The same text is stored for both options. The number per line falls back to 6 at 0 and below
    // but lets 40 through, while the years are held between 2 and 10. Text that is no number gives
    // the defaults, 6 and 3.
    for (const Case& c : {Case{"8", 8, 8}, Case{"0", 6, 2}, Case{"-3", 6, 2}, Case{"abc", 6, 3}, Case{"40", 40, 10},
                          Case{"2.5", 2, 2}}) {
        plat::SaveSetting("DRu", "setup", "dayin", c.stored);
        plat::SaveSetting("DRu", "IniSetting", "IniSerchDay", c.stored);
        EXPECT_EQ(readPrintPerLine("u"), c.perLine) << c.stored;
        EXPECT_EQ(readSearchYears("u"), c.years) << c.stored;
    }
}

TEST_F(MainLoadStore, ProbabilitiesFromTheTableInDigitOrder) {
    makeUser();
    auto db = plat::Database::open(history);
    // Every digit gets a value of its own, so 9 * 1.5 = 13.5 at p(2, 9) shows that the row of
    // digit 9 was read into its own place.
    db->execute(QStringLiteral("UPDATE Gailv SET Gailv2 = Number2 * 1.5"));
    auto rs = plat::Recordset::openTable(*db, QStringLiteral("Gailv"));
    PositionDigits<double> p(8);
    ASSERT_TRUE(readDigitProbabilities(*rs, 7, p));
    EXPECT_DOUBLE_EQ(p(2, 9), 13.5);
    EXPECT_DOUBLE_EQ(p(2, 0), 0.0);
    rs.reset();
    // Fewer than ten rows: nothing is read.
    db->execute(QStringLiteral("DELETE FROM Gailv WHERE Number1 = 9"));
    rs = plat::Recordset::openTable(*db, QStringLiteral("Gailv"));
    // The -1 is a marker: it must survive the refused read, which shows that the array is left
    // untouched when rows are lacking.
    p(2, 9) = -1;
    EXPECT_FALSE(readDigitProbabilities(*rs, 7, p));
    EXPECT_DOUBLE_EQ(p(2, 9), -1);
}

}  // namespace
