/*
 * Drives the main window by clicks and by direct calls of its command handlers, then compares the
 * shared state, the controls and the database files with what the user should find. Answers to
 * message and input boxes are queued in `prompts`, and handlers for modal windows are set with
 * whenModal, before the call that opens them. Draw history is stored before the window opens, as
 * are template rows written by hand. Simulated draws advance through runTicks or a direct timer
 * call. Where a test does not install the real list window, `opened` records which window was
 * asked for.
 */
#include "common/platform/apppaths.h"
#include "common/platform/db.h"
#include "common/platform/settings.h"
#include "common/shell/frmXhfw.h"
#include "tests/support/fixtures.h"
#include "tests/support/real_history.h"
#include "tests/support/shown_prompts.h"
#include "tests/support/stored_list.h"
#include "tests/zonepick/Form1/form1_picking_fixture.h"
#include "tests/zonepick/main_window_fixture.h"
#include "zonepick/Form1/Form1.h"
#include "zonepick/Form1/frmSltnum.h"
#include "zonepick/history/parabatch.h"
#include "zonepick/listwindows/GAgan.h"
#include "zonepick/picking/frmnmFind.h"
#include "zonepick/picking/picktemplate.h"
#include "zonepick/session/childwindows.h"
#include "zonepick/state/state.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTableWidget>
#include <QTextStream>
#include <QTimer>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <tuple>

using namespace common::base;
using namespace zonepick;
using namespace zonepick::Form1;
using namespace zonepick::listwindows;
using namespace zonepick::picking;
using namespace zonepick::state;
using testing_support::Form1PickingTest;

