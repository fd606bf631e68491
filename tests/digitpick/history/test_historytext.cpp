/*
 * Checks the text form of a draw history in both directions, from single lines up to a saved file.
 * The two table tests call the line formatter and the line parser directly, without any state. The
 * fixture tests fill the history in memory, save it and read the file again, once through the
 * parser and once as raw bytes. The parser is handed the issue of the line before, so a file's
 * lines have to be read in order.
 */
#include "common/platform/textio.h"
#include "digitpick/history/historytext.h"
#include "tests/digitpick/history/history_fixture.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace digitpick::history;
using namespace digitpick::state;

namespace {

// Positions count from 1, so slot 0 stays 0: "12345" fills d[1] to d[5]. The loop runs to the end
// of the text without a bound, so the text must not be longer than the positions Digits holds. An
// empty text gives all zeros.
Digits digits(const char* text) {
    Digits d{};
    for (int p = 1; text[p - 1]; ++p) d[static_cast<std::size_t>(p)] = text[p - 1] - '0';
    return d;
}

}  // namespace

// The issue is padded to seven digits, 7 becoming 0000007, and issue 0 leaves out both number and
// separator. Digits past the game's positions are dropped, so "1234567" in a game of three gives
// 123.
TEST(HistoryLine, WrittenFormOfEveryGameSize) {
    EXPECT_EQ(formatHistoryLine(2002001, digits("12345"), 5), QStringLiteral("2002001 12345"));
    EXPECT_EQ(formatHistoryLine(2002001, digits("1234567"), 3), QStringLiteral("2002001 123"));
    EXPECT_EQ(formatHistoryLine(7, digits("0906"), 4), QStringLiteral("0000007 0906"));
    EXPECT_EQ(formatHistoryLine(0, digits("0906"), 4), QStringLiteral("0906"));
}

// A line without an issue takes the previous one plus one: 40 gives 41, and 0 gives 1.
TEST(HistoryLine, ReadingTable) {
    struct Row {
        const char* line;
        int positions;
        std::int32_t previous;
        LineFault fault;
        bool hasIssue;
        std::int32_t issue;
        const char* digits;
    } rows[] = {
        {"2002001 12345", 5, 0, LineFault::None, true, 2002001, "12345"},
        {"2002001x12345", 5, 0, LineFault::None, true, 2002001, "12345"},
        {"2002001  12345", 5, 0, LineFault::None, true, 2002001, "12345"},
        {"2002001 123", 3, 0, LineFault::None, true, 2002001, "123"},
        {"0000001 1234567", 7, 0, LineFault::None, true, 1, "1234567"},
        // 0000000 is no issue (the writer writes none): the line follows the one before.
        {"0000000 12345", 5, 40, LineFault::None, false, 41, "12345"},
        // Ten characters carry no issue: the whole line is the digit part.
        {"    12345 ", 5, 40, LineFault::None, false, 41, "12345"},
        {"1234567890", 5, 0, LineFault::NotDigits, false, 1, ""},
        {"12345", 5, 2002001, LineFault::None, false, 2002002, "12345"},
        {"00000", 5, 0, LineFault::None, false, 1, "00000"},
        {"012345678", 5, 0, LineFault::None, false, 1, "01234"},
        {"2002001 012345678", 5, 0, LineFault::None, true, 2002001, "01234"},
        {"  54321  ", 5, 0, LineFault::None, false, 1, "54321"},
        // A digit part longer than the game: its first digits.
        {"2002001 98765", 3, 0, LineFault::None, true, 2002001, "987"},
        {"123456789", 5, 0, LineFault::NotDigits, false, 1, ""},
        {"2002001 123456789", 5, 0, LineFault::NotDigits, true, 2002001, ""},
        {"-12345", 5, 0, LineFault::NotDigits, false, 1, ""},
        {"123 45", 5, 0, LineFault::NotDigits, false, 1, ""},
        {"12a45", 5, 0, LineFault::NotDigits, false, 1, ""},
        {"2002001 12 45", 5, 0, LineFault::NotDigits, true, 2002001, ""},
        {"", 5, 0, LineFault::Blank, false, 1, ""},
        {"   ", 5, 0, LineFault::Blank, false, 1, ""},
        {"2002001    ", 5, 0, LineFault::Blank, true, 2002001, ""},
        // Fewer digits than positions never borrow digits from elsewhere.
        {"1234", 5, 0, LineFault::TooFewDigits, false, 1, ""},
        {"2002001 1234", 5, 0, LineFault::TooFewDigits, true, 2002001, ""},
        {"2004-11-14,92882", 5, 0, LineFault::NotDigits, false, 1, ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.line);
        const ParsedLine p = parseHistoryLine(QString::fromLatin1(r.line), r.previous, r.positions);
        EXPECT_EQ(p.fault, r.fault);
        EXPECT_EQ(p.hasIssue, r.hasIssue);
        // The issue is compared for refused lines too: "2002001 1234" has too few digits but still
        // reports 2002001.
        EXPECT_EQ(p.issue, r.issue);
        if (r.fault == LineFault::None) {
            // The whole array is compared, so positions past the game's must be 0: "98765" read
            // for three positions gives 9, 8, 7 and then zeros.
            EXPECT_EQ(p.digits, digits(r.digits));
        }
    }
}

