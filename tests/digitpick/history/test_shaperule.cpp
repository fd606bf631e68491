// One rule of what a game takes, asked by every path a digit comes in by:
// the board, the typed entry, the whole and the appending import, the online
// update, the text and the database download, and the reader of bet texts.
// Each row is a game shape and one digit tried at one position; every path
// must give the row's one verdict (the grid edit of a stored draw too), and a
// refused draw is told with where it stood.
#include "digitpick/history/download.h"
#include "digitpick/history/historygrid.h"
#include "digitpick/history/import.h"
#include "digitpick/history/parabatch.h"
#include "digitpick/history/update.h"
#include "digitpick/picking/betstext.h"
#include "digitpick/picking/selection.h"
#include "digitpick/state/gameshape.h"
#include "tests/digitpick/history/history_fixture.h"
#include "tests/support/http_server.h"
#include "tests/support/shown_prompts.h"

#include <QDate>
#include <QFile>

#include <gtest/gtest.h>

#include <map>

using namespace common::base;
using namespace common::history;
using namespace digitpick;
using namespace digitpick::history;
using namespace digitpick::state;

namespace {

// The shapes below are written as position count, whether there is a special number, the special
// maximum, the lowest digit and the maximum of position 1, in that order. The digit tried is never
// 1, the filler of the other positions, so it always differs from what surrounds it.
struct Row {
    const char* what;
    GameShape shape;
    int position;
    int digit;
    bool taken;
};

// The four shapes seen going wrong, and their neighbours.
const Row kRows[] = {
    {"5 positions, special last 0-5, 9 at 5", {5, true, 5, 0, 9}, 5, 9, false},
    {"7 positions, no special number (5 kept as its max), 8 at 7", {7, false, 5, 0, 9}, 7, 8, true},
    {"position 1 takes 0-6, 8 at 1", {5, false, 9, 0, 6}, 1, 8, false},
    {"3 positions, special 0-4, 7 at 3", {3, true, 4, 0, 9}, 3, 7, false},
    {"no digit 0, 0 at 2", {4, false, 9, 1, 9}, 2, 0, false},
    {"7 positions, special 0-5, 5 at 7", {7, true, 5, 0, 6}, 7, 5, true},
    {"6 positions, special 0-3, 9 at 5 (not the special one)", {6, true, 3, 0, 9}, 5, 9, true},
    {"7 positions, special 0-5, 6 at 7", {7, true, 5, 0, 9}, 7, 6, false},
};

// A new path needs a value here, a name in kPaths, a case in run and, if its refusals tell where
// the draw stood, an entry in the table of places in the test below.
enum class Path { Board, GridEdit, Typed, Import, Append, Update, TextDownload, DatabaseDownload, BetsText };
// The test walks through this map and not the enum, so a path without an entry would silently go
// untested.
const std::map<Path, const char*> kPaths = {
    {Path::Board, "board"},
    {Path::GridEdit, "grid edit"},
    {Path::Typed, "typed entry"},
    {Path::Import, "whole import"},
    {Path::Append, "appending import"},
    {Path::Update, "online update"},
    {Path::TextDownload, "text download"},
    {Path::DatabaseDownload, "database download"},
    {Path::BetsText, "bets text"},
};

// The name is both the choice handed to the downloads and part of the address the test server
// answers under, so the two have to stay the same.
const QString kGame = QStringLiteral("体育全国联网排列5");

// Gives each way in the same pair of draws, one that fits and one with the digit under test, and
// reduces what happens to a yes or no. The local server stands in for the site in the update and
// download cases, and the message of a refusal is kept for the test to read.
class ShapeRule : public testing_support::DigitHistoryTest {
protected:
    void SetUp() override {
        DigitHistoryTest::SetUp();
        ASSERT_TRUE(server.isListening());
    }

