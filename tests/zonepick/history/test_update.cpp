#include "common/history/fetchprogress.h"
#include "common/history/updateplan.h"
#include "common/platform/apppaths.h"
#include "common/platform/db.h"
#include "common/platform/settings.h"
#include "common/platform/textio.h"
#include "tests/support/fake_monitor.h"
#include "tests/support/file_alone.h"
#include "tests/support/fixtures.h"
#include "tests/support/http_server.h"
#include "tests/support/progress_watch.h"
#include "tests/support/real_history.h"
#include "tests/support/shown_prompts.h"
#include "zonepick/history/historytext.h"
#include "zonepick/history/import.h"
#include "zonepick/history/update.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProgressDialog>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

using namespace common::history;
using namespace common::shell;
using namespace zonepick::history;
using namespace zonepick::state;

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

QByteArray fixture(const char* name) {
    QFile f(QStringLiteral(TEST_DATA_DIR "/history/") + QLatin1String(name));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
    return f.readAll();
}

// A page of `count` draws of one year, newest first: draw n is 01 02 03 04 (4+n) 01 02.
QByteArray pageOf(int count) {
    QByteArray html = "<html><body><table><tbody><tr><td>开奖号码</td></tr></tbody>";
    for (int n = count; n >= 1; --n)
        html += QStringLiteral("<tbody><tr><td>01020304%1 01 02</td></tr></tbody>")
                    .arg(4 + n, 2, 10, QLatin1Char('0'))
                    .toLatin1();
    return html + "</table></body></html>";
}

const QString kResultsPath = QStringLiteral("/lottery/draw/list/1");

QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

TEST(DrawRow, LayoutAndDigits) {
    struct Case {
        const char* text;
        bool row;
        std::optional<std::array<int, 7>> numbers;
    };
    const std::array<int, 7> d{3, 11, 19, 27, 35, 4, 10};
    const Case cases[] = {
        {"0311192735 04 1", false, std::nullopt},        // 15 characters
        {"0311192735 04 10", true, d},                   // 16: read
        {"0311192735 04 10abcd", true, d},               // 20: the tail is ignored
        {"0311192735 04 10abcde", false, std::nullopt},  // 21
        {"03 11 19 27 35 04 10", false, std::nullopt},   // single blanks: the 11th is a digit
        {"0311192735\t04\t10", true, d},                 // cells as a DOM reports them
        {"0311x92735 04 10", true, std::nullopt},        // a place that is no digit
        {"0311192735 0410 ", false, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(isDrawRow(QString::fromUtf8(c.text)), c.row);
        EXPECT_EQ(parseDrawRow(QString::fromUtf8(c.text)), c.numbers);
    }
}

TEST(UpdatePlanning, WindowAndStartingPoint) {
    struct Case {
        const char* name;
        bool empty;
        std::int32_t first, last;
        int years;
        bool clear, beyond, undated;
        int firstYear;
        int pages;
        int firstNewInFirstYear;
    };
    const Case cases[] = {
        {"empty history, 6 years: 7 pages", true, 0, 0, 6, true, false, false, 2020, 7, 1},
        {"last draw 50 of this year", false, 2022001, 2026050, 6, false, false, false, 2026, 1, 51},
        {"exactly the window", false, 2020001, 2026050, 6, false, false, false, 2026, 1, 51},
        {"one year too old is continued all the same", false, 2019001, 2026050, 6, false, true, false, 2026, 1, 51},
        {"18 years, last draw of last year", false, 2007001, 2025128, 6, false, true, false, 2025, 2, 129},
        {"no issues: year 0, nothing to continue", false, 1, 300, 6, false, true, true, 2003, 24, 1},
        {"last year's draws continue", false, 2024001, 2025120, 2, false, false, false, 2025, 2, 121},
        // Issues of 1000000 or less are sequence numbers, not years.
        {"last issue 5000: no issues", false, 1, 5000, 6, false, true, true, 2003, 24, 1},
        {"last issue 999999: no issues", false, 1, 999999, 6, false, true, true, 2003, 24, 1},
        {"last issue 1000001 carries a year", false, 1000001, 1000001, 6, false, true, false, 2003, 24, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const UpdatePlan p = planUpdate(c.empty, c.first, c.last, 2026, c.years);
        EXPECT_EQ(p.clear, c.clear);
        EXPECT_EQ(p.beyondWindow, c.beyond);
        EXPECT_EQ(p.undated, c.undated);
        EXPECT_EQ(p.firstYear, c.firstYear);
        EXPECT_EQ(p.pages(), c.pages);
        EXPECT_EQ(firstNewDraw(p, p.firstYear), c.firstNewInFirstYear);
        EXPECT_EQ(firstNewDraw(p, 2026 + 1), 1);
    }
    // A history before 2003 within the window starts at 2003, every year from draw 1.
    const UpdatePlan old = planUpdate(false, 2000001, 2002100, 2005, 6);
    EXPECT_FALSE(old.clear);
    EXPECT_EQ(old.firstYear, 2003);
    EXPECT_EQ(firstNewDraw(old, 2003), 1);
    // The refill the user may choose instead: the last years whole.
    const UpdatePlan refill = common::refillPlan(2026, 6);
    EXPECT_TRUE(refill.clear);
    EXPECT_EQ(refill.firstYear, 2020);
    EXPECT_EQ(firstNewDraw(refill, 2020), 1);
}

TEST(UpdatePage, RowsCountFromTheBottomAndBadRowsKeepTheirPlace) {
    const PageRows p2025 = readResultsPage(fixture("results_2025.html"));
    EXPECT_TRUE(p2025.hasTable);
    ASSERT_EQ(p2025.rows.size(), 5u);
    int bad = 0;
    auto draws = assignIssues(2025, p2025, 1, 35, 12, &bad);
    ASSERT_EQ(draws.size(), 5u);
    EXPECT_EQ(draws.front(), (TextDraw{2025001, {5, 12, 18, 22, 30, 3, 9}}));
    EXPECT_EQ(draws.back(), (TextDraw{2025005, {3, 6, 26, 30, 33, 11, 12}}));
    EXPECT_EQ(bad, 0);
    EXPECT_EQ(assignIssues(2025, p2025, 4, 35, 12, &bad).front().issue, 2025004);

    // Draws 2 (a letter) and 3 (99) are skipped, draw 4 keeps its issue.
    const PageRows p2026 = readResultsPage(fixture("results_2026.html"));
    ASSERT_EQ(p2026.rows.size(), 4u);
    draws = assignIssues(2026, p2026, 1, 35, 12, &bad);
    EXPECT_EQ(bad, 2);
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0], (TextDraw{2026001, {3, 11, 19, 27, 35, 4, 10}}));
    EXPECT_EQ(draws[1], (TextDraw{2026004, {1, 2, 3, 4, 5, 6, 7}}));

    // Fewer rows than the history holds add nothing.
    EXPECT_TRUE(assignIssues(2026, readResultsPage(pageOf(48)), 51, 35, 12, &bad).empty());

    EXPECT_FALSE(readResultsPage(fixture("no_table.html")).hasTable);
}

