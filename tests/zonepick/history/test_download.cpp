/*
 * Runs the text and database download commands against a local HTTP server and checks what reaches
 * the user's files, the open databases and the in-memory history. The fixture starts with three
 * draws, 2025001 to 2025003, stored in a user history database, with a second database open as the
 * working copy. A test sets a route on the server, queues the dialogs it expects with their
 * answers, runs the command, then compares the draw counts and files with that starting state.
 * Queued dialogs must stand in the order the command shows them, and before the call that shows
 * them. The database path goes from fetch to check to question to install, so the tests stop it at
 * different steps and look at what was left behind.
 */
#include "common/platform/apppaths.h"
#include "common/platform/db.h"
#include "tests/support/fake_monitor.h"
#include "tests/support/file_alone.h"
#include "tests/support/fixtures.h"
#include "tests/support/http_server.h"
#include "tests/support/shown_prompts.h"
#include "zonepick/history/download.h"
#include "zonepick/history/historytext.h"
#include "zonepick/history/import.h"
#include "zonepick/history/opendb.h"
#include "zonepick/history/update.h"
#include "zonepick/state/loaders.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTcpServer>

#include <gtest/gtest.h>

#include <memory>

using namespace common::history;
using namespace common::shell;
using namespace zonepick::history;
using namespace zonepick::state;

// GoogleTest finds PrintTo by argument-dependent lookup. QString lives in the global namespace, so
// this has to stay outside the unnamed namespace below or failed comparisons would not print the
// text readably.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// Routes are written decoded, the form QUrl::path() gives back, so the address test can compare
// them directly with what the URL builders return.
const QString kDbRoute = QStringLiteral("/download/lshm/中国体彩大乐透.mdb");
const QString kEntry = QStringLiteral("福建风采20选5");
const QString kTextRoute = QStringLiteral("/download/lshm/TXT/福建风采20选5历史开奖号码.Txt");
// Plain UTF-8 bytes rather than a QString, so that it can also stand in the const char* columns of
// the case tables; it goes through QString::fromUtf8 at the point of use.
const char* const kFailed = "操作失败，可能您的计算机未能连上internet";

// Gives consecutive issues with valid, ascending numbers. For i = 4 and firstIssue 2002001 the
// draw is 2002005 with front 5 14 19 24 29 and back 5 11. The last front number is 25 + i, so a
// front zone of 35 holds at most 11 draws; the back numbers cycle and stay at 11 or below.
std::vector<TextDraw> drawsFrom(std::int32_t firstIssue, int count) {
    std::vector<TextDraw> out;
    for (int i = 0; i < count; ++i)
        out.push_back({firstIssue + i, {1 + i, 10 + i, 15 + i, 20 + i, 25 + i, 1 + i % 5, 7 + i % 5}});
    return out;
}

// A file that cannot be opened reads as an empty array, the same as an empty file, so compare the
// result with bytes that are not empty or check its size first.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Gives a test its own server, state and pair of databases. The state is built anew for each test,
// so a test may install over or close the history without affecting the next.
class DownloadTest : public testing_support::AppFixture {
protected:
    // A failed ASSERT here makes GoogleTest skip the test body, so the tests may rely on a
    // listening server and on both databases being open.
    void SetUp() override {
        AppFixture::SetUp();
        ASSERT_TRUE(server.isListening());
        site = server.url(QString());
        s = std::make_unique<State>();
        // The zone sizes have to be in place before replaceHistory below stores draws for this
        // shape: 35 front numbers, 12 back numbers.
        s->shape.Bitnum = 35;
        s->shape.BitnumHou = 12;
        s->user.CurrentUser = QStringLiteral("u");
        ASSERT_TRUE(QDir().mkpath(appPath(QStringLiteral("u"))));
        s->user.UserDbPath = appPath(QStringLiteral("u/u.mdb"));
        // The files are made from the templates before they are opened, so both databases have
        // their tables when the first draws are written.
        ASSERT_TRUE(plat::copyTemplate(QStringLiteral("Lishihaoma.mdb"), s->user.UserDbPath));
        ASSERT_TRUE(plat::copyTemplate(QStringLiteral("filnum.mdb"), appPath(QStringLiteral("u/filnum.mdb"))));
        s->db.HistoryDb = plat::Database::open(s->user.UserDbPath);
        s->db.CombinationDb = plat::Database::open(appPath(QStringLiteral("u/filnum.mdb")));
        // The baseline of the whole suite: a row count of 3 later on means that the old history
        // survived.
        ASSERT_TRUE(replaceHistory(*s, *s->db.HistoryDb, drawsFrom(2025001, 3)));
    }
    // Drops the state, and the databases it holds open, while the base fixture is still set up.
    void TearDown() override {
        s.reset();
        AppFixture::TearDown();
    }