    // 1 at every position fits every shape tried here.
    static Digits fitting() {
        // All seven positions are filled even for shorter games; the text built from the array is
        // cut to the size of the game.
        Digits d{};
        for (int p = 1; p <= 7; ++p) d[static_cast<std::size_t>(p)] = 1;
        return d;
    }
    // Differs from the fitting draw in one position only, so a refusal can have no other cause
    // than the digit being tried.
    static Digits tried(const Row& r) {
        Digits d = fitting();
        d[static_cast<std::size_t>(r.position)] = r.digit;
        return d;
    }
    // The digits are joined without separators, which works because each of them is a single
    // character.
    static QString digitsText(const Digits& d, int n) {
        QString t;
        for (int p = 1; p <= n; ++p) t += QString::number(d[static_cast<std::size_t>(p)]);
        return t;
    }
    // "2026001 11111\r\n2026002 <tried>\r\n"
    static QByteArray twoLines(const Row& r) {
        const int n = r.shape.PositionCount;
        return QStringLiteral("2026001 %1\r\n2026002 %2\r\n")
            .arg(digitsText(fitting(), n), digitsText(tried(r), n))
            .toUtf8();
    }
    // The same file is used again and again, so it is truncated first. It is closed when f goes
    // out of scope, which puts the bytes on disk before an importer opens it.
    QString writeText(const QByteArray& bytes) {
        const QString path = appPath(QStringLiteral("draws.txt"));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        return path;
    }
    // The last message shown, or "" when none was.
    QString lastMessage() const {
        return prompts.shown().empty() ? QString() : testing_support::lastShown(prompts).text;
    }