class HistoryTextTest : public testing_support::DigitHistoryTest {};

TEST_F(HistoryTextTest, RoundTripsForEveryGameSize) {
    for (int n = 3; n <= 7; ++n) {
        SCOPED_TRACE(n);
        s->shape.PositionCount = n;
        DrawHistory& h = s->history;
        const auto draws = testing_support::realDraws(n, 30);
        h.DrawCount = static_cast<int>(draws.size());
        for (int r = 1; r <= h.DrawCount; ++r) {
            auto& row = h.HistoryDraws.row(r);
            // The same history serves every game size, so the row is emptied before its issue and
            // n digits go in.
            row = {};
            row[0] = draws[static_cast<std::size_t>(r - 1)].issue;
            for (int p = 1; p <= n; ++p)
                row[static_cast<std::size_t>(p)] =
                    draws[static_cast<std::size_t>(r - 1)].digits[static_cast<std::size_t>(p)];
        }
        // The first draw without an issue: written as digits alone, read back as issue 1.
        h.HistoryDraws(1, 0) = 0;
        ASSERT_TRUE(SaveHistoryText(*s));
        bool ok = false;
        const QStringList lines = plat::readLines(historyTextPath(QStringLiteral("u")), &ok);
        ASSERT_TRUE(ok);
        // One line per draw: the line end after the last draw must not count as a further, empty
        // line.
        ASSERT_EQ(lines.size(), h.DrawCount);
        // Starting from 0 makes the first line, which carries no issue, come back as 1.
        std::int32_t previous = 0;
        for (int r = 1; r <= h.DrawCount; ++r) {
            const ParsedLine p = parseHistoryLine(lines[r - 1], previous, n);
            // Stops at the first bad line, since each later one is read with the issue of the one
            // before.
            ASSERT_TRUE(p.ok()) << lines[r - 1].toStdString();
            EXPECT_EQ(p.issue, r == 1 ? 1 : h.HistoryDraws(r, 0));
            for (int q = 1; q <= n; ++q) EXPECT_EQ(p.digits[static_cast<std::size_t>(q)], h.HistoryDraws(r, q));
            previous = p.issue;
        }
    }
}

TEST_F(HistoryTextTest, WriterMakesItsFolderEndsLinesWithCrLfAndWritesAnEmptyHistoryEmpty) {
    // Has to come before the first save, which creates the folder.
    EXPECT_FALSE(QDir(historyTextFolder()).exists());
    s->history.DrawCount = 0;
    ASSERT_TRUE(SaveHistoryText(*s));
    QFile f(historyTextPath(QStringLiteral("u")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray());
    // The same QFile is opened again below, and opening one that is still open fails.
    f.close();
    EXPECT_EQ(historyTextPath(QStringLiteral("u")), appPath(QStringLiteral("数字历史号码/u 数字号码.TXT")));

    s->history.DrawCount = 2;
    // Slot 0 is the issue; the last two zeros are positions 6 and 7, which a game of five does not
    // write.
    s->history.HistoryDraws.row(1) = {2026001, 1, 2, 3, 4, 5, 0, 0};
    s->history.HistoryDraws.row(2) = {2026002, 0, 0, 9, 8, 7, 0, 0};
    ASSERT_TRUE(SaveHistoryText(*s));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Opened without text mode, so the CR and LF bytes show as stored. The zeros leading 00987 are
    // kept, and the second save has replaced the empty file.
    EXPECT_EQ(f.readAll(), QByteArray("2026001 12345\r\n2026002 00987\r\n"));

    // Without a user nothing is written.
    s->user.CurrentUser.clear();
    EXPECT_FALSE(SaveHistoryText(*s));
}
