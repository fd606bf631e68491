/*
 * Checks the way from a history text to stored draws. The first tests hand lists of lines to the
 * two readers and look at issues, merging and failures, with no database involved. The fixture
 * tests then write real files, import or append them, and compare the history tables, the working
 * database's copy, the state in memory and the messages. Dialogs are scripted: a test queues its
 * expected prompts, with their answers, before the call that shows them and in the order they
 * appear. Two tests also have a child process read the stored data back, so that nothing left in
 * this process's memory can make them pass.
 */
#include "common/base/rownumbers.h"
#include "common/platform/textio.h"
#include "digitpick/history/import.h"
#include "digitpick/history/parabatch.h"
#include "digitpick/state/loaders.h"
#include "tests/digitpick/history/history_fixture.h"
#include "tests/support/child_run.h"
#include "tests/support/file_alone.h"
#include "tests/support/progress_watch.h"
#include "tests/support/shown_prompts.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>

#include <sys/stat.h>

using namespace common::history;
using namespace digitpick::history;
using namespace digitpick::state;
using testing_support::differenceFromReckoning;
using testing_support::drawsOf;
using testing_support::realDraws;
using testing_support::tableRows;

namespace {

// An entry's place in the list, counted from 1, is the line number that a result reports, so an
// empty string must stay in the list as a line of its own.
QStringList linesOf(std::initializer_list<const char*> lines) {
    QStringList out;
    for (const char* l : lines) out << QString::fromUtf8(l);
    return out;
}

// Keeps the order of the draws, so one comparison of the result checks their number, their issues
// and their sorting together.
std::vector<std::int32_t> issuesOf(const std::vector<TextDraw>& draws) {
    std::vector<std::int32_t> out;
    for (const TextDraw& d : draws) out.push_back(d.issue);
    return out;
}

// The real CSV history as a history text, the way a user would convert it.
QString realHistoryText(int positions) {
    // Each line ends in CR LF, the last one included. No limit is passed to realDraws, so the text
    // goes far past the 4096 draws that a history can show.
    QString text;
    for (const TextDraw& d : realDraws(positions)) {
        text += formatHistoryLine(d.issue, d.digits, positions);
        text += QStringLiteral("\r\n");
    }
    return text;
}

}  // namespace

// The line "54321" names no issue and follows 2026001, so it becomes 2026002. The four-digit line
// is refused together with its issue 2026010, and 2026011 is then taken as written: gaps between
// issues are allowed.
TEST(ReadWholeText, TakesUsableLinesCountsTheOthersAndNumbersFromTheLineBefore) {
    const TextReadResult r =
        readWholeText(linesOf({"2026001 12345", "", "54321", "abc", "2026010 1234", "2026011 00000"}), 5);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(issuesOf(r.draws), (std::vector<std::int32_t>{2026001, 2026002, 2026011}));
    EXPECT_EQ(r.draws[1].line, 3);
    // The two bad lines are "abc" and the one with four digits where five are needed. The empty
    // line is not among them, and the text and fault kept are those of the first bad line.
    EXPECT_EQ(r.badLines, 2);
    EXPECT_EQ(r.firstBadLine, 4);
    EXPECT_EQ(r.firstBadText, QStringLiteral("abc"));
    EXPECT_EQ(r.firstBadFault, LineFault::NotDigits);
    // One line without an issue is not enough to set this flag. It stays false here, where other
    // lines carry issues, and is true below, where none does.
    EXPECT_FALSE(r.numbered);

    // Without any issue the draws are numbered from 1, a skipped line taking no number.
    const TextReadResult plain = readWholeText(linesOf({"12345", "x", "54321", "99999"}), 5);
    EXPECT_EQ(issuesOf(plain.draws), (std::vector<std::int32_t>{1, 2, 3}));
    EXPECT_TRUE(plain.numbered);
}

