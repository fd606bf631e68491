// The analysis board offscreen: opened from the main window, picks made on it
// through the main window's board and within the game's shape, the recount
// and the issue lookup on its grid, and every window its menus open.
#include "common/analysis/cooccurrencewindow.h"
#include "common/analysis/frm3Dtec.h"
#include "common/analysis/frm3Dtj.h"
#include "common/history/historyprompts.h"
#include "common/platform/cellgrid.h"
#include "common/platform/numbers.h"
#include "common/shell/frmXhfw.h"
#include "digitpick/analysis/Frmpic.h"
#include "digitpick/analysis/pulsecharts.h"
#include "digitpick/analysis/tablewindows.h"
#include "digitpick/history/parabatch.h"
#include "tests/digitpick/analysis/analysis_fixture.h"
#include "tests/digitpick/history/history_fixture.h"
#include "tests/support/shown_prompts.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTimer>
#include <QtTest/QTest>

#include <cmath>

using namespace digitpick::history;
using namespace digitpick::state;
using namespace digitpick::analysis;

namespace {

class FrmpicTest : public testing_support::AnalysisFixture {
protected:
    // Position 3: 4 three times, 7 twice, 1 once; the newest draw 5 5 4 5 4.
    static std::vector<TextDraw> sixDraws() {
        return testing_support::drawsOf(
            {"2024001 00409", "2024002 11718", "2024003 22427", "2024004 33136", "2024005 44745", "2024006 55454"});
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
    // The range dialog of a frequency pick, answered "every draw" once it shows.
    static void countOverEveryDraw() {
        QTimer::singleShot(0, [] {
            auto* d = qobject_cast<common::frmXhfw*>(QApplication::activeModalWidget());
            ASSERT_NE(d, nullptr);
            d->Option1[0]->setChecked(true);
            d->Command1->click();
        });
    }
};

// The contrast of two colours as the accessibility guidelines reckon it, 1 to 21.
double contrast(const QColor& a, const QColor& b) {
    auto luminance = [](const QColor& c) {
        auto lin = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * lin(c.redF()) + 0.7152 * lin(c.greenF()) + 0.0722 * lin(c.blueF());
    };
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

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
    EXPECT_EQ(b->Label[3][4]->text(), QStringLiteral("50.00"));
    // Opening it again builds it afresh: still one board.
    form->CmdHtyals->click();
    EXPECT_NE(window<Frmpic>(AnalysisWindow::Frmpic), nullptr);
}

// What the board shows of a game of 3, 5 and 7 positions: the bar columns
// of its positions only, probability labels that fit their boxes, and the
// digits of the draw rows readable on their green.
class FrmpicShapes : public FrmpicTest, public testing::WithParamInterface<int> {};

TEST_P(FrmpicShapes, TheBoardShowsTheGamesPositionsReadably) {
    const int positions = GetParam();
    GameShape shape;
    shape.PositionCount = positions;
    std::vector<TextDraw> draws;
    for (int r = 1; r <= 7; ++r) {
        TextDraw d;
        d.issue = 2024000 + r;
        for (int p = 1; p <= positions; ++p) d.digits[static_cast<std::size_t>(p)] = (r * p + r / 3) % 10;
        draws.push_back(d);
    }
    open(draws, shape);
    Frmpic* b = openBoard();
    ASSERT_NE(b, nullptr);
    for (int p = 1; p <= 7; ++p) {
        EXPECT_EQ(b->Label8[static_cast<std::size_t>(p - 1)]->isVisibleTo(b), p <= positions) << p;
        for (int d = 0; d <= 9; ++d) {
            EXPECT_EQ(b->Picture[static_cast<std::size_t>(p)][static_cast<std::size_t>(d)]->isVisibleTo(b),
                      p <= positions)
                << p << d;
            if (p > positions) continue;
            common::BarLabel* l = b->Label[static_cast<std::size_t>(p)][static_cast<std::size_t>(d)];
            EXPECT_EQ(l->text(), QString::number(state().figures.DigitProbability(p, d), 'f', 2)) << p << d;
            EXPECT_LE(l->fontMetrics().horizontalAdvance(l->text()), l->contentsRect().width()) << p << d;
        }
    }
    const QColor viewText = b->MSFlexGrid1->palette().color(QPalette::Text);
    int hits = 0;
    for (int r = 1; r <= 7; ++r)
        for (int c = 1; c < b->model->gridCols(); ++c) {
            const plat::GridCell cell = b->model->cell(r, c);
            if (cell.text.isEmpty()) continue;
            ++hits;
            EXPECT_EQ(cell.background, kHitGreen);
            const QColor text = cell.foreground.isValid() ? cell.foreground : viewText;
            EXPECT_GE(contrast(text, cell.background), 4.5) << r << "," << c;
        }
    EXPECT_EQ(hits, 7 * positions);
}

INSTANTIATE_TEST_SUITE_P(Positions, FrmpicShapes, testing::Values(3, 5, 7));

// A probability that runs to many places ("9.9365234375") shows as 9.94.
TEST(BoardTexts, ProbabilityWithTwoDecimals) {
    EXPECT_EQ(probabilityText(9.9365234375), QStringLiteral("9.94"));
    EXPECT_EQ(probabilityText(10), QStringLiteral("10.00"));
    EXPECT_EQ(probabilityText(100), QStringLiteral("100.00"));
    EXPECT_EQ(probabilityText(0), QStringLiteral("0.00"));
}

// Opening the board brings the shared omission figures up to the newest
// omission row, whatever memory held.
TEST_F(FrmpicTest, OpeningRefreshesTheSharedOmissionFromTheNewestRow) {
    open(sixDraws());
    const auto stored = omissionOf(state().figures);
    for (int p = 1; p <= 7; ++p)
        for (int d = 0; d <= 9; ++d) state().figures.Omission(p, d) = 99;
    Frmpic* b = openBoard();
    ASSERT_NE(b, nullptr);
    for (int p = 1; p <= 5; ++p)
        for (int d = 0; d <= 9; ++d) {
            EXPECT_EQ(state().figures.Omission(p, d), stored[static_cast<std::size_t>(p)][static_cast<std::size_t>(d)])
                << p << d;
            EXPECT_EQ(cell(b, 7, digitColumn(p, d)),
                      QString::number(stored[static_cast<std::size_t>(p)][static_cast<std::size_t>(d)]))
                << p << d;
        }
    EXPECT_EQ(state().figures.Omission(3, 4), 0);
    EXPECT_EQ(state().figures.Omission(3, 9), 6);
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

// The board's frequency picks run the main window's pick of their position
// and mark the new digits at once.
TEST_F(FrmpicTest, FrequencyPicksFromTheBoardsMenu) {
    open(sixDraws());
    Frmpic* b = openBoard();
    ASSERT_NE(b, nullptr);
    // Position 3 over every draw: 4 three times, 7 twice.
    prompts.expectInput(QStringLiteral("2"));
    countOverEveryDraw();
    b->items.at(QStringLiteral("Gao3"))->trigger();
    EXPECT_EQ(testing_support::lastShown(prompts).title, QStringLiteral("高频选号"));
    EXPECT_TRUE(state().selection.ChosenFlags(3, 4));
    EXPECT_TRUE(state().selection.ChosenFlags(3, 7));
    EXPECT_EQ(state().selection.ChosenDigitCounts[3], 2);
    for (int p : {1, 2, 4, 5}) EXPECT_EQ(state().selection.ChosenDigitCounts[p], 0) << p;
    EXPECT_EQ(cell(b, 9, digitColumn(3, 4)), QStringLiteral("√"));
    EXPECT_EQ(cell(b, 9, digitColumn(3, 7)), QStringLiteral("√"));
    EXPECT_TRUE(box(3, 7)->isChecked());
    // The least drawn digit of every position.
    prompts.expectInput(QStringLiteral("1"));
    countOverEveryDraw();
    b->items.at(QStringLiteral("Dige"))->trigger();
    EXPECT_EQ(testing_support::lastShown(prompts).title, QStringLiteral("低频选号"));
    for (int p : {1, 2, 4, 5}) EXPECT_EQ(state().selection.ChosenDigitCounts[p], 1) << p;
    EXPECT_EQ(state().selection.ChosenDigitCounts[3], 3);
}

TEST_F(FrmpicTest, RecountAndIssueLookupOnTheGrid) {
    open(sixDraws());
    Frmpic* b = openBoard();
    ASSERT_NE(b, nullptr);
    const auto omissionBefore = omissionOf(state().figures);
    // The last two draws: 2 4 7 4 5 (no: 4 4 7 4 5) and 5 5 4 5 4.
    prompts.expectInput(QStringLiteral("2"), QStringLiteral("检索指定历史阶段"));
    doubleClick(b, 8);
    EXPECT_EQ(testing_support::lastShown(prompts).text,
              QStringLiteral(
                  "检索指定历史阶段各位上的各个号码出现的次数。请输入过滤检索历史号码的期数，所填数字表示最近前若干期，"
                  "缺省将检索所有期。检索后的统计值将作为本表格的“出现次数”统计项的相应项目。"));
    EXPECT_EQ(testing_support::lastShown(prompts).title, QStringLiteral("历史次数检索"));
    EXPECT_EQ(testing_support::lastShown(prompts).def, QStringLiteral("6"));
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
    EXPECT_EQ(testing_support::lastShown(prompts).text,
              QStringLiteral("检索指定历史期号的遗漏期数。请输入过滤检索历史期号。"));
    EXPECT_EQ(testing_support::lastShown(prompts).title, QStringLiteral("历史次数检索"));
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

    for (auto [item, w, strips] :
         {std::tuple{"mnuJo", AnalysisWindow::Frmjo, 5}, std::tuple{"mnuDx", AnalysisWindow::Frmbm, 5},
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

    // Beside each strip its two levels: "大" above "小", "偶" above "奇".
    for (auto [item, w, upper, lower] : {std::tuple{"mnuDx", AnalysisWindow::Frmbm, "大", "小"},
                                         std::tuple{"mnuJo", AnalysisWindow::Frmjo, "偶", "奇"},
                                         std::tuple{"mnuSumJo", AnalysisWindow::FrmSumjo, "偶", "奇"}}) {
        run(item);
        auto* chart = window<PulseChart>(w);
        ASSERT_NE(chart, nullptr) << item;
        const bool sum = w == AnalysisWindow::FrmSumjo;
        for (int strip = sum ? 0 : 1; strip <= (sum ? 0 : 5); ++strip) {
            SCOPED_TRACE(std::string(item) + " " + std::to_string(strip));
            const QWidget* picture = chart->Picture1[static_cast<std::size_t>(strip)];
            const QLabel* up = chart->Label2[static_cast<std::size_t>(sum ? 0 : 2 * (strip - 1))];
            const QLabel* down = chart->Label2[static_cast<std::size_t>(sum ? 1 : 2 * (strip - 1) + 1)];
            EXPECT_EQ(up->text(), QString::fromUtf8(upper));
            EXPECT_EQ(down->text(), QString::fromUtf8(lower));
            const int middle = picture->geometry().center().y();
            EXPECT_LT(up->geometry().center().y(), middle);
            EXPECT_GT(down->geometry().center().y(), middle);
            EXPECT_GT(up->geometry().center().y(), picture->geometry().top());
            EXPECT_LT(down->geometry().center().y(), picture->geometry().bottom());
        }
    }

    // Sums up to 24: the axis of 30 with its 30 value labels, 242 twips apart from 7200.
    run("mnuZsheshu");
    auto* sums = window<common::frm3Dtec>(AnalysisWindow::frm3Dtec);
    ASSERT_NE(sums, nullptr);
    EXPECT_EQ(sums->intMaxValue, 24);
    EXPECT_EQ(sums->intAxisTop, 30);
    for (int i = 1; i <= 30; ++i) {
        EXPECT_TRUE(sums->Label7[static_cast<std::size_t>(i)]->isVisibleTo(sums)) << i;
        EXPECT_EQ(sums->Label7[static_cast<std::size_t>(i)]->text(), QString::number(i));
        EXPECT_DOUBLE_EQ(sums->valueLabelTop(i), 7200 - 242.0 * i) << i;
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