namespace {

TEST_F(Form1PickingTest, ClickNumbersAndBankersAndReadTheBetCount) {
    open();
    const PickState& p = state::state().picks;
    for (int n : {30, 7, 21, 3, 12, 9}) click(true, n);
    // The picks keep the order of the clicks; sorting comes only with the commands that list them.
    EXPECT_EQ(list(p.front.ChosenNumbers, p.front.ChosenCount), (std::vector<int>{30, 7, 21, 3, 12, 9}));
    EXPECT_EQ(form->Label5->text(), QStringLiteral("6"));
    EXPECT_TRUE(form->Command1[7]->isChecked());
    EXPECT_EQ(form->Command1[7]->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    EXPECT_TRUE(status().isEmpty());  // no back numbers yet
    EXPECT_FALSE(form->ComSta->isEnabled());
    click(false, 2);
    click(false, 1);
    // C(6,5) * C(2,2) = 6 bets.
    EXPECT_EQ(status(), QStringLiteral("前区：码6 后区：码2 共计：6注"));
    click(false, 5);
    // A third back number gives C(3,2) = 3 pairs, so 6 * 3 = 18.
    EXPECT_EQ(status(), QStringLiteral("前区：码6 后区：码3 共计：18注"));
    EXPECT_TRUE(form->ComSta->isEnabled());

    // Right button: the banker popup.
    form->popupMenu = [this](QMenu* m) {
        EXPECT_EQ(m, form->mnuDt);
        // Choosing the item from inside the hook stands in for the user, as a real popup menu
        // would wait for a click.
        form->mnuDan->trigger();
    };
    click(true, 33, Qt::RightButton);
    EXPECT_TRUE(p.front.BankerFlags[33]);
    EXPECT_EQ(form->Label19->text(), QStringLiteral("1"));
    EXPECT_EQ(form->Command1[33]->palette().color(QPalette::WindowText), QColor(0, 255, 0));
    // The banker is in every bet, so four of the six others fill it up: C(6,4) = 15, times 3 back
    // pairs, is 45.
    EXPECT_EQ(status(), QStringLiteral("前区：拖6胆1 后区：码3 共计：45注"));
    // Bankers set the drag size: 5 - 1.
    EXPECT_EQ(state::state().sim.PredictionSize, 4);
    EXPECT_TRUE(form->mnuDtuo[4]->isChecked());
    // A left click on the banker makes it a pick again.
    click(true, 33);
    EXPECT_FALSE(p.front.BankerFlags[33]);
    EXPECT_TRUE(p.front.ChosenFlags[33]);
    EXPECT_EQ(form->Label19->text(), QStringLiteral("0"));
    // Seven plain picks: C(7,5) = 21, times 3, is 63.
    EXPECT_EQ(status(), QStringLiteral("前区：码7 后区：码3 共计：63注"));
    // Unpicking down to one bet shows that bet, never a stale count.
    for (int n : {30, 7}) click(true, n);
    click(false, 5);
    // Five front and two back numbers are left, which is exactly one bet.
    EXPECT_EQ(status(), QStringLiteral("前区：码5 后区：码2 共计：1注"));
    EXPECT_FALSE(form->ComSta->isEnabled());
    QString why;
    // The flags, lists and counters of a zone describe the same picks; after this mix of picking,
    // marking and unpicking they must still agree.
    EXPECT_TRUE(p.front.invariantHolds(&why)) << why.toStdString();

    form->Command45_Click();
    EXPECT_EQ(p.front.ChosenCount, 0);
    EXPECT_FALSE(p.front.HasBankers);
    EXPECT_FALSE(form->Command1[3]->isChecked());
    EXPECT_EQ(state::state().sim.PredictionSize, 5);
    EXPECT_TRUE(status().isEmpty());
}

TEST_F(Form1PickingTest, SaveAndRecallAPick) {
    open();
    const PickState& p = state::state().picks;
    for (int n : {31, 3, 22}) click(true, n);
    // From here on a right click marks the number as a banker, without looking at which menu was
    // asked for.
    form->popupMenu = [this](QMenu*) { form->mnuDan->trigger(); };
    click(true, 5, Qt::RightButton);
    for (int n : {9, 2}) click(false, n);
    prompts.expectInput(QStringLiteral("我的选号"), QStringLiteral("请输入本次选号结果的名字"));
    form->mnuSave_Click();
    // Cancel saves nothing.
    prompts.expectInput(std::nullopt);
    form->mnuSave_Click();
    // The first save stored one row; the cancelled one must not add a second.
    EXPECT_EQ(form->dbSave->rowCount(QStringLiteral("SAVE")), 1);

    // Both zones are cleared and other numbers picked, so that the recall has something to
    // replace.
    form->Command45_Click();
    form->Command8_Click();
    for (int n : {1, 2}) click(true, n);
    ASSERT_EQ(p.front.ChosenCount, 2);

    whenModal([](QWidget* w) {
        auto* picker = qobject_cast<frmnmFind*>(w);
        ASSERT_NE(picker, nullptr);
        // ASSERT inside the lambda leaves only the lambda, not the test, so what follows is
        // checked separately.
        ASSERT_EQ(picker->MSFlexGrid1->model()->rowCount(), 1);
        picker->chooseRow(0);
    });
    form->mnuCall_Click();
    // The recall replaces the picks 1 and 2 and restores the saved numbers in their clicking
    // order, with bankers kept apart from picks.
    EXPECT_EQ(list(p.front.ChosenNumbers, p.front.ChosenCount), (std::vector<int>{31, 3, 22}));
    EXPECT_EQ(list(p.front.BankerNumbers, p.front.BankerCount), (std::vector<int>{5}));
    EXPECT_EQ(list(p.back.ChosenNumbers, p.back.ChosenCount), (std::vector<int>{9, 2}));
    EXPECT_EQ(p.back.BankerCount, 0);
    EXPECT_TRUE(form->Command1[31]->isChecked());
    EXPECT_EQ(form->Command1[5]->palette().color(QPalette::WindowText), QColor(0, 255, 0));
    EXPECT_FALSE(form->Command1[1]->isChecked());

    // Closing the picker without a choice changes nothing.
    whenModal([](QWidget* w) { w->close(); });
    form->mnuCall_Click();
    EXPECT_EQ(p.front.ChosenCount, 3);

    // The add command keeps the picks and never unpicks a saved number.
    form->Command45_Click();
    // 3 is also in the saved set. A click toggles a number, so adding the set by plain clicks
    // would unpick it.
    for (int n : {3, 8}) click(true, n);
    whenModal([](QWidget* w) { qobject_cast<frmnmFind*>(w)->chooseRow(0); });
    form->mnuCallAdd_Click();
    // Picks already there keep their places, and only the missing 31 and 22 are appended.
    EXPECT_EQ(list(p.front.ChosenNumbers, p.front.ChosenCount), (std::vector<int>{3, 8, 31, 22}));
    EXPECT_TRUE(p.front.BankerFlags[5]);
}

// A saved set whose row counts more numbers than it has columns is refused
// whole, the row named, by the recall and by the template's step; nothing
// picked changes, and the template's other steps still run.
TEST_F(Form1PickingTest, ASavedSetCountingPastItsColumnsIsRefusedNamingTheRow) {
    storeHistory(200);
    open();
    const PickState& p = state::state().picks;
    for (int n : {31, 3, 22}) click(true, n);
    for (int n : {9, 2}) click(false, n);
    prompts.expectInput(QStringLiteral("我的选号"));
    form->mnuSave_Click();
    // Damages only the row of the back zone. The front row stays readable, so a recall that
    // applied zone by zone would show up as changed front picks.
    form->dbSave->execute(QStringLiteral("UPDATE SAVEHOU SET Bit = 100000000"));
    form->Command45_Click();
    form->Command8_Click();
    // One pick in each zone, neither of them in the saved set, makes a partial recall visible.
    click(true, 7);
    click(false, 5);

    const QString told = QStringLiteral(
        "保存的选号“我的选号”中后区号码那一行(表SAVEHOU，Idx为1)的号码个数Bit为100000000，"
        "不在这一行的号码列数0至24之内，这组选号没有调用。");
    // Replacing and adding must both refuse the set with the same text and title, and both leave 7
    // and 5 alone.
    for (const bool add : {false, true}) {
        SCOPED_TRACE(add ? "add" : "recall");
        whenModal([](QWidget* w) { qobject_cast<frmnmFind*>(w)->chooseRow(0); });
        prompts.expectMessage(plat::mb::OK, told);
        if (add)
            form->mnuCallAdd_Click();
        else
            form->mnuCall_Click();
        ASSERT_TRUE(prompts.allConsumed());
        EXPECT_EQ(testing_support::lastShown(prompts).text, told);
        EXPECT_EQ(testing_support::lastShown(prompts).title, QStringLiteral("调用历史选号"));
        EXPECT_EQ(list(p.front.ChosenNumbers, p.front.ChosenCount), (std::vector<int>{7}));
        EXPECT_EQ(list(p.back.ChosenNumbers, p.back.ChosenCount), (std::vector<int>{5}));
    }

    frmSltnum w(*form);
    ASSERT_TRUE(w.Form_Load());
    // The rows of List1 match the step kinds, so the enumerator selects the line directly.
    w.List1->setCurrentRow(picking::SavedSelection);
    // Adding this kind of step asks for the saved set at once, through the same picker as the
    // recall.
    whenModal([](QWidget* win) { qobject_cast<frmnmFind*>(win)->chooseRow(0); });
    w.Command1_Click();
    w.List1->setCurrentRow(0);
    prompts.expectInput(QStringLiteral("2"), QStringLiteral("高频"));
    w.Command1_Click();
    ASSERT_EQ(w.MSFlexGrid1->rowCount(), 2);
    // The saved set is the first step, so the message comes before the frequency step has run.
    prompts.expectMessage(plat::mb::OK, told);
    w.Command3_Click();
    ASSERT_TRUE(prompts.allConsumed());
    EXPECT_EQ(testing_support::lastShown(prompts).title, QStringLiteral("添加历史选号号码"));
    // The refused step adds nothing and the second adds two numbers to the 7: 1 + 2 = 3.
    EXPECT_EQ(p.front.ChosenCount, 3);  // 7 and the two most frequent others
    EXPECT_TRUE(p.front.ChosenFlags[7]);
}

TEST_F(Form1PickingTest, RunAPickTemplate) {
    storeHistory(200);
    open();
    frmSltnum w(*form);
    ASSERT_TRUE(w.Form_Load());
    EXPECT_EQ(w.MSFlexGrid1->rowCount(), 0);
    // No kind selected: nothing is added.
    w.Command1_Click();
    EXPECT_EQ(w.MSFlexGrid1->rowCount(), 0);
    // The first line of the list asks for a number of frequent picks, the next one for a number of
    // rare picks.
    w.List1->setCurrentRow(0);
    prompts.expectInput(QStringLiteral("5"), QStringLiteral("高频"));
    w.Command1_Click();
    w.List1->setCurrentRow(1);
    prompts.expectInput(QStringLiteral("5"), QStringLiteral("低频"));
    w.Command1_Click();
    w.List1->setCurrentRow(4);
    prompts.expectInput(std::nullopt);  // Cancel adds nothing
    w.Command1_Click();
    ASSERT_EQ(w.MSFlexGrid1->rowCount(), 2);
    EXPECT_EQ(w.MSFlexGrid1->item(1, 0)->text(), QStringLiteral("前区选择多个低频号码"));
    EXPECT_EQ(w.MSFlexGrid1->item(1, 1)->text(), QStringLiteral("5"));
    // The cancelled input has not replaced the number entered last.
    EXPECT_EQ(frmSltnum::intSelect, 5);
    // Delete without a clicked row removes nothing.
    w.Command2_Click();
    EXPECT_EQ(w.MSFlexGrid1->rowCount(), 2);

    // 1 is picked beforehand, so the steps must count only numbers they add themselves: 1 + 5 + 5
    // = 11 picks.
    click(true, 1);
    w.Command3_Click();
    const PickSet& f = state::state().picks.front;
    EXPECT_EQ(f.ChosenCount, 11);
    // The first five high picks are the five most frequent other than 1.
    auto db = plat::Database::open(state::state().user.UserDbPath);
    // Works out the expected numbers from the table itself. Equal frequencies are settled by the
    // smaller number; without a fixed rule the fifth place could differ between the query and the
    // program.
    const auto top =
        db->rows(QStringLiteral("SELECT Number FROM Gailv WHERE Number <> 1 AND Number <= 35 "
                                "ORDER BY gailv DESC, Number LIMIT 5"));
    for (const auto& r : top) EXPECT_TRUE(f.ChosenFlags[r.value(0).toInt()]) << r.value(0).toInt();

    w.MSFlexGrid1->setCurrentCell(0, 0);
    w.Command2_Click();
    ASSERT_EQ(w.MSFlexGrid1->rowCount(), 1);
    auto work = plat::Database::open(appPath(QStringLiteral("u/filnum.mdb")));
    // The step left was the second one and now carries Idx 1: deleting closes the gap in the file
    // too. Its cmd is 1, the line chosen for it in the list.
    EXPECT_EQ(work->scalar(QStringLiteral("SELECT Idx FROM Xhmb")).toInt(), 1);
    EXPECT_EQ(work->scalar(QStringLiteral("SELECT cmd FROM Xhmb")).toInt(), 1);
}

// A template whose steps are not numbered 1..n (a step row lost, the file
// edited by hand): deleting takes the row the user clicked and no other, and
// the file read again holds the other steps numbered 1..n.
TEST_F(Form1PickingTest, DeletingAPickStepTakesTheRowClickedWhateverItsNumber) {
    {
        // The inner block closes this connection before the window opens the same file.
        auto work = plat::Database::open(appPath(QStringLiteral("u/filnum.mdb")));
        for (const auto& [idx, cmd, nmb] :
             {std::tuple{2, FrontHighFreq, 5}, std::tuple{3, FrontLowFreq, 4}, std::tuple{4, BackHighFreq, 3}})
            work->execute(QStringLiteral("INSERT INTO Xhmb (Idx, cmd, nmb) VALUES (?, ?, ?)"), {idx, cmd, nmb});
    }
    open();
    frmSltnum w(*form);
    ASSERT_TRUE(w.Form_Load());
    ASSERT_EQ(w.MSFlexGrid1->rowCount(), 3);
    // Row 1 is the step stored with Idx 3. Counting the grid row from 1 gives 2, which is the Idx
    // of the first step, so a delete that went by that number would take the wrong one.
    w.MSFlexGrid1->setCurrentCell(1, 0);
    w.Command2->click();
    ASSERT_EQ(w.MSFlexGrid1->rowCount(), 2);
    EXPECT_EQ(w.MSFlexGrid1->item(0, 0)->text(), stepCaption(FrontHighFreq));
    EXPECT_EQ(w.MSFlexGrid1->item(1, 0)->text(), stepCaption(BackHighFreq));
    auto again = plat::Database::open(appPath(QStringLiteral("u/filnum.mdb")));
    std::vector<std::vector<int>> stored;
    // Ordering by rowid shows the order in which the rows were written, independent of the Idx
    // values under test.
    for (const auto& r : again->rows(QStringLiteral("SELECT Idx, cmd, nmb FROM Xhmb ORDER BY rowid")))
        stored.push_back({r.value(0).toInt(), r.value(1).toInt(), r.value(2).toInt()});
    // The steps left keep their order and amounts and are numbered 1 and 2.
    EXPECT_EQ(stored, (std::vector<std::vector<int>>{{1, FrontHighFreq, 5}, {2, BackHighFreq, 3}}));
}

TEST_F(Form1PickingTest, SimulatedDrawRunsToItsEndWithAFixedSeed) {
    open();
    for (int n : {2, 11, 17, 23, 29, 31, 35}) click(true, n);
    for (int n : {3, 6, 9}) click(false, n);
    form->meuSpd_Click(1);  // 50 stable ticks
    EXPECT_EQ(form->StabilityThreshold, 50);
    EXPECT_EQ(plat::GetSetting(QStringLiteral("ZRu"), QStringLiteral("Initial"), QStringLiteral("Wd")),
              QStringLiteral("50"));
    // Three runs, so the draw has to start itself again twice before it asks whether to arrange.
    prompts.expectInput(QStringLiteral("3"), QStringLiteral("摇奖生成注数"));
    form->mnuMilt_Click();
    EXPECT_EQ(state::state().sim.SimBetCount, 3);

    form->ComSta_Click();
    ASSERT_TRUE(form->Timer2->isActive());
    // The start button is off while the draw runs.
    EXPECT_FALSE(form->ComSta->isEnabled());
    // Queued only now, as the question belongs to the end of the whole series; a single answer
    // also means that it may be asked once only.
    prompts.expectMessage(plat::mb::Cancel, QStringLiteral("预测结果已经得出"));
    const int ticks = runTicks();
    EXPECT_LT(ticks, 200000);
    EXPECT_FALSE(form->Timer1->isActive());
    EXPECT_EQ(form->SimRunCount, 3);
    EXPECT_EQ(form->ComSta->text(), QStringLiteral("继续(&G)"));
    EXPECT_TRUE(form->meuAgarr->isEnabled());
    const SimState& sim = state::state().sim;
    // Rows and columns of the table count from 1. Each run must have filled its front numbers and
    // its first back number; 0 would be a place never written.
    for (int r = 1; r <= 3; ++r) {
        for (int c = 1; c <= 5; ++c) EXPECT_NE(sim.SimBets(r, c), 0) << r << "," << c;
        EXPECT_NE(sim.SimBets(r, 6), 0);
    }
    // The last run leaves its numbers in the prediction too. The prediction counts from 0, hence c
    // - 1.
    for (int c = 1; c <= 5; ++c) EXPECT_EQ(sim.SimBets(3, c), sim.Prediction[c - 1]);
    // Cancel was answered, so no window may have been asked for.
    EXPECT_TRUE(opened.empty());

    // Arranging opens the plain list on the prediction.
    form->meuAgarr_Click();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], session::ChildWindow::GAgan);
    EXPECT_TRUE(sim.UsePrediction);
}

