/*
 * Runs digitpick's text and database downloads against a local HTTP server, with scripted answers
 * to the prompts and a user whose history starts with two draws. A text download is saved and then
 * offered for import, while a database download is checked, confirmed and swapped in for the
 * user's history file. Both get the game from a chooser, but the database path first offers the
 * one remembered in the settings. A database download that returns true has closed the history, so
 * a test must call reopen() before it reads the draws again.
 */
#include "common/platform/settings.h"
#include "common/platform/textio.h"
#include "digitpick/history/download.h"
#include "digitpick/history/import.h"
#include "digitpick/history/parabatch.h"
#include "digitpick/state/loaders.h"
#include "tests/digitpick/history/history_fixture.h"
#include "tests/support/digit_history_db.h"
#include "tests/support/file_alone.h"
#include "tests/support/http_server.h"
#include "tests/support/shown_prompts.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace digitpick::history;
using namespace digitpick::state;
using testing_support::differenceFromReckoning;
using testing_support::drawsOf;
using testing_support::realDraws;

namespace {

// Must be the entry of downloadEntries() at kGameIndex: the name makes the route of the named
// file, the index that of the numbered one, Sz30.mdb. DownloadNames checks that the two agree.
const QString kGame = QStringLiteral("体育全国联网排列5");
const int kGameIndex = 30;

// A file that can't be opened reads as empty, so a missing download shows as a failed comparison
// with the expected bytes.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Adds a site and a scripted game list to the user's databases. The members below are the knobs: a
// test sets routes on `server`, changes `choice` or `site`, and reads `listShown` afterwards.
class DownloadTest : public testing_support::DigitHistoryTest {
protected:
    void SetUp() override {
        DigitHistoryTest::SetUp();
        ASSERT_TRUE(server.isListening());
        site = server.url(QString());
        // These two draws are the "old history" of the tests: where a download must change
        // nothing, they look for 2 rows or for the last issue 2026002.
        ASSERT_TRUE(replaceHistory(*s, history(), drawsOf({"2026001 12345", "2026002 54321"})));
    }

    // Stands in for the list of games. It reads `choice` when called, not when made, so a test may
    // change the choice between downloads; an empty one means the user left the list without
    // choosing.
    GameChooser chooser() {
        return [this]() -> std::optional<GameChoice> {
            ++listShown;
            return choice;
        };
    }

    // A history database as the site would publish it, its bytes.
    QByteArray siteDatabase(const std::vector<TextDraw>& draws, const QString& extraSql = {}) {
        // The counter gives each built database a name of its own, site/1.mdb, site/2.mdb and so
        // on, so several can be made in one test without one overwriting another.
        const QString path = appPath(QStringLiteral("site/%1.mdb").arg(++made));
        EXPECT_TRUE(buildHistoryDatabase(path, s->shape, draws));
        // The temporary handle is gone at the end of this statement, before the bytes are read:
        // changes still in a log beside the file would be missing from what the server sends.
        if (!extraSql.isEmpty()) plat::Database::open(path)->executeScript(extraSql);
        return readAll(path);
    }

    // Kept in readable characters, the form in which server.targets() is compared, although the
    // address is percent-encoded when sent.
    QString dbRoute(const QString& game) const {
        return QStringLiteral("/download/lshm/") + game + QStringLiteral(".mdb");
    }

    // True means that the history was closed for the swap and has to be reopened, even if the swap
    // then failed. After false the tests expect the old history to be still open.
    bool download() { return runDatabaseDownload(*s, chooser(), {}, site, 5000); }

    // The window's part after a download closed the history: open it again.
    void reopen() {
        // Fails if the download left the history open. A failed ASSERT in here ends this helper
        // alone; the calling test goes on.
        ASSERT_FALSE(s->db.HistoryDb);
        s->db.HistoryDb = plat::Database::open(s->user.UserDbPath);
        // Memory still describes the earlier draws until this reads the new file, so DrawCount and
        // OlderRows are worth checking only after it.
        ASSERT_TRUE(loadFigInto(*s, history()));
    }

    // The default "none" tells a setting never saved from one saved empty.
    QString setting(const char* key) {
        return plat::GetSetting(QStringLiteral("DRu"), QStringLiteral("Initial"), QLatin1String(key),
                                QStringLiteral("none"));
    }

