// The main window's history commands end to end: reading a history text,
// the online update against a local results site and the download of a
// history database from a local service site.
#include "common/history/storedissues.h"
#include "common/platform/apppaths.h"
#include "common/platform/db.h"
#include "common/platform/prompter_scripted.h"
#include "common/platform/settings.h"
#include "tests/support/box_keys.h"
#include "tests/support/child_run.h"
#include "tests/support/fixtures.h"
#include "tests/support/http_server.h"
#include "tests/support/real_history.h"
#include "tests/support/shown_prompts.h"
#include "tests/support/stored_issues.h"
#include "tests/zonepick/main_window_fixture.h"
#include "zonepick/Form1/Form1.h"
#include "zonepick/history/historytext.h"
#include "zonepick/history/import.h"
#include "zonepick/history/params.h"
#include "zonepick/state/loaders.h"
#include "zonepick/state/state.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTextStream>

#include <cstdio>
#include <map>
#include <ostream>
#include <tuple>

#include <gtest/gtest.h>

using namespace zonepick::history;
using namespace zonepick::state;

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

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

// Stands in front of the test's prompter and notes, whenever a message box
// shows, how many draws the history grid shows under it.
class GridUnderMessages : public plat::Prompter {
public:
    GridUnderMessages(plat::Prompter& inner, QTableView* grid) : inner_(inner), grid_(grid) {
        plat::installPrompter(this);
    }
    ~GridUnderMessages() override { plat::installPrompter(&inner_); }
    GridUnderMessages(const GridUnderMessages&) = delete;
    GridUnderMessages& operator=(const GridUnderMessages&) = delete;

    std::vector<std::pair<QString, int>> shown;  // the message, the grid's rows then

    int message(const QString& text, int buttons, const QString& title) override {
        shown.emplace_back(text, grid_->model()->rowCount());
        return inner_.message(text, buttons, title);
    }
    std::optional<QString> inputEx(const QString& prompt, const QString& title, const QString& def) override {
        return inner_.inputEx(prompt, title, def);
    }
    std::optional<QString> password(const QString& prompt, const QString& title) override {
        return inner_.password(prompt, title);
    }
    QString openFile(const QString& title, const QString& dir, const QString& filter) override {
        return inner_.openFile(title, dir, filter);
    }
    QString saveFile(const QString& title, const QString& dir, const QString& filter) override {
        return inner_.saveFile(title, dir, filter);
    }
    std::optional<QFont> font(const QFont& initial, QColor* colourInOut) override {
        return inner_.font(initial, colourInOut);
    }
    std::optional<QColor> colour(const QColor& initial) override { return inner_.colour(initial); }
    bool printer(QPrinter& printer) override { return inner_.printer(printer); }

private:
    plat::Prompter& inner_;
    QTableView* grid_;
};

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

    // As the user corrects a stored value: a double click on the grid's cell,
    // the entry typed over the box's text, Enter.
    void editGridCell(int viewRow, int col, const QString& entry) {
        QTableView* g = form->MSFlexGrid1;
        const QModelIndex cell = g->model()->index(viewRow, col);
        g->scrollTo(cell);
        QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(cell).center());
        ASSERT_TRUE(form->Text1->isVisible());
        form->Text1->selectAll();
        QTest::keyClicks(form->Text1, entry);
        QTest::keyClick(form->Text1, Qt::Key_Return);
    }
    // The window closed and the user's state forgotten but the sign-in, so
    // that the next open() reads the stored files as a start does.
    void closeKeepingTheUser() {
        form.reset();
        const zonepick::state::UserContext user = state().user;
        const zonepick::state::GameShape shape = state().shape;
        resetState();
        state().user = user;
        state().shape = shape;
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
    EXPECT_EQ(testing_support::lastShown(prompts).title, QStringLiteral("数据库错误"));
    EXPECT_EQ(state().history.DrawCount, 0);
}