TEST_F(Form1PickingTest, DrawThatCannotEndStopsWithAMessage) {
    open();
    // Seven front picks are enough to draw from, so only the empty back zone can stop the start.
    for (int n = 1; n <= 7; ++n) click(true, n);
    // No back picks: the menu start (which tests nothing else) refuses with the reason.
    prompts.expectMessage(plat::mb::OK, QStringLiteral("后区没有参选号码"));
    form->meuSta_Click();
    EXPECT_FALSE(form->Timer2->isActive());

    // Back picks removed while the draw runs: the next back tick stops it.
    for (int n : {1, 2, 3}) click(false, n);
    form->ComSta_Click();
    ASSERT_TRUE(form->Timer2->isActive());
    // Runs five ticks only, which leaves the draw unfinished.
    runTicks(5);
    form->Command8_Click();  // stops the draw by itself
    EXPECT_FALSE(form->Timer2->isActive());
    form->meuRst_Click();  // restart with no back picks
    prompts.expectMessage(plat::mb::OK, QStringLiteral("后区没有参选号码"));
    // The restart does not refuse by itself; the message comes from the tick that finds no back
    // picks. At most one tick may pass before both timers stand still.
    EXPECT_LE(runTicks(), 1);
    EXPECT_FALSE(form->Timer1->isActive());
    EXPECT_FALSE(form->Timer2->isActive());
}