TEST(UpdateSite, SettingAndPageAddress) {
    QTemporaryDir settings;
    plat::setSettingsRoot(settings.path());
    EXPECT_EQ(resultsSite(), QUrl(QStringLiteral("http://127.0.0.1")));
    plat::SaveSetting(QStringLiteral("KXZRSQ"), QStringLiteral("Option"), QStringLiteral("ResultsSite"),
                      QStringLiteral("127.0.0.1:8080/"));
    EXPECT_EQ(resultsPageUrl(resultsSite(), 2026).toString(),
              QStringLiteral("http://127.0.0.1:8080/lottery/draw/list/1?type=range&start=26001&end=26365"));
    EXPECT_EQ(resultsPageUrl(siteBase(QStringLiteral("https://draws.example.org")), 2005).toString(),
              QStringLiteral("https://draws.example.org/lottery/draw/list/1?type=range&start=05001&end=05365"));
    EXPECT_TRUE(siteBase(QStringLiteral("ftp://x")).isEmpty());
    plat::setSettingsRoot({});
}

namespace {

class UpdateTest : public testing_support::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        ASSERT_TRUE(server.isListening());
        s = std::make_unique<State>();
        s->shape.Bitnum = 35;
        s->shape.BitnumHou = 12;
        s->user.CurrentUser = QStringLiteral("u");
        ASSERT_TRUE(QDir().mkpath(appPath(QStringLiteral("u"))));
        ASSERT_TRUE(plat::copyTemplate(QStringLiteral("Lishihaoma.mdb"), appPath(QStringLiteral("u/u.mdb"))));
        db = plat::Database::open(appPath(QStringLiteral("u/u.mdb")));
        // The results site is a setting: host and port of the local server.
        plat::SaveSetting(QStringLiteral("KXZRSQ"), QStringLiteral("Option"), QStringLiteral("ResultsSite"),
                          QStringLiteral("127.0.0.1:%1").arg(server.port()));
        options.thisYear = 2026;
        options.searchYears = 2;
        options.timeoutMs = 5000;
    }
    void TearDown() override {
        db.reset();
        AppFixture::TearDown();
    }

    // Serves `pages` by year: the route is set just before each page is asked for.
    void servePages(std::map<int, QByteArray> pages) {
        options.progress = [this, pages](int page, int) {
            const int year = firstYear + page;
            auto it = pages.find(year);
            if (it == pages.end())
                server.removeRoute(kResultsPath);
            else
                server.setRoute(kResultsPath, it->second);
            return true;
        };
    }

    void seed(const QByteArray& text) {
        const QString path = appPath(QStringLiteral("seed.txt"));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
        f.close();
        prompts.expectMessage(plat::mb::OK, QStringLiteral("已读入"));
        ASSERT_TRUE(importHistoryFile(*s, *db, path).changed);
    }

    std::vector<std::int32_t> issues() const {
        std::vector<std::int32_t> out;
        for (int r = 1; r <= s->history.DrawCount; ++r) out.push_back(s->history.HistoryDraws(r, 0));
        return out;
    }

    void expectStored(int n) {
        EXPECT_EQ(s->history.DrawCount, n);
        for (const char* t : {"fig", "figHou", "figQuan", "Ylqs", "YlqsHou", "YlqsQuan"})
            EXPECT_EQ(db->rowCount(QLatin1String(t)), n) << t;
    }

    TestHttpServer server;
    std::unique_ptr<State> s;
    std::unique_ptr<plat::Database> db;
    UpdateOptions options;
    int firstYear = 2024;
};

const char* const kQuestion = "确实要在线更新最新历史号码吗";

}  // namespace

TEST_F(UpdateTest, CancelReadsNothing) {
    prompts.expectMessage(plat::mb::Cancel, QString::fromUtf8(kQuestion));
    EXPECT_FALSE(zonepick::history::runOnlineUpdate(*s, *db, options).changed);
    EXPECT_EQ(server.totalHits(), 0);
}

TEST_F(UpdateTest, EmptyHistoryIsFilledYearByYear) {
    servePages({{2024, "<html><body><table><tbody><tr><td>暂无数据</td></tr></tbody></table></body></html>"},
                {2025, fixture("results_2025.html")},
                {2026, fixture("results_2026.html")}});
    prompts.expectMessage(plat::mb::OK, QString::fromUtf8(kQuestion));
    // The closing message says how many draws came in, which issues, and what was skipped.
    prompts.expectMessage(plat::mb::OK, QStringLiteral("已更新7期历史号码(第2025001期至第2026004期)"));
    const UpdateOutcome out = zonepick::history::runOnlineUpdate(*s, *db, options);
    // A letter and a number out of range, each named for what it is.
    EXPECT_TRUE(testing_support::lastMessage(prompts).endsWith(QStringLiteral(
        "\n有1行开奖号码中有不是数字的字符，有1行开奖号码超出选号范围或者没有按照由小到大的顺序排列，已跳过。")));
    EXPECT_TRUE(out.changed);
    EXPECT_EQ(out.added, 7);
    EXPECT_EQ(out.badRows, 2);
    EXPECT_EQ(out.pagesRead, 3);
    EXPECT_EQ(out.firstAdded, 2025001);
    EXPECT_EQ(out.lastAdded, 2026004);
    expectStored(7);
    EXPECT_EQ(issues(), (std::vector<std::int32_t>{2025001, 2025002, 2025003, 2025004, 2025005, 2026001, 2026004}));
    EXPECT_EQ(server.targets(), (QStringList{QStringLiteral("/lottery/draw/list/1?type=range&start=24001&end=24365"),
                                             QStringLiteral("/lottery/draw/list/1?type=range&start=25001&end=25365"),
                                             QStringLiteral("/lottery/draw/list/1?type=range&start=26001&end=26365")}));
    // The history text follows the stored history.
    const QStringList text = plat::readLines(historyTextPath(QStringLiteral("u")));
    ASSERT_EQ(text.size(), 7);
    EXPECT_EQ(text.last(), QStringLiteral("2026004 01 02 03 04 05 06 07 "));
}

