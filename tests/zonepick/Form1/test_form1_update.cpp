// The main window's online update and database download as the user meets
// them: the progress dialog's Cancel, an unreachable site, and what the
// window shows afterwards.
#include "common/platform/settings.h"
#include "tests/support/child_run.h"
#include "tests/support/file_alone.h"
#include "tests/support/fixtures.h"
#include "tests/support/http_server.h"
#include "tests/support/real_history.h"
#include "tests/support/shown_prompts.h"
#include "tests/zonepick/main_window_fixture.h"
#include "zonepick/Form1/Form1.h"
#include "zonepick/state/state.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QProgressDialog>
#include <QPushButton>
#include <QTableView>
#include <QTcpServer>
#include <QTimer>

#include <gtest/gtest.h>

using namespace zonepick::state;

namespace {

const QString kQuestion = QStringLiteral("确实要在线更新最新历史号码吗");

QString resultsTarget(int year) {
    const QString yy = QStringLiteral("%1").arg(year % 100, 2, 10, QLatin1Char('0'));
    return QStringLiteral("/lottery/draw/list/1?type=range&start=") + yy + QStringLiteral("001&end=") + yy +
           QStringLiteral("365");
}

// A results page listing `draws`, newest first.
QByteArray resultsPage(const std::vector<testing_support::RealDraw>& draws) {
    QByteArray html = "<html><body><table>";
    for (auto it = draws.rbegin(); it != draws.rend(); ++it) {
        QString row;
        for (int k = 0; k < 5; ++k) row += QStringLiteral("%1").arg(it->numbers[size_t(k)], 2, 10, QLatin1Char('0'));
        row += QStringLiteral(" %1 %2")
                   .arg(it->numbers[5], 2, 10, QLatin1Char('0'))
                   .arg(it->numbers[6], 2, 10, QLatin1Char('0'));
        html += "<tbody><tr><td>" + row.toUtf8() + "</td></tr></tbody>";
    }
    return html + "</table></body></html>";
}

class Form1UpdateTest : public testing_support::MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        ASSERT_TRUE(server.isListening());
        year = QDate::currentDate().year();
        // Twelve draws of this year on the site; the user holds the first eight.
        for (const auto& d : testing_support::realTwoZoneHistory()) {
            if (siteDraws.size() == 12) break;
            siteDraws.push_back({year * 1000 + int(siteDraws.size()) + 1, d.numbers});
        }
        storeHistory(heldDraws());
        useSite(QStringLiteral("127.0.0.1:%1").arg(server.port()));
        open();
        ASSERT_EQ(state().history.DrawCount, 8);
    }
    // The draws the user holds at the start.
    virtual std::vector<testing_support::RealDraw> heldDraws() const {
        return {siteDraws.begin(), siteDraws.begin() + 8};
    }

    void useSite(const QString& site) {
        for (const char* key : {"ResultsSite", "Site"})
            plat::SaveSetting(QStringLiteral("KXZRSQ"), QStringLiteral("Option"), QLatin1String(key), site);
    }

    // Presses Cancel on the window's progress dialog after `ms`.
    void cancelAfter(int ms) {
        QTimer::singleShot(ms, form.get(), [this] {
            for (QProgressDialog* d : form->findChildren<QProgressDialog*>()) {
                d->cancel();
                ++cancelPressed;
            }
        });
    }

    int gridRows() const { return form->MSFlexGrid1->model()->rowCount(); }
    long long stored() const { return state().db.HistoryDb->rowCount(QStringLiteral("fig")); }

    TestHttpServer server;
    int year = 0;
    std::vector<testing_support::RealDraw> siteDraws;
    int cancelPressed = 0;
};

}  // namespace

TEST_F(Form1UpdateTest, CancelOnTheProgressDialogKeepsTheHistory) {
    server.setRoute(resultsTarget(year), resultsPage(siteDraws));
    server.setDelay(QStringLiteral("/lottery/draw/list/1"), 5000);
    cancelAfter(300);
    prompts.expectMessage(plat::mb::OK, kQuestion);
    prompts.expectMessage(plat::mb::OK, QStringLiteral("在线更新已取消，历史号码没有改变"));
    QElapsedTimer clock;
    clock.start();
    form->Command5_Click();
    EXPECT_LT(clock.elapsed(), 4000);
    EXPECT_EQ(cancelPressed, 1);
    EXPECT_EQ(state().history.DrawCount, 8);
    EXPECT_EQ(stored(), 8);
    EXPECT_EQ(gridRows(), 8);
    EXPECT_TRUE(form->findChildren<QProgressDialog*>().isEmpty());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    // The same update left alone brings the four missing draws and says which.
    server.setDelay(QStringLiteral("/lottery/draw/list/1"), 0);
    prompts.expectMessage(plat::mb::OK, kQuestion);
    prompts.expectMessage(
        plat::mb::OK,
        QStringLiteral("已更新4期历史号码(第%1期至第%2期)").arg(siteDraws[8].issue).arg(siteDraws[11].issue));
    form->Command5_Click();
    EXPECT_EQ(state().history.DrawCount, 12);
    EXPECT_EQ(stored(), 12);
    EXPECT_EQ(gridRows(), 12);

    // Asked again, nothing is new, and the window says so.
    prompts.expectMessage(plat::mb::OK, kQuestion);
    prompts.expectMessage(plat::mb::OK, QStringLiteral("历史号码已经是最新的"));
    form->Command5_Click();
    EXPECT_EQ(state().history.DrawCount, 12);
}