    TestHttpServer server;
    QUrl site;
    std::optional<GameChoice> choice = GameChoice{kGame, kGameIndex};
    int listShown = 0;
    int made = 0;
};

}  // namespace

TEST(DownloadNames, ListAddressesAndFiles) {
    // The numbered files count from 0 like this list: with 40 entries the last is index 39,
    // fetched as Sz39.mdb.
    ASSERT_EQ(downloadEntries().size(), 40);
    EXPECT_EQ(downloadEntries().front(), QStringLiteral("安徽风采数字5"));
    EXPECT_EQ(downloadEntries()[30], kGame);
    EXPECT_EQ(downloadEntries().back(), QStringLiteral("中国福利彩票3D"));
    const QUrl site(QStringLiteral("http://127.0.0.1:81"));
    // path() gives the decoded name; the check after it looks at the bytes sent, where the first
    // character of the game's name becomes %E4%BD%93, its UTF-8 form.
    EXPECT_EQ(common::textDownloadUrl(site, kGame).path(),
              QStringLiteral("/download/lshm/TXT/体育全国联网排列5历史开奖号码.Txt"));
    EXPECT_TRUE(
        common::textDownloadUrl(site, kGame).toEncoded().startsWith("http://127.0.0.1:81/download/lshm/TXT/%E4%BD%93"));
    // The plus sign in a game's name has to stay a plus sign in the path and not turn into a
    // space.
    EXPECT_EQ(databaseDownloadUrl(site, QStringLiteral("海南体育4+1")).path(),
              QStringLiteral("/download/lshm/海南体育4+1.mdb"));
    EXPECT_EQ(fallbackDatabaseUrl(site, 39).toString(), QStringLiteral("http://127.0.0.1:81/download/lshm/Sz39.mdb"));
    EXPECT_EQ(downloadConfirmText(kGame, 2004001, 2026246),
              QStringLiteral("您下载的是：体育全国联网排列5 2004001 至 2026246期，是否确认为当前历史号码？"));
    // A download never lands under the user's own file name, whatever the user is called.
    EXPECT_EQ(downloadedDatabasePath(QStringLiteral("/p/x"), QStringLiteral("x")),
              QStringLiteral("/p/x/download/x.mdb"));
}

TEST_F(DownloadTest, TheTextDownloadReplacesTheEarlierTextAndOffersItsImport) {
    const QString route = QStringLiteral("/download/lshm/TXT/") + kGame + QStringLiteral("历史开奖号码.Txt");
    server.setRoute(route, "2026010 11111\r\n2026011 22222\r\n2026012 33333\r\n", "text/plain");

    // No choice in the list: nothing is fetched.
    choice.reset();
    // The expected text is a part of the message, and the first argument is the button the user
    // presses. This one names data files, which tells the text download's opening message from the
    // database download's.
    prompts.expectMessage(plat::mb::OK, QStringLiteral("您将可以从我们网站直接下载最新的全国各地历史号码数据文件"));
    EXPECT_FALSE(runTextDownload(*s, history(), working(), chooser(), site, 5000).changed);
    EXPECT_EQ(server.totalHits(), 0);

    choice = GameChoice{kGame, kGameIndex};
    prompts.expectMessage(plat::mb::OK, QStringLiteral("您将可以从我们网站直接下载"));
    // Cancel declines the import, not the download: the text stays on disk while the history keeps
    // its two draws, so `changed` is false.
    prompts.expectMessage(plat::mb::Cancel, QStringLiteral("您已经成功下载所需要的历史号码文本文件"));
    EXPECT_FALSE(runTextDownload(*s, history(), working(), chooser(), site, 5000).changed);
    EXPECT_EQ(readAll(downloadedTextPath(kGame)), QByteArray("2026010 11111\r\n2026011 22222\r\n2026012 33333\r\n"));
    EXPECT_EQ(s->history.DrawCount, 2);

    // A failed fetch keeps the earlier text whole.
    server.setRoute(route, "<html>gone</html>", "text/html", 404);
    prompts.expectMessage(plat::mb::OK, QStringLiteral("您将可以从我们网站直接下载"));
    prompts.expectMessage(plat::mb::OK, QString::fromUtf8("操作失败，可能您的计算机未能连上internet"));
    EXPECT_FALSE(runTextDownload(*s, history(), working(), chooser(), site, 5000).changed);
    // Three lines of 13 characters and a line end of 2 make 45 bytes: the error page has neither
    // replaced the text nor cut it short.
    EXPECT_EQ(readAll(downloadedTextPath(kGame)).size(), 45);

    server.setRoute(route, "2026020 99999\r\n2026021 88888\r\n", "text/plain");
    prompts.expectMessage(plat::mb::OK, QStringLiteral("您将可以从我们网站直接下载"));
    prompts.expectMessage(plat::mb::OK, QStringLiteral("您已经成功下载"));
    prompts.expectMessage(plat::mb::OK, QStringLiteral("已读入2期历史号码(第2026020期至第2026021期)"));
    EXPECT_TRUE(runTextDownload(*s, history(), working(), chooser(), site, 5000).changed);
    // The import replaces and doesn't append: with the two older draws kept, fig would hold 4 rows
    // and the comparison would report it.
    EXPECT_EQ(differenceFromReckoning(history(), drawsOf({"2026020 99999", "2026021 88888"}), s->shape), QString());
    testing_support::expectWholeWithoutLog(history().path());
    testing_support::expectWholeWithoutLog(working()->path());
}

