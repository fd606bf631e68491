// The shared online update over a small fake game and store: what it
// promises whatever the game, the attempts per page, one draw an issue by
// equality alone, Cancel and a failing store leaving the history as it was,
// the policy's capacity and the figures it reports.
#include "common/history/onlineupdate.h"
#include "tests/common/history/fake_history.h"
#include "tests/support/fake_monitor.h"
#include "tests/support/fixtures.h"
#include "tests/support/http_server.h"
#include "tests/support/shown_prompts.h"

#include <QDir>

#include <gtest/gtest.h>

#include <map>

using testing_support::fakeDraws;
using testing_support::FakeGame;
using testing_support::FakeStore;
using testing_support::issuesOf;

namespace {

class OnlineUpdateTest : public testing_support::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        ASSERT_TRUE(server.isListening());
        game.results = server.url(QString());
        store = std::make_unique<FakeStore>(appPath(QStringLiteral("h.db")));
        options.thisYear = 2026;
        options.timeoutMs = 5000;
    }
    void TearDown() override {
        store.reset();
        AppFixture::TearDown();
    }

    void servePage(int year, const QByteArray& body, int status = 200) {
        server.setRoute(QStringLiteral("/page/%1").arg(year), body, "text/plain", status);
    }
    common::UpdateOutcome run() { return common::runOnlineUpdate(game, *store, options); }
    long long storedRows() { return store->db->rowCount(QStringLiteral("fig")); }

    TestHttpServer server;
    FakeGame game;
    std::unique_ptr<FakeStore> store;
    common::UpdateOptions options;
};

}  // namespace

// Whatever the numbers, the shared steps only compare them: a draw two pages
// list alike is taken once, numbers no real game allows are stored as given.
TEST_F(OnlineUpdateTest, OneIssueIsOneDrawByEqualityAlone) {
    store->seed(fakeDraws({"2025100 7 7 7"}));
    servePage(2025, "TABLE\n2025099 1 1 1\n2025100 7 7 7\n2025101 -5 0 999\n2026001 4 4 4\n");
    servePage(2026, "TABLE\n2026001 4 4 4\n2026002 88 1\n");
    prompts.expectMessage(plat::mb::OK, QStringLiteral("已更新3期历史号码(第2025101期至第2026002期)。"));
    const common::UpdateOutcome out = run();
    EXPECT_TRUE(out.changed);
    EXPECT_EQ(out.added, 3);
    EXPECT_EQ(out.pagesRead, 2);
    EXPECT_EQ(issuesOf(store->draws), (std::vector<std::int32_t>{2025100, 2025101, 2026001, 2026002}));
    EXPECT_EQ(store->draws[1].numbers, (std::array<int, 8>{-5, 0, 999, 0, 0, 0, 0, 0}));
    EXPECT_EQ(storedRows(), 4);
    EXPECT_EQ(store->textsSaved, 1);

    // The same issue with other numbers on another page: nothing can be trusted.
    servePage(2026, "TABLE\n2026002 88 1\n2026003 5 5\n");
    server.setRoute(QStringLiteral("/page/2027"), "TABLE\n2026003 5 6\n", "text/plain");
    options.thisYear = 2027;
    prompts.expectMessage(plat::mb::OK, QStringLiteral("开奖页面中第2026003期出现了两次，号码却不同"));
    EXPECT_FALSE(run().changed);
    EXPECT_EQ(store->drawCount(), 4);
    EXPECT_EQ(store->stores, 1);
    EXPECT_TRUE(testing_support::lastMessage(prompts).endsWith(QStringLiteral("[开奖网站]")));
}

