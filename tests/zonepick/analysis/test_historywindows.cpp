// The three history analysis windows opened from the main window over stored
// real draws: what the grids, bars and labels show, picks and bankers made on
// the labels and on the selection row as the main window shows them, the
// recount and the issue lookup through the scripted prompter, and the menus.
#include "common/platform/db.h"
#include "common/platform/numbers.h"
#include "tests/support/real_history.h"
#include "tests/support/shown_prompts.h"
#include "tests/zonepick/analysis/analysis_fixture.h"
#include "tests/zonepick/main_window_fixture.h"
#include "zonepick/Form1/Form1.h"
#include "zonepick/analysis/analysiswindows.h"
#include "zonepick/analysis/frmpic.h"
#include "zonepick/analysis/frmpicHou.h"
#include "zonepick/analysis/frmpicQian.h"
#include "zonepick/analysis/registerhistorywindows.h"
#include "zonepick/analysis/registertrendwindows.h"
#include "zonepick/history/historytext.h"
#include "zonepick/session/childwindows.h"
#include "zonepick/session/shellmenus.h"
#include "zonepick/state/state.h"

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QtTest/QTest>

#include <gtest/gtest.h>

using namespace common::base;
using namespace zonepick;
using namespace zonepick::state;
using namespace zonepick::analysis;
using testing_support::RealDraw;

namespace {

// Opens the main window over 100 stored draws, so in the tests that keep this size grid row 100 is
// the newest draw, 101 the omissions, 102 the appearance counts and 103 the pick marks. The
// helpers work through real clicks, so the main window's own handlers take part.
class HistoryWindowTest : public testing_support::AnalysisWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        openOverRealDraws(100);
        registerHistoryWindows(nullptr);
    }
    void TearDown() override {
        // The history windows go first, while the main window they work with still stands. The
        // main window itself is taken down last.
        testing_support::closeHistoryWindows();
        unregisterHistoryWindows();
        session::setMainWindow(nullptr);
        // The recorders registered by a test capture this fixture object. An empty opener replaces
        // each one, so that none is called after the fixture is gone.
        for (AnalysisWindow w : registered) setAnalysisWindowOpener(w, {});
        MainWindowFixture::TearDown();
    }

    // The window is opened by the main window's button and then looked up by kind. The cast gives
    // null when no window of that type is open, which the tests check before using it.
    frmpic* openCombined() {
        form->Command48->click();
        return qobject_cast<frmpic*>(historyWindow(HistoryKind::Combined));
    }
    frmpicHou* openBack() {
        form->Command10->click();
        return qobject_cast<frmpicHou*>(historyWindow(HistoryKind::Back));
    }
    frmpicQian* openFront() {
        form->Command9->click();
        return qobject_cast<frmpicQian*>(historyWindow(HistoryKind::Front));
    }

    // cell gives the text alone, full also the colours. Both take grid coordinates, with row 0 the
    // header and column 0 the captions.
    static QString cell(HistoryWindowBase* w, GridZone z, int r, int c) { return w->parts(z).model->text(r, c); }
    static plat::GridCell full(HistoryWindowBase* w, GridZone z, int r, int c) { return w->parts(z).model->cell(r, c); }
    QString status() const { return form->StatusPanels[3]->text(); }

    // Clicks or double-clicks the grid cell (row, col) as a user does.
    static void onCell(HistoryWindowBase* w, GridZone z, int r, int c, Qt::MouseButton b = Qt::LeftButton,
                       bool twice = false) {
        QTableView* g = w->parts(z).grid;
        const QModelIndex i = w->parts(z).model->indexAt(r, c);
        // A cell outside the visible part has no place in the viewport that a click could reach,
        // so the grid is scrolled before the position is worked out.
        g->scrollTo(i);
        const QPoint at = g->visualRect(i).center();
        if (twice)
            QTest::mouseDClick(g->viewport(), b, {}, at);
        else
            QTest::mouseClick(g->viewport(), b, {}, at);
    }

    // Right click on a value label, choosing the banker item in the pop-up.
    static void banker(HistoryWindowBase* w, QLabel* label) {
        // The hook stands in for showing the menu, so no pop-up waits for a user. It stays set on
        // the window until a test puts another one there.
        w->popupMenu = [](QMenu* m) { m->actions().value(0)->trigger(); };
        QTest::mouseClick(label, Qt::RightButton);
    }

    // The draws among the stored ones after the k-th in which front number n (or back) came up.
    int countAfter(int k, int n, bool front) const {
        // k is the index of the first draw counted, so countAfter(90, n, true) over 100 draws
        // covers the last ten. This is an independent count to hold against the one in the grid.
        int c = 0;
        for (int i = k; i < static_cast<int>(draws.size()); ++i) {
            const auto& d = draws[static_cast<std::size_t>(i)].numbers;
            // A draw keeps its five front numbers first and the back numbers from index 5 on. The
            // zones must be searched apart, since the same number can occur in both.
            const auto b = front ? d.begin() : d.begin() + 5;
            const auto e = front ? d.begin() + 5 : d.end();
            // The comparison adds 0 or 1, so a draw counts once at most.
            c += std::find(b, e, n) != e;
        }
        return c;
    }

    // Reads the figures straight from the database, past the code under test. Column and table
    // names cannot be bound as parameters and are put into the text, while the issue is bound.
    // Slot 0 stays 0, so the result is indexed by number.
    std::vector<int> ylqsOf(std::int32_t issue, const char* table, int numbers) {
        std::vector<int> out(static_cast<std::size_t>(numbers) + 1, 0);
        for (int n = 1; n <= numbers; ++n)
            out[static_cast<std::size_t>(n)] =
                state::state()
                    .db.HistoryDb
                    ->scalar(QStringLiteral("SELECT ylqs%1 FROM %2 WHERE qihao = ?1").arg(n).arg(QLatin1String(table)),
                             {issue})
                    .toInt();
        return out;
    }

    // Makes a window kind count as available without building it: the opener only notes which
    // window was asked for and how. The kind is kept in registered so that TearDown can clear it.
    void registerRecorder(AnalysisWindow w) {
        registered.push_back(w);
        setAnalysisWindowOpener(w, [this, w](ShowHow how) { opened.emplace_back(w, how); });
    }

    std::vector<AnalysisWindow> registered;
    // The requests in the order they came, which lets a test check the sequence as well as the
    // windows.
    std::vector<std::pair<AnalysisWindow, ShowHow>> opened;
};