TEST_F(UpdateTest, OnlyDrawsAfterTheLastStoredOneAreAdded) {
    seed("2025001 01 02 03 04 05 01 02\r\n2026002 01 02 03 04 06 01 02\r\n");
    firstYear = 2026;
    // A page listing only the draws already held adds nothing, and says so.
    servePages({{2026, pageOf(2)}});
    prompts.expectMessage(plat::mb::OK, QString::fromUtf8(kQuestion));
    prompts.expectMessage(plat::mb::OK, QStringLiteral("历史号码已经是最新的(最后一期为第2026002期)"));
    EXPECT_FALSE(zonepick::history::runOnlineUpdate(*s, *db, options).changed);
    expectStored(2);

    servePages({{2026, pageOf(5)}});
    prompts.expectMessage(plat::mb::OK, QString::fromUtf8(kQuestion));
    prompts.expectMessage(plat::mb::OK, QStringLiteral("已更新3期历史号码(第2026003期至第2026005期)"));
    const UpdateOutcome out = zonepick::history::runOnlineUpdate(*s, *db, options);
    EXPECT_EQ(out.added, 3);
    expectStored(5);
    testing_support::expectWholeWithoutLog(db->path());
    EXPECT_EQ(issues(), (std::vector<std::int32_t>{2025001, 2026002, 2026003, 2026004, 2026005}));
    EXPECT_EQ(s->history.HistoryDraws(5, 5), 9);  // draw 5: 01 02 03 04 09
}

TEST_F(UpdateTest, PageWithoutTheTableEndsWithAMessage) {
    seed("2026001 01 02 03 04 05 01 02\r\n");
    firstYear = 2026;
    servePages({{2026, fixture("no_table.html")}});
    prompts.expectMessage(plat::mb::OK, QString::fromUtf8(kQuestion));
    prompts.expectMessage(plat::mb::OK, QStringLiteral("没有开奖号码表(已读取2次)"));
    EXPECT_FALSE(zonepick::history::runOnlineUpdate(*s, *db, options).changed);
    // Asked for again before the update gives up, as a page still loading would be.
    EXPECT_EQ(server.totalHits(), 2);
    expectStored(1);

    // A failing page ends it too, after one more try.
    server.resetCounts();
    servePages({});
    prompts.expectMessage(plat::mb::OK, QString::fromUtf8(kQuestion));
    prompts.expectMessage(plat::mb::OK, QStringLiteral("未能读取2026年的开奖页面"));
    EXPECT_FALSE(zonepick::history::runOnlineUpdate(*s, *db, options).changed);
    EXPECT_EQ(server.totalHits(), 2);
    expectStored(1);
    EXPECT_FALSE(onlineUpdateRunning());
}

// A history reaching back further than the years searched is continued by
// default; clearing it is an explicit Yes, after its text and database were
// copied aside under the names the question gives.
TEST_F(UpdateTest, AnOldHistoryIsContinuedAndClearedOnlyByExplicitChoice) {
    seed("2020001 01 02 03 04 05 01 02\r\n2020002 01 02 03 04 06 01 02\r\n");
    const QString textPath = historyTextPath(QStringLiteral("u"));
    const QByteArray oldText = readAll(textPath);
    firstYear = 2020;
    servePages({{2020, pageOf(3)},
                {2021, pageOf(0)},
                {2022, pageOf(0)},
                {2023, pageOf(0)},
                {2024, pageOf(0)},
                {2025, fixture("results_2025.html")},
                {2026, pageOf(1)}});

    // Cancel: nothing read, nothing changed.
    prompts.expectMessage(plat::mb::OK, QString::fromUtf8(kQuestion));
    prompts.expectMessage(plat::mb::Cancel, QStringLiteral("您的历史号码(第2020001期至第2020002期，共2期)早于最近2年"));
    EXPECT_FALSE(zonepick::history::runOnlineUpdate(*s, *db, options).changed);
    EXPECT_EQ(testing_support::lastShown(prompts).buttons & 7, plat::mb::YesNoCancel);
    EXPECT_EQ(plat::mb::defaultIndex(testing_support::lastShown(prompts).buttons), 1);  // No: keep the history
    EXPECT_EQ(server.totalHits(), 0);
    expectStored(2);

    // No (the default): continued from the last stored issue, the old draws kept.
    prompts.expectMessage(plat::mb::OK, QString::fromUtf8(kQuestion));
    prompts.expectMessage(plat::mb::No, QStringLiteral("保留全部历史号码，只读入第2020002期之后的开奖号码"));
    prompts.expectMessage(plat::mb::OK, QStringLiteral("已更新7期历史号码(第2020003期至第2026001期)。"));
    UpdateOutcome out = zonepick::history::runOnlineUpdate(*s, *db, options);
    EXPECT_TRUE(out.changed);
    EXPECT_FALSE(out.cleared);
    EXPECT_EQ(out.pagesRead, 7);
    EXPECT_EQ(issues(), (std::vector<std::int32_t>{2020001, 2020002, 2020003, 2025001, 2025002, 2025003, 2025004,
                                                   2025005, 2026001}));
    expectStored(9);
    EXPECT_TRUE(QDir(appPath(QStringLiteral("u"))).entryList({QStringLiteral("*before-update*")}).isEmpty());

    // Yes: copies first, named in the question and at the end; then refilled.
    const QByteArray keptText = readAll(textPath);
    ASSERT_NE(keptText, oldText);
    servePages({{2024, pageOf(0)}, {2025, fixture("results_2025.html")}, {2026, pageOf(2)}});
    firstYear = 2024;
    prompts.expectMessage(plat::mb::OK, QString::fromUtf8(kQuestion));
    prompts.expectMessage(plat::mb::Yes, QStringLiteral("删除现有的全部9期历史号码，然后读入2024年至2026年的历史号码"));
    prompts.expectMessage(plat::mb::OK,
                          QStringLiteral("已更新7期历史号码(第2025001期至第2026002期)，原有的历史号码已被替换"));
    out = zonepick::history::runOnlineUpdate(*s, *db, options);
    EXPECT_TRUE(out.cleared);
    expectStored(7);
    EXPECT_EQ(s->history.HistoryDraws(1, 0), 2025001);
    const QStringList dbCopies =
        QDir(appPath(QStringLiteral("u"))).entryList({QStringLiteral("u.mdb.before-update-*")});
    ASSERT_EQ(dbCopies.size(), 1);
    const QString dbCopy = appPath(QStringLiteral("u/") + dbCopies[0]);
    const QStringList textCopies = QDir(historyTextFolder()).entryList({QStringLiteral("u 大乐透号码 更新前*.TXT")});
    ASSERT_EQ(textCopies.size(), 1);
    const QString textCopy = QDir(historyTextFolder()).filePath(textCopies[0]);
    const QString told = testing_support::shownAt(prompts, -2).text + testing_support::lastMessage(prompts);
    for (const QString& copy : {dbCopy, textCopy})
        EXPECT_EQ(told.count(QDir::toNativeSeparators(copy)), 2) << copy.toStdString();
    // The copies hold the history as it was before the clear.
    EXPECT_EQ(readAll(textCopy), keptText);
    auto kept = plat::Database::open(dbCopy, plat::Database::Mode::ReadOnly);
    EXPECT_EQ(kept->rowCount(QStringLiteral("fig")), 9);
    EXPECT_EQ(kept->rowCount(QStringLiteral("YlqsQuan")), 9);
    EXPECT_EQ(kept->scalar(QStringLiteral("SELECT MAX(fig0) FROM fig")).toInt(), 2026001);
}