// No route is set, so the named and the numbered file both fail. The choice has to be saved all
// the same, for the next download to offer it.
TEST_F(DownloadTest, TheFirstDatabaseDownloadRemembersTheGameEvenWhenItFails) {
    prompts.expectMessage(plat::mb::OK, QStringLiteral("您将可以从我们网站直接下载最新的全国各地历史号码，"));
    prompts.expectMessage(plat::mb::OK, QString::fromUtf8("操作失败，可能您的计算机未能连上internet"));
    EXPECT_FALSE(download());
    EXPECT_EQ(listShown, 1);
    EXPECT_EQ(setting("SelectHst"), kGame);
    EXPECT_EQ(setting("Selectint"), QStringLiteral("30"));
    // The name and then the numbered file were asked for, once each.
    EXPECT_EQ(server.targets(), (QStringList{dbRoute(kGame), QStringLiteral("/download/lshm/Sz30.mdb")}));
    // Both failing: the history is as it was and still open.
    ASSERT_TRUE(s->db.HistoryDb);
    EXPECT_EQ(history().rowCount(QStringLiteral("fig")), 2);
}

// A site that cannot be reached is asked once, and told once: not for the
// named file and again for the numbered one.
TEST_F(DownloadTest, AnUnreachableSiteIsToldOnce) {
    // Unlike a 404, where the site answers and the numbered file is worth a try, a refused
    // connection would fail the same way twice. Each phrase counted below would then stand twice
    // in the message.
    site = unreachableSite();
    prompts.expectMessage(plat::mb::OK, QStringLiteral("您将可以从我们网站直接下载最新的全国各地历史号码，"));
    prompts.expectMessage(plat::mb::OK, QString::fromUtf8("操作失败，可能您的计算机未能连上internet"));
    EXPECT_FALSE(download());
    const QString told = testing_support::lastMessage(prompts);
    EXPECT_EQ(told.count(QStringLiteral("无法连接网站")), 1) << told.toStdString();
    EXPECT_EQ(told.count(QStringLiteral("详细信息")), 1) << told.toStdString();
    EXPECT_EQ(told.count(QStringLiteral("Connection refused")), 1) << told.toStdString();
    ASSERT_TRUE(s->db.HistoryDb);
    EXPECT_EQ(history().rowCount(QStringLiteral("fig")), 2);
}

TEST_F(DownloadTest, AConfirmedDownloadReplacesTheHistoryKeepingABackup) {
    // 500 draws fit within the 4096 a history shows, so the question has no part about older
    // draws. Five digits add up to 45 at most, so a Sumnum of 99 taken over from the site would
    // differ from the reckoning, as would the emptied Ylqs.
    const auto draws = realDraws(5, 500);
    // The site's parameters are not taken: they are computed again here.
    server.setRoute(dbRoute(kGame),
                    siteDatabase(draws, QStringLiteral("UPDATE fig SET Sumnum = 99; DELETE FROM Ylqs;")),
                    "application/octet-stream");
    prompts.expectMessage(plat::mb::OK, QStringLiteral("您将可以从我们网站直接下载最新的全国各地历史号码，"));
    prompts.expectMessage(plat::mb::OK,
                          QStringLiteral("您下载的是：体育全国联网排列5 %1 至 2026246期").arg(draws.front().issue));
    ASSERT_TRUE(download());
    // Checked while the history is closed, before reopen() opens the same file again.
    testing_support::expectWholeWithoutLog(s->user.UserDbPath);
    reopen();
    EXPECT_EQ(differenceFromReckoning(history(), draws, s->shape), QString());
    EXPECT_EQ(s->history.DrawCount, 500);
    // The old history is kept beside it; the download itself is gone.
    auto backup = plat::Database::open(predownloadBackupPath(s->user.UserDbPath), plat::Database::Mode::ReadOnly);
    EXPECT_EQ(backup->rowCount(QStringLiteral("fig")), 2);
    EXPECT_TRUE(QDir(appPath(QStringLiteral("u/download"))).entryList(QDir::Files).isEmpty());
}

