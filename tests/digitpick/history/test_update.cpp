/*
 * Runs the online update of the draw history against a local HTTP server and checks what it leaves
 * behind. A test fills the history, sets one route per year with a page built from draws, queues
 * the message boxes it expects, and then starts the update. The outcome is compared with reckoned
 * results in the history database, the working database, the history text and the state in memory.
 * Boxes have to be queued before the call that shows them, and counts of requests are reset
 * between runs that are judged separately.
 */
#include "common/platform/settings.h"
#include "common/platform/textio.h"
#include "digitpick/history/import.h"
#include "digitpick/history/parabatch.h"
#include "digitpick/history/update.h"
#include "tests/digitpick/history/history_fixture.h"
#include "tests/support/fake_monitor.h"
#include "tests/support/file_alone.h"
#include "tests/support/http_server.h"
#include "tests/support/shown_prompts.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <cstring>

using namespace common::history;
using namespace digitpick::history;
using namespace digitpick::state;
using testing_support::differenceFromReckoning;
using testing_support::drawsOf;
using testing_support::realDraws;

namespace {

// A file that cannot be opened fails the test without stopping it, and the caller then gets empty
// bytes.
QByteArray fixture(const char* name) {
    QFile f(QStringLiteral(TEST_DATA_DIR "/digit/") + QLatin1String(name));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
    return f.readAll();
}

// A results page listing `draws` newest first under a heading row, the
// digits with blanks between them as the site writes them.
QByteArray pageOf(const std::vector<TextDraw>& draws, int positions = 5) {
    // The id draw_list is what makes the reader accept the table: the same markup under another id
    // is reported as having no table. With no draws the result is still a valid, empty list.
    QByteArray html = "<html><body><table id=\"draw_list\"><tr><th>日期</th><th>期号</th><th>号码</th></tr>";
    for (auto it = draws.rbegin(); it != draws.rend(); ++it) {
        QStringList digits;
        // Positions count from 1, so slot 0 of the digits is left out.
        for (int p = 1; p <= positions; ++p) digits << QString::number(it->digits[static_cast<std::size_t>(p)]);
        // The page writes issues without the century: 2026217 becomes 26217, and pageIssue adds
        // the 2000000 back on reading.
        html += QStringLiteral("<tr><td>-</td><td>%1</td><td>%2</td></tr>")
                    .arg(it->issue - 2000000)
                    .arg(digits.join(' '))
                    .toUtf8();
    }
    return html + "</table></body></html>";
}

// An issue is the year followed by a three-digit number, so the whole division by 1000 gives the
// year: 2026217 / 1000 = 2026. The order of the draws is kept.
std::vector<TextDraw> ofYear(const std::vector<TextDraw>& draws, int year) {
    std::vector<TextDraw> out;
    for (const TextDraw& d : draws)
        if (d.issue / 1000 == year) out.push_back(d);
    return out;
}

// "<issue> <digits>" and CR LF, as a history text holds a draw.
QByteArray lineOf(const TextDraw& d, int positions = 5) {
    // The digits stand together here, unlike on the page, so draw 2026001 becomes "2026001 11111"
    // and a line end.
    QString digits;
    for (int p = 1; p <= positions; ++p) digits += QString::number(d.digits[static_cast<std::size_t>(p)]);
    return QStringLiteral("%1 %2\r\n").arg(d.issue).arg(digits).toUtf8();
}

// The route must match the request target to the letter, query included, because the year appears
// only in the query.
QString pagePath(int year) { return QStringLiteral("/lottery/draw/list/4?d=%1-01-01").arg(year); }

class UpdateTest : public testing_support::DigitHistoryTest {
protected:
    void SetUp() override {
        DigitHistoryTest::SetUp();
        // A fatal failure here keeps the test body from running, so no update starts without a
        // server to answer it.
        ASSERT_TRUE(server.isListening());
        options.site = server.url(QString());
        // A fixed year keeps the pages asked for independent of the clock.
        options.thisYear = 2026;
        // Three years back from 2026 is 2023, so reading the searched years whole means four
        // pages, 2023 to 2026.
        options.searchYears = 3;
        options.timeoutMs = 5000;
    }
    // Serves the real draws of `years` as the site would.
    void serveReal(std::initializer_list<int> years) {
        // Only the routes of the named years are set; each page holds that year's draws from the
        // full set of real draws.
        const auto all = realDraws(5);
        for (int y : years) server.setRoute(pagePath(y), pageOf(ofYear(all, y)));
    }
    UpdateOutcome run() { return digitpick::history::runOnlineUpdate(*s, history(), working(), options); }
    // How the history differs from the draws `lines` (empty when it holds just them).
    QString differenceFrom(std::initializer_list<const char*> lines) {
        return differenceFromReckoning(history(), drawsOf(lines), s->shape);
    }

    TestHttpServer server;
    UpdateOptions options;
};

}  // namespace

