// The follow and jump statistics, probability parameters and co-occurrence
// windows opened from the history windows' menus over stored real draws: the
// table each zone gets, picking in the follow table as the main window and
// the front-and-back window show it, switching lists with the scripted
// prompter, and the three windows over the whole real history.
#include "common/base/gridcorner.h"
#include "common/platform/numbers.h"
#include "tests/support/real_history.h"
#include "tests/zonepick/analysis/analysis_fixture.h"
#include "tests/zonepick/main_window_fixture.h"
#include "zonepick/Form1/Form1.h"
#include "zonepick/analysis/FrmGs.h"
#include "zonepick/analysis/FrmXg.h"
#include "zonepick/analysis/frmGl.h"
#include "zonepick/analysis/frmpic.h"
#include "zonepick/analysis/frmpicHou.h"
#include "zonepick/analysis/frmpicQian.h"
#include "zonepick/analysis/registerhistorywindows.h"
#include "zonepick/analysis/registerstatisticswindows.h"
#include "zonepick/history/historytext.h"
#include "zonepick/session/shellmenus.h"
#include "zonepick/state/state.h"

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QtTest/QTest>

#include <gtest/gtest.h>

using namespace zonepick;
using namespace zonepick::state;
using namespace zonepick::analysis;
using testing_support::RealDraw;

namespace {

// Closes what a test opened and forgets the openers.
class StatisticsWindowsFixture : public testing_support::AnalysisWindowFixture {
protected:
    // The windows go first, then their openers, then the session's main window pointer, and the
    // base fixture's teardown comes last. That way no statistics or history window is still open,
    // and no opener still registered, when the main window fixture is taken down.
    void TearDown() override {
        testing_support::closeStatisticsWindows();
        testing_support::closeHistoryWindows();
        unregisterStatisticsWindows();
        unregisterHistoryWindows();
        session::setMainWindow(nullptr);
        MainWindowFixture::TearDown();
    }
};

class StatisticsWindowTest : public StatisticsWindowsFixture {
protected:
    // The stored history has to be exactly 100 draws, because the tests below count on it: they
    // read draws[98] as the last but one, divide by 100 and 99 for the moments, and expect pair
    // sums such as 10 * 100. Both sets of openers are registered with a null frame, so the windows
    // are opened outside any MDI area.
    void SetUp() override {
        MainWindowFixture::SetUp();
        openOverRealDraws(100);
        registerHistoryWindows(nullptr);
        registerStatisticsWindows(nullptr);
    }

    // Goes through the main window's own button for the kind, with Command9 as the fallback for
    // the front window, and then asks the registry for the window that the click produced. The
    // result is whatever historyWindow finds, so callers that need a live window check it
    // themselves.
    HistoryWindowBase* openHistory(HistoryKind k) {
        QPushButton* b = k == HistoryKind::Combined ? form->Command48
                         : k == HistoryKind::Back   ? form->Command10
                                                    : form->Command9;
        b->click();
        return historyWindow(k);
    }
    // Triggers the named item as a user would. A fatal assertion in a helper returns from the
    // helper alone, so after a missing or disabled item the calling test goes on, usually to fail
    // again on the window it expected.
    static void choose(HistoryWindowBase* w, const char* item) {
        QAction* a = w->items[QLatin1String(item)];
        ASSERT_NE(a, nullptr) << item;
        ASSERT_TRUE(a->isEnabled()) << item;
        a->trigger();
    }

    // Count of front (or back) number b drawn step + 1 draws after a draw holding a.
    int follows(int a, int b, int step, bool front) const {
        // Recounts a follow table cell from the stored draws, independently of the window's code.
        // For each pair of draws it multiplies the hits of a in the earlier draw by the hits of b
        // in the later one, so a pair adds 1 when both numbers are present once and 0 when either
        // is absent.
        int c = 0;
        // A stored draw keeps its five front numbers at positions 0 to 4 and its two back numbers
        // at 5 and 6; last is exclusive.
        const std::size_t first = front ? 0 : 5, last = front ? 5 : 7;
        // Starting at step + 1 keeps the unsigned index i - 1 - step from wrapping below zero.
        // With step 1 the first pair is draws[0] and draws[2]; 100 draws then give 98 pairs.
        for (std::size_t i = std::size_t(step) + 1; i < draws.size(); ++i) {
            const auto& e = draws[i - 1 - std::size_t(step)].numbers;
            const auto& l = draws[i].numbers;
            int ea = 0, lb = 0;
            for (std::size_t k = first; k < last; ++k) ea += e[k] == a, lb += l[k] == b;
            c += ea * lb;
        }
        return c;
    }

