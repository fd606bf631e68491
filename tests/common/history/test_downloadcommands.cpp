// The shared downloads over a small fake game and store, and the reading of
// a downloaded history database as a program's layout describes it.
#include "common/history/downloadcommands.h"
#include "common/history/downloads.h"
#include "common/history/onlineupdate.h"
#include "tests/common/history/fake_history.h"
#include "tests/support/fake_monitor.h"
#include "tests/support/fixtures.h"
#include "tests/support/http_server.h"
#include "tests/support/shown_prompts.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using testing_support::fakeDraws;
using testing_support::FakeGame;
using testing_support::FakeStore;
using testing_support::issuesOf;

namespace {

QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

const char* const kFailed = "操作失败，可能您的计算机未能连上internet";
const char* const kTextQuestion = "您将可以从我们网站直接下载最新的全国各地历史号码数据文件";

class DownloadCommandsTest : public testing_support::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        ASSERT_TRUE(server.isListening());
        game.service = server.url(QString());
        game.textFolder = appPath(QStringLiteral("texts"));
        game.folder = appPath(QStringLiteral("u"));
        ASSERT_TRUE(QDir().mkpath(game.folder));
        store = std::make_unique<FakeStore>(appPath(QStringLiteral("u/h.db")));
        store->seed(fakeDraws({"2026001 1 2"}));
        common::DatabaseFile file;
        file.urls = {server.url(QStringLiteral("/db/named")), server.url(QStringLiteral("/db/numbered"))};
        file.path = appPath(QStringLiteral("u/download/game.mdb"));
        game.database = file;
    }
    void TearDown() override {
        store.reset();
        AppFixture::TearDown();
    }

    bool download(testing_support::FakeMonitor* monitor = nullptr) {
        return common::runDatabaseDownload(game, *store, chooser(), {}, 5000, monitor);
    }
    common::ListChooser chooser() {
        return [this]() -> std::optional<common::ListChoice> {
            ++listShown;
            return choice;
        };
    }
    QStringList downloadsLeft() const { return QDir(appPath(QStringLiteral("u/download"))).entryList(QDir::Files); }

    TestHttpServer server;
    FakeGame game;
    std::unique_ptr<FakeStore> store;
    std::optional<common::ListChoice> choice = common::ListChoice{QStringLiteral("game"), 3};
    int listShown = 0;
};

}  // namespace

TEST_F(DownloadCommandsTest, TheTextDownloadReplacesTheEarlierTextAndOffersItsImport) {
    const QString route = QStringLiteral("/download/lshm/TXT/甲历史开奖号码.Txt");
    server.setRoute(route, "2026010 5 5\r\n2026011 6 6\r\n", "text/plain");
    auto entry = [] { return std::optional<QString>(QStringLiteral("甲")); };
    auto run = [&] { return common::runTextDownload(game, *store, entry, {}, 5000); };

    prompts.expectMessage(plat::mb::OK, QString::fromUtf8(kTextQuestion));
    prompts.expectMessage(plat::mb::Cancel, QStringLiteral("您已经成功下载所需要的历史号码文本文件"));
    EXPECT_FALSE(run().changed);
    EXPECT_EQ(readAll(game.downloadedTextPath(QStringLiteral("甲"))), QByteArray("2026010 5 5\r\n2026011 6 6\r\n"));
    EXPECT_EQ(store->drawCount(), 1);

    // A failed fetch keeps the earlier text whole and says what went wrong.
    server.setRoute(route, "gone", "text/html", 404);
    prompts.expectMessage(plat::mb::OK, QString::fromUtf8(kTextQuestion));
    prompts.expectMessage(plat::mb::OK, QString::fromUtf8(kFailed));
    EXPECT_FALSE(run().changed);
    EXPECT_TRUE(testing_support::lastMessage(prompts).contains(QStringLiteral("(404)")));
    EXPECT_EQ(readAll(game.downloadedTextPath(QStringLiteral("甲"))).size(), 26);

    server.setRoute(route, "2026010 5 5\r\n2026011 6 6\r\n", "text/plain");
    prompts.expectMessage(plat::mb::OK, QString::fromUtf8(kTextQuestion));
    prompts.expectMessage(plat::mb::OK, QStringLiteral("您已经成功下载"));
    prompts.expectMessage(plat::mb::OK, QStringLiteral("已读入2期历史号码(第2026010期至第2026011期)"));
    EXPECT_TRUE(run().changed);
    EXPECT_EQ(issuesOf(store->draws), (std::vector<std::int32_t>{2026010, 2026011}));

    // An entry never leaves the text folder.
    auto outside = [] { return std::optional<QString>(QStringLiteral("../u/h")); };
    prompts.expectMessage(plat::mb::OK, QString::fromUtf8(kTextQuestion));
    prompts.expectMessage(plat::mb::OK, QStringLiteral("不是有效的文件名"));
    EXPECT_FALSE(common::runTextDownload(game, *store, outside, {}, 5000).changed);
}