TEST_F(HistoryWindowTest, CombinedWindowShowsDrawsOmissionsAppearancesAndBars) {
    frmpic* w = openCombined();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(state::state().analysis.AnalysisZone, WholeZone);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("历史分析(号码走势图及概率分布图)"));
    const int d = 100;
    const auto& front = w->parts(GridZone::Front);
    // One header row and three summary rows besides the draws. The columns are the zone's numbers
    // plus the caption column.
    EXPECT_EQ(front.model->gridRows(), d + 4);
    EXPECT_EQ(front.model->gridCols(), 36);
    EXPECT_EQ(w->parts(GridZone::Back).model->gridCols(), 13);
    EXPECT_EQ(cell(w, GridZone::Front, d, 0), QString::number(draws.back().issue));
    EXPECT_EQ(cell(w, GridZone::Front, d + 2, 0), QStringLiteral("出现次(双击检索期数)"));
    // The newest draw is the last draw row, directly above the summary rows. Its first five
    // numbers are the front ones.
    for (int k = 0; k < 5; ++k) {
        const int n = draws.back().numbers[static_cast<std::size_t>(k)];
        EXPECT_EQ(full(w, GridZone::Front, d, n).background, QColor(0, 255, 0)) << n;
        EXPECT_EQ(cell(w, GridZone::Front, d, n), QString::number(n));
    }
    // Every omission-before-hit cell holds the omission stored with the draw above the hit.
    plat::Statement st(*state::state().db.HistoryDb, QStringLiteral("SELECT * FROM Ylqs ORDER BY qihao"));
    int grey = 0;
    for (int i = 1; i < d; ++i) {
        // The statement moves on one row per draw, and both sides are in issue order, so row i of
        // the table belongs to grid row i. The step has to stay outside the loop over the numbers.
        ASSERT_TRUE(st.step());
        const auto& now = draws[static_cast<std::size_t>(i - 1)].numbers;
        const auto& next = draws[static_cast<std::size_t>(i)].numbers;
        for (int n = 1; n <= 35; ++n) {
            // Only the first five numbers are searched. A back number with the same value must not
            // pass for a front hit.
            const bool inNow = std::find(now.begin(), now.begin() + 5, n) != now.begin() + 5;
            const bool inNext = std::find(next.begin(), next.begin() + 5, n) != next.begin() + 5;
            const plat::GridCell c = full(w, GridZone::Front, i, n);
            // A cell that is a hit itself shows its own number, even when the next draw repeats
            // it, so it is left out of the omission check.
            if (inNow) continue;
            if (inNext) {
                ++grey;
                EXPECT_EQ(c.text, QString::number(st.intValue(n))) << i << "," << n;
                EXPECT_EQ(c.foreground, QColor(196, 196, 196));
            } else {
                EXPECT_TRUE(c.text.isEmpty()) << i << "," << n;
            }
        }
    }
    // Guards against a loop that checks next to nothing. With 99 pairs of draws and five numbers
    // each there can be at most 495 such cells, less the numbers that repeat from one draw to the
    // next.
    EXPECT_GT(grey, 300);
    // Summary rows.
    const std::vector<int> last = ylqsOf(draws.back().issue, "Ylqs", 35);
    for (int n = 1; n <= 35; ++n) {
        EXPECT_EQ(cell(w, GridZone::Front, d + 1, n), QString::number(last[static_cast<std::size_t>(n)]));
        // The omission row and the shared figures must agree while the newest issue is shown. A
        // later lookup of an older issue changes the row alone.
        EXPECT_EQ(state::state().figures.Omission[n], last[static_cast<std::size_t>(n)]);
        EXPECT_EQ(cell(w, GridZone::Front, d + 2, n), QString::number(countAfter(0, n, true)));
    }
    for (int n = 1; n <= 12; ++n)
        EXPECT_EQ(cell(w, GridZone::Back, d + 2, n), QString::number(countAfter(0, n, false)));
    // Bars and figures: half a box at the expected share, empty at two thirds of it, full at four thirds.
    const FrequencyFigures& f = state::state().figures;
    for (int n = 1; n <= 35; ++n) {
        EXPECT_EQ(w->Label6[static_cast<std::size_t>(n)]->text(), plat::numberText(f.NumberProbability[n]));
        EXPECT_TRUE(w->Label6[static_cast<std::size_t>(n)]->isEnabled());
        // The percentage times 35 / 100 is the ratio to an even share. A share of 3.2 percent
        // gives 1.12, and (1.12 - 2/3) * 1.5 = 0.68 of the box. The clamp holds ratios below 2/3
        // at empty and above 4/3 at full.
        EXPECT_NEAR(w->Picture2[static_cast<std::size_t>(n)]->fraction(),
                    std::clamp((f.NumberProbability[n] * 35 / 100 - 2.0 / 3) * 1.5, 0.0, 1.0), 1e-12);
    }
    // The window has a slot for number 36, but the zone ends at 35, so the slot is disabled and
    // blank.
    EXPECT_FALSE(w->Label6[36]->isEnabled());
    EXPECT_TRUE(w->Label6[36]->text().isEmpty());
    // Here the window has at least 16 back slots for 12 numbers. Those past the zone's end must
    // not look usable.
    for (int n = 1; n <= 16; ++n) EXPECT_EQ(w->Label6H[static_cast<std::size_t>(n)]->isEnabled(), n <= 12) << n;
    EXPECT_NEAR(w->Picture2H[3]->fraction(),
                std::clamp((f.NumberProbabilityHou[3] * 12 / 100 - 2.0 / 3) * 1.5, 0.0, 1.0), 1e-12);

    // Opening again closes the open window first.
    QPointer<frmpic> first(w);
    frmpic* second = openCombined();
    // The guarded pointer turns null when the window is destroyed, so this shows the first window
    // is really gone and not merely hidden. From here on w must not be used.
    EXPECT_TRUE(first.isNull());
    EXPECT_NE(second, nullptr);
}