TEST(ResultsPage, CellsAddressAndSetting) {
    // 16101 gains 2000000 and becomes 2016101. Blanks around the number are dropped, while a blank
    // inside it, a sign, a letter or seven digits give no issue.
    EXPECT_EQ(pageIssue(QStringLiteral("16101")), 2016101);
    EXPECT_EQ(pageIssue(QStringLiteral(" 16101 ")), 2016101);
    for (const char* bad : {"", "16a01", "1234567", "-1601", "16 101"})
        EXPECT_EQ(pageIssue(QString::fromUtf8(bad)), std::nullopt) << bad;
    Digits d{};
    // Slot 0 keeps its initial value, since the first position is 1. The zero in position 3 is a
    // real digit and must be read as one.
    d[1] = 3, d[2] = 5, d[3] = 0, d[4] = 8, d[5] = 1;
    EXPECT_EQ(pageDigits(QStringLiteral("3 5 0 8 1"), 5), d);
    EXPECT_EQ(pageDigits(QStringLiteral("35081"), 5), d);
    EXPECT_EQ(pageDigits(QStringLiteral(" 3\t5 0 81 "), 5), d);
    // After blanks and tabs are removed exactly five digits must remain: four, six or a letter
    // among them give nothing, not a shortened or padded draw.
    for (const char* bad : {"3508", "350812", "35x81", ""})
        EXPECT_EQ(pageDigits(QString::fromUtf8(bad), 5), std::nullopt) << bad;

    EXPECT_EQ(resultsPageUrl(QUrl(QStringLiteral("http://draws.example.org")), 2016).toString(),
              QStringLiteral("http://draws.example.org/lottery/draw/list/4?d=2016-01-01"));
}

TEST_F(UpdateTest, ThePageIsReadFromItsBottomRowUpAndBadRowsAreCounted) {
    const PageRows page = readResultsPage(fixture("results_2016.html"), {}, 5);
    ASSERT_TRUE(page.hasTable);
    EXPECT_EQ(page.badRows, 2);  // a letter among the digits, an issue that is no number
    ASSERT_EQ(page.draws.size(), 3u);
    EXPECT_EQ(page.draws[0].issue, 2016100);
    EXPECT_EQ(page.draws[1].issue, 2016101);
    EXPECT_EQ(page.draws[0].digits, page.draws[1].digits);  // blanks or none, the same digits
    // Issue 2016102 is not among the draws and 2016103 keeps its number, so a row that is passed
    // over leaves a gap and does not shift its neighbours.
    EXPECT_EQ(page.draws[2].issue, 2016103);

    // A missing list and an empty list are told apart: another table id gives hasTable false, a
    // heading row alone gives hasTable true with no draws.
    EXPECT_FALSE(readResultsPage("<html><table id=\"other\"><tr><td>1</td></tr></table></html>", {}, 5).hasTable);
    const PageRows header = readResultsPage(pageOf({}), {}, 5);
    EXPECT_TRUE(header.hasTable);
    EXPECT_TRUE(header.draws.empty());
    // Served on loopback, the setting names the site.
    plat::SaveSetting(QStringLiteral("KXDRPW"), QStringLiteral("Option"), QStringLiteral("ResultsSite"),
                      server.url(QString()).toString());
    EXPECT_EQ(resultsSite(), server.url(QString()));
}

TEST_F(UpdateTest, AddsTheDrawsMissingFromTheRealHistory) {
    const auto all = realDraws(5, 400);
    // The newest 30 draws are held back, so the stored history ends at 2026216 and the served page
    // has to supply 2026217 to 2026246.
    const std::vector<TextDraw> stored(all.begin(), all.end() - 30);
    ASSERT_TRUE(replaceHistory(*s, history(), stored));
    // replaceHistory is given only the history database, so the copy in the working database is
    // written separately from the history in memory.
    ASSERT_TRUE(rewriteCopyTable(working(), s->history));
    serveReal({2026});
    prompts.expectMessage(plat::mb::OK, QStringLiteral("已更新30期历史号码(第2026217期至第2026246期)"));
    const UpdateOutcome out = run();
    EXPECT_TRUE(out.changed);
    EXPECT_FALSE(out.cleared);
    // The last stored draw is of 2026, so that one page is enough and a single request is made.
    EXPECT_EQ(out.pagesRead, 1);
    EXPECT_EQ(server.totalHits(), 1);
    EXPECT_EQ(differenceFromReckoning(history(), all, s->shape), QString());
    EXPECT_EQ(testing_support::tableRows(*working(), QStringLiteral("fig")).size(), all.size());
    testing_support::expectWholeWithoutLog(history().path());
    testing_support::expectWholeWithoutLog(working()->path());

    // Nothing new: said so, nothing changes.
    prompts.expectMessage(plat::mb::OK, QStringLiteral("历史号码已经是最新的(最后一期为第2026246期)"));
    EXPECT_FALSE(run().changed);
}

