/*
 * Checks how a history text becomes stored draws, from the line readers up to the import and
 * append commands. The readers are run on plain lists of lines; the commands run on a user's
 * database copied from the template, with the expected prompts queued before the call, because a
 * command asks and reports while it runs. Afterwards the returned outcome, the message shown, the
 * database tables, the figures in State and the rewritten history text are compared, so that a
 * draw kept in one place and lost in another shows up. Several tests import the same draws by two
 * routes and require equal tables. A child process reads one database back to prove that the draws
 * outlive the process that stored them.
 */
#include "common/platform/apppaths.h"
#include "common/platform/db.h"
#include "common/platform/textio.h"
#include "tests/support/child_run.h"
#include "tests/support/file_alone.h"
#include "tests/support/fixtures.h"
#include "tests/support/real_history.h"
#include "tests/support/shown_prompts.h"
#include "zonepick/history/historytext.h"
#include "zonepick/history/import.h"
#include "zonepick/state/loaders.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

// gtest finds this by argument-dependent lookup, so it has to stand in the global namespace, where
// QString lives. Moved into the unnamed namespace below it would not be found, and a failed
// comparison would lose its readable text.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

using namespace common::history;
using namespace zonepick::history;
using namespace zonepick::state;

namespace {

QStringList lines(std::initializer_list<const char*> l) {
    QStringList out;
    for (const char* s : l) out << QString::fromUtf8(s);
    return out;
}

// A user folder holding a copy of the history template, opened as HistoryDb.
class ImportTest : public testing_support::AppFixture {
protected:
    // The base is set up first, since the paths used here come from its application folder. The
    // template is copied before the database is opened, so each test starts with the tables in
    // place and no draws in them.
    void SetUp() override {
        AppFixture::SetUp();
        s = std::make_unique<State>();
        // With 35 front and 12 back numbers, 36 in front and 13 at the back are the smallest
        // values out of range. The bad lines in the tests below are built on these limits.
        s->shape.Bitnum = 35;
        s->shape.BitnumHou = 12;
        s->user.CurrentUser = QStringLiteral("u");
        ASSERT_TRUE(QDir().mkpath(appPath(QStringLiteral("u"))));
        s->user.UserDbPath = appPath(QStringLiteral("u/u.mdb"));
        ASSERT_TRUE(plat::copyTemplate(QStringLiteral("Lishihaoma.mdb"), s->user.UserDbPath));
        db = plat::Database::open(s->user.UserDbPath);
    }
    // The reverse of SetUp: the database is closed before the base takes its own state down.
    void TearDown() override {
        db.reset();
        AppFixture::TearDown();
    }

    // Opening with WriteOnly empties an existing file, so a test may reuse one name for several
    // texts. The QFile closes when it goes out of scope at the return, which puts the bytes on
    // disk before an import opens the path.
    QString writeFile(const QString& name, const QByteArray& bytes) {
        const QString path = appPath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }

    long long rows(const char* table) { return db->rowCount(QLatin1String(table)); }

    // A second user "v" of the same game with a history database of its own,
    // to read a reference into.
    std::unique_ptr<plat::Database> secondUser(State& ref) {
        // The same shape is needed for a fair comparison, as it decides which lines are out of
        // range. The other user name gives the reference its own history text, so importing it
        // leaves the text of "u" alone.
        ref.shape = s->shape;
        ref.user.CurrentUser = QStringLiteral("v");
        EXPECT_TRUE(QDir().mkpath(appPath(QStringLiteral("v"))));
        EXPECT_TRUE(plat::copyTemplate(QStringLiteral("Lishihaoma.mdb"), appPath(QStringLiteral("v/v.mdb"))));
        return plat::Database::open(appPath(QStringLiteral("v/v.mdb")));
    }

    // Checks that six tables and the count in memory agree on n draws, one row per draw in each
    // table. Gailv is left out because its rows are looked up by number, so its row count says
    // nothing about the draws.
    void expectTablesHold(long long n) {
        for (const char* t : {"fig", "figHou", "figQuan", "Ylqs", "YlqsHou", "YlqsQuan"}) EXPECT_EQ(rows(t), n) << t;
        EXPECT_EQ(s->history.DrawCount, n);
    }

    // Ordering by rowid returns the rows as they were stored, so comparing two results with ==
    // also compares the order of the draws and not just their values.
    static std::vector<QVariantList> tableRows(plat::Database& d, const char* table) {
        return d.rows(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(QLatin1String(table)));
    }

    // A failure text leads with what happened in Chinese; the engine's own
    // (English) words come only after "详细信息".
    static void expectEngineWordsOnlyInDetails(const QString& msg) {
        // indexOf gives -1 when the word is absent and 0 when the message starts with it; both
        // fail, since something must be said before the details. The pattern looks for three Latin
        // letters in a row, so shorter runs pass. A failed ASSERT returns from this helper, and
        // the calling test goes on.
        const int details = msg.indexOf(QStringLiteral("详细信息"));
        ASSERT_GT(details, 0) << msg.toStdString();
        EXPECT_FALSE(msg.left(details).contains(QRegularExpression(QStringLiteral("[A-Za-z]{3,}"))))
            << msg.toStdString();
    }

    std::unique_ptr<State> s;
    std::unique_ptr<plat::Database> db;
};

// Written exactly as the program writes its history text, with the blank before each line end, so
// the bytes can be compared with a rewritten text. The front numbers do not repeat between the
// draws, which gives front number 1 a frequency of exactly 1.
const QByteArray kThree =
    "2025001 01 02 03 04 05 01 02 \r\n"
    "2025002 06 07 08 09 10 03 04 \r\n"
    "2025003 11 12 13 14 15 05 06 \r\n";

}  // namespace