TEST_F(HistoryWindowTest, FrontAndBackWindowsShowTheirZoneOnly) {
    frmpicQian* q = openFront();
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(state::state().analysis.AnalysisZone, FrontZone);
    // The caption differs from the one in the front-and-back window, although the row has the same
    // place and meaning.
    EXPECT_EQ(cell(q, GridZone::Front, 102, 0), QStringLiteral("出现次数(双击指定检索期数)"));
    EXPECT_EQ(q->parts(GridZone::Front).model->gridCols(), 36);
    EXPECT_FALSE(q->parts(GridZone::Back).present);
    int filled = 0;
    for (int i = 1; i <= 100; ++i)
        for (int n = 1; n <= 35; ++n) filled += !cell(q, GridZone::Front, i, n).isEmpty();
    // 100 draws with five front numbers each make 500 filled cells. One omission cell more would
    // break the sum.
    EXPECT_EQ(filled, 500) << "hits only, no omission before them";
    // The same scale as the front bars of the front-and-back window.
    for (int n = 1; n <= 35; ++n)
        EXPECT_NEAR(q->Picture2[static_cast<std::size_t>(n)]->fraction(),
                    std::clamp((state::state().figures.NumberProbability[n] * 35 / 100 - 2.0 / 3) * 1.5, 0.0, 1.0),
                    1e-12);

    frmpicHou* h = openBack();
    ASSERT_NE(h, nullptr);
    // The front window is still open here. The shared zone follows the window opened last.
    EXPECT_EQ(state::state().analysis.AnalysisZone, BackZone);
    EXPECT_FALSE(h->parts(GridZone::Front).present);
    EXPECT_EQ(h->parts(GridZone::Back).model->gridCols(), 13);
    for (int n = 1; n <= 16; ++n) EXPECT_EQ(h->Label6H[static_cast<std::size_t>(n)]->isEnabled(), n <= 12);
    EXPECT_NEAR(h->Picture2H[5]->fraction(),
                std::clamp((state::state().figures.NumberProbabilityHou[5] * 12 / 100 - 2.0 / 3) * 1.5, 0.0, 1.0),
                1e-12);
    // Row 101 comes after the 100 draws and holds the omissions of the newest issue, read from the
    // back zone's own table.
    EXPECT_EQ(cell(h, GridZone::Back, 101, 2), QString::number(ylqsOf(draws.back().issue, "YlqsHou", 12)[2]));
}

TEST_F(HistoryWindowTest, ZoneSizesGiveEveryNumberASlot) {
    // The sizes are set before the window is opened, since the grid columns and the slots are laid
    // out from them.
    state::state().shape.Bitnum = 28;
    state::state().shape.BitnumHou = 24;
    frmpic* w = openCombined();
    EXPECT_EQ(w->parts(GridZone::Front).model->gridCols(), 29);
    EXPECT_EQ(w->parts(GridZone::Back).model->gridCols(), 25);
    // Slots past a front zone of 28 lose their figure and their bar but keep the caption with
    // their number.
    for (int n = 29; n <= 36; ++n) {
        EXPECT_FALSE(w->Label6[static_cast<std::size_t>(n)]->isEnabled()) << n;
        EXPECT_TRUE(w->Label6[static_cast<std::size_t>(n)]->text().isEmpty());
        EXPECT_EQ(w->Picture2[static_cast<std::size_t>(n)]->fraction(), 0);
        EXPECT_EQ(w->Label4[static_cast<std::size_t>(n)]->text(), QStringLiteral("%1概率:").arg(n));
    }
    // Twenty-four back numbers need more slots than the 16 looked at with a zone of 12, and every
    // one of them must be usable.
    EXPECT_EQ(w->parts(GridZone::Back).slotCount, 24);
    for (int n = 1; n <= 24; ++n) EXPECT_TRUE(w->Label6H[static_cast<std::size_t>(n)]->isEnabled()) << n;
    // Back number 20 picks like any other.
    QTest::mouseClick(w->Label6H[20], Qt::LeftButton);
    // One click on the label has to reach three places: the shared picks, the check box in the
    // main window and the mark in the selection row.
    EXPECT_TRUE(state::state().picks.back.ChosenFlags[20]);
    EXPECT_TRUE(form->Command2[20]->isChecked());
    EXPECT_EQ(cell(w, GridZone::Back, 103, 20), QStringLiteral("√"));
    // A click on a disabled front slot picks nothing.
    QTest::mouseClick(w->Label6[30], Qt::LeftButton);
    EXPECT_FALSE(state::state().picks.front.ChosenFlags[30]);
}

