/*
 * Drives the main window against a history database on disk and checks that the grid, the shared
 * state, the tables and the history text agree after each kind of change. A test first stores
 * draws or spoils the file, queues the answers to the prompts it expects, and then opens the
 * window, since the load reads what is there at that moment. Edits and deletions go through the
 * window's own handlers, and the results are read back from the grid's model, from state() and by
 * SQL. Starts that are meant to fail build the form by hand and look at what initialise() returns.
 */
#include "common/platform/apppaths.h"
#include "common/platform/db.h"
#include "common/platform/gridmodel.h"
#include "common/platform/settings.h"
#include "tests/support/fixtures.h"
#include "tests/support/real_history.h"
#include "tests/support/shown_prompts.h"
#include "tests/zonepick/main_window_fixture.h"
#include "zonepick/Form1/Form1.h"
#include "zonepick/history/historygrid.h"
#include "zonepick/history/historytext.h"
#include "zonepick/history/parabatch.h"
#include "zonepick/history/params.h"
#include "zonepick/state/state.h"

#include <QAction>
#include <QCheckBox>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTextStream>
#include <QtTest/QTest>

#include <sqlite3.h>

#include <gtest/gtest.h>

using namespace zonepick::Form1;
using namespace zonepick::history;
using namespace zonepick::state;