// Databases of more draws than a history shows: the site's of the whole real
// history (issues and digits), then the program's own long table of 5000
// draws. Every draw is stored, the newest 4096 are the history with the
// figures a whole import of them gives, the older ones stay before them,
// unread; the question says so and counts every stored draw it replaces.
TEST_F(DownloadTest, ADatabaseOfMoreDrawsThanTheHistoryShowsIsStoredWhole) {
    const QString whole = appPath(QStringLiteral("whole.mdb"));
    ASSERT_TRUE(plat::copyTemplate(QStringLiteral("Lishihaoma.mdb"), whole));
    testing_support::storeDigitDraws(whole, testing_support::realDigitHistory());
    struct Case {
        const char* what;
        std::vector<TextDraw> draws;
        QByteArray file;
        const char* replaced;
    };
    const std::vector<TextDraw> own(realDraws(5, 5000));
    // The order matters: each case names what it replaces, first the 2 draws of SetUp, then the
    // 7721 stored by the first case, of which 4096 were shown and 3625 older.
    const Case cases[] = {
        {"the whole real history", realDraws(5), readAll(whole), "现有的全部2期历史号码"},
        {"the program's own long table", own, siteDatabase(own),
         "现有的全部7721期历史号码(显示的4096期和更早的3625期)"},
    };
    // The texts above spell out 7721 and 3625, so they have to change together with the real
    // history.
    ASSERT_EQ(cases[0].draws.size(), 7721u);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<TextDraw>& all = c.draws;
        // The index of the first draw shown: 7721 - 4096 = 3625 in the first case, 5000 - 4096 =
        // 904 in the second. The draw before it is the last of the older ones.
        const std::size_t older = all.size() - cap::MaxDraws;
        server.setRoute(dbRoute(kGame), c.file, "application/octet-stream");
        // Forgets the game remembered by the case before; otherwise the second download would
        // first ask about that game, a message not expected here.
        plat::DeleteSetting(QStringLiteral("DRu"));
        prompts.expectMessage(plat::mb::OK, QStringLiteral("您将可以从我们网站直接下载"));
        // Each arg() fills the lowest marker left, so the values follow %1 to %7 and not the order
        // in which the text uses them.
        const QString question = QStringLiteral(
                                     "您下载的是：体育全国联网排列5 %1 至 %2期，是否确认为当前历史号码？\n"
                                     "下载的%5期历史号码全部保存：最新的4096期(第%3期至第%2期)作为历史号码显示和统计，"
                                     "更早的%6期(第%1期至第%4期)保存在历史号码数据库中，不显示，也不统计。\n"
                                     "确认后将替换%7。")
                                     .arg(all.front().issue)
                                     .arg(all.back().issue)
                                     .arg(all[older].issue)
                                     .arg(all[older - 1].issue)
                                     .arg(all.size())
                                     .arg(older)
                                     .arg(QString::fromUtf8(c.replaced));
        prompts.expectMessage(plat::mb::OK, question);
        ASSERT_TRUE(download());
        // The expectation above is met by a part of the message; this holds the whole of it, so
        // nothing may follow the question.
        EXPECT_EQ(prompts.messages().last(), question);
        reopen();
        EXPECT_EQ(s->history.DrawCount, cap::MaxDraws);
        EXPECT_EQ(s->history.OlderRows, static_cast<int>(older));
        const std::vector<TextDraw> shown(all.begin() + static_cast<std::ptrdiff_t>(older), all.end());
        // The reckoning starts its omission counts from zero at the first shown draw, as if the
        // older ones didn't exist, but numbers the rows after them: the first shown row has idx
        // 3626, then 905.
        EXPECT_EQ(differenceFromReckoning(history(), shown, s->shape, older), QString());
        const auto rows = testing_support::tableRows(history(), QStringLiteral("fig"));
        ASSERT_EQ(rows.size(), all.size());
        // The comparison above skips the older rows, so their issues and digits are checked here,
        // in order.
        for (std::size_t k = 0; k < older; ++k) {
            ASSERT_EQ(rows[k].at(QStringLiteral("fig0")), all[k].issue) << k;
            for (int p = 1; p <= 5; ++p)
                ASSERT_EQ(rows[k].at(QStringLiteral("fig%1").arg(p)), all[k].digits[static_cast<std::size_t>(p)]) << k;
        }
    }
}