    // A history database as the service site would publish it.
    QString makeHistoryDb(const QString& name, const std::vector<TextDraw>& draws) {
        // The checks in here are EXPECT, because ASSERT can only be used in a function that
        // returns void.
        const QString path = appPath(name);
        EXPECT_TRUE(plat::copyTemplate(QStringLiteral("Lishihaoma.mdb"), path));
        auto db = plat::Database::open(path);
        // A separate state takes the draws, so building a file to publish leaves the fixture's own
        // history and databases alone. The connection closes on return, before a caller reads or
        // copies the file.
        State tmp;
        tmp.shape.Bitnum = 35;
        tmp.shape.BitnumHou = 12;
        EXPECT_TRUE(replaceHistory(tmp, *db, draws));
        return path;
    }

    // Counts through a connection of its own, so it shows what the file holds even after the
    // command has closed the state's handle.
    long long figRows(const QString& path) {
        auto db = plat::Database::open(path, plat::Database::Mode::ReadOnly);
        return db->rowCount(QStringLiteral("fig"));
    }

    TestHttpServer server;
    QUrl site;
    std::unique_ptr<State> s;
};

}  // namespace

// The addresses are compared both decoded and encoded: path() gives the Chinese text back, while
// toEncoded() must show its UTF-8 bytes, with 福建 as %E7%A6%8F%E5%BB%BA. The host is given without
// a scheme, and siteBase supplies http.
TEST_F(DownloadTest, AddressesNamesAndConfirmText) {
    EXPECT_EQ(zonepick::history::serviceSite(), QUrl(QStringLiteral("http://127.0.0.1")));
    const QUrl text = common::textDownloadUrl(siteBase(QStringLiteral("127.0.0.1:81")), kEntry);
    EXPECT_EQ(text.path(), QStringLiteral("/download/lshm/TXT/福建风采20选5历史开奖号码.Txt"));
    EXPECT_TRUE(text.toEncoded().startsWith("http://127.0.0.1:81/download/lshm/TXT/%E7%A6%8F%E5%BB%BA"));
    EXPECT_EQ(databaseDownloadUrl(site).path(), kDbRoute);
    // The two downloads go to different places: texts into a folder named for them directly under
    // the application path, the database into the folder of the user who asked for it.
    EXPECT_EQ(downloadedTextPath(kEntry), appPath(QStringLiteral("五星历史号码/福建风采20选5.Txt")));
    EXPECT_EQ(downloadedDatabasePath(appPath(QStringLiteral("u"))), appPath(QStringLiteral("u/中国体彩大乐透.mdb")));
    EXPECT_EQ(
        downloadConfirmText(2002001, 2004014),
        QStringLiteral("您下载的是：中国体彩大乐透历史号码 截至  2002001 至 2004014期，是否确认为当前历史号码？"));
}

// Runs the same fetch several times onto one path, so that what an earlier fetch left there
// matters to the later ones.
TEST_F(DownloadTest, TextDownloadReplacesTheEarlierTextWhole) {
    // The fetch the download command runs, into the text the command imports.
    auto download = [this](const QString& entry) {
        return common::fetchHistoryText(site, entry, downloadedTextPath(entry), 5000).ok;
    };
    // The first text is longer than the second on purpose: if the second were written over it
    // without truncation, the tail of these rows would still follow "short".
    server.setRoute(kTextRoute, "2025001 01 02 03 04 05 01 02 \r\n2025002 01 02 03 04 06 01 02 \r\n", "text/plain");
    ASSERT_TRUE(download(kEntry));
    server.setRoute(kTextRoute, "short\r\n", "text/plain");
    ASSERT_TRUE(download(kEntry));
    EXPECT_EQ(readAll(downloadedTextPath(kEntry)), QByteArray("short\r\n"));
    // A failure status saves nothing and keeps the earlier text.
    server.setRoute(kTextRoute, "<html>not found</html>", "text/html", 404);
    // The 404 comes with a body, so this also shows that the error page does not take the place of
    // the stored text.
    EXPECT_FALSE(download(kEntry));
    EXPECT_EQ(readAll(downloadedTextPath(kEntry)), QByteArray("short\r\n"));
    // An entry never leaves the text folder.
    EXPECT_FALSE(download(QStringLiteral("../u/u")));
    // No hit on that route means the entry was turned down before a request went out, rather than
    // after a reply came in.
    EXPECT_EQ(server.hits(QStringLiteral("/download/lshm/TXT/../u/u历史开奖号码.Txt")), 0);
}