// The real history of 18 years, its last 20 draws missing: the update reads
// only the last year's page and adds them; nothing older goes.
TEST_F(UpdateTest, ALongRealHistoryIsBroughtUpToDateAndKept) {
    const auto& real = testing_support::realTwoZoneHistory();
    ASSERT_EQ(real.back().issue, 2025128);
    QByteArray text;
    for (std::size_t i = 0; i + 20 < real.size(); ++i)
        text += formatHistoryLine(real[i].issue, real[i].numbers).toUtf8() + "\r\n";
    seed(text);
    const int before = s->history.DrawCount;
    // The results page of 2025 as the site lists it: every draw of the year, newest first.
    QByteArray page = "<html><body><table>";
    for (auto it = real.rbegin(); it != real.rend() && it->issue / 1000 == 2025; ++it) {
        const auto& n = it->numbers;
        page += QStringLiteral("<tbody><tr><td>%1%2%3%4%5 %6 %7</td></tr></tbody>")
                    .arg(n[0], 2, 10, QLatin1Char('0'))
                    .arg(n[1], 2, 10, QLatin1Char('0'))
                    .arg(n[2], 2, 10, QLatin1Char('0'))
                    .arg(n[3], 2, 10, QLatin1Char('0'))
                    .arg(n[4], 2, 10, QLatin1Char('0'))
                    .arg(n[5], 2, 10, QLatin1Char('0'))
                    .arg(n[6], 2, 10, QLatin1Char('0'))
                    .toLatin1();
    }
    page += "</table></body></html>";
    firstYear = 2025;
    options.searchYears = 6;
    servePages({{2025, page}, {2026, "<html><body><table><tbody><tr><td>-</td></tr></tbody></table></body></html>"}});
    prompts.expectMessage(plat::mb::OK, QString::fromUtf8(kQuestion));
    prompts.expectMessage(plat::mb::No, QStringLiteral("早于最近6年"));
    prompts.expectMessage(plat::mb::OK, QStringLiteral("已更新20期历史号码(第2025109期至第2025128期)。"));
    const UpdateOutcome out = zonepick::history::runOnlineUpdate(*s, *db, options);
    EXPECT_TRUE(out.changed);
    EXPECT_EQ(out.pagesRead, 2);
    EXPECT_EQ(before + 20, static_cast<int>(real.size()));
    expectStored(static_cast<int>(real.size()));
    for (int r = 1; r <= s->history.DrawCount; ++r) {
        const auto& d = real[static_cast<std::size_t>(r - 1)];
        ASSERT_EQ(s->history.HistoryDraws(r, 0), d.issue) << r;
        for (int c = 1; c <= 7; ++c)
            ASSERT_EQ(s->history.HistoryDraws(r, c), d.numbers[static_cast<std::size_t>(c - 1)]) << r;
    }
    EXPECT_EQ(plat::readLines(historyTextPath(QStringLiteral("u"))).size(), static_cast<qsizetype>(real.size()));
}

// Draws typed without issues cannot be continued from a page: the only way
// on is a refill, asked with No as the default; No changes nothing.
TEST_F(UpdateTest, AHistoryWithoutIssuesIsRefilledOnlyByExplicitChoice) {
    seed("01 02 03 04 05 01 02\r\n01 02 03 04 06 01 02\r\n");
    prompts.expectMessage(plat::mb::OK, QString::fromUtf8(kQuestion));
    prompts.expectMessage(plat::mb::No, QStringLiteral("您的历史号码(共2期)没有期号"));
    EXPECT_FALSE(zonepick::history::runOnlineUpdate(*s, *db, options).changed);
    EXPECT_EQ(testing_support::lastShown(prompts).buttons & 7, plat::mb::YesNo);
    EXPECT_EQ(plat::mb::defaultIndex(testing_support::lastShown(prompts).buttons), 1);
    EXPECT_EQ(server.totalHits(), 0);
    expectStored(2);

    servePages({{2024, pageOf(0)}, {2025, fixture("results_2025.html")}, {2026, pageOf(1)}});
    prompts.expectMessage(plat::mb::OK, QString::fromUtf8(kQuestion));
    prompts.expectMessage(plat::mb::Yes, QStringLiteral("没有期号"));
    prompts.expectMessage(plat::mb::OK, QStringLiteral("原有的历史号码已被替换"));
    EXPECT_TRUE(zonepick::history::runOnlineUpdate(*s, *db, options).cleared);
    EXPECT_EQ(s->history.HistoryDraws(1, 0), 2025001);
}