TEST_F(Form1PickingTest, FrontPicksRemovedDuringADrawPauseItWithTheReason) {
    open();
    for (int n = 1; n <= 7; ++n) click(true, n);
    for (int n : {1, 2, 3}) click(false, n);
    form->ComSta_Click();
    runTicks(5);
    ASSERT_TRUE(form->Timer1->isActive());
    // A second click on each number unpicks it, which empties the front zone under the running
    // draw.
    for (int n = 1; n <= 7; ++n) click(true, n);  // clicks do not stop a running draw
    ASSERT_EQ(state::state().picks.front.ChosenCount, 0);
    ASSERT_TRUE(form->Timer1->isActive());

    // The front tick comes first: it must not leave the controls showing a running draw.
    prompts.expectMessage(plat::mb::OK, QStringLiteral("前区没有参选号码"));
    // Called directly and not through runTicks, so that the front tick is sure to be the one that
    // meets the empty zone.
    form->Timer1_Timer();
    EXPECT_FALSE(form->Timer1->isActive());
    // Stopping only the front timer would leave the back zone drawing, so the pause has to take
    // both, along with the controls that belong to a running draw.
    EXPECT_FALSE(form->Timer2->isActive());
    EXPECT_FALSE(form->ComSpd->isEnabled());
    EXPECT_FALSE(form->meuSup->isEnabled());
    EXPECT_EQ(form->ComSta->text(), QStringLiteral("继续(&G)"));
}

TEST_F(Form1PickingTest, CancelledInputPicksNothing) {
    storeHistory(50);
    open();
    // nullopt is the Cancel button and an empty QString is OK on an empty box; both must count as
    // giving up.
    prompts.expectInput(std::nullopt);
    form->mnuHihg_Click();
    prompts.expectInput(QString());
    form->mnuYHigh_Click();
    prompts.expectInput(QString());
    form->mnuLowHou_Click();
    EXPECT_EQ(state::state().picks.front.ChosenCount, 0);
    EXPECT_EQ(state::state().picks.back.ChosenCount, 0);
    // The dialog for the range of draws comes after the number is entered, so a cancelled entry
    // never creates it.
    EXPECT_EQ(form->rangeDialog(), nullptr);
}

TEST_F(Form1PickingTest, FrequencyAndOmissionPicks) {
    storeHistory(120);
    open();
    // Already picked, so the command has to pass over 1 and find two further numbers.
    click(false, 1);
    // Last 10 draws, back zone, high: counted in memory.
    prompts.expectInput(QStringLiteral("2"), QStringLiteral("高频"));
    whenModal([](QWidget* w) {
        auto* d = qobject_cast<common::frmXhfw*>(w);
        ASSERT_NE(d, nullptr);
        // The third option takes its number of draws from the text field with the same index.
        d->Option1[2]->setChecked(true);
        d->Text1[2]->setText(QStringLiteral("10"));
        d->Command1_Click();
    });
    form->mnuHihgHou_Click();
    const PickSet& b = state::state().picks.back;
    // The 1 picked by hand and the two picked by frequency.
    EXPECT_EQ(b.ChosenCount, 3);
    EXPECT_TRUE(b.ChosenFlags[1]);
    // Indexed by the number itself, 1 to 12; slot 0 stays unused.
    std::array<int, 13> counts{};
    const DrawHistory& h = state::state().history;
    // Both ends count, so DrawCount - 9 to DrawCount are ten draws. Columns 6 and 7 hold the back
    // numbers.
    for (int r = h.DrawCount - 9; r <= h.DrawCount; ++r)
        for (int c = 6; c <= 7; ++c) ++counts[static_cast<std::size_t>(h.HistoryDraws(r, c))];
    // ChosenNumbers counts from 1 and place 1 holds the clicked number, so the picks of the
    // command are at 2 and 3.
    for (int k = 2; k <= 3; ++k) {
        const int n = b.ChosenNumbers[k];
        for (int m = 2; m <= 12; ++m)
            if (!b.ChosenFlags[m]) {
                // Greater or equal, because numbers drawn equally often may be chosen either way.
                EXPECT_GE(counts[static_cast<std::size_t>(n)], counts[static_cast<std::size_t>(m)]) << n << " vs " << m;
            }
    }
    // The dialog keeps its state for the next pick.
    ASSERT_NE(form->rangeDialog(), nullptr);
    EXPECT_EQ(form->rangeDialog()->selectedOption(), 2);

    // Omission: every front number with omission >= 10 that is not chosen.
    auto db = plat::Database::open(state::state().user.UserDbPath);
    // The newest row holds the present omission of each number.
    const auto last = db->rows(QStringLiteral("SELECT * FROM Ylqs ORDER BY rowid DESC LIMIT 1"));
    ASSERT_FALSE(last.empty());
    const QStringList cols = db->columns(QStringLiteral("Ylqs"));
    prompts.expectInput(QStringLiteral("10"), QStringLiteral("遗漏次数高于"));
    form->mnuYHigh_Click();
    const PickSet& f = state::state().picks.front;
    for (int n = 1; n <= 35; ++n) {
        const int om = last.front().value(cols.indexOf(QStringLiteral("ylqs%1").arg(n))).toInt();
        // Tests both directions: a number at or above 10 must be picked and one below must not.
        // This works because the front zone was empty before.
        EXPECT_EQ(f.ChosenFlags[n], om >= 10) << n;
    }
}

TEST_F(Form1PickingTest, PredictionSizeAndListCommands) {
    open();
    // Picked from 8 down to 1, so that any sorting shows.
    for (int n = 8; n >= 1; --n) click(true, n);
    for (int n : {2, 1}) click(false, n);
    form->meuDanxuan_Click(8);  // not below the picks: the list opens on them
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_TRUE(state::state().sim.UsePrediction);
    // The picks, chosen 8 down to 1, become the prediction in ascending order.
    for (int i = 0; i < 8; ++i) EXPECT_EQ(state::state().sim.Prediction[i], i + 1) << i;
    // With the picks themselves taken as the prediction there is nothing left to draw.
    EXPECT_FALSE(form->ComSta->isEnabled());
    EXPECT_FALSE(form->ComRst->isEnabled());
    form->meuDanxuan_Click(7);
    // 7 is below the eight picks, so a draw is needed first: no second window is asked for and the
    // start is available again.
    EXPECT_EQ(opened.size(), 1u);
    EXPECT_TRUE(form->ComSta->isEnabled());
    int checked = 0;
    for (int k = 5; k <= 16; ++k) checked += form->meuDanxuan[static_cast<std::size_t>(k)]->isChecked() ? 1 : 0;
    // The sizes behave as one choice: ticking one must untick the one before.
    EXPECT_EQ(checked, 1);

    // Runs what happens when the menu opens, which decides the items that can be used. No banker
    // is marked, so only the plain list is offered.
    form->mnuSl_Click();
    EXPECT_TRUE(form->mnuLst->isEnabled());
    EXPECT_FALSE(form->mnuDtlst->isEnabled());
    form->mnuLst_Click();
    const PickSet& f = state::state().picks.front;
    // Listing sorts the picks themselves, not just a copy of them. ChosenNumbers counts from 1.
    EXPECT_EQ(f.ChosenNumbers[1], 1);
    EXPECT_EQ(f.ChosenNumbers[8], 8);
    EXPECT_EQ(state::state().sim.PredictionSize, 8);
    // The earlier size command had set this flag. Listing the picks must clear it, or the list
    // would be built on the prediction.
    EXPECT_FALSE(state::state().sim.UsePrediction);
    EXPECT_EQ(opened.back(), session::ChildWindow::GAgan);

    // Shrinking the zone drops picks above it.
    click(true, 34);
    // 34 lies above the new size of 30, so it loses its pick as well as its box.
    form->meuS_Click(30);
    EXPECT_FALSE(f.ChosenFlags[34]);
    EXPECT_FALSE(form->Command1[31]->isEnabled());
    EXPECT_EQ(plat::GetSetting(QStringLiteral("ZRu"), QStringLiteral("Initial"), QStringLiteral("Bitnum")),
              QStringLiteral("30"));
}

