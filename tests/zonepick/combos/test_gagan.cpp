// The list window offscreen: built from the picks, paged, a bet excluded by
// double click, inverted, a step recorded; big lists ask first; each window
// keeps its own mode and grid.
#include "zonepick/combos/GAgan.h"

#include "tests/support/fixtures.h"
#include "common/platform/db.h"
#include "common/platform/gridmodel.h"
#include "zonepick/combos/listtable.h"
#include "zonepick/state/state.h"

#include <QAction>
#include <QComboBox>
#include <QScrollBar>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace zonepick;

namespace {

class GAganWindow : public testing_support::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        resetState();
        State& s = state();
        s.user.CurrentUser = QStringLiteral("u1");
        ASSERT_TRUE(QDir(appDir.path()).mkpath(QStringLiteral("u1")));
        const QString path = appPath(QStringLiteral("u1/filnum.mdb"));
        ASSERT_TRUE(plat::copyTemplate(QStringLiteral("filnum.mdb"), path));
        s.db.CombinationDb = plat::Database::open(path);
        s.shape.Bitnum = 35;
        s.shape.BitnumHou = 12;
    }
    void TearDown() override {
        resetState();
        AppFixture::TearDown();
    }
    // Picks as the list command leaves them: sorted, sizes = counts, no prediction.
    static void pick(int front, int back) {
        State& s = state();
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
    static long long count(GAgan& w) { return list::remainingCount(*w.database(), w.ListTable); }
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

    // Page 2 is empty; letters do not reach the page box.
    w.Text1->setFocus();
    w.Text1->selectAll();
    QTest::keyClicks(w.Text1, QStringLiteral("2x"));
    EXPECT_EQ(w.Text1->text(), QStringLiteral("2"));
    QTest::mouseClick(w.Command111, Qt::LeftButton);
    EXPECT_EQ(model->rowCount(), 0);
    EXPECT_EQ(w.windowTitle(), GAgan::listCaption(63));  // the caption keeps the whole count
    w.Text1->setText(QStringLiteral("1"));
    QTest::mouseClick(w.Command111, Qt::LeftButton);
    ASSERT_EQ(model->rowCount(), 63);

    // Double click the fourth bet: excluded with its reason, still listed, greyed.
    const QRect cell = w.MSFlexGrid1->visualRect(model->index(3, 2));
    doubleClick(w.MSFlexGrid1, cell.center());
    EXPECT_EQ(list::reason(*w.database(), w.ListTable, 4), QStringLiteral("手工删除"));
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
        EXPECT_TRUE(list::reason(*w.database(), w.ListTable, idx).startsWith(QStringLiteral("上次反选-")));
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
    ASSERT_TRUE(state().history.appendDraw(2024001, {1, 2, 3, 4, 5, 1, 2}).ok);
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
    EXPECT_EQ(list::totalCount(*w.database(), QStringLiteral("zuheMoban")), 63);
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
    w.database()->execute(QStringLiteral("UPDATE zuhe SET unslt = 1 WHERE idx = 5"));
    w.close();
    pick(27, 6);  // 80730 * 15 = 1,210,950 bets
    prompts.expectMessage(plat::mb::No, QStringLiteral("1210950"));
    w.open();
    EXPECT_EQ(list::totalCount(*w.database(), w.ListTable), 63);
    EXPECT_EQ(count(w), 62);
    EXPECT_EQ(w.windowTitle(), GAgan::listCaption(62));
}

TEST_F(GAganWindow, SimulatedBetsOnlyWhenTheSimulatedDrawOpensTheList) {
    State& s = state();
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
    state().db.CombinationDb.reset();
    a.Command1_Click();
    EXPECT_EQ(a.gridModel()->rowCount(), 6);
    EXPECT_EQ(a.gridModel()->value(5, 0).toInt(), 6);
}

TEST_F(GAganWindow, TheGridLetsGoOfTheListWhileAFilterRuns) {
    // The progress dialog pumps events while SQLite is inside the run; the
    // grid must not read the half-written list then (nor touch the connection
    // from inside the engine's progress callback).
    ASSERT_TRUE(state().history.appendDraw(2024001, {1, 2, 3, 4, 5, 1, 2}).ok);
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
        {"history", [&] {
             w.StepAnswer = 1;
             w.Option28up();
         }},
        {"numbers", [&] {
             w.StepAnswer = 1;
             w.EnteredNumbers = {20, 0, 0, 0, 0, 0, 0, 0, 0, 0};
             w.Option25up(0);
         }},
        {"groups", [&] {
             w.StepAnswer = 2;
             w.GroupSize = 2;
             w.EnteredNumbers = {1, 2, 0, 0, 0, 0, 0, 0, 0, 0};
             w.Option31up();
         }},
        {"template", [&] { w.Option43up(); }},
    };
    for (const Run& r : runs) {
        SCOPED_TRACE(r.name);
        w.Command1_Click();
        ASSERT_GT(w.gridModel()->rowCount(), 0);
        int seen = -1;
        QTimer::singleShot(0, &w, [&] {
            seen = w.gridModel()->rowCount();
            w.gridModel()->data(w.gridModel()->index(0, 1), Qt::DisplayRole);
        });
        r.go();
        EXPECT_EQ(seen, 0);
        EXPECT_EQ(w.gridModel()->rowCount(), count(w));
    }
}

TEST_F(GAganWindow, NoListYetAndNoToABigOneShowsAnEmptyGrid) {
    // A new user's working database has no list table; declining the first
    // list leaves none, and the window opens on an empty grid.
    pick(27, 6);
    prompts.expectMessage(plat::mb::No, QStringLiteral("1210950"));
    GAgan w;
    ASSERT_FALSE(w.database()->tableExists(w.ListTable));
    EXPECT_NO_THROW(w.open());
    EXPECT_EQ(w.gridModel()->rowCount(), 0);
    EXPECT_EQ(w.windowTitle(), GAgan::listCaption(0));
    // The list commands go on without a table.
    w.Text1->setText(QStringLiteral("2"));
    EXPECT_NO_THROW(w.Command111_Click());
    EXPECT_NO_THROW(w.optZzuhe_Click(1));
    EXPECT_EQ(w.gridModel()->rowCount(), 0);
}

}  // namespace