// Runs the command four times on one state: list closed, import cancelled, import accepted, fetch
// failed. DrawCount goes 3, 3, 2, 2 along the way, so the order of the runs matters.
TEST_F(DownloadTest, TextDownloadCommandImportsTheDownloadedText) {
    server.setRoute(kTextRoute, "2026001 01 02 03 04 05 01 02 \r\n2026002 01 02 03 04 06 01 02 \r\n", "text/plain");
    // The chooser reads this variable by reference, so one lambda first reports a closed list
    // (nullopt) and, after the assignment below, an entry.
    std::optional<QString> choice;
    auto chooser = [&choice] { return choice; };

    // Closing the list without a choice ends the command without a fetch.
    prompts.expectMessage(plat::mb::OK, QStringLiteral("您将可以从我们网站直接下载"));
    EXPECT_FALSE(zonepick::history::runTextDownload(*s, *s->db.HistoryDb, chooser, site, 5000).changed);
    EXPECT_EQ(server.totalHits(), 0);

    choice = kEntry;
    prompts.expectMessage(plat::mb::OK, QStringLiteral("您将可以从我们网站直接下载"));
    // Cancel answers the question that follows a successful fetch. The text is then on disk, but
    // the history still has its three draws.
    prompts.expectMessage(plat::mb::Cancel, QStringLiteral("您已经成功下载所需要的历史号码文本文件"));
    EXPECT_FALSE(zonepick::history::runTextDownload(*s, *s->db.HistoryDb, chooser, site, 5000).changed);
    EXPECT_TRUE(QFile::exists(downloadedTextPath(kEntry)));
    EXPECT_EQ(s->history.DrawCount, 3);

    prompts.expectMessage(plat::mb::OK, QStringLiteral("您将可以从我们网站直接下载"));
    prompts.expectMessage(plat::mb::OK, QStringLiteral("您已经成功下载所需要的历史号码文本文件"));
    // The import replaces the history instead of adding to it: the two draws of the text are what
    // remains, not 3 + 2.
    prompts.expectMessage(plat::mb::OK, QStringLiteral("已读入2期历史号码(第2026001期至第2026002期)"));
    const ImportOutcome out = zonepick::history::runTextDownload(*s, *s->db.HistoryDb, chooser, site, 5000);
    EXPECT_TRUE(out.changed);
    EXPECT_EQ(s->history.DrawCount, 2);
    EXPECT_EQ(s->history.lastIssue(), 2026002);
    testing_support::expectWholeWithoutLog(s->db.HistoryDb->path());

    // The text of the last run is still on disk. With the route gone, changed must stay false, so
    // a failed fetch does not fall back to importing that older text.
    server.removeRoute(kTextRoute);
    prompts.expectMessage(plat::mb::OK, QStringLiteral("您将可以从我们网站直接下载"));
    prompts.expectMessage(plat::mb::OK, QString::fromUtf8(kFailed));
    EXPECT_FALSE(zonepick::history::runTextDownload(*s, *s->db.HistoryDb, chooser, site, 5000).changed);
    EXPECT_EQ(s->history.DrawCount, 2);
}