TEST_F(OnlineUpdateTest, APageIsAskedForAsOftenAsThePolicySays) {
    store->seed(fakeDraws({"2026001 1"}));
    struct Case {
        const char* what;
        QByteArray body;
        int status;
        int attempts;
        int hits;
        const char* told;
    };
    const Case cases[] = {
        {"a page without its table", "maintenance", 200, 4, 4,
         "2026年的开奖页面中没有开奖号码表(已读取4次)，假更新已停止"},
        {"a page the site refuses", "busy", 503, 3, 3, "未能读取2026年的开奖页面，假更新已停止"},
        {"one attempt only", "maintenance", 200, 1, 1, "(已读取1次)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        server.resetCounts();
        game.policy.pageAttempts = c.attempts;
        servePage(2026, c.body, c.status);
        prompts.expectMessage(plat::mb::OK, QString::fromUtf8(c.told));
        EXPECT_FALSE(run().changed);
        EXPECT_EQ(server.totalHits(), c.hits);
        EXPECT_EQ(store->stores, 0);
    }
    // A page whose table turns up on a later attempt is read.
    server.resetCounts();
    game.policy.pageAttempts = 3;
    game.pagesRead = 0;
    game.tableAfterReads = 1;
    servePage(2026, "TABLE\n2026002 2\n");
    prompts.expectMessage(plat::mb::OK, QStringLiteral("已更新1期历史号码(第2026002期)。"));
    EXPECT_TRUE(run().changed);
    EXPECT_EQ(server.totalHits(), 2);
}

TEST_F(OnlineUpdateTest, AnUnreachableSiteIsAskedOnceAndPointsToTheSetting) {
    store->seed(fakeDraws({"2025001 1"}));
    options.site = unreachableSite();
    game.policy.pageAttempts = 5;
    prompts.expectMessage(plat::mb::OK, QStringLiteral("未能读取2025年的开奖页面"));
    EXPECT_FALSE(run().changed);
    EXPECT_TRUE(testing_support::lastMessage(prompts).endsWith(QStringLiteral("\n[开奖网站]")));
    EXPECT_EQ(store->stores, 0);
}

// Cancel at any point before the store, and a store that refuses, leave the
// history, its table and its text as they were.
TEST_F(OnlineUpdateTest, CancelAndAFailingStoreLeaveTheHistoryAsItWas) {
    store->seed(fakeDraws({"2026001 1", "2026002 2"}));
    servePage(2026, "TABLE\n2026003 3\n2026004 4\n");

    game.policy.updateQuestion = QStringLiteral("更新吗？");
    prompts.expectMessage(plat::mb::Cancel, QStringLiteral("更新吗？"));
    EXPECT_FALSE(run().changed);
    EXPECT_EQ(server.totalHits(), 0);
    game.policy.updateQuestion.clear();

    testing_support::FakeMonitor monitor;
    monitor.cancelled = true;
    options.monitor = &monitor;
    prompts.expectMessage(plat::mb::OK, QStringLiteral("假更新已取消，历史号码没有改变。"));
    EXPECT_TRUE(run().cancelled);
    EXPECT_FALSE(monitor.showing);
    options.monitor = nullptr;

    // Cancel at the last moment: every page read, nothing stored.
    int pages = 0;
    options.progress = [&](int, int) { return ++pages < 2; };
    options.thisYear = 2027;
    servePage(2027, "TABLE\n2027001 5\n");
    prompts.expectMessage(plat::mb::OK, QStringLiteral("假更新已取消"));
    EXPECT_TRUE(run().cancelled);
    options.progress = nullptr;
    options.thisYear = 2026;

    store->failStore = true;
    prompts.expectMessage(plat::mb::OK, QStringLiteral("历史号码未能保存，原有历史号码保持不变。\n假存储失败"));
    const common::UpdateOutcome failed = run();
    EXPECT_FALSE(failed.changed);
    EXPECT_EQ(failed.added, 0);
    EXPECT_EQ(store->textsSaved, 0);

    EXPECT_EQ(issuesOf(store->draws), (std::vector<std::int32_t>{2026001, 2026002}));
    EXPECT_EQ(storedRows(), 2);
    EXPECT_FALSE(common::onlineUpdateRunning());
}

TEST_F(OnlineUpdateTest, AHistoryTextThatCouldNotBeWrittenIsTold) {
    store->seed(fakeDraws({"2026001 1"}));
    servePage(2026, "TABLE\n2026002 2\n");
    store->failText = true;
    prompts.expectMessage(plat::mb::OK, QStringLiteral("已更新1期历史号码(第2026002期)。"));
    EXPECT_TRUE(run().changed);
    EXPECT_EQ(testing_support::lastMessage(prompts),
              QStringLiteral("已更新1期历史号码(第2026002期)。\n"
                             "历史号码已保存，但历史号码文本%1没有写成，请检查文件夹的权限和磁盘空间。")
                  .arg(QDir::toNativeSeparators(store->text)));
}

// The question and the closing message say what becomes of the draws that
// leave the history, as the store does it: kept in the table, unread, or gone.
TEST_F(OnlineUpdateTest, PastTheCapacityTheOldestGoOnlyWhenThePolicySaysSo) {
    game.policy.maxDraws = 4;
    servePage(2026, "TABLE\n2026004 4\n2026005 5\n2026006 6\n");
    struct Case {
        const char* what;
        bool keeps;
        const char* asked;
        const char* told;
        long long rowsAfter;  // of fig
    };
    const Case cases[] = {
        {"kept, unread", true,
         "点击“确定”加入，最早的2期(第2026001期至第2026002期)不再显示和统计，仍保存在历史号码数据库中，"
         "显示最新的4期(第2026003期至第2026006期)；点击“取消”不加入，原有历史号码保持不变。",
         "已更新3期历史号码(第2026004期至第2026006期)。\n历史号码最多4期，最早的2期(第2026001期至第2026002期)"
         "不再显示和统计，仍保存在历史号码数据库中。",
         6},
        {"gone", false,
         "点击“确定”去掉最早的2期(第2026001期至第2026002期)，保留最新的4期(第2026003期至第2026006期)；"
         "点击“取消”不加入，原有历史号码保持不变。",
         "已更新3期历史号码(第2026004期至第2026006期)。\n历史号码最多4期，最早的2期(第2026001期至第2026002期)"
         "已去掉。",
         4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        game.policy.capacity = common::Capacity::Refuse;
        store->keepsLeaving = c.keeps;
        store->seed(fakeDraws({"2026001 1", "2026002 2", "2026003 3"}));

        // Declined: nothing changes.
        game.policy.capacity = common::Capacity::KeepNewest;
        prompts.expectMessage(plat::mb::Cancel, QStringLiteral("历史号码最多4期，已有3期，再加入3期将有6期"));
        EXPECT_FALSE(run().changed);
        EXPECT_EQ(store->drawCount(), 3);
        EXPECT_EQ(storedRows(), 3);

        prompts.expectMessage(plat::mb::OK, QString::fromUtf8(c.asked));
        prompts.expectMessage(plat::mb::OK, QString::fromUtf8(c.told));
        EXPECT_TRUE(run().changed);
        EXPECT_TRUE(prompts.messages().at(prompts.messages().size() - 2).endsWith(QString::fromUtf8(c.asked)));
        EXPECT_EQ(prompts.messages().last(), QString::fromUtf8(c.told));
        EXPECT_EQ(issuesOf(store->draws), (std::vector<std::int32_t>{2026003, 2026004, 2026005, 2026006}));
        EXPECT_EQ(storedRows(), c.rowsAfter);
        EXPECT_EQ(store->storedRows(), c.rowsAfter);
    }
}

// Rows on the page but none after the stored last issue, which the page's
// newest does not reach, or which lies in a row the history keeps unread
// before those it shows: the message gives both issues and the row that
// holds the stored one, and blames no site. A stored last issue of a later
// year still has this year's page read.
TEST_F(OnlineUpdateTest, AStoredLastIssueAheadOfThePageIsToldWithItsRow) {
    const QString head = QStringLiteral(
        "开奖页面上最新的一期是第%1期，不在已保存的最后一期(第%2期)之后，假更新没有加入开奖号码，历史号码没有改变。\n");
    const QString shownRow = QStringLiteral(
        "第%1期是历史号码表格第%2行的期号。如果它有误，请在历史号码表格中双击这一期的期号，改正后按回车键保存，"
        "然后重新更新；如果开奖页面还没有列出第%1期，请稍后再试。");
    struct Case {
        const char* what;
        std::vector<common::Draw> stored;
        int older;  // of them, kept unread before the history
        QByteArray page;
        QString told;
    };
    const Case cases[] = {
        {"the last row, ahead within the year", fakeDraws({"2026001 1", "2026002 2", "2026009 9"}), 0,
         "TABLE\n2026001 1\n2026002 2\n2026003 3\nx\n",
         head.arg(2026003).arg(2026009) + shownRow.arg(2026009).arg(3) + QStringLiteral("\n跳过1行。")},
        {"the last row, of a later year", fakeDraws({"2026001 1", "2027001 5"}), 0, "TABLE\n2026001 1\n2026002 2\n",
         head.arg(2026002).arg(2027001) + shownRow.arg(2027001).arg(2)},
        {"an older row, unshown", fakeDraws({"2026050 5", "2026001 1", "2026002 2"}), 1,
         "TABLE\n2026001 1\n2026002 2\n2026003 3\n",
         head.arg(2026003).arg(2026050) +
             QStringLiteral("第2026050期保存在历史号码数据库的第1行：这一行在显示的历史号码之前，不显示(历史号码表格"
                            "显示其后的2期，最后一期是第2026002期)，无法在表格中改正。如果这一期的期号有误，整体读取"
                            "历史号码文本会替换全部已保存的历史号码，连同这一行。")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        store->seed(c.stored);
        store->draws.erase(store->draws.begin(), store->draws.begin() + c.older);
        store->older = c.older;
        servePage(2026, c.page);
        prompts.expectMessage(plat::mb::OK, c.told);
        EXPECT_FALSE(run().changed);
        EXPECT_EQ(prompts.messages().last(), c.told);
        EXPECT_EQ(testing_support::lastShown(prompts).buttons & 0xF0, plat::mb::Exclamation);
        EXPECT_EQ(storedRows(), static_cast<long long>(c.stored.size()));
        EXPECT_EQ(store->stores, 0);
    }
}

TEST_F(OnlineUpdateTest, TheClosingMessageCountsWhatWasReadAndPassedOver) {
    store->seed(fakeDraws({"2025001 1"}));
    servePage(2025, "TABLE\n2025001 1\nx\n2025002 2\n");
    servePage(2026, "TABLE\ny\n");
    prompts.expectMessage(plat::mb::OK, QStringLiteral("已更新1期历史号码(第2025002期)。\n跳过2行。"));
    common::UpdateOutcome out = run();
    EXPECT_EQ(out.added, 1);
    EXPECT_EQ(out.badRows, 2);
    EXPECT_EQ(out.pagesRead, 2);
    EXPECT_EQ(out.firstAdded, 2025002);
    EXPECT_EQ(out.lastAdded, 2025002);

    struct Case {
        const char* what;
        QByteArray y2025, y2026;
        const char* told;
        int icon;
    };
    const Case cases[] = {
        {"nothing new", "TABLE\n2025001 1\n2025002 2\n", "TABLE\n", "历史号码已经是最新的(最后一期为第2025002期)",
         plat::mb::Information},
        {"nothing new, rows passed over", "TABLE\n2025002 2\nz\n", "TABLE\n", "没有新的开奖号码；跳过1行。",
         plat::mb::Exclamation},
        {"no rows at all", "TABLE\n", "TABLE\n", "开奖页面中没有读到开奖号码，历史号码没有改变。\n[开奖网站]",
         plat::mb::Exclamation},
        {"a number the game does not take", "TABLE\n2025003 13\n", "TABLE\n",
         "开奖页面表格第1行有13，这不是本彩票的开奖号码", plat::mb::Exclamation},
        {"more rows than a year holds", QByteArray("TABLE\n") + QByteArray("2025009 9\n").repeated(51), "TABLE\n",
         "2025年的开奖页面列出的开奖号码超过50期", plat::mb::Exclamation},
    };
    game.refusedNumber = 13;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        servePage(2025, c.y2025);
        servePage(2026, c.y2026);
        prompts.expectMessage(plat::mb::OK, QString::fromUtf8(c.told));
        out = run();
        EXPECT_FALSE(out.changed);
        EXPECT_EQ(testing_support::lastShown(prompts).buttons & 0xF0, c.icon);
        EXPECT_EQ(store->drawCount(), 2);
    }
}
