// The analysis board offscreen: opened from the main window, picks made on it
// through the main window's board and within the game's shape, the recount
// and the issue lookup on its grid, and every window its menus open.
#include "common/analysis/cooccurrencewindow.h"
#include "common/analysis/frm3Dtec.h"
#include "common/analysis/frm3Dtj.h"
#include "common/platform/cellgrid.h"
#include "common/platform/numbers.h"
#include "digitpick/analysis/Frmpic.h"
#include "digitpick/analysis/pulsecharts.h"
#include "digitpick/analysis/tablewindows.h"
#include "digitpick/history/parabatch.h"
#include "tests/digitpick/analysis/analysis_fixture.h"
#include "tests/digitpick/history/history_fixture.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QtTest/QTest>

using namespace digitpick;
using namespace digitpick::analysis;

namespace {

class FrmpicTest : public testing_support::AnalysisFixture {
protected:
    // Position 3: 4 three times, 7 twice, 1 once; the newest draw 5 5 4 5 4.
    static std::vector<TextDraw> sixDraws() {
        return testing_support::drawsOf({"2024001 00409", "2024002 11718", "2024003 22427", "2024004 33136",
                                         "2024005 44745", "2024006 55454"});
    }
    Frmpic* openBoard() {
        form->CmdHtyals->click();
        return window<Frmpic>(AnalysisWindow::Frmpic);
    }
    static QString cell(Frmpic* b, int r, int c) { return b->model->text(r, c); }
    // A release of `button` over grid cell (r, c).
    static void release(Frmpic* b, int r, int c, Qt::MouseButton button = Qt::LeftButton) {
        plat::setCellGridCurrent(b->MSFlexGrid1, r, c);
        b->MSFlexGrid1_MouseUp(button);
    }
    static void doubleClick(Frmpic* b, int r) {
        plat::setCellGridCurrent(b->MSFlexGrid1, r, 1);
        b->MSFlexGrid1_DblClick();
    }
    QPushButton* box(int p, int d) { return form->digitBoxes(p)[static_cast<std::size_t>(d)]; }
};

TEST_F(FrmpicTest, OpensFromTheMainWindowWithTheHistoryAndPicksMadeBefore) {
    open(sixDraws());
    box(2, 3)->click();  // picked in the main window before the board opens
    Frmpic* b = openBoard();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->windowTitle(), QStringLiteral("历史分析"));
    EXPECT_EQ(b->model->gridRows(), 10);
    EXPECT_EQ(b->model->gridCols(), 55);
    EXPECT_EQ(cell(b, 6, 0), "2024006");
    EXPECT_EQ(cell(b, 6, digitColumn(3, 4)), "4");
    EXPECT_EQ(cell(b, 9, digitColumn(2, 3)), QStringLiteral("√"));
    EXPECT_EQ(b->Picture[2][3]->barColour(), kBarPicked);
    EXPECT_EQ(b->Picture[2][4]->barColour(), kBarUnpicked);
    // Appearances over every draw; the omission row holds the newest figures.
    EXPECT_EQ(cell(b, 8, digitColumn(3, 4)), "3");
    EXPECT_EQ(cell(b, 8, digitColumn(3, 7)), "2");
    EXPECT_EQ(cell(b, 7, digitColumn(3, 4)), "0");
    EXPECT_EQ(cell(b, 7, digitColumn(3, 7)), "1");
    EXPECT_EQ(cell(b, 7, digitColumn(3, 1)), "2");
    EXPECT_EQ(cell(b, 7, digitColumn(3, 9)), "6");
    // Probabilities as labels: six draws, digit 4 at position 3 half of them.
    EXPECT_EQ(b->Label[3][4]->text(), plat::numberText(state().figures.DigitProbability(3, 4)));
    // Opening it again builds it afresh: still one board.
    form->CmdHtyals->click();
    EXPECT_NE(window<Frmpic>(AnalysisWindow::Frmpic), nullptr);
}