// Two kinds of trouble are told apart here. A line with seven numbers that break the ranges or
// repeat is dropped and counted while reading goes on; a line with the wrong count of numbers
// refuses the whole text.
TEST(ReadWholeText, CountsBadLinesAndStopsOnFormatErrors) {
    // Out of range (36 with 35 front numbers, 13 at the back) and repeated
    // numbers are skipped; numbers given in drawing order are sorted and kept.
    TextReadResult r =
        readWholeText(lines({"2025001 01 02 03 04 05 01 02", "", "2025002 01 02 03 04 36 01 02",
                             "2025003 05 04 03 02 01 01 02", "2025004 01 02 03 04 05 01 13", "01 02 03 04 06 02 01",
                             "01 02 03 04 07 01 02", "2025007 01 01 03 04 05 01 02"}),
                      35, 12);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.badLines, 3);
    EXPECT_EQ(r.firstBadLine, 3);
    EXPECT_EQ(r.firstBadText, QStringLiteral("2025002 01 02 03 04 36 01 02"));
    EXPECT_EQ(r.firstBadWhy, DrawCheck::FrontOutOfRange);
    std::vector<std::int32_t> issues;
    for (const TextDraw& d : r.draws) issues.push_back(d.issue);
    // A line without an issue follows the line before it, kept or not.
    EXPECT_EQ(issues, (std::vector<std::int32_t>{2025001, 2025003, 2025005, 2025006}));
    EXPECT_EQ(r.draws[1].numbers, (std::array<int, 7>{1, 2, 3, 4, 5, 1, 2}));
    EXPECT_EQ(r.draws[2].numbers, (std::array<int, 7>{1, 2, 3, 4, 6, 1, 2}));
    EXPECT_EQ(r.draws[2].line, 6);

    r = readWholeText(lines({"2025001 01 02 03 04 05 01 02", "2004014 3 11 19 27 35 04 10"}), 35, 12);
    EXPECT_EQ(r.failure, TextFailure::WrongCount);
    EXPECT_EQ(r.failedLine, 2);
    EXPECT_EQ(r.failedText, QStringLiteral("2004014 3 11 19 27 35 04 10"));
    EXPECT_EQ(r.foundNumbers, 6);
    EXPECT_TRUE(r.draws.empty());
    EXPECT_EQ(readWholeText(lines({"2004014 03 11 19 27 35 04 10 12"}), 35, 12).failure, TextFailure::TooMany);
    // A line of blanks is a line without numbers and fails the count, while the empty strings in
    // the next check are passed over and give an empty result without draws.
    EXPECT_EQ(readWholeText(lines({"   "}), 35, 12).failure, TextFailure::WrongCount);
    EXPECT_TRUE(readWholeText(lines({"", ""}), 35, 12).draws.empty());
}