TEST_F(Form1PickingTest, BackSizeMenusTouchOnlyTheBackZone) {
    open();
    for (int n : {1, 2, 3, 4, 5, 6, 7}) click(true, n);
    for (int n : {3, 9, 14, 20}) click(false, n);
    form->meuSpd_Click(1);
    form->ComSta_Click();
    runTicks(3);
    ASSERT_GT(form->Sim.SimPicks, 0);
    ASSERT_GT(form->SimHou.SimPicks, 0);
    // Kept to show below that changing the back zone resets only the back counter.
    const long long frontPicks = form->Sim.SimPicks;

    // Back zone size 12: back boxes above it off and unpicked, the front untouched.
    form->meuSHou_Click(12);
    EXPECT_EQ(state::state().shape.BitnumHou, 12);
    EXPECT_EQ(plat::GetSetting(QStringLiteral("ZRu"), QStringLiteral("Initial"), QStringLiteral("BitnumHou")),
              QStringLiteral("12"));
    EXPECT_TRUE(form->Command2[12]->isEnabled());
    EXPECT_FALSE(form->Command2[13]->isEnabled());
    EXPECT_FALSE(form->Command2[24]->isEnabled());
    // 3 and 9 stay, 14 and 20 are dropped.
    EXPECT_EQ(state::state().picks.back.ChosenCount, 2);
    // The front zone still ends at 35, so box 36 is the only one that is off.
    for (int n = 1; n <= 36; ++n) EXPECT_EQ(form->Command1[static_cast<std::size_t>(n)]->isEnabled(), n <= 35) << n;
    EXPECT_EQ(form->Sim.SimPicks, frontPicks);
    EXPECT_EQ(form->SimHou.SimPicks, 0);
    int checked = 0;
    for (int k = 12; k <= 24; ++k) checked += form->meuSHou[static_cast<std::size_t>(k)]->isChecked() ? 1 : 0;
    EXPECT_EQ(checked, 1);
    EXPECT_TRUE(form->meuSHou[12]->isChecked());

    // A disabled box picks nothing, neither by a left nor by a right click.
    int popups = 0;
    form->popupMenu = [&popups](QMenu*) { ++popups; };
    click(false, 20);
    click(false, 20, Qt::RightButton);
    EXPECT_EQ(popups, 0);
    EXPECT_FALSE(state::state().picks.back.ChosenFlags[20]);
    // The popup commands work on the number clicked last, so a refused click must not be
    // remembered either.
    EXPECT_NE(state::state().picks.back.LastClickedNumber, 20);

    // Back prediction sizes: the labels follow; a size not below the picks opens the list.
    for (int n : {4, 5, 6}) click(false, n);
    // 3 and 9 from before, with 4, 5 and 6.
    ASSERT_EQ(state::state().picks.back.ChosenCount, 5);
    form->meuDanxuanHou_Click(3);
    // 3 is below the five picks: the running draw ends and a new one can be started, but no list
    // is asked for.
    EXPECT_TRUE(opened.empty());
    EXPECT_FALSE(form->Timer2->isActive());
    EXPECT_TRUE(form->ComSta->isEnabled());
    EXPECT_FALSE(form->ComSpd->isEnabled());
    // isVisibleTo asks whether a label would show if the form did, so the result does not depend
    // on the form being on screen.
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(form->lblHou1[static_cast<std::size_t>(i)]->isVisibleTo(form.get()), i < 3) << i;
    form->meuDanxuanHou_Click(8);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], session::ChildWindow::GAgan);
    EXPECT_TRUE(state::state().sim.UsePrediction);
    // The smallest of the five picks comes first, as the prediction is taken in ascending order.
    EXPECT_EQ(state::state().sim.PredictionHou[0], 3);
    EXPECT_FALSE(form->ComSta->isEnabled());
    EXPECT_FALSE(form->ComRst->isEnabled());
    // The labels follow the size asked for, eight, even though only five numbers are picked.
    for (int i = 0; i < 8; ++i) EXPECT_TRUE(form->lblHou2[static_cast<std::size_t>(i)]->isVisibleTo(form.get())) << i;
}

TEST_F(Form1PickingTest, RotationMenusCountTheWheelsAndHandThemOn) {
    open();
    for (int n : {30, 1, 5, 9, 13, 17, 21, 25, 29, 33, 3, 7}) click(true, n);
    for (int n : {4, 1, 2}) click(false, n);
    form->mnuQnjz_Click();
    const PickSet& f = state::state().picks.front;
    EXPECT_EQ(f.ChosenNumbers[1], 1);  // sorted by the opening
    // Taken from the three back picks.
    EXPECT_EQ(state::state().sim.PredictionSizeHou, 3);
    EXPECT_TRUE(state::state().rotation.RotationMode);
    auto wheels =
        plat::Database::open(plat::shippedFile(QStringLiteral("Xuanzhuancj")), plat::Database::Mode::ReadOnly);
    const long long rows = wheels->rowCount(QStringLiteral("1222"));
    ASSERT_GT(rows, 0);
    EXPECT_TRUE(form->mnuRt22->isEnabled());
    // Each front row of the wheel is combined with every pair of the three back picks, C(3,2) = 3,
    // hence rows * 3.
    EXPECT_EQ(form->mnuRt22->text(), QStringLiteral("12选 中2保2共计%1注(&W)").arg(rows * 3));
    form->mnuRt22->trigger();
    ASSERT_NE(state::state().db.RotationRecordset, nullptr);
    // The recordset handed on holds the front rows only; the back pairs are not multiplied in
    // here.
    EXPECT_EQ(state::state().db.RotationRecordset->recordCount(), rows);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], session::ChildWindow::GAganRote);

    // The simple submenu clears the mode and offers only the item of the pick count.
    form->mnuRt_Click();
    EXPECT_FALSE(state::state().rotation.RotationMode);
    // Twelve front numbers are picked, so only the item for 12 can be used.
    for (int k = 9; k <= 22; ++k) EXPECT_EQ(form->meuRt[static_cast<std::size_t>(k)]->isEnabled(), k == 12) << k;

    // Banker wheels: the pool is the bankers in marking order, then the picks.
    form->Command45_Click();
    form->popupMenu = [this](QMenu*) { form->mnuDan->trigger(); };
    for (int n : {9, 3}) click(true, n, Qt::RightButton);
    for (int n : {7, 1, 5}) click(true, n);
    form->mnuSl_Click();
    EXPECT_TRUE(form->mnuDtxj->menuAction()->isEnabled());
    form->mnuDtxj_Click();
    form->mnuZb_Click(3);
    const Slots<int>& pool = state::state().rotation.RotationPool;
    // The bankers 9 and 3 keep the order in which they were marked, while the picks 7, 1 and 5 are
    // sorted. The pool counts from 1.
    EXPECT_EQ((std::vector<int>{pool[1], pool[2], pool[3], pool[4], pool[5]}), (std::vector<int>{9, 3, 1, 5, 7}));
    EXPECT_TRUE(state::state().rotation.RotationWithBankers);

    // Destroying the window drops the recordset on its wheel database.
    form.reset();
    EXPECT_EQ(state::state().db.RotationRecordset, nullptr);
}