// 4066 real draws reaching back to 2015, the years searched 3: the update
// reads only this year's page and appends, every old draw kept. Clearing is
// an explicit Yes, after the text and database were copied aside.
TEST_F(UpdateTest, ALongHistoryIsBroughtUpToDateAndClearedOnlyByExplicitChoice) {
    const auto all = realDraws(5, 4096);
    const std::vector<TextDraw> stored(all.begin(), all.end() - 30);
    // The history must begin before 2023, the first of the searched years, or the question about
    // clearing would not be asked.
    ASSERT_LT(stored.front().issue, 2016000);
    ASSERT_TRUE(replaceHistory(*s, history(), stored));
    ASSERT_TRUE(rewriteCopyTable(working(), s->history));
    // The history text has to be on disk before the update, because the later Yes compares its
    // copy with what stood there.
    ASSERT_TRUE(SaveHistoryText(*s));
    // The pages of 2023 to 2025 are available from the start, so when the No run asks only for
    // 2026 that is its choice and not a lack of routes.
    serveReal({2023, 2024, 2025, 2026});

    // Cancel: nothing read, nothing changed.
    prompts.expectMessage(plat::mb::Cancel, QStringLiteral("共4066期)早于最近3年"));
    EXPECT_FALSE(run().changed);
    EXPECT_EQ(plat::mb::defaultIndex(testing_support::lastShown(prompts).buttons), 1);  // No: keep the history
    // No request has reached the server, so the question comes before the first page is read and
    // Cancel costs nothing.
    EXPECT_EQ(server.totalHits(), 0);

    // No means append: reading starts after the last stored draw, 2026216, and the older draws
    // stay.
    prompts.expectMessage(plat::mb::No, QStringLiteral("只读入第2026216期之后的开奖号码"));
    prompts.expectMessage(plat::mb::OK, QStringLiteral("已更新30期历史号码(第2026217期至第2026246期)。"));
    UpdateOutcome out = run();
    EXPECT_TRUE(out.changed);
    EXPECT_FALSE(out.cleared);
    EXPECT_EQ(server.targets(), QStringList{pagePath(2026)});
    EXPECT_EQ(differenceFromReckoning(history(), all, s->shape), QString());
    EXPECT_EQ(testing_support::tableRows(*working(), QStringLiteral("fig")).size(), all.size());
    // The text holds one line per draw, 4066 + 30 = 4096 lines, so it was rewritten together with
    // the databases.
    EXPECT_EQ(plat::readLines(historyTextPath(QStringLiteral("u"))).size(), static_cast<qsizetype>(all.size()));
    // Copies are made only when the history is to be cleared; after No the folder holds none.
    EXPECT_TRUE(QDir(appPath(QStringLiteral("u"))).entryList({QStringLiteral("*before-update*")}).isEmpty());

    // Yes: the copies are made and named, then the last years are read whole.
    const QStringList textBefore = plat::readLines(historyTextPath(QStringLiteral("u")));
    // The 4096 draws named are the 4066 stored at first and the 30 just added. The years run from
    // 2026 - 3 = 2023 to 2026.
    prompts.expectMessage(plat::mb::Yes,
                          QStringLiteral("删除现有的全部4096期历史号码，然后读入2023年至2026年的历史号码"));
    prompts.expectMessage(plat::mb::OK, QStringLiteral("原有的历史号码已被替换"));
    out = run();
    EXPECT_TRUE(out.cleared);
    EXPECT_EQ(out.pagesRead, 4);
    // After clearing, only the draws of the pages read remain, which are those with issues from
    // 2023000 on.
    std::vector<TextDraw> want;
    for (const TextDraw& d : realDraws(5))
        if (d.issue >= 2023000) want.push_back(d);
    EXPECT_EQ(differenceFromReckoning(history(), want, s->shape), QString());
    const QStringList dbCopies =
        QDir(appPath(QStringLiteral("u"))).entryList({QStringLiteral("u.mdb.before-update-*")});
    ASSERT_EQ(dbCopies.size(), 1);
    const QString dbCopy = appPath(QStringLiteral("u/") + dbCopies[0]);
    // Opened read-only so that the check does not alter the copy. It must hold the full 4096 draws
    // from before the clearing, not the refilled ones.
    EXPECT_EQ(differenceFromReckoning(*plat::Database::open(dbCopy, plat::Database::Mode::ReadOnly), all, s->shape),
              QString());
    const QStringList textCopies = QDir(historyTextFolder()).entryList({QStringLiteral("u 数字号码 更新前*.TXT")});
    ASSERT_EQ(textCopies.size(), 1);
    const QString textCopy = QDir(historyTextFolder()).filePath(textCopies[0]);
    EXPECT_EQ(plat::readLines(textCopy), textBefore);
    // The box before the last is the question and the last is the result. Both must name both
    // copies in full, so the user learns where the old draws go before agreeing and again
    // afterwards.
    for (const QString& copy : {dbCopy, textCopy}) {
        EXPECT_TRUE(testing_support::shownAt(prompts, -2).text.contains(QDir::toNativeSeparators(copy)));
        EXPECT_TRUE(testing_support::lastMessage(prompts).contains(QDir::toNativeSeparators(copy)));
    }
    // Refilled within the years: the next update asks nothing and reads from the last year.
    server.resetCounts();
    prompts.expectMessage(plat::mb::OK, QStringLiteral("已经是最新的"));
    run();
    EXPECT_EQ(server.targets(), QStringList{pagePath(2026)});
}

