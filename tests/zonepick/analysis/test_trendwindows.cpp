// The number trend chart windows opened from the history windows' menus over
// stored real draws, in the frame's area as the program shows them: what
// each draws, the position buttons, redraws on activation, the print menu on
// the right button, printing to PDF and its failure message, the 3-D chart's
// types and rotation, and renders of every window with enough drawn on them.
#include "common/platform/charts/chart3d.h"
#include "common/platform/charts/chartwindow.h"
#include "tests/support/real_history.h"
#include "tests/support/render_checks.h"
#include "tests/zonepick/analysis/analysis_fixture.h"
#include "tests/zonepick/main_window_fixture.h"
#include "zonepick/Form1/Form1.h"
#include "zonepick/analysis/FrmBigb.h"
#include "zonepick/analysis/FrmBigg.h"
#include "zonepick/analysis/frm3D.h"
#include "zonepick/analysis/frmBigt.h"
#include "zonepick/analysis/frmpic.h"
#include "zonepick/analysis/registerhistorywindows.h"
#include "zonepick/analysis/registertrendwindows.h"
#include "zonepick/analysis/trendviews.h"
#include "zonepick/session/childwindows.h"
#include "zonepick/session/shellmenus.h"
#include "zonepick/state/state.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QGroupBox>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QtTest/QTest>

#include <gtest/gtest.h>

using namespace common::base;
using namespace zonepick::state;
using namespace zonepick::analysis;
using testing_support::drawnPixels;
using testing_support::pdfPages;
using testing_support::RealDraw;

namespace {

class TrendWindowTest : public testing_support::AreaWindowFixture {
protected:
    frmpic* combined() {
        form->Command48->click();
        return qobject_cast<frmpic*>(historyWindow(HistoryKind::Combined));
    }
    // Chooses a menu item of the combined history window as a user does.
    void choose(const char* item) {
        frmpic* w = qobject_cast<frmpic*>(historyWindow(HistoryKind::Combined));
        if (!w) w = combined();
        ASSERT_NE(w, nullptr);
        QAction* a = w->items.at(QLatin1String(item));
        ASSERT_TRUE(a->isEnabled()) << item;
        a->trigger();
    }
    // A printer that writes `name` in the test folder; a name with a
    // missing folder makes the print fail.
    void printTo(plat::ChartWindow* w, const QString& name, int* asked = nullptr) {
        const QString path = appPath(name);
        w->choosePrinter = [path, asked](QPrinter& p) {
            if (asked) ++*asked;
            p.setOutputFormat(QPrinter::PdfFormat);
            p.setOutputFileName(path);
            return true;
        };
    }
    static void rightClick(QWidget* on, QPoint at) { QTest::mouseClick(on, Qt::RightButton, {}, at); }
};

TEST_F(TrendWindowTest, PositionTrendsOverlayThenOnePositionThatStaysChosen) {
    EXPECT_EQ(state().analysis.TrendPosition, 0);
    choose("mnuZshi");
    FrmBigb* w = openFrmBigb();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), allPositionsCaption());
    EXPECT_EQ(area->activeSubWindow()->widget(), w);
    // The overlay: the grid, then 40 steps of seven segments and seven dots; a label per point.
    const auto& marks = w->Picture1->marks();
    EXPECT_EQ(marks.size(), 80u + 40 * 14);
    EXPECT_EQ(w->Picture1->labels().size(), 41u * 7);
    const RealDraw& newest = draws.back();
    for (int p = 1; p <= 7; ++p) {
        const plat::ChartLabel* l = nullptr;
        for (const auto& x : w->Picture1->labels())
            if (x.array == p && x.index == 40) l = &x;
        ASSERT_NE(l, nullptr);
        EXPECT_EQ(l->text, QString::number(newest.numbers[std::size_t(p - 1)]));
        EXPECT_EQ(l->topLeft.x(), 39);
    }
    // Means at load for the 100 draws and 35 + 12.
    EXPECT_FLOAT_EQ(w->IdealMean[3], 17.5f);
    double sum6 = 0;
    for (const RealDraw& d : draws) sum6 += d.numbers[5];
    EXPECT_NEAR(w->SampleMean[6], sum6 / 100, 1e-9);

    // The third position's button: its view, its labels only.
    w->Command1[3]->click();
    EXPECT_EQ(state().analysis.TrendPosition, 3);
    EXPECT_EQ(w->windowTitle(), singlePositionCaption(3));
    for (const auto& l : w->Picture1->labels()) EXPECT_EQ(l.array, 3);
    EXPECT_EQ(w->Picture1->labels().size(), 41u);
    const auto red = plat::ChartPicture{w->Picture1->marks(), {}}.marksOf(plat::ChartMark::Line, QColor(255, 0, 0));
    ASSERT_EQ(red.size(), 1u);
    EXPECT_NEAR(red[0].a.y(), 36 - w->SampleMean[3], 1e-9);

    // Closed and opened again, it shows position 3.
    activate(w);
    area->activeSubWindow()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(openFrmBigb(), nullptr);
    choose("mnuZshi");
    ASSERT_NE(openFrmBigb(), nullptr);
    EXPECT_EQ(openFrmBigb()->windowTitle(), singlePositionCaption(3));
}