TEST_F(DownloadTest, TheRememberedGameIsOfferedAndTheNumberedFileServesWhenTheNamedOneFails) {
    // Name and index are saved together, as the program leaves them: the name is offered and asked
    // for first, the index finds Sz39.mdb once the name gives a 404.
    plat::SaveSetting(QStringLiteral("DRu"), QStringLiteral("Initial"), QStringLiteral("SelectHst"),
                      QStringLiteral("中国福利彩票3D"));
    plat::SaveSetting(QStringLiteral("DRu"), QStringLiteral("Initial"), QStringLiteral("Selectint"),
                      QStringLiteral("39"));
    server.setRoute(dbRoute(QStringLiteral("中国福利彩票3D")), "<html>not here</html>", "text/html", 404);
    server.setRoute(QStringLiteral("/download/lshm/Sz39.mdb"),
                    siteDatabase(drawsOf({"2026001 11111", "2026002 22222", "2026003 33333"})));
    prompts.expectMessage(plat::mb::OK, QStringLiteral("您将可以从我们网站直接下载"));
    prompts.expectMessage(plat::mb::OK, QStringLiteral("您将更新的历史号码文件：中国福利彩票3D"));
    prompts.expectMessage(plat::mb::OK, QStringLiteral("您下载的是：中国福利彩票3D 2026001 至 2026003期"));
    ASSERT_TRUE(download());
    EXPECT_EQ(listShown, 0);
    reopen();
    EXPECT_EQ(s->history.DrawCount, 3);

    // Cancel at the remembered game: the list, and the new choice is remembered.
    prompts.expectMessage(plat::mb::OK, QStringLiteral("您将可以从我们网站直接下载"));
    prompts.expectMessage(plat::mb::Cancel, QStringLiteral("您将更新的历史号码文件：中国福利彩票3D"));
    // Neither file of the newly chosen game has a route here, so the fetch fails after the choice
    // was made.
    prompts.expectMessage(plat::mb::OK, QString::fromUtf8("操作失败"));
    EXPECT_FALSE(download());
    EXPECT_EQ(listShown, 1);
    EXPECT_EQ(setting("SelectHst"), kGame);
    EXPECT_EQ(setting("Selectint"), QStringLiteral("30"));
}