TEST_F(Form1PickingTest, StabilityItemsRoundTripAndSeriesCount) {
    open();
    form->meuSpd_Click(8);
    EXPECT_EQ(plat::GetSetting(QStringLiteral("ZRu"), QStringLiteral("Initial"), QStringLiteral("Wd")),
              QStringLiteral("30000"));
    int checked = 0;
    for (int k = 1; k <= 12; ++k) checked += form->meuSpdItems[static_cast<std::size_t>(k)]->isChecked() ? 1 : 0;
    EXPECT_EQ(checked, 1);
    // Destroying the window and opening it again shows that the choice comes back from the stored
    // setting and not from memory.
    form.reset();
    open();
    EXPECT_TRUE(form->meuSpdItems[8]->isChecked());
    EXPECT_EQ(form->StabilityThreshold, 30000);

    // Replies are used in the order in which they are queued: the wrong input first, then the
    // message it causes.
    prompts.expectInput(QStringLiteral("abc")).expectMessage(plat::mb::OK, QStringLiteral("请输入整数数字"));
    form->mnuMilt_Click();
    EXPECT_FALSE(state::state().sim.SimMultiMode);
    prompts.expectInput(std::nullopt);
    form->mnuMilt_Click();
    EXPECT_FALSE(state::state().sim.SimMultiMode);
    prompts.expectInput(QStringLiteral("99999")).expectMessage(plat::mb::OK, QStringLiteral("11520"));
    form->mnuMilt_Click();
    // 99999 is over the limit named in the message, so the count is not cut down to the limit but
    // left at 0.
    EXPECT_EQ(state::state().sim.SimBetCount, 0);
    prompts.expectInput(QStringLiteral("3.5"));
    form->mnuMilt_Click();
    // 3.5 is accepted and rounded to 4.
    EXPECT_EQ(state::state().sim.SimBetCount, 4);
    // The count makes the next start a series; the list takes the series'
    // bets only once a series has ended (the list tests run one).
    EXPECT_FALSE(state::state().sim.SimMultiMode);
    prompts.expectInput(QStringLiteral("abc")).expectMessage(plat::mb::OK, QStringLiteral("请输入整数数字"));
    form->mnuMilt_Click();
    // A refused entry keeps the last valid count.
    EXPECT_EQ(state::state().sim.SimBetCount, 4);
}

TEST_F(Form1PickingTest, TextBetsBecomeTheReadList) {
    open();
    const QString file = appPath(QStringLiteral("bets.txt"));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Reading starts at character 3, behind the running number and the blank, so "2 11 12" yields
    // 11 first and not 2. The third line has no numbers and must be reported by its line number.
    f.write("1 01 02 03 04 05 06 07\r\n2 11 12 13 14 15 01 02\r\nnothing\r\n");
    f.close();
    prompts.expectOpenFile(file)
        .expectInput(QStringLiteral("3"), QStringLiteral("从第几个字符开始读取"))
        .expectMessage(plat::mb::OK, QStringLiteral("读入2注。另有1行没有读出一注号码（第3行）"));
    form->mnuRdtxt_Click();
    const QString work = appPath(QStringLiteral("u/filnum.mdb"));
    const auto read = testing_support::readStoredList(work, QStringLiteral("zuheRead"));
    ASSERT_TRUE(read) << read.result.error.toStdString();
    ASSERT_EQ(read.size(), 2);
    EXPECT_EQ(read.bets()[1][0], 11);
    // No read bet is excluded yet.
    EXPECT_EQ(read.remaining(), 2);
    // An empty start column cancels; nothing changes.
    prompts.expectOpenFile(file).expectInput(QString());
    form->mnuRdtxt_Click();
    EXPECT_EQ(testing_support::readStoredList(work, QStringLiteral("zuheRead")).size(), 2);
}

TEST_F(Form1PickingTest, FullSimBetsEndsTheRunSilently) {
    open();
    for (int n : {2, 11, 17, 23, 29, 31, 35}) click(true, n);
    for (int n : {3, 6, 9}) click(false, n);
    form->meuSpd_Click(1);
    ASSERT_TRUE(state::state().sim.setSimBetCount(cap::MaxSimRuns).ok);
    // The count entered and the runs done are both put at the maximum, so the next result finds no
    // free row. Filling the table by real runs would take far longer.
    form->SimRunCount = cap::MaxSimRuns;
    form->meuSta_Click();  // the menu start keeps SimRunCount
    EXPECT_TRUE(form->RedLine->isVisible());
    runTicks();
    EXPECT_FALSE(form->Timer2->isActive());
    EXPECT_EQ(form->SimRunCount, cap::MaxSimRuns);  // nothing stored, no message, no next run
    EXPECT_EQ(form->ComSta->text(), QStringLiteral("继续(&G)"));
}