// Neither download starts while the online update waits for a page: it
// would store under it.
TEST_F(DownloadCommandsTest, NeitherDownloadRunsWhileTheUpdateRuns) {
    FakeGame results;
    results.results = server.url(QString());
    server.setRoute(QStringLiteral("/page/2026"), "TABLE\n");
    common::UpdateOptions options;
    options.thisYear = 2026;
    options.searchYears = 2;
    bool textRan = true, databaseRan = true;
    options.progress = [&](int, int) {
        textRan = common::runTextDownload(
                      game, *store, [] { return std::optional<QString>(QStringLiteral("甲")); }, {}, 5000)
                      .changed;
        databaseRan = download();
        return false;
    };
    prompts.expectMessage(plat::mb::OK, QStringLiteral("假更新已取消"));
    EXPECT_TRUE(common::runOnlineUpdate(results, *store, options).cancelled);
    EXPECT_FALSE(textRan);
    EXPECT_FALSE(databaseRan);
    EXPECT_EQ(server.totalHits(), 0);
}

TEST_F(DownloadCommandsTest, TheDatabaseDownloadTriesEachAddressAndKeepsADeclinedFile) {
    game.database->name.clear();  // chosen in the list
    server.setRoute(QStringLiteral("/db/named"), "gone", "text/html", 404);
    server.setRoute(QStringLiteral("/db/numbered"), "2026001 1 2\n2026002 3 4\n", "application/octet-stream");

    // Declined at the range question: the history untouched, the file where it landed.
    prompts.expectMessage(plat::mb::Cancel, QStringLiteral("下载的是game 2026001至2026002"));
    EXPECT_FALSE(download());
    EXPECT_EQ(listShown, 1);
    EXPECT_EQ(server.targets(), (QStringList{QStringLiteral("/db/named"), QStringLiteral("/db/numbered")}));
    EXPECT_EQ(downloadsLeft(), QStringList{QStringLiteral("game.mdb")});
    EXPECT_TRUE(store->installed.empty());
    EXPECT_EQ(store->drawCount(), 1);

    prompts.expectMessage(plat::mb::OK, QStringLiteral("下载的是game"));
    EXPECT_TRUE(download());
    ASSERT_EQ(store->installed.size(), 1u);
    EXPECT_EQ(issuesOf(store->installed[0]), (std::vector<std::int32_t>{2026001, 2026002}));

    // Closing the list without a choice ends it before any fetch.
    server.resetCounts();
    choice.reset();
    EXPECT_FALSE(download());
    EXPECT_EQ(server.totalHits(), 0);
}