TEST_F(FrmpicTest, PicksGoThroughTheMainBoardAndKeepToTheShape) {
    GameShape shape;
    shape.FirstPositionMax = 6;
    open(sixDraws(), shape);
    Frmpic* b = openBoard();
    ASSERT_NE(b, nullptr);
    // A label click picks: the main window's box and label follow.
    b->Label_Click(2, 3);
    b->Label_Click(2, 7);
    b->Label_Click(2, 5);
    EXPECT_TRUE(box(2, 3)->isChecked());
    EXPECT_EQ(form->Label200[2]->text(), QStringLiteral(" 3  7  5 "));
    EXPECT_EQ(cell(b, 9, digitColumn(2, 7)), QStringLiteral("√"));
    EXPECT_EQ(b->Picture[2][7]->barColour(), kBarPicked);
    b->Label_Click(2, 7);
    EXPECT_EQ(form->Label200[2]->text(), QStringLiteral(" 3  5 "));
    EXPECT_FALSE(box(2, 7)->isChecked());
    EXPECT_EQ(cell(b, 9, digitColumn(2, 7)), "");
    EXPECT_EQ(b->Picture[2][7]->barColour(), kBarUnpicked);
    EXPECT_EQ(state().selection.ChosenOrder(2, 5), 2);

    // A release on a draw row or the selection row toggles that column's digit, whatever the button.
    release(b, 3, digitColumn(4, 8), Qt::RightButton);
    EXPECT_TRUE(state().selection.ChosenFlags(4, 8));
    EXPECT_TRUE(box(4, 8)->isChecked());
    EXPECT_EQ(cell(b, 9, digitColumn(4, 8)), QStringLiteral("√"));
    release(b, 9, digitColumn(4, 8));
    EXPECT_FALSE(state().selection.ChosenFlags(4, 8));
    // Not on the omission and appearance rows, nor on a separator.
    release(b, 7, digitColumn(4, 8));
    release(b, 8, digitColumn(4, 8));
    release(b, 2, 11);
    EXPECT_FALSE(state().selection.ChosenFlags(4, 8));
    EXPECT_FALSE(state().selection.ChosenFlags(1, 9));

    // Digits the game does not take: not at position 1 above 6, nothing past position 5.
    b->Label_Click(1, 8);
    b->Picture1_Click(boardIndex(1, 9));
    EXPECT_FALSE(state().selection.ChosenFlags(1, 8));
    EXPECT_FALSE(state().selection.ChosenFlags(1, 9));
    EXPECT_FALSE(b->Label[1][8]->isEnabled());
    for (int k : {0, -3, 71, 70, boardIndex(6, 0)}) b->Picture1_Click(k);
    for (int d = 0; d <= 9; ++d) {
        EXPECT_FALSE(state().selection.ChosenFlags(6, d));
        EXPECT_FALSE(state().selection.ChosenFlags(7, d));
    }
    b->Picture1_Click(1);
    EXPECT_TRUE(state().selection.ChosenFlags(1, 0));
    EXPECT_EQ(plat::cellGridCurrentCol(b->MSFlexGrid1), 1);
    EXPECT_EQ(plat::cellGridCurrentRow(b->MSFlexGrid1), 9);
    // Position items of positions the game lacks are not offered.
    for (const char* n : {"mnuZswei6", "mnuZswei7", "mnuTjwei6", "mnuTjwei7", "Gao6", "Di7"})
        EXPECT_FALSE(b->items.at(QString::fromLatin1(n))->isVisible()) << n;
    EXPECT_TRUE(b->items.at(QStringLiteral("mnuTjwei5"))->isVisible());
}

TEST_F(FrmpicTest, RecountAndIssueLookupOnTheGrid) {
    open(sixDraws());
    Frmpic* b = openBoard();
    ASSERT_NE(b, nullptr);
    const auto omissionBefore = omissionOf(state().figures);
    // The last two draws: 2 4 7 4 5 (no: 4 4 7 4 5) and 5 5 4 5 4.
    prompts.expectInput(QStringLiteral("2"), QStringLiteral("检索指定历史阶段"));
    doubleClick(b, 8);
    EXPECT_EQ(cell(b, 8, digitColumn(3, 4)), "1");
    EXPECT_EQ(cell(b, 8, digitColumn(3, 7)), "1");
    EXPECT_EQ(cell(b, 8, digitColumn(1, 0)), "0");
    // 0 ends; a letter is answered and asked again; a negative with Cancel ends.
    prompts.expectInput(QStringLiteral("0"));
    doubleClick(b, 8);
    prompts.expectInput(QStringLiteral("abc")).expectMessage(plat::mb::OK, QStringLiteral("请输入数字"));
    prompts.expectInput(QStringLiteral("-5")).expectMessage(plat::mb::Cancel, QStringLiteral("请输入一个正数"));
    doubleClick(b, 8);
    EXPECT_EQ(cell(b, 8, digitColumn(3, 4)), "1");
    // Every draw again.
    prompts.expectInput(QStringLiteral("6"));
    doubleClick(b, 8);
    EXPECT_EQ(cell(b, 8, digitColumn(3, 4)), "3");

    // The omission figures stored with the third draw: the board shows them, the shared ones stay.
    prompts.expectInput(QStringLiteral("2024003"), QStringLiteral("检索指定历史期号"));
    doubleClick(b, 7);
    EXPECT_EQ(cell(b, 7, digitColumn(3, 4)), "0");
    EXPECT_EQ(cell(b, 7, digitColumn(3, 7)), "1");
    EXPECT_EQ(cell(b, 7, digitColumn(1, 5)), "3");
    EXPECT_EQ(omissionOf(state().figures), omissionBefore);
    EXPECT_EQ(state().figures.Omission(3, 4), 0);
    EXPECT_EQ(state().figures.Omission(1, 5), 0);
    // An issue not stored changes nothing; "0" and Cancel end.
    prompts.expectInput(QStringLiteral("2099001")).expectMessage(plat::mb::OK, QStringLiteral("2099001"));
    doubleClick(b, 7);
    prompts.expectInput(QStringLiteral("0"));
    doubleClick(b, 7);
    prompts.expectInput(std::nullopt);
    doubleClick(b, 7);
    EXPECT_EQ(cell(b, 7, digitColumn(1, 5)), "3");
    EXPECT_EQ(omissionOf(state().figures), omissionBefore);
    // A double-click on a draw row does nothing.
    doubleClick(b, 2);
}