namespace {

using HistoryLine = testing_support::RealDraw;

// Returned by value, so a test may keep or cut its own list.
std::vector<HistoryLine> realHistoryOldestFirst() { return testing_support::realTwoZoneHistory(); }

// Adds two readers to the main window fixture: one for what the grid shows, one for what the
// database holds. Comparing the two shows whether a change reached both.
class Form1Test : public testing_support::MainWindowFixture {
protected:
    // viewRow counts from 0 at the top, where the newest draw stands, so draw d of n is at row n -
    // d: with three draws, draw 2 is at row 1. Columns are 0 for the ordinal, 1 for the issue, 2
    // to 6 for the front numbers, and 7 and 8 for the back ones.
    QString gridText(int viewRow, int col) { return form->MSFlexGrid1->model()->index(viewRow, col).data().toString(); }
    // Asks through the program's own connection, so the window must have been opened first. A null
    // result converts to 0.
    long long scalar(const QString& sql, const QVariantList& p = {}) {
        return state().db.HistoryDb->scalar(sql, p).toLongLong();
    }
};

TEST_F(Form1Test, RealHistoryShowsNewestFirst) {
    const auto draws = realHistoryOldestFirst();
    // The row numbers, the newest issue and the sum below are written for exactly this many draws,
    // so the test stops here if the data has another length.
    ASSERT_EQ(draws.size(), 2796u);
    storeHistory(draws);
    open();
    State& s = state();
    EXPECT_EQ(s.history.DrawCount, 2796);
    QAbstractItemModel* m = form->MSFlexGrid1->model();
    ASSERT_EQ(m->rowCount(), 2796);
    // Ordinal, issue, five front and two back numbers: 1 + 1 + 5 + 2 = 9.
    ASSERT_EQ(m->columnCount(), 9);
    const QStringList headers{"序数", "期号", "前1", "前2", "前3", "前4", "前5", "后1", "后2"};
    for (int c = 0; c < 9; ++c) EXPECT_EQ(m->headerData(c, Qt::Horizontal).toString(), headers[c]);
    // Top row: the newest draw "25128 2025-11-10 03 06 26 30 33 11 12".
    EXPECT_EQ(gridText(0, 0), QStringLiteral("2796"));
    EXPECT_EQ(gridText(0, 1), QStringLiteral("2025128"));
    EXPECT_EQ(gridText(0, 2), QStringLiteral("3"));
    EXPECT_EQ(gridText(0, 8), QStringLiteral("12"));
    EXPECT_EQ(gridText(2795, 0), QStringLiteral("1"));
    EXPECT_EQ(gridText(2795, 1), QString::number(draws.front().issue));
    EXPECT_EQ(plat::topRow(form->MSFlexGrid1), 0);
    // The expected text is computed, not written out, because the issue after 2025128 depends on
    // the year in which the test runs.
    EXPECT_EQ(form->Label12[1]->text(), typedEntryPrompt(nextTypedIssue(2025128, QDate::currentDate().year())));
    EXPECT_TRUE(form->Command44->isEnabled());
    EXPECT_TRUE(form->mnuSy->isEnabled());
    // The figures were read from the frequency tables.
    int total = 0;
    // A draw adds one to the count of each of its five front numbers, so the counts must add up to
    // 2796 * 5 = 13980. A draw skipped or read twice would change the sum.
    for (int n = 1; n <= 35; ++n) total += s.figures.NumberFrequency[n];
    EXPECT_EQ(total, 2796 * 5);
}

// Follows one front number from the edit box to the places that hold a copy of it: grid, state,
// two draw tables, the frequency table and the text file. A refused entry comes first, to show
// that it changes nothing.
TEST_F(Form1Test, EditThroughTheBoxLandsInAllTablesAndTheText) {
    storeHistory(
        {{2004001, {1, 5, 9, 20, 30, 2, 8}}, {2004002, {3, 9, 15, 22, 30, 4, 11}}, {2004003, {2, 4, 6, 8, 10, 1, 12}}});
    open();
    State& s = state();
    QTableView* g = form->MSFlexGrid1;
    // Draw 2 is the second row from the top; its third front number is 15.
    g->setCurrentIndex(g->model()->index(1, 4));
    // The edit applies to the grid's current cell, so that is set first. Return brings no
    // character of its own, and the box starts with the cell's text.
    form->BeginCellEdit(Qt::Key_Return);
    ASSERT_TRUE(form->Text1->isVisible());
    EXPECT_EQ(form->Text1->text(), QStringLiteral("15"));

    // Refused: the box stays open with the entry, nothing stored.
    prompts.expectMessage(plat::mb::OK, QString::fromUtf8(kCellRangeText));
    // 22 is within the front numbers' range, but draw 2 already holds it as its fourth number.
    form->Text1->setText(QStringLiteral("22"));
    EXPECT_FALSE(form->CommitCellEdit(Qt::Key_Return));
    EXPECT_TRUE(form->Text1->isVisible());
    EXPECT_EQ(scalar(QStringLiteral("SELECT fig3 FROM fig WHERE Idx=2")), 15);

    // 16 is not in the draw and lies between its neighbours 9 and 22, so the row stays in
    // ascending order.
    form->Text1->setText(QStringLiteral("16"));
    ASSERT_TRUE(form->CommitCellEdit(Qt::Key_Return));
    EXPECT_FALSE(form->Text1->isVisible());
    EXPECT_EQ(gridText(1, 4), QStringLiteral("16"));
    // State counts draws and positions from 1: draw 2, third front number. The same number is grid
    // column 4 and table column fig3.
    EXPECT_EQ(s.history.HistoryDraws(2, 3), 16);
    EXPECT_EQ(scalar(QStringLiteral("SELECT fig3 FROM fig WHERE Idx=2")), 16);
    EXPECT_EQ(scalar(QStringLiteral("SELECT fig3 FROM figQuan WHERE Idx=2")), 16);
    EXPECT_EQ(state().db.CombinationDb->rowCount(QStringLiteral("fig")), 0);  // no copy rows to mirror
    // Among the three draws 15 occurs in draw 2 alone and 16 in none, so the edit takes the one
    // count from 1 to 0 and the other from 0 to 1.
    EXPECT_EQ(scalar(QStringLiteral("SELECT Glnum FROM Gailv WHERE Number=15")), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT Glnum FROM Gailv WHERE Number=16")), 1);
    EXPECT_EQ(s.figures.NumberFrequency[16], 1);
    // The history text follows the edit.
    QFile text(historyTextPath(QStringLiteral("u")));
    ASSERT_TRUE(text.open(QIODevice::ReadOnly));
    // The file is read from disk. Its line has the numbers padded to two digits, so 3 is looked
    // for as 03, and a space follows the last number.
    EXPECT_TRUE(QString::fromUtf8(text.readAll()).contains(QStringLiteral("2004002 03 09 16 22 30 04 11 ")));

    // A typed digit opens the box with that digit; Esc drops it.
    g->setCurrentIndex(g->model()->index(0, 8));
    // The typed character takes the place of the cell's text: the box shows 5, not 12 or 125.
    form->BeginCellEdit(Qt::Key_5, QStringLiteral("5"));
    EXPECT_EQ(form->Text1->text(), QStringLiteral("5"));
    form->DropCellEdit();
    EXPECT_FALSE(form->Text1->isVisible());
    EXPECT_EQ(gridText(0, 8), QStringLiteral("12"));
}

TEST_F(Form1Test, KeysOnTheGridOpenCommitAndMove) {
    // Issues of this year, so the next-issue label counts on instead of starting a new year.
    const int Y = QDate::currentDate().year() * 1000;
    storeHistory(
        {{Y + 1, {1, 5, 9, 20, 30, 2, 8}}, {Y + 2, {3, 9, 15, 22, 30, 4, 11}}, {Y + 3, {2, 4, 6, 8, 10, 1, 12}}});
    open();
    QTableView* g = form->MSFlexGrid1;
    // The keys below go to the grid itself and to the box, so the key handling is tested along
    // with the edit it starts.
    g->setFocus();
    // Draw 2, issue column: Enter opens the box on the cell's text.
    g->setCurrentIndex(g->model()->index(1, 1));
    QTest::keyClick(g, Qt::Key_Return);
    ASSERT_TRUE(form->Text1->isVisible());
    EXPECT_EQ(form->Text1->text(), QString::number(Y + 2));
    // The box holds the old issue; with all of it selected, the typed digits replace it instead of
    // being added to it.
    form->Text1->selectAll();
    QTest::keyClicks(form->Text1, QString::number(Y + 12));
    // Up commits, then moves to the row above on screen: the later draw. The
    // later draw's issue changes too: asked first, answered 是.
    prompts.expectMessage(plat::mb::Yes, QStringLiteral("第3行由%1改为%2").arg(Y + 3).arg(Y + 13));
    // Draw 2 goes from Y+2 to Y+12, past draw 3 at Y+3. The later draw is moved by the same ten,
    // to Y+13, so the issues stay in ascending order.
    QTest::keyClick(form->Text1, Qt::Key_Up);
    EXPECT_FALSE(form->Text1->isVisible());
    EXPECT_EQ(gridText(1, 1), QString::number(Y + 12));
    EXPECT_EQ(gridText(0, 1), QString::number(Y + 13));
    EXPECT_EQ(g->currentIndex().row(), 0);
    // The label follows the moved last issue: Y+13 is now the newest, so Y+14 is asked for next.
    EXPECT_EQ(form->Label12[1]->text(), QStringLiteral("在右输入%1 期历史号码:").arg(Y + 14));
    // fig0 holds the issue. The row read is that of draw 3, which was not typed into, so the shift
    // was stored and not just shown.
    EXPECT_EQ(scalar(QStringLiteral("SELECT fig0 FROM figHou WHERE Idx=3")), Y + 13);

    // A letter on the grid does nothing; a digit opens the box with it; Tab
    // commits and moves right.
    g->setCurrentIndex(g->model()->index(0, 7));
    QTest::keyClick(g, Qt::Key_A);
    EXPECT_FALSE(form->Text1->isVisible());
    QTest::keyClick(g, Qt::Key_3);
    ASSERT_TRUE(form->Text1->isVisible());
    EXPECT_EQ(form->Text1->text(), QStringLiteral("3"));
    // Column 7 is the first back number. It goes from 1 to 3, still below the 12 beside it, so the
    // commit meets no refusal.
    QTest::keyClick(form->Text1, Qt::Key_Tab);
    EXPECT_EQ(gridText(0, 7), QStringLiteral("3"));
    EXPECT_EQ(g->currentIndex().column(), 8);
    EXPECT_EQ(scalar(QStringLiteral("SELECT fig1 FROM figHou WHERE Idx=3")), 3);
    // Esc drops an entry.
    QTest::keyClick(g, Qt::Key_9);
    QTest::keyClick(form->Text1, Qt::Key_Escape);
    EXPECT_FALSE(form->Text1->isVisible());
    EXPECT_EQ(gridText(0, 8), QStringLiteral("12"));
}

// A store that fails must leave the old value both on screen and in the tables that could still
// have been written.
TEST_F(Form1Test, FailedStoreShowsTheStoredValue) {
    storeHistory({{2004001, {1, 5, 9, 20, 30, 2, 8}}});
    open();
    // The table is dropped once the window is open, so the load still finds a complete file and
    // the failure falls on the edit.
    state().db.HistoryDb->execute(QStringLiteral("DROP TABLE figQuan"));
    QTableView* g = form->MSFlexGrid1;
    g->setCurrentIndex(g->model()->index(0, 2));
    form->BeginCellEdit(Qt::Key_Return);
    // 2 is a valid entry, between nothing on its left and 5 on its right, so the only thing that
    // can stop it is the missing table.
    form->Text1->setText(QStringLiteral("2"));
    prompts.expectMessage(plat::mb::OK, QStringLiteral("没有保存"));
    EXPECT_FALSE(form->CommitCellEdit(Qt::Key_Return));
    // Unlike a refused entry, which leaves the box open for correction, a failed store closes it
    // and the cell shows the stored value again.
    EXPECT_FALSE(form->Text1->isVisible());
    EXPECT_EQ(gridText(0, 2), QStringLiteral("1"));
    // fig itself is intact, yet it keeps the old value: the edit is stored in the tables together
    // or not at all.
    EXPECT_EQ(scalar(QStringLiteral("SELECT fig1 FROM fig WHERE Idx=1")), 1);
}

TEST_F(Form1Test, DeleteLastDrawLandsInAllTables) {
    // Issues of this year, so the next-issue label counts on instead of starting a new year.
    const int Y = QDate::currentDate().year() * 1000;
    storeHistory({{Y + 1, {1, 5, 9, 20, 30, 2, 8}}, {Y + 2, {3, 9, 15, 22, 30, 4, 11}}});
    open();
    State& s = state();
    // No prompt is queued here: the button deletes the newest draw without asking.
    form->Command44_Click();
    EXPECT_EQ(s.history.DrawCount, 1);
    EXPECT_EQ(form->MSFlexGrid1->model()->rowCount(), 1);
    for (const char* t : {"fig", "figHou", "figQuan", "Ylqs", "YlqsHou", "YlqsQuan"})
        EXPECT_EQ(s.db.HistoryDb->rowCount(QLatin1String(t)), 1) << t;
    // 11 and 22 occur in the deleted draw only, so their counts must return to 0.
    EXPECT_EQ(scalar(QStringLiteral("SELECT Glnum FROM GailvHou WHERE Number=11")), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT Glnum FROM GailvQuan WHERE Number=22")), 0);
    // The deleted draw's issue is asked for again, because the newest one left is Y+1.
    EXPECT_EQ(form->Label12[1]->text(), QStringLiteral("在右输入%1 期历史号码:").arg(Y + 2));

    // The menu entry removes the last draw just as the button does. This takes the history to
    // empty, where the commands that need a draw are switched off.
    form->mnuDelast_Click();
    EXPECT_EQ(form->MSFlexGrid1->model()->rowCount(), 0);
    EXPECT_FALSE(form->Command44->isEnabled());
    EXPECT_FALSE(form->mnuDelast->isEnabled());
    EXPECT_FALSE(form->Command48->isEnabled());
    EXPECT_FALSE(form->mnuSy->isEnabled());
    EXPECT_EQ(form->Label12[1]->text(), QStringLiteral("在右输入1 期历史号码:"));
}

TEST_F(Form1Test, ClearAsksAndEmptiesTheHistory) {
    storeHistory({{2004001, {1, 5, 9, 20, 30, 2, 8}}, {2004002, {3, 9, 15, 22, 30, 4, 11}}});
    open();
    // The same command runs twice, answered first with Cancel and then with OK, so the first run
    // shows that the draws survive until the user agrees.
    prompts.expectMessage(plat::mb::Cancel);
    form->meuCln_Click();
    EXPECT_EQ(state().history.DrawCount, 2);
    prompts.expectMessage(plat::mb::OK);
    form->meuCln_Click();
    EXPECT_EQ(testing_support::lastShown(prompts).title, QStringLiteral("清空确认"));
    EXPECT_EQ(state().history.DrawCount, 0);
    EXPECT_EQ(form->MSFlexGrid1->model()->rowCount(), 0);
    for (const char* t : {"fig", "figHou", "figQuan", "Ylqs", "YlqsHou", "YlqsQuan"})
        EXPECT_EQ(state().db.HistoryDb->rowCount(QLatin1String(t)), 0) << t;
}

TEST_F(Form1Test, LoadSetsMenusBoxesAndOptions) {
    State& s = state();
    // Zone sizes and saved settings are put in place before the window opens, because the load
    // turns them into enabled boxes and checked menu entries.
    s.shape.Bitnum = 28;
    s.shape.BitnumHou = 16;
    plat::SaveSetting(QStringLiteral("ZRu"), QStringLiteral("Initial"), QStringLiteral("Wd"), QStringLiteral("777"));
    plat::SaveSetting(QStringLiteral("ZRu"), QStringLiteral("setup"), QStringLiteral("dayin"), QStringLiteral("3"));
    open();
    EXPECT_EQ(form->StabilityThreshold, 777);
    // 777 is none of the preset speeds, so no entry may carry the check mark.
    for (int k = 1; k <= 12; ++k) EXPECT_FALSE(form->meuSpdItems[static_cast<std::size_t>(k)]->isChecked()) << k;
    EXPECT_EQ(s.output.PrintPerLine, 3);
    EXPECT_EQ(form->SearchYears, 6);
    // The boxes are numbered from 1, and there are more of them than the zone has numbers. With a
    // zone of 28, boxes 1 to 28 are enabled and 29 to 36 are not.
    for (int i = 1; i <= 36; ++i) EXPECT_EQ(form->Command1[static_cast<std::size_t>(i)]->isEnabled(), i <= 28) << i;
    for (int i = 1; i <= 24; ++i) EXPECT_EQ(form->Command2[static_cast<std::size_t>(i)]->isEnabled(), i <= 16) << i;
    for (int i = 1; i <= 35; ++i) EXPECT_EQ(form->Picture2[static_cast<std::size_t>(i)]->isEnabled(), i <= 28) << i;
    EXPECT_TRUE(form->meuS[28]->isChecked());
    EXPECT_TRUE(form->meuSHou[16]->isChecked());
    EXPECT_TRUE(form->meuDanxuan[5]->isChecked());
    EXPECT_FALSE(form->meuAgarr->isEnabled());
    // The help menu is named as in digitpick.
    EXPECT_EQ(form->mnuHelp->title(), QStringLiteral("帮助(&H)"));
    EXPECT_EQ(s.sim.PredictionSize, 5);
    EXPECT_EQ(s.sim.PredictionSizeHou, 2);
    EXPECT_DOUBLE_EQ(s.shape.IdealMean[1], 2.8);
    EXPECT_DOUBLE_EQ(s.shape.IdealMean[7], 12.0);
    // Empty history.
    EXPECT_EQ(form->Label12[1]->text(), QStringLiteral("在右输入1 期历史号码:"));
    EXPECT_FALSE(form->Command44->isEnabled());
    EXPECT_EQ(form->MSFlexGrid1->model()->rowCount(), 0);

    // No Wd stored: "无穷大" and 30000.
    form.reset();
    // The setting outlives the window, so it has to be deleted for the second start to fall back
    // on its default.
    plat::DeleteSetting(QStringLiteral("ZRu"), QStringLiteral("Initial"), QStringLiteral("Wd"));
    // The second start gets a fresh state, so the user, the database path and the zone sizes are
    // given again before the window opens.
    resetState();
    state().user.CurrentUser = QStringLiteral("u");
    state().user.UserDbRelPath = QStringLiteral("/u/u.mdb");
    state().shape.Bitnum = 35;
    state().shape.BitnumHou = 12;
    open();
    EXPECT_EQ(form->StabilityThreshold, 30000);
    EXPECT_TRUE(form->meuSpdItems[8]->isChecked());
    EXPECT_EQ(form->meuSpdItems[8]->text(), QStringLiteral("无穷大(&I)"));
}

TEST_F(Form1Test, DamagedHistoryIsKeptAndTheUserTold) {
    // 15 bytes repeated 300 times make 4500 bytes without an SQLite header. The content must not
    // be empty, as an empty file counts as a new history.
    const QByteArray garbage = QByteArray("not a database ").repeated(300);
    {
        // The inner block closes the file, so the bytes are on disk before the window opens it.
        QFile f(history);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(garbage);
    }
    prompts.expectMessage(plat::mb::OK, QStringLiteral("已损坏"));
    open();
    const QStringList backups = QDir(folder).entryList({QStringLiteral("u.mdb.damaged-*")}, QDir::Files);
    ASSERT_EQ(backups.size(), 1);
    QFile b(QDir(folder).filePath(backups[0]));
    ASSERT_TRUE(b.open(QIODevice::ReadOnly));
    // The copy must hold the damaged bytes unchanged, so that whatever can be recovered from them
    // is still there.
    EXPECT_EQ(b.readAll(), garbage);
    EXPECT_TRUE(testing_support::lastMessage(prompts).contains(backups[0]));
    // After the message the program goes on with a usable history database.
    EXPECT_TRUE(state().db.HistoryDb);
}

// A file that another program holds is busy, not damaged. The start must give up without setting
// it aside or putting a new one in its place.
TEST_F(Form1Test, LockedHistoryIsNotReplaced) {
    storeHistory({{2004001, {1, 5, 9, 20, 30, 2, 8}}});
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(history).constData(), &other), SQLITE_OK);
    // An exclusive transaction shuts out readers only with a rollback journal; in WAL mode they
    // could still read. Hence the journal mode is set before the lock is taken.
    ASSERT_EQ(sqlite3_exec(other, "PRAGMA journal_mode=DELETE; PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    prompts.expectMessage(plat::mb::OK, QStringLiteral("占用"));
    // The form is built by hand because initialise() is expected to return false here.
    form = std::make_unique<Form1>();
    EXPECT_FALSE(form->initialise());
    EXPECT_EQ(testing_support::lastShown(prompts).title, QString::fromUtf8(kFatalDbTitle));
    // The lock must be released before the file is opened again below to count its draws.
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_TRUE(QDir(folder).entryList({QStringLiteral("*.damaged-*")}, QDir::Files).isEmpty());
    EXPECT_EQ(plat::Database::open(history)->rowCount(QStringLiteral("fig")), 1);
}

TEST_F(Form1Test, BrokenSavedPicksEndWithTheDesignedMessage) {
    // Spoils the saved picks and leaves the history alone, so the failure comes from the second
    // database.
    plat::Database::open(appPath(QStringLiteral("u/numsave.mdb")))->execute(QStringLiteral("DROP TABLE SAVEHOUdan"));
    prompts.expectMessage(plat::mb::OK, QString::fromUtf8(kFatalDbText));
    form = std::make_unique<Form1>();
    EXPECT_FALSE(form->initialise());
}

TEST_F(Form1Test, DeletingTheLastDrawRewritesTheHistoryText) {
    const int Y = QDate::currentDate().year() * 1000;
    const std::vector<HistoryLine> draws{
        {Y + 1, {1, 5, 9, 20, 30, 2, 8}}, {Y + 2, {3, 9, 15, 22, 30, 4, 11}}, {Y + 3, {2, 4, 6, 8, 10, 1, 12}}};
    storeHistory(draws);
    open();
    // Writes the file once with all three draws, so the deletions below have a text to rewrite.
    ASSERT_TRUE(form->SaveHistoryText());
    const QString path = historyTextPath(QStringLiteral("u"));
    // A file that cannot be opened gives a marker instead of an empty string, so a missing file is
    // not taken for an empty one.
    auto textNow = [&] {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QStringLiteral("<unreadable>");
    };
    // The files are read without text translation, so the carriage return is part of the expected
    // line.
    auto lineOf = [](const HistoryLine& d) { return formatHistoryLine(d.issue, d.numbers) + QStringLiteral("\r\n"); };
    ASSERT_EQ(textNow(), lineOf(draws[0]) + lineOf(draws[1]) + lineOf(draws[2]));

    form->Command44_Click();
    EXPECT_EQ(textNow(), lineOf(draws[0]) + lineOf(draws[1]));
    form->mnuDelast_Click();
    EXPECT_EQ(textNow(), lineOf(draws[0]));
    form->mnuDelast_Click();
    // Deleting the last remaining draw empties the text but leaves the file in place.
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_EQ(textNow(), QString());
}

TEST_F(Form1Test, EditCommandOpensTheTextOrSaysThereIsNone) {
    open();
    const QString path = historyTextPath(QStringLiteral("u"));
    ASSERT_FALSE(QFile::exists(path));
    prompts
        .expectMessage(plat::mb::OK, QStringLiteral("您将修改该用户原来读取历史号码文件的时候所生成的默认历史号码文本"))
        .expectMessage(plat::mb::OK, QStringLiteral("您目前还没有生成历史号码文本"));
    // Two messages follow each other: the first names the file to be edited, the second says that
    // there is none yet.
    form->mnuEdit_Click();
    ASSERT_GE(prompts.shown().size(), 2u);
    const auto& none = testing_support::lastShown(prompts);
    EXPECT_EQ(none.text,
              QStringLiteral("您目前还没有生成历史号码文本，只有“读取历史”找到您当地的历史开奖号码并读入软件之后"
                             "才能将该历史号码作为您的默认历史号码！是否读取当地历史号码？"));
    EXPECT_EQ(none.title, QStringLiteral("编辑出错！"));
    EXPECT_EQ(none.buttons, plat::mb::OKOnly);
    // Index -2 is the message before the last one. It shows the path with the separators of the
    // platform.
    EXPECT_TRUE(testing_support::messageAt(prompts, -2).contains(QDir::toNativeSeparators(path)));
    EXPECT_TRUE(desktopOpened.isEmpty());

    // Once the text exists, the same command shows the first message alone and hands the file to
    // the desktop.
    ASSERT_TRUE(form->SaveHistoryText());
    prompts.expectMessage(plat::mb::OK, QStringLiteral("您将修改"));
    form->mnuEdit_Click();
    ASSERT_EQ(desktopOpened.size(), 1);
    EXPECT_EQ(desktopOpened[0].toLocalFile(), path);
}

TEST_F(Form1Test, GridColumnsFitTheirTextInTheFontInUse) {
    // Issues past 10,000,000 and a two-digit row count.
    std::vector<HistoryLine> draws;
    // The issues run from 9999995 to 10000006, so the newer rows need eight digits and the older
    // ones seven. The first front number reaches at most 12, below the 13 beside it, and 1 + i %
    // 11 stays below 12, so the rows are in ascending order.
    for (int i = 0; i < 12; ++i) draws.push_back({9999995 + i, {1 + i, 13, 20, 27, 34, 1 + i % 11, 12}});
    storeHistory(draws);
    open();
    QTableView* g = form->MSFlexGrid1;
    // Measures header and cells with the fonts in use at the time of the call, so the same check
    // serves after a font change. The widest text of a column decides.
    auto expectFits = [&](const char* when) {
        SCOPED_TRACE(when);
        const QFontMetrics cells(g->font());
        const QFontMetrics headers(g->horizontalHeader()->font());
        for (int c = 0; c < 9; ++c) {
            int text = headers.horizontalAdvance(g->model()->headerData(c, Qt::Horizontal).toString());
            for (int r = 0; r < g->model()->rowCount(); ++r)
                text = std::max(text, cells.horizontalAdvance(g->model()->index(r, c).data().toString()));
            // The text and the cell's margins on both sides.
            EXPECT_GE(g->columnWidth(c), text + 6) << "column " << c;
        }
    };
    EXPECT_EQ(gridText(0, 1), QStringLiteral("10000006"));
    expectFits("at load");

    QFont big = g->font();
    big.setPointSize(big.pointSize() * 3);
    g->setFont(big);
    expectFits("in a larger font");
    // Kept to show that reloading the grid after an edit does not change the width of a column
    // whose text stayed the same.
    const int issueWidth = g->columnWidth(1);

    // An edit reloads the grid; the widths stay fitted.
    g->setCurrentIndex(g->model()->index(0, 2));
    form->BeginCellEdit(Qt::Key_Return);
    form->Text1->setText(QStringLiteral("11"));
    // The newest draw starts with 12; 11 is still below 13 and is accepted.
    ASSERT_TRUE(form->CommitCellEdit(Qt::Key_Return));
    expectFits("after an edit");
    EXPECT_EQ(g->columnWidth(1), issueWidth);

    form->Command44_Click();
    expectFits("after a deletion");
}

// SQLite takes a file of zero bytes for an empty database, so this is a new history and not a
// damaged one: no message and no copy set aside.
TEST_F(Form1Test, AnEmptyHistoryFileStartsAFreshHistoryWithoutAWord) {
    {
        QFile f(history);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    }
    open();
    EXPECT_TRUE(prompts.shown().empty());
    // The file has grown because the load created the tables in it.
    EXPECT_GT(QFileInfo(history).size(), 0);
    EXPECT_EQ(state().history.DrawCount, 0);
    EXPECT_TRUE(state().db.HistoryDb->tableExists(QStringLiteral("YlqsHou")));
    EXPECT_TRUE(QDir(folder).entryList({QStringLiteral("u.mdb.*")}, QDir::Files).isEmpty());
}

TEST_F(Form1Test, DisagreeingHistoryTablesAreRebuiltAtStartWhenTheUserAgrees) {
    // The reference keeps the returned list alive to the end of the test, so both iterators below
    // point into the same list.
    const auto& real = realHistoryOldestFirst();
    storeHistory(std::vector<HistoryLine>(real.begin(), real.begin() + 8));
    // figQuan is left with seven draws against eight in fig, which is the disagreement the start
    // has to notice.
    plat::Database::open(history)->execute(QStringLiteral("DELETE FROM figQuan WHERE Idx = 8"));

    // Declined: the program ends, the file keeps its eight draws.
    prompts.expectMessage(plat::mb::Cancel, QStringLiteral("期数不一致"))
        .expectMessage(plat::mb::OK, QStringLiteral("没有重建，其中的数据没有改动"));
    form = std::make_unique<Form1>();
    EXPECT_FALSE(form->initialise());
    // The closing message must not advise the user to delete the file, as the draws in it are
    // still there.
    EXPECT_FALSE(testing_support::lastMessage(prompts).contains(QStringLiteral("删除")));
    EXPECT_EQ(plat::Database::open(history)->rowCount(QStringLiteral("fig")), 8);
    form.reset();

    // Agreed: rebuilt, told, and the window shows all eight draws.
    prompts.expectMessage(plat::mb::OK, QStringLiteral("期数不一致"))
        .expectMessage(plat::mb::OK, QStringLiteral("已重建"));
    open();
    EXPECT_EQ(state().history.DrawCount, 8);
    EXPECT_EQ(form->MSFlexGrid1->model()->rowCount(), 8);
    // The draw removed from figQuan is back: the rebuild filled the tables from the eight draws
    // that were left in the file.
    for (const char* t : {"fig", "figHou", "figQuan", "Ylqs", "YlqsHou", "YlqsQuan"})
        EXPECT_EQ(state().db.HistoryDb->rowCount(QLatin1String(t)), 8) << t;
    // One copy after two starts: the agreed rebuild saved the file first, and the declined one
    // left no copy.
    EXPECT_EQ(QDir(folder).entryList({QStringLiteral("u.mdb.before-rebuild-*")}, QDir::Files).size(), 1);
}

}  // namespace