TEST_F(TrendWindowTest, ActivationRedrawsFromTheHistoryOfNow) {
    choose("mnuZshi");
    FrmBigb* b = openFrmBigb();
    choose("mnuLsheshu");
    frmBigt* t = openFrmBigt();
    ASSERT_TRUE(b && t);
    EXPECT_EQ(area->activeSubWindow()->widget(), t);
    // The combined window leaves the whole draw as the zone.
    EXPECT_EQ(t->shownZone(), WholeZone);
    EXPECT_EQ(t->Picture1->scale().height, 256);

    // A new draw while the position window is behind: shown when it comes back.
    DrawHistory& h = state().history;
    const Status st = h.appendDraw(2099001, {1, 2, 3, 4, 35, 11, 12});
    ASSERT_TRUE(st);
    activate(b);
    const plat::ChartLabel* l = nullptr;
    for (const auto& x : b->Picture1->labels())
        if (x.array == 5 && x.index == 40) l = &x;
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->text, QStringLiteral("35"));

    // Another zone: the sum window draws it when it is active again.
    state().analysis.AnalysisZone = FrontZone;
    activate(t);
    EXPECT_EQ(t->shownZone(), FrontZone);
    EXPECT_EQ(t->Picture1->scale().height, 224);
    // Choosing the menu item again brings the same window forward.
    choose("mnuLsheshu");
    EXPECT_EQ(openFrmBigt(), t);
}

TEST_F(TrendWindowTest, DeviationWindowIsEmptyUntilAPositionIsChosen) {
    choose("mnuBzhun");
    FrmBigg* w = openFrmBigg();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->Picture1->marks().empty());
    EXPECT_TRUE(w->Picture1->labels().empty());
    w->cmdbzc[6]->click();
    const auto& labels = w->Picture1->labels();
    ASSERT_EQ(labels.size(), 41u);
    // Draws 60..100 of the back's first number, less the ideal mean 3.
    for (const auto& l : labels) {
        const int d = 60 + l.index;
        EXPECT_EQ(l.text, deviationText(draws[std::size_t(d - 1)].numbers[5] - 3.0)) << d;
    }
    const plat::ChartPicture view = deviationView(state().history, 6);
    EXPECT_EQ(w->Picture1->marks(), view.marks);
    // The right button pops the print menu over the window's own background
    // only; the left button never.
    int popped = 0;
    w->popupMenu = [&popped](QMenu* m) {
        EXPECT_EQ(m->objectName(), QStringLiteral("mnuPt"));
        ++popped;
    };
    const QPoint background(w->width() - 3, w->height() / 2);
    ASSERT_EQ(w->childAt(background), nullptr);
    rightClick(w, background);
    EXPECT_EQ(popped, 1);
    QTest::mouseClick(w, Qt::LeftButton, {}, background);
    rightClick(w->Picture1, w->Picture1->rect().center());
    rightClick(w->cmdbzc[1], w->cmdbzc[1]->rect().center());
    EXPECT_EQ(popped, 1);
}