// Starts from one sound file and spoils a single aspect per case, so a refusal can be traced to
// that aspect through the text it must contain.
TEST_F(DownloadTest, DatabaseCheckRefusesWhatIsNoSoundHistory) {
    const QString good = makeHistoryDb(QStringLiteral("good.mdb"), drawsFrom(2002001, 4));
    // The check is given the zone sizes, and on success it also reports the first issue, the last
    // issue and the number of draws, which the confirm question needs.
    HistoryDbCheck c = checkHistoryDatabase(good, 35, 12);
    ASSERT_TRUE(c.ok) << c.problem.toStdString();
    EXPECT_EQ(c.firstIssue, 2002001);
    EXPECT_EQ(c.lastIssue, 2002004);
    EXPECT_EQ(c.draws, 4);
    // The same numbers do not fit a smaller game.
    EXPECT_FALSE(checkHistoryDatabase(good, 35, 9).ok);

    struct Case {
        const char* name;
        // May hold several statements: "no draws" empties three tables in one script, which is why
        // the cases run through executeScript.
        const char* sql;
        const char* problem;  // what the refusal names
    };
    // The values are chosen against draws 2002001 to 2002004. fig5 = 40 lies above 35. Draw 3 has
    // back numbers 3 and 9, so setting the first to 12 puts them out of order. An issue of 2001999
    // for draw 3 falls below 2002002, and 2002002 for draw 3 equals the one before it, which is
    // refused too: issues must rise strictly.
    const Case cases[] = {
        {"a table missing", "DROP TABLE YlqsHou", "缺少表 YlqsHou"},
        {"a number out of range", "UPDATE fig SET fig5 = 40 WHERE Idx = 2", "最早的是第2条记录"},
        {"numbers out of order", "UPDATE figHou SET fig1 = 12 WHERE Idx = 3", "最早的是第3条记录"},
        {"the zones disagree", "DELETE FROM figQuan WHERE Idx = 4", "期数不一致"},
        {"no draws", "DELETE FROM fig; DELETE FROM figHou; DELETE FROM figQuan", "表 fig 的记录不全"},
        {"a trigger", "CREATE TRIGGER t AFTER INSERT ON fig BEGIN DELETE FROM Gailv; END", "触发器"},
        {"frequency rows missing", "DELETE FROM Gailv WHERE Number > 30", "表 Gailv 的记录不全"},
        // A draw of no issue would be installed as one with none.
        {"an issue missing", "UPDATE fig SET fig0 = NULL WHERE Idx = 1", "第1条记录没有期号"},
        {"an issue that is no number", "UPDATE fig SET fig0 = 'x' WHERE Idx = 3", "第3条记录的期号“x”不是有效的期号"},
        // The rebuild at the start would take figHou's issue for one of 0.
        {"issue 0", "UPDATE fig SET fig0 = 0 WHERE Idx = 3", "第3条记录的期号“0”不是有效的期号"},
        {"a negative issue", "UPDATE fig SET fig0 = -2002002 WHERE Idx = 2", "第2条记录的期号“-2002002”不是有效的期号"},
        {"a fraction", "UPDATE fig SET fig0 = 2002002.5 WHERE Idx = 2", "第2条记录的期号“2002002.5”不是有效的期号"},
        {"issues that fall", "UPDATE fig SET fig0 = 2001999 WHERE Idx = 3",
         "第3条记录的期号2001999不大于前一条记录的期号2002002"},
        {"an issue given twice", "UPDATE fig SET fig0 = 2002002 WHERE Idx = 3",
         "第3条记录的期号2002002不大于前一条记录的期号2002002"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const QString path = appPath(QStringLiteral("case.mdb"));
        // QFile::copy does not overwrite an existing file, so the copy of the previous case has to
        // go first.
        QFile::remove(path);
        ASSERT_TRUE(QFile::copy(good, path));
        {
            // The inner block closes this connection before the check opens the same file.
            auto db = plat::Database::open(path);
            db->executeScript(QString::fromUtf8(k.sql));
        }
        c = checkHistoryDatabase(path, 35, 12);
        EXPECT_FALSE(c.ok);
        // The reason must name the spoiled record or table, so a case cannot pass because the file
        // was refused for something else.
        EXPECT_TRUE(c.problem.contains(QString::fromUtf8(k.problem))) << c.problem.toStdString();
    }

    // Not a database at all, and a database whose pages are damaged.
    const QString text = appPath(QStringLiteral("text.mdb"));
    QFile t(text);
    ASSERT_TRUE(t.open(QIODevice::WriteOnly));
    t.write("<html>404</html>");
    // Closing flushes the buffered bytes; until then the check could see an empty file.
    t.close();
    EXPECT_FALSE(checkHistoryDatabase(text, 35, 12).ok);
    const QString damaged = appPath(QStringLiteral("damaged.mdb"));
    QByteArray bytes = readAll(good);
    // Makes sure that the loop below has bytes to damage: it starts 100 bytes into the second
    // 4096-byte block and overwrites one byte in seven, leaving the first block, with the file
    // header, as it was.
    ASSERT_GT(bytes.size(), 8192);
    for (int i = 4096 + 100; i < bytes.size(); i += 7) bytes[i] = static_cast<char>(0xA5);
    QFile d(damaged);
    ASSERT_TRUE(d.open(QIODevice::WriteOnly));
    d.write(bytes);
    d.close();
    EXPECT_FALSE(checkHistoryDatabase(damaged, 35, 12).ok);
}

// What the download's check takes as an issue the rebuild at the start
// takes too, and what one refuses the other reads as no issue: the draw's
// issue then comes from figHou, or the draw is lost when no table has one.
TEST_F(DownloadTest, TheCheckAndTheRebuildReadAStoredIssueAlike) {
    // Draw 2 is the one altered in the cases below; its neighbours 2002001 and 2002003 stay sound.
    const QString good = makeHistoryDb(QStringLiteral("good.mdb"), drawsFrom(2002001, 4));
    struct Case {
        const char* value;
        // The verdict expected of the check. It is the same whether the value stands in fig alone
        // or in all three tables.
        bool issue;
    };
    // A number stored as text still counts as an issue, while zero, a negative, NULL, other text,
    // a fraction and a blob do not.
    const Case cases[] = {{"2002002", true}, {"'2002002'", true}, {"0", false},   {"-2002002", false},
                          {"NULL", false},   {"'x'", false},      {"2.5", false}, {"X'3230'", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        // The first round spoils fig alone, so figHou and figQuan can still supply the issue; the
        // second leaves no table with a good one.
        for (const bool everywhere : {false, true}) {
            const QString path = appPath(QStringLiteral("case.mdb"));
            QFile::remove(path);
            ASSERT_TRUE(QFile::copy(good, path));
            {
                auto db = plat::Database::open(path);
                for (const char* t : {"fig", "figHou", "figQuan"})
                    if (everywhere || QLatin1String(t) == QLatin1String("fig"))
                        db->execute(QStringLiteral("UPDATE %1 SET fig0 = %2 WHERE Idx = 2")
                                        .arg(QLatin1String(t), QLatin1String(c.value)));
            }
            // The check is stricter than the rebuild: a bad issue in fig alone is refused here,
            // though the rebuild below recovers that draw.
            EXPECT_EQ(checkHistoryDatabase(path, 35, 12).ok, c.issue);
            auto db = plat::Database::open(path, plat::Database::Mode::ReadOnly);
            const StoredDraws stored = recoverStoredDraws(*db, 35, 12);
            if (c.issue || !everywhere) {
                // Either the value was an issue, or figHou still had 2002002 for this row, so four
                // draws come back and the second keeps its issue.
                EXPECT_EQ(stored.lost, 0);
                ASSERT_EQ(stored.draws.size(), 4u);
                EXPECT_EQ(stored.draws[1].issue, 2002002);
            } else {
                // With no table holding an issue, draw 2 is dropped and counted as lost. The rest
                // close up, so index 1 now holds 2002003.
                EXPECT_EQ(stored.lost, 1);
                ASSERT_EQ(stored.draws.size(), 3u);
                EXPECT_EQ(stored.draws[1].issue, 2002003);
            }
        }
    }
}

// Runs the command twice on the same published file, first cancelled and then confirmed, and then
// reopens the history the way a caller has to.
TEST_F(DownloadTest, DatabaseDownloadReplacesTheHistoryAndKeepsABackup) {
    const QString published = makeHistoryDb(QStringLiteral("published.mdb"), drawsFrom(2002001, 5));
    server.setRoute(kDbRoute, readAll(published), "application/octet-stream");
    // The callback merely records that it was called. That HistoryDb is empty afterwards is
    // therefore the command's own doing.
    bool released = false;
    auto release = [&released] { released = true; };

    // Cancel at the question: nothing changes, the download stays in the user folder.
    prompts.expectMessage(plat::mb::Cancel, QStringLiteral("截至  2002001 至 2002005期"));
    EXPECT_FALSE(zonepick::history::runDatabaseDownload(*s, release, site, 5000));
    EXPECT_FALSE(released);
    ASSERT_TRUE(s->db.HistoryDb);
    // The handle is still open and still reads the three old draws, so cancelling comes before
    // anything is closed.
    EXPECT_EQ(s->db.HistoryDb->rowCount(QStringLiteral("fig")), 3);
    EXPECT_TRUE(QFile::exists(appPath(QStringLiteral("u/中国体彩大乐透.mdb"))));

    prompts.expectMessage(plat::mb::OK, QStringLiteral("截至  2002001 至 2002005期"));
    ASSERT_TRUE(zonepick::history::runDatabaseDownload(*s, release, site, 5000));
    EXPECT_TRUE(released);
    // After an install the old handle is closed and the loaded flags are cleared. A caller must
    // open the database and load the draws again before using the history, as the end of this test
    // does.
    EXPECT_FALSE(s->db.HistoryDb);
    EXPECT_FALSE(s->history.HistoryLoaded || s->history.HistoryLoadedHou || s->history.HistoryLoadedQuan);
    // On success the downloaded file no longer stays in the user folder, unlike after a cancel.
    EXPECT_FALSE(QFile::exists(appPath(QStringLiteral("u/中国体彩大乐透.mdb"))));
    EXPECT_EQ(figRows(s->user.UserDbPath), 5);
    const QString backup = predownloadBackupPath(s->user.UserDbPath);
    EXPECT_EQ(backup, appPath(QStringLiteral("u/u.mdb.predownload.bak")));
    // The backup holds the three draws from before the install, so the old history can still be
    // had from it.
    EXPECT_EQ(figRows(backup), 3);
    // The working copy of the draws follows the new history.
    EXPECT_EQ(s->db.CombinationDb->rowCount(QStringLiteral("fig")), 5);
    // The fifth generated draw has i = 4, so its second back number is 7 + 4 % 5 = 11. Checking a
    // value as well as the count shows that the rows were really replaced.
    EXPECT_EQ(s->db.CombinationDb->scalar(QStringLiteral("SELECT fig7 FROM fig WHERE idx = 5")).toInt(), 11);
    testing_support::expectWholeWithoutLog(s->user.UserDbPath);
    testing_support::expectWholeWithoutLog(s->db.CombinationDb->path());

    // The window opens it again and loads the new draws.
    s->db.HistoryDb = plat::Database::open(s->user.UserDbPath);
    // Starts from an empty history, so the count of 5 below comes from the load and not from what
    // memory held before.
    s->history = DrawHistory{};
    ASSERT_TRUE(loadFigInto(*s, *s->db.HistoryDb));
    EXPECT_EQ(s->history.DrawCount, 5);
    EXPECT_EQ(s->history.lastIssue(), 2002005);
}

// A download the check refuses is told by its reason, first; only a fetch
// that failed is told as one.
TEST_F(DownloadTest, AnInvalidDownloadKeepsTheOldHistory) {
    bool released = false;
    auto release = [&released] { released = true; };

    struct Case {
        const char* name;
        QByteArray body;
        int status;
        // The beginning of the message, tested with startsWith, so a reason buried behind the
        // connection text would fail.
        const char* opening;
    };
    const QString bad = makeHistoryDb(QStringLiteral("bad.mdb"), drawsFrom(2002001, 3));
    {
        auto db = plat::Database::open(bad);
        // Zero lies below the smallest number, so one draw is bad and the first such record is 1;
        // both figures appear in the expected text.
        db->execute(QStringLiteral("UPDATE fig SET fig1 = 0 WHERE Idx = 1"));
    }
    // Two of the bodies arrive with status 200, so it is the content check that refuses them. The
    // 404 ends at the fetch and gets the connection text instead.
    const Case cases[] = {
        {"a page instead of a database", "<html>busy</html>", 200,
         "下载的文件不是有效的历史号码数据库(不是数据库文件)。原有历史号码保持不变。\n"},
        {"a missing file", "<html>404</html>", 404, kFailed},
        {"a database with a bad draw", readAll(bad), 200,
         "下载的文件不是有效的历史号码数据库(有1期历史号码超出选号范围或者没有按照由小到大的顺序排列(最早的是第1条记录)"
         ")。原有历史号码保持不变。\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.setRoute(kDbRoute, c.body, "application/octet-stream", c.status);
        prompts.expectMessage(plat::mb::OK, QString::fromUtf8(c.opening));
        EXPECT_FALSE(zonepick::history::runDatabaseDownload(*s, release, site, 5000));
        EXPECT_TRUE(testing_support::lastMessage(prompts).startsWith(QString::fromUtf8(c.opening)))
            << testing_support::lastMessage(prompts).toStdString();
        // The refusal has to come before release is called; the open handle and the three rows
        // below depend on that order.
        EXPECT_FALSE(released);
        ASSERT_TRUE(s->db.HistoryDb);
        EXPECT_EQ(s->db.HistoryDb->rowCount(QStringLiteral("fig")), 3);
        // A refused file is removed, whereas one the user merely declined is kept. No backup
        // exists either, since the install did not begin.
        EXPECT_FALSE(QFile::exists(appPath(QStringLiteral("u/中国体彩大乐透.mdb"))));
        EXPECT_FALSE(QFile::exists(predownloadBackupPath(s->user.UserDbPath)));
    }
    // Closes the handle and counts once more from the file, so the result does not rest on the
    // connection that was open throughout.
    s->db.HistoryDb.reset();
    EXPECT_EQ(figRows(s->user.UserDbPath), 3);
}

// Calls the install step directly, without the command's own check in front of it. The install has
// to check the file itself, and before it calls release or closes the history.
TEST_F(DownloadTest, InstallRefusesAnUncheckedFileBeforeClosingAnything) {
    const QString junk = appPath(QStringLiteral("u/中国体彩大乐透.mdb"));
    QFile f(junk);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Writes 15 bytes: the opening words of a database header, without the closing zero byte and
    // without pages. The name and first bytes look right, the content is not usable.
    f.write("SQLite format 3");
    f.close();
    bool released = false;
    EXPECT_FALSE(installHistoryDatabase(*s, junk, [&released] { released = true; }));
    EXPECT_FALSE(released);
    EXPECT_TRUE(s->db.HistoryDb);
    EXPECT_EQ(s->db.HistoryDb->rowCount(QStringLiteral("fig")), 3);
}

// Sends both commands through the same failures. The general text comes with a specific reason in
// the same message, and nothing may be stored.
TEST_F(DownloadTest, FailuresSayWhatWentWrongAndWhatToDo) {
    const QByteArray text = "2026001 01 02 03 04 05 01 02 \r\n";
    struct Case {
        const char* what;
        // False sends the request to an address that takes no connections, so the status column
        // plays no part in that case.
        bool reachable;
        int status;
        const char* told;
    };
    const Case cases[] = {
        {"the site refuses connections", false, 200, "无法连接网站。请检查网络连接和网站地址的设置"},
        {"the file is missing", true, 404, "网站上没有找到该页面或文件(404)"},
        {"the site is failing", true, 503, "网站拒绝了请求(503)"},
    };
    auto release = [] {};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QUrl from = c.reachable ? site : unreachableSite();
        // The route carries a draw that could be imported, so a missing text file afterwards is
        // due to the failure and not to an empty reply.
        server.setRoute(kTextRoute, text, "text/plain", c.status);
        server.setRoute(kDbRoute, "SQLite", "application/octet-stream", c.status);

        prompts.expectMessage(plat::mb::OK, QStringLiteral("您将可以从我们网站直接下载"));
        prompts.expectMessage(plat::mb::OK, QString::fromUtf8(kFailed));
        EXPECT_FALSE(zonepick::history::runTextDownload(
                         *s, *s->db.HistoryDb, [] { return std::optional<QString>(kEntry); }, from, 5000)
                         .changed);
        QString told = testing_support::lastMessage(prompts);
        EXPECT_TRUE(told.contains(QString::fromUtf8(c.told))) << told.toStdString();
        EXPECT_FALSE(QFile::exists(downloadedTextPath(kEntry)));

        prompts.expectMessage(plat::mb::OK, QString::fromUtf8(kFailed));
        EXPECT_FALSE(zonepick::history::runDatabaseDownload(*s, release, from, 5000));
        told = testing_support::lastMessage(prompts);
        EXPECT_TRUE(told.contains(QString::fromUtf8(c.told))) << told.toStdString();
        EXPECT_FALSE(QFile::exists(appPath(QStringLiteral("u/中国体彩大乐透.mdb"))));
        ASSERT_TRUE(s->db.HistoryDb);
        EXPECT_EQ(s->db.HistoryDb->rowCount(QStringLiteral("fig")), 3);
    }

    // Nowhere to put the download: a folder stands where the file should go.
    ASSERT_TRUE(QDir().mkpath(appPath(QStringLiteral("u/中国体彩大乐透.mdb"))));
    // This fetch succeeds and fails at saving. The body would not pass the check either, so the
    // expected message also shows that saving comes first.
    server.setRoute(kDbRoute, "SQLite", "application/octet-stream");
    prompts.expectMessage(plat::mb::OK, QStringLiteral("下载的文件无法保存"));
    EXPECT_FALSE(zonepick::history::runDatabaseDownload(*s, release, site, 5000));
    EXPECT_TRUE(testing_support::lastMessage(prompts).contains(QStringLiteral("请检查磁盘空间和文件夹的权限")));
    EXPECT_EQ(s->db.HistoryDb->rowCount(QStringLiteral("fig")), 3);
}

// The replies are held back 5 seconds and the commands allow 20, so a return within 4 seconds can
// only be due to the cancel.
TEST_F(DownloadTest, CancelledDownloadsChangeNothing) {
    const QString published = makeHistoryDb(QStringLiteral("published.mdb"), drawsFrom(2002001, 5));
    server.setRoute(kDbRoute, readAll(published), "application/octet-stream");
    server.setDelay(kDbRoute, 5000);
    server.setRoute(kTextRoute, "2026001 01 02 03 04 05 01 02 \r\n", "text/plain");
    server.setDelay(kTextRoute, 5000);
    bool released = false;

    testing_support::FakeMonitor monitor;
    // Cancels while the command is still waiting for the reply, which is the moment a user would
    // do it.
    monitor.cancelAtPoll = 3;
    prompts.expectMessage(plat::mb::OK, QStringLiteral("下载已取消，原有历史号码保持不变"));
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(zonepick::history::runDatabaseDownload(
        *s, [&released] { released = true; }, site, 20000, &monitor));
    EXPECT_LT(clock.elapsed(), 4000);
    // One stage was announced and the progress display is down again when the command returns, on
    // the cancel path too.
    EXPECT_EQ(monitor.stages.size(), 1);
    EXPECT_FALSE(monitor.showing);
    EXPECT_FALSE(released);
    ASSERT_TRUE(s->db.HistoryDb);
    EXPECT_EQ(s->db.HistoryDb->rowCount(QStringLiteral("fig")), 3);
    EXPECT_FALSE(QFile::exists(appPath(QStringLiteral("u/中国体彩大乐透.mdb"))));

    // A fresh monitor, so what the first one recorded does not mix with this run.
    testing_support::FakeMonitor again;
    again.cancelAtPoll = 2;
    prompts.expectMessage(plat::mb::OK, QStringLiteral("您将可以从我们网站直接下载"));
    prompts.expectMessage(plat::mb::OK, QStringLiteral("下载已取消"));
    EXPECT_FALSE(zonepick::history::runTextDownload(
                     *s, *s->db.HistoryDb, [] { return std::optional<QString>(kEntry); }, site, 20000, &again)
                     .changed);
    // A cancelled text fetch leaves no file behind, so no partial text is there to be imported
    // later.
    EXPECT_FALSE(QFile::exists(downloadedTextPath(kEntry)));
    EXPECT_EQ(s->history.DrawCount, 3);
}

TEST_F(DownloadTest, AnUnreadableDownloadIsToldInChinese) {
    // A file with the database header whose pages are junk: the engine's
    // words come after the explanation, never alone.
    QByteArray junk("SQLite format 3\0", 16);
    // The header above is built with an explicit length of 16 because it ends in a zero byte,
    // which a plain C string conversion would drop. These 8192 bytes make the file long enough to
    // hold pages, none of them readable.
    junk += QByteArray(8192, char(0x5A));
    server.setRoute(kDbRoute, junk, "application/octet-stream");
    // The reason differs from the one for an HTML page: with the right header the file passes as a
    // database and then fails on reading.
    const QString opening =
        QStringLiteral("下载的文件不是有效的历史号码数据库(无法读取数据库)。原有历史号码保持不变。");
    prompts.expectMessage(plat::mb::OK, opening);
    EXPECT_FALSE(zonepick::history::runDatabaseDownload(
        *s, [] {}, site, 5000));
    const QString told = testing_support::lastMessage(prompts);
    EXPECT_TRUE(told.startsWith(opening)) << told.toStdString();
    // The engine's own words follow after a blank line and a label, so the explanation stands
    // first and the detail remains available.
    EXPECT_TRUE(told.contains(QStringLiteral("\n\n详细信息：")));
    EXPECT_EQ(s->db.HistoryDb->rowCount(QStringLiteral("fig")), 3);
}