TEST_F(HistoryWindowTest, PicksAndBankersGoThroughTheMainWindow) {
    frmpic* w = openCombined();
    const PickState& p = state::state().picks;
    // The click order matters: the list keeps numbers as they were picked, so places 1, 2 and 5
    // hold 9, 3 and 21. Sorting happens when a window is opened, not on each click.
    for (int n : {9, 3, 7, 30, 21}) QTest::mouseClick(w->Label6[static_cast<std::size_t>(n)], Qt::LeftButton);
    EXPECT_EQ((std::vector<int>{p.front.ChosenNumbers[1], p.front.ChosenNumbers[2], p.front.ChosenNumbers[5]}),
              (std::vector<int>{9, 3, 21}))
        << "picking order";
    EXPECT_EQ(form->Label5->text(), QStringLiteral("5"));
    EXPECT_TRUE(form->Command1[7]->isChecked());
    EXPECT_EQ(form->Command1[7]->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    EXPECT_EQ(w->Label4[7]->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    EXPECT_EQ(cell(w, GridZone::Front, 103, 7), QStringLiteral("√"));
    EXPECT_TRUE(status().isEmpty()) << "no back number yet";
    // Back picks on the selection row of the back grid.
    onCell(w, GridZone::Back, 103, 4);
    onCell(w, GridZone::Back, 103, 11);
    EXPECT_TRUE(form->Command2[11]->isChecked());
    EXPECT_EQ(form->Label10->text(), QStringLiteral("2"));
    // A bet takes five front and two back numbers. Five and two picked leave a single combination.
    EXPECT_EQ(status(), QStringLiteral("前区：码5 后区：码2 共计：1注")) << "the main window's own count, never stale";
    EXPECT_FALSE(form->ComSta->isEnabled());
    // A sixth front pick on the front selection row.
    onCell(w, GridZone::Front, 103, 12);
    EXPECT_EQ(form->Label5->text(), QStringLiteral("6"));
    // Six front numbers give 6 ways to take five, times 1 for the back pair.
    EXPECT_EQ(status(), QStringLiteral("前区：码6 后区：码2 共计：6注"));
    EXPECT_FALSE(form->ComSta->isEnabled()) << "two back numbers do not start the draw";
    onCell(w, GridZone::Back, 103, 1);
    EXPECT_TRUE(form->ComSta->isEnabled());
    // Three back numbers give 3 pairs, so 6 * 3 = 18.
    EXPECT_EQ(status(), QStringLiteral("前区：码6 后区：码3 共计：18注"));
    // Clicks on a draw row or the omission row pick nothing.
    onCell(w, GridZone::Front, 50, 20);
    onCell(w, GridZone::Front, 101, 20);
    EXPECT_FALSE(p.front.ChosenFlags[20]);

    // Right click: the banker pop-up; choosing its item makes 33 a banker.
    banker(w, w->Label6[33]);
    EXPECT_TRUE(p.front.BankerFlags[33]);
    EXPECT_EQ(p.front.LastClickedNumber, 33);
    EXPECT_EQ(cell(w, GridZone::Front, 103, 33), QStringLiteral("◎"));
    EXPECT_EQ(w->Label4[33]->palette().color(QPalette::WindowText), QColor(0, 255, 0));
    EXPECT_FALSE(form->Command1[33]->isChecked());
    EXPECT_EQ(form->Command1[33]->palette().color(QPalette::WindowText), QColor(0, 255, 0));
    EXPECT_EQ(form->Label19->text(), QStringLiteral("1"));
    // The banker 33 is in every bet, so four of the six other front numbers are chosen: 15 ways,
    // times the 3 back pairs, makes 45.
    EXPECT_EQ(status(), QStringLiteral("前区：拖6胆1 后区：码3 共计：45注"));
    // Five front places less the one banker leave 4 to fill.
    EXPECT_EQ(state::state().sim.PredictionSize, 4) << "the main window's drag size follows the bankers";
    // The banker toggle on a chosen number: banker, box unticked.
    banker(w, w->Label6[9]);
    EXPECT_TRUE(p.front.BankerFlags[9]);
    EXPECT_FALSE(p.front.ChosenFlags[9]);
    EXPECT_FALSE(form->Command1[9]->isChecked());
    EXPECT_EQ(form->Label5->text(), QStringLiteral("5"));
    // A left click on a banker makes it a pick in one step.
    QTest::mouseClick(w->Label6[33], Qt::LeftButton);
    // The number moves back the other way. Banker 9 remains, so the banker label goes from 2 to 1
    // while the pick label returns to 6.
    EXPECT_FALSE(p.front.BankerFlags[33]);
    EXPECT_TRUE(p.front.ChosenFlags[33]);
    EXPECT_EQ(form->Label19->text(), QStringLiteral("1"));
    EXPECT_EQ(form->Label5->text(), QStringLiteral("6"));
    EXPECT_EQ(cell(w, GridZone::Front, 103, 33), QStringLiteral("√"));
    // A right click whose pop-up is left changes nothing.
    w->popupMenu = [](QMenu*) {};
    QTest::mouseClick(w->Label6[2], Qt::RightButton);
    EXPECT_FALSE(p.front.ChosenFlags[2] || p.front.BankerFlags[2]);
    // A right button on the back selection row: a back banker.
    w->popupMenu = [](QMenu* m) {
        // The name shows that the back zone's own menu came up. The front menu would have set a
        // front banker.
        EXPECT_EQ(m->objectName(), QStringLiteral("mnuDtHou"));
        m->actions().value(0)->trigger();
    };
    onCell(w, GridZone::Back, 103, 8, Qt::RightButton);
    EXPECT_TRUE(p.back.BankerFlags[8]);
    EXPECT_EQ(form->Label11->text(), QStringLiteral("1"));
    QString why;
    // After this mix of picks, bankers and changes between them, the lists, flags and counts of
    // both zones must still agree with each other.
    EXPECT_TRUE(p.front.invariantHolds(&why)) << why.toStdString();
    EXPECT_TRUE(p.back.invariantHolds(&why)) << why.toStdString();

    // The main window's panel shows exactly the shared picks.
    for (int n = 1; n <= 35; ++n)
        EXPECT_EQ(form->Command1[static_cast<std::size_t>(n)]->isChecked(), p.front.ChosenFlags[n]);
}

TEST_F(HistoryWindowTest, TheLastUnpickTurnsTheInvertButtonOffEvenWithBankers) {
    frmpicQian* w = openFront();
    QTest::mouseClick(w->Label6[3], Qt::LeftButton);
    EXPECT_TRUE(form->Command42->isEnabled());
    banker(w, w->Label6[5]);
    // The second click on a chosen number takes it back. Banker 5 is still there, so this
    // separates "no picks left" from "nothing marked at all": the button goes off on the first.
    QTest::mouseClick(w->Label6[3], Qt::LeftButton);
    EXPECT_EQ(state::state().picks.front.ChosenCount, 0);
    EXPECT_EQ(state::state().picks.front.BankerCount, 1);
    EXPECT_FALSE(form->Command42->isEnabled());
    banker(w, w->Label6[6]);
    EXPECT_TRUE(form->Command42->isEnabled()) << "a new banker turns it on again";
    // The selection row of the front window picks too; a draw row does not.
    onCell(w, GridZone::Front, 103, 11);
    EXPECT_TRUE(state::state().picks.front.ChosenFlags[11]);
    EXPECT_TRUE(form->Command1[11]->isChecked());
    EXPECT_EQ(cell(w, GridZone::Front, 103, 11), QStringLiteral("√"));
    // Row 100 is the newest draw, the draw row nearest to the summary rows, and so a good place to
    // catch a row limit that is off by one.
    onCell(w, GridZone::Front, 100, 12);
    EXPECT_FALSE(state::state().picks.front.ChosenFlags[12]);
    // A middle button picks nothing.
    QTest::mouseClick(w->Label6[7], Qt::MiddleButton);
    EXPECT_FALSE(state::state().picks.front.ChosenFlags[7]);
    // The number is noted as last clicked whichever button was used, although the middle button
    // changes no pick.
    EXPECT_EQ(state::state().picks.front.LastClickedNumber, 7);
}

TEST_F(HistoryWindowTest, OpeningRebuildsThePickListsAscending) {
    // These picks are made in the main window before the history window exists. The new window
    // must take them over when it opens, marks and colours included, and put the list in ascending
    // order.
    for (int n : {9, 2, 5}) QTest::mouseClick(form->Command1[static_cast<std::size_t>(n)], Qt::LeftButton);
    EXPECT_EQ(state::state().picks.front.ChosenNumbers[1], 9);
    frmpicQian* w = openFront();
    const PickSet& p = state::state().picks.front;
    EXPECT_EQ((std::vector<int>{p.ChosenNumbers[1], p.ChosenNumbers[2], p.ChosenNumbers[3]}),
              (std::vector<int>{2, 5, 9}));
    EXPECT_EQ(cell(w, GridZone::Front, 103, 2), QStringLiteral("√"));
    EXPECT_EQ(w->Label4[5]->palette().color(QPalette::WindowText), QColor(255, 0, 0));
}

TEST_F(HistoryWindowTest, RecountAsksUntilANumberAndCountsTheLastDraws) {
    frmpic* w = openCombined();
    // The answers are queued before the double-click because the whole dialogue runs inside it. A
    // word and a negative number each get a message and the question again, and 10 ends it.
    prompts.expectInput(QStringLiteral("abc"), QStringLiteral("最近前若干期"))
        .expectMessage(plat::mb::OK, QStringLiteral("请输入数字"))
        .expectInput(QStringLiteral("-3"))
        .expectMessage(plat::mb::OK, QStringLiteral("请输入一个正数"))
        .expectInput(QStringLiteral("10"));
    onCell(w, GridZone::Front, 102, 5, Qt::LeftButton, true);
    // The first question offers the number of stored draws, so accepting it would count them all.
    EXPECT_EQ(testing_support::shownAt(prompts, 0).def, QStringLiteral("100"));
    // The last ten of 100 draws begin at index 90.
    for (int n = 1; n <= 35; ++n)
        EXPECT_EQ(cell(w, GridZone::Front, 102, n), QString::number(countAfter(90, n, true))) << n;
    // 99 of 100 draws: exactly the last 99.
    prompts.expectInput(QStringLiteral("99"));
    // Row 40 is a draw row: a double-click there asks for the recount as well, not just one on the
    // row of counts.
    onCell(w, GridZone::Front, 40, 5, Qt::LeftButton, true);
    for (int n = 1; n <= 35; ++n)
        EXPECT_EQ(cell(w, GridZone::Front, 102, n), QString::number(countAfter(1, n, true))) << n;
    // Far more than stored, past 16 bits: all.
    prompts.expectInput(QStringLiteral("70000"));
    // The pick row asks too. A number larger than the stored draws is cut to all of them, so the
    // count starts at the first draw.
    onCell(w, GridZone::Front, 103, 0 + 5, Qt::LeftButton, true);
    for (int n = 1; n <= 35; ++n)
        EXPECT_EQ(cell(w, GridZone::Front, 102, n), QString::number(countAfter(0, n, true))) << n;
    // Empty: nothing changes.
    prompts.expectInput(QStringLiteral("5"));
    onCell(w, GridZone::Front, 102, 5, Qt::LeftButton, true);
    prompts.expectInput(QString());
    onCell(w, GridZone::Front, 102, 5, Qt::LeftButton, true);
    // The counts are still those of the last five draws, which the answer before the empty one had
    // set.
    EXPECT_EQ(cell(w, GridZone::Front, 102, draws.back().numbers[0]),
              QString::number(countAfter(95, draws.back().numbers[0], true)));
    // The back grid has no double-click.
    onCell(w, GridZone::Back, 102, 5, Qt::LeftButton, true);
    // The caption of the appearance row, in the fixed column, asks as its row does.
    prompts.expectInput(QStringLiteral("10"), QStringLiteral("最近前若干期"));
    // The fixed column is the grid's vertical header and gets its own mouse events, so a
    // double-click there does not arrive through the cells.
    QHeaderView* fixed = w->MSFlexGrid1->verticalHeader();
    w->MSFlexGrid1->scrollTo(w->parts(GridZone::Front).model->indexAt(102, 1));
    // The header row is not a section of this header, so grid row 102 is section 101. The point is
    // the middle of that section.
    QTest::mouseDClick(fixed->viewport(), Qt::LeftButton, {},
                       QPoint(fixed->width() / 2, fixed->sectionViewportPosition(101) + fixed->sectionSize(101) / 2));
    EXPECT_EQ(cell(w, GridZone::Front, 102, 1), QString::number(countAfter(90, 1, true)));
    prompts.expectInput(QString(), QStringLiteral("历史期号"));
    // Section 100 is grid row 101, the omission row, so the question is for an issue this time.
    // The empty answer ends it.
    emit w->MSFlexGrid1->verticalHeader()->sectionDoubleClicked(100);
}

TEST_F(HistoryWindowTest, IssueLookupShowsTheIssuesFiguresInTheRowOnly) {
    frmpic* w = openCombined();
    // The 50th of the 100 draws: well away from the newest, so its figures can be told from those
    // already shown.
    const std::int32_t issue = draws[49].issue;
    // A copy taken before the lookup, to prove afterwards that the shared figures did not move.
    const Slots<int> before = state::state().figures.Omission;
    prompts.expectInput(QString::number(issue), QStringLiteral("历史期号"));
    onCell(w, GridZone::Front, 101, 3, Qt::LeftButton, true);
    EXPECT_EQ(testing_support::lastShown(prompts).def, QString::number(draws.back().issue))
        << "the newest issue is offered";
    const std::vector<int> then = ylqsOf(issue, "Ylqs", 35);
    for (int n = 1; n <= 35; ++n) {
        EXPECT_EQ(cell(w, GridZone::Front, 101, n), QString::number(then[static_cast<std::size_t>(n)])) << n;
        EXPECT_EQ(state::state().figures.Omission[n], before[n]) << "the shared omission keeps the newest figures";
    }
    // The omission row is left as the current row after the lookup.
    EXPECT_EQ(plat::cellGridCurrentRow(w->MSFlexGrid1), 101);

    // An issue not stored is told, and the question comes again.
    prompts.expectInput(QStringLiteral("1999001"))
        .expectMessage(plat::mb::OK, QStringLiteral("没有期号1999001"))
        .expectInput(std::nullopt);
    // The message about the unknown issue is followed by the same question, and the cancelled
    // input ends it. The row keeps the figures of the issue found before.
    onCell(w, GridZone::Front, 101, 3, Qt::LeftButton, true);
    EXPECT_EQ(cell(w, GridZone::Front, 101, 1), QString::number(then[1])) << "unchanged";
    // The message also names the newest issue, which gives the user a number that will work.
    EXPECT_TRUE(testing_support::lastMessage(prompts).contains(QString::number(draws.back().issue)));
    // Letters: OK asks for the issue again; "0" ends.
    prompts.expectInput(QStringLiteral("abc"))
        .expectMessage(plat::mb::OK, QStringLiteral("请输入数字"))
        .expectInput(QStringLiteral("0"));
    onCell(w, GridZone::Front, 101, 3, Qt::LeftButton, true);
    // A negative issue, then Cancel.
    prompts.expectInput(QStringLiteral("-5")).expectMessage(plat::mb::Cancel, QStringLiteral("请输入一个正数"));
    onCell(w, GridZone::Front, 101, 3, Qt::LeftButton, true);
    EXPECT_EQ(state::state().figures.Omission[1], before[1]);
}

TEST_F(HistoryWindowTest, FrontWindowGoesOnToTheRecountAfterAWrongIssue) {
    frmpicQian* w = openFront();
    // In this window the order is different: after a wrong issue and OK, the next question is the
    // one for the recount and not the issue again. The 5 is therefore taken as a number of draws,
    // and the counts start at index 95.
    prompts.expectInput(QStringLiteral("abc"), QStringLiteral("历史期号"))
        .expectMessage(plat::mb::OK, QStringLiteral("请输入数字"))
        .expectInput(QStringLiteral("5"), QStringLiteral("最近前若干期"));
    onCell(w, GridZone::Front, 101, 3, Qt::LeftButton, true);
    for (int n = 1; n <= 35; ++n) EXPECT_EQ(cell(w, GridZone::Front, 102, n), QString::number(countAfter(95, n, true)));
}

TEST_F(HistoryWindowTest, MenuItemsSetTheirSelectorAndOpenRegisteredWindowsOnly) {
    // Without the trend charts, which register with the history windows, no window is there.
    unregisterTrendWindows();
    frmpic* w = openCombined();
    // The state of the items depends on which openers are registered. With none there, the window
    // still opens but every item is disabled.
    for (const auto& [name, action] : w->items) EXPECT_FALSE(action->isEnabled()) << name.toStdString();
    registerRecorder(AnalysisWindow::frm3Dtj);
    registerRecorder(AnalysisWindow::FrmGs);
    registerRecorder(AnalysisWindow::frmPicJODS);
    // The recorders were added after the window was built. The items are brought up to date when
    // their menu is about to show, so the signal is sent by hand here.
    emit w->menus[QStringLiteral("mnuTongji")]->aboutToShow();
    EXPECT_TRUE(w->items[QStringLiteral("mnuTjwei7")]->isEnabled());
    // No recorder stands in for this item's window, so it stays disabled while its neighbour is
    // enabled.
    EXPECT_FALSE(w->items[QStringLiteral("mnu3D")]->isEnabled());
    w->items[QStringLiteral("mnuTjwei7")]->trigger();
    // The item stores its selector in the shared state for the window it opens. Two items can lead
    // to the same window and differ in this value alone.
    EXPECT_EQ(state::state().analysis.AnalysisColumn, QStringLiteral("fig7"));
    w->items[QStringLiteral("mnuTjac")]->trigger();
    EXPECT_EQ(state::state().analysis.AnalysisColumn, QStringLiteral("Fcodp"));
    w->items[QStringLiteral("mnuFljp1")]->trigger();
    EXPECT_EQ(state::state().analysis.FollowStep, 1);
    w->items[QStringLiteral("mnuJodx2")]->trigger();
    EXPECT_EQ(state::state().analysis.ParityKind, 2);
    // Both column items ask for a plain Show of the same window, while the other two ask for a
    // Rebuild. The order is that of the triggers above.
    EXPECT_EQ(opened,
              (std::vector<std::pair<AnalysisWindow, ShowHow>>{{AnalysisWindow::frm3Dtj, ShowHow::Show},
                                                               {AnalysisWindow::frm3Dtj, ShowHow::Show},
                                                               {AnalysisWindow::FrmGs, ShowHow::Rebuild},
                                                               {AnalysisWindow::frmPicJODS, ShowHow::Rebuild}}));
    EXPECT_EQ(state::state().analysis.AnalysisZone, WholeZone);
    // An item whose window is not there says so and sets nothing.
    prompts.expectMessage(plat::mb::OK, QString::fromUtf8(session::kNotAvailableText));
    // Called directly, because triggering a disabled action does nothing and would never reach the
    // message.
    w->runMenuItem(QStringLiteral("mnugwhs"));
    // Still the value set by mnuTjac. The check for the window comes before the selector is
    // stored.
    EXPECT_EQ(state::state().analysis.AnalysisColumn, QStringLiteral("Fcodp"));
    EXPECT_EQ(w->MenuBar->actions().size(), 4);
}

TEST_F(HistoryWindowTest, BackWindowPicksByOmissionThroughTheMainWindow) {
    frmpicHou* w = openBack();
    const std::vector<int> last = ylqsOf(draws.back().issue, "YlqsHou", 12);
    // The answer is the lowest omission to pick. It has to be queued before the item is triggered,
    // since the question is asked during the trigger.
    prompts.expectInput(QStringLiteral("5"));
    ASSERT_TRUE(w->items[QStringLiteral("mnuYHigh")]->isEnabled());
    w->items[QStringLiteral("mnuYHigh")]->trigger();
    const PickSet& p = state::state().picks.back;
    int expected = 0;
    for (int n = 1; n <= 12; ++n) {
        // The limit itself counts: a number with an omission of exactly 5 is picked.
        const bool due = last[static_cast<std::size_t>(n)] >= 5;
        expected += due;
        EXPECT_EQ(p.ChosenFlags[n], due) << n;
        EXPECT_EQ(form->Command2[static_cast<std::size_t>(n)]->isChecked(), due);
        EXPECT_EQ(cell(w, GridZone::Back, 103, n), due ? QStringLiteral("√") : QString()) << n;
    }
    // Without at least one picked number the comparison would prove little, and ChosenNumbers[1]
    // below would hold no pick to work with.
    ASSERT_GT(expected, 0);
    EXPECT_EQ(form->Label10->text(), QString::number(expected));
    // A click on a value label drops a pick; the right button makes a banker.
    const int first = p.ChosenNumbers[1];
    QTest::mouseClick(w->Label6H[static_cast<std::size_t>(first)], Qt::LeftButton);
    EXPECT_FALSE(p.ChosenFlags[first]);
    EXPECT_FALSE(form->Command2[static_cast<std::size_t>(first)]->isChecked());
    EXPECT_TRUE(cell(w, GridZone::Back, 103, first).isEmpty());
    --expected;
    // The number has just been unpicked, so it becomes a banker from a neutral state. In the
    // front-and-back window the same step is tried on a number still chosen.
    banker(w, w->Label6H[static_cast<std::size_t>(first)]);
    EXPECT_TRUE(p.BankerFlags[first]);
    EXPECT_EQ(form->Label11->text(), QStringLiteral("1"));
    EXPECT_EQ(w->Label4H[static_cast<std::size_t>(first)]->palette().color(QPalette::WindowText), QColor(0, 255, 0));
    // Taking out the first pick must close the gap and leave the others in ascending order.
    for (int k = 2; k <= p.ChosenCount; ++k) EXPECT_LT(p.ChosenNumbers[k - 1], p.ChosenNumbers[k]);
    const QStringList bar = [&] {
        QStringList out;
        for (QAction* a : w->MenuBar->actions()) out << a->text();
        return out;
    }();
    // Index 3 makes it the fourth menu. The texts are collected first so that a failure is about
    // the place and not about one action.
    EXPECT_EQ(bar.indexOf(QStringLiteral("选号管理(&M)")), 3);
}

// The whole real history read through the main window's own import.
class RealHistoryWindowTest : public testing_support::AnalysisWindowFixture {
protected:
    // There is no SetUp here, because the tests load their draws in different ways and open the
    // main window themselves. The windows are closed before their openers and the main window go.
    void TearDown() override {
        testing_support::closeHistoryWindows();
        unregisterHistoryWindows();
        session::setMainWindow(nullptr);
        MainWindowFixture::TearDown();
    }
};

TEST_F(RealHistoryWindowTest, AllThreeWindowsOverTheRealHistory) {
    open();
    session::setMainWindow(form.get());
    // Registered before the import, so the windows opened later must show the draws as they stand
    // at opening and not as they were here.
    registerHistoryWindows(nullptr);
    const auto& all = testing_support::realTwoZoneHistory();
    // A fatal failure inside a helper returns from the helper alone. The macro stops the test as
    // well, so nothing below runs over a half-read history.
    ASSERT_NO_FATAL_FAILURE(importRealHistory());
    const int d = static_cast<int>(all.size());
    ASSERT_EQ(state::state().history.DrawCount, d);

    form->Command48->click();
    HistoryWindowBase* w = historyWindow(HistoryKind::Combined);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->parts(GridZone::Front).model->gridRows(), d + 4);
    int front = 0, back = 0;
    for (int n = 1; n <= 35; ++n) front += w->parts(GridZone::Front).model->text(d + 2, n).toInt();
    for (int n = 1; n <= 12; ++n) back += w->parts(GridZone::Back).model->text(d + 2, n).toInt();
    // Each draw adds five front hits and two back hits. A number lost, counted twice or put in the
    // wrong zone would change one of the sums.
    EXPECT_EQ(front, 5 * d);
    EXPECT_EQ(back, 2 * d);
    for (int k = 0; k < 7; ++k) {
        const int n = all.back().numbers[static_cast<std::size_t>(k)];
        // Indexes 0 to 4 are front numbers, 5 and 6 back ones.
        const GridZone z = k < 5 ? GridZone::Front : GridZone::Back;
        EXPECT_EQ(w->parts(z).model->cell(d, n).background, QColor(0, 255, 0));
        EXPECT_EQ(w->parts(z).model->text(d + 1, n), QStringLiteral("0")) << "just drawn";
    }
    form->Command9->click();
    ASSERT_NE(historyWindow(HistoryKind::Front), nullptr);
    // Opened while the front-and-back window is still there. The three kinds do not replace each
    // other, only a second window of the same kind does.
    EXPECT_EQ(historyWindow(HistoryKind::Front)->parts(GridZone::Front).model->gridRows(), d + 4);
    form->Command10->click();
    ASSERT_NE(historyWindow(HistoryKind::Back), nullptr);
    EXPECT_EQ(historyWindow(HistoryKind::Back)->parts(GridZone::Back).model->text(0, 12), QStringLiteral("12"));
    EXPECT_NE(historyWindow(HistoryKind::Combined), nullptr) << "each window has its own place";
}

// Over the real history every panel's bars spread around half a box: none
// stays empty or full whatever the zone's size, and the figures are drawn
// over them as BarLabels that read on both parts of a bar.
TEST_F(RealHistoryWindowTest, EveryPanelsBarsMoveOverTheRealHistory) {
    openOverRealDraws(testing_support::realTwoZoneHistory().size());
    registerHistoryWindows(nullptr);
    form->Command48->click();
    form->Command9->click();
    form->Command10->click();
    const struct {
        HistoryKind kind;
        GridZone zone;
        int size;
        const char* what;
    } panels[] = {{HistoryKind::Combined, GridZone::Front, 35, "frmpic front"},
                  {HistoryKind::Combined, GridZone::Back, 12, "frmpic back"},
                  {HistoryKind::Front, GridZone::Front, 35, "frmpicQian"},
                  {HistoryKind::Back, GridZone::Back, 12, "frmpicHou"}};
    for (const auto& p : panels) {
        SCOPED_TRACE(p.what);
        HistoryWindowBase* w = historyWindow(p.kind);
        ASSERT_NE(w, nullptr);
        const ZoneParts& z = w->parts(p.zone);
        int empty = 0, full = 0;
        // The two start at opposite ends, so the first bar already sets both.
        double least = 1, most = 0;
        for (int n = 1; n <= p.size; ++n) {
            const double f = z.bars[static_cast<std::size_t>(n)]->fraction();
            empty += f == 0;
            full += f == 1;
            least = std::min(least, f);
            most = std::max(most, f);
            // The figure lies over the bar, where a plain label could be hard to read on one of
            // its two parts. The cast fails if the slot holds any other widget.
            EXPECT_NE(qobject_cast<common::BarLabel*>(z.values[static_cast<std::size_t>(n)]), nullptr) << n;
        }
        EXPECT_LT(empty, p.size);
        EXPECT_LT(full, p.size);
        EXPECT_EQ(empty + full, 0) << "the real shares lie within a third of the expected one";
        // A full box spans two thirds of the even share, so a difference of 0.15 in the bar is a
        // tenth of that share.
        EXPECT_GT(most - least, 0.15) << "the bars tell the numbers apart";
        EXPECT_LT(least, 0.5);
        EXPECT_GT(most, 0.5);
    }
}

// With more than 999 draws the appearance counts have four digits: every
// number column of the three windows is wide enough to show them whole, in
// the grid's own font and style, as the grid's delegate measures a cell.
TEST_F(RealHistoryWindowTest, NumberColumnsShowFourDigitCountsWhole) {
    // The real history three times over, under issues of its own: 8,000 draws and more.
    std::vector<RealDraw> many;
    const auto& real = testing_support::realTwoZoneHistory();
    for (int round = 0; round < 3; ++round)
        for (std::size_t i = 0; i < real.size(); ++i) {
            // A copy, so the shared history that the other tests read keeps its issues.
            RealDraw d = real[i];
            // The numbers run on over all three rounds, from 1000001 upward. Repeating the real
            // issues would give several draws the same issue, and the order is taken from it.
            d.issue = static_cast<std::int32_t>(1000000 + many.size() + 1);
            many.push_back(d);
        }
    openOverDraws(many);
    registerHistoryWindows(nullptr);
    form->Command48->click();
    form->Command9->click();
    form->Command10->click();
    const int d = static_cast<int>(many.size());
    const std::pair<HistoryKind, GridZone> grids[] = {{HistoryKind::Combined, GridZone::Front},
                                                      {HistoryKind::Combined, GridZone::Back},
                                                      {HistoryKind::Front, GridZone::Front},
                                                      {HistoryKind::Back, GridZone::Back}};
    for (const auto& [kind, zone] : grids) {
        HistoryWindowBase* w = historyWindow(kind);
        ASSERT_NE(w, nullptr);
        const ZoneParts& z = w->parts(zone);
        QTableView* g = z.grid;
        QStyleOptionViewItem opt;
        // The option is filled from the grid as its delegate would see it. The font and its
        // metrics are set from the grid as well, since the width of the digits depends on them.
        opt.initFrom(g);
        opt.widget = g;
        opt.font = g->font();
        opt.fontMetrics = QFontMetrics(g->font());
        int fourDigits = 0;
        for (int n = 1; n < z.model->gridCols(); ++n) {
            const QString count = z.model->text(d + 2, n);
            fourDigits += count.size() == 4;
            // The width the delegate asks for the real text of the cell, margins included.
            // Measuring the digits alone would come out too small.
            const QSize need = g->itemDelegate()->sizeHint(opt, z.model->indexAt(d + 2, n));
            // The cell is the column less its grid line.
            EXPECT_LE(need.width(), g->columnWidth(n - 1) - (g->showGrid() ? 1 : 0))
                << w->objectName().toStdString() << " column " << n << " \"" << count.toStdString() << "\"";
        }
        // Makes sure four-digit counts really occur in this grid. Otherwise the widths above would
        // have been tested on shorter texts.
        EXPECT_GT(fourDigits, 0) << w->objectName().toStdString();
    }
}

}  // namespace