// Covers what happens after the lines are parsed: draws are put in issue order, a text without
// issues is numbered, and repeated issues are merged or refused. The flags in the result say which
// of these took place, so that the user can be told.
TEST(ReadWholeText, OrdersByIssueNumbersByDrawsKeptAndTakesAnIssueOnce) {
    struct Case {
        const char* name;
        QStringList text;
        std::vector<std::int32_t> issues;
        bool reordered;
        bool numbered;
        int merged;
    };
    const Case cases[] = {
        {"newest first is stored oldest first",
         lines({"2025003 11 12 13 14 15 05 06", "2025002 06 07 08 09 10 03 04", "2025001 01 02 03 04 05 01 02"}),
         {2025001, 2025002, 2025003},
         true,
         false,
         0},
        {"oldest first stays as it is",
         lines({"2025001 01 02 03 04 05 01 02", "2025002 06 07 08 09 10 03 04"}),
         {2025001, 2025002},
         false,
         false,
         0},
        {"without issues a skipped line leaves no gap",
         lines({"01 02 03 04 05 01 02", "01 02 03 04 36 01 02", "06 07 08 09 10 03 04", "11 12 13 14 15 05 06"}),
         {1, 2, 3},
         false,
         true,
         0},
        {"a line repeated whole is taken once",
         lines({"2025001 01 02 03 04 05 01 02", "2025002 06 07 08 09 10 03 04", "2025001 05 04 03 02 01 02 01"}),
         {2025001, 2025002},
         false,
         false,
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TextReadResult r = readWholeText(c.text, 35, 12);
        ASSERT_TRUE(r.ok());
        std::vector<std::int32_t> got;
        for (const TextDraw& d : r.draws) got.push_back(d.issue);
        EXPECT_EQ(got, c.issues);
        EXPECT_EQ(r.reordered, c.reordered);
        EXPECT_EQ(r.numbered, c.numbered);
        EXPECT_EQ(r.mergedLines, c.merged);
    }

    // Numbers in drawing order are sorted within each zone, as typed entry does.
    const TextReadResult drawn = readWholeText(lines({"2025001 35 03 27 11 19 10 04"}), 35, 12);
    // The size is asserted first because the next line indexes draws[0]. Sorting stays within a
    // zone: 35 03 27 11 19 becomes 3 11 19 27 35, and 10 04 becomes 4 10 in the last two places.
    ASSERT_EQ(drawn.draws.size(), 1u);
    EXPECT_EQ(drawn.draws[0].numbers, (std::array<int, 7>{3, 11, 19, 27, 35, 4, 10}));

    // One issue with two different draws refuses the text, naming both lines.
    const TextReadResult clash =
        readWholeText(lines({"2025001 01 02 03 04 05 01 02", "", "2025001 01 02 03 04 06 01 02"}), 35, 12);
    // The two lines differ in the fifth front number, 05 against 06, so neither can be taken as
    // the right one. failedLine is the later line and otherLine the earlier; the empty line
    // between them makes these 3 and 1.
    EXPECT_EQ(clash.failure, TextFailure::RepeatedIssue);
    EXPECT_EQ(clash.failedLine, 3);
    EXPECT_EQ(clash.otherLine, 1);
    EXPECT_EQ(clash.repeatedIssue, 2025001);
    EXPECT_TRUE(clash.draws.empty());

    // More draws than the history holds.
    QStringList many;
    // The loop runs up to and including MaxDraws, which gives one draw more than fits. The draws
    // are identical but carry no issue, so each gets a number of its own and none are merged away.
    for (int i = 0; i <= cap::MaxDraws; ++i) many << QStringLiteral("01 02 03 04 05 01 02");
    const TextReadResult full = readWholeText(many, 35, 12);
    EXPECT_EQ(full.failure, TextFailure::TooManyDraws);
    EXPECT_EQ(full.drawsWanted, cap::MaxDraws + 1);
    EXPECT_TRUE(full.draws.empty());
}

// An append looks at the issue of a line first: at or below the last stored issue the line is
// passed over, and above it the rules of the whole import apply. The cases show both sides of that
// border.
TEST(ReadAppendText, TakesNewerIssuesInIssueOrder) {
    struct Case {
        const char* name;
        QStringList text;
        std::int32_t last;
        std::vector<std::int32_t> issues;
        TextFailure failure;
    };
    // The issue of a passed-over line still counts for the one after it: behind 2025003 a line
    // without an issue becomes 2025004. "2025001 xx" does no harm, as its issue is already old,
    // whereas the line of blanks has no issue that could mark it as old and fails with WrongCount.
    // A text without issues starts from the last stored one, so 2025003 leads to 2025004 and
    // 2025005.
    const Case cases[] = {
        {"all at or below the last",
         lines({"2025001 01 02 03 04 05 01 02", "2025003 01 02 03 04 05 01 02"}),
         2025003,
         {},
         TextFailure::None},
        {"empty history takes every line",
         lines({"2025001 01 02 03 04 05 01 02", "2025002 01 02 03 04 06 01 02"}),
         0,
         {2025001, 2025002},
         TextFailure::None},
        {"N+2 then N+1: both, in issue order",
         lines({"2025005 01 02 03 04 05 01 02", "2025004 01 02 03 04 06 01 02"}),
         2025003,
         {2025004, 2025005},
         TextFailure::None},
        {"a repeated issue with the same numbers is taken once",
         lines({"2025004 01 02 03 04 05 01 02", "2025004 05 04 03 02 01 01 02"}),
         2025003,
         {2025004},
         TextFailure::None},
        {"a repeated issue with other numbers refuses the text",
         lines({"2025004 01 02 03 04 05 01 02", "2025004 01 02 03 04 06 01 02"}),
         2025003,
         {},
         TextFailure::RepeatedIssue},
        {"a line of blanks reads as the whole import reads it",
         lines({"2025004 01 02 03 04 05 01 02", "   "}),
         2025003,
         {},
         TextFailure::WrongCount},
        {"the published form: YYNNN, a date, newest first",
         lines({"25005 2025-01-11 21 22 23 24 25 05 06", "25004 2025-01-08 16 17 18 19 20 07 08",
                "25003 2025-01-06 11 12 13 14 15 05 06"}),
         2025003,
         {2025004, 2025005},
         TextFailure::None},
        {"an issue at the end of the line",
         lines({"01 02 03 04 05 01 02 2025004"}),
         2025003,
         {2025004},
         TextFailure::None},
        {"a line without an issue follows the line before",
         lines({"2025003 01 02 03 04 05 01 02", "06 07 08 09 10 03 04"}),
         2025003,
         {2025004},
         TextFailure::None},
        {"a newer line with six numbers", lines({"2025004 01 02 03 04 05 01"}), 2025003, {}, TextFailure::WrongCount},
        {"an older malformed line is never parsed",
         lines({"2025001 xx", "2025004 01 02 03 04 05 01 02"}),
         2025003,
         {2025004},
         TextFailure::None},
        {"a text without issues follows the last stored issue",
         lines({"01 02 03 04 05 01 02", "06 07 08 09 10 03 04"}),
         2025003,
         {2025004, 2025005},
         TextFailure::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The last argument is the number of draws already held. With 3 there is ample room, so
        // the capacity plays no part in these cases.
        const TextReadResult r = readAppendText(c.text, c.last, 35, 12, 3);
        // Refused texts are among the cases, so the failure is compared instead of asserting ok().
        // The issues are compared after a refusal too, which requires that no draw is handed over
        // then.
        EXPECT_EQ(r.failure, c.failure);
        std::vector<std::int32_t> got;
        for (const TextDraw& d : r.draws) got.push_back(d.issue);
        EXPECT_EQ(got, c.issues);
    }
    // With the history already full, one new draw is too many. Both ways of numbering are tried,
    // with an issue in the line and without one.
    EXPECT_EQ(readAppendText(lines({"2025004 01 02 03 04 05 01 02"}), 0, 35, 12, cap::MaxDraws).failure,
              TextFailure::TooManyDraws);
    EXPECT_EQ(readAppendText(lines({"01 02 03 04 05 01 02"}), 0, 35, 12, cap::MaxDraws).failure,
              TextFailure::TooManyDraws);
}

// Without issues nothing in a line says whether it is new. The start of the text is therefore
// compared with the end of the stored history, and the draws that match there are counted as
// already stored and not taken again.
TEST(ReadAppendText, TextWithoutIssuesPassesOverWhatTheHistoryHolds) {
    // Oldest first, as the history holds them, so the last entry is the draw that new ones have to
    // follow.
    const std::vector<std::array<int, 7>> stored{
        {1, 2, 3, 4, 5, 1, 2}, {6, 7, 8, 9, 10, 3, 4}, {11, 12, 13, 14, 15, 5, 6}};
    struct Case {
        const char* name;
        QStringList text;
        int alreadyStored;
        std::vector<std::array<int, 7>> taken;
    };
    const Case cases[] = {
        {"the whole history and two more",
         lines({"01 02 03 04 05 01 02", "06 07 08 09 10 03 04", "11 12 13 14 15 05 06", "16 17 18 19 20 07 08",
                "21 22 23 24 25 09 10"}),
         3,
         {{16, 17, 18, 19, 20, 7, 8}, {21, 22, 23, 24, 25, 9, 10}}},
        {"the last stored draw and one more",
         lines({"11 12 13 14 15 05 06", "16 17 18 19 20 07 08"}),
         1,
         {{16, 17, 18, 19, 20, 7, 8}}},
        {"new draws only", lines({"16 17 18 19 20 07 08"}), 0, {{16, 17, 18, 19, 20, 7, 8}}},
        {"nothing new", lines({"06 07 08 09 10 03 04", "11 12 13 14 15 05 06"}), 2, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TextReadResult r = readAppendText(c.text, 3, 35, 12, 3, stored);
        ASSERT_TRUE(r.ok());
        EXPECT_TRUE(r.numbered);
        EXPECT_EQ(r.alreadyStored, c.alreadyStored);
        // Asserted, not expected, because the loop below indexes r.draws by the length of the
        // expected list.
        ASSERT_EQ(r.draws.size(), c.taken.size());
        for (std::size_t i = 0; i < c.taken.size(); ++i) {
            EXPECT_EQ(r.draws[i].numbers, c.taken[i]);
            // The last stored issue is 3, so the first draw taken is 4 however many lines of the
            // text were passed over before it.
            EXPECT_EQ(r.draws[i].issue, static_cast<std::int32_t>(4 + i));
        }
    }
}

// The case must not matter, because the program's own texts end in .TXT while a user's file may
// end in .txt. An empty path counts as not being a text.
TEST(HasTxtSuffix, CaseBlind) {
    EXPECT_TRUE(hasTxtSuffix(QStringLiteral("/a/b.txt")));
    EXPECT_TRUE(hasTxtSuffix(QStringLiteral("/a/B.TXT")));
    EXPECT_TRUE(hasTxtSuffix(QStringLiteral("/a/b.Txt")));
    EXPECT_FALSE(hasTxtSuffix(QStringLiteral("/a/b.csv")));
    EXPECT_FALSE(hasTxtSuffix(QString()));
}

// The published list as it stands (YYNNN, date, newest first) reads into the
// same history as the program's own text of it.
TEST_F(ImportTest, PublishedListImportsAsItStands) {
    // The count and both end issues are part of the expected message. The first issue named is the
    // oldest, although the published list starts with the newest.
    prompts.expectMessage(plat::mb::OK, QStringLiteral("已读入2796期历史号码(第2007001期至第2025128期)"));
    const ImportOutcome out = importHistoryFile(*s, *db, testing_support::realTwoZoneHistoryPath());
    EXPECT_TRUE(out.changed);
    EXPECT_EQ(out.added, 2796);
    EXPECT_EQ(out.badLines, 0);
    expectTablesHold(2796);
    const auto& real = testing_support::realTwoZoneHistory();
    ASSERT_EQ(s->history.DrawCount, static_cast<int>(real.size()));
    // Rows and columns of HistoryDraws count from 1 for draws and numbers, with the issue in
    // column 0, while the reference list counts from 0; hence r - 1 and c - 1. ASSERT stops at the
    // first difference, since one shifted row would otherwise report thousands of failures.
    for (int r = 1; r <= s->history.DrawCount; ++r) {
        const auto& d = real[static_cast<std::size_t>(r - 1)];
        ASSERT_EQ(s->history.HistoryDraws(r, 0), d.issue) << r;
        for (int c = 1; c <= 7; ++c)
            ASSERT_EQ(s->history.HistoryDraws(r, c), d.numbers[static_cast<std::size_t>(c - 1)]) << r << ":" << c;
    }
}

TEST_F(ImportTest, RealHistoryImportsWhole) {
    // The published history, newest first, as a history text oldest first.
    bool ok = false;
    const QStringList src = plat::readLines(testing_support::realTwoZoneHistoryPath(), &ok);
    ASSERT_TRUE(ok);
    ASSERT_EQ(src.size(), 2796);
    QByteArray text;
    // Walking backwards turns newest first into oldest first. The nine fields are the issue, the
    // date and seven numbers; mid(2) drops the first two and "20" completes the issue. So "07001
    // 2007-05-30 22 24 29 31 35 04 11" becomes "2007001 22 24 29 31 35 04 11 ", the form the
    // program writes, which the byte comparison at the end relies on.
    for (auto it = src.crbegin(); it != src.crend(); ++it) {
        const QStringList f = it->split(QLatin1Char(' '), Qt::SkipEmptyParts);
        ASSERT_EQ(f.size(), 9) << it->toStdString();
        text += QByteArray("20") + f[0].toLatin1() + ' ' + f.mid(2).join(QLatin1Char(' ')).toLatin1() + " \r\n";
    }
    const QString path = writeFile(QStringLiteral("history.txt"), text);

    prompts.expectMessage(plat::mb::OK, QStringLiteral("已读入2796期历史号码(第2007001期至第2025128期)"));
    const ImportOutcome out = importHistoryFile(*s, *db, path);
    EXPECT_TRUE(out.changed);
    EXPECT_EQ(out.added, 2796);
    EXPECT_EQ(out.badLines, 0);
    EXPECT_EQ(testing_support::lastShown(prompts).title, QStringLiteral("读入历史"));
    expectTablesHold(2796);
    // The import is in the file alone when the command returns.
    testing_support::expectWholeWithoutLog(s->user.UserDbPath);
    EXPECT_EQ(s->history.HistoryDraws(1, 0), 2007001);
    EXPECT_EQ(s->history.lastIssue(), 2025128);
    const std::array<int, 8> first{2007001, 22, 24, 29, 31, 35, 4, 11};
    for (int c = 0; c < 8; ++c) EXPECT_EQ(s->history.HistoryDraws(1, c), first[static_cast<std::size_t>(c)]);
    // Idx counts the draws from 1, and fig0 holds the issue. In figHou the numbers start at fig1,
    // so fig2 is the second back number, 11 for the first draw.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT fig0 FROM fig WHERE Idx = 2796")).toInt(), 2025128);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT fig2 FROM figHou WHERE Idx = 1")).toInt(), 11);
    // The history text is rewritten from what was stored: same text, same bytes.
    QFile written(historyTextPath(QStringLiteral("u")));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), text);
    // The chosen file stays where and as it was.
    EXPECT_TRUE(QFile::exists(path));
    // importHistoryFile reads the text where it lies. The "By" copies come from the commands that
    // take a chosen text over, so none may appear here.
    EXPECT_EQ(QDir(appDir.path()).entryList(QStringList{QStringLiteral("*By*")}).size(), 0);
}

TEST_F(ImportTest, PublishedOrderStoresWhatTheHistoryTextStores) {
    // The last 150 real draws: once as the program writes them (oldest first,
    // each zone ascending), once as lists are published (newest first) with
    // the numbers of each zone in drawing order.
    const auto& all = testing_support::realTwoZoneHistory();
    // The real history is held oldest first, so the last 150 entries are the newest draws, still
    // in ascending order of issue.
    const std::vector<testing_support::RealDraw> part(all.end() - 150, all.end());
    QByteArray written, published;
    for (const auto& d : part) written += formatHistoryLine(d.issue, d.numbers).toUtf8() + "\r\n";
    for (auto it = part.rbegin(); it != part.rend(); ++it) {
        const auto& n = it->numbers;
        // The five front numbers are mixed among themselves and the two back numbers swapped; a
        // number moved across the zones would make it another draw. For example 3 11 19 27 35 and
        // 4 10 become 27 3 35 19 11 and 10 4.
        const std::array<int, 7> drawn{n[3], n[0], n[4], n[2], n[1], n[6], n[5]};
        published += formatHistoryLine(it->issue, drawn).toUtf8() + "\r\n";
    }

    // The reference: the written text in a second user's database.
    State ref;
    auto refDb = secondUser(ref);
    prompts.expectMessage(plat::mb::OK, QStringLiteral("已读入150期历史号码"));
    ASSERT_TRUE(importHistoryFile(ref, *refDb, writeFile(QStringLiteral("written.txt"), written)).changed);

    prompts.expectMessage(plat::mb::OK, QStringLiteral("已读入150期历史号码"));
    ASSERT_TRUE(importHistoryFile(*s, *db, writeFile(QStringLiteral("published.txt"), published)).changed);
    EXPECT_TRUE(testing_support::lastMessage(prompts).contains(QStringLiteral("已按期号从旧到新存入")))
        << testing_support::lastMessage(prompts).toStdString();

    // Besides the draws themselves, this compares the tables of figures worked out from them,
    // which would differ if the newest-first text had been processed in the order of its lines.
    for (const char* t : {"fig", "figHou", "figQuan", "Ylqs", "YlqsHou", "YlqsQuan", "Gailv", "GailvHou", "GailvQuan"})
        EXPECT_EQ(tableRows(*db, t), tableRows(*refDb, t)) << t;
    EXPECT_EQ(s->history.lastIssue(), part.back().issue);
    // One slot beyond the 35 front numbers in play is compared as well, so a value written past
    // the range would show as a difference.
    for (int k = 1; k <= 36; ++k) EXPECT_EQ(s->figures.Omission[k], ref.figures.Omission[k]) << k;
    QFile text(historyTextPath(QStringLiteral("u")));
    ASSERT_TRUE(text.open(QIODevice::ReadOnly));
    // The rewritten text comes from the stored draws and not from the chosen file, so the
    // published text ends up as the sorted, oldest-first bytes of the written one.
    EXPECT_EQ(text.readAll(), written);
}

TEST_F(ImportTest, BadLinesAreSkippedNamedAndCounted) {
    const QString path = writeFile(QStringLiteral("mixed.txt"),
                                   "2025001 01 02 03 04 05 01 02\r\n"
                                   "2025002 01 02 03 04 36 01 02\r\n"
                                   "2025003 09 08 07 06 05 01 02\r\n"
                                   "2025004 01 02 03 04 05 11 12\r\n");
    prompts.expectMessage(plat::mb::OK, QStringLiteral("已读入3期历史号码(第2025001期至第2025004期)"));
    const ImportOutcome out = importHistoryFile(*s, *db, path);
    EXPECT_EQ(out.added, 3);
    EXPECT_EQ(out.badLines, 1);
    expectTablesHold(3);
    EXPECT_EQ(s->history.lastIssue(), 2025004);
    // The line in drawing order is stored sorted.
    EXPECT_EQ(db->rows(QStringLiteral("SELECT fig0, fig1, fig2, fig3, fig4, fig5 FROM fig WHERE Idx = 2")).front(),
              (QVariantList{2025003, 5, 6, 7, 8, 9}));
    const QString msg = testing_support::lastMessage(prompts);
    // The user has to be able to find the line in the text, so the message must give the number of
    // bad lines, the place and wording of the first one, and the reason it was refused.
    for (const char* part :
         {"有1行的号码超出选号范围", "第2行", "2025002 01 02 03 04 36 01 02", "前区号码应在1到35之间"})
        EXPECT_TRUE(msg.contains(QString::fromUtf8(part))) << part << " in " << msg.toStdString();
}

// The whole-import counterpart of the reader test on numbering, carried through to the tables: the
// dropped second line leaves no gap in the issues stored in any of the tables checked.
TEST_F(ImportTest, WholeTextWithoutIssuesIsNumberedByTheDrawsKept) {
    prompts.expectMessage(plat::mb::OK, QStringLiteral("已读入3期历史号码(第1期至第3期)"));
    const ImportOutcome out = importHistoryFile(*s, *db,
                                                writeFile(QStringLiteral("plain.txt"),
                                                          "01 02 03 04 05 01 02\r\n"
                                                          "01 02 03 04 36 01 02\r\n"
                                                          "06 07 08 09 10 03 04\r\n"
                                                          "11 12 13 14 15 05 06\r\n"));
    EXPECT_EQ(out.added, 3);
    EXPECT_TRUE(testing_support::lastMessage(prompts).contains(QStringLiteral("按顺序从1开始编号")));
    expectTablesHold(3);
    for (const char* t : {"fig", "figHou", "figQuan"})
        EXPECT_EQ(db->rows(QStringLiteral("SELECT fig0 FROM %1 ORDER BY Idx").arg(QLatin1String(t))),
                  (std::vector<QVariantList>{{1}, {2}, {3}}))
            << t;
    EXPECT_EQ(db->rows(QStringLiteral("SELECT qihao FROM Ylqs ORDER BY rowid")),
              (std::vector<QVariantList>{{1}, {2}, {3}}));
    EXPECT_EQ(s->history.HistoryDraws(2, 1), 6);
}

// A history is imported first, and each failure must then leave it as it was in the database and
// in memory. The failures come from the text, from a missing file and from the database in the
// middle of the work.
TEST_F(ImportTest, FailedOrEmptySourceKeepsTheOldHistory) {
    prompts.expectMessage(plat::mb::OK, QStringLiteral("已读入3期"));
    ASSERT_TRUE(importHistoryFile(*s, *db, writeFile(QStringLiteral("three.txt"), kThree)).changed);
    expectTablesHold(3);
    const auto before = s->history.HistoryDraws.row(3);
    const int freq1 = s->figures.NumberFrequency[1];
    ASSERT_EQ(freq1, 1);

    // One line more than the history holds, giving the 32768 against 32767 that the message has to
    // name.
    QByteArray tooMany;
    for (int i = 0; i <= cap::MaxDraws; ++i) tooMany += "01 02 03 04 05 01 02\r\n";
    struct Case {
        const char* name;
        QByteArray text;
        std::vector<const char*> message;
    };
    const Case cases[] = {
        {"six numbers",
         "2025001 01 02 03 04 05 01 02\r\n2004014 3 11 19 27 35 04 10\r\n",
         {"都是由7个号码组成", "第2行", "“2004014 3 11 19 27 35 04 10”", "只找到6个号码", "原有历史号码保持不变"}},
        {"eight numbers", "2004014 03 11 19 27 35 04 10 12\r\n", {"共计7个数", "第1行", "有7个以上的号码"}},
        {"no lines", "\r\n\r\n", {"没有可以读入", "原有历史号码保持不变"}},
        {"every line bad", "2025001 01 02 03 04 36 01 02\r\n", {"有1行的号码超出选号范围", "原有历史号码保持不变"}},
        {"one issue, two draws",
         "2026001 01 02 03 04 05 01 02\r\n2026001 01 02 03 04 06 01 02\r\n",
         {"第2026001期出现了两次", "第1行", "第2行", "原有历史号码保持不变"}},
        {"more draws than the history holds", tooMany, {"32768期", "32767期", "原有历史号码保持不变"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prompts.expectMessage(plat::mb::OK, QString::fromUtf8(c.message.front()));
        const ImportOutcome out = importHistoryFile(*s, *db, writeFile(QStringLiteral("bad.txt"), c.text));
        EXPECT_FALSE(out.changed);
        for (const char* part : c.message)
            EXPECT_TRUE(testing_support::lastMessage(prompts).contains(QString::fromUtf8(part)))
                << part << " in " << testing_support::lastMessage(prompts).toStdString();
        expectTablesHold(3);
        EXPECT_EQ(s->history.HistoryDraws.row(3), before);
        // The figures are checked besides the draws: a failed import that had already cleared or
        // recounted them would leave frequencies that no longer fit the stored history.
        EXPECT_EQ(s->figures.NumberFrequency[1], freq1);
    }

    // A missing file.
    prompts.expectMessage(plat::mb::OK, QStringLiteral("共计7个数"));
    EXPECT_FALSE(importHistoryFile(*s, *db, appPath(QStringLiteral("missing.txt"))).changed);

    // A batch that fails after the old rows were deleted (a frequency table is
    // gone) rolls back the deletion and the memory, and says so in Chinese
    // before the engine's own words.
    db->execute(QStringLiteral("DROP TABLE GailvQuan"));
    prompts.expectMessage(plat::mb::OK, QStringLiteral("原有历史号码保持不变"));
    EXPECT_FALSE(
        importHistoryFile(*s, *db, writeFile(QStringLiteral("new.txt"), "2026001 01 02 03 04 05 01 02\r\n")).changed);
    expectEngineWordsOnlyInDetails(testing_support::lastMessage(prompts));
    expectTablesHold(3);
    EXPECT_EQ(s->history.HistoryDraws.row(3), before);
    EXPECT_EQ(s->figures.NumberFrequency[1], freq1);
    // The same frequency read from the database, to see that the table went back together with the
    // memory.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT Glnum FROM Gailv WHERE Number = 1")).toInt(), freq1);

    // A deletion that fails partway rolls back the tables emptied before it.
    db->execute(QStringLiteral("DROP TABLE YlqsQuan"));
    prompts.expectMessage(plat::mb::OK, QStringLiteral("原有历史号码保持不变"));
    EXPECT_FALSE(
        importHistoryFile(*s, *db, writeFile(QStringLiteral("new.txt"), "2026001 01 02 03 04 05 01 02\r\n")).changed);
    expectEngineWordsOnlyInDetails(testing_support::lastMessage(prompts));
    // YlqsQuan no longer exists, so expectTablesHold cannot count it. The five remaining tables
    // and the count in memory are checked one by one instead.
    for (const char* t : {"fig", "figHou", "figQuan", "Ylqs", "YlqsHou"}) EXPECT_EQ(rows(t), 3) << t;
    EXPECT_EQ(s->history.DrawCount, 3);
    EXPECT_EQ(s->history.HistoryDraws.row(3), before);
    EXPECT_EQ(s->figures.NumberFrequency[1], freq1);
}

TEST_F(ImportTest, AppendAddsNewerDrawsOnlyAndSaysWhat) {
    prompts.expectMessage(plat::mb::OK, QStringLiteral("已读入3期"));
    ASSERT_TRUE(importHistoryFile(*s, *db, writeFile(QStringLiteral("three.txt"), kThree)).changed);
    const QString path = writeFile(QStringLiteral("more.txt"),
                                   "2025002 06 07 08 09 10 03 04\r\n"
                                   "2025005 21 22 23 24 25 05 06\r\n"
                                   "\r\n"
                                   "2025004 16 17 18 19 20 07 08\r\n");
    prompts.expectMessage(plat::mb::OK, QStringLiteral("已追加2期历史号码(第2025004期至第2025005期)"));
    const ImportOutcome out = appendHistoryFile(*s, *db, path);
    EXPECT_EQ(out.added, 2);
    EXPECT_TRUE(
        testing_support::lastMessage(prompts).contains(QStringLiteral("有1行的期号不晚于已有的最后一期(第2025003期)")));
    expectTablesHold(5);
    EXPECT_EQ(s->history.HistoryDraws(4, 0), 2025004);
    EXPECT_EQ(s->history.HistoryDraws(5, 0), 2025005);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT fig0 FROM fig WHERE Idx = 5")).toInt(), 2025005);
    testing_support::expectWholeWithoutLog(s->user.UserDbPath);

    // Nothing newer: nothing stored, and the user is told why.
    prompts.expectMessage(plat::mb::OK, QStringLiteral("没有比已有的最后一期(第2025005期)更新的历史号码"));
    // The same text again, now with 2025005 as the last stored issue. Its three filled lines are
    // all old; the empty line is not among the three that the message counts.
    EXPECT_FALSE(appendHistoryFile(*s, *db, path).changed);
    EXPECT_TRUE(testing_support::lastMessage(prompts).contains(QStringLiteral("有3行的期号不晚于")));
    expectTablesHold(5);

    // A line of blanks fails the append as it fails the whole import.
    prompts.expectMessage(plat::mb::OK, QStringLiteral("都是由7个号码组成"));
    EXPECT_FALSE(
        appendHistoryFile(*s, *db, writeFile(QStringLiteral("blank.txt"), "2025009 01 02 03 04 05 01 02\r\n   \r\n"))
            .changed);
    EXPECT_TRUE(testing_support::lastMessage(prompts).contains(QStringLiteral("第2行")));
    expectTablesHold(5);
}

// The published file (YYNNN with a date, newest first) split: its oldest
// 1,500 draws read whole, then the whole file appended, is the whole file
// read whole.
TEST_F(ImportTest, AppendOfThePublishedFileTakesTheRestAsTheWholeImportWould) {
    bool ok = false;
    const QStringList src = plat::readLines(testing_support::realTwoZoneHistoryPath(), &ok);
    ASSERT_TRUE(ok);
    ASSERT_EQ(src.size(), 2796);
    QByteArray oldest;
    // The list is newest first, so the oldest 1500 draws are its last 1500 lines. The other 2796 -
    // 1500 = 1296 are what the append has to find.
    for (qsizetype i = src.size() - 1500; i < src.size(); ++i) oldest += src[i].toUtf8() + "\n";
    prompts.expectMessage(plat::mb::OK, QStringLiteral("已读入1500期历史号码(第2007001期至"));
    ASSERT_TRUE(importHistoryFile(*s, *db, writeFile(QStringLiteral("oldest.txt"), oldest)).changed);

    prompts.expectMessage(plat::mb::OK, QStringLiteral("已追加1296期历史号码("));
    const ImportOutcome out = appendHistoryFile(*s, *db, testing_support::realTwoZoneHistoryPath());
    ASSERT_TRUE(out.changed) << testing_support::lastMessage(prompts).toStdString();
    EXPECT_EQ(out.added, 1296);
    EXPECT_EQ(out.lastIssue, 2025128);
    EXPECT_TRUE(testing_support::lastMessage(prompts).contains(QStringLiteral("有1500行的期号不晚于已有的最后一期")));
    expectTablesHold(2796);

    // The reference: the whole file read whole by a second user.
    State ref;
    auto refDb = secondUser(ref);
    prompts.expectMessage(plat::mb::OK, QStringLiteral("已读入2796期历史号码"));
    ASSERT_TRUE(importHistoryFile(ref, *refDb, testing_support::realTwoZoneHistoryPath()).changed);
    // An append continues from stored figures, while a whole import builds them up from nothing.
    // Equal tables, row by row, show that the two ways give the same result.
    for (const char* t : {"fig", "figHou", "figQuan", "Ylqs", "YlqsHou", "YlqsQuan", "Gailv", "GailvHou", "GailvQuan"})
        EXPECT_EQ(tableRows(*db, t), tableRows(*refDb, t)) << t;
    for (int k = 1; k <= 35; ++k) EXPECT_EQ(s->figures.Omission[k], ref.figures.Omission[k]) << k;
    EXPECT_EQ(plat::readLines(historyTextPath(QStringLiteral("u"))),
              plat::readLines(historyTextPath(QStringLiteral("v"))));
}

TEST_F(ImportTest, AppendWithoutIssuesFollowsTheLastStoredDraw) {
    const QByteArray three = "01 02 03 04 05 01 02\r\n06 07 08 09 10 03 04\r\n11 12 13 14 15 05 06\r\n";
    prompts.expectMessage(plat::mb::OK, QStringLiteral("已读入3期历史号码(第1期至第3期)"));
    ASSERT_TRUE(importHistoryFile(*s, *db, writeFile(QStringLiteral("plain.txt"), three)).changed);

    // The same text grown by two draws, as a user keeps it.
    prompts.expectMessage(plat::mb::OK, QStringLiteral("已追加2期历史号码(第4期至第5期)"));
    // The file is overwritten with five lines whose first three equal the stored draws. Those are
    // recognised by their numbers alone, and the remaining two become 4 and 5.
    const ImportOutcome out = appendHistoryFile(
        *s, *db, writeFile(QStringLiteral("plain.txt"), three + "16 17 18 19 20 07 08\r\n21 22 23 24 25 09 10\r\n"));
    EXPECT_EQ(out.added, 2);
    EXPECT_TRUE(testing_support::lastMessage(prompts).contains(QStringLiteral("文本开头的3期与已有的最后3期号码相同")));
    expectTablesHold(5);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT fig0 FROM fig WHERE Idx = 5")).toInt(), 5);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT fig1 FROM fig WHERE Idx = 4")).toInt(), 16);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT qihao FROM YlqsHou ORDER BY rowid DESC LIMIT 1")).toInt(), 5);
    EXPECT_EQ(plat::readLines(historyTextPath(QStringLiteral("u"))).size(), 5);

    // After issued draws, new draws without issues take the next issues.
    prompts.expectMessage(plat::mb::OK, QStringLiteral("已读入3期"));
    // A whole import replaces the history, so the five numbered draws give way to three with
    // issues. The next append then counts on from 2025003.
    ASSERT_TRUE(importHistoryFile(*s, *db, writeFile(QStringLiteral("three.txt"), kThree)).changed);
    prompts.expectMessage(plat::mb::OK, QStringLiteral("已追加1期历史号码(第2025004期)"));
    EXPECT_EQ(appendHistoryFile(*s, *db, writeFile(QStringLiteral("next.txt"), "16 17 18 19 20 07 08\r\n")).added, 1);
    EXPECT_EQ(s->history.lastIssue(), 2025004);
}

