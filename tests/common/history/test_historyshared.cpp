// What both programs' history commands share: the years the update searches
// and the pages it reads, the site settings, and the handling of a
// downloaded database.
#include "common/history/downloads.h"
#include "common/history/searchyears.h"
#include "common/history/storedissues.h"
#include "common/history/updateplan.h"
#include "common/platform/db.h"
#include "common/platform/settings.h"
#include "common/shell/servicesite.h"
#include "tests/support/fixtures.h"
#include "tests/support/shown_prompts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

// A file that cannot be opened reads as empty bytes. The checks below compare with non-empty
// content, so a missing file fails them too.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A short write counts as a failure, since the number of bytes written must match.
bool writeAll(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

}  // namespace

TEST(SearchYears, WholeYearsFromTwoToTen) {
    for (const char* ok : {"2", "10", " 3 ", "07"}) EXPECT_TRUE(common::parseSearchYears(QString::fromUtf8(ok))) << ok;
    // Several of these fail for their form and not their value: 1e1 would be 10 and +4 would be 4,
    // both in range, and the last one is a full-width digit 3.
    for (const char* no : {"1", "11", "0", "abc", "2.5", "-3", "+4", "", "1e1", "３"})
        EXPECT_FALSE(common::parseSearchYears(QString::fromUtf8(no))) << no;
    EXPECT_EQ(common::parseSearchYears(QStringLiteral("07")), 7);
}

// The span the update plans from holds only issues the stored rule takes;
// every row counts among those a refill deletes. The rule's first fault is
// the one a start tells.
TEST(StoredIssues, TheSpanAndTheFirstFaultFollowTheRule) {
    auto db = plat::Database::memory();
    // fig0 has no declared type, so SQLite keeps each value as it was inserted: integer, null,
    // text or fraction. Of the seven rows, just 2004007 and 2004003 are valid issues.
    db->executeScript(
        QStringLiteral("CREATE TABLE fig (Idx INTEGER, fig0);"
                       "INSERT INTO fig VALUES (1, 0), (2, NULL), (3, 2004007), (4, 'abc'),"
                       " (5, 2004001.5), (6, 2004003), (7, -9);"));
    const common::StoredSpan span = common::readStoredSpan(*db);
    EXPECT_FALSE(span.empty);
    EXPECT_EQ(span.rows, 7);
    // The span is the smallest and largest valid issue, not the first and last by row: 2004003
    // stands in row 6, after 2004007 in row 3.
    EXPECT_EQ(span.first, 2004003);
    EXPECT_EQ(span.last, 2004007);

    // Rows count from 1. notAnIssue separates a value that is no issue at all from a valid one
    // that fails to rise above its predecessor. previous is the issue in the row before the fault,
    // or 0 when the fault is in the first row.
    struct Case {
        const char* what;
        std::vector<QVariant> issues;
        int row;  // 0: none
        bool notAnIssue;
        std::int32_t previous;
    };
    // Whole numbers pass whatever their storage, so the text 2004005 and the double 2004009.0 are
    // accepted in the rising case.
    const Case cases[] = {
        {"rising", {2004001, 2004002, QStringLiteral("2004005"), 2004009.0}, 0, false, 0},
        {"zero", {2004001, 0}, 2, true, 2004001},
        {"negative", {-1}, 1, true, 0},
        {"none", {2004001, QVariant()}, 2, true, 2004001},
        {"a fraction", {2004001, 2004002.5}, 2, true, 2004001},
        {"a text that is none", {QStringLiteral("2004001x")}, 1, true, 0},
        {"repeats", {2004001, 2004002, 2004002}, 3, false, 2004002},
        {"falls", {2004001, 2004005, 2004003}, 3, false, 2004005},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto f = common::firstIssueFault(c.issues);
        ASSERT_EQ(f.has_value(), c.row != 0);
        if (!f) continue;
        EXPECT_EQ(f->row, c.row);
        EXPECT_EQ(f->notAnIssue, c.notAnIssue);
        EXPECT_EQ(f->previous, c.previous);
    }
    // The rows the history keeps unread before it are not its rows.
    const auto f = common::storedIssueFault(*db, 5);
    // Skipping five rows leaves 2004003 and -9, so -9 is reported as row 2, although its Idx is 7.
    ASSERT_TRUE(f);
    EXPECT_EQ(f->row, 2);
    EXPECT_EQ(common::issueFaultText(*f),
              QStringLiteral(
                  "历史号码第2行的期号“-9”不是有效的期号(期号应是从1起的整数)。\n"
                  "请在历史号码表格中双击第2行的期号，改为这一期的七位期号后按回车键保存。"
                  "其后各期的期号若要随之依次加1而改变，程序会先询问：点击“否”只改这一行，其余各期的期号都保持不变。\n"
                  "改正之前，不能录入、追加或在线更新历史号码；历史号码没有改动。"));
    // With six rows skipped, -9 becomes row 1; with all seven skipped nothing is left to find
    // fault with.
    EXPECT_EQ(common::storedIssueFault(*db, 6)->row, 1);
    EXPECT_EQ(common::storedIssueFault(*db, 7), std::nullopt);
}