TEST_F(Form1PickingTest, PickerDeletesAndRenamesWholeSets) {
    open();
    click(true, 1);
    click(false, 1);
    // Two sets with the same numbers; only the names tell them apart.
    prompts.expectInput(QStringLiteral("a")).expectInput(QStringLiteral("b"));
    form->mnuSave_Click();
    form->mnuSave_Click();
    frmnmFind picker(appPath(QStringLiteral("u/numsave.mdb")));
    ASSERT_EQ(picker.MSFlexGrid1->model()->rowCount(), 2);
    EXPECT_EQ(picker.MSFlexGrid1->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("选号保存名"));
    EXPECT_EQ(picker.MSFlexGrid1->model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("选1码"));
    // The current cell is a number cell: the set of that row is still the one deleted.
    picker.MSFlexGrid1->setCurrentIndex(picker.MSFlexGrid1->model()->index(0, 2));
    picker.mnuDel_Click();
    EXPECT_EQ(picker.MSFlexGrid1->model()->rowCount(), 1);
    // A saved set is one row in each of these four tables, and the delete has to remove all four.
    for (const char* t : {"SAVE", "SAVEHOU", "SAVEdan", "SAVEHOUdan"})
        EXPECT_EQ(form->dbSave->rowCount(QLatin1String(t)), 1) << t;
    picker.MSFlexGrid1->setCurrentIndex(picker.MSFlexGrid1->model()->index(0, 0));
    prompts.expectInput(QStringLiteral("c"), QStringLiteral("请输入本次修改的选号名字"));
    picker.mnuName_Click();
    // Reads the last of the four tables, so a rename that touched only the first would fail here.
    EXPECT_EQ(form->dbSave->scalar(QStringLiteral("SELECT Name FROM SAVEHOUdan")).toString(), QStringLiteral("c"));
    // A new save after the delete takes a fresh Idx.
    prompts.expectInput(QStringLiteral("d"));
    form->mnuSave_Click();
    // Idx 1 was deleted and 2 is left. Numbering by the count of rows would give 2 again and merge
    // two sets; the highest Idx plus one gives 3.
    EXPECT_EQ(form->dbSave->scalar(QStringLiteral("SELECT MAX(Idx) FROM SAVE")).toInt(), 3);
    EXPECT_EQ(form->dbSave->scalar(QStringLiteral("SELECT COUNT(DISTINCT Idx) FROM SAVE")).toInt(), 2);
}

TEST_F(Form1PickingTest, ListCommandOpensTheGeneratedListInTheFrame) {
    session::setWindowOpener(session::ChildWindow::GAgan, {});
    QMdiArea* area = openInFrame();
    for (int n : {30, 7, 21, 3, 12, 9}) click(true, n);
    for (int n : {2, 1}) click(false, n);
    form->mnuSl_Click();
    ASSERT_TRUE(form->mnuLst->isEnabled());
    form->mnuLst_Click();
    // Finds the list windows through the frame itself, so a second window would be noticed.
    const auto lists = [&] {
        std::vector<GAgan*> out;
        for (QMdiSubWindow* sub : area->subWindowList())
            if (auto* g = qobject_cast<GAgan*>(sub->widget())) out.push_back(g);
        return out;
    };
    ASSERT_EQ(lists().size(), 1u);
    QPointer<GAgan> list = lists().front();
    EXPECT_TRUE(list->isVisible());
    // Six front and two back picks: 6 * 1 = 6 bets.
    EXPECT_EQ(list->windowTitle(), GAgan::listCaption(6));
    // The user excludes a bet and goes back to the main window.
    list->MSFlexGrid1_DblClick(0);
    ASSERT_EQ(list->windowTitle(), GAgan::listCaption(5));
    area->setActiveSubWindow(host);
    ASSERT_EQ(area->subWindowList(QMdiArea::StackingOrder).back(), host);

    // Opened again after a change of the picks, the open list comes forward
    // as it is: same window, same bets, the exclusion kept.
    click(true, 33);
    form->mnuLst_Click();
    ASSERT_EQ(lists().size(), 1u);
    EXPECT_EQ(lists().front(), list.data());
    EXPECT_EQ(list->windowTitle(), GAgan::listCaption(5));
    EXPECT_EQ(area->subWindowList(QMdiArea::StackingOrder).back()->widget(), list.data());
    const QString work = appPath(QStringLiteral("u/filnum.mdb"));
    // The table still has all six bets; the excluded one is only marked.
    EXPECT_EQ(testing_support::readStoredList(work, QStringLiteral("zuhe")).size(), 6);
    EXPECT_EQ(testing_support::readStoredList(work, QStringLiteral("zuhe")).excluded().size(), 1u);

    // Closed, it opens anew on the current picks.
    list->parentWidget()->close();
    // The closed window is deleted later through the event queue. Delivering those events here
    // makes the QPointer null before the command runs again.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(list);
    form->mnuLst_Click();
    ASSERT_EQ(lists().size(), 1u);
    // 33 now counts: C(7,5) = 21 front sets with one back pair. The old exclusion is gone with the
    // old list.
    EXPECT_EQ(lists().front()->windowTitle(), GAgan::listCaption(21));
    EXPECT_EQ(testing_support::readStoredList(work, QStringLiteral("zuhe")).excluded().size(), 0u);
    EXPECT_EQ(testing_support::readStoredList(work, QStringLiteral("zuhe")).size(), 21);
}

}  // namespace

namespace {

// The text a disabled box shows its number in, as the style gives it.
QColor disabledText() {
    // A fresh check box carries the style's own colours, with nothing set by the form.
    QCheckBox reference;
    return reference.palette().color(QPalette::Disabled, QPalette::WindowText);
}

// Every box above the zone size is off, unticked and drawn as disabled.
void expectBoxesAboveDisabled(const std::array<QCheckBox*, 37>& boxes, int size, int last, const char* when) {
    // Starts just above the zone, so size 30 and last 36 check boxes 31 to 36.
    for (int n = size + 1; n <= last; ++n) {
        const QCheckBox* b = boxes[static_cast<std::size_t>(n)];
        EXPECT_FALSE(b->isEnabled()) << when << ": " << n;
        EXPECT_FALSE(b->isChecked()) << when << ": " << n;
        // Reads the colour of the disabled group by name; a colour meant for a pick or a banker
        // that was set for all groups would show here.
        EXPECT_EQ(b->palette().color(QPalette::Disabled, QPalette::WindowText), disabledText()) << when << ": " << n;
    }
}
// Copies the 25 back boxes into the larger array and uses the same check. The other places stay
// null, so `last` must not go above 24.
void expectBoxesAboveDisabled(const std::array<QCheckBox*, 25>& boxes, int size, int last, const char* when) {
    std::array<QCheckBox*, 37> all{};
    std::copy(boxes.begin(), boxes.end(), all.begin());
    expectBoxesAboveDisabled(all, size, last, when);
}

// Text before the details: the program's own words only, no engine English.
bool chineseFirst(const QString& text) {
    const QString head = text.section(QStringLiteral("详细信息"), 0, 0);
    // Only ASCII letters count as English; digits and punctuation are allowed in the head.
    for (QChar c : head)
        if (c.isLetter() && c.unicode() < 128) return false;
    // A text without the marker for the details fails as well, since the engine's message has to
    // be kept somewhere.
    return text.contains(QStringLiteral("详细信息"));
}

}  // namespace