// A file refused for what it holds is told by its reason, first; the
// numbered file is not asked for, as it would serve the same game.
TEST_F(DownloadTest, RefusedDownloadsChangeNothing) {
    // Compared whole after each refusal. tableRows turns NULL into NAN, which doesn't equal
    // itself, so the comparison can hold only while no column of these rows is NULL.
    const auto before = testing_support::tableRows(history(), QStringLiteral("fig"));
    struct Case {
        const char* what;
        QByteArray body;
        QString problem;
    };
    // Each body has one defect and the part of the message that must name it. For the row limit,
    // the recursion adds k = 2 up to the limit + 1 to the one draw already there, so the file
    // holds exactly one draw too many.
    const Case cases[] = {
        {"an error page", "<html>busy</html>", QStringLiteral("不是数据库文件")},
        {"a database that would run code",
         siteDatabase(drawsOf({"2026001 11111"}),
                      QStringLiteral("CREATE TRIGGER t AFTER INSERT ON fig BEGIN SELECT 1; END;")),
         QStringLiteral("触发器")},
        // Counted before a row is read.
        {"more draws than a download may hold",
         siteDatabase(drawsOf({"2026001 11111"}),
                      QStringLiteral("INSERT INTO fig (idx, fig0, fig1, fig2, fig3, fig4, fig5) "
                                     "WITH RECURSIVE n(k) AS (SELECT 2 UNION ALL SELECT k + 1 FROM n WHERE k < %1) "
                                     "SELECT k, 2026000 + k, 1, 2, 3, 4, 5 FROM n;")
                          .arg(kMaxDownloadedDraws + 1)),
         QStringLiteral("有%1期历史号码，超过了下载的历史号码数据库最多能有的%2期")
             .arg(kMaxDownloadedDraws + 1)
             .arg(kMaxDownloadedDraws)},
        {"digits that are no digits",
         siteDatabase(drawsOf({"2026001 11111"}), QStringLiteral("UPDATE fig SET fig3 = 12;")),
         QStringLiteral("不是0~9的5位数字")},
        {"an empty history", siteDatabase(drawsOf({"2026001 11111"}), QStringLiteral("DELETE FROM fig;")),
         QStringLiteral("没有历史号码")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        server.setRoute(dbRoute(kGame), c.body, "application/octet-stream");
        // The numbered file would be served too, so that a wrong second request would succeed and
        // show up in server.targets().
        server.setRoute(QStringLiteral("/download/lshm/Sz30.mdb"), c.body, "application/octet-stream");
        plat::DeleteSetting(QStringLiteral("DRu"));
        server.resetCounts();
        prompts.expectMessage(plat::mb::OK, QStringLiteral("您将可以从我们网站直接下载"));
        prompts.expectMessage(plat::mb::OK, c.problem);
        EXPECT_FALSE(download());
        const QString told = testing_support::lastMessage(prompts);
        EXPECT_TRUE(told.startsWith(QStringLiteral("下载的文件不是有效的历史号码数据库("))) << told.toStdString();
        EXPECT_FALSE(told.contains(QStringLiteral("internet"))) << told.toStdString();
        EXPECT_EQ(server.targets(), QStringList{dbRoute(kGame)});
        ASSERT_TRUE(s->db.HistoryDb);
        EXPECT_EQ(testing_support::tableRows(history(), QStringLiteral("fig")), before);
        EXPECT_TRUE(QDir(appPath(QStringLiteral("u/download"))).entryList(QDir::Files).isEmpty());
    }

    // Cancel at the range question: nothing changed; the download stays where it landed.
    server.setRoute(dbRoute(kGame), siteDatabase(drawsOf({"2026005 11111"})), "application/octet-stream");
    prompts.expectMessage(plat::mb::OK, QStringLiteral("您将可以从我们网站直接下载"));
    // The last case of the loop saved its game before it was refused, so this download offers that
    // game instead of the list.
    prompts.expectMessage(plat::mb::OK, QStringLiteral("您将更新的历史号码文件"));
    prompts.expectMessage(plat::mb::Cancel, QStringLiteral("您下载的是"));
    EXPECT_FALSE(download());
    ASSERT_TRUE(s->db.HistoryDb);
    EXPECT_EQ(testing_support::tableRows(history(), QStringLiteral("fig")), before);
    EXPECT_EQ(QDir(appPath(QStringLiteral("u/download"))).entryList(QDir::Files),
              QStringList{kGame + QStringLiteral(".mdb")});
}

// The failure comes after the user's confirmation, at the swap itself, so the old file has to
// survive a download that was already accepted.
TEST_F(DownloadTest, ASwapThatCannotKeepABackupLeavesTheOldHistoryInPlace) {
    server.setRoute(dbRoute(kGame), siteDatabase(drawsOf({"2026005 11111"})), "application/octet-stream");
    // The backup's name is taken by a folder: the old history cannot move aside.
    ASSERT_TRUE(QDir().mkpath(predownloadBackupPath(s->user.UserDbPath)));
    prompts.expectMessage(plat::mb::OK, QStringLiteral("您将可以从我们网站直接下载"));
    prompts.expectMessage(plat::mb::OK, QStringLiteral("您下载的是"));
    prompts.expectMessage(plat::mb::OK, QStringLiteral("历史号码数据库未能替换，原有历史号码保持不变"));
    EXPECT_TRUE(download());  // the history was closed for the swap: the window opens it again
    reopen();
    EXPECT_EQ(s->history.DrawCount, 2);
    EXPECT_EQ(s->history.lastIssue(), 2026002);
}