TEST_F(UpdateTest, CannotReenterAndGivesUpWhenTheHistoryChangedMeanwhile) {
    firstYear = 2026;
    bool innerRan = true;
    options.progress = [this, &innerRan](int, int) {
        EXPECT_TRUE(onlineUpdateRunning());
        // A second click while the first waits: refused without a question.
        UpdateOptions again = options;
        again.progress = nullptr;
        innerRan = zonepick::history::runOnlineUpdate(*s, *db, again).pagesRead > 0;
        server.setRoute(kResultsPath, pageOf(3));
        // Another command stores a draw while the page is awaited.
        EXPECT_TRUE(appendHistory(*s, *db, {TextDraw{2026001, {1, 2, 3, 4, 5, 1, 2}}}));
        return true;
    };
    prompts.expectMessage(plat::mb::OK, QString::fromUtf8(kQuestion));
    prompts.expectMessage(plat::mb::OK, QStringLiteral("更新期间历史号码被修改"));
    // The history was empty at the start: a clear plan, no warning needed.
    EXPECT_FALSE(zonepick::history::runOnlineUpdate(*s, *db, options).changed);
    EXPECT_FALSE(innerRan);
    EXPECT_FALSE(onlineUpdateRunning());
    expectStored(1);
}

TEST_F(UpdateTest, SearchYearsAskedUntilValid) {
    const QString app = QStringLiteral("ZRu");
    EXPECT_EQ(readSearchYears(QStringLiteral("u")), 6);
    for (const char* bad : {"11", "1", "0", "ab"}) {
        prompts.expectInput(QString::fromUtf8(bad), QStringLiteral("请输入需要统计的历史号码的年数"));
        prompts.expectMessage(plat::mb::OK, QStringLiteral("请输入2到10中的自然数"));
    }
    prompts.expectInput(QStringLiteral("10"));
    EXPECT_EQ(zonepick::history::askSearchYears(QStringLiteral("u")), 10);
    EXPECT_EQ(plat::GetSetting(app, QStringLiteral("IniSetting"), QStringLiteral("IniSerchDay")), QStringLiteral("10"));
    EXPECT_EQ(testing_support::shownAt(prompts, 0).def, QStringLiteral("6"));

    prompts.expectInput(std::nullopt);
    EXPECT_EQ(zonepick::history::askSearchYears(QStringLiteral("u")), 10);
    prompts.expectInput(QStringLiteral("2"));
    EXPECT_EQ(zonepick::history::askSearchYears(QStringLiteral("u")), 2);
    EXPECT_EQ(readSearchYears(QStringLiteral("u")), 2);
}

namespace {

// A page that nests elements inside a table as deep as its size allows.
QByteArray nestedPage(qsizetype bytes) {
    QByteArray html = "<html><body><table>";
    html.reserve(bytes + 8);
    while (html.size() < bytes) html += "<div>";
    return html;
}

}  // namespace

TEST(UpdatePage, HostilePagesAreRefusedUnread) {
    // The shape that took 36 s and 6.9 GB: a third of a megabyte of nesting.
    PageRows page = readResultsPage(nestedPage(330000));
    EXPECT_TRUE(page.unreadable);
    EXPECT_TRUE(page.rows.empty());
    // Deep nesting after a good table is refused as a whole.
    page = readResultsPage(pageOf(3) + nestedPage(100000));
    EXPECT_TRUE(page.unreadable);
    EXPECT_TRUE(page.rows.empty());
    EXPECT_FALSE(page.notAPage);
    // A page above the size bound is not parsed at all.
    page = readResultsPage(pageOf(3) + QByteArray(int(kMaxResultsPageBytes), ' '));
    EXPECT_TRUE(page.unreadable);
    // Rows past a year's worth end the reading; the update refuses such a page.
    QByteArray crowded = "<html><body><table>";
    for (int n = 0; n < 400; ++n) crowded += "<tbody><tr><td>0102030405 01 02</td></tr></tbody>";
    page = readResultsPage(crowded + "</table></body></html>");
    EXPECT_FALSE(page.unreadable);
    EXPECT_EQ(page.rows.size(), std::size_t(kMaxPageRows + 1));
}

TEST_F(UpdateTest, AHostilePageEndsWithAMessageAndStoresNothing) {
    seed("2026001 01 02 03 04 05 01 02\r\n");
    firstYear = 2026;
    const QStringList text = plat::readLines(historyTextPath(QStringLiteral("u")));
    struct Case {
        const char* what;
        QByteArray page;
        const char* message;
    };
    QByteArray noise(256 * 1024, Qt::Uninitialized);
    QRandomGenerator random(33);
    for (char& c : noise) c = char(random.bounded(256));
    const Case cases[] = {
        {"nested inside a table", nestedPage(330000), "结构异常"},
        // Random bytes are no page at all, and are called so.
        {"random bytes", noise, "2026年开奖页面不是开奖结果页面"},
        // Refused as the transfer runs, long before it is whole.
        {"larger than any results page", nestedPage(40 * 1024 * 1024), "网站返回的内容过大"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        servePages({{2026, c.page}});
        prompts.expectMessage(plat::mb::OK, QString::fromUtf8(kQuestion));
        prompts.expectMessage(plat::mb::OK, QString::fromUtf8(c.message));
        const UpdateOutcome out = zonepick::history::runOnlineUpdate(*s, *db, options);
        EXPECT_FALSE(out.changed);
        EXPECT_EQ(out.pagesRead, 0);
        EXPECT_TRUE(testing_support::lastMessage(prompts).contains(QStringLiteral("历史号码没有改变")));
        if (c.page == noise) {
            EXPECT_FALSE(testing_support::lastMessage(prompts).contains(QStringLiteral("嵌套")));
        }
        expectStored(1);
        EXPECT_EQ(plat::readLines(historyTextPath(QStringLiteral("u"))), text);
    }
}

TEST_F(UpdateTest, AnUnreachableSiteEndsAtTheFirstPage) {
    seed("2025001 01 02 03 04 05 01 02\r\n");  // two pages to read: 2025 and 2026
    options.site = unreachableSite();
    options.timeoutMs = 20000;
    testing_support::FakeMonitor monitor;
    options.monitor = &monitor;
    prompts.expectMessage(plat::mb::OK, QString::fromUtf8(kQuestion));
    prompts.expectMessage(plat::mb::OK, QStringLiteral("未能读取2025年的开奖页面"));
    QElapsedTimer clock;
    clock.start();
    const UpdateOutcome out = zonepick::history::runOnlineUpdate(*s, *db, options);
    // No second try and no second page: the refusal is told at once, not after the time-out.
    EXPECT_LT(clock.elapsed(), options.timeoutMs / 2);
    EXPECT_EQ(monitor.stages.size(), 1);
    EXPECT_FALSE(monitor.showing);
    const QString told = testing_support::lastMessage(prompts);
    EXPECT_TRUE(told.contains(QStringLiteral("无法连接网站"))) << told.toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral("历史号码没有改变")));
    EXPECT_FALSE(out.changed);
    expectStored(1);
}