    // Runs one path on a fresh user of the row's shape; true when the digit was taken.
    bool run(Path path, const Row& r) {
        // Each run starts from an empty history in the row's shape, so draws from the path before
        // it cannot add to the count that decides the verdict.
        startAfresh(r.shape);
        // Without this the last message could be one left by the previous path, and a refusal that
        // showed nothing would seem to have been told.
        prompts.clearShown();
        const int n = r.shape.PositionCount;
        const QString site = server.url(QString()).toString();
        switch (path) {
        // Only the yes or no of the selection is used. There is no message, which is why the test
        // skips the text checks for this path.
        case Path::Board: {
            DigitSelection sel;
            return picking::add(sel, r.shape, r.position, r.digit);
        }
        // Both stored draws fit, and the digit then goes into the second by an edit. The grid
        // column is one more than the position: position 5 is column 6.
        case Path::GridEdit: {
            std::vector<TextDraw> draws = {{2026001, fitting(), 0}, {2026002, fitting(), 0}};
            EXPECT_TRUE(replaceHistory(*s, history(), draws));
            const Status st = commitCellEdit(*s, history(), working(), 2, r.position + 1, QString::number(r.digit));
            if (!st) told = st.message;
            // Success alone is not enough; the new digit must also have reached the history in
            // memory.
            return st && s->history.HistoryDraws(2, r.position) == r.digit;
        }
        case Path::Typed: {
            // With 2026001 stored and a date in the same year, the typed draw becomes 2026002, the
            // issue that the message of a refusal must name.
            EXPECT_TRUE(replaceHistory(*s, history(), {{2026001, fitting(), 0}}));
            EntryTexts boxes;
            for (int p = 1; p <= n; ++p)
                boxes[static_cast<std::size_t>(p)] = QString::number(tried(r)[static_cast<std::size_t>(p)]);
            const TypedEntry e = storeTypedDraw(*s, history(), working(), boxes, QDate(2026, 6, 1));
            told = e.message;
            return e.result == TypedEntry::Result::Stored;
        }
        // Both imports read the same two lines into an empty history, so either must end with two
        // draws when the digit is taken. They differ only in the function called.
        case Path::Import:
        case Path::Append: {
            const QString file = writeText(twoLines(r));
            prompts.expectMessage(plat::mb::OK);
            const ImportOutcome out = path == Path::Import
                                          ? testing_support::importDigitFile(*s, history(), working(), file)
                                          : testing_support::appendDigitFile(*s, history(), working(), file);
            told = lastMessage();
            return out.changed && s->history.DrawCount == 2;
        }
        case Path::Update: {
            // Newest first, as the site lists them: table row 1 is 2026002.
            QByteArray html = "<html><body><table id=\"draw_list\"><tr><th>日期</th><th>期号</th><th>号码</th></tr>";
            // The page writes the issue as 26002 and the message is expected to say 2026002, so
            // the century is put in front on the way.
            html += QStringLiteral(
                        "<tr><td>-</td><td>26002</td><td>%1</td></tr><tr><td>-</td><td>26001</td><td>%2</td></tr>")
                        .arg(digitsText(tried(r), n), digitsText(fitting(), n))
                        .toUtf8();
            html += "</table></body></html>";
            for (int year = 2016; year <= 2025; ++year)  // the earlier years searched list no draw
                server.setRoute(QStringLiteral("/lottery/draw/list/4?d=%1-01-01").arg(year),
                                "<html><body><table id=\"draw_list\"><tr><th>-</th></tr></table></body></html>");
            server.setRoute(QStringLiteral("/lottery/draw/list/4?d=2026-01-01"), html);
            UpdateOptions options;
            options.site = QUrl(site);
            // The year is given and not taken from the clock, so the request matches the route set
            // above whenever the test runs.
            options.thisYear = 2026;
            options.searchYears = 2;
            options.timeoutMs = 5000;
            prompts.expectMessage(plat::mb::OK);
            const UpdateOutcome out = history::runOnlineUpdate(*s, history(), working(), options);
            told = lastMessage();
            return out.changed && s->history.DrawCount == 2;
        }
        case Path::TextDownload: {
            server.setRoute(QStringLiteral("/download/lshm/TXT/") + kGame + QStringLiteral("历史开奖号码.Txt"),
                            twoLines(r), "text/plain");
            // A download shows two fixed messages before the one with the outcome. All three have
            // to be announced, and it is the last that lastMessage picks up.
            prompts.expectMessage(plat::mb::OK, QStringLiteral("您将可以从我们网站直接下载"));
            prompts.expectMessage(plat::mb::OK, QStringLiteral("您已经成功下载"));
            prompts.expectMessage(plat::mb::OK);
            const ImportOutcome out = history::runTextDownload(
                *s, history(), working(),
                [] {
                    return std::optional<GameChoice>(GameChoice{kGame, 30});
                },
                QUrl(site), 5000);
            told = lastMessage();
            return out.changed && s->history.DrawCount == 2;
        }
        case Path::DatabaseDownload: {
            // The site's database is made under a shape that takes every digit.
            const QString made = appPath(QStringLiteral("site.mdb"));
            EXPECT_TRUE(buildHistoryDatabase(made, GameShape{n}, {{2026001, fitting(), 0}, {2026002, tried(r), 0}}));
            // The finished database is read back as plain bytes and served as the download, so the
            // refusal has to come from checking its records against the user's shape.
            QFile f(made);
            EXPECT_TRUE(f.open(QIODevice::ReadOnly));
            server.setRoute(QStringLiteral("/download/lshm/") + kGame + QStringLiteral(".mdb"), f.readAll(),
                            "application/octet-stream");
            plat::SaveSetting(QStringLiteral("DRu"), QStringLiteral("Initial"), QStringLiteral("SelectHst"), QString());
            // There is one message fewer than for the text download: the introduction and then the
            // outcome.
            prompts.expectMessage(plat::mb::OK, QStringLiteral("您将可以从我们网站直接下载"));
            prompts.expectMessage(plat::mb::OK);
            const bool replaced = history::runDatabaseDownload(
                *s,
                [] {
                    return std::optional<GameChoice>(GameChoice{kGame, 30});
                },
                {}, QUrl(site), 5000);
            told = lastMessage();
            return replaced;
        }
        case Path::BetsText: {
            const picking::BetsRead read = picking::readBets(QString::fromUtf8(twoLines(r)), 9, r.shape);
            // Each of the two lines must end up either as a bet or in the count of lines that do
            // not fit; a line lost in any other way would break the sum.
            EXPECT_EQ(read.bets.size() + read.outOfShape, 2u);
            if (read.outOfShape > 0)
                told = picking::readMessage(static_cast<long long>(read.bets.size()), 0, read.outOfShape);
            // Unlike the imports, this reader skips a line that does not fit and keeps the rest.
            // One bet read therefore means the digit was refused.
            return read.bets.size() == 2;
        }
        }
        // Not reached for the values of Path, since each has a case that returns.
        return false;
    }