// The child: a fresh start reading the user's history back from its
// database, one line a draw.
TEST(ZoneImportReadBack, Child) {
    // Does its work only when the variable names a database, and skips itself in an ordinary run.
    // readBackInFreshProcess starts it by its test name, so a change to that name or to the
    // variable has to be made in both places.
    const QString path = qEnvironmentVariable("ZONE_READBACK_DB");
    if (path.isEmpty()) GTEST_SKIP() << "run by the read-back tests only";
    auto held = std::make_unique<State>();
    State& s = *held;
    auto db = plat::Database::open(path);
    // Both loaders are needed for a complete draw, since the front and back numbers are stored in
    // separate tables.
    ASSERT_TRUE(loadFigInto(s, *db));
    ASSERT_TRUE(loadFigHouInto(s, *db));
    for (int r = 1; r <= s.history.DrawCount; ++r) {
        QStringList draw{QString::number(s.history.HistoryDraws(r, 0))};
        for (int c = 1; c <= 7; ++c) draw << QString::number(s.history.HistoryDraws(r, c));
        // The prefix lets the parent pick these lines out of what gtest itself prints. The numbers
        // appear without leading zeros, as in "2025001 1 2 3 4 5 1 2".
        std::printf("CHILD %s\n", qPrintable(draw.join(QLatin1Char(' '))));
    }
    // Output to a pipe is held in a buffer, so the lines are pushed out here and do not wait for
    // the process to end.
    std::fflush(stdout);
}