TEST_F(UpdateTest, ASlowSiteIsWaitedForOnce) {
    firstYear = 2026;
    options.searchYears = 2;
    seed("2026001 01 02 03 04 05 01 02\r\n");
    servePages({{2026, pageOf(3)}});
    server.setDelay(kResultsPath, 3000);
    options.timeoutMs = 300;
    prompts.expectMessage(plat::mb::OK, QString::fromUtf8(kQuestion));
    prompts.expectMessage(plat::mb::OK, QStringLiteral("网站在规定时间内没有应答"));
    EXPECT_FALSE(zonepick::history::runOnlineUpdate(*s, *db, options).changed);
    EXPECT_EQ(server.hits(kResultsPath), 1);
    expectStored(1);
}

TEST_F(UpdateTest, CancelWhileAPageIsAwaitedKeepsTheHistory) {
    seed("2026001 01 02 03 04 05 01 02\r\n");
    firstYear = 2026;
    servePages({{2026, pageOf(5)}});
    server.setDelay(kResultsPath, 5000);
    testing_support::FakeMonitor monitor;
    monitor.cancelAtPoll = 3;
    options.monitor = &monitor;
    prompts.expectMessage(plat::mb::OK, QString::fromUtf8(kQuestion));
    prompts.expectMessage(plat::mb::OK, QStringLiteral("在线更新已取消，历史号码没有改变"));
    QElapsedTimer clock;
    clock.start();
    const UpdateOutcome out = zonepick::history::runOnlineUpdate(*s, *db, options);
    EXPECT_LT(clock.elapsed(), 4000);
    EXPECT_TRUE(out.cancelled);
    EXPECT_FALSE(out.changed);
    EXPECT_FALSE(monitor.showing);
    expectStored(1);
    EXPECT_EQ(s->history.lastIssue(), 2026001);
    EXPECT_FALSE(onlineUpdateRunning());
}

TEST_F(UpdateTest, TheProgressDialogsCancelStopsTheUpdate) {
    // An empty history: three pages planned; the first one is slow.
    servePages({{2024, pageOf(5)}, {2025, pageOf(5)}, {2026, pageOf(5)}});
    server.setDelay(kResultsPath, 5000);
    common::FetchProgressDialog dialog(QStringLiteral("在线更新"), nullptr);
    options.monitor = &dialog;
    bool pressed = false;
    QTimer::singleShot(300, [&pressed] {
        // What the user's click on Cancel does.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<QProgressDialog*>(w)) {
                d->cancel();
                pressed = true;
            }
    });
    prompts.expectMessage(plat::mb::OK, QString::fromUtf8(kQuestion));
    prompts.expectMessage(plat::mb::OK, QStringLiteral("在线更新已取消"));
    const UpdateOutcome out = zonepick::history::runOnlineUpdate(*s, *db, options);
    EXPECT_TRUE(pressed);
    EXPECT_TRUE(out.cancelled);
    expectStored(0);
    EXPECT_EQ(server.hits(kResultsPath), 1);
    // The dialog is gone before the message, and so is the wait cursor.
    for (QWidget* w : QApplication::topLevelWidgets()) EXPECT_EQ(qobject_cast<QProgressDialog*>(w), nullptr);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// A page that keeps the player waiting: the dialog comes up past a second,
// and its own Cancel button stops the update with nothing stored.
TEST_F(UpdateTest, TheProgressDialogShowsPastASecondOfASlowPage) {
    servePages({{2024, pageOf(5)}, {2025, pageOf(5)}, {2026, pageOf(5)}});
    server.setDelay(kResultsPath, 5000);
    common::FetchProgressDialog dialog(QStringLiteral("在线更新"), nullptr);
    options.monitor = &dialog;
    testing_support::ProgressWatch watch(true);
    prompts.expectMessage(plat::mb::OK, QString::fromUtf8(kQuestion));
    prompts.expectMessage(plat::mb::OK, QStringLiteral("在线更新已取消"));
    const UpdateOutcome out = zonepick::history::runOnlineUpdate(*s, *db, options);
    EXPECT_TRUE(watch.seen);
    EXPECT_GE(watch.shownAfterMs, 900);
    EXPECT_EQ(watch.title, QStringLiteral("在线更新"));
    EXPECT_TRUE(out.cancelled);
    expectStored(0);
}

TEST_F(UpdateTest, PagesWithoutRecognisableRowsSaySo) {
    seed("2026001 01 02 03 04 05 01 02\r\n");
    firstYear = 2026;
    servePages({{2026, "<html><body><table><tbody><tr><td>暂无数据</td></tr></tbody></table></body></html>"}});
    prompts.expectMessage(plat::mb::OK, QString::fromUtf8(kQuestion));
    prompts.expectMessage(plat::mb::OK, QStringLiteral("开奖页面中没有读到开奖号码，历史号码没有改变"));
    EXPECT_FALSE(zonepick::history::runOnlineUpdate(*s, *db, options).changed);
    expectStored(1);
}