TEST_F(Form1UpdateTest, AnUnreachableSiteIsToldAtOnce) {
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
    const quint16 dead = probe.serverPort();
    probe.close();
    useSite(QStringLiteral("127.0.0.1:%1").arg(dead));
    prompts.expectMessage(plat::mb::OK, kQuestion);
    prompts.expectMessage(plat::mb::OK, QStringLiteral("无法连接网站"));
    form->Command5_Click();
    EXPECT_TRUE(testing_support::lastMessage(prompts).startsWith(QStringLiteral("未能读取%1年的开奖页面").arg(year)));
    EXPECT_EQ(state().history.DrawCount, 8);
    EXPECT_EQ(gridRows(), 8);

    // The database download from the same site: the history database stays open and whole.
    prompts.expectMessage(plat::mb::OK, QStringLiteral("无法连接网站"));
    form->mnuNewol_Click();
    ASSERT_TRUE(state().db.HistoryDb);
    EXPECT_EQ(stored(), 8);
    EXPECT_EQ(gridRows(), 8);
}

TEST_F(Form1UpdateTest, CancellingTheDatabaseDownloadKeepsTheHistory) {
    server.setRoute(QStringLiteral("/download/lshm/中国体彩大乐透.mdb"), QByteArray(4096, 'x'),
                    "application/octet-stream");
    server.setDelay(QStringLiteral("/download/lshm/中国体彩大乐透.mdb"), 5000);
    cancelAfter(300);
    prompts.expectMessage(plat::mb::OK, QStringLiteral("下载已取消，原有历史号码保持不变"));
    form->mnuNewol_Click();
    EXPECT_EQ(cancelPressed, 1);
    ASSERT_TRUE(state().db.HistoryDb);
    EXPECT_EQ(stored(), 8);
    EXPECT_EQ(gridRows(), 8);
    EXPECT_FALSE(QFile::exists(appPath(QStringLiteral("u/中国体彩大乐透.mdb"))));
}

namespace {

// The stored history's last issue past every draw of this year's page: a
// whole but wrong issue in the last row, of this year or of the next.
struct AheadCase {
    const char* name;
    int lastIssueAfterYear;  // the last stored issue, less this year times 1000
};
void PrintTo(const AheadCase& c, std::ostream* os) { *os << c.name; }

class Form1StoredAheadTest : public Form1UpdateTest, public ::testing::WithParamInterface<AheadCase> {
protected:
    std::vector<testing_support::RealDraw> heldDraws() const override {
        std::vector<testing_support::RealDraw> held = Form1UpdateTest::heldDraws();
        held.back().issue = year * 1000 + GetParam().lastIssueAfterYear;
        return held;
    }
    // The tables of the history database as a fresh process reads them.
    QStringList storedTables() const {
        return testing_support::childLines(QStringLiteral("FileAlone.Child"),
                                           {{QStringLiteral("FILE_ALONE_DB"), history}}, "table ");
    }
};

}  // namespace

// The page lists twelve draws of this year and none after the stored last
// issue: the update, pressed by its button, says the page's newest issue is
// not after the stored one and which row holds that, and changes nothing.
TEST_P(Form1StoredAheadTest, TheUpdateNamesTheStoredLastIssueAndItsRow) {
    server.setRoute(resultsTarget(year), resultsPage(siteDraws));
    const QStringList before = storedTables();
    ASSERT_FALSE(before.isEmpty());
    const int stored = year * 1000 + GetParam().lastIssueAfterYear;
    const QString told =
        QStringLiteral(
            "开奖页面上最新的一期是第%1期，不在已保存的最后一期(第%2期)之后，在线更新没有加入开奖号码，"
            "历史号码没有改变。\n第%2期是历史号码表格第8行的期号。如果它有误，请在历史号码表格中双击这一期的期号，"
            "改正后按回车键保存，然后重新更新；如果开奖页面还没有列出第%2期，请稍后再试。")
            .arg(siteDraws.back().issue)
            .arg(stored);
    prompts.expectMessage(plat::mb::OK, kQuestion);
    prompts.expectMessage(plat::mb::OK, QStringLiteral("不在已保存的最后一期"));
    form->Command5->click();
    EXPECT_EQ(testing_support::lastMessage(prompts), told);
    EXPECT_EQ(testing_support::lastShown(prompts).title, QStringLiteral("在线更新"));
    EXPECT_EQ(state().history.DrawCount, 8);
    EXPECT_EQ(state().history.lastIssue(), stored);
    EXPECT_EQ(form->MSFlexGrid1->model()->rowCount(), 8);
    EXPECT_EQ(storedTables(), before);
}

INSTANTIATE_TEST_SUITE_P(Issues, Form1StoredAheadTest,
                         ::testing::Values(AheadCase{"WithinTheYear", 20}, AheadCase{"OfTheNextYear", 1003}),
                         [](const auto& info) { return std::string(info.param.name); });