TEST_F(Form1PickingTest, RecallIntoAShrunkZoneLeavesOutNumbersAboveIt) {
    open();
    // If the style drew disabled text in black, the colour checks below could not tell it from
    // ordinary black text.
    ASSERT_NE(disabledText(), QColor(0, 0, 0));
    // The back zone has to reach 14 at first, so that 13 and 14 can be picked and saved.
    form->meuSHou_Click(14);
    for (int n : {31, 3, 22}) click(true, n);
    // The hook is exchanged before the back zone is clicked, since each zone has its own banker
    // command.
    form->popupMenu = [this](QMenu*) { form->mnuDan->trigger(); };
    click(true, 33, Qt::RightButton);
    form->popupMenu = [this](QMenu*) { form->mnuDanHou->trigger(); };
    click(false, 14, Qt::RightButton);
    for (int n : {9, 2, 13}) click(false, n);
    prompts.expectInput(QStringLiteral("大号"));
    form->mnuSave_Click();

    // Now 31 and 33 in front and 13 and 14 at the back lie above their zones: one pick and one
    // banker in each.
    form->meuS_Click(30);
    form->meuSHou_Click(12);
    expectBoxesAboveDisabled(form->Command1, 30, 36, "zones shrunk");
    expectBoxesAboveDisabled(form->Command2, 12, 24, "zones shrunk");

    whenModal([](QWidget* w) { qobject_cast<frmnmFind*>(w)->chooseRow(0); });
    prompts.expectMessage(plat::mb::OK, QStringLiteral("已经略去"));
    form->mnuCall_Click();
    ASSERT_TRUE(prompts.allConsumed()) << "the numbers left out were not told";
    const QString told = testing_support::lastMessage(prompts);
    // Picks and bankers left out are told together, in ascending order for each zone.
    EXPECT_TRUE(told.contains(QStringLiteral("前区 31 33"))) << told.toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral("后区 13 14"))) << told.toStdString();
    const PickState& p = state::state().picks;
    EXPECT_EQ(list(p.front.ChosenNumbers, p.front.ChosenCount), (std::vector<int>{3, 22}));
    EXPECT_EQ(p.front.BankerCount, 0);
    EXPECT_EQ(list(p.back.ChosenNumbers, p.back.ChosenCount), (std::vector<int>{9, 2}));
    EXPECT_EQ(p.back.BankerCount, 0);
    EXPECT_EQ(form->Label5->text(), QStringLiteral("2"));
    // Checked again because the recall paints the boxes anew and could give those above the zone a
    // pick's colour.
    expectBoxesAboveDisabled(form->Command1, 30, 36, "after the recall");
    expectBoxesAboveDisabled(form->Command2, 12, 24, "after the recall");
    EXPECT_EQ(form->Command1[3]->palette().color(QPalette::WindowText), QColor(255, 0, 0));

    // Later picks and refreshes keep them looking disabled.
    click(true, 5);
    click(false, 4);
    form->Command41_Click();
    form->Command6_Click();
    expectBoxesAboveDisabled(form->Command1, 30, 36, "after more picks");
    expectBoxesAboveDisabled(form->Command2, 12, 24, "after more picks");
    // Exactly the zone size: the whole front zone is picked and nothing above it.
    EXPECT_EQ(p.front.ChosenCount, 30);

    // The add command leaves them out the same way.
    form->Command45_Click();
    whenModal([](QWidget* w) { qobject_cast<frmnmFind*>(w)->chooseRow(0); });
    prompts.expectMessage(plat::mb::OK, QStringLiteral("前区 31 33"));
    form->mnuCallAdd_Click();
    EXPECT_EQ(list(p.front.ChosenNumbers, p.front.ChosenCount), (std::vector<int>{3, 22}));
}

TEST_F(Form1PickingTest, DatabaseFailuresAreToldInChineseFirst) {
    open();
    click(true, 1);
    click(false, 1);
    prompts.expectInput(QStringLiteral("a"));
    form->mnuSave_Click();
    // Only one of the four tables is missing, so a save can write some of its rows before it
    // fails. That makes it visible whether the rows already written are taken back.
    form->dbSave->execute(QStringLiteral("DROP TABLE SAVEHOUdan"));

    prompts.expectInput(QStringLiteral("b")).expectMessage(plat::mb::OK, QStringLiteral("选号结果没有保存"));
    form->mnuSave_Click();
    ASSERT_TRUE(prompts.allConsumed());
    EXPECT_TRUE(chineseFirst(testing_support::lastMessage(prompts)))
        << testing_support::lastMessage(prompts).toStdString();
    EXPECT_EQ(form->dbSave->rowCount(QStringLiteral("SAVE")), 1);  // nothing of the failed save stays

    frmnmFind picker(appPath(QStringLiteral("u/numsave.mdb")));
    ASSERT_EQ(picker.MSFlexGrid1->model()->rowCount(), 1);
    picker.MSFlexGrid1->setCurrentIndex(picker.MSFlexGrid1->model()->index(0, 0));
    prompts.expectInput(QStringLiteral("c")).expectMessage(plat::mb::OK, QStringLiteral("选号没有改名"));
    picker.mnuName_Click();
    ASSERT_TRUE(prompts.allConsumed());
    EXPECT_TRUE(chineseFirst(testing_support::lastMessage(prompts)))
        << testing_support::lastMessage(prompts).toStdString();
    // The rename failed on one table, so the others must still carry the old name.
    EXPECT_EQ(form->dbSave->scalar(QStringLiteral("SELECT Name FROM SAVE")).toString(), QStringLiteral("a"));
    picker.MSFlexGrid1->setCurrentIndex(picker.MSFlexGrid1->model()->index(0, 0));
    prompts.expectMessage(plat::mb::OK, QStringLiteral("选号没有删除"));
    picker.mnuDel_Click();
    ASSERT_TRUE(prompts.allConsumed());
    EXPECT_EQ(form->dbSave->rowCount(QStringLiteral("SAVE")), 1);
    EXPECT_TRUE(chineseFirst(testing_support::lastMessage(prompts)))
        << testing_support::lastMessage(prompts).toStdString();

    frmSltnum w(*form);
    ASSERT_TRUE(w.Form_Load());
    auto work = plat::Database::open(appPath(QStringLiteral("u/filnum.mdb")));
    // Dropped behind the open window, so the next step can be neither stored nor read back. That
    // is why two messages follow from one click.
    work->execute(QStringLiteral("DROP TABLE Xhmb"));
    w.List1->setCurrentRow(0);
    prompts.expectInput(QStringLiteral("5"))
        .expectMessage(plat::mb::OK, QStringLiteral("选号步骤没有添加到模板"))
        .expectMessage(plat::mb::OK, QStringLiteral("选号模板的步骤无法读出"));
    w.Command1_Click();
    ASSERT_TRUE(prompts.allConsumed());
    // The last two messages are the pair just caused; the earlier ones were checked above.
    for (const QString& m : prompts.messages().mid(prompts.messages().size() - 2))
        EXPECT_TRUE(chineseFirst(m)) << m.toStdString();
}

// The recall menu of the six-number list, which this version does not have
// yet, answers so.
TEST_F(Form1PickingTest, RecallMenuOfTheMissingSixNumberListSaysSo) {
    open();
    prompts.expectMessage(plat::mb::OK, QString::fromUtf8(session::kNotAvailableText));
    // Triggered through the menu item, which also shows that the item is connected to its answer.
    form->mnuCallfd6->trigger();
    EXPECT_TRUE(prompts.allConsumed());
}