namespace {

// Draws 1 to 5 of results_2026_ten.html, as the history holds them.
const char* const kFirstFiveOf2026 =
    "2026001 03 11 19 27 35 04 10\r\n2026002 05 12 18 22 30 03 09\r\n2026003 01 07 13 25 33 02 11\r\n"
    "2026004 02 09 16 28 33 04 07\r\n2026005 06 14 21 29 34 01 05\r\n";

QString misstated(const char* issue, const char* page, const char* held) {
    return QStringLiteral(
               "开奖页面上第%1期的开奖号码是%2，而已保存的第%1期是%3，两者不同：可能是开奖页面不完整或者有误，"
               "也可能是已保存的第%1期当初输错了。在线更新已停止，历史号码没有改变。\n"
               "如果已保存的第%1期有误，请在历史号码表格中双击这一期输错的号码，改正后按回车键保存，然后重新更新。\n"
               "如果开奖页面有误，请稍后再试。请检查设置文件KXZRSQ.ini中[Option]一节的ResultsSite(开奖网站地址)。")
        .arg(QLatin1String(issue), QLatin1String(page), QLatin1String(held));
}

}  // namespace

// A page cut off inside a row (served whole), or missing a stored draw's row,
// still numbers its rows from the bottom: the rows of stored issues then give
// other numbers than the stored draws, and the page is refused whole.
TEST_F(UpdateTest, APageThatMisstatesAStoredDrawIsRefusedWhole) {
    seed(kFirstFiveOf2026);
    firstYear = 2026;
    const QString textPath = historyTextPath(QStringLiteral("u"));
    struct Case {
        const char* page;
        QString told;
    };
    const Case cases[] = {
        // Draws 10 to 5 whole, draw 4 cut: draw 5's row counts as draw 1.
        {"results_2026_cut.html", misstated("2026001", "06 14 21 29 34 01 05", "03 11 19 27 35 04 10")},
        // Draw 3 missing: draw 4's row counts as draw 3.
        {"results_2026_missing_3.html", misstated("2026003", "02 09 16 28 33 04 07", "01 07 13 25 33 02 11")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        const QByteArray dbBefore = readAll(db->path()), textBefore = readAll(textPath);
        ASSERT_FALSE(dbBefore.isEmpty());
        ASSERT_FALSE(textBefore.isEmpty());
        servePages({{2026, fixture(c.page)}});
        prompts.expectMessage(plat::mb::OK, QString::fromUtf8(kQuestion));
        prompts.expectMessage(plat::mb::OK, QStringLiteral("两者不同"));
        const UpdateOutcome out = zonepick::history::runOnlineUpdate(*s, *db, options);
        EXPECT_EQ(testing_support::lastMessage(prompts), c.told);
        EXPECT_EQ(testing_support::lastShown(prompts).buttons & 0xF0, plat::mb::Exclamation);
        EXPECT_FALSE(out.changed);
        EXPECT_EQ(out.added, 0);
        expectStored(5);
        EXPECT_TRUE(readAll(db->path()) == dbBefore) << "changed on disk";
        EXPECT_TRUE(readAll(textPath) == textBefore) << "changed on disk";
    }
    // The whole page agrees with every stored draw: its draws 6 to 10 come in.
    servePages({{2026, fixture("results_2026_ten.html")}});
    prompts.expectMessage(plat::mb::OK, QString::fromUtf8(kQuestion));
    prompts.expectMessage(plat::mb::OK, QStringLiteral("已更新5期历史号码(第2026006期至第2026010期)。"));
    EXPECT_TRUE(zonepick::history::runOnlineUpdate(*s, *db, options).changed);
    expectStored(10);
    EXPECT_EQ(plat::readLines(textPath).last(), QStringLiteral("2026010 08 12 19 27 31 05 11 "));
}

// A row missing among the new draws alone leaves nothing on the page to see
// it by: the later draws take the issues counted from the bottom. The next
// update that reads the page whole finds the stored draws misstated.
TEST_F(UpdateTest, ARowMissingAmongTheNewDrawsShowsAtTheNextWholePage) {
    seed(kFirstFiveOf2026);
    firstYear = 2026;
    QByteArray page = fixture("results_2026_ten.html");
    ASSERT_GT(page.indexOf("1017202632 03 08"), 0);
    page.replace("  <tbody><tr><td>1017202632 03 08</td></tr></tbody>\n", "");  // draw 7
    servePages({{2026, page}});
    prompts.expectMessage(plat::mb::OK, QString::fromUtf8(kQuestion));
    prompts.expectMessage(plat::mb::OK, QStringLiteral("已更新4期历史号码(第2026006期至第2026009期)。"));
    EXPECT_TRUE(zonepick::history::runOnlineUpdate(*s, *db, options).changed);
    EXPECT_EQ(s->history.HistoryDraws(7, 1), 7);  // "2026007" holds draw 8: 07 13 18 24 35 02 06

    servePages({{2026, fixture("results_2026_ten.html")}});
    prompts.expectMessage(plat::mb::OK, QString::fromUtf8(kQuestion));
    prompts.expectMessage(plat::mb::OK, QStringLiteral("两者不同"));
    EXPECT_FALSE(zonepick::history::runOnlineUpdate(*s, *db, options).changed);
    EXPECT_EQ(testing_support::lastMessage(prompts),
              misstated("2026007", "10 17 20 26 32 03 08", "07 13 18 24 35 02 06"));
    expectStored(9);
}

// Tables written without tbody: each gets the one a browser's parser adds.
TEST_F(UpdateTest, TablesWithoutTbodyAreReadAsABrowserReadsThem) {
    seed("2025002 02 09 16 28 33 04 07\r\n");
    firstYear = 2025;
    servePages({{2025, fixture("results_2025.html")}, {2026, fixture("results_2026_no_tbody.html")}});
    prompts.expectMessage(plat::mb::OK, QString::fromUtf8(kQuestion));
    prompts.expectMessage(plat::mb::OK, QStringLiteral("已更新13期历史号码(第2025003期至第2026010期)。"));
    EXPECT_TRUE(zonepick::history::runOnlineUpdate(*s, *db, options).changed);
    expectStored(14);
    EXPECT_EQ(s->history.HistoryDraws(5, 0), 2026001);
    EXPECT_EQ(s->history.HistoryDraws(5, 1), 3);
    EXPECT_EQ(s->history.HistoryDraws(14, 0), 2026010);
    EXPECT_EQ(s->history.HistoryDraws(14, 1), 8);

    // One table of rows without tbody is one tbody to a browser, its text
    // every row: no draw row, as the same rows inside one written tbody.
    for (const QByteArray& rows :
         {QByteArray("<tr><td>0102030405 06 07</td></tr><tr><td>0102030406 06 07</td></tr>"),
          QByteArray("<tbody><tr><td>0102030405 06 07</td></tr><tr><td>0102030406 06 07</td></tr></tbody>")}) {
        const PageRows p = readResultsPage("<html><body><table>" + rows + "</table></body></html>");
        EXPECT_TRUE(p.hasTable);
        EXPECT_TRUE(p.rows.empty());
    }
}

// Refilling after the long-history question: when the history text or the
// database cannot be copied aside (a folder has taken the copy's name),
// nothing is cleared and the user is told.
TEST_F(UpdateTest, ARefillWhoseCopyFailsClearsNothing) {
    seed("2020001 01 02 03 04 05 01 02\r\n2020002 01 02 03 04 06 01 02\r\n");
    const QString textPath = historyTextPath(QStringLiteral("u"));
    struct Case {
        const char* copy;  // as the question names it
        const char* told;
    };
    const Case cases[] = {
        {"历史号码文本：", "无法把历史号码文本复制为%1。"},
        {"历史号码数据库：", "无法把历史号码数据库复制为%1：该文件已经存在。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.copy);
        const QByteArray textBefore = readAll(textPath), dbBefore = readAll(db->path());
        firstYear = 2024;
        servePages({{2024, pageOf(0)}, {2025, fixture("results_2025.html")}, {2026, pageOf(2)}});
        const auto serve = options.progress;
        QString blocked;
        options.progress = [&, serve](int page, int pages) {
            if (page == 0) {
                const QString asked = testing_support::lastShown(prompts).text;
                const QString key = QString::fromUtf8(c.copy);
                const qsizetype from = asked.indexOf(key) + key.size();
                const qsizetype to = asked.indexOf(QLatin1Char('\n'), from);
                blocked = asked.mid(from, to < 0 ? -1 : to - from);
                EXPECT_TRUE(QDir().mkpath(blocked)) << blocked.toStdString();
            }
            return serve(page, pages);
        };
        prompts.expectMessage(plat::mb::OK, QString::fromUtf8(kQuestion));
        prompts.expectMessage(plat::mb::Yes, QStringLiteral("删除现有的全部2期历史号码"));
        prompts.expectMessage(plat::mb::OK, QStringLiteral("原有的历史号码没有删除"));
        const UpdateOutcome out = zonepick::history::runOnlineUpdate(*s, *db, options);
        ASSERT_FALSE(blocked.isEmpty());
        EXPECT_EQ(testing_support::lastMessage(prompts),
                  QString::fromUtf8(c.told).arg(QDir::toNativeSeparators(blocked)) +
                      QStringLiteral("\n原有的历史号码没有删除，在线更新已停止，历史号码没有改变。"));
        EXPECT_FALSE(out.changed);
        EXPECT_FALSE(out.cleared);
        expectStored(2);
        EXPECT_EQ(issues(), (std::vector<std::int32_t>{2020001, 2020002}));
        EXPECT_TRUE(readAll(textPath) == textBefore) << "changed on disk";
        EXPECT_TRUE(readAll(db->path()) == dbBefore) << "changed on disk";
        // No copy is left beside the folder that stood in its way.
        EXPECT_EQ(QDir(historyTextFolder()).entryList({QStringLiteral("*更新前*")}, QDir::Files), QStringList());
        EXPECT_EQ(QDir(appPath(QStringLiteral("u"))).entryList({QStringLiteral("*before-update*")}, QDir::Files),
                  QStringList());
        ASSERT_TRUE(QDir(blocked).removeRecursively());
    }
}

namespace {

// A page of `count` draws of one year, newest first, every row a draw of the game.
QByteArray pageOfRows(int count) {
    QByteArray html = "<html><body><table>";
    for (int n = count; n >= 1; --n)
        html += QStringLiteral("<tbody><tr><td>01020304%1 01 02</td></tr></tbody>")
                    .arg(5 + n % 31, 2, 10, QLatin1Char('0'))
                    .toLatin1();
    return html + "</table></body></html>";
}

}  // namespace

// A year holds at most 365 draws: a page listing 365 is read whole, one of 366 refused.
TEST_F(UpdateTest, APageOf365DrawsIsReadAndOneOf366Refused) {
    firstYear = 2024;
    servePages({{2024, pageOf(0)}, {2025, pageOf(0)}, {2026, pageOfRows(366)}});
    prompts.expectMessage(plat::mb::OK, QString::fromUtf8(kQuestion));
    prompts.expectMessage(plat::mb::OK, QStringLiteral("超过365期"));
    EXPECT_FALSE(zonepick::history::runOnlineUpdate(*s, *db, options).changed);
    EXPECT_EQ(testing_support::lastMessage(prompts),
              QStringLiteral("2026年的开奖页面列出的开奖号码超过365期，无法识别，历史号码没有改变。\n"
                             "请检查设置文件KXZRSQ.ini中[Option]一节的ResultsSite(开奖网站地址)。"));
    expectStored(0);

    servePages({{2024, pageOf(0)}, {2025, pageOf(0)}, {2026, pageOfRows(365)}});
    prompts.expectMessage(plat::mb::OK, QString::fromUtf8(kQuestion));
    prompts.expectMessage(plat::mb::OK, QStringLiteral("已更新365期历史号码(第2026001期至第2026365期)。"));
    EXPECT_TRUE(zonepick::history::runOnlineUpdate(*s, *db, options).changed);
    expectStored(365);
    EXPECT_EQ(s->history.HistoryDraws(365, 5), 5 + 365 % 31);
}