    // Releases the mouse on grid cell (row, col) of the follow table.
    static void onCell(FrmGs* w, int r, int c, Qt::MouseButton b = Qt::LeftButton) {
        // The scroll has to come before visualRect is read, since the rectangle is in viewport
        // coordinates and changes with the scroll position. A cell out of view would otherwise
        // give a point that lies outside the viewport.
        const QModelIndex i = w->model->indexAt(r, c);
        w->MSFlexGrid1->scrollTo(i);
        QTest::mouseClick(w->MSFlexGrid1->viewport(), b, {}, w->MSFlexGrid1->visualRect(i).center());
    }

    // The sum of the lower triangle the co-occurrence window shows.
    static long long shownSum(FrmXg* w) {
        // Stays strictly below the diagonal, so each unordered pair is added once. A draw holding
        // 2, 5 and 9 would show up in the cells (5,2), (9,2) and (9,5).
        long long s = 0;
        for (int r = 1; r < w->model->gridRows(); ++r)
            for (int c = 1; c < r; ++c) s += w->model->text(r, c).toLongLong();
        return s;
    }
};

TEST_F(StatisticsWindowTest, FollowTablesOfEachZoneAndStep) {
    HistoryWindowBase* q = openHistory(HistoryKind::Front);
    choose(q, "mnuFljp0");
    FrmGs* g = followWindow();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->windowTitle(), QStringLiteral("历史变换统计"));
    EXPECT_EQ(common::gridCornerText(g->MSFlexGrid1), QStringLiteral("前期\\下期"));
    const plat::CellGridModel& m = *g->model;
    // For 35 numbers the grid has 45 rows: the heading row 0, the number rows 1 to 35, and a lower
    // block. In that block row 37 is a caption, 38 begins the last draw's own numbers, 43 holds
    // their total and 44 the pick marks.
    ASSERT_EQ(m.gridRows(), 45);
    ASSERT_EQ(m.gridCols(), 36);
    for (const auto& [a, b] : std::vector<std::pair<int, int>>{{1, 1}, {7, 12}, {35, 2}, {20, 33}})
        EXPECT_EQ(m.text(a, b), QString::number(follows(a, b, 0, true))) << a << "," << b;
    EXPECT_EQ(m.text(37, 0), QStringLiteral("上1期跟随"));
    EXPECT_EQ(m.text(38, 0), QString::number(draws.back().numbers[0]));
    EXPECT_EQ(m.text(43, 0), QStringLiteral("上1期总跟随"));
    // The total row adds up, for one following number, the counts of the five numbers of the last
    // draw. Column 17 is recomputed here from five separate follows calls.
    int total = 0;
    for (int k = 0; k < 5; ++k) total += follows(draws.back().numbers[std::size_t(k)], 17, 0, true);
    EXPECT_EQ(m.text(43, 17), QString::number(total));

    // From the front-and-back window: a new window, the front table, jump statistics.
    QPointer<FrmGs> first(g);
    HistoryWindowBase* c = openHistory(HistoryKind::Combined);
    choose(c, "mnuFljp1");
    EXPECT_TRUE(first.isNull()) << "each opening builds the table anew";
    g = followWindow();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(state::state().analysis.FollowStep, 1);
    EXPECT_EQ(g->model->gridRows(), 45);
    EXPECT_TRUE(g->table().hasMarks());
    // The caption counts draws back from the end as FollowStep + 1, so step 0 reads 上1期 and step 1
    // reads 上2期. The numbers listed under it move back by the same amount.
    EXPECT_EQ(g->model->text(37, 0), QStringLiteral("上2期跟随"));
    EXPECT_EQ(g->model->text(38, 0), QString::number(draws[98].numbers[0])) << "the draw before the last";
    EXPECT_EQ(g->model->text(7, 12), QString::number(follows(7, 12, 1, true)));