TEST_F(TrendWindowTest, SumAndPositionWindowsOfferPrintingOnTheirPicture) {
    choose("mnuLsheshu");
    frmBigt* t = openFrmBigt();
    choose("mnuZshi");
    FrmBigb* b = openFrmBigb();
    ASSERT_TRUE(t && b);
    for (plat::ChartWindow* w : {static_cast<plat::ChartWindow*>(t), static_cast<plat::ChartWindow*>(b)}) {
        int printed = 0;
        printTo(w, QStringLiteral("%1.pdf").arg(w->objectName()), &printed);
        // The menu's item is chosen as the user does.
        w->popupMenu = [](QMenu* m) { m->actions().value(0)->trigger(); };
        auto* picture = w->findChild<plat::ChartCanvas*>(QStringLiteral("Picture1"));
        QTest::mouseClick(picture, Qt::LeftButton, {}, picture->rect().center());
        EXPECT_EQ(printed, 0);
        rightClick(picture, picture->rect().center());
        EXPECT_EQ(printed, 1) << w->objectName().toStdString();
        const QString pdf = appPath(QStringLiteral("%1.pdf").arg(w->objectName()));
        EXPECT_EQ(pdfPages(pdf), 1);
        EXPECT_GT(QFileInfo(pdf).size(), 2000);
    }
    // The sum picture shows the chart cursor under the pointer.
    QTest::mouseMove(t->Picture1, t->Picture1->rect().center());
    t->Picture1_MouseMove();
    EXPECT_EQ(t->Picture1->cursor().shape(), Qt::BitmapCursor);
    EXPECT_EQ(t->Picture1->cursor().hotSpot(), QPoint(16, 16));
}

TEST_F(TrendWindowTest, AFailedPrintSaysSoAndLeavesTheWindow) {
    choose("mnuZshi");
    FrmBigb* w = openFrmBigb();
    ASSERT_NE(w, nullptr);
    const auto before = w->Picture1->marks();
    printTo(w, QStringLiteral("missing/folder/out.pdf"));
    prompts.expectMessage(plat::mb::OK, QString::fromUtf8(plat::kChartPrintFailedText));
    w->mnuPrint->trigger();
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_EQ(prompts.shown()[0].text, QStringLiteral("抱歉！发生错误，图形不能打印！"));
    EXPECT_EQ(prompts.shown()[0].buttons, plat::mb::OKOnly);
    EXPECT_TRUE(prompts.shown()[0].title.isEmpty());
    EXPECT_EQ(w->Picture1->marks(), before);
    // A cancelled printer choice prints nothing and says nothing.
    w->choosePrinter = [](QPrinter&) { return false; };
    w->mnuPrint->trigger();
    EXPECT_EQ(prompts.shown().size(), 1u);
}

TEST_F(TrendWindowTest, ThreeDimensionalChartIsModalTurnsAndLeavesTheClipboard) {
    QApplication::clipboard()->setText(QStringLiteral("the user's copy"));
    frmpic* history = combined();
    ASSERT_NE(history, nullptr);
    bool checked = false;
    QTimer::singleShot(0, [&] {
        frm3D* w = openFrm3D();
        ASSERT_NE(w, nullptr);
        checked = true;
        EXPECT_EQ(QApplication::activeModalWidget(), w);
        EXPECT_EQ(w->windowTitle(), QStringLiteral("历史号码走势3D跟踪显示"));
        const plat::ChartData& data = w->MSChart1->data();
        EXPECT_EQ(data.seriesCount(), 7);
        EXPECT_EQ(data.rowCount(), 100);
        EXPECT_EQ(data.series[6][99], draws.back().numbers[6]);
        EXPECT_TRUE(w->MSChart1->legendShown());
        EXPECT_EQ(w->MSChart1->chartType(), plat::ChartType::Line3D);
        EXPECT_TRUE(w->Option1[1]->isChecked());
        // "3D条形(位变)" and "3D条形(时变)" give the same chart.
        QTest::mouseClick(w->Option1[7], Qt::LeftButton);
        EXPECT_EQ(w->MSChart1->chartType(), plat::ChartType::Bar3D);
        const QImage bars = w->MSChart1->image(QSize(700, 450));
        QTest::mouseClick(w->Option1[0], Qt::LeftButton);
        EXPECT_EQ(w->MSChart1->image(QSize(700, 450)), bars);
        EXPECT_GT(drawnPixels(bars), 700 * 450 / 10);
        // Dragging turns it.
        const plat::ChartView before = w->MSChart1->view();
        const QPoint c = w->MSChart1->rect().center();
        QTest::mousePress(w->MSChart1, Qt::LeftButton, {}, c);
        QTest::mouseMove(w->MSChart1, c + QPoint(60, -30));
        QTest::mouseRelease(w->MSChart1, Qt::LeftButton, {}, c + QPoint(60, -30));
        EXPECT_NE(w->MSChart1->view(), before);
        EXPECT_NE(w->MSChart1->image(QSize(700, 450)), bars);
        // "2D折线(时变)": the same data as a flat line chart.
        QTest::mouseClick(w->Option1[4], Qt::LeftButton);
        EXPECT_EQ(w->MSChart1->chartType(), plat::ChartType::Line2D);
        EXPECT_EQ(w->MSChart1->data().seriesCount(), 7);
        w->reject();
    });
    choose("mnu3D");
    EXPECT_TRUE(checked);
    EXPECT_EQ(openFrm3D(), nullptr);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("the user's copy"));
}