TEST_F(FrmpicTest, MenusOpenEveryChartAndTable) {
    open(sixDraws());
    Frmpic* b = openBoard();
    ASSERT_NE(b, nullptr);
    auto run = [&](const char* item) { b->items.at(QString::fromLatin1(item))->trigger(); };

    run("mnuLit");
    auto* list = window<FrmJcsarr>(AnalysisWindow::FrmJcsarr);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->model->columnCount(), 42);
    EXPECT_EQ(list->model->rowCount(), 6);
    EXPECT_EQ(list->model->caption(41), QStringLiteral("5位标准差"));

    run("mnuXg");
    auto* xg = window<FrmXg>(AnalysisWindow::FrmXg);
    ASSERT_NE(xg, nullptr);
    EXPECT_EQ(xg->shownList(), common::CooccurrenceWindow::List::Pairs);
    EXPECT_EQ(xg->table().counts.total(), 6 * 10);

    run("mnuFljp0");
    auto* gs = window<FrmGs>(AnalysisWindow::FrmGs);
    ASSERT_NE(gs, nullptr);
    EXPECT_EQ(gs->model->text(12, 0), QStringLiteral("上1期跟随"));
    EXPECT_EQ(gs->model->text(13, 0), "5");
    run("mnuFljp1");
    gs = window<FrmGs>(AnalysisWindow::FrmGs);
    ASSERT_NE(gs, nullptr);
    EXPECT_EQ(state().analysis.FollowStep, 1);
    EXPECT_EQ(gs->model->text(12, 0), QStringLiteral("上2期跟随"));
    EXPECT_EQ(gs->model->text(15, 0), "7") << "the draw before the last";

    for (auto [item, w, strips] : {std::tuple{"mnuJo", AnalysisWindow::Frmjo, 5}, std::tuple{"mnuDx", AnalysisWindow::Frmbm, 5},
                                   std::tuple{"mnuSumJo", AnalysisWindow::FrmSumjo, 1}}) {
        run(item);
        auto* chart = window<PulseChart>(w);
        ASSERT_NE(chart, nullptr) << item;
        EXPECT_EQ(chart->stripsShown(), strips) << item;
        const int first = w == AnalysisWindow::FrmSumjo ? 0 : 1;
        EXPECT_EQ(chart->Picture1[static_cast<std::size_t>(first)]->marks().size() >= 6u, true) << item;
        if (strips == 5) {
            EXPECT_FALSE(chart->Picture1[6]->isVisible());
        }
    }

    run("mnuZswei3");
    auto* trend = window<common::frm3Dtec>(AnalysisWindow::frm3Dtec);
    ASSERT_NE(trend, nullptr);
    EXPECT_EQ(state().analysis.AnalysisColumn, "fig3");
    EXPECT_EQ(trend->shown().values.size(), 7u);
    EXPECT_EQ(trend->shown().values[6], 4.0);
    EXPECT_EQ(trend->intAxisTop, 10);

    run("mnuTjwei3");
    auto* dist = window<common::frm3Dtj>(AnalysisWindow::frm3Dtj);
    ASSERT_NE(dist, nullptr);
    EXPECT_EQ(dist->distribution().rowLabels, (QStringList{"1", "2", "3", "4", "5", "6", "7"}));
    EXPECT_EQ(dist->distribution().columns[0], (std::vector<long long>{1, 0, 0, 3, 0, 0, 2}));
    run("mnuJZT");
    EXPECT_EQ(state().analysis.AnalysisColumn, "intZfnum");
    EXPECT_EQ(dist->shownColumn(), "intZfnum");
    run("mnuTjchusan2");
    EXPECT_EQ(state().analysis.AnalysisColumn, "Div32");
}

}  // namespace