// A file that arrived and was refused for what it holds is removed and told
// by its reason, first; the file's other address is asked only after a
// fetch that failed. The sentence of a failed fetch opens only the message
// of one.
TEST_F(DownloadCommandsTest, ARefusedDatabaseIsToldByItsReasonAndOnlyAFailedFetchTriesTheNextAddress) {
    game.refusedNumber = 9;
    const QByteArray gone = "<gone>";  // answered 404
    struct Case {
        const char* what;
        QByteArray named, numbered;
        QStringList asked;
        const char* opening;
        std::vector<const char*> told;
    };
    const QString named = QStringLiteral("/db/named"), numbered = QStringLiteral("/db/numbered");
    const Case cases[] = {
        {"a file that is no history",
         "x y",
         "2026001 1 2\n",
         {named},
         "下载的文件不是有效的历史号码数据库(坏记录)。原有历史号码保持不变。",
         {"请稍后再试，或者改用“历史号码文本下载更新”。"}},
        {"draws the game does not take",
         "2026001 9\n",
         "2026001 1 2\n",
         {named},
         "下载的文件不是有效的历史号码数据库(第1条记录有9，不是本彩票的历史号码)。原有历史号码保持不变。",
         {}},
        {"the named file missing, the numbered one no history",
         gone,
         "x y",
         {named, numbered},
         "下载的文件不是有效的历史号码数据库(坏记录)。原有历史号码保持不变。",
         {"网站上没有找到该页面或文件(404)"}},
        {"both missing", gone, gone, {named, numbered}, kFailed, {"原有历史号码保持不变", "(404)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        server.resetCounts();
        for (const auto& [route, body] : {std::pair{named, c.named}, std::pair{numbered, c.numbered}})
            server.setRoute(route, body, body == gone ? "text/html" : "application/octet-stream",
                            body == gone ? 404 : 200);
        prompts.expectMessage(plat::mb::OK, QString::fromUtf8(c.opening));
        EXPECT_FALSE(download());
        EXPECT_EQ(server.targets(), c.asked);
        const QString told = testing_support::lastMessage(prompts);
        EXPECT_TRUE(told.startsWith(QString::fromUtf8(c.opening))) << told.toStdString();
        for (const char* part : c.told)
            EXPECT_TRUE(told.contains(QString::fromUtf8(part))) << part << told.toStdString();
        EXPECT_LE(told.count(QStringLiteral("不是有效的历史号码数据库")), 1) << told.toStdString();
        // Each fetch that failed is told, with its address in the network's words.
        const qsizetype failed = (c.named == gone) + (c.asked.size() == 2 && c.numbered == gone);
        EXPECT_EQ(told.count(QStringLiteral("(404)")), failed) << told.toStdString();
        if (std::string(c.opening) != kFailed) {
            EXPECT_FALSE(told.contains(QStringLiteral("internet"))) << told.toStdString();
        }
        EXPECT_EQ(testing_support::lastShown(prompts).title, QString());
        EXPECT_TRUE(downloadsLeft().isEmpty());
        EXPECT_TRUE(store->installed.empty());
    }

    // A site that cannot be reached is asked once and points to its setting.
    server.resetCounts();
    game.database->urls = {unreachableSite(), server.url(named)};
    prompts.expectMessage(plat::mb::OK, QString::fromUtf8(kFailed));
    EXPECT_FALSE(download());
    EXPECT_TRUE(testing_support::lastMessage(prompts).endsWith(QStringLiteral("[服务网站]")));
    EXPECT_EQ(server.totalHits(), 0);
}

// With the service site never set, a download that failed on the default
// site says so first, where to set it, under a title of its own; the
// failure of the fetch follows.
TEST_F(DownloadCommandsTest, ADownloadFromASiteNeverSetSaysSo) {
    game.service = unreachableSite();
    game.database->urls = {unreachableSite()};
    game.siteUnset = QStringLiteral("[从未设置]");
    prompts.expectMessage(plat::mb::OK, QStringLiteral("历史号码数据库没有下载：[从未设置]原有历史号码保持不变。\n"
                                                       "无法连接网站"));
    EXPECT_FALSE(download());
    EXPECT_EQ(testing_support::lastShown(prompts).title, QStringLiteral("服务网站未设置"));
    EXPECT_FALSE(testing_support::lastMessage(prompts).contains(QStringLiteral("internet")));

    const auto entry = [] { return std::optional<QString>(QStringLiteral("甲")); };
    prompts.expectMessage(plat::mb::OK, QString::fromUtf8(kTextQuestion));
    prompts.expectMessage(plat::mb::OK, QStringLiteral("历史号码文本没有下载：[从未设置]\n无法连接网站"));
    EXPECT_FALSE(common::runTextDownload(game, *store, entry, {}, 5000).changed);
    EXPECT_EQ(testing_support::lastShown(prompts).title, QStringLiteral("服务网站未设置"));
    EXPECT_EQ(store->drawCount(), 1);

    // A site the caller names is no setting: its failure is told as any other.
    prompts.expectMessage(plat::mb::OK, QString::fromUtf8(kFailed));
    EXPECT_FALSE(common::runDatabaseDownload(game, *store, chooser(), unreachableSite(), 5000));
    EXPECT_EQ(testing_support::lastShown(prompts).title, QString());
}

// A download of more draws than the history holds, for a history that keeps
// its newest: the question says every draw is stored, how many show and how
// many stay stored unshown, and what it replaces; the store gets every draw.
// A game that refuses such a file is never asked it.
TEST_F(DownloadCommandsTest, ALongDownloadSaysWhatItShowsAndWhatItStoresUnshown) {
    game.policy.capacity = common::Capacity::KeepNewest;
    game.policy.maxDraws = 3;
    server.setRoute(QStringLiteral("/db/named"), "2026001 1 1\n2026002 2 2\n2026003 3 3\n2026004 4 4\n2026005 5 5\n",
                    "application/octet-stream");
    const QString question = QStringLiteral(
        "下载的是game 2026001至2026005\n"
        "下载的5期历史号码全部保存：最新的3期(第2026003期至第2026005期)作为历史号码显示和统计，"
        "更早的2期(第2026001期至第2026002期)保存在历史号码数据库中，不显示，也不统计。\n"
        "确认后将替换现有的全部1期历史号码。");
    prompts.expectMessage(plat::mb::Cancel, question);
    EXPECT_FALSE(download());
    EXPECT_EQ(prompts.messages().last(), question);
    EXPECT_TRUE(store->installed.empty());

    // One draw more than the history holds: named alone.
    server.setRoute(QStringLiteral("/db/named"), "2026001 1 1\n2026002 2 2\n2026003 3 3\n2026004 4 4\n",
                    "application/octet-stream");
    prompts.expectMessage(plat::mb::OK, QStringLiteral("更早的1期(第2026001期)保存在历史号码数据库中"));
    EXPECT_TRUE(download());
    ASSERT_EQ(store->installed.size(), 1u);
    EXPECT_EQ(issuesOf(store->installed[0]), (std::vector<std::int32_t>{2026001, 2026002, 2026003, 2026004}));

    // No more than the history holds: nothing is said of draws unshown.
    server.setRoute(QStringLiteral("/db/named"), "2026001 1 1\n2026002 2 2\n2026003 3 3\n", "application/octet-stream");
    prompts.expectMessage(plat::mb::OK, QStringLiteral("下载的是game 2026001至2026003\n确认后将替换"));
    EXPECT_TRUE(download());
    EXPECT_FALSE(prompts.messages().last().contains(QStringLiteral("不显示")))
        << prompts.messages().last().toStdString();
}

TEST_F(DownloadCommandsTest, CancelDuringTheTransferChangesNothing) {
    server.setRoute(QStringLiteral("/db/named"), "2026001 1 2\n", "application/octet-stream");
    server.setDelay(QStringLiteral("/db/named"), 5000);
    testing_support::FakeMonitor monitor;
    monitor.cancelAtPoll = 3;
    prompts.expectMessage(plat::mb::OK, QStringLiteral("下载已取消，原有历史号码保持不变"));
    EXPECT_FALSE(common::runDatabaseDownload(game, *store, chooser(), {}, 20000, &monitor));
    EXPECT_FALSE(monitor.showing);
    EXPECT_TRUE(downloadsLeft().isEmpty());
    EXPECT_EQ(store->drawCount(), 1);
    EXPECT_EQ(server.hits(QStringLiteral("/db/numbered")), 0);
}

namespace {

// A layout of one table fig(idx, fig0, fig1, fig2), numbers 1..5, of a
// history of three draws; `stored`: a file of so many draws at most is
// taken, the older ones stored unshown.
common::HistoryLayout smallLayout(long long stored = 0) {
    common::HistoryLayout layout;
    layout.tables = {{QStringLiteral("fig"), 0}};
    layout.columns = {
        {QStringLiteral("fig"),
         {QStringLiteral("idx"), QStringLiteral("fig0"), QStringLiteral("fig1"), QStringLiteral("fig2")}}};
    layout.select = QStringLiteral("SELECT fig0, fig1, fig2 FROM fig ORDER BY idx");
    layout.readRecord = [](const QVariantList& row, common::Draw* d) {
        for (int k = 1; k <= 2; ++k) {
            const int n = row.value(k).toInt();
            if (n < 1 || n > 5) return false;
            d->numbers[static_cast<std::size_t>(k - 1)] = n;
        }
        return true;
    };
    layout.badRecords = [](int n) { return QStringLiteral("%1条坏记录").arg(n); };
    layout.maxDraws = 3;
    layout.maxStored = stored;
    return layout;
}

}  // namespace

TEST_F(DownloadCommandsTest, ADownloadedDatabaseReadsAsItsLayoutSays) {
    struct Case {
        const char* what;
        const char* sql;
        const char* problem;  // "" : read
        std::vector<std::int32_t> issues;
        long long stored = 0;  // the layout's maxStored
    };
    const Case cases[] = {
        {"in stored order",
         "INSERT INTO fig VALUES (2, 2026003, 3, 4), (1, 2026001, 1, 2), (3, 2026004, 1, 2)",
         "",
         {2026001, 2026003, 2026004}},
        {"an issue as a text of a number",
         "INSERT INTO fig VALUES (1, 2026001, 1, 2), (2, '2026003', 1, 2)",
         "",
         {2026001, 2026003}},
        // Each record of an impossible issue refuses the file, the first named.
        {"issue 0",
         "INSERT INTO fig VALUES (1, 2026001, 1, 2), (2, 0, 1, 2), (3, -1, 1, 2)",
         "第2条记录的期号“0”不是有效的期号",
         {}},
        {"a negative issue",
         "INSERT INTO fig VALUES (1, -2026001, 1, 2)",
         "第1条记录的期号“-2026001”不是有效的期号",
         {}},
        {"no issue", "INSERT INTO fig VALUES (1, 2026001, 1, 2), (2, NULL, 1, 2)", "第2条记录没有期号", {}},
        {"a fraction", "INSERT INTO fig VALUES (1, 2026001.5, 1, 2)", "第1条记录的期号“2026001.5”不是有效的期号", {}},
        {"a text", "INSERT INTO fig VALUES (1, 'x', 1, 2)", "第1条记录的期号“x”不是有效的期号", {}},
        {"an issue past the largest",
         "INSERT INTO fig VALUES (1, 4294967296, 1, 2)",
         "第1条记录的期号“4294967296”不是有效的期号",
         {}},
        {"issues that fall",
         "INSERT INTO fig VALUES (1, 2026002, 1, 2), (2, 2026001, 3, 4)",
         "第2条记录的期号2026001不大于前一条记录的期号2026002",
         {}},
        {"a repeat with the same numbers",
         "INSERT INTO fig VALUES (1, 2026001, 1, 2), (2, 2026001, 1, 2)",
         "第2条记录的期号2026001不大于前一条记录的期号2026001",
         {}},
        {"a repeat with other numbers",
         "INSERT INTO fig VALUES (1, 2026001, 1, 2), (2, 2026001, 1, 3)",
         "第2条记录的期号2026001不大于前一条记录的期号2026001",
         {}},
        {"records that are no draw",
         "INSERT INTO fig VALUES (1, 2026001, 1, 2), (2, 2026002, 1, 9), (3, 2026003, 0, 1)",
         "2条坏记录(最早的是第2条记录)",
         {}},
        {"more than the history holds",
         "INSERT INTO fig VALUES (1, 1, 1, 1), (2, 2, 1, 1), (3, 3, 1, 1), (4, 4, 1, 1)",
         "有4期历史号码，超过了本程序最多能容纳的3期",
         {}},
        // A history that keeps its newest draws stores the older ones: taken whole.
        {"more than the history holds, of a history storing the older draws",
         "INSERT INTO fig VALUES (1, 1, 1, 1), (2, 2, 1, 1), (3, 3, 1, 1), (4, 4, 1, 1), (5, 5, 1, 1)",
         "",
         {1, 2, 3, 4, 5},
         5},
        {"more than a download may hold",
         "INSERT INTO fig VALUES (1, 1, 1, 1), (2, 2, 1, 1), (3, 3, 1, 1), (4, 4, 1, 1), (5, 5, 1, 1), (6, 6, 1, 1)",
         "有6期历史号码，超过了下载的历史号码数据库最多能有的5期",
         {},
         5},
        {"no draws", "", "没有历史号码", {}},
        {"a column missing", "ALTER TABLE fig DROP COLUMN fig2", "表 fig 缺少字段 fig2", {}},
        {"a view", "CREATE VIEW v AS SELECT * FROM fig", "触发器或视图", {}},
    };
    int made = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = appPath(QStringLiteral("d%1.mdb").arg(++made));
        {
            auto db = plat::Database::create(path);
            db->executeScript(
                QStringLiteral("CREATE TABLE fig (idx INTEGER, fig0 INTEGER, fig1 INTEGER, fig2 INTEGER);") +
                QString::fromUtf8(c.sql));
        }
        const common::DownloadedHistory h = common::readDownloadedHistory(path, smallLayout(c.stored));
        EXPECT_EQ(h.ok, std::string(c.problem).empty());
        EXPECT_TRUE(h.problem.contains(QString::fromUtf8(c.problem))) << h.problem.toStdString();
        EXPECT_EQ(issuesOf(h.draws), c.issues);
        if (h.ok && !c.issues.empty()) {
            EXPECT_EQ(h.firstIssue, c.issues.front());
            EXPECT_EQ(h.lastIssue, c.issues.back());
            EXPECT_EQ(h.records, int(c.issues.size()));
            EXPECT_EQ(h.draws[1].line, 2);
        }
    }
    const QString text = appPath(QStringLiteral("page.mdb"));
    QFile f(text);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<html>busy</html>");
    f.close();
    EXPECT_EQ(common::readDownloadedHistory(text, smallLayout()).problem, QStringLiteral("不是数据库文件"));
}