TEST_F(TrendWindowTest, ThreeDimensionalChartOfNoDrawsOrNoZoneOpensEmpty) {
    for (int zone : {int(FrontZone), 0}) {
        state().analysis.AnalysisZone = zone;
        const int kept = state().history.DrawCount;
        if (zone == FrontZone) state().history.DrawCount = 0;
        frm3D w;
        w.Form_Load();
        state().history.DrawCount = kept;
        w.show();
        EXPECT_EQ(w.MSChart1->data().rowCount(), 0) << zone;
        EXPECT_EQ(w.MSChart1->legendShown(), zone == FrontZone);
        const QImage img = w.MSChart1->image(QSize(600, 400));
        EXPECT_FALSE(img.isNull());
        for (int i = 0; i < 12; ++i) w.Option1_Click(i);
        EXPECT_EQ(w.MSChart1->chartType(), plat::ChartType::Line2D);
    }
}

// Over the whole real history: every chart window draws enough to be seen,
// as an offscreen render, and prints on one page.
class FullHistoryTest : public TrendWindowTest {
protected:
    int drawCount() const override { return int(testing_support::realTwoZoneHistory().size()); }
};

TEST_F(FullHistoryTest, EveryChartRendersAndPrints) {
    ASSERT_GT(draws.size(), 2700u);
    const QString shots = qEnvironmentVariable("ZONEPICK_CHART_SHOTS");
    auto check = [&](QWidget* w, const QString& name, int atLeast) {
        const QImage img = w->grab().toImage();
        if (!shots.isEmpty()) img.save(QDir(shots).filePath(name + QStringLiteral(".png")));
        EXPECT_GT(drawnPixels(img), atLeast) << name.toStdString();
    };
    choose("mnuZshi");
    FrmBigb* b = openFrmBigb();
    check(b, QStringLiteral("FrmBigb-overlay"), 20000);
    b->Command1_Click(1);
    check(b, QStringLiteral("FrmBigb-position1"), 8000);
    b->Command1_Click(7);
    check(b, QStringLiteral("FrmBigb-position7"), 8000);
    choose("mnuBzhun");
    FrmBigg* g = openFrmBigg();
    g->cmdbzc_Click(2);
    check(g, QStringLiteral("FrmBigg-position2"), 4000);
    choose("mnuLsheshu");
    frmBigt* t = openFrmBigt();
    check(t, QStringLiteral("frmBigt-whole"), 4000);
    // Every whole-draw sum of the real history stays inside the picture.
    for (const auto& m : t->Picture1->marks()) {
        EXPECT_GE(m.a.y(), 0);
        EXPECT_LE(m.a.y(), t->Picture1->scale().height);
    }
    for (plat::ChartWindow* w :
         {static_cast<plat::ChartWindow*>(b), static_cast<plat::ChartWindow*>(g), static_cast<plat::ChartWindow*>(t)}) {
        const QString pdf = QStringLiteral("%1.pdf").arg(w->objectName());
        printTo(w, pdf);
        w->PrintChartForm();
        EXPECT_EQ(pdfPages(appPath(pdf)), 1) << pdf.toStdString();
        EXPECT_GT(QFileInfo(appPath(pdf)).size(), 2000) << pdf.toStdString();
    }
    QTimer::singleShot(0, [&] {
        frm3D* w = openFrm3D();
        ASSERT_NE(w, nullptr);
        w->resize(1000, 680);
        for (int i : {1, 0, 2, 5, 3, 4}) {
            w->Option1_Click(i);
            check(w, QStringLiteral("frm3D-option%1").arg(i), 30000);
        }
        w->reject();
    });
    choose("mnu3D");
}

}  // namespace