TEST(ReadWholeText, StoresInIssueOrderAndTakesAnIssueOnce) {
    // Newest first, as result lists are often written.
    const TextReadResult r =
        readWholeText(linesOf({"2026003 33333", "2026002 22222", "2026001 11111", "2026002 22222"}), 5);
    ASSERT_TRUE(r.ok());
    // The lines came in falling order and the draws leave in rising order; the flag records that
    // the text's own order was not kept.
    EXPECT_EQ(issuesOf(r.draws), (std::vector<std::int32_t>{2026001, 2026002, 2026003}));
    EXPECT_TRUE(r.reordered);
    EXPECT_EQ(r.mergedLines, 1);

    // The same issue with different digits cannot be merged, since nothing tells which line is
    // right. The whole read fails and names both lines, here 2 and 3.
    const TextReadResult clash = readWholeText(linesOf({"2026001 11111", "2026002 22222", "2026002 22223"}), 5);
    EXPECT_EQ(clash.failure, TextFailure::RepeatedIssue);
    EXPECT_EQ(clash.repeatedIssue, 2026002);
    EXPECT_EQ(clash.otherLine, 2);
    EXPECT_EQ(clash.failedLine, 3);
    EXPECT_TRUE(clash.draws.empty());
    EXPECT_TRUE(readFailureText(clash).contains(QStringLiteral("第2行")));

    // 0000000 is no issue: the line follows the one before, so what is
    // stored rises from draw to draw, as every stored history's issues do.
    const TextReadResult zero = readWholeText(linesOf({"0000000 12345", "2026001 11111", "0000000 22222"}), 5);
    // The first line has none before it and gets issue 1; the third follows 2026001 and gets
    // 2026002.
    ASSERT_TRUE(zero.ok());
    EXPECT_EQ(issuesOf(zero.draws), (std::vector<std::int32_t>{1, 2026001, 2026002}));
    // Here the first line is given issue 1 and the second names issue 1 itself with other digits.
    // A given number and a written one clash just as two written ones do.
    const TextReadResult zeros = readWholeText(linesOf({"0000000 12345", "0000001 23456"}), 5);
    EXPECT_EQ(zeros.failure, TextFailure::RepeatedIssue);
    EXPECT_EQ(zeros.repeatedIssue, 1);
}

TEST(ReadAppendText, TakesOnlyDrawsAfterTheLastStoredIssue) {
    const TextReadResult r = readAppendText(
        linesOf({"2026001 11111", "2026002 22222", "2026004 44444", "2026003 33333", "2026004 44444", "55555"}),
        2026002, 5);
    ASSERT_TRUE(r.ok());
    // The line without an issue follows the one before it (2026005).
    EXPECT_EQ(issuesOf(r.draws), (std::vector<std::int32_t>{2026003, 2026004, 2026005}));
    // With 2026002 as the last stored issue, the lines for 2026001 and 2026002 are counted as
    // older and left out. The second 2026004 equals the first and is merged, and 2026003 coming
    // after 2026004 makes the text reordered.
    EXPECT_EQ(r.olderLines, 2);
    EXPECT_EQ(r.mergedLines, 1);
    EXPECT_TRUE(r.reordered);
}

TEST(ReadAppendText, ATextWithoutIssuesFollowsTheStoredDrawsPastWhatTheyHold) {
    // These are the digits of the last stored draws, oldest first. A text without issues can be
    // matched to the history by its digits alone.
    const std::vector<Digits> stored = {drawsOf({"11111"})[0].digits, drawsOf({"22222"})[0].digits,
                                        drawsOf({"33333"})[0].digits};
    // The first two lines repeat the end of the stored draws, 22222 and 33333, so they are passed
    // over. Numbering goes on from 2026003, which makes 44444 issue 2026004 and 55555 issue
    // 2026005.
    const TextReadResult r = readAppendText(linesOf({"22222", "33333", "44444", "55555"}), 2026003, 5, stored);
    EXPECT_EQ(r.alreadyStored, 2);
    EXPECT_EQ(issuesOf(r.draws), (std::vector<std::int32_t>{2026004, 2026005}));
    EXPECT_EQ(r.draws[0].digits, drawsOf({"44444"})[0].digits);
}

TEST(HasTxtSuffix, CaseBlindAndWithoutADot) {
    // "atxt" passes, so the dot is not asked for, while in the list below a trailing blank is
    // enough to fail, so the name is not trimmed first.
    for (const char* yes : {"a.txt", "a.TXT", "a.Txt", "atxt"})
        EXPECT_TRUE(hasTxtSuffix(QString::fromLatin1(yes))) << yes;
    for (const char* no : {"a.tx", "a.csv", "", "a.txt "}) EXPECT_FALSE(hasTxtSuffix(QString::fromLatin1(no))) << no;
}