// An issue's year is the issue divided by 1000, so 2016101 belongs to 2016 and 120 to year 0,
// which makes it undated. Reading continues from the last issue's year, but not before 2003 and
// not after this year. An empty history starts at this year minus the years kept: 2016 - 3 = 2013.
// A history is beyond the window when its first year lies before that same limit, so 2010 is
// flagged and 2013 is not.
TEST(UpdatePlan, YearScenarios) {
    struct Case {
        const char* what;
        int thisYear;
        bool empty;
        std::int32_t first, last;
        int years;
        bool clear, beyond, undated;
        int firstYear;
        int pages;
    } cases[] = {
        {"this year's draws only", 2016, false, 2014001, 2016101, 3, false, false, false, 2016, 1},
        {"empty: the last years whole", 2016, true, 0, 0, 3, true, false, false, 2013, 4},
        {"six years back: continued, flagged", 2016, false, 2010001, 2016050, 3, false, true, false, 2016, 1},
        {"exactly the years kept", 2016, false, 2013001, 2015300, 3, false, false, false, 2015, 2},
        {"before 2003: from 2003", 2004, false, 2002001, 2002150, 3, false, false, false, 2003, 2},
        {"no issue: year 0 and undated", 2016, false, 1, 120, 3, false, true, true, 2003, 14},
        {"last issue of a later year: this year's page all the same", 2016, false, 2014001, 2017005, 3, false, false,
         false, 2016, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const common::UpdatePlan p = common::planUpdate(c.empty, c.first, c.last, c.thisYear, c.years);
        EXPECT_EQ(p.clear, c.clear);
        EXPECT_EQ(p.beyondWindow, c.beyond);
        EXPECT_EQ(p.undated, c.undated);
        EXPECT_EQ(p.firstYear, c.firstYear);
        // One page is read per year, both ends included: 2013 to 2016 makes 4 pages, and 2003 to
        // 2016 makes 14.
        EXPECT_EQ(p.pages(), c.pages);
        // A plan that clears starts from nothing, so it carries no last issue.
        EXPECT_EQ(p.lastIssue, c.clear ? 0 : c.last);
    }
}

namespace {

class SharedHistoryTest : public testing_support::AppFixture {};

}  // namespace

TEST_F(SharedHistoryTest, AskedYearsAreStoredUnderTheProgramsUser) {
    // A refused answer brings the complaint and then the question again, so both bad values and
    // the good one are used up by a single call.
    for (const char* bad : {"11", "2.5"}) {
        prompts.expectInput(QString::fromUtf8(bad), QStringLiteral("请输入需要统计的历史号码的年数"));
        prompts.expectMessage(plat::mb::OK, QStringLiteral("请输入2到10中的自然数"));
    }
    prompts.expectInput(QStringLiteral("4"));
    EXPECT_EQ(common::askSearchYears(QStringLiteral("DRu"), 3), 4);
    EXPECT_EQ(testing_support::shownAt(prompts, 0).def, QStringLiteral("3"));
    // The accepted number is saved as text under the program's user name, not just returned.
    EXPECT_EQ(plat::GetSetting(QStringLiteral("DRu"), QStringLiteral("IniSetting"), QStringLiteral("IniSerchDay")),
              QStringLiteral("4"));
    // Cancelling returns the years passed in, here 4.
    prompts.expectInput(std::nullopt);
    EXPECT_EQ(common::askSearchYears(QStringLiteral("DRu"), 4), 4);
}

TEST_F(SharedHistoryTest, SiteSettingsOfEachProgram) {
    // With nothing stored, the site falls back to the local machine.
    EXPECT_EQ(common::siteSetting(QStringLiteral("KXDRPW"), QStringLiteral("ResultsSite")),
              QUrl(QStringLiteral("http://127.0.0.1")));
    plat::SaveSetting(QStringLiteral("KXDRPW"), QStringLiteral("Option"), QStringLiteral("Site"),
                      QStringLiteral("svc.example:81/"));
    // The missing scheme is filled in as http and the trailing slash is dropped.
    EXPECT_EQ(common::siteSetting(QStringLiteral("KXDRPW"), QStringLiteral("Site")),
              QUrl(QStringLiteral("http://svc.example:81")));
    // Settings are kept per program: the Site just saved for KXDRPW does not show up under KXZRSQ.
    EXPECT_EQ(common::siteSetting(QStringLiteral("KXZRSQ"), QStringLiteral("Site")),
              QUrl(QStringLiteral("http://127.0.0.1")));
    // An empty URL is how siteBase refuses an address, here for schemes other than the web's.
    EXPECT_TRUE(common::siteBase(QStringLiteral("file:///etc")).isEmpty());
    EXPECT_TRUE(common::siteBase(QStringLiteral("ftp://x")).isEmpty());
    // A page's address is the site's path with the page's after it.
    EXPECT_EQ(common::siteBase(QStringLiteral("http://svc.example/lottery//")),
              QUrl(QStringLiteral("http://svc.example/lottery")));
    // A page's path added after a ? or # would land in the query or the fragment instead of the
    // path, so such addresses are refused.
    EXPECT_TRUE(common::siteBase(QStringLiteral("svc.example/?lottery/")).isEmpty());
    EXPECT_TRUE(common::siteBase(QStringLiteral("svc.example/lottery#draws")).isEmpty());
}

// Before an update clears a history: the text copied beside itself as a text
// the whole import reads, the database as the engine sees it, journal and all.
TEST_F(SharedHistoryTest, TheCopiesKeptBeforeAClearHoldTheHistoryAsItWas) {
    const QString text = appPath(QStringLiteral("u 数字号码.TXT"));
    ASSERT_TRUE(writeAll(text, "2026001 12345\r\n"));
    const QString dbPath = appPath(QStringLiteral("u.mdb"));
    auto db = plat::Database::create(dbPath);
    // A connection that copies its log itself, and has not yet.
    sqlite3_wal_autocheckpoint(db->handle(), 0);
    // In WAL mode new rows go to the -wal file first, and with automatic checkpoints off they stay
    // there. Copying u.mdb alone would therefore miss them.
    db->executeScript(
        QStringLiteral("PRAGMA journal_mode=WAL; CREATE TABLE fig (idx INTEGER); INSERT INTO fig VALUES (1), (2);"));
    ASSERT_GT(QFileInfo(dbPath + QStringLiteral("-wal")).size(), 0);  // the rows wait in the journal

    // A fixed time makes the copy names predictable and lets the second call below collide with
    // the first.
    const QDateTime when(QDate(2026, 9, 12), QTime(10, 15, 30));
    const common::HistoryCopies copies = common::historyCopyNames(text, dbPath, when);
    EXPECT_EQ(copies.text, appPath(QStringLiteral("u 数字号码 更新前20260912-101530.TXT")));
    EXPECT_EQ(copies.database, dbPath + QStringLiteral(".before-update-20260912-101530"));
    // An empty string means both copies were made; otherwise the result is the message for the
    // user.
    EXPECT_EQ(common::keepHistoryCopies(*db, text, copies), QString());
    EXPECT_EQ(readAll(copies.text), QByteArray("2026001 12345\r\n"));
    // Two rows in the copy show that those waiting in the journal were included.
    EXPECT_EQ(plat::Database::open(copies.database, plat::Database::Mode::ReadOnly)->rowCount(QStringLiteral("fig")),
              2);
    const QString told = common::copiesText(copies);
    EXPECT_TRUE(told.contains(QDir::toNativeSeparators(copies.text)));
    EXPECT_TRUE(told.contains(QDir::toNativeSeparators(copies.database)));

    // A second clear in the same second keeps the first copies.
    const common::HistoryCopies again = common::historyCopyNames(text, dbPath, when);
    // The counter goes before the text's extension, so the copy stays a .TXT file, but at the very
    // end of the database's name.
    EXPECT_EQ(again.text, appPath(QStringLiteral("u 数字号码 更新前20260912-101530-2.TXT")));
    EXPECT_EQ(again.database, copies.database + QStringLiteral("-2"));
    // Asked to use names that are already taken, keepHistoryCopies refuses instead of overwriting,
    // and the first copy still has its two rows.
    EXPECT_EQ(common::keepHistoryCopies(*db, text, copies).contains(QStringLiteral("已经存在")), true);
    EXPECT_EQ(plat::Database::open(copies.database, plat::Database::Mode::ReadOnly)->rowCount(QStringLiteral("fig")),
              2);

    // Without a text only the database is copied; a copy that cannot be made says so.
    const common::HistoryCopies noText = common::historyCopyNames(appPath(QStringLiteral("none.TXT")), dbPath, when);
    EXPECT_TRUE(noText.text.isEmpty());
    // The empty text name leaves only the database to copy, and its folder does not exist.
    const common::HistoryCopies blocked{QString(), appPath(QStringLiteral("no/such/folder/u.mdb.copy"))};
    EXPECT_TRUE(common::keepHistoryCopies(*db, text, blocked).contains(QStringLiteral("无法把历史号码数据库复制为")));
}

// The choice an update offers for a long history: No, the default, keeps it.
TEST_F(SharedHistoryTest, ALongHistoryIsKeptUnlessTheUserChoosesToClearIt) {
    const common::StoredSpan span{false, 2010001, 2016050};
    // 2010 lies before 2016 - 3 = 2013, so this plan is flagged as beyond the window, which is
    // what makes the question appear.
    const common::UpdatePlan plan = common::planUpdate(false, span.first, span.last, 2016, 3);
    const common::HistoryCopies copies{QStringLiteral("/a/u 更新前1.TXT"), QStringLiteral("/a/u.mdb.before-update-1")};
    // Cancel ends the update and gives no plan. Yes and No both return one, differing in whether
    // the history is cleared.
    struct Case {
        int answer;
        bool ends, clear;
    } cases[] = {{plat::mb::No, false, false}, {plat::mb::Yes, false, true}, {plat::mb::Cancel, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        prompts.expectMessage(c.answer, QStringLiteral("您的历史号码(第2010001期至第2016050期，共1800期)早于最近3年"));
        const auto chosen = common::askAboutLongHistory(plan, span, 1800, 3, copies, QStringLiteral("历史更新"));
        // Button indexes count from 0, so 1 is No, the second of Yes, No and Cancel.
        EXPECT_EQ(plat::mb::defaultIndex(testing_support::lastShown(prompts).buttons), 1);
        EXPECT_TRUE(testing_support::lastShown(prompts).text.contains(QDir::toNativeSeparators(copies.database)));
        ASSERT_EQ(!chosen, c.ends);
        if (!chosen) continue;
        EXPECT_EQ(chosen->clear, c.clear);
        // Clearing refetches the whole window from 2013; keeping continues from 2016, the year of
        // the last issue.
        EXPECT_EQ(chosen->firstYear, c.clear ? 2013 : 2016);
    }
    // Within the years nothing is asked.
    const common::UpdatePlan recent = common::planUpdate(false, 2014001, 2016050, 2016, 3);
    // 2014 is inside the window that starts in 2013, so the plan comes back as it was, without a
    // prompt.
    EXPECT_EQ(common::askAboutLongHistory(recent, {false, 2014001, 2016050}, 300, 3, copies, {})->firstYear, 2016);
}

TEST_F(SharedHistoryTest, ADownloadedDatabaseIsCheckedBeforeAnythingOfItIsRead) {
    const QString good = appPath(QStringLiteral("good.mdb"));
    plat::Database::create(good)->executeScript(
        QStringLiteral("CREATE TABLE fig (idx INTEGER); INSERT INTO fig VALUES (1);"));
    common::DownloadedDatabase d = common::openDownloadedDatabase(good);
    // The pointer is used on the next line, so a failed open must stop the test here.
    ASSERT_TRUE(d.db);
    EXPECT_TRUE(d.db->readOnly());

    const QString trap = appPath(QStringLiteral("trap.mdb"));
    plat::Database::create(trap)->executeScript(
        QStringLiteral("CREATE TABLE fig (idx INTEGER); CREATE VIEW v AS SELECT * FROM fig;"));
    // A valid database is still refused when it holds a view, and no handle is returned for it.
    EXPECT_FALSE(common::openDownloadedDatabase(trap).db);
    EXPECT_EQ(common::openDownloadedDatabase(trap).problem, QStringLiteral("数据库含有不应有的触发器或视图"));

    const QString page = appPath(QStringLiteral("page.mdb"));
    // This is the kind of error page a server may send in place of the file. Its content decides,
    // not its .mdb name.
    ASSERT_TRUE(writeAll(page, "<html>404</html>"));
    EXPECT_EQ(common::openDownloadedDatabase(page).problem, QStringLiteral("不是数据库文件"));

    // The header alone does not make a database.
    const QString broken = appPath(QStringLiteral("broken.mdb"));
    // SQLite's file header is the first 100 bytes. Keeping it and filling the rest with junk
    // passes a look at the header, so the refusal has to come from a deeper check.
    ASSERT_TRUE(writeAll(broken, readAll(good).left(100) + QByteArray(4000, '\x5a')));
    EXPECT_FALSE(common::openDownloadedDatabase(broken).db);
}

TEST_F(SharedHistoryTest, ASwapKeepsTheOldFileUntilTheNewOneHasItsName) {
    const QString target = appPath(QStringLiteral("u.mdb"));
    const QString backup = target + QStringLiteral(".bak");
    ASSERT_TRUE(writeAll(target, "old"));
    // SQLite finds a journal by the database's name plus -wal, so this one belongs to the old file
    // and has to move with it.
    ASSERT_TRUE(writeAll(target + QStringLiteral("-wal"), "old journal"));
    ASSERT_TRUE(writeAll(appPath(QStringLiteral("new.mdb")), "new"));
    ASSERT_TRUE(common::swapInDatabase(appPath(QStringLiteral("new.mdb")), target, backup));
    EXPECT_EQ(readAll(target), QByteArray("new"));
    EXPECT_EQ(readAll(backup), QByteArray("old"));
    EXPECT_EQ(readAll(backup + QStringLiteral("-wal")), QByteArray("old journal"));
    // Left behind, the old journal would sit beside the new database under the name SQLite looks
    // for.
    EXPECT_FALSE(QFile::exists(target + QStringLiteral("-wal")));

    // A new file that cannot take the name: the old one goes back.
    EXPECT_FALSE(common::swapInDatabase(appPath(QStringLiteral("missing.mdb")), target, backup));
    EXPECT_EQ(readAll(target), QByteArray("new"));
    // No room for the backup: nothing moves.
    ASSERT_TRUE(QFile::remove(backup));
    // A folder under the backup's name blocks the old file from being put there. The earlier
    // backup file had to be removed first to free the name.
    ASSERT_TRUE(QDir().mkpath(backup));
    ASSERT_TRUE(writeAll(appPath(QStringLiteral("newer.mdb")), "newer"));
    EXPECT_FALSE(common::swapInDatabase(appPath(QStringLiteral("newer.mdb")), target, backup));
    EXPECT_EQ(readAll(target), QByteArray("new"));
    // The new file keeps its own name after the refusal, so it is not lost.
    EXPECT_TRUE(QFile::exists(appPath(QStringLiteral("newer.mdb"))));

    // Chinese characters, digits and a plus sign are fine in an entry name. An empty name, either
    // kind of slash and a leading dot are not.
    EXPECT_TRUE(common::isEntryName(QStringLiteral("海南体育4+1")));
    for (const char* bad : {"", "../u/u", "a/b", "a\\b", ".hidden"})
        EXPECT_FALSE(common::isEntryName(QString::fromUtf8(bad))) << bad;
}