    // From the back window: the back table, without a marks row to pick from.
    HistoryWindowBase* h = openHistory(HistoryKind::Back);
    choose(h, "mnuFljp0");
    g = followWindow();
    // The back zone has 12 numbers, so its table has 12 + 10 = 22 rows and 12 + 1 = 13 columns.
    // The lower block moves up with it: the last draw's first number stands in row 12 + 3 = 15,
    // where the front table has 35 + 3 = 38.
    EXPECT_EQ(g->model->gridRows(), 22);
    EXPECT_EQ(g->model->gridCols(), 13);
    EXPECT_EQ(g->model->text(3, 9), QString::number(follows(3, 9, 0, false)));
    EXPECT_EQ(g->model->text(15, 0), QString::number(draws.back().numbers[5]));
    onCell(g, 5, 4);
    onCell(g, 21, 4);
    // Column 4 is a valid number in both zones, so a click wrongly passed on could land in either
    // pick set. The clicks cover a number row and the last row, 21, and both sets as well as the
    // main window's box must stay as they were.
    EXPECT_FALSE(state::state().picks.front.ChosenFlags[4]);
    EXPECT_FALSE(state::state().picks.back.ChosenFlags[4]);
    EXPECT_FALSE(form->Command1[4]->isChecked());
}

TEST_F(StatisticsWindowTest, PicksInTheFollowTableReachTheMainWindowAndTheHistoryWindows) {
    auto* c = qobject_cast<frmpic*>(openHistory(HistoryKind::Combined));
    choose(c, "mnuFljp0");
    FrmGs* g = followWindow();
    // The number of stored draws, which places the marks row in the front-and-back window's grid:
    // row d + 3, here 103.
    const int d = 100;
    // Held by reference, so every later expectation reads the picks as the latest click left them.
    const PickSet& p = state::state().picks.front;
    // A release in any row picks its column.
    onCell(g, 5, 12);
    // One click has to show up in the shared pick set, the main window's box, button and count,
    // the marks row of the follow table, and both the grid and the number label of the
    // front-and-back window.
    EXPECT_TRUE(p.ChosenFlags[12]);
    EXPECT_TRUE(form->Command1[12]->isChecked());
    EXPECT_TRUE(form->Command42->isEnabled());
    EXPECT_EQ(form->Label5->text(), QStringLiteral("1"));
    EXPECT_EQ(g->model->text(44, 12), QStringLiteral("√"));
    EXPECT_EQ(c->parts(GridZone::Front).model->text(d + 3, 12), QStringLiteral("√"));
    EXPECT_EQ(c->Label4[12]->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    // The total row and the marks row pick their column just as the number rows do. ChosenNumbers
    // is filled from index 1 in the order of the clicks, so 12 from the first click stays ahead of
    // 3 and 30.
    onCell(g, 43, 3);
    onCell(g, 44, 30);
    EXPECT_EQ((std::vector<int>{p.ChosenNumbers[1], p.ChosenNumbers[2], p.ChosenNumbers[3]}),
              (std::vector<int>{12, 3, 30}))
        << "picking order";
    // The right button: the banker pop-up, on the number named.
    QStringList popped;
    // Stands in for showing the menu: it notes which menu was asked for and triggers its first
    // action at once, so no menu waits for input. The lambda captures popped by reference and is
    // used again by the later right clicks.
    g->popupMenu = [&](QMenu* m) {
        popped << m->objectName();
        m->actions().value(0)->trigger();
    };
    onCell(g, 20, 20, Qt::RightButton);
    EXPECT_EQ(popped, QStringList{QStringLiteral("mnuDt")});
    EXPECT_TRUE(p.BankerFlags[20]);
    EXPECT_EQ(form->Label19->text(), QStringLiteral("1"));
    EXPECT_EQ(g->model->text(44, 20), QStringLiteral("◎"));
    EXPECT_EQ(c->parts(GridZone::Front).model->text(d + 3, 20), QStringLiteral("◎"));
    EXPECT_EQ(c->Label4[20]->palette().color(QPalette::WindowText), QColor(0, 255, 0));
    // The banker item on a chosen number: a banker, its box unticked.
    onCell(g, 1, 3, Qt::RightButton);
    // A number is either chosen or a banker, not both at once. Making 3 a banker takes it out of
    // the chosen numbers, which leaves 12 and 30 and the count label at 2.
    EXPECT_TRUE(p.BankerFlags[3]);
    EXPECT_FALSE(p.ChosenFlags[3]);
    EXPECT_FALSE(form->Command1[3]->isChecked());
    EXPECT_EQ(form->Label5->text(), QStringLiteral("2"));
    // A left click on a banker makes it a chosen number in one step.
    onCell(g, 1, 20);
    // The change goes straight from banker to chosen: the banker flag is dropped and the label
    // turns from green to red without an unpicked state between the clicks.
    EXPECT_TRUE(p.ChosenFlags[20]);
    EXPECT_FALSE(p.BankerFlags[20]);
    EXPECT_EQ(c->Label4[20]->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    // A left click unpicks.
    onCell(g, 1, 12);
    EXPECT_FALSE(p.ChosenFlags[12]);
    EXPECT_FALSE(form->Command1[12]->isChecked());
    EXPECT_TRUE(g->model->text(44, 12).isEmpty());
    EXPECT_TRUE(c->parts(GridZone::Front).model->text(d + 3, 12).isEmpty());
    EXPECT_EQ(c->Label4[12]->palette().color(QPalette::WindowText), QColor(0, 0, 0));
    // A release on the fixed column names no number.
    const int chosen = p.ChosenCount, bankers = p.BankerCount;
    QHeaderView* fixed = g->MSFlexGrid1->verticalHeader();
    for (int row : {1, 44}) {
        const int y = fixed->sectionViewportPosition(row - 1) + fixed->sectionSize(row - 1) / 2;
        g->MSFlexGrid1->scrollTo(g->model->indexAt(row, 1));
        QTest::mouseClick(fixed->viewport(), Qt::LeftButton, {}, QPoint(fixed->width() / 2, y));
        QTest::mouseClick(fixed->viewport(), Qt::RightButton, {}, QPoint(fixed->width() / 2, y));
    }
    EXPECT_EQ(p.ChosenCount, chosen);
    EXPECT_EQ(p.BankerCount, bankers);
    // The two pop-ups are those for 20 and 3 above; the right clicks on the fixed column must add
    // none.
    EXPECT_EQ(popped.size(), 2);
    QString why;
    EXPECT_TRUE(p.invariantHolds(&why)) << why.toStdString();
    // The boxes mirror the chosen flags over the whole front range. A banker such as 3 has its
    // chosen flag off, so its box must be unticked here too.
    for (int n = 1; n <= 35; ++n) EXPECT_EQ(form->Command1[std::size_t(n)]->isChecked(), p.ChosenFlags[n]) << n;
}

TEST_F(StatisticsWindowTest, TheFollowTableUpdatesOnlyOpenHistoryWindowsAndSortsThePicksWhenActivated) {
    auto* q = qobject_cast<frmpicQian*>(openHistory(HistoryKind::Front));
    choose(q, "mnuFljp0");
    FrmGs* g = followWindow();
    // Checked before the pick, because the same expectation afterwards proves something only if
    // the front-and-back window was closed to begin with.
    ASSERT_EQ(historyWindow(HistoryKind::Combined), nullptr);
    onCell(g, 10, 8);
    EXPECT_TRUE(state::state().picks.front.ChosenFlags[8]);
    EXPECT_EQ(historyWindow(HistoryKind::Combined), nullptr) << "the front-and-back window is not opened for a pick";
    EXPECT_EQ(q->Label4[8]->palette().color(QPalette::WindowText), QColor(255, 0, 0)) << "the front window follows";
    EXPECT_EQ(q->parts(GridZone::Front).model->text(103, 8), QStringLiteral("√"));

    // Picks made in the main window, 9, 2, 5 in that order: an activation lists them ascending.
    for (int n : {9, 2, 5}) QTest::mouseClick(form->Command1[std::size_t(n)], Qt::LeftButton);
    const PickSet& p = state::state().picks.front;
    EXPECT_EQ(p.ChosenNumbers[2], 9);
    EXPECT_EQ(g->model->text(44, 9), QStringLiteral("√")) << "the marks read the picks as they stand";
    // Called directly, so the result does not hang on the platform delivering a window activation.
    // Sorting turns 8, 9, 2, 5 into 2, 5, 8, 9 in the shared pick set, and the open front window's
    // labels must show those picks as well.
    g->Form_Activate();
    EXPECT_EQ((std::vector<int>{p.ChosenNumbers[1], p.ChosenNumbers[2], p.ChosenNumbers[3], p.ChosenNumbers[4]}),
              (std::vector<int>{2, 5, 8, 9}));
    EXPECT_EQ(q->Label4[5]->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    // A pick made elsewhere and then cleared leaves no mark behind.
    QTest::mouseClick(form->Command1[9], Qt::LeftButton);
    // The second click on 9 unpicks it. No activation lies between the click and this check, so
    // the cell has to take its text from the picks at the moment it is read.
    EXPECT_TRUE(g->model->text(44, 9).isEmpty());
}

TEST_F(StatisticsWindowTest, InTheFrameTheFollowWindowRedrawsEachTimeItComesToTheFront) {
    QMdiArea area;
    area.resize(900, 600);
    // The area must be shown before its subwindows can be made active and inactive, which is what
    // the test relies on for its activations.
    area.show();
    // The window is opened directly here and no menu item has set the zone and the step, so the
    // test puts both into the shared state first.
    state::state().analysis.AnalysisZone = FrontZone;
    state::state().analysis.FollowStep = 0;
    FrmGs* g = openFollowWindow(&area);
    auto* sub = qobject_cast<QMdiSubWindow*>(g->parentWidget());
    ASSERT_NE(sub, nullptr);
    EXPECT_TRUE(sub->isMaximized());
    EXPECT_EQ(sub->windowTitle(), QStringLiteral("历史变换统计"));
    // A second subwindow is needed to take the activation away; without it the follow window would
    // stay active and coming back to it would trigger nothing.
    QMdiSubWindow* other = area.addSubWindow(new QWidget);
    other->show();
    area.setActiveSubWindow(other);
    for (int n : {9, 2, 5}) QTest::mouseClick(form->Command1[std::size_t(n)], Qt::LeftButton);
    const PickSet& p = state::state().picks.front;
    // The picks are still in click order while the other subwindow is active. This makes sure that
    // the sorting seen below comes from the switch back.
    EXPECT_EQ(p.ChosenNumbers[1], 9);
    area.setActiveSubWindow(sub);
    EXPECT_EQ((std::vector<int>{p.ChosenNumbers[1], p.ChosenNumbers[2], p.ChosenNumbers[3]}),
              (std::vector<int>{2, 5, 9}));
    // Opened again: a new window in place of the old one.
    QPointer<QMdiSubWindow> old(sub);
    FrmGs* again = openFollowWindow(&area);
    EXPECT_TRUE(old.isNull());
    EXPECT_EQ(area.activeSubWindow(), again->parentWidget());
    // The plain widget and the new follow window; a leftover frame of the old one would make
    // three.
    EXPECT_EQ(area.subWindowList().size(), 2);
}

TEST_F(StatisticsWindowTest, ProbabilityParametersOfTheFrontPositions) {
    HistoryWindowBase* q = openHistory(HistoryKind::Front);
    choose(q, "mnuGaiv");
    frmGl* w = probabilityWindow();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("高级概率参数"));
    const plat::CellGridModel& m = *w->model;
    ASSERT_EQ(m.gridRows(), 10);
    ASSERT_EQ(m.gridCols(), 9);
    for (int pos = 1; pos <= 5; ++pos) {
        std::vector<double> xs;
        // Each position is its own series: the first column takes the first stored number of every
        // draw, the fifth column the fifth.
        for (const RealDraw& d : draws) xs.push_back(d.numbers[std::size_t(pos - 1)]);
        double mean = 0;
        for (double x : xs) mean += x / 100.0;
        double var = 0, m3 = 0;
        // The ideal mean of a position is the middle of its fifth of the range: 35 / 5 = 7 wide,
        // so 3.5, 10.5, 17.5, 24.5 and 31.5.
        const double u = 3.5 + (pos - 1) * 7.0;
        // The divisors and centres differ on purpose and must match the window. The variance is
        // taken about the sample mean and divided by 99, one less than the draws, while the third
        // moment is taken about the ideal mean u and divided by 100.
        for (double x : xs) var += (x - mean) * (x - mean) / 99.0, m3 += (x - u) * (x - u) * (x - u) / 100.0;
        EXPECT_EQ(m.text(0, pos), QStringLiteral("第%1位").arg(pos));
        EXPECT_EQ(m.text(1, pos), plat::numberText(u));
        EXPECT_EQ(m.text(2, pos), plat::numberText(mean));
        EXPECT_EQ(m.text(3, pos), plat::numberText(var));
        EXPECT_EQ(m.text(9, pos), plat::numberText(m3));
    }
    EXPECT_TRUE(m.text(5, 6).isEmpty());
    EXPECT_EQ(m.text(6, 0), QStringLiteral("三阶中心矩"));
    // Chosen again while open: the same window, brought to the front.
    choose(q, "mnuGaiv");
    EXPECT_EQ(probabilityWindow(), w);
    // Only the front window offers it.
    EXPECT_EQ(openHistory(HistoryKind::Combined)->items.count(QStringLiteral("mnuGaiv")), 0u);
    // Opened again after the range changed: the ideal means follow.
    delete w;
    state::state().shape.Bitnum = 36;
    choose(openHistory(HistoryKind::Front), "mnuGaiv");
    QStringList ideal;
    for (int pos = 1; pos <= 5; ++pos) ideal << probabilityWindow()->model->text(1, pos);
    // With 36 numbers each fifth is 7.2 wide: the first middle is 3.6 and each further one adds
    // 7.2, up to 3.6 + 4 * 7.2 = 32.4.
    EXPECT_EQ(ideal, (QStringList{"3.6", "10.8", "18", "25.2", "32.4"}));
}

TEST_F(StatisticsWindowTest, CooccurrenceListsPerZoneAndTheirSwitch) {
    HistoryWindowBase* q = openHistory(HistoryKind::Front);
    choose(q, "mnuXg");
    FrmXg* x = cooccurrenceWindow();
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(x->windowTitle(), QStringLiteral("列表排序(鼠标右键可以切换2/3个码的历史相关)"));
    EXPECT_EQ(x->zone(), FrontZone);
    EXPECT_EQ(x->model->gridRows(), 36);
    // Five front numbers form 5 * 4 / 2 = 10 pairs, and each of the 100 draws adds all of its
    // pairs.
    EXPECT_EQ(shownSum(x), 10 * 100);
    EXPECT_TRUE(x->mnuXiangguan[3]->isEnabled());
    // The pop-up's triple item: 2.5 chooses 2.
    x->popupMenu = [](QMenu* m) { m->actions().value(1)->trigger(); };
    // Answers are queued before the click because the question is put and answered inside the
    // call. A half is rounded to the even neighbour, which is why 2.5 gives 2 while 3.5 further
    // down gives 4.
    prompts.expectInput(QStringLiteral("2.5"), QString::fromUtf8(common::kChosenValuePrompt));
    x->MSFlexGrid1_MouseDown(Qt::RightButton);
    EXPECT_EQ(x->chosenValue(), 2);
    int holding = 0;
    for (const RealDraw& d : draws) holding += std::count(d.numbers.begin(), d.numbers.begin() + 5, 2);
    // With 2 fixed, a draw that holds it has four other front numbers, and these form 4 * 3 / 2 =
    // 6 pairs. Draws without 2 add nothing to the triple list.
    EXPECT_EQ(shownSum(x), 6 * holding);
    // The chosen value cannot be paired with itself, so its row and column must be all zeros.
    // Taking the larger number as the row keeps the lookup in the lower triangle, and n == 2 is
    // let through because it falls on the diagonal.
    for (int n = 1; n <= 35; ++n)
        EXPECT_TRUE(x->model->text(std::max(n, 2), std::min(n, 2)) == QStringLiteral("0") || n == 2);
    // A cancelled question keeps the list; 3.5 chooses 4; 0 cancels too.
    prompts.expectInput(std::nullopt);
    x->MSFlexGrid1_MouseDown(Qt::RightButton);
    EXPECT_EQ(x->chosenValue(), 2);
    prompts.expectInput(QStringLiteral("3.5"));
    x->MSFlexGrid1_MouseDown(Qt::RightButton);
    EXPECT_EQ(x->chosenValue(), 4);
    prompts.expectInput(QStringLiteral("0"));
    x->MSFlexGrid1_MouseDown(Qt::RightButton);
    EXPECT_EQ(x->chosenValue(), 4);
    // One right click uses up all three of these: 36 lies outside 1 to 35, the message says so,
    // and the question is then put again.
    prompts.expectInput(QStringLiteral("36"))
        .expectMessage(plat::mb::OK, QStringLiteral("请输入1~35之间的数字"))
        .expectInput(QString());
    x->MSFlexGrid1_MouseDown(Qt::RightButton);
    // Back to the pairs.
    x->popupMenu = [](QMenu* m) { m->actions().value(0)->trigger(); };
    x->MSFlexGrid1_MouseDown(Qt::RightButton);
    EXPECT_EQ(x->shownList(), common::CooccurrenceWindow::List::Pairs);
    // Chosen again from the same zone: the same window.
    choose(q, "mnuXg");
    EXPECT_EQ(cooccurrenceWindow(), x);

    // From the front-and-back window: the whole draw, back numbers with rows of their own.
    QPointer<FrmXg> front(x);
    HistoryWindowBase* c = openHistory(HistoryKind::Combined);
    choose(c, "mnuXg");
    EXPECT_TRUE(front.isNull()) << "another zone: built anew";
    x = cooccurrenceWindow();
    EXPECT_EQ(x->zone(), WholeZone);
    // Front numbers take rows 1 to 35 and back number b takes row 35 + b, plus the heading row.
    // Column 36 is therefore the back number 1.
    EXPECT_EQ(x->model->gridRows(), 35 + 12 + 1);
    EXPECT_EQ(x->model->text(0, 36), QStringLiteral("后1"));
    // The whole draw counts as seven numbers, which form 7 * 6 / 2 = 21 pairs, mixed front and
    // back pairs included.
    EXPECT_EQ(shownSum(x), 21 * 100);
    const RealDraw& last = draws.back();
    EXPECT_GE(x->model->text(35 + last.numbers[5], last.numbers[0]).toInt(), 1);
    EXPECT_TRUE(x->mnuXiangguan[3]->isEnabled());

    // From the back window: one pair a draw, no triple list.
    HistoryWindowBase* h = openHistory(HistoryKind::Back);
    choose(h, "mnuXg");
    x = cooccurrenceWindow();
    EXPECT_EQ(x->zone(), BackZone);
    EXPECT_EQ(x->model->gridRows(), 13);
    EXPECT_EQ(shownSum(x), 100);
    EXPECT_EQ(x->model->text(last.numbers[6], last.numbers[5]).toInt() >= 1, true);
    EXPECT_FALSE(x->mnuXiangguan[3]->isEnabled());
    // The menu item is disabled, so the method is called directly to test its own guard. No answer
    // is queued, and the list must stay on the pairs.
    x->XG3();
    EXPECT_EQ(x->shownList(), common::CooccurrenceWindow::List::Pairs) << "nothing asked";

    // The zone is the one of the window whose menu is used, whichever opened last.
    openHistory(HistoryKind::Front);
    EXPECT_EQ(state::state().analysis.AnalysisZone, FrontZone);
    // Opening the front window has just set the shared zone to the front. Using the back window's
    // menu must set it again, or the table would be built for the wrong zone.
    choose(historyWindow(HistoryKind::Back), "mnuXg");
    EXPECT_EQ(cooccurrenceWindow()->zone(), BackZone);
    choose(historyWindow(HistoryKind::Back), "mnuFljp0");
    EXPECT_FALSE(followWindow()->table().hasMarks()) << "the back window's follow table";
}

// The whole real history read through the main window's own import.
class RealStatisticsWindowTest : public StatisticsWindowsFixture {};

TEST_F(RealStatisticsWindowTest, EveryWindowFromEveryHistoryWindowOverTheRealHistory) {
    open();
    session::setMainWindow(form.get());
    registerHistoryWindows(nullptr);
    registerStatisticsWindows(nullptr);
    const auto& all = testing_support::realTwoZoneHistory();
    // The import helper may fail fatally inside, which by itself would end the helper alone. The
    // macro passes that on and stops the test before it measures windows over a partial history.
    ASSERT_NO_FATAL_FAILURE(importRealHistory());
    const long long d = static_cast<long long>(all.size());
    ASSERT_EQ(state::state().history.DrawCount, d);

    // What one draw adds, by window. A pair of draws adds 5 * 5 = 25 follows in the front table
    // and 2 * 2 = 4 in the back one; a draw adds 10, 21 or 1 pairs. The front-and-back window
    // opens the front follow table, hence its 35 and 25, yet counts pairs over all seven numbers.
    const struct {
        QPushButton* button;
        HistoryKind kind;
        int numbers, pairs, follow;
    } windows[] = {{form->Command9, HistoryKind::Front, 35, 10, 25},
                   {form->Command48, HistoryKind::Combined, 35, 21, 25},
                   {form->Command10, HistoryKind::Back, 12, 1, 4}};
    for (const auto& w : windows) {
        w.button->click();
        HistoryWindowBase* h = historyWindow(w.kind);
        ASSERT_NE(h, nullptr);
        for (const char* item : {"mnuFljp0", "mnuFljp1"}) {
            h->items[QLatin1String(item)]->trigger();
            FrmGs* g = followWindow();
            ASSERT_NE(g, nullptr);
            const int n = w.numbers;
            EXPECT_EQ(g->model->gridRows(), n + 10);
            long long sum = 0;
            for (int r = 1; r <= n; ++r)
                for (int c = 1; c <= n; ++c) sum += g->model->text(r, c).toLongLong();
            // The character after "mnuFljp" is the step itself, 0 or 1.
            const int step = item[7] - '0';
            // Of d draws, d - 1 - step have a predecessor at that distance. With 100 draws and
            // step 1 the front table would sum to 25 * 98 = 2450, so one draw skipped or counted
            // twice shows up here.
            EXPECT_EQ(sum, w.follow * (d - 1 - step)) << item;
        }
        h->items[QStringLiteral("mnuXg")]->trigger();
        FrmXg* x = cooccurrenceWindow();
        long long sum = 0;
        for (int r = 1; r < x->model->gridRows(); ++r)
            for (int c = 1; c < r; ++c) sum += x->model->text(r, c).toLongLong();
        EXPECT_EQ(sum, w.pairs * d);
        if (w.kind == HistoryKind::Front) {
            h->items[QStringLiteral("mnuGaiv")]->trigger();
            ASSERT_NE(probabilityWindow(), nullptr);
            // The ideal mean of the third position, 3.5 + 2 * 7. The grid counts positions from 1,
            // whereas moments() counts from 0, so index 2 below is the same position.
            EXPECT_EQ(probabilityWindow()->model->text(1, 3), QStringLiteral("17.5"));
            const double mean = probabilityWindow()->moments()[2].sampleMean;
            // The sample mean comes from real draws and will not hit the ideal exactly; the
            // tolerance catches a mixed-up position, since neighbouring ideals lie 7 apart.
            EXPECT_NEAR(mean, 17.5, 1.5);
        }
    }
}

}  // namespace
