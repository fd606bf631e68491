// The main window's history commands end to end: reading a history text,
// the online update against a local results site and the download of a
// history database from a local service site.
#include "common/platform/apppaths.h"
#include "common/platform/db.h"
#include "common/platform/settings.h"
#include "tests/support/fixtures.h"
#include "tests/support/http_server.h"
#include "tests/support/real_history.h"
#include "tests/zonepick/main_window_fixture.h"
#include "zonepick/Form1/Form1.h"
#include "zonepick/history/historytext.h"
#include "zonepick/history/import.h"
#include "zonepick/state/state.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QTableView>
#include <QTextStream>

#include <gtest/gtest.h>

using namespace zonepick::history;
using namespace zonepick::state;

namespace {

struct Line {
    std::int32_t issue;
    std::array<int, 7> numbers;
};

std::vector<Line> realHistory() {
    std::vector<Line> out;
    for (const auto& d : testing_support::realTwoZoneHistory()) out.push_back({d.issue, d.numbers});
    return out;
}

QString historyText(const std::vector<Line>& lines) {
    QString text;
    for (const Line& l : lines) text += formatHistoryLine(l.issue, l.numbers) + QStringLiteral("\r\n");
    return text;
}

// A results page of one year: newest draw first, one TBODY a draw.
QByteArray resultsPage(const std::vector<Line>& draws) {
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

QString resultsTarget(int year) {
    const QString yy = QStringLiteral("%1").arg(year % 100, 2, 10, QLatin1Char('0'));
    return QStringLiteral("/lottery/draw/list/1?type=range&start=") + yy + QStringLiteral("001&end=") + yy +
           QStringLiteral("365");
}

class Form1IoTest : public testing_support::MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        ASSERT_TRUE(server.isListening());
        const QString site = QStringLiteral("127.0.0.1:%1").arg(server.port());
        plat::SaveSetting(QStringLiteral("KXZRSQ"), QStringLiteral("Option"), QStringLiteral("ResultsSite"), site);
        plat::SaveSetting(QStringLiteral("KXZRSQ"), QStringLiteral("Option"), QStringLiteral("Site"), site);
        open();
    }

    // Reads `lines` through the window's history import command.
    void importThroughTheWindow(const std::vector<Line>& lines) {
        const QString path = appPath(QStringLiteral("history.txt"));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(historyText(lines).toUtf8());
        f.close();
        prompts.expectMessage(plat::mb::OK, QStringLiteral("确实要读入历史号码吗"));
        prompts.expectOpenFile(path);
        prompts.expectMessage(plat::mb::OK, QStringLiteral("已读入%1期历史号码").arg(lines.size()));
        form->mnuRed_Click();
    }

    long long rows(const char* table) { return state().db.HistoryDb->rowCount(QLatin1String(table)); }
    QString gridText(int viewRow, int col) { return form->MSFlexGrid1->model()->index(viewRow, col).data().toString(); }

    TestHttpServer server;
};

}  // namespace

TEST_F(Form1IoTest, ReadingTheRealHistoryShowsItNewestFirst) {
    const std::vector<Line> all = realHistory();
    ASSERT_EQ(all.size(), 2796u);
    importThroughTheWindow(all);
    EXPECT_EQ(state().history.DrawCount, 2796);
    for (const char* t : {"fig", "figHou", "figQuan", "Ylqs", "YlqsHou", "YlqsQuan"}) EXPECT_EQ(rows(t), 2796) << t;
    EXPECT_EQ(form->MSFlexGrid1->model()->rowCount(), 2796);
    const QString newest = QString::number(all.back().issue);
    bool shown = false;
    for (int c = 0; c < form->MSFlexGrid1->model()->columnCount(); ++c) shown = shown || gridText(0, c) == newest;
    EXPECT_TRUE(shown) << "the top row shows the newest issue " << newest.toStdString();
}

