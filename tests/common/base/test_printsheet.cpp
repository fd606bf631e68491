/*
 * Checks the text of the print sheet without any window or file. buildPrintSheet puts the issue
 * line first, then the numbered bets in rows, then the print time; issueLine with nextIssue and
 * serialText are also checked on their own. The current time is passed in as an argument, so the
 * expected texts are fixed.
 */
#include "common/base/printsheet.h"

#include <gtest/gtest.h>

using namespace common::base;

namespace {

// Month, day, hour, minute and second all have one digit, so the time line also shows the zero
// padding.
const QDateTime kNow(QDate(2026, 3, 4), QTime(9, 5, 7));

// Entries as a two-zone list prints them: "01 02 03 04 05    ".
QStringList entries(int n) {
    QStringList out;
    // The last number is i % 35 + 1: bet 1 ends in 02, bet 9 in 10, and bet 35 wraps round to 01.
    for (int i = 1; i <= n; ++i) out << QStringLiteral("01 02 03 04 %1    ").arg(i % 35 + 1, 2, 10, QLatin1Char('0'));
    return out;
}

}  // namespace

TEST(PrintSheet, NineBetsFourALine) {
    const QStringList lines = buildPrintSheet(entries(9), 4, 2026020, kNow);
    // Nine bets at four a line make rows of 4, 4 and 1; with the issue and time lines that is
    // five.
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(lines[0], QStringLiteral("购买期数:2026021"));
    EXPECT_EQ(lines[1], QStringLiteral("<1>01 02 03 04 02    <2>01 02 03 04 03    "
                                       "<3>01 02 03 04 04    <4>01 02 03 04 05    "));
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("<5>")));
    EXPECT_EQ(lines[2].count(QLatin1Char('<')), 4);
    EXPECT_EQ(lines[3], QStringLiteral("<9>01 02 03 04 10    "));
    EXPECT_EQ(lines[4], QStringLiteral("打印时间:2026-03-04 09:05:07"));
}

TEST(PrintSheet, SerialWidthIsTheWidthOfTheCount) {
    struct Case {
        int count;
        const char* first;
        const char* last;
    };
    // The width is the digit count of the number of bets: 9 gives <1>, 10 gives <01>, 100 gives
    // <001>. With one bet a line, lines[k] holds bet k.
    for (const Case c : {Case{1, "<1>", "<1>"}, Case{9, "<1>", "<9>"}, Case{10, "<01>", "<10>"},
                         Case{100, "<001>", "<100>"}, Case{250, "<001>", "<250>"}}) {
        const QStringList lines = buildPrintSheet(entries(c.count), 1, 1, kNow);
        ASSERT_EQ(lines.size(), c.count + 2) << c.count;
        EXPECT_TRUE(lines[1].startsWith(QLatin1String(c.first))) << c.count;
        EXPECT_TRUE(lines[c.count].startsWith(QLatin1String(c.last))) << c.count;
    }
    // Up to nine bets fit in one row of ten, so the sheet keeps three lines and unpadded serials.
    for (int n = 1; n <= 9; ++n) {
        const QStringList lines = buildPrintSheet(entries(n), 10, 1, kNow);
        ASSERT_EQ(lines.size(), 3);
        for (int i = 1; i <= n; ++i) EXPECT_TRUE(lines[1].contains(QStringLiteral("<%1>").arg(i))) << n;
    }
}

TEST(PrintSheet, EmptyListAndBadWidth) {
    const QStringList empty = buildPrintSheet({}, 4, 2026020, kNow);
    ASSERT_EQ(empty.size(), 2);
    EXPECT_TRUE(empty[0].startsWith(QStringLiteral("购买期数:")));
    EXPECT_TRUE(empty[1].startsWith(QStringLiteral("打印时间:")));
    // A width of zero or less counts as one bet a line: three bets plus two lines make five.
    for (int width : {0, -3}) {
        const QStringList lines = buildPrintSheet(entries(3), width, 2026020, kNow);
        EXPECT_EQ(lines.size(), 5) << width;
    }
}

TEST(PrintSheet, NextIssue) {
    struct Case {
        int last;
        QDate today;
        int next;
    };
    // An issue is the year times 1000 plus a number. A clock year later than the issue's gives
    // number 001 of the clock year, so 2025128 in 2027 skips 2026 altogether; otherwise one is
    // added. 2026999 has no number left and moves on to 2027001.
    for (const Case c : {
             Case{2026020, QDate(2026, 3, 4), 2026021},
             Case{2025150, QDate(2025, 12, 31), 2025151},  // the year's last draw is not known yet
             Case{2025150, QDate(2026, 1, 2), 2026001},    // a new year started
             Case{2025128, QDate(2027, 6, 1), 2027001}, Case{2026999, QDate(2026, 12, 30), 2027001},
             Case{2026020, QDate(2025, 1, 1), 2026021},  // clock behind the history
             Case{0, QDate(2026, 3, 4), 2026001},        // no history
             Case{150, QDate(2026, 3, 4), 151},          // not a seven-digit issue
         }) {
        EXPECT_EQ(nextIssue(c.last, c.today), c.next) << c.last;
    }
    EXPECT_EQ(issueLine(2025150, QDate(2026, 1, 2)), QStringLiteral("购买期数:2026001"));
}

TEST(PrintSheet, SerialText) {
    struct Case {
        long long serial, total;
        const char* text;
    };
    // The serial is padded with zeros to the digits of the total, so 3 of 20 becomes 03; a total
    // of 0 leaves 5 as it is.
    for (const Case c :
         {Case{1, 1, "1"}, Case{3, 20, "03"}, Case{7, 100, "007"}, Case{1000, 1000, "1000"}, Case{5, 0, "5"}}) {
        EXPECT_EQ(serialText(c.serial, c.total), QLatin1String(c.text)) << c.serial << "/" << c.total;
    }
}