TEST_F(UpdateTest, YearsReadAsThePlanSays) {
    // An empty history reads the last years whole, without a question.
    serveReal({2023, 2024, 2025, 2026});
    prompts.expectMessage(plat::mb::OK, QStringLiteral("已更新"));
    EXPECT_TRUE(run().changed);
    // The pages are asked for from the oldest year on: 2023 first, four in total.
    EXPECT_EQ(server.targets().size(), 4);
    EXPECT_EQ(server.targets().front(), QStringLiteral("/lottery/draw/list/4?d=2023-01-01"));
}

TEST_F(UpdateTest, APageWithoutTheListIsAskedForABoundedNumberOfTimes) {
    ASSERT_TRUE(replaceHistory(*s, history(), realDraws(5, 50)));
    // Taken before the failing runs, so the last check can show that neither kind of failure
    // touched the stored rows.
    const auto before = testing_support::tableRows(history(), QStringLiteral("fig"));
    // This page is delivered normally but has no list. It is asked for again up to kPageAttempts
    // times, the 3 that the message names, and then the update gives up.
    server.setRoute(pagePath(2026), "<html><body>维护中</body></html>");
    prompts.expectMessage(plat::mb::OK, QStringLiteral("2026年的开奖页面中没有开奖号码表(已读取3次)"));
    EXPECT_FALSE(run().changed);
    EXPECT_EQ(server.totalHits(), kPageAttempts);
    // The count starts anew, so the second failure, an error status, is shown to use the same
    // limit by itself.
    server.resetCounts();
    server.setRoute(pagePath(2026), "busy", "text/plain", 503);
    prompts.expectMessage(plat::mb::OK, QStringLiteral("未能读取2026年的开奖页面"));
    EXPECT_FALSE(run().changed);
    EXPECT_EQ(server.totalHits(), kPageAttempts);
    EXPECT_EQ(testing_support::tableRows(history(), QStringLiteral("fig")), before);
}

// Random bytes served for the page are no page at all, and are called so.
TEST_F(UpdateTest, RandomBytesForThePageAreNoResultsPage) {
    ASSERT_TRUE(replaceHistory(*s, history(), realDraws(5, 50)));
    // The buffer may start uninitialized because the loop below writes each of its bytes before
    // anything reads them.
    QByteArray noise(256 * 1024, Qt::Uninitialized);
    // A fixed seed gives the same bytes on each run, so a failure can be repeated.
    QRandomGenerator random(33);
    for (char& c : noise) c = char(random.bounded(256));
    EXPECT_TRUE(readResultsPage(noise, {}, 5).notAPage);
    // An empty list is still a page; notAPage is kept for content that is not a results page to
    // begin with.
    EXPECT_FALSE(readResultsPage(pageOf({}), {}, 5).notAPage);
    server.setRoute(pagePath(2026), noise, "text/html");
    prompts.expectMessage(plat::mb::OK, QStringLiteral("2026年开奖页面不是开奖结果页面"));
    EXPECT_FALSE(run().changed);
    // One request only: unlike a page without its list, content that is no page is not asked for
    // again.
    EXPECT_EQ(server.totalHits(), 1);
    EXPECT_FALSE(testing_support::lastMessage(prompts).contains(QStringLiteral("结构异常")));
}

TEST_F(UpdateTest, RowsOfSeveralPagesAreTakenOnceAndDisagreeingOnesStopTheUpdate) {
    const auto base = drawsOf({"2025300 11111", "2025301 22222"});
    ASSERT_TRUE(replaceHistory(*s, history(), base));
    // The last stored draw is 2025301, so the pages of 2025 and 2026 are both read. 2025301 is
    // held already and 2026001 stands on both pages with the same digits, which leaves three new
    // draws: 2025302, 2026001 and 2026002.
    const auto late2025 = drawsOf({"2025301 22222", "2025302 33333", "2026001 44444"});
    const auto y2026 = drawsOf({"2026001 44444", "2026002 55555"});
    server.setRoute(pagePath(2025), pageOf(late2025));
    server.setRoute(pagePath(2026), pageOf(y2026));
    prompts.expectMessage(plat::mb::OK, QStringLiteral("已更新3期历史号码(第2025302期至第2026002期)"));
    EXPECT_TRUE(run().changed);
    EXPECT_EQ(differenceFrom({"2025300 11111", "2025301 22222", "2025302 33333", "2026001 44444", "2026002 55555"}),
              QString());

    // The history now ends in 2026, so only this page matters. It gives 2026003 once as 66666 and
    // once as 66660; neither can be preferred, so nothing is stored and the count stays at 5.
    server.setRoute(pagePath(2026), pageOf(drawsOf({"2026002 55555", "2026003 66666", "2026003 66660"})));
    prompts.expectMessage(plat::mb::OK, QStringLiteral("第2026003期出现了两次"));
    EXPECT_FALSE(run().changed);
    EXPECT_EQ(s->history.DrawCount, 5);
}