// The text's line of six numbers is told under its own title, OK alone,
// no icon; nothing is stored.
TEST_F(Form1IoTest, ALineOfSixNumbersIsToldUnderItsOwnTitle) {
    const QString path = appPath(QStringLiteral("six.txt"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("2025001 01 02 03 04 05 01 02\r\n2004014 3 11 19 27 35 04 10\r\n");
    f.close();
    prompts.expectMessage(plat::mb::OK, QStringLiteral("确实要读入历史号码吗"));
    prompts.expectOpenFile(path);
    prompts.expectMessage(plat::mb::OK, QStringLiteral("请检查您的历史号码文本都是由7个号码组成，中间由空格分开"));
    form->mnuRed_Click();
    ASSERT_TRUE(prompts.allConsumed());
    const plat::PromptRecord& told = testing_support::lastShown(prompts);
    EXPECT_TRUE(told.text.startsWith(QStringLiteral("请检查您的历史号码文本都是由7个号码组成，中间由空格分开")))
        << told.text.toStdString();
    EXPECT_EQ(told.title, QStringLiteral("历史号码文本错误"));
    EXPECT_EQ(told.buttons, plat::mb::OKOnly);
    EXPECT_EQ(state().history.DrawCount, 0);
    EXPECT_EQ(rows("fig"), 0);
}

// Every command that stores draws shows them in the grid before it tells
// what it stored; a whole import into an empty history replaced nothing.
TEST_F(Form1IoTest, TheGridShowsTheNewDrawsUnderTheirMessage) {
    const int year = QDate::currentDate().year();
    std::vector<Line> all;
    for (const Line& l : realHistory())
        if (l.issue / 1000 == 2025) all.push_back({year * 1000 + l.issue % 1000, l.numbers});
    ASSERT_GT(all.size(), 40u);
    GridUnderMessages watch(prompts, form->MSFlexGrid1);
    auto importText = [&](const std::vector<Line>& lines, bool append) {
        const QString path = appPath(QStringLiteral("history.txt"));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(historyText(lines).toUtf8());
        f.close();
        prompts.expectMessage(
            plat::mb::OK, append ? QStringLiteral("确实要读入追加历史号码吗") : QStringLiteral("确实要读入历史号码吗"));
        prompts.expectOpenFile(path);
        prompts.expectMessage(plat::mb::OK, append ? QStringLiteral("已追加") : QStringLiteral("已读入"));
        if (append)
            form->mnuRead_Click();
        else
            form->mnuRed_Click();
        EXPECT_TRUE(prompts.allConsumed());
        // The take-over leaves the text under the user's name: the next one is chosen anew.
        QFile::remove(appPath(QStringLiteral("u 大乐透号码.TXT")));
        return testing_support::elementShown(watch.shown, -1, "message box");
    };
    const std::vector<Line> first20(all.begin(), all.begin() + 20);
    auto [told, gridRows] = importText(first20, false);
    EXPECT_EQ(told, QStringLiteral("已读入20期历史号码(第%1期至第%2期)。").arg(all[0].issue).arg(all[19].issue));
    EXPECT_EQ(gridRows, 20);

    std::tie(told, gridRows) = importText(std::vector<Line>(all.begin(), all.begin() + 30), false);
    EXPECT_EQ(told, QStringLiteral("已读入30期历史号码(第%1期至第%2期)，原有的历史号码已被替换。")
                        .arg(all[0].issue)
                        .arg(all[29].issue));
    EXPECT_EQ(gridRows, 30);

    std::tie(told, gridRows) = importText(std::vector<Line>(all.begin() + 30, all.begin() + 35), true);
    EXPECT_TRUE(told.startsWith(QStringLiteral("已追加5期历史号码"))) << told.toStdString();
    EXPECT_EQ(gridRows, 35);

    server.setRoute(resultsTarget(year), resultsPage(std::vector<Line>(all.begin(), all.begin() + 40)));
    prompts.expectMessage(plat::mb::OK, QStringLiteral("确实要在线更新最新历史号码吗"));
    prompts.expectMessage(plat::mb::OK, QStringLiteral("已更新5期历史号码"));
    form->Command5_Click();
    ASSERT_TRUE(prompts.allConsumed());
    EXPECT_EQ(testing_support::elementShown(watch.shown, -1, "message box").second, 40);
    EXPECT_EQ(form->MSFlexGrid1->model()->rowCount(), 40);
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

// A stored draw typed wrongly once makes the page's check refuse every
// update: the message says that either may be wrong and how a stored draw
// is corrected, and the correction made so lets the next update through.
TEST_F(Form1IoTest, AStoredDrawTypedWronglyIsToldWithHowToCorrectIt) {
    const int year = QDate::currentDate().year();
    std::vector<Line> thisYear;
    for (const Line& l : realHistory())
        if (l.issue / 1000 == 2025) thisYear.push_back({year * 1000 + l.issue % 1000, l.numbers});
    ASSERT_GT(thisYear.size(), 10u);
    std::vector<Line> held(thisYear.begin(), thisYear.end() - 3);
    // Draw 5's second back number typed one too high.
    std::size_t wrong = 4;
    while (held[wrong].numbers[6] >= 12) ++wrong;
    const int right = held[wrong].numbers[6];
    held[wrong].numbers[6] = right + 1;
    importThroughTheWindow(held);
    server.setRoute(resultsTarget(year), resultsPage(thisYear));

    auto numbersOf = [](const Line& l) {
        QStringList n;
        for (int v : l.numbers) n << QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0'));
        return n.join(QLatin1Char(' '));
    };
    const std::int32_t issue = held[wrong].issue;
    const QString told =
        QStringLiteral(
            "开奖页面上第%1期的开奖号码是%2，而已保存的第%1期是%3，两者不同：可能是开奖页面不完整或者有误，"
            "也可能是已保存的第%1期当初输错了。在线更新已停止，历史号码没有改变。\n"
            "如果已保存的第%1期有误，请在历史号码表格中双击这一期输错的号码，改正后按回车键保存，然后重新更新。\n"
            "如果开奖页面有误，请稍后再试。请检查设置文件KXZRSQ.ini中[Option]一节的ResultsSite(开奖网站地址)。")
            .arg(issue)
            .arg(numbersOf(thisYear[wrong]), numbersOf(held[wrong]));
    prompts.expectMessage(plat::mb::OK, QStringLiteral("确实要在线更新最新历史号码吗"));
    prompts.expectMessage(plat::mb::OK, QStringLiteral("两者不同"));
    form->Command5_Click();
    EXPECT_EQ(testing_support::lastMessage(prompts), told);
    EXPECT_EQ(state().history.DrawCount, int(held.size()));
    EXPECT_EQ(rows("fig"), long(held.size()));

    // As the message says: a double click on the number, the right one typed, Enter.
    ASSERT_EQ(gridText(int(held.size() - 1 - wrong), 1), QString::number(issue));
    editGridCell(int(held.size() - 1 - wrong), 8, QString::number(right));
    EXPECT_EQ(state().history.HistoryDraws(int(wrong) + 1, 7), right);

    prompts.expectMessage(plat::mb::OK, QStringLiteral("确实要在线更新最新历史号码吗"));
    prompts.expectMessage(plat::mb::OK, QStringLiteral("已更新3期历史号码"));
    form->Command5_Click();
    EXPECT_EQ(state().history.DrawCount, int(thisYear.size()));
    EXPECT_EQ(rows("fig"), long(thisYear.size()));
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
    EXPECT_EQ(testing_support::lastMessage(prompts),
              QStringLiteral("历史号码已保存，但历史号码文本%1没有写成，请检查文件夹的权限和磁盘空间。")
                  .arg(QDir::toNativeSeparators(text)));
    EXPECT_EQ(state().history.DrawCount, 50);
}

// The child: a fresh start's reading of a history's tables, every column of
// every row in stored order, one line a row: the draws' parameters and the
// omission and frequency tables the pick menus, the charts, the history
// window and the filter boxes read as they stand.
TEST(Form1IoTables, Child) {
    const QString path = qEnvironmentVariable("FORM1_TABLES_DB");
    if (path.isEmpty()) GTEST_SKIP() << "run by the download tests only";
    auto db = plat::Database::open(path, plat::Database::Mode::ReadOnly);
    for (const char* t :
         {"fig", "figHou", "figQuan", "Ylqs", "YlqsHou", "YlqsQuan", "Gailv", "GailvHou", "GailvQuan"}) {
        for (const QVariantList& row :
             db->rows(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(plat::quoteId(QLatin1String(t))))) {
            QStringList values{QLatin1String(t)};
            for (const QVariant& v : row) values << (v.isNull() ? QStringLiteral("NULL") : v.toString());
            std::printf("CHILD %s\n", qPrintable(values.join(QLatin1Char(' '))));
        }
    }
    std::fflush(stdout);
}

// A published database whose own figures are wrong (frequencies off,
// absurd omissions, omission rows missing, a frequency row too many, the
// draws' parameters spoiled) is taken as its draws alone: a fresh start
// reads the tables that reading the same draws as a text makes.
TEST_F(Form1IoTest, ADownloadedDatabaseIsTakenAsItsDrawsAlone) {
    const std::vector<Line> all = realHistory();
    importThroughTheWindow(std::vector<Line>(all.begin(), all.begin() + 20));
    std::vector<TextDraw> draws;
    for (int i = 0; i < 60; ++i) draws.push_back({all[size_t(i)].issue, all[size_t(i)].numbers});
    auto tablesOf = [](const QString& path) {
        return testing_support::childLines(QStringLiteral("Form1IoTables.Child"),
                                           {{QStringLiteral("FORM1_TABLES_DB"), path}}, "CHILD ");
    };
    // Where two readings part, table by table: "" when they agree.
    auto firstDifference = [](const QStringList& got, const QStringList& want) {
        auto byTable = [](const QStringList& lines) {
            std::map<QString, QStringList> out;
            for (const QString& line : lines) out[line.section(QLatin1Char(' '), 0, 0)] << line;
            return out;
        };
        const auto g = byTable(got), w = byTable(want);
        QStringList parts;
        for (const auto& [table, rows] : w) {
            const QStringList has = g.count(table) ? g.at(table) : QStringList();
            for (qsizetype i = 0; i < std::max(rows.size(), has.size()); ++i)
                if (i >= rows.size() || i >= has.size() || has[i] != rows[i]) {
                    parts << QStringLiteral("%1: %2 rows, wanted %3; row %4: %5\n  wanted: %6")
                                 .arg(table)
                                 .arg(has.size())
                                 .arg(rows.size())
                                 .arg(i + 1)
                                 .arg(has.value(i), rows.value(i));
                    break;
                }
        }
        return parts.join(QLatin1Char('\n'));
    };

    // What the program makes of the draws read as a text.
    const QString reference = appPath(QStringLiteral("reference.mdb"));
    ASSERT_TRUE(plat::copyTemplate(QStringLiteral("Lishihaoma.mdb"), reference));
    {
        auto db = plat::Database::open(reference);
        State tmp;
        tmp.shape.Bitnum = 35;
        tmp.shape.BitnumHou = 12;
        const QStringList lines = historyText(std::vector<Line>(all.begin(), all.begin() + 60))
                                      .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        const TextReadResult read = readWholeText(lines, 35, 12);
        ASSERT_EQ(read.draws.size(), 60u);
        ASSERT_TRUE(replaceHistory(tmp, *db, read.draws));
        db->checkpoint();
    }
    const QStringList wanted = tablesOf(reference);
    ASSERT_EQ(wanted.size(), 6 * 60 + 36 + 24 + 36);

    // The published one: the same draws, its own figures of them spoiled.
    const QString published = appPath(QStringLiteral("published.mdb"));
    ASSERT_TRUE(plat::copyTemplate(QStringLiteral("Lishihaoma.mdb"), published));
    {
        auto db = plat::Database::open(published);
        State tmp;
        tmp.shape.Bitnum = 35;
        tmp.shape.BitnumHou = 12;
        ASSERT_TRUE(replaceHistory(tmp, *db, draws));
        db->executeScript(
            QStringLiteral("UPDATE Gailv SET Glnum = Glnum * 3 + 7, gailv = 99.5;"
                           "UPDATE GailvHou SET Glnum = 0;"
                           "INSERT INTO GailvQuan (Number, gailv, Glnum) VALUES (5, 42, 4242);"
                           "UPDATE Ylqs SET ylqs1 = 99999, ylqs7 = -3;"
                           "DELETE FROM YlqsHou WHERE rowid > 40;"
                           "DELETE FROM YlqsQuan;"
                           "UPDATE fig SET Znum = 999;"
                           "UPDATE figQuan SET Onum = -1;"));
        db->checkpoint();
    }
    ASSERT_FALSE(firstDifference(tablesOf(published), wanted).isEmpty());
    QFile f(published);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    server.setRoute(QStringLiteral("/download/lshm/中国体彩大乐透.mdb"), f.readAll(), "application/octet-stream");

    prompts.expectMessage(plat::mb::OK,
                          QStringLiteral("截至  %1 至 %2期").arg(draws.front().issue).arg(draws.back().issue));
    form->mnuNewol->trigger();
    ASSERT_TRUE(prompts.allConsumed());
    ASSERT_TRUE(state().db.HistoryDb);
    EXPECT_EQ(state().history.DrawCount, 60);
    EXPECT_FALSE(QFile::exists(appPath(QStringLiteral("u/中国体彩大乐透.mdb"))));
    closeKeepingTheUser();
    const QString difference = firstDifference(tablesOf(history), wanted);
    EXPECT_TRUE(difference.isEmpty()) << difference.toStdString();
}

// A published database whose issues no history could hold is refused before
// anything is stored, the first record at fault named.
TEST_F(Form1IoTest, ADownloadOfImpossibleIssuesIsRefusedNamingTheRecord) {
    const std::vector<Line> all = realHistory();
    importThroughTheWindow(std::vector<Line>(all.begin(), all.begin() + 20));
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
    struct Case {
        const char* sql;
        QString named;
    };
    const Case cases[] = {
        {"UPDATE fig SET fig0 = 0 WHERE Idx = 3", QStringLiteral("第3条记录的期号“0”不是有效的期号")},
        {"UPDATE fig SET fig0 = -1 WHERE Idx = 50", QStringLiteral("第50条记录的期号“-1”不是有效的期号")},
        {"UPDATE fig SET fig0 = fig0 - 1000 WHERE Idx = 7",
         QStringLiteral("第7条记录的期号%1不大于前一条记录的期号%2").arg(all[6].issue - 1000).arg(all[5].issue)},
        {"UPDATE fig SET fig0 = (SELECT fig0 FROM fig WHERE Idx = 8) WHERE Idx = 9",
         QStringLiteral("第9条记录的期号%1不大于前一条记录的期号%1").arg(all[7].issue)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        const QString edited = appPath(QStringLiteral("edited.mdb"));
        QFile::remove(edited);
        ASSERT_TRUE(QFile::copy(published, edited));
        {
            auto db = plat::Database::open(edited);
            db->execute(QString::fromLatin1(c.sql));
        }
        QFile f(edited);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        server.setRoute(QStringLiteral("/download/lshm/中国体彩大乐透.mdb"), f.readAll(), "application/octet-stream");
        prompts.expectMessage(plat::mb::OK, QStringLiteral("原有历史号码保持不变"));
        form->mnuNewol_Click();
        EXPECT_TRUE(testing_support::lastMessage(prompts).contains(c.named))
            << testing_support::lastMessage(prompts).toStdString();
        ASSERT_TRUE(state().db.HistoryDb);
        EXPECT_EQ(state().history.DrawCount, 20);
        EXPECT_EQ(form->MSFlexGrid1->model()->rowCount(), 20);
        EXPECT_FALSE(QFile::exists(appPath(QStringLiteral("u/u.mdb.predownload.bak"))));
        EXPECT_FALSE(QFile::exists(appPath(QStringLiteral("u/中国体彩大乐透.mdb"))));
        auto stored = plat::Database::open(appPath(QStringLiteral("u/u.mdb")), plat::Database::Mode::ReadOnly);
        EXPECT_EQ(stored->rowCount(QStringLiteral("fig")), 20);
        EXPECT_EQ(stored->scalar(QStringLiteral("SELECT MAX(fig0) FROM fig")).toInt(), all[19].issue);
    }
}

// The database download with the service site never set: the default site
// fails, and the message says the site was never set, naming the settings
// file and the key, under a title of its own. The history stays.
TEST_F(Form1IoTest, ADatabaseDownloadFromASiteNeverSetSaysSo) {
    const std::vector<Line> all = realHistory();
    importThroughTheWindow(std::vector<Line>(all.begin(), all.begin() + 20));
    plat::DeleteSetting(QStringLiteral("KXZRSQ"), QStringLiteral("Option"), QStringLiteral("Site"));
    const QString told =
        QStringLiteral(
            "历史号码数据库没有下载：服务网站的地址还没有设置。请在设置文件“%1”的[Option]一节写上“Site=服务网站的地址"
            "”，然后再试一次。原有历史号码保持不变。\n")
            .arg(QDir::toNativeSeparators(plat::settingsFile(QStringLiteral("KXZRSQ"))));
    prompts.expectMessage(plat::mb::OK, told);
    form->mnuNewol->trigger();
    ASSERT_TRUE(prompts.allConsumed());
    EXPECT_TRUE(testing_support::lastMessage(prompts).startsWith(told))
        << testing_support::lastMessage(prompts).toStdString();
    EXPECT_EQ(testing_support::lastShown(prompts).title, QStringLiteral("服务网站未设置"));
    EXPECT_EQ(testing_support::lastShown(prompts).buttons, plat::mb::OKOnly | plat::mb::Exclamation);
    ASSERT_TRUE(state().db.HistoryDb);
    EXPECT_EQ(state().history.DrawCount, 20);
    EXPECT_EQ(rows("fig"), 20);
    EXPECT_EQ(server.totalHits(), 0);
}

// A download the check refuses opens with its reason, not with the sentence
// of a fetch that failed.
TEST_F(Form1IoTest, ADownloadThatIsNoDatabaseKeepsTheHistory) {
    const std::vector<Line> all = realHistory();
    importThroughTheWindow(std::vector<Line>(all.begin(), all.begin() + 20));
    server.setRoute(QStringLiteral("/download/lshm/中国体彩大乐透.mdb"), QByteArray(8192, 'x'),
                    "application/octet-stream");
    const QString opening =
        QStringLiteral("下载的文件不是有效的历史号码数据库(不是数据库文件)。原有历史号码保持不变。");
    prompts.expectMessage(plat::mb::OK, opening);
    form->mnuNewol->trigger();
    EXPECT_TRUE(testing_support::lastMessage(prompts).startsWith(opening))
        << testing_support::lastMessage(prompts).toStdString();
    EXPECT_FALSE(testing_support::lastMessage(prompts).contains(QStringLiteral("internet")));
    ASSERT_TRUE(state().db.HistoryDb);
    EXPECT_EQ(state().history.DrawCount, 20);
    EXPECT_EQ(rows("fig"), 20);
    EXPECT_FALSE(QFile::exists(appPath(QStringLiteral("u/u.mdb.predownload.bak"))));
}

// The child: a fresh start reading the user's history back from its
// database, one line a draw.
TEST(Form1IoReadBack, Child) {
    const QString path = qEnvironmentVariable("FORM1_READBACK_DB");
    if (path.isEmpty()) GTEST_SKIP() << "run by the read-back tests only";
    auto held = std::make_unique<State>();
    auto db = plat::Database::open(path);
    const zonepick::state::Status front = loadFigInto(*held, *db);
    const zonepick::state::Status back = loadFigHouInto(*held, *db);
    if (!front || !back) std::printf("CHILD %s\n", qPrintable(front ? back.message : front.message));
    for (int r = 1; r <= held->history.DrawCount; ++r) {
        QStringList draw{QString::number(held->history.HistoryDraws(r, 0))};
        for (int c = 1; c <= 7; ++c) draw << QString::number(held->history.HistoryDraws(r, c));
        std::printf("CHILD %s\n", qPrintable(draw.join(QLatin1Char(' '))));
    }
    std::fflush(stdout);
}

namespace {

QString lineText(const Line& l) {
    QStringList draw{QString::number(l.issue)};
    for (int v : l.numbers) draw << QString::number(v);
    return draw.join(QLatin1Char(' '));
}

// How the rows of the stored tables are numbered (Idx of fig, figHou and
// figQuan): as the program numbers them, with a gap, or from 11 on, as a
// table made elsewhere may number them; and stored in an order of their own
// (rowid), the newest first or shuffled, as a table written by another
// program may hold them. Only their numbers' order says which draw is which.
struct Numbering {
    const char* name;
    const char* sql;  // run on each of the three tables (%1) before the window opens
};
void PrintTo(const Numbering& n, std::ostream* os) { *os << n.name; }
const Numbering kNumberings[] = {
    {"OneToN", ""},
    {"GapAt50", "UPDATE %1 SET Idx = -(Idx + 1) WHERE Idx >= 50; UPDATE %1 SET Idx = -Idx WHERE Idx < 0;"},
    {"FromEleven", "UPDATE %1 SET Idx = -(Idx + 10); UPDATE %1 SET Idx = -Idx;"},
    {"RowidsReversed", "UPDATE %1 SET rowid = -rowid; UPDATE %1 SET rowid = 100000 + rowid;"},
    // A multiple of each rowid modulo a prime: every row keeps a rowid of its own.
    {"RowidsShuffledFromEleven",
     "UPDATE %1 SET rowid = -rowid; UPDATE %1 SET rowid = ((-rowid) * 7919) % 10007;"
     "UPDATE %1 SET Idx = -(Idx + 10); UPDATE %1 SET Idx = -Idx;"},
};

// The writes that add or change a draw, as the user makes them.
enum class Write { Corrected, Appended, Typed, Fetched, Deleted };
const std::pair<Write, const char*> kWrites[] = {{Write::Corrected, "corrected"},
                                                 {Write::Appended, "appended"},
                                                 {Write::Typed, "typed"},
                                                 {Write::Fetched, "fetched"},
                                                 {Write::Deleted, "deleted"}};

class Form1RowNumbersTest : public Form1IoTest, public ::testing::WithParamInterface<Numbering> {
protected:
    void SetUp() override {
        Form1IoTest::SetUp();
        const int year = QDate::currentDate().year();
        for (const Line& l : realHistory())
            if (l.issue / 1000 == 2025) all.push_back({year * 1000 + l.issue % 1000, l.numbers});
        ASSERT_GT(all.size(), 80u);
    }
    // The oldest draws of `all` but the last eight, stored through the
    // window (once; later calls put that file back) and numbered as the
    // parameter says; the window opened anew on them.
    std::vector<Line> storeNumbered() {
        std::vector<Line> stored(all.begin(), all.end() - 8);
        const QString asImported = history + QStringLiteral(".imported");
        if (!QFile::exists(asImported)) {
            importThroughTheWindow(stored);
            closeKeepingTheUser();
            EXPECT_TRUE(QFile::copy(history, asImported));
        } else {
            closeKeepingTheUser();
            EXPECT_TRUE(QFile::remove(history) && QFile::copy(asImported, history));
        }
        if (const QString sql = QString::fromLatin1(GetParam().sql); !sql.isEmpty()) {
            auto db = plat::Database::open(history);
            for (const char* t : {"fig", "figHou", "figQuan"}) db->executeScript(sql.arg(QLatin1String(t)));
        }
        open();
        return stored;
    }
    // Makes `write` as the user does and adds it to `want`, the draws stored.
    void make(Write write, std::vector<Line>& want) {
        switch (write) {
        case Write::Corrected: {
            // A back number of a draw past the gap, double-clicked, typed, Enter.
            std::size_t edited = 60;
            while (want[edited].numbers[6] >= 12) ++edited;
            want[edited].numbers[6] += 1;
            ASSERT_EQ(gridText(int(want.size() - 1 - edited), 1), QString::number(want[edited].issue));
            editGridCell(int(want.size() - 1 - edited), 8, QString::number(want[edited].numbers[6]));
            EXPECT_EQ(state().history.HistoryDraws(int(edited) + 1, 7), want[edited].numbers[6]);
            break;
        }
        case Write::Appended: {
            // A text of the last stored draw and two new ones.
            const QString folder = appPath(QStringLiteral("more"));
            ASSERT_TRUE(QDir().mkpath(folder));
            const QString path = QDir(folder).filePath(QStringLiteral("append.txt"));
            {
                QFile f(path);
                ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                f.write(historyText({want.back(), next(want, 1), next(want, 2)}).toUtf8());
            }
            prompts.expectMessage(plat::mb::OK, QStringLiteral("确实要读入追加历史号码吗"));
            prompts.expectOpenFile(path);
            prompts.expectMessage(plat::mb::OK, QStringLiteral("已追加2期历史号码"));
            form->mnuRead_Click();
            want.push_back(next(want, 1));
            want.push_back(next(want, 1));
            break;
        }
        case Write::Typed: {
            // The next draw, box by box.
            const Line typed = next(want, 1);
            for (int k = 1; k <= 7; ++k)
                QTest::keyClicks(form->MaskEdBox1[std::size_t(k)],
                                 QStringLiteral("%1").arg(typed.numbers[std::size_t(k - 1)], 2, 10, QLatin1Char('0')));
            ASSERT_EQ(state().history.DrawCount, int(want.size()) + 1);
            want.push_back(typed);
            break;
        }
        case Write::Fetched: {
            // The page lists every draw stored and two more.
            std::vector<Line> page = want;
            page.push_back(next(want, 1));
            page.push_back(next(want, 2));
            server.setRoute(resultsTarget(QDate::currentDate().year()), resultsPage(page));
            prompts.expectMessage(plat::mb::OK, QStringLiteral("确实要在线更新最新历史号码吗"));
            prompts.expectMessage(plat::mb::OK, QStringLiteral("已更新2期历史号码"));
            form->Command5_Click();
            want = page;
            break;
        }
        case Write::Deleted:
            // The newest draw goes.
            form->Command44->click();
            want.pop_back();
            break;
        }
    }
    // The draw `k` after the newest of `want`: the issue after it, the numbers of `all`'s next draw.
    Line next(const std::vector<Line>& want, int k) const {
        return {want.back().issue + k, all[want.size() + std::size_t(k) - 1].numbers};
    }
    QStringList readBack() const {
        return testing_support::childLines(QStringLiteral("Form1IoReadBack.Child"),
                                           {{QStringLiteral("FORM1_READBACK_DB"), history}}, "CHILD ");
    }
    static QStringList texts(const std::vector<Line>& draws) {
        QStringList out;
        for (const Line& l : draws) out << lineText(l);
        return out;
    }

    std::vector<Line> all;  // this year's draws, as the real ones of 2025
};

}  // namespace

// A stored history whose rows are not numbered 1..n, or not stored in their
// order, takes every write that adds or changes a draw one after another: a
// corrected number in the grid, the append, a typed draw, the online update
// and the deletion of the last draw. After each a fresh start reads every
// stored draw and the new one, in their order.
TEST_P(Form1RowNumbersTest, EveryWriteKeepsEveryStoredDraw) {
    std::vector<Line> want = storeNumbered();
    ASSERT_EQ(state().history.DrawCount, int(want.size()));
    EXPECT_EQ(readBack(), texts(want));
    for (const auto& [write, name] : kWrites) {
        ASSERT_NO_FATAL_FAILURE(make(write, want)) << name;
        EXPECT_EQ(readBack(), texts(want)) << name;
    }
}

// Each of those writes the first to meet the rows as they were stored,
// before any other write numbered them anew.
TEST_P(Form1RowNumbersTest, EachWriteFirstKeepsEveryStoredDraw) {
    for (const auto& [write, name] : kWrites) {
        SCOPED_TRACE(name);
        std::vector<Line> want = storeNumbered();
        ASSERT_EQ(state().history.DrawCount, int(want.size()));
        ASSERT_NO_FATAL_FAILURE(make(write, want));
        EXPECT_EQ(readBack(), texts(want));
    }
}

INSTANTIATE_TEST_SUITE_P(RowNumbers, Form1RowNumbersTest, ::testing::ValuesIn(kNumberings),
                         [](const ::testing::TestParamInfo<Numbering>& i) { return std::string(i.param.name); });

namespace {
using testing_support::BoxKey;
// Keys typed into the box the Enter on the cell opened on its text "5", and
// the number the entry then is (between the numbers beside it, 1 and 29).
struct EditingKeys {
    const char* name;
    std::vector<BoxKey> keys;
    int entry;
};
const EditingKeys kEditingKeys[] = {
    {"SelectAll", {{Qt::Key_2}, {Qt::Key_A, Qt::ControlModifier}, {Qt::Key_7}}, 7},
    {"HomeEnd", {{Qt::Key_Home}, {Qt::Key_2}, {Qt::Key_End}, {Qt::Key_Backspace}}, 2},
    {"ShiftArrows",
     {{Qt::Key_1}, {Qt::Key_Left, Qt::ShiftModifier}, {Qt::Key_Left, Qt::ShiftModifier}, {Qt::Key_8}},
     8},
    {"ShiftHome", {{Qt::Key_3}, {Qt::Key_Home, Qt::ShiftModifier}, {Qt::Key_1}, {Qt::Key_1}}, 11},
    {"CutPaste",
     {{Qt::Key_A, Qt::ControlModifier},
      {Qt::Key_X, Qt::ControlModifier},
      {Qt::Key_1},
      {Qt::Key_V, Qt::ControlModifier}},
     15},
    {"CopyPaste",
     {{Qt::Key_A, Qt::ControlModifier},
      {Qt::Key_C, Qt::ControlModifier},
      {Qt::Key_2},
      {Qt::Key_V, Qt::ControlModifier}},
     25},
    {"Undo", {{Qt::Key_4}, {Qt::Key_Z, Qt::ControlModifier}, {Qt::Key_Home}, {Qt::Key_1}}, 15},
};
void PrintTo(const EditingKeys& c, std::ostream* os) { *os << c.name; }
}  // namespace

class Form1EditingKeysTest : public Form1IoTest, public ::testing::WithParamInterface<EditingKeys> {};

// The editing keys of a line edit work in the grid's edit box: the box stays
// open with what was typed, and Enter stores the entry they made, as a fresh
// start reads it back.
TEST_P(Form1EditingKeysTest, InTheGridBoxKeepTheEntry) {
    const EditingKeys& c = GetParam();
    std::vector<Line> want{{2004001, {1, 5, 29, 30, 31, 2, 8}}, {2004002, {3, 5, 9, 20, 30, 4, 11}}};
    importThroughTheWindow(want);
    // Front number 2 of the first draw, the second row on screen.
    QTableView* g = form->MSFlexGrid1;
    g->setFocus();
    g->setCurrentIndex(g->model()->index(1, 3));
    QTest::keyClick(g, Qt::Key_Return);
    ASSERT_TRUE(form->Text1->isVisible());
    ASSERT_EQ(form->Text1->text(), QStringLiteral("5"));
    for (const BoxKey& key : c.keys) {
        testing_support::press(form->Text1, key);
        ASSERT_TRUE(form->Text1->isVisible()) << "closed by the key " << testing_support::keyName(key);
    }
    EXPECT_EQ(form->Text1->text(), QString::number(c.entry));
    QTest::keyClick(form->Text1, Qt::Key_Return);
    EXPECT_FALSE(form->Text1->isVisible());
    want[0].numbers[1] = c.entry;
    EXPECT_EQ(testing_support::childLines(QStringLiteral("Form1IoReadBack.Child"),
                                          {{QStringLiteral("FORM1_READBACK_DB"), history}}, "CHILD "),
              (QStringList{lineText(want[0]), lineText(want[1])}));
}

INSTANTIATE_TEST_SUITE_P(Keys, Form1EditingKeysTest, ::testing::ValuesIn(kEditingKeys),
                         [](const ::testing::TestParamInfo<EditingKeys>& i) { return std::string(i.param.name); });

// The child: the program's start on the parent's folders with a prompter
// that answers every box, each box told with its title; then the caption
// beside the entry boxes and the issues the table holds.
TEST(Form1IssueStart, Child) {
    if (!testing_support::useChildFolders("FORM1_ISSUE_APP", "FORM1_ISSUE_SETTINGS",
                                          QStringLiteral(ZONEPICK_BUILD_DIR)))
        GTEST_SKIP() << "run by the stored-issue tests only";
    plat::ScriptedPrompter prompts;
    prompts.onUnexpected = [](const QString&) {};
    const plat::ScopedPrompter scoped(prompts);
    State& s = state();
    s.user.CurrentUser = QStringLiteral("u");
    s.user.UserDbRelPath = QStringLiteral("/u/u.mdb");
    s.user.UserDbPath = QDir(plat::appFolder()).filePath(QStringLiteral("u/u.mdb"));
    s.shape.Bitnum = 35;
    s.shape.BitnumHou = 12;
    zonepick::Form1::Form1 form;
    if (!form.initialise()) std::printf("CHILD not opened\n");
    testing_support::printStart(prompts, form.Label12[1]->text(), s.user.UserDbPath);
}

namespace {

using testing_support::StoredIssueCase;

// What a fresh start on the folders prints (Form1IssueStart.Child).
QStringList issueStart(const QString& app, const QString& settings) {
    return testing_support::childLines(
        QStringLiteral("Form1IssueStart.Child"),
        {{QStringLiteral("FORM1_ISSUE_APP"), app}, {QStringLiteral("FORM1_ISSUE_SETTINGS"), settings}}, "CHILD ");
}

class Form1StoredIssueTest : public Form1IoTest, public ::testing::WithParamInterface<StoredIssueCase> {
protected:
    QStringList freshStart() const { return issueStart(appDir.path(), settingsDir.path()); }
    void typeDraw(const std::array<int, 7>& numbers) {
        for (int k = 1; k <= 7; ++k)
            QTest::keyClicks(form->MaskEdBox1[std::size_t(k)],
                             QStringLiteral("%1").arg(numbers[std::size_t(k - 1)], 2, 10, QLatin1Char('0')));
    }
};

}  // namespace

// A history whose table holds an issue no history holds: a fresh start tells
// it once, naming the row and how the grid's issue edit corrects it, offers
// no next issue and changes nothing. The typed draw, the append and the
// update take nothing meanwhile; the correction the message names lets the
// next start through and the next draw in.
TEST_P(Form1StoredIssueTest, IsToldAtStartAndCorrectedInTheGrid) {
    const StoredIssueCase& c = GetParam();
    const int year = QDate::currentDate().year();
    std::vector<Line> draws;
    for (const Line& l : realHistory())
        if (l.issue / 1000 == 2025 && draws.size() < 7) draws.push_back({year * 1000 + l.issue % 1000, l.numbers});
    const Line later = draws.back();
    draws.pop_back();
    importThroughTheWindow(draws);
    closeKeepingTheUser();
    ASSERT_EQ(QProcess::execute(QStringLiteral("sqlite3"), {history, QString::fromLatin1(c.sql)}), 0);

    std::vector<std::int32_t> stored;
    for (const Line& d : draws) stored.push_back(d.issue);
    const testing_support::StoredIssueOutcome outcome = testing_support::storedIssueOutcome(c, stored);
    const std::vector<QString>& issues = outcome.issues;
    const common::IssueFault& fault = outcome.fault;
    const QString told = common::issueFaultText(fault);
    const QString caption = QStringLiteral("第%1行期号有误，请先改正:").arg(c.row);
    EXPECT_EQ(freshStart(), (QStringList{QStringLiteral("told 期号有误: ") + QString(told).replace('\n', '|'),
                                         QStringLiteral("caption ") + caption, testing_support::issuesLine(issues)}));

    // The same start in this process, then what the player does next.
    prompts.expectMessage(plat::mb::OK, told);
    open();
    EXPECT_EQ(form->Label12[1]->text(), caption);
    prompts.expectMessage(plat::mb::OK, told);
    typeDraw(later.numbers);
    EXPECT_EQ(testing_support::lastShown(prompts).title, QStringLiteral("期号有误"));
    prompts.expectMessage(plat::mb::OK, told);
    form->mnuRead_Click();
    prompts.expectMessage(plat::mb::OK, told);
    form->Command5_Click();
    ASSERT_TRUE(prompts.allConsumed());
    EXPECT_EQ(freshStart().last(), testing_support::issuesLine(issues));

    // Corrected as told: the bad row's issue double-clicked, the right one typed, Enter.
    editGridCell(int(draws.size()) - c.row, 1, QString::number(draws[std::size_t(c.row - 1)].issue));
    ASSERT_TRUE(prompts.allConsumed());
    std::vector<QString> fixed;
    for (const Line& d : draws) fixed.push_back(QString::number(d.issue));
    const QString next = zonepick::history::typedEntryPrompt(draws.back().issue + 1);
    EXPECT_EQ(freshStart(), (QStringList{QStringLiteral("caption ") + next, testing_support::issuesLine(fixed)}));
    EXPECT_EQ(form->Label12[1]->text(), next);
    typeDraw(later.numbers);
    fixed.push_back(QString::number(draws.back().issue + 1));
    EXPECT_EQ(freshStart().last(), testing_support::issuesLine(fixed));
}

INSTANTIATE_TEST_SUITE_P(Cases, Form1StoredIssueTest, ::testing::ValuesIn(testing_support::kStoredIssueCases),
                         [](const ::testing::TestParamInfo<StoredIssueCase>& i) { return std::string(i.param.name); });

namespace {

using testing_support::RealIssueFix;

class Form1RealIssueFixTest : public Form1IoTest, public ::testing::WithParamInterface<RealIssueFix> {
protected:
    QStringList freshStart() const { return issueStart(appDir.path(), settingsDir.path()); }
};

}  // namespace

// The correction the start message gives, followed word for word on the real
// draws of many years: the question names the later issues the renumbering
// would change; 否 changes the bad row alone and keeps every other stored
// issue, 是 renumbers every later row as the edit always did, 取消 leaves the
// file as it was. After 否 the next start is silent and the next typed draw
// follows the newest stored issue.
TEST_P(Form1RealIssueFixTest, TheCorrectionChangesOnlyWhatThePlayerAnswers) {
    const RealIssueFix& fix = GetParam();
    const std::vector<Line> real = realHistory();
    ASSERT_GT(real.size(), 2700u);
    ASSERT_EQ(real.back().issue, 2025128);
    importThroughTheWindow(real);
    closeKeepingTheUser();
    const QString sql =
        fix.repeat ? QStringLiteral("UPDATE fig SET fig0 = (SELECT fig0 FROM fig WHERE Idx = 99) WHERE Idx = 100;")
                   : QStringLiteral("UPDATE fig SET fig0 = 0 WHERE Idx = 100;");
    ASSERT_EQ(QProcess::execute(QStringLiteral("sqlite3"), {history, sql}), 0);

    QStringList original;
    for (const Line& l : real) original << QString::number(l.issue);
    const int n = int(real.size());
    const QStringList told = freshStart();
    ASSERT_FALSE(told.isEmpty());
    ASSERT_TRUE(told.front().startsWith(QStringLiteral("told 期号有误: "))) << told.front().toStdString();
    EXPECT_TRUE(told.front().contains(QStringLiteral("程序会先询问：点击“否”只改这一行，其余各期的期号都保持不变。")))
        << told.front().toStdString();
    EXPECT_TRUE(told.front().contains(QStringLiteral("第100行"))) << told.front().toStdString();

    prompts.expectMessage(plat::mb::OK, QStringLiteral("期号"));
    open();
    ASSERT_TRUE(prompts.allConsumed());
    const QByteArray before = testing_support::fileBytes(history);

    // Double-clicked, the right issue typed, Enter, as the message says.
    const std::int32_t right = real[99].issue;
    std::vector<std::int32_t> issues;
    for (const Line& l : real) issues.push_back(l.issue);
    const QString lead = testing_support::renumberQuestionLead(issues, 100, fix.repeat ? real[98].issue : 0, right);
    ASSERT_TRUE(lead.contains(QStringLiteral("其后将有2549期的期号改变"))) << lead.toStdString();
    prompts.expectMessage(fix.answer, lead);
    editGridCell(n - 100, 1, QString::number(right));
    ASSERT_TRUE(prompts.allConsumed()) << prompts.remainingDescription().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(plat::mb::buttonSet(testing_support::lastShown(prompts).buttons), plat::mb::YesNoCancel);
    EXPECT_EQ(testing_support::lastShown(prompts).title, QStringLiteral("修改期号"));

    if (fix.answer == plat::mb::Cancel) {
        EXPECT_TRUE(form->Text1->isVisible()) << "the box stays open with the entry";
        QTest::keyClick(form->Text1, Qt::Key_Escape);
        EXPECT_EQ(testing_support::fileBytes(history), before) << "the table is as it was";
        return;
    }
    QStringList want = original;
    if (fix.answer == plat::mb::Yes)
        for (int r = 100; r <= n; ++r) want[r - 1] = QString::number(right + (r - 100));
    for (const char* table : {"fig", "figHou", "figQuan"})
        EXPECT_EQ(testing_support::sqliteColumn(
                      history, QStringLiteral("SELECT fig0 FROM %1 ORDER BY Idx, rowid").arg(QLatin1String(table))),
                  want)
            << table;
    if (fix.answer == plat::mb::Yes) {
        EXPECT_EQ(want.last(), QStringLiteral("2010703"));
        return;
    }

    // The next start is silent, and the next typed draw follows 2025128.
    const QString next = typedEntryPrompt(nextTypedIssue(2025128, QDate::currentDate().year()));
    std::vector<QString> fixed(original.begin(), original.end());
    EXPECT_EQ(freshStart(), (QStringList{QStringLiteral("caption ") + next, testing_support::issuesLine(fixed)}));
    EXPECT_EQ(form->Label12[1]->text(), next);
    for (int k = 1; k <= 7; ++k)
        QTest::keyClicks(form->MaskEdBox1[std::size_t(k)],
                         QStringLiteral("%1").arg(real[0].numbers[std::size_t(k - 1)], 2, 10, QLatin1Char('0')));
    ASSERT_EQ(state().history.DrawCount, n + 1);
    fixed.push_back(QString::number(nextTypedIssue(2025128, QDate::currentDate().year())));
    EXPECT_EQ(freshStart().last(), testing_support::issuesLine(fixed));
}

INSTANTIATE_TEST_SUITE_P(Real, Form1RealIssueFixTest, ::testing::ValuesIn(testing_support::kRealIssueFixes),
                         [](const ::testing::TestParamInfo<RealIssueFix>& i) { return std::string(i.param.name); });