namespace {

// Adds the writing of source files and a view of the fig table to the history fixture, which
// supplies the state, both databases and the scripted prompts.
class ImportTest : public testing_support::DigitHistoryTest {
protected:
    QString writeText(const QString& name, const QString& text) {
        const QString path = appPath(name);
        // A name may carry a folder, as the texts in the history text folder do, and that folder
        // has to exist before the file can be written.
        QDir().mkpath(QFileInfo(path).absolutePath());
        // A gtest ASSERT returns from the function without a value and so will not compile in one
        // that returns a QString; a failed write is recorded and the test goes on.
        EXPECT_TRUE(plat::writeText(path, text));
        return path;
    }
    // Hands back the rows by value, so a copy taken before a command can be compared with the
    // table after it.
    std::vector<testing_support::Columns> fig() { return tableRows(history(), QStringLiteral("fig")); }
};

}  // namespace

TEST_F(ImportTest, TheRealHistoryKeepsItsNewest4096DrawsEveryColumnAsReckoned) {
    // The text holds 7721 draws, which brings two prompts in this order: the question about the
    // limit, answered with OK, and then the report. Both name the issues that stay.
    const QString path = writeText(QStringLiteral("real.txt"), realHistoryText(5));
    prompts.expectMessage(plat::mb::OK, QStringLiteral("文本中有7721期历史号码，超过了本程序最多能容纳的4096期"));
    prompts.expectMessage(plat::mb::OK, QStringLiteral("已读入4096期历史号码(第2015003期至第2026246期)"));
    const ImportOutcome out = testing_support::importDigitFile(*s, history(), working(), path);
    ASSERT_TRUE(out.changed);
    testing_support::expectWholeWithoutLog(history().path());
    testing_support::expectWholeWithoutLog(working()->path());
    EXPECT_TRUE(testing_support::shownAt(prompts, 0).text.contains(QStringLiteral("第2015003期至第2026246期")));
    // 7721 draws less the 4096 kept leaves 3625 older ones that were not read.
    EXPECT_TRUE(out.report.contains(QStringLiteral("较早的3625期没有读入")));
    const auto newest = realDraws(5, cap::MaxDraws);
    // The helper gives an empty string when the tables agree with what is reckoned from the draws;
    // otherwise its text appears in the test output.
    EXPECT_EQ(differenceFromReckoning(history(), newest, s->shape), QString());
    EXPECT_EQ(s->history.DrawCount, cap::MaxDraws);
    EXPECT_EQ(s->history.lastIssue(), 2026246);
    // The working database's copy and the user's history text hold the same draws.
    const auto copy = tableRows(*working(), QStringLiteral("fig"));
    ASSERT_EQ(copy.size(), newest.size());
    // fig0 holds the issue and fig1 onward the digits by position, so the check below says that
    // the last draw has a 6 in third place.
    EXPECT_EQ(copy.front().at("fig0"), 2015003);
    EXPECT_EQ(copy.back().at("fig3"), 6);
    bool ok = false;
    // The user's history text is compared with one formatted from the state in memory, so tables,
    // memory and text are all shown to hold the same draws.
    EXPECT_EQ(plat::readText(historyTextPath(QStringLiteral("u")), &ok), formatHistoryText(s->history, 5));
    EXPECT_TRUE(QFile::exists(path));
}

TEST_F(ImportTest, CancelAtTheLimitQuestionChangesNothing) {
    // One known draw is stored first, so that an import which cleared or replaced the history in
    // spite of the Cancel would show in both the table and the count.
    ASSERT_TRUE(replaceHistory(*s, history(), drawsOf({"2026001 12345"})));
    const auto before = fig();
    const QString path = writeText(QStringLiteral("real.txt"), realHistoryText(5));
    // Only the question is queued, since no report follows a Cancel.
    prompts.expectMessage(plat::mb::Cancel, QStringLiteral("超过了本程序最多能容纳的4096期"));
    EXPECT_FALSE(testing_support::importDigitFile(*s, history(), working(), path).changed);
    EXPECT_EQ(fig(), before);
    EXPECT_EQ(s->history.DrawCount, 1);
}