// A full history takes new draws by every path (typed, fetched, appended):
// each asks once which oldest draws leave it, and what remains is exactly a
// whole import of the newest 4096 draws, in the tables, in memory and in the
// text. The draws that left it stay in the tables before it, unread.
TEST_F(UpdateTest, AFullHistoryKeepsItsNewest4096AsAFreshImportWould) {
    const auto all = realDraws(5);
    const std::size_t total = all.size();
    // A full window of 4096 draws that ends nine before the newest. The nine are used up below:
    // one typed, four fetched and four appended.
    const std::vector<TextDraw> stored(all.end() - cap::MaxDraws - 9, all.end() - 9);
    ASSERT_TRUE(replaceHistory(*s, history(), stored));
    ASSERT_TRUE(rewriteCopyTable(working(), s->history));
    // Counts from the end: 1 is the newest draw, and 10 is the last one stored at the start.
    auto issueOf = [&](std::size_t fromEnd) { return all[total - fromEnd].issue; };

    // Typed: declined first (nothing changes), then agreed.
    const TextDraw& next = all[total - 9];
    // The boxes carry digits but no issue, so the typed draw gets the issue after the last stored
    // one. The real data must have no gap or change of year at this place for the two to agree.
    ASSERT_EQ(next.issue, issueOf(10) + 1);
    EntryTexts boxes;
    for (int p = 1; p <= 5; ++p)
        boxes[static_cast<std::size_t>(p)] = QString::number(next.digits[static_cast<std::size_t>(p)]);
    const QString dropOne =
        QStringLiteral("点击“确定”加入，最早的1期(第%1期)不再显示和统计，仍保存在历史号码数据库中，显示最新的4096期")
            .arg(stored.front().issue);
    // 4096 held and 1 added would make 4097, so consent is asked first. Declining must leave the
    // stored rows as they were.
    prompts.expectMessage(plat::mb::Cancel, QStringLiteral("历史号码最多4096期，已有4096期，再加入1期将有4097期"));
    EXPECT_EQ(storeTypedDraw(*s, history(), working(), boxes, QDate(2026, 9, 6)).result, TypedEntry::Result::Declined);
    EXPECT_EQ(differenceFromReckoning(history(), stored, s->shape), QString());
    prompts.expectMessage(plat::mb::OK, dropOne);
    const TypedEntry typed = storeTypedDraw(*s, history(), working(), boxes, QDate(2026, 9, 6));
    ASSERT_EQ(typed.result, TypedEntry::Result::Stored) << typed.message.toStdString();
    EXPECT_EQ(typed.issue, next.issue);
    EXPECT_EQ(s->history.DrawCount, cap::MaxDraws);

    // Fetched: a page of this year up to four draws on.
    std::vector<TextDraw> y2026 = ofYear(all, 2026);
    // Leaving off the newest four draws makes the page end at the fifth from the end. With the
    // ninth just typed, the eighth to the fifth are new, four draws in all.
    y2026.resize(y2026.size() - 4);
    server.setRoute(pagePath(2026), pageOf(y2026));
    // Even ten years back do not reach the oldest stored draw, so the question about clearing
    // comes first and is answered with No to append.
    options.searchYears = 10;
    prompts.expectMessage(plat::mb::No, QStringLiteral("早于最近10年"));
    // The typed draw pushed out the oldest one, so the window now begins 4096 + 8 from the end.
    // Four more draws push out those at 4096 + 8 to 4096 + 5.
    const QString leavingFetched = QStringLiteral("最早的4期(第%1期至第%2期)不再显示和统计，仍保存在历史号码数据库中")
                                       .arg(all[total - cap::MaxDraws - 8].issue)
                                       .arg(all[total - cap::MaxDraws - 5].issue);
    prompts.expectMessage(plat::mb::OK, QStringLiteral("点击“确定”加入，") + leavingFetched);
    prompts.expectMessage(plat::mb::OK,
                          QStringLiteral("已更新4期历史号码(第%1期至第%2期)。").arg(issueOf(8)).arg(issueOf(5)));
    EXPECT_TRUE(run().changed);
    EXPECT_TRUE(testing_support::lastMessage(prompts).endsWith(QStringLiteral("\n历史号码最多4096期，") +
                                                               leavingFetched + QStringLiteral("。")))
        << testing_support::lastMessage(prompts).toStdString();

    // Appended: a text with the last four draws, and one already held.
    QByteArray text;
    // Runs from the fifth draw from the end to the newest. The fifth was fetched above, so only
    // four of the five lines are new.
    for (std::size_t k = 5; k >= 1; --k) text += lineOf(all[total - k]);
    const QString more = appPath(QStringLiteral("more.txt"));
    {
        // The file closes at the end of this block, which puts the text on disk before the append
        // reads it.
        QFile f(more);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    // The window begins 4096 + 4 from the end by now, and the four appended draws push out the
    // ones down to 4096 + 1.
    const QString leavingAppended = QStringLiteral("最早的4期(第%1期至第%2期)不再显示和统计，仍保存在历史号码数据库中")
                                        .arg(all[total - cap::MaxDraws - 4].issue)
                                        .arg(all[total - cap::MaxDraws - 1].issue);
    prompts.expectMessage(plat::mb::OK, QStringLiteral("点击“确定”加入，") + leavingAppended);
    prompts.expectMessage(plat::mb::OK, QStringLiteral("已追加4期历史号码"));
    EXPECT_TRUE(testing_support::appendDigitFile(*s, history(), working(), more).changed);
    EXPECT_TRUE(testing_support::lastMessage(prompts).contains(QStringLiteral("\n历史号码最多4096期，") +
                                                               leavingAppended + QStringLiteral("。")))
        << testing_support::lastMessage(prompts).toStdString();

    // What is left: the newest 4096, as reckoned, and as a whole import of them stores them.
    const std::vector<TextDraw> newest(all.end() - cap::MaxDraws, all.end());
    // The 9 is the number of older rows that stand before the window in the tables: 1 + 4 + 4
    // draws have left it.
    EXPECT_EQ(differenceFromReckoning(history(), newest, s->shape, 9), QString());
    EXPECT_EQ(s->history.OlderRows, 9);
    const auto fig = testing_support::tableRows(history(), QStringLiteral("fig"));
    // The rows that left the window are the first nine stored at the start, still in their order.
    for (std::size_t k = 0; k < 9; ++k) EXPECT_EQ(fig[k].at("fig0"), stored[k].issue) << k;
    // The working database holds the window only, without the nine older rows.
    EXPECT_EQ(testing_support::tableRows(*working(), QStringLiteral("fig")).size(), newest.size());
    // A second state under user v, with databases of its own made from the templates, takes a
    // plain import of the same 4096 draws. The user's name also keeps its history text apart from
    // that of u.
    State ref;
    ref.user.CurrentUser = QStringLiteral("v");
    ASSERT_TRUE(QDir().mkpath(appPath(QStringLiteral("v"))));
    ASSERT_TRUE(plat::copyTemplate(QStringLiteral("Lishihaoma.mdb"), appPath(QStringLiteral("v/v.mdb"))));
    ASSERT_TRUE(plat::copyTemplate(QStringLiteral("filnum.mdb"), appPath(QStringLiteral("v/filnum.mdb"))));
    auto refDb = plat::Database::open(appPath(QStringLiteral("v/v.mdb")));
    auto refWorking = plat::Database::open(appPath(QStringLiteral("v/filnum.mdb")));
    {
        QFile f(appPath(QStringLiteral("newest.txt")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        for (const TextDraw& d : newest) f.write(lineOf(d));
    }
    prompts.expectMessage(plat::mb::OK, QStringLiteral("已读入4096期历史号码"));
    ASSERT_TRUE(
        testing_support::importDigitFile(ref, *refDb, refWorking.get(), appPath(QStringLiteral("newest.txt"))).changed);
    // Row for row after the older ones, idx apart: it counts them.
    for (const char* t : {"fig", "Ylqs", "Gailv"}) {
        auto ours = testing_support::tableRows(history(), QLatin1String(t));
        auto theirs = testing_support::tableRows(*refDb, QLatin1String(t));
        // fig and Ylqs carry the nine older rows in front and lose them before the comparison.
        // Gailv is compared whole, as it has no such rows to remove.
        if (QLatin1String(t) != QLatin1String("Gailv")) ours.erase(ours.begin(), ours.begin() + 9);
        for (auto* rows : {&ours, &theirs})
            for (auto& row : *rows) row.erase(QStringLiteral("idx"));
        EXPECT_EQ(ours, theirs) << t;
    }
    EXPECT_EQ(testing_support::tableRows(*working(), QStringLiteral("fig")),
              testing_support::tableRows(*refWorking, QStringLiteral("fig")));
    EXPECT_EQ(plat::readLines(historyTextPath(QStringLiteral("u"))),
              plat::readLines(historyTextPath(QStringLiteral("v"))));
    // Stops here if the counts differ, since the loop below compares row by row up to the full
    // 4096.
    ASSERT_EQ(s->history.DrawCount, ref.history.DrawCount);
    for (int r = 1; r <= cap::MaxDraws; ++r) {
        ASSERT_EQ(s->history.HistoryDraws.row(r), ref.history.HistoryDraws.row(r)) << r;
        for (const auto member : {&FigParamArrays::Sumnum, &FigParamArrays::ZnumY, &FigParamArrays::Equlnum,
                                  &FigParamArrays::CnumSj, &FigParamArrays::Casenum})
            ASSERT_EQ((s->history.FigParams.*member)[r], (ref.history.FigParams.*member)[r]) << r;
    }
    // Runs to MaxPositions and not just to the five in use, so the figures of the unused positions
    // must agree as well.
    for (int p = 1; p <= cap::MaxPositions; ++p)
        for (int d = 0; d <= 9; ++d) {
            EXPECT_EQ(s->figures.Omission(p, d), ref.figures.Omission(p, d)) << p << d;
            EXPECT_EQ(s->figures.DigitFrequency(p, d), ref.figures.DigitFrequency(p, d)) << p << d;
            EXPECT_EQ(s->figures.DigitProbability(p, d), ref.figures.DigitProbability(p, d)) << p << d;
        }
}

TEST_F(UpdateTest, CancelledOrOvertakenUpdatesChangeNothing) {
    ASSERT_TRUE(replaceHistory(*s, history(), realDraws(5, 20)));
    serveReal({2026});
    testing_support::FakeMonitor monitor;
    // Cancelled before the update starts. The update must report this in its outcome and still
    // finish the monitor exactly once.
    monitor.cancelled = true;
    options.monitor = &monitor;
    prompts.expectMessage(plat::mb::OK, QStringLiteral("历史更新已取消"));
    EXPECT_TRUE(run().cancelled);
    EXPECT_EQ(monitor.finishes, 1);
    // The next run must not meet the cancelled monitor again, or it would end before reaching the
    // callback.
    options.monitor = nullptr;

    // Starts as true so that the check below fails if the callback does not run at all.
    bool innerRan = true;
    // Called while the outer update is under way, which is when a second update must be turned
    // away: it returns without having read a page.
    options.progress = [&](int, int) {
        EXPECT_TRUE(onlineUpdateRunning());
        UpdateOptions again = options;
        // The copied options would otherwise carry this same callback into the inner call.
        again.progress = nullptr;
        innerRan = digitpick::history::runOnlineUpdate(*s, history(), working(), again).pagesRead > 0;
        // Another command stores a draw while the page is awaited.
        EXPECT_TRUE(appendHistory(*s, history(), drawsOf({"2026300 12345"})));
        return true;
    };
    prompts.expectMessage(plat::mb::OK, QStringLiteral("更新期间历史号码被修改"));
    EXPECT_FALSE(run().changed);
    EXPECT_FALSE(innerRan);
    EXPECT_FALSE(onlineUpdateRunning());
    // The 20 draws from the start and the one stored by the callback: the stopped update neither
    // removes that draw nor adds any.
    EXPECT_EQ(s->history.DrawCount, 21);
}

namespace {

QByteArray bytesOf(const QString& path) {
    QFile f(path);
    // A file that cannot be opened gives empty bytes.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

// A row of a stored issue that gives other digits than the stored draw shows
// a page that cannot be trusted: nothing of it is taken, not even the new draws.
TEST_F(UpdateTest, APageThatMisstatesAStoredDrawIsRefusedWhole) {
    ASSERT_TRUE(replaceHistory(*s, history(), drawsOf({"2025300 11111", "2025301 22222"})));
    ASSERT_TRUE(rewriteCopyTable(working(), s->history));
    ASSERT_TRUE(SaveHistoryText(*s));
    const QString textPath = historyTextPath(QStringLiteral("u"));
    const QByteArray dbBefore = bytesOf(history().path()), textBefore = bytesOf(textPath);
    const auto rowsBefore = testing_support::tableRows(history(), QStringLiteral("fig"));
    // 2025301 is stored as 22222 but listed as 22322. The new draws 2025302 here and 2026001 on
    // the next page must then be left out too.
    server.setRoute(pagePath(2025), pageOf(drawsOf({"2025300 11111", "2025301 22322", "2025302 33333"})));
    server.setRoute(pagePath(2026), pageOf(drawsOf({"2026001 44444"})));
    prompts.expectMessage(plat::mb::OK, QStringLiteral("两者不同"));
    const UpdateOutcome out = run();
    EXPECT_EQ(testing_support::lastMessage(prompts),
              QStringLiteral("开奖页面上第2025301期的开奖号码是22322，而已保存的第2025301期是22222，两者不同："
                             "可能是开奖页面不完整或者有误，也可能是已保存的第2025301期当初输错了。"
                             "历史更新已停止，历史号码没有改变。\n"
                             "如果已保存的第2025301期有误，请在历史号码表格中双击这一期输错的号码，改正后按回车键保存，"
                             "然后重新更新。\n如果开奖页面有误，请稍后再试。"
                             "请检查设置文件KXDRPW.ini中[Option]一节的ResultsSite(开奖网站地址)。"));
    EXPECT_FALSE(out.changed);
    EXPECT_EQ(s->history.DrawCount, 2);
    // Compared inside EXPECT_TRUE, so a failure prints the short note and not the bytes of both
    // files.
    EXPECT_TRUE(bytesOf(history().path()) == dbBefore) << "changed on disk";
    EXPECT_TRUE(bytesOf(textPath) == textBefore) << "changed on disk";
    EXPECT_EQ(testing_support::tableRows(history(), QStringLiteral("fig")), rowsBefore);

    // Rows of issues the history does not hold are only new or older draws.
    server.setRoute(pagePath(2025), pageOf(drawsOf({"2025299 99999", "2025301 22222", "2025302 33333"})));
    prompts.expectMessage(plat::mb::OK, QStringLiteral("已更新2期历史号码(第2025302期至第2026001期)。"));
    EXPECT_TRUE(run().changed);
}

// The page's rows carry their issues: a page cut off inside a row loses the
// rows below the cut, the one cut is passed over and told, and every row
// taken keeps its own issue.
TEST_F(UpdateTest, APageCutInsideARowStoresOnlyWholeRowsUnderTheirIssues) {
    ASSERT_TRUE(replaceHistory(*s, history(), drawsOf({"2026001 11111"})));
    ASSERT_TRUE(rewriteCopyTable(working(), s->history));
    QByteArray page = pageOf(drawsOf({"2026001 11111", "2026002 22222", "2026003 33333", "2026004 44444"}));
    // The page lists 2026004 first, so cutting in the row of 2026002 also loses 2026001 below it,
    // which is already stored. The searched text depends on pageOf's exact markup, hence the
    // assertion that it was found.
    const qsizetype cut = page.indexOf("<td>26002</td><td>2 2 2");
    ASSERT_GT(cut, 0);
    // Keeps the row up to its third digit. Three digits of five make it a bad row, so 2026004 and
    // 2026003 are stored, one row is reported as skipped, and 2026002 remains a gap.
    page.truncate(cut + int(std::strlen("<td>26002</td><td>2 2 2")));
    server.setRoute(pagePath(2026), page);
    prompts.expectMessage(plat::mb::OK, QStringLiteral("已更新2期历史号码(第2026003期至第2026004期)。\n"
                                                       "有1行开奖号码不是5位数字或者没有期号，已跳过。"));
    EXPECT_TRUE(run().changed);
    EXPECT_EQ(differenceFrom({"2026001 11111", "2026003 33333", "2026004 44444"}), QString());
}

// Whichever way a page lists its draws, they are stored by ascending issue.
TEST_F(UpdateTest, APageListingItsDrawsOldestFirstIsStoredInIssueOrder) {
    ASSERT_TRUE(replaceHistory(*s, history(), drawsOf({"2026001 11111"})));
    ASSERT_TRUE(rewriteCopyTable(working(), s->history));
    const auto newest = drawsOf({"2026005 55555", "2026004 44444", "2026003 33333", "2026002 22222"});
    server.setRoute(pagePath(2026), pageOf(newest));  // pageOf lists them in reverse: oldest first
    prompts.expectMessage(plat::mb::OK, QStringLiteral("已更新4期历史号码(第2026002期至第2026005期)。"));
    EXPECT_TRUE(run().changed);
    const auto want = drawsOf({"2026001 11111", "2026002 22222", "2026003 33333", "2026004 44444", "2026005 55555"});
    EXPECT_EQ(differenceFromReckoning(history(), want, s->shape), QString());
    EXPECT_EQ(
        plat::readLines(historyTextPath(QStringLiteral("u"))),
        (QStringList{QStringLiteral("2026001 11111"), QStringLiteral("2026002 22222"), QStringLiteral("2026003 33333"),
                     QStringLiteral("2026004 44444"), QStringLiteral("2026005 55555")}));
}

// The table's rows are read alike with or without tbody (a browser's parser
// adds the one left out) and with a thead.
TEST_F(UpdateTest, ATableWithoutTbodyIsReadAsABrowserReadsIt) {
    ASSERT_TRUE(replaceHistory(*s, history(), drawsOf({"2025300 11111"})));
    ASSERT_TRUE(rewriteCopyTable(working(), s->history));
    QByteArray withBody = pageOf(drawsOf({"2025300 11111", "2025301 22222"}));
    // The replaced text must equal the heading written by pageOf byte for byte, otherwise nothing
    // is replaced; the assertion on tbody below confirms that it was.
    withBody.replace("<table id=\"draw_list\"><tr><th>日期</th><th>期号</th><th>号码</th></tr>",
                     "<table id=\"draw_list\"><thead><tr><th>日期</th><th>期号</th><th>号码</th></tr></thead><tbody>");
    withBody.replace("</table>", "</tbody></table>");
    ASSERT_TRUE(withBody.contains("<tbody>"));
    const QByteArray without = pageOf(drawsOf({"2026001 33333", "2026002 44444"}));
    ASSERT_FALSE(without.contains("tbody"));
    // One run reads both forms, the 2025 page with thead and tbody and the 2026 page with neither.
    // 2025300 is stored already, so three draws are new.
    server.setRoute(pagePath(2025), withBody);
    server.setRoute(pagePath(2026), without);
    prompts.expectMessage(plat::mb::OK, QStringLiteral("已更新3期历史号码(第2025301期至第2026002期)。"));
    EXPECT_TRUE(run().changed);
    EXPECT_EQ(differenceFrom({"2025300 11111", "2025301 22222", "2026001 33333", "2026002 44444"}), QString());
}

// Rows carry their issues: a page missing a row misnumbers nothing. A stored
// draw's row missing changes nothing; a new one's leaves its issue out.
TEST_F(UpdateTest, APageMissingARowStoresEveryOtherDrawUnderItsOwnIssue) {
    ASSERT_TRUE(replaceHistory(*s, history(), drawsOf({"2026001 11111", "2026002 22222", "2026003 33333"})));
    ASSERT_TRUE(rewriteCopyTable(working(), s->history));
    // The page lacks 2026002, which is stored and stays, and 2026005, which is not made up. The
    // message counts two draws although 2026004 to 2026006 spans three issues.
    server.setRoute(pagePath(2026),
                    pageOf(drawsOf({"2026001 11111", "2026003 33333", "2026004 44444", "2026006 66666"})));
    prompts.expectMessage(plat::mb::OK, QStringLiteral("已更新2期历史号码(第2026004期至第2026006期)。"));
    EXPECT_TRUE(run().changed);
    EXPECT_EQ(differenceFrom({"2026001 11111", "2026002 22222", "2026003 33333", "2026004 44444", "2026006 66666"}),
              QString());
}