    TestHttpServer server;
    // What the path said about a refusal. Several paths set it only when they refuse, and the
    // board does not set it, so the test clears it before each run.
    QString told;
};

// Runs the eight rows through the nine paths, 72 combinations, and for refusals also checks the
// wording. The trace names the row and the path, without which a failure in the loop could not be
// placed.
TEST_F(ShapeRule, EveryPathGivesTheRowsOneVerdict) {
    for (const Row& r : kRows) {
        for (const auto& [path, name] : kPaths) {
            SCOPED_TRACE(std::string(r.what) + " / " + name);
            told.clear();
            EXPECT_EQ(run(path, r), r.taken);
            // A digit that was taken leaves no refusal to check.
            if (r.taken || path == Path::Board) continue;
            // A refused draw is told by its position and digit ...
            const QString breach = breachText(r.shape, r.position, r.digit);
            if (path == Path::BetsText) {
                // The bet reader reports how many lines it skipped, here one, and not which digit
                // was wrong.
                EXPECT_TRUE(told.contains(QStringLiteral("有1行"))) << told.toStdString();  // skipped and counted
                continue;
            }
            EXPECT_TRUE(told.contains(breach)) << told.toStdString();
            // ... and, where it came from a text, a page, a table or the grid, by its line and issue.
            const std::map<Path, QString> where = {
                {Path::Import, QStringLiteral("文本第2行(第2026002期)")},
                {Path::Append, QStringLiteral("文本第2行(第2026002期)")},
                {Path::TextDownload, QStringLiteral("文本第2行(第2026002期)")},
                {Path::Update, QStringLiteral("开奖页面表格第1行(第2026002期)")},
                {Path::DatabaseDownload, QStringLiteral("第2条记录(第2026002期)")},
                {Path::Typed, QStringLiteral("第2026002期")},
                {Path::GridEdit, QStringLiteral("第2行(第2026002期)")},
            };
            EXPECT_TRUE(told.contains(where.at(path))) << told.toStdString();
        }
    }
}

TEST_F(ShapeRule, NothingOfARefusedTextOrPageIsStored) {
    // Five positions with 9 tried at the last, whose range is 0 to 5. In the text the first line
    // fits and the second does not.
    const Row& r = kRows[0];
    startAfresh(r.shape);
    ASSERT_TRUE(replaceHistory(*s, history(), {{2025001, fitting(), 0}}));
    const QString file = writeText(twoLines(r));
    prompts.expectMessage(plat::mb::OK, QStringLiteral("原有历史号码保持不变"));
    EXPECT_FALSE(testing_support::appendDigitFile(*s, history(), working(), file).changed);
    // The fitting first line is not kept either: the one draw left is the one stored beforehand,
    // and the table must agree with memory.
    EXPECT_EQ(s->history.DrawCount, 1);
    EXPECT_EQ(history().rowCount(QStringLiteral("fig")), 1);
    // The store itself holds to the rule whoever calls it.
    const Status st = appendHistory(*s, history(), {{2026002, tried(r), 7}});
    EXPECT_FALSE(st);
    // No file or page is involved in this call, so the wording of the breach must come from the
    // store's own check.
    EXPECT_TRUE(st.message.contains(breachText(r.shape, 5, 9))) << st.message.toStdString();
    EXPECT_EQ(history().rowCount(QStringLiteral("fig")), 1);
}

TEST(GameShapeRule, RangesOfEachPosition) {
    // Special last 0-5 in five positions: only position 5 is limited.
    const GameShape special{5, true, 5, 0, 9};
    EXPECT_EQ(digitRange(special, 5), (DigitRange{0, 5}));
    EXPECT_EQ(digitRange(special, 4), (DigitRange{0, 9}));
    // A position the game does not have gets an empty range, so no digit fits there.
    EXPECT_TRUE(digitRange(special, 6).empty());
    // Without a special number its stored maximum plays no part.
    EXPECT_EQ(digitRange(GameShape{7, false, 5, 0, 9}, 7), (DigitRange{0, 9}));
    // The lowest digit sets the lower end at position 1 as well, and FirstPositionMax the upper
    // end.
    EXPECT_EQ(digitRange(GameShape{7, false, 9, 1, 6}, 1), (DigitRange{1, 6}));
    // The result is the first position that breaks the rule: 7 at position 3 is above 4. Index 0
    // is not a position, and the nines after position 3 lie outside the game and are not looked
    // at, as the next check shows, where 0 means that nothing is wrong.
    EXPECT_EQ(firstBreach(GameShape{3, true, 4, 0, 9}, {0, 1, 2, 7, 9, 9, 9, 9}), 3);
    EXPECT_EQ(firstBreach(GameShape{3, true, 4, 0, 9}, {0, 1, 2, 4, 9, 9, 9, 9}), 0);
    EXPECT_EQ(breachText(special, 5, 9), QStringLiteral("第5位的号码9不在本彩票这一位的号码范围(0~5)之内"));
}

}  // namespace