// A text that is right, into a database that takes no write: the box says
// it is the database's failure, not the text's.
TEST_F(Form1IoTest, AnImportTheDatabaseRefusesIsADatabaseError) {
    const std::vector<Line> all = realHistory();
    const std::vector<Line> some(all.begin(), all.begin() + 3);
    const QString path = appPath(QStringLiteral("history.txt"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(historyText(some).toUtf8());
    f.close();
    state().db.HistoryDb->execute(QStringLiteral("PRAGMA query_only = ON"));
    prompts.expectMessage(plat::mb::OK, QStringLiteral("确实要读入历史号码吗"));
    prompts.expectOpenFile(path);
    prompts.expectMessage(plat::mb::OK, QStringLiteral("没有权限读写数据库文件"));
    form->mnuRed_Click();
    EXPECT_EQ(prompts.shown().back().title, QStringLiteral("数据库错误"));
    EXPECT_EQ(state().history.DrawCount, 0);
}

TEST_F(Form1IoTest, OnlineUpdateAddsTheMissingDraws) {
    // The user holds this year's first draws but the last three; the site has them all.
    const int year = QDate::currentDate().year();
    std::vector<Line> thisYear;
    for (const Line& l : realHistory())
        if (l.issue / 1000 == 2025) thisYear.push_back({year * 1000 + l.issue % 1000, l.numbers});
    ASSERT_GT(thisYear.size(), 10u);
    std::vector<Line> held(thisYear.begin(), thisYear.end() - 3);
    importThroughTheWindow(held);
    ASSERT_EQ(state().history.DrawCount, int(held.size()));

    server.setRoute(resultsTarget(year), resultsPage(thisYear));
    prompts.expectMessage(plat::mb::OK, QStringLiteral("确实要在线更新最新历史号码吗"));
    prompts.expectMessage(plat::mb::OK, QStringLiteral("已更新3期历史号码"));
    form->Command5_Click();

    EXPECT_EQ(state().history.DrawCount, int(thisYear.size()));
    EXPECT_EQ(state().history.lastIssue(), thisYear.back().issue);
    for (int k = 1; k <= 7; ++k)
        EXPECT_EQ(state().history.HistoryDraws(state().history.DrawCount, k), thisYear.back().numbers[size_t(k - 1)]);
    for (const char* t : {"fig", "figHou", "figQuan", "Ylqs"}) EXPECT_EQ(rows(t), long(thisYear.size())) << t;
    EXPECT_EQ(form->MSFlexGrid1->model()->rowCount(), int(thisYear.size()));
    EXPECT_EQ(server.hits(QStringLiteral("/lottery/draw/list/1")), 1);
}

TEST_F(Form1IoTest, DownloadedDatabaseReplacesTheHistory) {
    std::vector<Line> all = realHistory();
    importThroughTheWindow(std::vector<Line>(all.begin(), all.begin() + 20));
    ASSERT_EQ(state().history.DrawCount, 20);

    // The published database: the first 50 draws, made as the program makes one.
    const QString published = appPath(QStringLiteral("published.mdb"));
    ASSERT_TRUE(plat::copyTemplate(QStringLiteral("Lishihaoma.mdb"), published));
    {
        auto db = plat::Database::open(published);
        State tmp;
        tmp.shape.Bitnum = 35;
        tmp.shape.BitnumHou = 12;
        std::vector<TextDraw> draws;
        for (int i = 0; i < 50; ++i) draws.push_back({all[size_t(i)].issue, all[size_t(i)].numbers});
        ASSERT_TRUE(replaceHistory(tmp, *db, draws));
    }
    QFile f(published);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    server.setRoute(QStringLiteral("/download/lshm/中国体彩大乐透.mdb"), f.readAll(), "application/octet-stream");

    prompts.expectMessage(plat::mb::OK, QStringLiteral("期"));
    form->mnuNewol_Click();

    ASSERT_TRUE(state().db.HistoryDb);
    EXPECT_EQ(state().history.DrawCount, 50);
    EXPECT_EQ(rows("fig"), 50);
    EXPECT_EQ(form->MSFlexGrid1->model()->rowCount(), 50);
    // The replaced history stays as a backup.
    auto backup =
        plat::Database::open(appPath(QStringLiteral("u/u.mdb.predownload.bak")), plat::Database::Mode::ReadOnly);
    EXPECT_EQ(backup->rowCount(QStringLiteral("fig")), 20);

    // Downloaded again where no history text can be written: told, the history replaced all the same.
    const QString text = historyTextPath(QStringLiteral("u"));
    ASSERT_TRUE(QFile::remove(text));
    ASSERT_TRUE(QDir().mkpath(text));
    prompts.expectMessage(plat::mb::OK, QStringLiteral("期"));
    prompts.expectMessage(plat::mb::OK, QStringLiteral("没有写成"));
    form->mnuNewol_Click();
    EXPECT_EQ(prompts.messages().last(),
              QStringLiteral("历史号码已保存，但历史号码文本%1没有写成，请检查文件夹的权限和磁盘空间。")
                  .arg(QDir::toNativeSeparators(text)));
    EXPECT_EQ(state().history.DrawCount, 50);
}

TEST_F(Form1IoTest, ADownloadThatIsNoDatabaseKeepsTheHistory) {
    const std::vector<Line> all = realHistory();
    importThroughTheWindow(std::vector<Line>(all.begin(), all.begin() + 20));
    server.setRoute(QStringLiteral("/download/lshm/中国体彩大乐透.mdb"), QByteArray(8192, 'x'),
                    "application/octet-stream");
    prompts.expectMessage(plat::mb::OK, QStringLiteral("原有历史号码保持不变"));
    form->mnuNewol_Click();
    ASSERT_TRUE(state().db.HistoryDb);
    EXPECT_EQ(state().history.DrawCount, 20);
    EXPECT_EQ(rows("fig"), 20);
    EXPECT_FALSE(QFile::exists(appPath(QStringLiteral("u/u.mdb.predownload.bak"))));
}