namespace {

QStringList readBackInFreshProcess(const QString& path) {
    return testing_support::childLines(QStringLiteral("ZoneImportReadBack.Child"),
                                       {{QStringLiteral("ZONE_READBACK_DB"), path}}, "CHILD ");
}

// A file that cannot be opened gives a marker text in place of no bytes, so a missing file is not
// mistaken for an empty one.
QByteArray bytesOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
}

}  // namespace

// The commands take the chosen text over in its folder under the user's
// name, beside its backup copy; a text of that name already there is first
// put aside under today's name, once the user agrees.
TEST_F(ImportTest, CommandsTakeTheChosenTextOverThenReadIt) {
    // The default locale holds for the whole process, so the test puts the system's back once the
    // commands have run.
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    const QDir folder(importFolder());
    ASSERT_TRUE(folder.mkpath(QStringLiteral(".")));
    auto put = [&](const QString& name, const QByteArray& bytes) {
        QFile f(folder.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return folder.filePath(name);
    };
    const QString chosen = put(QStringLiteral("我的号码.TXT"), kThree);
    const QString csv = put(QStringLiteral("draws.csv"), kThree);

    // Three ways to end without reading: Cancel at the question, a chosen file that is not a .txt,
    // and an empty path from the file dialog. The tables must still be empty after them.
    prompts.expectMessage(plat::mb::Cancel, QStringLiteral("确实要读入历史号码吗"));
    EXPECT_FALSE(ImportHistoryText(*s, *db).changed);
    prompts.expectMessage(plat::mb::OK, QStringLiteral("确实要读入历史号码吗")).expectOpenFile(csv);
    EXPECT_FALSE(ImportHistoryText(*s, *db).changed);
    prompts.expectMessage(plat::mb::OK, QStringLiteral("确实要读入历史号码吗")).expectOpenFile(QString());
    EXPECT_FALSE(ImportHistoryText(*s, *db).changed);
    expectTablesHold(0);

    prompts.expectMessage(plat::mb::OK, QStringLiteral("确实要读入历史号码吗"))
        .expectOpenFile(chosen)
        .expectMessage(plat::mb::OK, QStringLiteral("已读入3期历史号码(第2025001期至第2025003期)"));
    EXPECT_EQ(ImportHistoryText(*s, *db).added, 3);
    expectTablesHold(3);
    // Counted from the end, -2 is the file dialog and the last prompt is the closing report.
    EXPECT_EQ(testing_support::shownAt(prompts, -2).def, importFolder());
    EXPECT_EQ(testing_support::shownAt(prompts, -2).filter, QStringLiteral("文本文件(*.txt)|*.txt"));
    EXPECT_TRUE(importFolder().endsWith(QStringLiteral("大乐透历史号码")));
    // The chosen text no longer stands under its own name. Its bytes are now in the working text
    // named after the user and in the backup, which keeps the old name followed by "By u". The
    // refused csv is untouched.
    EXPECT_EQ(folder.entryList(QDir::Files, QDir::Name),
              (QStringList{QStringLiteral("draws.csv"), QStringLiteral("u 大乐透号码.TXT"),
                           QStringLiteral("我的号码.TXT By u.TXT")}));
    EXPECT_EQ(bytesOf(folder.filePath(QStringLiteral("u 大乐透号码.TXT"))), kThree);
    EXPECT_EQ(bytesOf(folder.filePath(QStringLiteral("我的号码.TXT By u.TXT"))), kThree);

    // The append of another text of that folder: the offer, then nothing read.
    const QByteArray fourth = "2025004 01 02 03 04 05 01 02\r\n";
    const QString next = put(QStringLiteral("next.txt"), fourth);
    // The date is written without leading zeros. The blank before .TXT is part of the name; from
    // the second name of a day onwards a number follows it.
    const QString dated = QStringLiteral("u ") + QDate::currentDate().toString(QStringLiteral("yyyy-M-d")) +
                          QStringLiteral("日前 大乐透号码 .TXT");
    const QString offer = QStringLiteral(
                              "读取的历史号码将保存为名为: u 大乐透号码.TXT 的文本文件,u 大乐透号码.TXT的文本已经存在,"
                              "将要u 大乐透号码.TXT改名为:") +
                          dated +
                          QStringLiteral(
                              "再选择文本作为历史号码的文本,然后再次读如历史数据.确实要改名吗?u "
                              "大乐透号码.TXT的历史号码文本吗?");
    prompts.expectMessage(plat::mb::OK, QStringLiteral("确实要读入追加历史号码吗"))
        .expectOpenFile(next)
        .expectMessage(plat::mb::OK, offer);
    // Agreeing to the offer moves the earlier text aside and ends the command there. The chosen
    // text stays where it is, so the user has to start the append again, as the next step does.
    EXPECT_FALSE(AppendHistoryText(*s, *db).changed);
    EXPECT_EQ(testing_support::lastMessage(prompts), offer);
    expectTablesHold(3);
    EXPECT_EQ(bytesOf(folder.filePath(dated)), kThree);

    prompts.expectMessage(plat::mb::OK, QStringLiteral("确实要读入追加历史号码吗"))
        .expectOpenFile(next)
        .expectMessage(plat::mb::OK, QStringLiteral("已追加1期历史号码(第2025004期)"));
    EXPECT_EQ(AppendHistoryText(*s, *db).added, 1);
    QLocale::setDefault(QLocale::system());
    expectTablesHold(4);
    EXPECT_EQ(folder.entryList(QDir::Files, QDir::Name),
              (QStringList{QStringLiteral("draws.csv"), QStringLiteral("next.txt By u.TXT"), dated,
                           QStringLiteral("u 大乐透号码.TXT"), QStringLiteral("我的号码.TXT By u.TXT")}));
    // The working text is a copy of the text read last and holds just the one appended draw. The
    // user's history text, checked next, is the one that holds all four.
    EXPECT_EQ(bytesOf(folder.filePath(QStringLiteral("u 大乐透号码.TXT"))), fourth);
    // The user's history text holds the stored draws, and a fresh start reads them back.
    EXPECT_EQ(bytesOf(historyTextPath(QStringLiteral("u"))), kThree + QByteArray("2025004 01 02 03 04 05 01 02 \r\n"));
    // Closed before the child opens the same database, so what it reads comes from the file and
    // not from a connection still open here. TearDown may reset the empty pointer again.
    db.reset();
    EXPECT_EQ(readBackInFreshProcess(s->user.UserDbPath),
              (QStringList{QStringLiteral("2025001 1 2 3 4 5 1 2"), QStringLiteral("2025002 6 7 8 9 10 3 4"),
                           QStringLiteral("2025003 11 12 13 14 15 5 6"), QStringLiteral("2025004 1 2 3 4 5 1 2")}));
}

// The user's earlier text is put aside under a name of today's that nothing
// holds: a text put aside earlier today and a folder of that name stay as
// they are. With every name of today's taken the rename is told, both names
// given, and nothing is read.
TEST_F(ImportTest, PuttingAsideKeepsWhatTodaysNamesHoldAndTellsARenameThatFails) {
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    const QDir folder(importFolder());
    ASSERT_TRUE(folder.mkpath(QStringLiteral(".")));
    auto put = [&](const QString& name, const QByteArray& bytes) {
        QFile f(folder.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return folder.filePath(name);
    };
    const QString day = QDate::currentDate().toString(QStringLiteral("yyyy-M-d"));
    // Gives the k-th name of today as the commands build it: nothing after the blank for k = 1,
    // and "(2)", "(3)" and so on after that.
    auto dated = [&](int k) {
        return QStringLiteral("u %1日前 大乐透号码 %2.TXT")
            .arg(day, k == 1 ? QString() : QStringLiteral("(%1)").arg(k));
    };
    // The first name of today is held by a file and the second by a folder, so a check that looks
    // just for files would pick the second. The first free name is therefore the third.
    const QString working = put(QStringLiteral("u 大乐透号码.TXT"), "earlier");
    put(dated(1), "put aside this morning");
    ASSERT_TRUE(folder.mkpath(dated(2)));
    const QString chosen = put(QStringLiteral("next.txt"), kThree);
    prompts.expectMessage(plat::mb::OK, QStringLiteral("确实要读入历史号码吗"))
        .expectOpenFile(chosen)
        .expectMessage(plat::mb::OK, QStringLiteral("读取的历史号码将保存为名为: u 大乐透号码.TXT"));
    EXPECT_FALSE(ImportHistoryText(*s, *db).changed);
    EXPECT_TRUE(prompts.allConsumed());
    EXPECT_EQ(bytesOf(folder.filePath(dated(1))), QByteArray("put aside this morning"));
    // The earlier text has moved to the third name with its bytes intact, while the first two
    // names still hold what they held before.
    EXPECT_EQ(bytesOf(folder.filePath(dated(3))), QByteArray("earlier"));
    EXPECT_TRUE(QFileInfo(folder.filePath(dated(2))).isDir());
    EXPECT_FALSE(QFile::exists(working));

    // Every name of today's taken: no name to offer, told at once.
    put(QStringLiteral("u 大乐透号码.TXT"), "later");
    // Names 1 to 3 are taken by the steps above, and folders fill 4 to 100. That uses up the
    // hundred names the message speaks of.
    for (int k = 4; k <= 100; ++k) ASSERT_TRUE(folder.mkpath(dated(k)));
    const QString told =
        QStringLiteral(
            "无法把文本 %1 改名为 %2，没有读入。原有历史号码保持不变。\n"
            "今天改名保留的文本已经占用了从 %3 起的100个名字。请把其中不再需要的移到别处后再读入。")
            .arg(QDir::toNativeSeparators(working), QDir::toNativeSeparators(folder.filePath(dated(1))), dated(1));
    // The chosen text is still there, because the first attempt stopped after the rename. No offer
    // is queued this time: with no free name the failure is told right after the file is chosen.
    prompts.expectMessage(plat::mb::OK, QStringLiteral("确实要读入历史号码吗"))
        .expectOpenFile(chosen)
        .expectMessage(plat::mb::OK, told);
    EXPECT_FALSE(ImportHistoryText(*s, *db).changed);
    EXPECT_TRUE(prompts.allConsumed());
    EXPECT_EQ(testing_support::lastShown(prompts).text, told);
    EXPECT_EQ(testing_support::lastShown(prompts).buttons, plat::mb::OKOnly | plat::mb::Critical);
    EXPECT_EQ(testing_support::lastShown(prompts).title, QStringLiteral("读入历史"));
    // The working text keeps its name and bytes when it cannot be put aside, and the chosen one
    // must not be written over it.
    EXPECT_EQ(bytesOf(working), QByteArray("later"));
    EXPECT_EQ(bytesOf(folder.filePath(dated(1))), QByteArray("put aside this morning"));
    EXPECT_EQ(bytesOf(folder.filePath(dated(3))), QByteArray("earlier"));
    expectTablesHold(0);
    QLocale::setDefault(QLocale::system());
}