TEST_F(ImportTest, CutToThreeDigitsTheRealHistoryServesAThreePositionGame) {
    GameShape three;
    three.PositionCount = 3;
    // The state and databases are set up again for three positions before anything is written,
    // because the shape decides how many digits a line must have.
    startAfresh(three);
    QString text;
    const auto newest = realDraws(3, 1000);
    for (const TextDraw& d : newest) text += formatHistoryLine(d.issue, d.digits, 3) + QStringLiteral("\r\n");
    const QString path = writeText(QStringLiteral("three.txt"), text);
    // 1000 draws stay below the limit, so the report comes without a question before it.
    prompts.expectMessage(plat::mb::OK, QStringLiteral("已读入1000期历史号码"));
    ASSERT_TRUE(testing_support::importDigitFile(*s, history(), working(), path).changed);
    EXPECT_EQ(differenceFromReckoning(history(), newest, s->shape), QString());
    // A three-position game has no fourth digit, and its column reads 0.
    EXPECT_EQ(fig().back().at("fig4"), 0);
}

TEST_F(ImportTest, ASourceThatGivesNothingKeepsTheOldHistory) {
    const auto stored = drawsOf({"2026001 12345", "2026002 67890"});
    ASSERT_TRUE(replaceHistory(*s, history(), stored));
    // Three things are kept for comparison: the fig rows, the omission figures in memory and,
    // checked at the end by value, the draws in memory. The failures below must leave all three
    // alone.
    const auto before = fig();
    const auto omission = omissionOf(s->figures);

    // Neither line of the text is usable: "abc" is not digits and "1234" is one digit short of
    // five.
    prompts.expectMessage(plat::mb::OK, QStringLiteral("文本中没有可以读入的历史号码，原有历史号码保持不变"));
    EXPECT_FALSE(testing_support::importDigitFile(
                     *s, history(), working(), writeText(QStringLiteral("junk.txt"), QStringLiteral("abc\r\n1234\r\n")))
                     .changed);
    // Only a file that could not be read gets the advice on its name and place.
    const QString fileAdvice = QStringLiteral("文件不存在,名字有冲突或格式不正确");
    prompts.expectMessage(plat::mb::OK, QStringLiteral("无法读取文件"));
    EXPECT_FALSE(
        testing_support::importDigitFile(*s, history(), working(), appPath(QStringLiteral("missing.txt"))).changed);
    EXPECT_TRUE(testing_support::lastMessage(prompts).contains(fileAdvice));
    // Both commands must refuse a repeated issue. 2026101 lies after the stored 2026002, so an
    // append cannot drop the two lines as older before it notices the clash.
    for (const bool append : {false, true}) {
        SCOPED_TRACE(append);
        prompts.expectMessage(plat::mb::OK, QStringLiteral("第2026101期出现了两次"));
        const QString clash =
            writeText(QStringLiteral("clash.txt"), QStringLiteral("2026101 11111\r\n2026101 22222\r\n"));
        // The command is picked as a function pointer, and default arguments do not carry over to
        // a call through one, so the last argument has to be written out as {}.
        EXPECT_FALSE((append ? testing_support::appendDigitFile : testing_support::importDigitFile)(
                         *s, history(), working(), clash, {})
                         .changed);
        EXPECT_FALSE(testing_support::lastMessage(prompts).contains(fileAdvice))
            << testing_support::lastMessage(prompts).toStdString();
    }
    // A store that fails half way leaves tables and memory as they were.
    history().execute(
        QStringLiteral("CREATE TRIGGER stop BEFORE INSERT ON Ylqs WHEN (SELECT COUNT(*) FROM Ylqs) >= 1 "
                       "BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
    // The trigger aborts an insert into Ylqs once that table holds a row. The text itself is good,
    // with two usable lines in order, so the failure arises inside the store and has to be undone
    // there.
    prompts.expectMessage(plat::mb::OK, QStringLiteral("原有历史号码保持不变"));
    EXPECT_FALSE(testing_support::importDigitFile(
                     *s, history(), working(),
                     writeText(QStringLiteral("good.txt"), QStringLiteral("2026005 11111\r\n2026006 22222\r\n")))
                     .changed);
    EXPECT_EQ(fig(), before);
    EXPECT_EQ(omissionOf(s->figures), omission);
    EXPECT_EQ(s->history.DrawCount, 2);
    // Rows count from 1, and column 0 is the issue while columns from 1 are the digits. The second
    // check therefore finds the 6 that begins 67890.
    EXPECT_EQ(s->history.HistoryDraws(1, 0), 2026001);
    EXPECT_EQ(s->history.HistoryDraws(2, 1), 6);
}

TEST_F(ImportTest, AppendAddsTheNewerDrawsAndKeepsTheNewest4096) {
    const auto all = realDraws(5, 30);
    // The first 20 of the 30 draws are stored and the text then offers all 30. That gives 20 lines
    // that are not newer and 10 draws to append.
    ASSERT_TRUE(replaceHistory(*s, history(), {all.begin(), all.begin() + 20}));
    QString text;
    for (const TextDraw& d : all) text += formatHistoryLine(d.issue, d.digits, 5) + QStringLiteral("\r\n");
    const QString path = writeText(QStringLiteral("more.txt"), text);
    prompts.expectMessage(plat::mb::OK, QStringLiteral("已追加10期历史号码"));
    const ImportOutcome out = testing_support::appendDigitFile(*s, history(), working(), path);
    ASSERT_TRUE(out.changed);
    testing_support::expectWholeWithoutLog(history().path());
    testing_support::expectWholeWithoutLog(working()->path());
    EXPECT_TRUE(out.report.contains(QStringLiteral("有20行的期号不晚于已有的最后一期")));
    EXPECT_EQ(differenceFromReckoning(history(), all, s->shape), QString());
    EXPECT_EQ(tableRows(*working(), QStringLiteral("fig")).size(),
              10u);  // appended after the copy the whole import did not make

    // The same text a second time has nothing after the last stored issue, which is now 2026246,
    // so the command reports that and changes nothing.
    prompts.expectMessage(plat::mb::OK, QStringLiteral("没有比已有的最后一期(第2026246期)更新的历史号码"));
    EXPECT_FALSE(testing_support::appendDigitFile(*s, history(), working(), path).changed);

    // Past the limit: one question naming the draws that go; Cancel keeps all.
    startAfresh();
    // 4091 draws are stored and six are to come, which makes 4097, one past the limit. So
    // stored[0] has to leave and stored[1] becomes the first draw shown, the two issues that the
    // question must name.
    const auto stored = realDraws(5, cap::MaxDraws - 5);
    ASSERT_TRUE(replaceHistory(*s, history(), stored));
    QString late;
    // All six lines have the same digits under different issues. They count as six draws, since
    // merging goes by the issue.
    for (int k = 1; k <= 6; ++k) late += QStringLiteral("%1 12345\r\n").arg(2026300 + k);
    const QString path2 = writeText(QStringLiteral("late.txt"), late);
    const QString ask =
        QStringLiteral(
            "历史号码最多4096期，已有4091期，再加入6期将有4097期。\n点击“确定”加入，最早的1期(第%1期)"
            "不再显示和统计，仍保存在历史号码数据库中，显示最新的4096期(第%2期至第2026306期)；点击“取消”"
            "不加入，原有历史号码保持不变。")
            .arg(stored[0].issue)
            .arg(stored[1].issue);
    // Cancel is tried first because it must leave the history whole; the OK run below then starts
    // from the same 4091 draws and gets the same question.
    prompts.expectMessage(plat::mb::Cancel, ask);
    EXPECT_FALSE(testing_support::appendDigitFile(*s, history(), working(), path2).changed);
    EXPECT_EQ(differenceFromReckoning(history(), stored, s->shape), QString());

    prompts.expectMessage(plat::mb::OK, ask);
    prompts.expectMessage(plat::mb::OK, QStringLiteral("已追加6期历史号码(第2026301期至第2026306期)"));
    EXPECT_TRUE(testing_support::appendDigitFile(*s, history(), working(), path2).changed);
    EXPECT_EQ(testing_support::lastShown(prompts).text,
              QStringLiteral("已追加6期历史号码(第2026301期至第2026306期)。\n历史号码最多4096期，最早的1期(第%1期)"
                             "不再显示和统计，仍保存在历史号码数据库中。")
                  .arg(stored[0].issue));
    // 4091 draws less the oldest are 4090, and the six new ones bring the expected history back to
    // 4096.
    std::vector<TextDraw> want(stored.begin() + 1, stored.end());
    for (int k = 1; k <= 6; ++k) want.push_back(drawsOf({"12345"})[0]), want.back().issue = 2026300 + k;
    // The final 1 goes with the one row that now stands in the table ahead of the shown draws, the
    // same number that OlderRows gives below.
    EXPECT_EQ(differenceFromReckoning(history(), want, s->shape, 1), QString());
    // The draw that left the history stays in the table before it, unread.
    EXPECT_EQ(tableRows(history(), QStringLiteral("fig")).front().at("fig0"), stored[0].issue);
    EXPECT_EQ(s->history.OlderRows, 1);
    // The working copy holds all 4096 shown draws here, although the history was again stored
    // without a copy. The append below the limit had added just its ten new rows.
    EXPECT_EQ(tableRows(*working(), QStringLiteral("fig")).size(), want.size());
    // A fresh start reads it as stored and unshown, as the message says.
    const QString file = s->user.UserDbPath;
    // This process lets go of its databases before the child opens the same file.
    s->db.closeAll();
    const QStringList read = testing_support::childLines(QStringLiteral("DigitImportReadBack.Child"),
                                                         {{QStringLiteral("DIGIT_READBACK_HISTORY"), file}}, "OLDER ");
    EXPECT_EQ(read, QStringList{formatHistoryLine(stored[0].issue, stored[0].digits, 5)});
}

// The child: a fresh start reading the user's history back from its
// database, one line a draw.
TEST(DigitImportReadBack, Child) {
    // The variable is set by the parent test. In an ordinary run of all tests it is empty, and the
    // test skips itself.
    const QString path = qEnvironmentVariable("DIGIT_READBACK_HISTORY");
    if (path.isEmpty()) GTEST_SKIP() << "run by the read-back tests only";
    auto held = std::make_unique<State>();
    State& s = *held;
    auto db = plat::Database::open(path);
    ASSERT_TRUE(loadFigInto(s, *db));
    // Two prefixes keep two kinds of rows apart in one output: CHILD for the draws the history
    // shows and OLDER for the rows stored before them. A parent asks for the prefix it wants.
    for (int r = 1; r <= s.history.DrawCount; ++r)
        std::printf("CHILD %s\n",
                    qPrintable(formatHistoryLine(s.history.HistoryDraws(r, 0), digitsAt(s.history, r), 5)));
    // The rows stored before the history, which it does not show.
    plat::Statement older(*db, QStringLiteral("SELECT [fig0], [fig1], [fig2], [fig3], [fig4], [fig5] FROM [fig] ") +
                                   common::rowOrder(*db, QStringLiteral("fig")) + QStringLiteral(" LIMIT ?"));
    // Rows come in table order, so a limit of OlderRows stops just before the first shown draw.
    // With no older rows the limit is 0 and the loop prints nothing.
    older.bindInt(1, s.history.OlderRows);
    while (older.step()) {
        Digits d{};
        // Digits are indexed by position from 1, so element 0 stays unused.
        for (int p = 1; p <= 5; ++p) d[static_cast<std::size_t>(p)] = older.value(p).toInt();
        std::printf("OLDER %s\n", qPrintable(formatHistoryLine(older.value(0).toInt(), d, 5)));
    }
    // Output into a pipe is buffered in blocks, so it is pushed out here while the test is still
    // running.
    std::fflush(stdout);
}

// The commands take the chosen text over under the user's name, which in
// the history text folder is the user's history text; another text of that
// folder is read only after the user's text was put aside under today's name.
TEST_F(ImportTest, CommandsTakeTheChosenTextOverThenReadIt) {
    // The default locale belongs to the whole process, so it is set back to the system's near the
    // end, before other tests run.
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    const QDir folder(appPath(QStringLiteral("数字历史号码")));
    const QString path =
        writeText(QStringLiteral("数字历史号码/chosen.txt"), QStringLiteral("2026001 12345\r\n2026002 54321\r\n"));
    // A Cancel at the first question ends the command before any file dialog, so none is queued.
    prompts.expectMessage(plat::mb::Cancel, QStringLiteral("确实要读入历史号码吗"));
    EXPECT_FALSE(ImportHistoryText(*s, history(), working()).changed);
    prompts.expectMessage(plat::mb::OK, QStringLiteral("确实要读入历史号码吗"));
    // A name without the txt ending is turned down: the command changes nothing and no further
    // prompt is expected.
    prompts.expectOpenFile(appPath(QStringLiteral("数字历史号码/chosen.csv")));
    EXPECT_FALSE(ImportHistoryText(*s, history(), working()).changed);

    bool refreshed = false;
    prompts.expectMessage(plat::mb::OK, QStringLiteral("确实要读入历史号码吗"));
    prompts.expectOpenFile(path);
    prompts.expectMessage(plat::mb::OK, QStringLiteral("已读入2期历史号码"));
    // Five prompts have been shown when the callback must run: the cancelled question, the
    // question and file dialog of the refused csv, and the question and file dialog of this run.
    // The report would be the sixth, so a count of five proves that the refresh came first.
    EXPECT_TRUE(ImportHistoryText(*s, history(), working(), [&] { refreshed = prompts.shown().size() == 5; }).changed);
    EXPECT_TRUE(refreshed);  // the window shows the new history before the report
    // Index 4 is the fifth prompt, the file dialog of the successful run. It starts in the history
    // text folder.
    const auto& shownDialog = testing_support::shownAt(prompts, 4);
    EXPECT_EQ(shownDialog.def, historyTextFolder());
    EXPECT_EQ(shownDialog.filter, QStringLiteral("文本文件(*.txt)|*.txt"));
    // chosen.txt is gone under its old name: the text was renamed to carry the user's name, and
    // the user's own history text was written beside it.
    EXPECT_EQ(folder.entryList(QDir::Files, QDir::Name),
              (QStringList{QStringLiteral("chosen.txt By u.TXT"), QStringLiteral("u 数字号码.TXT")}));
    EXPECT_EQ(plat::readText(folder.filePath(QStringLiteral("chosen.txt By u.TXT"))),
              QStringLiteral("2026001 12345\r\n2026002 54321\r\n"));
    EXPECT_EQ(historyTextPath(QStringLiteral("u")), folder.filePath(QStringLiteral("u 数字号码.TXT")));

    // Another text of the folder: the offer, word for word, naming the name
    // the user's text will take, and nothing read.
    const QString more = writeText(QStringLiteral("数字历史号码/more.TXT"), QStringLiteral("2026003 11111\r\n"));
    // The month and day have no leading zeros in this format, so 5 March 2026 gives 2026-3-5.
    const QString dated = QStringLiteral("u ") + QDate::currentDate().toString(QStringLiteral("yyyy-M-d")) +
                          QStringLiteral("日前 数字号码 .TXT");
    const QString offer = QStringLiteral(
                              "读取的历史号码将保存为名为: u 数字号码.TXT 的文本文件,u 数字号码.TXT的文本已经存在,"
                              "将要u 数字号码.TXT改名为:") +
                          dated +
                          QStringLiteral(
                              "再选择文本作为历史号码的文本,然后再次读如历史数据.确实要改名吗?u "
                              "数字号码.TXT的历史号码文本吗?");
    prompts.expectMessage(plat::mb::OK, QStringLiteral("确实要读入追加历史号码吗"));
    prompts.expectOpenFile(more);
    prompts.expectMessage(plat::mb::OK, offer);
    // OK to the offer renames the user's text and ends the command there. Nothing is appended, the
    // count stays at 2, and the command has to be given again to read the new text.
    EXPECT_FALSE(AppendHistoryText(*s, history(), working()).changed);
    EXPECT_EQ(testing_support::lastShown(prompts).text, offer);
    EXPECT_EQ(testing_support::lastShown(prompts).buttons, plat::mb::OKCancel);
    EXPECT_EQ(testing_support::lastShown(prompts).title, QString());
    EXPECT_EQ(s->history.DrawCount, 2);
    EXPECT_EQ(plat::readText(folder.filePath(dated)), QStringLiteral("2026001 12345\r\n2026002 54321\r\n"));

    // The user's text now lies under the dated name, so the second attempt meets no offer and goes
    // straight on to the report.
    prompts.expectMessage(plat::mb::OK, QStringLiteral("确实要读入追加历史号码吗"));
    prompts.expectOpenFile(more);
    prompts.expectMessage(plat::mb::OK, QStringLiteral("已追加1期历史号码"));
    EXPECT_TRUE(AppendHistoryText(*s, history(), working()).changed);
    QLocale::setDefault(QLocale::system());
    EXPECT_EQ(s->history.DrawCount, 3);
    EXPECT_EQ(folder.entryList(QDir::Files, QDir::Name),
              (QStringList{QStringLiteral("chosen.txt By u.TXT"), QStringLiteral("more.TXT By u.TXT"), dated,
                           QStringLiteral("u 数字号码.TXT")}));
    // The taken text became the user's history text, written from the stored draws.
    EXPECT_EQ(plat::readText(historyTextPath(QStringLiteral("u"))),
              QStringLiteral("2026001 12345\r\n2026002 54321\r\n2026003 11111\r\n"));
    const QString stored = s->user.UserDbPath;
    s->db.closeAll();
    EXPECT_EQ(testing_support::childLines(QStringLiteral("DigitImportReadBack.Child"),
                                          {{QStringLiteral("DIGIT_READBACK_HISTORY"), stored}}, "CHILD "),
              (QStringList{QStringLiteral("2026001 12345"), QStringLiteral("2026002 54321"),
                           QStringLiteral("2026003 11111")}));
}

// A slow read, as of a large text on a slow disk: the text comes through a
// pipe that gives its first half at once and the rest only after the Cancel
// press (or after three seconds). The progress dialog shows past a second,
// and its Cancel stores nothing: the history file, read afresh by another
// process, holds what it held before.
TEST_F(ImportTest, ASlowReadShowsTheProgressDialogAndItsCancelStoresNothing) {
    ASSERT_TRUE(replaceHistory(*s, history(), drawsOf({"2026001 12345"})));
    const QStringList before = testing_support::tableDigests(history().path());
    const QString pipe = appPath(QStringLiteral("slow.txt"));
    // A named pipe stands in for the file and ends in .txt like any source. The reader gets data
    // from it only as fast as the writer thread supplies it.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QByteArray text = realHistoryText(5).toUtf8();
    testing_support::ProgressWatch watch(true);
    // Atomic because the flag is set from the watch's callback and polled by the writer thread.
    std::atomic<bool> release{false};
    watch.onSeen = [&] { release = true; };
    std::thread writer([&] {
        // Opening a pipe for writing waits until someone opens it for reading. That is why the
        // writer has a thread of its own, while the import, the reader, runs on this one.
        std::FILE* f = std::fopen(QFile::encodeName(pipe).constData(), "wb");
        if (!f) return;
        std::fwrite(text.constData(), 1, std::size_t(text.size() / 2), f);
        // Without the flush part of the first half could stay in the stream's buffer, and the
        // reader would not get it until later.
        std::fflush(f);
        const auto start = std::chrono::steady_clock::now();
        // The time limit lets the test end, and fail on its checks, even if the dialog never
        // appears.
        while (!release && std::chrono::steady_clock::now() - start < std::chrono::seconds(3))
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        // The second length is the size less the first half, so an odd size loses nothing: 15
        // bytes would go out as 7 and 8.
        std::fwrite(text.constData() + text.size() / 2, 1, std::size_t(text.size() - text.size() / 2), f);
        std::fclose(f);
    });
    const ImportOutcome out = testing_support::importDigitFile(*s, history(), working(), pipe);
    // The thread uses text, pipe and release by reference, so it must finish before they go out of
    // scope; destroying a thread that was not joined would also end the program.
    writer.join();
    EXPECT_TRUE(watch.seen);
    // The dialog is due after about a second; 900 ms leaves some room for timing while still
    // catching one that shows at once.
    EXPECT_GE(watch.shownAfterMs, 900);
    EXPECT_EQ(watch.title, QStringLiteral("读入历史"));
    EXPECT_FALSE(out.changed);
    // The Cancel is silent: no message follows it, neither a report nor a failure.
    EXPECT_TRUE(prompts.shown().empty());
    EXPECT_EQ(s->history.DrawCount, 1);
    EXPECT_EQ(testing_support::tableDigests(history().path()), before);
    testing_support::expectWholeWithoutLog(history().path());
}
