// The list window offscreen: built from the picks, paged, a bet excluded by
// double click, inverted, a step recorded; big lists ask first; each window
// keeps its own mode and grid.
#include "zonepick/listwindows/GAgan.h"

#include "common/base/frmPrint.h"
#include "common/betlist/listmodel.h"
#include "common/betlist/store.h"
#include "common/platform/db.h"
#include "common/platform/gridmodel.h"
#include "common/platform/textio.h"
#include "tests/support/fixtures.h"
#include "tests/support/pdf_text.h"
#include "tests/support/shown_prompts.h"
#include "tests/support/stored_list.h"
#include "tests/zonepick/listwindows/working_db_fixture.h"
#include "zonepick/filters/grouptemplate.h"
#include "zonepick/lists/listtable.h"
#include "zonepick/state/printsheet.h"
#include "zonepick/state/state.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <functional>
#include <optional>
#include <tuple>
#include <variant>

using namespace zonepick;
using namespace zonepick::lists;
using namespace zonepick::listwindows;
using namespace zonepick::state;

namespace {

class GAganWindow : public list_window_test::WorkingDbFixture {
protected:
    // Picks as the list command leaves them: sorted, sizes = counts, no prediction.
    static void pick(int front, int back) {
        State& s = state::state();
        s.picks.front.clear();
        s.picks.back.clear();
        for (int n = 1; n <= front; ++n) ASSERT_TRUE(s.picks.front.choose(n).ok);
        for (int n = 1; n <= back; ++n) ASSERT_TRUE(s.picks.back.choose(n).ok);
        s.sim.PredictionSize = front;
        s.sim.PredictionSizeHou = back;
        s.sim.UsePrediction = false;
    }
    // A press and release, then the double click, as a user's hand gives them.
    static void doubleClick(QTableView* view, QPoint at) {
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
    }
    static long long count(GAgan& w) { return w.storedList().remaining(); }
    static QString reason(GAgan& w, long long idx) { return w.storedList().get()->reason(idx); }
    // The remaining bets as the file holds them.
    static long long storedCount(GAgan& w) {
        return testing_support::readStoredList(w.storedList().databasePath(), w.ListTable).remaining();
    }
};

TEST_F(GAganWindow, OpensPagesExcludesByDoubleClickAndInverts) {
    pick(7, 3);  // 21 * 3 = 63 bets
    GAgan w;
    w.open();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    ASSERT_TRUE(w.database());
    EXPECT_EQ(w.windowTitle(), GAgan::listCaption(63));
    EXPECT_TRUE(w.windowTitle().endsWith(QStringLiteral("合计：63注")));
    auto* model = w.gridModel();
    EXPECT_EQ(model->rowCount(), 63);
    EXPECT_EQ(model->columnCount(), 8);
    EXPECT_EQ(model->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("号码索引"));
    EXPECT_EQ(model->headerData(7, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("后2位"));
    EXPECT_EQ(model->value(1, 0).toInt(), 2);
    EXPECT_EQ(model->value(1, 7).toInt(), 3);  // 1 2 3 4 5 with 1 3
    EXPECT_EQ(w.Combo1[0]->count(), 21);
    EXPECT_EQ(w.Combo1[26]->itemData(20).toInt(), 200);
    EXPECT_EQ(w.Combo1[0]->itemText(0), QStringLiteral("前所有期"));
    // The custom interval opens as 0 至 9, count 0 到 9.
    EXPECT_EQ(w.Text66[3]->text(), QStringLiteral("0"));
    EXPECT_EQ(w.Text66[2]->text(), QStringLiteral("9"));

    // Letters do not reach the page box. Page 2 is past the end of a list of
    // 63: the user is told, and the last page (1) shows with its number.
    w.Text1->setFocus();
    w.Text1->selectAll();
    QTest::keyClicks(w.Text1, QStringLiteral("2x"));
    EXPECT_EQ(w.Text1->text(), QStringLiteral("2"));
    // Ctrl+A selects the whole box as in any field: what is typed next
    // replaces it instead of going into its middle.
    w.Text1->setText(QStringLiteral("2143"));
    w.Text1->setCursorPosition(2);
    QTest::keyClick(w.Text1, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(w.Text1->selectedText(), QStringLiteral("2143"));
    QTest::keyClicks(w.Text1, QStringLiteral("3000"));
    EXPECT_EQ(w.Text1->text(), QStringLiteral("3000"));
    // A pasted text keeps to digits.
    QApplication::clipboard()->setText(QStringLiteral("x7"));
    QTest::keyClick(w.Text1, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(w.Text1, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(w.Text1->text(), QStringLiteral("3000"));
    w.Text1->selectAll();
    QTest::keyClicks(w.Text1, QStringLiteral("2"));
    prompts.expectMessage(plat::mb::OK, QStringLiteral("没有第2页"));
    QTest::mouseClick(w.Command111, Qt::LeftButton);
    EXPECT_EQ(model->rowCount(), 63);
    EXPECT_EQ(w.Text1->text(), QStringLiteral("1"));
    EXPECT_EQ(w.shownPage(), 1);
    EXPECT_EQ(w.windowTitle(), GAgan::listCaption(63));  // the caption keeps the whole count
    QTest::mouseClick(w.Command111, Qt::LeftButton);
    ASSERT_EQ(model->rowCount(), 63);

    // Double click the fourth bet: excluded with its reason, still listed, greyed.
    const QRect cell = w.MSFlexGrid1->visualRect(model->index(3, 2));
    doubleClick(w.MSFlexGrid1, cell.center());
    EXPECT_EQ(reason(w, 4), QStringLiteral("手工删除"));
    EXPECT_EQ(storedCount(w), 62);
    EXPECT_EQ(model->rowCount(), 63);
    EXPECT_EQ(model->data(model->index(3, 0), Qt::ForegroundRole).value<QColor>(), QColor(178, 178, 178));
    EXPECT_EQ(w.windowTitle(), GAgan::listCaption(62));

    // Invert everything: only the excluded bet remains, the grid shows it alone.
    QTest::mouseClick(w.Command2, Qt::LeftButton);
    EXPECT_EQ(count(w), 1);
    ASSERT_EQ(model->rowCount(), 1);
    EXPECT_EQ(model->value(0, 0).toInt(), 4);
    EXPECT_EQ(w.windowTitle(), GAgan::listCaption(1));

    // Undo the inversion, then reset.
    QTest::mouseClick(w.cmdRetn, Qt::LeftButton);
    EXPECT_EQ(count(w), 63);
    doubleClick(w.MSFlexGrid1, w.MSFlexGrid1->visualRect(model->index(0, 1)).center());
    EXPECT_EQ(count(w), 62);
    QTest::mouseClick(w.Command1, Qt::LeftButton);
    EXPECT_EQ(count(w), 63);
    EXPECT_EQ(model->rowCount(), 63);

    // The all-bets view lists excluded bets with their reasons.
    QTest::mouseClick(w.Command3, Qt::LeftButton);  // last-filter inversion after reset: nothing excluded before
    w.optZzuhe[1]->click();
    EXPECT_EQ(model->rowCount(), 63);
    EXPECT_EQ(model->columnCount(), 10);
    EXPECT_EQ(model->headerData(9, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("过滤缘故"));
}

TEST_F(GAganWindow, ConflictNumbersFilterThenInvertItAndUndo) {
    pick(7, 3);  // 63 bets; 30 hold both 6 and 7 in front
    GAgan w;
    w.open();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    // Typed in the other order than the bets hold them: the order plays no part.
    prompts.expectInput(QStringLiteral("x"), QStringLiteral("相生号"))
        .expectMessage(plat::mb::OK, QStringLiteral("请按照号码排列依次输入数字"))
        .expectInput(QStringLiteral("2"))
        .expectInput(QStringLiteral("7"), QStringLiteral("请输入第1个相克数"))
        .expectInput(QStringLiteral("40"), QStringLiteral("请输入第2个相克数"))
        .expectMessage(plat::mb::OK, QStringLiteral("请输入1~35之间的数字"))
        .expectInput(QStringLiteral("6"), QStringLiteral("请输入第2个相克数"));
    QTest::mouseClick(w.Option25[0], Qt::LeftButton);
    EXPECT_TRUE(prompts.allConsumed());
    EXPECT_TRUE(w.Option25[0]->isChecked());
    EXPECT_EQ(count(w), 33);
    EXPECT_EQ(w.gridModel()->rowCount(), 33);
    EXPECT_EQ(w.windowTitle(), GAgan::listCaption(33));
    EXPECT_TRUE(w.NumberPattern.contains(QStringLiteral("07")));

    QTest::mouseClick(w.Command3, Qt::LeftButton);  // invert the last filter
    EXPECT_EQ(count(w), 30);
    for (int r = 0; r < w.gridModel()->rowCount(); ++r) {
        const long long idx = w.gridModel()->keyAt(r);
        EXPECT_TRUE(reason(w, idx).startsWith(QStringLiteral("上次反选-")));
    }
    QTest::mouseClick(w.cmdRetn, Qt::LeftButton);  // undo the inversion
    EXPECT_EQ(count(w), 63);
}

TEST_F(GAganWindow, RightButtonOnAFilterRecordsItsSettings) {
    pick(6, 2);
    GAgan w;
    w.open();
    prompts.expectInput(QStringLiteral("1")).expectInput(QStringLiteral("5"));
    QTest::mouseClick(w.Option25[2], Qt::RightButton);
    EXPECT_EQ(w.PendingStepKind, StepKeepNumbers);
    EXPECT_EQ(count(w), 6);  // nothing filtered
    w.mnuAdm->hide();
    w.mnuAdf->trigger();
    auto rows = w.database()->rows(QStringLiteral("SELECT intCmdnb, sknum, sk0, sk1 FROM moban"));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][0].toInt(), StepKeepNumbers);
    EXPECT_EQ(rows[0][1].toInt(), 1);
    EXPECT_EQ(rows[0][2].toInt(), 5);
    EXPECT_EQ(rows[0][3].toInt(), 0);
    // The replay path: the executor with the window state as the step sets it.
    w.StepAnswer = 1;
    w.EnteredNumbers = {5, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    w.Option25up(2);
    EXPECT_EQ(count(w), 5);  // the bets holding 5 remain
}

TEST_F(GAganWindow, HistoryGroupAndTemplateFiltersRunFromTheirButtons) {
    ASSERT_TRUE(state::state().history.appendDraw(2024001, {1, 2, 3, 4, 5, 1, 2}).ok);
    pick(7, 3);
    GAgan w;
    w.open();
    // Level 2 on the front zone: 4 of 5 shared with the one draw searched.
    prompts.expectInput(QStringLiteral("-3"), QStringLiteral("花费的时间可能较长"))
        .expectMessage(plat::mb::OK, QStringLiteral("请输入一个正数"))
        .expectInput(QStringLiteral("1"));
    QTest::mouseClick(w.Option28, Qt::LeftButton);
    EXPECT_EQ(count(w), 30);
    EXPECT_EQ(w.StepAnswer.toInt(), 1);
    w.Command1_Click();

    // Keep groups on the back zone: bets holding 3 among their back numbers, no banker.
    w.TabStrip1_Click(2);
    EXPECT_FALSE(w.Option27->isEnabled());
    EXPECT_EQ(w.Option28->text(), QStringLiteral("历史同2号滤"));
    prompts.expectInput(QStringLiteral("1"), QStringLiteral("总数目"))
        .expectInput(QStringLiteral("1"), QStringLiteral("保留数字的出现最高数目"))
        .expectInput(QStringLiteral("3"), QStringLiteral("请输入第1个相克数"))
        .expectInput(QStringLiteral("0"), QStringLiteral("总胆数目"));
    QTest::mouseClick(w.Option30, Qt::LeftButton);
    EXPECT_EQ(count(w), 42);  // back pairs 1-3 and 2-3
    w.Command1_Click();

    // Add the list to the group template, then filter the list by it.
    prompts.expectMessage(plat::mb::OK);
    w.cmdAdmb_Click();
    const auto templ = filters::groupTemplateOf(w.storedList());
    EXPECT_EQ(templ->open(), lists::StoredList::State::Present);
    EXPECT_EQ(templ->size(), 63);
    QTest::mouseClick(w.Option43, Qt::LeftButton);
    EXPECT_EQ(count(w), 0);
    EXPECT_EQ(w.gridModel()->rowCount(), 0);
    EXPECT_EQ(w.gridModel()->columnCount(), 9);
    EXPECT_FALSE(w.windowTitle().contains(QStringLiteral("双击")));
}

TEST_F(GAganWindow, RightButtonRecordsAnInversionStep) {
    pick(5, 2);
    GAgan w;
    w.open();
    EXPECT_EQ(count(w), 1);
    QTest::mouseClick(w.Command2, Qt::RightButton);
    EXPECT_EQ(w.PendingStepKind, StepInvertAll);
    EXPECT_EQ(count(w), 1);  // the list is not changed
    w.mnuAdm->hide();
    w.mnuAdf->trigger();
    auto rows = w.database()->rows(QStringLiteral("SELECT Idx, intCmdnb, intQianHou FROM moban"));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][0].toInt(), 1);
    EXPECT_EQ(rows[0][1].toInt(), StepInvertAll);
    EXPECT_EQ(rows[0][2].toInt(), 1);
    EXPECT_EQ(w.HScroll1->maximum(), 1);
}

TEST_F(GAganWindow, ABigListAsksFirstAndNoKeepsThePreviousList) {
    pick(7, 3);
    GAgan w;
    w.open();
    testing_support::markBets(w.storedList(), {{5, true, QStringLiteral("f")}});
    w.close();
    pick(27, 6);  // 80730 * 15 = 1,210,950 bets
    prompts.expectMessage(plat::mb::No, QStringLiteral("1210950"));
    w.open();
    EXPECT_EQ(w.storedList().size(), 63);
    EXPECT_EQ(storedCount(w), 62);
    EXPECT_EQ(count(w), 62);
    EXPECT_EQ(w.windowTitle(), GAgan::listCaption(62));
}

TEST_F(GAganWindow, SimulatedBetsOnlyWhenTheSimulatedDrawOpensTheList) {
    State& s = state::state();
    ASSERT_TRUE(s.sim.setSimBetCount(3).ok);
    ASSERT_TRUE(s.sim.setSimBet(1, {1, 2, 3, 4, 5, 1, 2}).ok);
    ASSERT_TRUE(s.sim.setSimBet(2, {6, 7, 8, 9, 10, 3, 4}).ok);
    ASSERT_TRUE(s.sim.setSimBet(3, {11, 12, 13, 14, 15, 5, 6}).ok);
    s.sim.SimMultiMode = true;
    pick(6, 3);  // the list command: picks, whatever the series left
    GAgan w;
    w.open();
    EXPECT_EQ(count(w), 18);
    w.close();
    s.sim.UsePrediction = true;  // the end of the simulated series
    w.open();
    EXPECT_EQ(count(w), 3);
    EXPECT_EQ(w.gridModel()->value(1, 1).toInt(), 6);
    EXPECT_EQ(w.windowTitle(), GAgan::listCaption(3));
}

TEST_F(GAganWindow, WindowsKeepTheirOwnModeAndGrid) {
    pick(6, 2);  // 6 bets
    GAgan a;
    a.open();
    GAgan b(QStringLiteral("zuheRead"));
    b.Option1[1]->setChecked(true);
    pick(5, 2);
    b.open();
    EXPECT_TRUE(a.KeepMode);
    EXPECT_FALSE(b.KeepMode);
    EXPECT_EQ(a.gridModel()->rowCount(), 6);
    EXPECT_EQ(b.gridModel()->rowCount(), 1);
    // Reopening the shared working database does not pull the grid's rows away.
    state::state().db.CombinationDb.reset();
    a.Command1_Click();
    EXPECT_EQ(a.gridModel()->rowCount(), 6);
    EXPECT_EQ(a.gridModel()->value(5, 0).toInt(), 6);
}

TEST_F(GAganWindow, TheGridShowsTheListAsItWasWhileAFilterRuns) {
    // The progress dialog pumps events while a run works on the list; the
    // grid may paint then, and must find the list whole: as it was before
    // the run, which the run does not touch until it lands.
    ASSERT_TRUE(state::state().history.appendDraw(2024001, {1, 2, 3, 4, 5, 1, 2}).ok);
    pick(20, 2);  // 15504 bets: enough for the runs to report progress
    GAgan w;
    w.open();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    ASSERT_EQ(w.gridModel()->rowCount(), 10000);
    struct Run {
        const char* name;
        std::function<void()> go;
    };
    const Run runs[] = {
        {"history",
         [&] {
             w.StepAnswer = 1;
             w.Option28up();
         }},
        {"numbers",
         [&] {
             w.StepAnswer = 1;
             w.EnteredNumbers = {20, 0, 0, 0, 0, 0, 0, 0, 0, 0};
             w.Option25up(0);
         }},
        {"groups",
         [&] {
             w.StepAnswer = 2;
             w.GroupSize = 2;
             w.EnteredNumbers = {1, 2, 0, 0, 0, 0, 0, 0, 0, 0};
             w.Option31up();
         }},
        {"template",
         [&] {
             // every bet holding 1 2 3 4 5 in front is in the template
             auto templ = filters::groupTemplateOf(w.storedList());
             ASSERT_TRUE(templ->build(lists::betsSource({{1, 2, 3, 4, 5, 1, 2}})).ok());
             w.Option43up();
         }},
    };
    for (const Run& r : runs) {
        SCOPED_TRACE(r.name);
        w.Command1_Click();
        const int before = w.gridModel()->rowCount();
        ASSERT_EQ(before, 15504);
        const QVariant firstBefore = w.gridModel()->data(w.gridModel()->index(0, 1), Qt::DisplayRole);
        int seen = -1;
        QVariant first;
        QTimer::singleShot(0, &w, [&] {
            seen = w.gridModel()->rowCount();
            first = w.gridModel()->data(w.gridModel()->index(0, 1), Qt::DisplayRole);
        });
        r.go();
        EXPECT_EQ(seen, before);
        EXPECT_EQ(first, firstBefore);
        EXPECT_LT(count(w), before);
        EXPECT_EQ(w.gridModel()->rowCount(), count(w));
    }
}

TEST_F(GAganWindow, NoListYetAndNoToABigOneShowsAnEmptyGrid) {
    // A new user's working database has no list table; declining the first
    // list leaves none, and the window opens on an empty grid.
    pick(27, 6);
    prompts.expectMessage(plat::mb::No, QStringLiteral("1210950"));
    GAgan w;
    ASSERT_EQ(betlist::Store::load(*w.database(), w.ListTable).status, betlist::Store::LoadResult::Absent);
    EXPECT_NO_THROW(w.open());
    EXPECT_EQ(w.gridModel()->rowCount(), 0);
    EXPECT_EQ(w.windowTitle(), GAgan::listCaption(0));
    // The list commands go on without a table; the one empty page shows.
    w.Text1->setText(QStringLiteral("2"));
    prompts.expectMessage(plat::mb::OK, QStringLiteral("没有第2页"));
    EXPECT_NO_THROW(w.Command111_Click());
    EXPECT_EQ(w.Text1->text(), QStringLiteral("1"));
    EXPECT_NO_THROW(w.optZzuhe_Click(1));
    EXPECT_EQ(w.gridModel()->rowCount(), 0);
}

// Two windows on the generated list share it: what one does the other
// shows, and neither writes over the other.
TEST_F(GAganWindow, TwoWindowsOnOneListShareIt) {
    pick(7, 3);  // 63 bets
    GAgan a;
    a.open();
    GAgan b;
    pick(6, 2);  // the second window builds the list anew: 6 bets
    b.open();
    EXPECT_EQ(&a.storedList(), &b.storedList());
    EXPECT_EQ(a.gridModel()->rowCount(), 6);
    EXPECT_EQ(a.windowTitle(), GAgan::listCaption(6));
    // A filter in one window: the other shows the remaining bets too.
    b.StepAnswer = 1;
    b.EnteredNumbers = {6, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    b.Option25up(2);  // keep 6: the first bet goes
    EXPECT_EQ(b.gridModel()->rowCount(), 5);
    EXPECT_EQ(a.gridModel()->rowCount(), 5);
    EXPECT_EQ(a.windowTitle(), GAgan::listCaption(5));
    // A command in the other window acts on that list, and lands.
    a.MSFlexGrid1_DblClick(0);
    EXPECT_EQ(count(a), 4);
    EXPECT_EQ(b.windowTitle(), GAgan::listCaption(4));
    QTest::mouseClick(a.cmdRetn, Qt::LeftButton);
    EXPECT_EQ(count(b), 5);
    EXPECT_EQ(b.gridModel()->rowCount(), 5);
    EXPECT_EQ(storedCount(a), 5);
}

// The next session's window, the list not built anew (the user declines a
// big one), shows the list as the last session left it, read from the file;
// a list whose stored rows do not agree is told and shown as none.
TEST_F(GAganWindow, TheNextSessionFindsTheStoredListOrIsToldItIsDamaged) {
    pick(7, 3);  // 63 bets
    {
        GAgan first;
        first.open();
        first.StepAnswer = 1;
        first.EnteredNumbers = {7, 0, 0, 0, 0, 0, 0, 0, 0, 0};
        first.Option25up(2);  // keep 7: 45 bets remain
        ASSERT_EQ(count(first), 45);
    }
    pick(27, 6);
    {
        prompts.expectMessage(plat::mb::No, QStringLiteral("1210950"));
        GAgan next;
        next.open();
        EXPECT_EQ(next.storedList().size(), 63);
        EXPECT_EQ(next.windowTitle(), GAgan::listCaption(45));
        EXPECT_EQ(next.gridModel()->rowCount(), 45);
        EXPECT_EQ(reason(next, 1), QStringLiteral("保留号过滤*07*"));
    }
    // Damaged between two sessions.
    auto db = plat::Database::open(appPath(QStringLiteral("u1/filnum.mdb")));
    db->execute(QStringLiteral("UPDATE zuheChunk SET data = zeroblob(length(data)) WHERE name = 'zuhe' AND part = 1"));
    prompts.expectMessage(plat::mb::No, QStringLiteral("1210950")).expectMessage(plat::mb::OK, QStringLiteral("损坏"));
    GAgan damaged;
    damaged.open();
    EXPECT_TRUE(prompts.allConsumed());
    EXPECT_EQ(damaged.gridModel()->rowCount(), 0);
    EXPECT_EQ(damaged.windowTitle(), GAgan::listCaption(0));
    EXPECT_EQ(db->rowCount(QStringLiteral("moban")), 0);  // the rest of the file as it was
    // The next list built replaces it.
    damaged.close();
    pick(6, 2);
    damaged.open();
    EXPECT_EQ(damaged.windowTitle(), GAgan::listCaption(6));
    EXPECT_EQ(storedCount(damaged), 6);
}

// ------------------------------------------------------------ reopening

TEST_F(GAganWindow, ClosingAndReopeningFindsTheListsStateAgain) {
    pick(7, 3);  // 63 bets
    // As the frame opens it: the window object goes when it closes.
    auto* first = new GAgan;
    first->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<GAgan> gone(first);
    first->open();
    // A keep-group step recorded with its bankers: numbers 6 and 7, one a group, banker 6.
    prompts.expectInput(QStringLiteral("2"), QStringLiteral("总数目"))
        .expectInput(QStringLiteral("1"), QStringLiteral("出现最高数目"))
        .expectInput(QStringLiteral("6"))
        .expectInput(QStringLiteral("7"))
        .expectInput(QStringLiteral("1"), QStringLiteral("总胆数目"))
        .expectInput(QStringLiteral("6"), QStringLiteral("请输入第1个保留胆"));
    first->Option30_MouseDown(2);
    first->mnuAdm->hide();
    first->mnuAdf->trigger();
    first->Command2_MouseUp(2);  // a second step: invert all
    first->mnuAdm->hide();
    first->mnuAdf->trigger();
    first->HScroll1->setValue(2);         // the browser on the second step
    first->Option1[1]->setChecked(true);  // exclude mode
    first->Option36->setChecked(true);    // most-probable lookup
    EXPECT_FALSE(first->KeepMode);
    first->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(gone.isNull());

    GAgan again;
    again.open();
    EXPECT_EQ(again.GroupBankerCount.toInt(), 1);
    EXPECT_EQ(again.GroupBankers[0], 6);
    EXPECT_EQ(again.GroupSize, 1);
    EXPECT_EQ(again.StepAnswer.toInt(), 2);
    EXPECT_EQ(again.EnteredNumbers[0], 6);
    EXPECT_EQ(again.EnteredNumbers[1], 7);
    EXPECT_EQ(again.PendingStepKind, StepInvertAll);
    EXPECT_FALSE(again.KeepMode);
    EXPECT_TRUE(again.Option1[1]->isChecked());
    EXPECT_TRUE(again.Option36->isChecked());
    EXPECT_EQ(again.boundsMode(), BoundsMode::MostProbable);
    EXPECT_EQ(again.HScroll1->maximum(), 2);
    EXPECT_EQ(again.HScroll1->value(), 2);
    // Every load starts on the front tab, as before.
    EXPECT_EQ(again.CurrentZone, FrontZone);
    EXPECT_EQ(again.HistoryTable, QStringLiteral("fig"));

    // Replaying the recorded group step takes its settings from the step and
    // the bankers from the window: the bets holding 6 in front remain.
    const auto step = again.database()->rows(
        QStringLiteral("SELECT sknum, skzu, sk0, sk1 FROM moban WHERE intCmdnb = ?1"), {int(StepKeepGroups)});
    ASSERT_EQ(step.size(), 1u);
    again.StepAnswer = step[0][0];
    again.GroupSize = step[0][1].toInt();
    again.EnteredNumbers = {step[0][2].toInt(), step[0][3].toInt(), 0, 0, 0, 0, 0, 0, 0, 0};
    again.Option30up();
    EXPECT_EQ(count(again), 45);

    // Another list keeps a record of its own.
    GAgan other(QStringLiteral("zuheRead"));
    EXPECT_FALSE(other.GroupBankerCount.isValid());
    EXPECT_TRUE(other.KeepMode);
    EXPECT_TRUE(other.Option1[0]->isChecked());
    EXPECT_TRUE(other.Option22->isChecked());
}

// ------------------------------------------------------------- printing

TEST_F(GAganWindow, PrintListsTheRemainingBetsInsideTheFrameAndOnPaper) {
    pick(6, 2);  // 6 bets, back 01 02
    QMainWindow frame;
    auto* area = new QMdiArea;
    frame.setCentralWidget(area);
    frame.show();
    GAgan w;
    w.open();
    // Keep the bets holding 6: the first bet, 01 02 03 04 05, goes.
    prompts.expectInput(QStringLiteral("1")).expectInput(QStringLiteral("6"));
    w.Option25_MouseDown(2, 1);
    ASSERT_EQ(count(w), 5);
    state::state().output.PrintPerLine = 2;
    ASSERT_TRUE(state::state().history.appendDraw(2024001, {1, 2, 3, 4, 5, 1, 2}).ok);
    // No word processor and no text viewer: the sheet goes to the preview.
    plat::setDesktopOpener([](const QUrl&) { return false; });
    w.CmdPrint_Click();

    const QStringList remaining = {QStringLiteral("01 02 03 04 06 + 01 02"), QStringLiteral("01 02 03 05 06 + 01 02"),
                                   QStringLiteral("01 02 04 05 06 + 01 02"), QStringLiteral("01 03 04 05 06 + 01 02"),
                                   QStringLiteral("02 03 04 05 06 + 01 02")};
    const QString excluded = QStringLiteral("01 02 03 04 05 + 01 02");
    const QString folder = state::state().user.userFolder();
    const QStringList lines =
        plat::readText(common::printTextPath(folder)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 5);  // issue, three lines of two, one and the time
    const QString issue = common::issueLine(2024001, QDate::currentDate());
    EXPECT_EQ(lines[0], issue);
    EXPECT_EQ(lines[1],
              QStringLiteral("<1>") + remaining[0] + QStringLiteral("    <2>") + remaining[1] + QStringLiteral("    "));
    EXPECT_EQ(lines[3], QStringLiteral("<5>") + remaining[4] + QStringLiteral("    "));
    EXPECT_FALSE(lines.join(QString()).contains(excluded));

    // The preview is a child of the frame, and its print holds the bets.
    common::frmPrint* preview = nullptr;
    for (QMdiSubWindow* sub : area->subWindowList())
        if (auto* p = qobject_cast<common::frmPrint*>(sub->widget())) preview = p;
    ASSERT_TRUE(preview);
    EXPECT_TRUE(preview->isVisible());
    prompts.expectPrinter(true);
    QPrinter pdf(QPrinter::HighResolution);
    pdf.setOutputFormat(QPrinter::PdfFormat);
    pdf.setOutputFileName(appPath(QStringLiteral("sheet.pdf")));
    ASSERT_TRUE(preview->printWith(pdf));
    const QString text = testing_support::pdfText(pdf.outputFileName());
    EXPECT_TRUE(text.contains(issue)) << text.toStdString();
    for (int i = 0; i < remaining.size(); ++i)
        EXPECT_TRUE(text.contains(QStringLiteral("<%1>").arg(i + 1) + remaining[i])) << text.toStdString();
    EXPECT_FALSE(text.contains(excluded));
    preview->Command2_Click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(area->subWindowList().isEmpty());

    // After a bet is excluded by hand the list lists every remaining bet,
    // though the grid keeps its rows; the all-bets view prints them all.
    w.Command1_Click();
    w.MSFlexGrid1_DblClick(0);
    EXPECT_EQ(w.gridModel()->rowCount(), 6);
    w.CmdPrint_Click();
    QString sheet = plat::readText(common::printTextPath(folder));
    EXPECT_FALSE(sheet.contains(excluded));
    EXPECT_TRUE(sheet.contains(QStringLiteral("<5>") + remaining[4]));
    w.optZzuhe_Click(1);
    w.CmdPrint_Click();
    sheet = plat::readText(common::printTextPath(folder));
    EXPECT_TRUE(sheet.contains(QStringLiteral("<1>") + excluded));
    EXPECT_TRUE(sheet.contains(QStringLiteral("<6>") + remaining[4]));
    for (QMdiSubWindow* sub : area->subWindowList()) sub->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A list window that goes takes its rows with it: a later print lists none.
TEST_F(GAganWindow, AClosedWindowLeavesNoRowsToPrint) {
    pick(6, 2);
    plat::setDesktopOpener([](const QUrl& u) { return u.toLocalFile().endsWith(QStringLiteral(".txt")); });
    const QString folder = state::state().user.userFolder();
    {
        GAgan w;
        w.open();
        w.CmdPrint_Click();
        EXPECT_TRUE(plat::readText(common::printTextPath(folder)).contains(QStringLiteral("<6>")));
    }
    EXPECT_FALSE(state::state().db.ListRecordset);
    ASSERT_EQ(state::PrintZuhe(4, false), state::PrintRoad::TextFile);
    EXPECT_FALSE(plat::readText(common::printTextPath(folder)).contains(QStringLiteral("<1>")));
}

// ---------------------------------------------------------------- paging

TEST_F(GAganWindow, APagePastTheEndSaysSoAndShowsTheLastPage) {
    pick(20, 2);  // 15504 bets: two pages
    GAgan w;
    w.open();
    auto* model = w.gridModel();
    EXPECT_EQ(w.PageLabel->text(), QStringLiteral("第1页/共2页"));

    w.Text1->setText(QStringLiteral("5"));
    prompts.expectMessage(plat::mb::OK, QStringLiteral("本列表共2页(每页至多10000注)，没有第5页。现在显示第2页。"));
    w.Command111_Click();
    EXPECT_EQ(w.Text1->text(), QStringLiteral("2"));
    EXPECT_EQ(w.shownPage(), 2);
    EXPECT_EQ(w.PageLabel->text(), QStringLiteral("第2页/共2页"));
    ASSERT_EQ(model->rowCount(), 5504);
    EXPECT_EQ(model->value(0, 0).toLongLong(), 10001);

    w.Text1->setText(QStringLiteral("0"));
    prompts.expectMessage(plat::mb::OK, QStringLiteral("页码从1开始"));
    w.Command111_Click();
    EXPECT_EQ(w.Text1->text(), QStringLiteral("1"));
    EXPECT_EQ(model->rowCount(), 10000);
    EXPECT_EQ(w.PageLabel->text(), QStringLiteral("第1页/共2页"));

    w.Text1->setText(QStringLiteral("123456789012345678901234567890"));
    prompts.expectMessage(plat::mb::OK, QStringLiteral("没有第123456789012345678901234567890页"));
    w.Command111_Click();
    EXPECT_EQ(w.Text1->text(), QStringLiteral("2"));
    EXPECT_EQ(model->rowCount(), 5504);

    // A page inside the list shows without a word, also when a filter thinned it.
    {
        std::vector<testing_support::BetMark> marks;
        for (long long i = 10001; i <= 15504; ++i) marks.push_back({i, true, QStringLiteral("f")});
        testing_support::markBets(w.storedList(), marks);
    }
    w.Text1->setText(QStringLiteral("2"));
    w.Command111_Click();
    EXPECT_EQ(model->rowCount(), 0);
    EXPECT_EQ(w.PageLabel->text(), QStringLiteral("第2页/共2页"));
    // A view of every remaining bet is no page.
    w.Command1_Click();
    EXPECT_EQ(w.shownPage(), 0);
    EXPECT_EQ(w.PageLabel->text(), QStringLiteral("共2页"));
}

// ---------------------------------------------------------- column widths

TEST_F(GAganWindow, ColumnsFitTheWidestBetNumberAfterEveryView) {
    // The whole 35+12 game: bet numbers of eight digits, up to 21,425,712.
    pick(35, 12);
    prompts.expectMessage(plat::mb::Yes, QStringLiteral("21425712"));
    GAgan w;
    w.open();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    ASSERT_EQ(w.storedList().size(), 21425712);
    const QFontMetrics cell(w.MSFlexGrid1->font());
    const QFontMetrics head(w.MSFlexGrid1->horizontalHeader()->font());
    const int idxWidth = cell.horizontalAdvance(QStringLiteral("21425712"));
    std::vector<int> widths;  // of the bet number and the seven numbers, as the load sized them
    auto check = [&](const char* after) {
        SCOPED_TRACE(after);
        auto* model = w.gridModel();
        EXPECT_GE(w.MSFlexGrid1->columnWidth(0), idxWidth);
        EXPECT_GE(w.MSFlexGrid1->columnWidth(0), plat::twipsToPixels(750));
        for (int c = 0; c < model->columnCount(); ++c) {
            const QString header = model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
            EXPECT_GE(w.MSFlexGrid1->columnWidth(c), head.horizontalAdvance(header)) << c;
        }
        for (int c = 1; c <= 7; ++c)
            EXPECT_GE(w.MSFlexGrid1->columnWidth(c), cell.horizontalAdvance(QStringLiteral("00")));
        if (widths.empty())
            for (int c = 0; c <= 7; ++c) widths.push_back(w.MSFlexGrid1->columnWidth(c));
        for (int c = 0; c <= 7; ++c) EXPECT_EQ(w.MSFlexGrid1->columnWidth(c), widths[size_t(c)]) << c;
    };
    check("load");
    w.Command1_Click();
    check("reset");
    w.StepAnswer = 5;
    w.EnteredNumbers = {31, 32, 33, 34, 35, 0, 0, 0, 0, 0};
    w.Option25up(2);  // keep 31..35: the last 66 bets remain
    ASSERT_EQ(count(w), 66);
    EXPECT_EQ(w.gridModel()->value(65, 0).toLongLong(), 21425712);
    check("filter");
    w.cmdRetn_Click();
    check("undo");
    w.Text1->setText(QString::number(lists::lastPage(21425712)));
    w.Command111_Click();
    ASSERT_EQ(w.gridModel()->rowCount(), 5712);
    EXPECT_EQ(w.gridModel()->value(5711, 0).toLongLong(), 21425712);
    check("page");
    w.optZzuhe_Click(1);
    check("all bets");
    EXPECT_GE(w.MSFlexGrid1->columnWidth(9), plat::twipsToPixels(12800));
    w.Command2_MouseUp(1);
    check("invert");
    w.Option43up();
    check("template filter");
}

// -------------------------------------------------------------- messages

TEST_F(GAganWindow, FailuresAreToldInChineseWithTheEngineWordsLast) {
    pick(6, 2);
    GAgan w;
    w.open();
    testing_support::markBets(w.storedList(), {{1, true, QStringLiteral("f")}});
    testing_support::failListWrites(*w.database());
    auto told = [&](const char* what, const QString& opening) {
        SCOPED_TRACE(what);
        ASSERT_FALSE(prompts.messages().isEmpty());
        const QString text = testing_support::lastMessage(prompts);
        EXPECT_TRUE(text.startsWith(opening)) << text.toStdString();
        EXPECT_GT(text.indexOf(QStringLiteral("injected failure")), text.indexOf(QStringLiteral("详细信息")));
        EXPECT_GE(text.indexOf(QStringLiteral("详细信息")), 0);
        EXPECT_FALSE(text.contains(QStringLiteral("UPDATE"), Qt::CaseInsensitive)) << text.toStdString();
        EXPECT_EQ(count(w), 5);
        EXPECT_EQ(storedCount(w), 5);
    };
    prompts.expectMessage(plat::mb::OK, QStringLiteral("过滤没有完成"));
    w.StepAnswer = 1;
    w.EnteredNumbers = {6, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    w.Option25up(2);
    told("filter", QStringLiteral("过滤没有完成"));
    prompts.expectMessage(plat::mb::OK, QStringLiteral("列表操作没有完成"));
    w.Command1_Click();
    told("reset", QStringLiteral("列表操作没有完成"));
    prompts.expectMessage(plat::mb::OK, QStringLiteral("这一注没有删除或恢复"));
    w.MSFlexGrid1_DblClick(0);
    told("manual", QStringLiteral("这一注没有删除或恢复"));
}

// ------------------------------------------------------ the prompts' paths

struct Say {  // an input box's answer; nullopt is Cancel
    std::optional<QString> text;
    QString containing;
};
struct Press {  // a message box's button
    int button;
    QString containing;
};
using Step = std::variant<Say, Press>;

struct PromptCase {
    const char* name;
    int tab;  // 1 front, 2 back
    std::function<void(GAgan&)> press;
    std::vector<Step> script;
    int remaining;  // bets left afterwards; -1: the list must be untouched
};

void PrintTo(const PromptCase& c, std::ostream* os) { *os << c.name; }

Say say(const char* text, const char* containing = "") {
    return {QString::fromUtf8(text), QString::fromUtf8(containing)};
}
Say cancelBox(const char* containing = "") { return {std::nullopt, QString::fromUtf8(containing)}; }
Press ok(const char* containing) { return {plat::mb::OK, QString::fromUtf8(containing)}; }
Press cancel(const char* containing) { return {plat::mb::Cancel, QString::fromUtf8(containing)}; }

const auto numbersKeep = [](GAgan& w) { w.Option25_MouseDown(2, 1); };
const auto history2 = [](GAgan& w) { w.Option28_MouseDown(1); };
const auto keepGroups = [](GAgan& w) { w.Option30_MouseDown(1); };
const auto conflictGroups = [](GAgan& w) { w.Option31_MouseDown(1); };

// The default each input box offers, by its prompt.
QString expectedDefault(const plat::PromptRecord& r) {
    if (r.title == QStringLiteral("相生/相克个数")) return QStringLiteral("2");
    if (r.title == QStringLiteral("历史过滤")) return QString::number(state::state().history.DrawCount);
    if (r.text.contains(QStringLiteral("总胆数目"))) return QStringLiteral("0");
    if (r.title == QStringLiteral("相克号码总个数")) return QStringLiteral("4");
    if (r.title == QStringLiteral("相克号码组个数")) return QStringLiteral("2");
    return {};  // the numbers and bankers offer none
}

class GAganPrompts : public GAganWindow, public ::testing::WithParamInterface<PromptCase> {};

// 63 bets (fronts of 1..7, backs of 1..3); the last, 03 04 05 06 07 + 02 03,
// excluded by an earlier filter. One draw, 01 02 03 04 05 + 01 02.
TEST_P(GAganPrompts, ListFlagsAfterTheScript) {
    const PromptCase& c = GetParam();
    ASSERT_TRUE(state::state().history.appendDraw(2024001, {1, 2, 3, 4, 5, 1, 2}).ok);
    pick(7, 3);
    GAgan w;
    w.open();
    testing_support::markBets(w.storedList(), {{63, true, QStringLiteral("先前过滤"), true}});
    // Per bet: excluded, undo copy, reason; as the list holds it and as the file does.
    using Row = std::tuple<bool, bool, QString>;
    const auto rowsOf = [](const betlist::BetList& l) {
        std::vector<Row> out;
        for (long long i = 1; i <= l.size(); ++i)
            out.emplace_back(l.excluded(i), l.flag(betlist::Flag::UndoCopy, i), l.reason(i));
        return out;
    };
    const auto snapshot = [&] {
        const auto stored = testing_support::readStoredList(w.storedList().databasePath(), w.ListTable);
        EXPECT_EQ(rowsOf(*stored.result.list), rowsOf(*w.storedList().get()));
        return rowsOf(*w.storedList().get());
    };
    const auto before = snapshot();
    w.TabStrip1_Click(c.tab);
    for (const Step& s : c.script) {
        if (const auto* in = std::get_if<Say>(&s))
            prompts.expectInput(in->text, in->containing);
        else
            prompts.expectMessage(std::get<Press>(s).button, std::get<Press>(s).containing);
    }
    c.press(w);
    EXPECT_TRUE(prompts.allConsumed()) << prompts.remainingDescription().join("; ").toStdString();
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);  // every way out restores the cursor
    for (const plat::PromptRecord& r : prompts.shown())
        if (r.kind == plat::PromptKind::Input) {
            EXPECT_EQ(r.def, expectedDefault(r)) << r.text.toStdString();
        }
    if (c.remaining < 0) {
        EXPECT_EQ(snapshot(), before);
        return;
    }
    EXPECT_EQ(count(w), c.remaining);
    const auto after = snapshot();
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < after.size(); ++i)
        EXPECT_EQ(std::get<1>(after[i]), std::get<0>(before[i])) << "undo copy of bet " << i + 1;
    EXPECT_EQ(reason(w, 63), QStringLiteral("先前过滤"));
}

INSTANTIATE_TEST_SUITE_P(
    EveryAnswer, GAganPrompts,
    ::testing::Values(
        // conflict, companion and keep numbers (keep shown)
        PromptCase{"NumbersCountCancelled", 1, numbersKeep, {cancelBox("相生号")}, -1},
        PromptCase{"NumbersLettersThenCancel", 1, numbersKeep, {say("x"), cancel("请按照号码排列依次输入数字")}, -1},
        PromptCase{"NumbersSixThenCancel", 1, numbersKeep, {say("6"), cancel("请输入1~5的数字")}, -1},
        PromptCase{"NumberOutOfRangeThenCancel",
                   1,
                   numbersKeep,
                   {say("2"), say("40", "请输入第1个相克数"), cancel("请输入1~35之间的数字")},
                   -1},
        PromptCase{"SecondNumberCancelled", 1, numbersKeep, {say("2"), say("7"), cancelBox("请输入第2个相克数")}, -1},
        PromptCase{"NumberZeroEnds", 1, numbersKeep, {say("1"), say("0")}, -1},
        PromptCase{"NumbersOkAsksAgain",
                   1,
                   numbersKeep,
                   {say("x"), ok("请按照号码排列依次输入数字"), say("1"), say("40"), ok("请输入1~35之间的数字"),
                    say("7", "请输入第1个相克数")},
                   44},
        // history same numbers, level 2
        PromptCase{"HistoryCancelled", 1, history2, {cancelBox("历史号码的期数")}, -1},
        PromptCase{"HistoryLettersThenCancel", 1, history2, {say("abc"), cancel("请输入数字")}, -1},
        PromptCase{"HistoryNegativeThenCancel", 1, history2, {say("-2"), cancel("请输入一个正数")}, -1},
        PromptCase{"HistoryNegativeThenOk", 1, history2, {say("-2"), ok("请输入一个正数"), say("1")}, 29},
        // keep and conflict groups
        PromptCase{"GroupCountCancelled", 1, keepGroups, {cancelBox("总数目")}, -1},
        PromptCase{"GroupCountLettersThenCancel", 1, keepGroups, {say("x"), cancel("请输入数字")}, -1},
        PromptCase{"GroupCountTenThenCancel", 1, keepGroups, {say("10"), cancel("请输入1~9之间的数字")}, -1},
        PromptCase{"GroupSizeCancelled", 1, keepGroups, {say("2"), cancelBox("出现最高数目，大小必须在1~2之间")}, -1},
        PromptCase{"GroupSizeRefusedThenCancelled",
                   1,
                   keepGroups,
                   {say("2"), say(""), ok("请输入数字"), say("3"), ok("请输入1~2之间的数字"), cancelBox()},
                   -1},
        PromptCase{"GroupNumberOutOfRangeThenCancel",
                   1,
                   keepGroups,
                   {say("1"), say("1"), say("40"), cancel("请输入1~35之间的数字")},
                   -1},
        PromptCase{"BankerCountCancelled", 1, keepGroups, {say("1"), say("1"), say("7"), cancelBox("总胆数目")}, -1},
        PromptCase{"BankerCountLettersThenCancel",
                   1,
                   keepGroups,
                   {say("1"), say("1"), say("7"), say("x", "总胆数目"), cancel("请输入数字")},
                   -1},
        PromptCase{"BankerCountTenThenCancel",
                   1,
                   keepGroups,
                   {say("1"), say("1"), say("7"), say("10", "总胆数目"), cancel("请输入0~9之间的数字")},
                   -1},
        PromptCase{"BankerOutOfRangeThenCancel",
                   1,
                   keepGroups,
                   {say("1"), say("1"), say("7"), say("1"), say("40", "个保留胆"), cancel("请输入1~35之间的数字")},
                   -1},
        PromptCase{"BankerCancelled",
                   1,
                   keepGroups,
                   {say("1"), say("1"), say("7"), say("1"), cancelBox("请输入第1个保留胆")},
                   -1},
        PromptCase{"BadBankerCountStartsOver",
                   1,
                   keepGroups,
                   {say("2"), say("1"), say("6"), say("7"), say("10", "总胆数目"), ok("请输入0~9之间的数字"),
                    say("1", "总数目，大小必须在1~9之间"), say("1", "大小必须在1~1之间"), say("7", "请输入第1个相克数"),
                    say("0", "总胆数目")},
                   44},
        PromptCase{"ConflictWithABanker",
                   1,
                   conflictGroups,
                   {say("2"), say("2", "出现最低数目"), say("6"), say("7"), say("1"), say("1", "个相克胆")},
                   44},
        // the back tab takes numbers up to the front-zone size
        PromptCase{"BackTabTakesTheFrontSize", 2, keepGroups, {say("1"), say("1"), say("35"), say("0")}, 0},
        PromptCase{"BackTabRefusesPastTheFrontSize",
                   2,
                   conflictGroups,
                   {say("1"), say("1"), say("36"), cancel("请输入1~35之间的数字")},
                   -1}),
    [](const ::testing::TestParamInfo<PromptCase>& info) { return std::string(info.param.name); });

}  // namespace
