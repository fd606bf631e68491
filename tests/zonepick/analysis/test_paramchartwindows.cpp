// The parameter trend and distribution charts opened from the three history
// windows' menus over stored real draws, in the frame's area as the program
// shows them: what each draws for the zone of its opener, the sum window
// and the range pie opened from the strips, the print menu and printing,
// the redraws of the distribution and trend charts on activation, the
// fitted-line reference with its entry boxes, and renders of every chart.
#include "common/analysis/frm3Dtec.h"
#include "common/analysis/frm3Dtj.h"
#include "common/platform/charts/chartwindow.h"
#include "common/platform/numbers.h"
#include "tests/support/real_history.h"
#include "tests/support/render_checks.h"
#include "tests/zonepick/analysis/analysis_fixture.h"
#include "tests/zonepick/main_window_fixture.h"
#include "zonepick/Form1/Form1.h"
#include "zonepick/analysis/firCir.h"
#include "zonepick/analysis/fittedlineview.h"
#include "zonepick/analysis/frmBigt.h"
#include "zonepick/analysis/frmNh.h"
#include "zonepick/analysis/frmTec.h"
#include "zonepick/analysis/frmTec2.h"
#include "zonepick/analysis/frmTec3.h"
#include "zonepick/analysis/frmTec4.h"
#include "zonepick/analysis/frmTec5.h"
#include "zonepick/analysis/frmpic.h"
#include "zonepick/analysis/frmpicHou.h"
#include "zonepick/analysis/frmpicQian.h"
#include "zonepick/analysis/historywindow.h"
#include "zonepick/analysis/paramstrips.h"
#include "zonepick/analysis/registerhistorywindows.h"
#include "zonepick/analysis/registerparamcharts.h"
#include "zonepick/analysis/registertrendwindows.h"
#include "zonepick/session/childwindows.h"
#include "zonepick/session/shellmenus.h"
#include "zonepick/state/state.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>
#include <QtCharts/QBarSeries>
#include <QtCharts/QBarSet>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <QtCharts/QPieSeries>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <map>
#include <optional>

using namespace zonepick::state;
using namespace zonepick::analysis;
using testing_support::drawnPixels;
using testing_support::pdfPages;
using testing_support::RealDraw;

namespace {

std::size_t countOf(const plat::ChartCanvas* p, plat::ChartMark::Kind kind, const QColor& colour) {
    std::size_t n = 0;
    for (const auto& m : p->marks()) n += m.kind == kind && m.colour == colour;
    return n;
}

const QColor kBlue(0, 0, 255);

class ParamChartTest : public testing_support::AreaWindowFixture {
protected:
    HistoryWindowBase* history(HistoryKind kind) {
        if (HistoryWindowBase* w = historyWindow(kind)) return w;
        switch (kind) {
        case HistoryKind::Combined: form->Command48->click(); break;
        case HistoryKind::Back: form->Command10->click(); break;
        case HistoryKind::Front: form->Command9->click(); break;
        }
        return historyWindow(kind);
    }
    // Chooses a menu item of a history window as a user does.
    void choose(const char* item, HistoryKind kind = HistoryKind::Combined) {
        HistoryWindowBase* w = history(kind);
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(w->items.count(QLatin1String(item))) << item;
        QAction* a = w->items.at(QLatin1String(item));
        ASSERT_TRUE(a->isEnabled()) << item;
        a->trigger();
    }
    void closeChart(QWidget* w) {
        delete w->parentWidget();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    void printTo(plat::ChartWindow* w, const QString& name, int* asked = nullptr) {
        const QString path = appPath(name);
        w->choosePrinter = [path, asked](QPrinter& p) {
            if (asked) ++*asked;
            p.setOutputFormat(QPrinter::PdfFormat);
            p.setOutputFileName(path);
            return true;
        };
    }
    static void rightClick(QWidget* on) { QTest::mouseClick(on, Qt::RightButton, {}, on->rect().center()); }
    static void leftClick(QWidget* on) { QTest::mouseClick(on, Qt::LeftButton, {}, on->rect().center()); }

    // Saves the render when ZONEPICK_CHART_SHOTS names a folder, and checks
    // that enough of it is drawn to be seen.
    void render(QWidget* w, const QString& name, int atLeast) {
        // A chart lays its scene out from the event loop.
        QCoreApplication::processEvents();
        const QImage img = w->grab().toImage();
        const QString shots = qEnvironmentVariable("ZONEPICK_CHART_SHOTS");
        if (!shots.isEmpty()) img.save(QDir(shots).filePath(name + QStringLiteral(".png")));
        EXPECT_FALSE(img.isNull()) << name.toStdString();
        EXPECT_GT(drawnPixels(img), atLeast) << name.toStdString();
    }

    // Draws of the stored history with the value v of `f`.
    template <typename F>
    long long drawsWith(F f, int v) const {
        long long n = 0;
        for (const RealDraw& d : draws) n += f(d) == v;
        return n;
    }
};

// ---- the strip windows ----

TEST_F(ParamChartTest, StandardTrendsOfTheWholeDrawOpenTheSumWindowAndPrintButTheLongestRun) {
    choose("mnuBcan");
    frmTec* w = openFrmTec();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("参数参考分析"));
    EXPECT_EQ(w->Label6->text(), QStringLiteral("165"));
    EXPECT_EQ(w->Picture1->scale().height, 165);
    // 100 draws: 99 segments and 99 dots in every chart; the whole draw has the longest run too.
    for (const auto& [name, p] : w->pictures()) {
        EXPECT_EQ(countOf(p, plat::ChartMark::Line, kBlue), 99u) << name.toStdString();
        EXPECT_EQ(countOf(p, plat::ChartMark::Dot, kBlue), 99u) << name.toStdString();
    }
    // The newest repeat count of the whole draw stands at x = 99.
    const auto dots = plat::ChartPicture{w->Picture5->marks(), {}}.marksOf(plat::ChartMark::Dot, kBlue);
    EXPECT_EQ(dots.back().a, QPointF(99, 5 - state().history.FigQuanParams.Cnum[100]));

    int popped = 0;
    w->popupMenu = [&popped](QMenu* m) {
        EXPECT_EQ(m->objectName(), QStringLiteral("mnuPt"));
        ++popped;
    };
    rightClick(w->Picture6);
    EXPECT_EQ(popped, 0);
    for (plat::ChartCanvas* p : {w->Picture1, w->Picture2, w->Picture4, w->Picture5}) rightClick(p);
    EXPECT_EQ(popped, 4);
    leftClick(w->Picture4);
    EXPECT_EQ(openFrmBigt(), nullptr);

    // A click on the sums: the enlarged sum window, beside it.
    leftClick(w->Picture1);
    ASSERT_NE(openFrmBigt(), nullptr);
    EXPECT_EQ(area->activeSubWindow()->widget(), openFrmBigt());
    EXPECT_EQ(openFrmTec(), w);

    // Printed from its menu on one page.
    w->popupMenu = [](QMenu* m) { m->actions().value(0)->trigger(); };
    printTo(w, QStringLiteral("frmTec.pdf"));
    rightClick(w->Picture2);
    EXPECT_EQ(pdfPages(appPath(QStringLiteral("frmTec.pdf"))), 1);
    EXPECT_GT(QFileInfo(appPath(QStringLiteral("frmTec.pdf"))).size(), 2000);
}

TEST_F(ParamChartTest, StripWindowsDrawOnceAndKeepTheirZone) {
    choose("mnuGcan");
    frmTec2* w = openFrmTec2();
    ASSERT_NE(w, nullptr);
    // The whole draw: the complexity only.
    EXPECT_EQ(countOf(w->Picture4, plat::ChartMark::Line, kBlue), 99u);
    EXPECT_EQ(countOf(w->Picture2, plat::ChartMark::Line, kBlue), 0u);
    EXPECT_EQ(countOf(w->Picture3, plat::ChartMark::Line, kBlue), 0u);
    const auto before = w->Picture4->marks();
    // The front window's item brings the open window forward as it was drawn.
    choose("mnuGcan", HistoryKind::Front);
    EXPECT_EQ(openFrmTec2(), w);
    EXPECT_EQ(w->Picture4->marks(), before);
    EXPECT_EQ(countOf(w->Picture2, plat::ChartMark::Line, kBlue), 0u);
    // Closed and opened again from the front window: all three, the
    // straightness and intercept as stored with the draw.
    closeChart(w);
    choose("mnuGcan", HistoryKind::Front);
    w = openFrmTec2();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(countOf(w->Picture2, plat::ChartMark::Line, kBlue), 99u);
    const auto r = plat::ChartPicture{w->Picture2->marks(), {}}.marksOf(plat::ChartMark::Dot, kBlue);
    const auto a = plat::ChartPicture{w->Picture3->marks(), {}}.marksOf(plat::ChartMark::Dot, kBlue);
    const RealDraw& newest = draws.back();
    const auto fit =
        common::fitLineWithOrigin({double(newest.numbers[0]), double(newest.numbers[1]), double(newest.numbers[2]),
                                   double(newest.numbers[3]), double(newest.numbers[4])});
    EXPECT_NEAR(r.back().a.y(), 1 - *fit.R, 1e-6);
    EXPECT_NEAR(a.back().a.y(), 10 - fit.A, 1e-5);

    // The axis distances of the whole draw: the caption and the repeats below.
    choose("mnuZou");
    frmTec3* t3 = openFrmTec3();
    ASSERT_NE(t3, nullptr);
    EXPECT_EQ(t3->Label9->text().remove(QLatin1Char('\n')), QStringLiteral("前后去同号个数走势"));
    EXPECT_EQ(t3->Label7_5->text(), QStringLiteral("35"));
    EXPECT_EQ(countOf(t3->Picture2, plat::ChartMark::Dot, kBlue), 99u);

    // The sum classes of the back zone: the omission and units-digit sums only.
    choose("mnuCsheshu", HistoryKind::Back);
    frmTec5* t5 = openFrmTec5();
    ASSERT_NE(t5, nullptr);
    EXPECT_EQ(countOf(t5->Picture1, plat::ChartMark::Line, kBlue), 99u);
    EXPECT_EQ(countOf(t5->Picture2, plat::ChartMark::Line, kBlue), 0u);
    EXPECT_EQ(countOf(t5->Picture3, plat::ChartMark::Line, kBlue), 0u);
    EXPECT_EQ(countOf(t5->Picture4, plat::ChartMark::Line, kBlue), 99u);
    // No print command in it.
    int popped = 0;
    t5->popupMenu = [&popped](QMenu*) { ++popped; };
    rightClick(t5->Picture1);
    QTest::mouseClick(t5, Qt::RightButton, {}, QPoint(t5->width() - 2, t5->height() / 2));
    EXPECT_EQ(popped, 0);
}

TEST_F(ParamChartTest, IntervalStripsOpenTheRangePieAndTheClipboardIsLeftAlone) {
    QApplication::clipboard()->setText(QStringLiteral("the user's copy"));
    choose("mnuFenbu");
    frmTec4* w = openFrmTec4();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->intervalCaption[1]->text(), QStringLiteral("11--20"));
    // The whole draw's counts reach 7: so does its scale.
    EXPECT_EQ(w->Picture[1]->scale().height, 7);
    EXPECT_EQ(w->topLabel[4]->text(), QStringLiteral("7"));
    // One blue series per interval strip, two series in each of the others, nothing more.
    for (int k = 1; k <= 3; ++k) EXPECT_EQ(countOf(w->Picture[std::size_t(k)], plat::ChartMark::Dot, kBlue), 99u);
    for (int k = 4; k <= 6; ++k) {
        EXPECT_EQ(countOf(w->Picture[std::size_t(k)], plat::ChartMark::Dot, kBlue), 0u);
        EXPECT_EQ(countOf(w->Picture[std::size_t(k)], plat::ChartMark::Dot, QColor(255, 255, 0)), 99u);
        EXPECT_EQ(countOf(w->Picture[std::size_t(k)], plat::ChartMark::Dot, QColor(255, 0, 255)), 99u);
    }
    // The third strip counts from 21 up.
    const auto third = plat::ChartPicture{w->Picture[3]->marks(), {}}.marksOf(plat::ChartMark::Dot, kBlue);
    int up21 = 0;
    for (int k = 0; k < 7; ++k) up21 += draws.back().numbers[std::size_t(k)] >= 21;
    EXPECT_EQ(third.back().a.y(), 7 - up21);

    state().analysis.PieMode = 5;
    bool shown = false;
    QTimer::singleShot(0, [&] {
        firCir* pie = openFirCir();
        ASSERT_NE(pie, nullptr);
        shown = true;
        EXPECT_EQ(QApplication::activeModalWidget(), pie);
        EXPECT_EQ(pie->windowTitle(), QStringLiteral("历史号码概率饼形图"));
        ASSERT_EQ(pie->slices().size(), 4u);
        const std::array<int, 5> edges = {1, 11, 21, 31, 37};
        for (int k = 0; k < 4; ++k) {
            long long expected = 0;
            for (const RealDraw& d : draws)
                for (int p = 0; p < 5; ++p)
                    expected += d.numbers[std::size_t(p)] >= edges[std::size_t(k)] &&
                                d.numbers[std::size_t(p)] < edges[std::size_t(k + 1)];
            EXPECT_EQ(pie->slices()[std::size_t(k)].value, expected) << k;
        }
        auto* series = qobject_cast<QPieSeries*>(pie->chart()->series().value(0));
        ASSERT_NE(series, nullptr);
        EXPECT_EQ(series->count(), 4);
        EXPECT_TRUE(pie->chart()->legend()->isVisible());
        render(pie->MSChart1, QStringLiteral("firCir-ranges"), 20000);
        pie->reject();
    });
    leftClick(w->Picture[2]);
    EXPECT_TRUE(shown);
    EXPECT_EQ(state().analysis.PieMode, 0);
    EXPECT_EQ(openFirCir(), nullptr);
    // The strips of the pairs open nothing.
    leftClick(w->Picture[5]);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("the user's copy"));
}

TEST_F(ParamChartTest, FrontWindowPieHasASliceForEveryNumber) {
    QApplication::clipboard()->setText(QStringLiteral("kept"));
    bool shown = false;
    QTimer::singleShot(0, [&] {
        firCir* pie = openFirCir();
        ASSERT_NE(pie, nullptr);
        shown = true;
        ASSERT_EQ(pie->slices().size(), 35u);
        for (int n = 1; n <= 35; ++n)
            EXPECT_EQ(pie->slices()[std::size_t(n - 1)].value, state().figures.NumberFrequency[n]) << n;
        render(pie->MSChart1, QStringLiteral("firCir-numbers"), 20000);
        pie->reject();
    });
    choose("mnuBt", HistoryKind::Front);
    EXPECT_TRUE(shown);
    EXPECT_EQ(state().analysis.PieMode, -1);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("kept"));
}

// ---- the distribution and trend charts ----

TEST_F(ParamChartTest, DistributionRedrawsForTheColumnOfEachActivation) {
    choose("mnuTjwei7");
    common::frm3Dtj* w = openFrm3Dtj();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("参数分布统计分析条形图"));
    // The second back number of the whole draw, value by value.
    const common::ValueDistribution& d = w->distribution();
    ASSERT_FALSE(d.empty());
    for (int r = 0; r < d.rowCount(); ++r) {
        const int v = d.minimum + r;
        EXPECT_EQ(d.rowLabels[r], QString::number(v));
        EXPECT_EQ(d.columns[0][std::size_t(r)], drawsWith([](const RealDraw& x) { return x.numbers[6]; }, v)) << v;
    }
    auto* series = qobject_cast<QBarSeries*>(w->chart()->series().value(0));
    ASSERT_NE(series, nullptr);
    ASSERT_EQ(series->count(), 1);
    EXPECT_EQ(series->barSets()[0]->count(), d.rowCount());
    EXPECT_TRUE(w->chart()->title().startsWith(QStringLiteral("后二位统计")));

    // Another item while it is open: the same window, drawn for the AC value.
    choose("mnuTjac");
    EXPECT_EQ(openFrm3Dtj(), w);
    EXPECT_EQ(w->shownColumn(), QStringLiteral("Fcodp"));
    long long total = 0;
    for (long long n : w->distribution().columns[0]) total += n;
    EXPECT_EQ(total, 100);
    const Col16& ac = state().history.FigQuanParams.Fcodp;
    long long atMin = 0;
    for (int r = 1; r <= 100; ++r) atMin += ac[r] == w->distribution().minimum;
    EXPECT_EQ(w->distribution().columns[0][0], atMin);

    // The intervals of the whole draw: three series over 0..7, every draw in each.
    choose("mnuTjqujian");
    EXPECT_EQ(w->distribution().columnCount(), 3);
    EXPECT_EQ(w->distribution().rowCount(), 8);
    for (const auto& column : w->distribution().columns) {
        long long total = 0;
        for (long long n : column) total += n;
        EXPECT_EQ(total, 100);
    }
    series = qobject_cast<QBarSeries*>(w->chart()->series().value(0));
    ASSERT_NE(series, nullptr);
    EXPECT_EQ(series->count(), 3);
    EXPECT_EQ(series->barSets()[1]->label(), QStringLiteral("11--20"));
    // The back window's front-zone-only column: nothing to chart, no failure.
    state().analysis.AnalysisColumn = QStringLiteral("Lxnum");
    state().analysis.AnalysisZone = BackZone;
    w->Form_Activate();
    EXPECT_TRUE(w->distribution().empty());
    EXPECT_TRUE(w->chart()->series().isEmpty());
    render(w, QStringLiteral("frm3Dtj-nothing"), 100);
}

TEST_F(ParamChartTest, TrendChartRedrawsForTheColumnOfEachActivation) {
    choose("mnugwhs");
    common::frm3Dtec* w = openFrm3Dtec();
    ASSERT_NE(w, nullptr);
    // 100 draws: base 0, draws 1..100 at x = 1..100, the start at 0.
    EXPECT_EQ(w->shown().base, 0);
    ASSERT_EQ(w->shown().values.size(), 101u);
    EXPECT_EQ(w->shown().values[0], 0);
    const Col16& zg = state().history.FigQuanParams.Zgnum;
    int largest = 0;
    for (int r = 1; r <= 100; ++r) {
        EXPECT_EQ(w->shown().values[std::size_t(r)], zg[r]) << r;
        largest = std::max(largest, int(zg[r]));
    }
    EXPECT_EQ(w->intMaxValue, largest);
    EXPECT_EQ(w->intAxisTop, common::axisForMax(largest).top);
    EXPECT_EQ(countOf(w->Picture1, plat::ChartMark::Dot, kBlue), 100u);
    EXPECT_TRUE(w->Label8[0]->text().isEmpty());
    EXPECT_EQ(w->Label8[1]->text(), QString::number(draws[19].issue));
    EXPECT_EQ(w->Label8[5]->text(), QString::number(draws[99].issue));
    EXPECT_TRUE(w->Label8[6]->text().isEmpty());
    EXPECT_TRUE(w->windowTitle().contains(QStringLiteral("个位和值参数走势")));

    // The omission sums from the back window: redrawn in the open window.
    choose("mnuylhs", HistoryKind::Back);
    EXPECT_EQ(openFrm3Dtec(), w);
    const Col16& zy = state().history.FigHouParams.Zynum;
    EXPECT_EQ(w->shown().values[100], zy[100]);
    const common::TrendAxis axis = common::axisForMax(w->intMaxValue);
    for (int i = 1; i <= 30; ++i) {
        EXPECT_EQ(w->Label7[std::size_t(i)]->isVisibleTo(w), i <= axis.labels) << i;
        if (i <= axis.labels) {
            EXPECT_EQ(w->Label7[std::size_t(i)]->text(), QString::number(axis.step * i));
        }
    }
    // A column the back table lacks: the empty plot of axis top 5, no issue.
    state().analysis.AnalysisColumn = QStringLiteral("Zjnum");
    w->Form_Activate();
    EXPECT_EQ(w->intAxisTop, 5);
    EXPECT_EQ(countOf(w->Picture1, plat::ChartMark::Dot, kBlue), 0u);
    for (QLabel* l : w->Label8) EXPECT_TRUE(l->text().isEmpty());
    // A zone without a table: the same.
    state().analysis.AnalysisZone = 0;
    state().analysis.AnalysisColumn = QStringLiteral("Zynum");
    w->Form_Activate();
    EXPECT_EQ(countOf(w->Picture1, plat::ChartMark::Dot, kBlue), 0u);
    render(w, QStringLiteral("frm3Dtec-empty"), 1000);
}

// The three tables as a program that wrote them newest first and numbered
// them from 11 leaves them: the trend shows the draws in the order of their
// numbers, as the history holds them, not in the order they are stored.
TEST_F(ParamChartTest, TrendChartFollowsTheRowNumbersNotTheStoredOrder) {
    for (const char* t : {"fig", "figHou", "figQuan"})
        state().db.HistoryDb->executeScript(
            QStringLiteral("UPDATE %1 SET rowid = -rowid; UPDATE %1 SET rowid = 100000 + rowid;"
                           "UPDATE %1 SET Idx = -(Idx + 10); UPDATE %1 SET Idx = -Idx;")
                .arg(QLatin1String(t)));
    choose("mnugwhs");
    common::frm3Dtec* w = openFrm3Dtec();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->shown().values.size(), 101u);
    const Col16& zg = state().history.FigQuanParams.Zgnum;
    for (int r = 1; r <= 100; ++r) EXPECT_EQ(w->shown().values[std::size_t(r)], zg[r]) << r;
    EXPECT_EQ(w->Label8[1]->text(), QString::number(draws[19].issue));
    EXPECT_EQ(w->Label8[5]->text(), QString::number(draws[99].issue));
}

// ---- the fitted-line reference ----

TEST_F(ParamChartTest, FittedLinesOfTheLatestEightTheMeansAndAnEntry) {
    choose("mnuNihe", HistoryKind::Front);
    frmNh* w = openFrmNh();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("拟合直线参考"));
    for (int i = 1; i <= 8; ++i) {
        const int r = 100 - i + 1;
        EXPECT_EQ(w->Label8[std::size_t(i)]->text(), QStringLiteral("第%1期").arg(r));
        const auto t = fitTexts(placeFitChart(frontNumbers(state().history, r), kFitChartCorner[std::size_t(i)]).fit);
        ASSERT_TRUE(t);
        EXPECT_EQ(w->Label5[std::size_t(i)]->text(), t->A);
        EXPECT_EQ(w->Label6[std::size_t(i)]->text(), t->B);
        EXPECT_EQ(w->Label7[std::size_t(i)]->text(), t->R);
    }
    const auto means = fitTexts(placeFitChart(roundedMeans(state().history), kFitChartCorner[0]).fit);
    ASSERT_TRUE(means);
    EXPECT_EQ(w->Label7[0]->text(), means->R);
    // Eight draws of a line and five crosses, each twice, then the black means with six crosses.
    const std::size_t loaded = 8 * 2 * (1 + 5 * 2) + (1 + 6 * 2);
    ASSERT_EQ(w->strokes().size(), loaded);
    EXPECT_EQ(w->strokes().back().colour, QColor(0, 0, 0));
    EXPECT_EQ(w->Label8[0]->text(), QStringLiteral("     Y----X图像"));

    // "0012": row 12 in the entry chart and in the average chart's labels.
    for (int k = 1; k <= 3; ++k)
        w->MaskEdBox1[std::size_t(k)]->setText(k == 3 ? QStringLiteral("1") : QStringLiteral("0"));
    EXPECT_EQ(w->strokes().size(), loaded);
    w->MaskEdBox1[4]->setText(QStringLiteral("2"));
    const auto row12 = fitTexts(common::fitLineWithOrigin({double(draws[11].numbers[0]), double(draws[11].numbers[1]),
                                                           double(draws[11].numbers[2]), double(draws[11].numbers[3]),
                                                           double(draws[11].numbers[4])}));
    ASSERT_TRUE(row12);
    EXPECT_EQ(w->Label5[0]->text(), row12->A);
    EXPECT_EQ(w->Label7[0]->text(), row12->R);
    ASSERT_EQ(w->strokes().size(), loaded + 13);
    EXPECT_EQ(w->strokes()[loaded].a.x(), 240);  // the line starts on the entry chart's axis
    // Box 4 changed to 3 adds row 13 over it; a cleared box or a row past the history draws nothing.
    w->MaskEdBox1[4]->setText(QStringLiteral("3"));
    EXPECT_EQ(w->strokes().size(), loaded + 26);
    w->MaskEdBox1[4]->clear();
    EXPECT_EQ(w->strokes().size(), loaded + 26);
    for (int k = 1; k <= 4; ++k) w->MaskEdBox1[std::size_t(k)]->setText(QStringLiteral("9"));
    EXPECT_EQ(w->strokes().size(), loaded + 26);
    EXPECT_EQ(w->Label5[0]->text(),
              fitTexts(common::fitLineWithOrigin({double(draws[12].numbers[0]), double(draws[12].numbers[1]),
                                                  double(draws[12].numbers[2]), double(draws[12].numbers[3]),
                                                  double(draws[12].numbers[4])}))
                  ->A);
    render(w, QStringLiteral("frmNh"), 5000);
    // The close button closes it.
    QPointer<frmNh> alive(w);
    w->Command2->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(alive.isNull());
}

TEST_F(ParamChartTest, FittedLinesSurviveAFifthNumberOfZero) {
    // Two stored rows that a damaged file could hold: a fifth number 0, and all five 0.
    DrawHistory& h = state().history;
    if (!h.HistoryLoaded) {
        choose("mnuNihe", HistoryKind::Front);  // loads the history
        closeChart(openFrmNh());
    }
    h.HistoryDraws(100, 5) = 0;
    for (int p = 1; p <= 5; ++p) h.HistoryDraws(99, p) = 0;
    choose("mnuNihe", HistoryKind::Front);
    frmNh* w = openFrmNh();
    ASSERT_NE(w, nullptr);
    // Chart 1: its labels but nothing drawn; chart 2: nothing at all; the other six drawn.
    EXPECT_FALSE(w->Label5[1]->text().isEmpty());
    EXPECT_TRUE(w->Label5[2]->text().isEmpty());
    EXPECT_EQ(w->Label8[2]->text(), QStringLiteral("第99期"));
    const std::size_t expected = 6 * 2 * (1 + 5 * 2) + (1 + 6 * 2);
    EXPECT_EQ(w->strokes().size(), expected);
    // The entry of the all-zero row changes nothing; that of the zero fifth number only the labels.
    const QString before = w->Label5[0]->text();
    for (const char* digits : {"0099", "0100"}) {
        for (int k = 1; k <= 4; ++k) w->MaskEdBox1[std::size_t(k)]->setText(QString(QLatin1Char(digits[k - 1])));
        EXPECT_EQ(w->strokes().size(), expected) << digits;
    }
    EXPECT_NE(w->Label5[0]->text(), before);
    render(w, QStringLiteral("frmNh-zero"), 3000);
}

// ---- the plotted columns ----

// Three draws whose newest holds, per zone, different values in the columns
// the strips plot, so that a strip showing another column or another zone's
// column misplaces its newest dot.
class ParamChartColumnsTest : public ParamChartTest {
protected:
    std::vector<RealDraw> fixtureDraws() const override {
        return {{2025001, {1, 9, 15, 26, 33, 3, 11}},
                {2025002, {4, 11, 17, 18, 21, 7, 8}},
                {2025003, {3, 17, 18, 20, 21, 7, 8}}};
    }
    // The dot of the newest draw: the last blue dot, at x = 2 for three draws.
    static std::optional<QPointF> newestDot(const plat::ChartCanvas* p) {
        const auto dots = plat::ChartPicture{p->marks(), {}}.marksOf(plat::ChartMark::Dot, kBlue);
        if (dots.empty()) return std::nullopt;
        return dots.back().a;
    }
};

TEST_F(ParamChartColumnsTest, StripsPlotTheNewestDrawOfTheirOwnColumnAndZone) {
    // The newest draw 03 17 18 20 21 + 07 08 after 04 11 17 18 21 + 07 08, worked by hand:
    //   front: sum 79, repeats 3 (17 18 21), neighbour pairs 2 (17-18, 20-21), longest run 1, same tails 0,
    //          largest gap 14, span 18;
    //   back:  sum 15, repeats 2, pairs 1 (7-8), no longest run, same tails 0;
    //   whole (3 7 8 17 18 20 21): sum 94, repeats 5, pairs 3, longest run 1, same tails 2 (7 17, 8 18),
    //          back numbers repeating a front one 0.
    const struct {
        HistoryKind kind;
        const char* zone;
        int sum, repeats, pairs;
        std::optional<int> run;
        int tails;
        std::optional<int> lowerAxis;  // frmTec3's lower strip; none in the back zone
    } cases[] = {{HistoryKind::Front, "front", 79, 3, 2, 1, 0, 18},
                 {HistoryKind::Back, "back", 15, 2, 1, std::nullopt, 0, std::nullopt},
                 {HistoryKind::Combined, "whole", 94, 5, 3, 1, 2, 0}};
    auto at = [](double y) { return std::optional<QPointF>(QPointF(2, y)); };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.zone);
        choose("mnuBcan", c.kind);
        frmTec* w = openFrmTec();
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(newestDot(w->Picture1), at(165 - c.sum));
        EXPECT_EQ(newestDot(w->Picture5), at(5 - c.repeats));
        EXPECT_EQ(newestDot(w->Picture4), at(4 - c.pairs));
        EXPECT_EQ(newestDot(w->Picture6), c.run ? at(4 - *c.run) : std::nullopt);
        EXPECT_EQ(newestDot(w->Picture2), at(4 - c.tails));
        closeChart(w);

        choose("mnuZou", c.kind);
        frmTec3* t3 = openFrmTec3();
        ASSERT_NE(t3, nullptr);
        EXPECT_EQ(newestDot(t3->Picture1), c.lowerAxis ? at(35 - 14) : std::nullopt);
        EXPECT_EQ(newestDot(t3->Picture2), c.lowerAxis ? at(35 - *c.lowerAxis) : std::nullopt);
        closeChart(t3);
    }
}

// ---- the fitted lines at seven and eight draws ----

// The origin is every chart's corner: its cross is drawn only while fewer
// than eight draws are stored, in each draw chart and in its copy in the
// average chart; the black means always mark it.
class FittedLineFewDrawsTest : public ParamChartTest, public ::testing::WithParamInterface<int> {
protected:
    int drawCount() const override { return GetParam(); }
    // Crosses drawn at `c` in `colour`: a vertical stroke, then a horizontal one, 50 twips each way.
    static int crossesAt(const std::vector<TwipStroke>& strokes, QPoint c, const QColor& colour) {
        int n = 0;
        for (std::size_t j = 0; j + 1 < strokes.size(); ++j)
            n += strokes[j] == TwipStroke{c + QPoint(0, -50), c + QPoint(0, 50), colour} &&
                 strokes[j + 1] == TwipStroke{c + QPoint(-50, 0), c + QPoint(50, 0), colour};
        return n;
    }
};

TEST_P(FittedLineFewDrawsTest, TheOriginIsMarkedOnlyBelowEightDraws) {
    const int n = GetParam();
    ASSERT_EQ(int(draws.size()), n);
    choose("mnuNihe", HistoryKind::Front);
    frmNh* w = openFrmNh();
    ASSERT_NE(w, nullptr);
    const QColor red(255, 0, 0), black(0, 0, 0);
    const bool origin = n < 8;
    const QPoint corner(0, kFitChartSize);
    for (int i = 1; i <= 8; ++i) {
        SCOPED_TRACE(i);
        const QPoint o = kFitChartCorner[std::size_t(i)] + corner;
        EXPECT_EQ(crossesAt(w->strokes(), o, red), i <= n && origin ? 1 : 0);
        if (i <= n) {
            EXPECT_EQ(w->Label8[std::size_t(i)]->text(), QStringLiteral("第%1期").arg(n - i + 1));
            EXPECT_FALSE(w->Label7[std::size_t(i)]->text().isEmpty());
        } else {
            EXPECT_EQ(w->Label8[std::size_t(i)]->text(), QStringLiteral("     Y----X图像"));
            EXPECT_TRUE(w->Label7[std::size_t(i)]->text().isEmpty());
        }
    }
    const QPoint average = kFitChartCorner[0] + corner;
    EXPECT_EQ(crossesAt(w->strokes(), average, red), origin ? n : 0) << "the draws' copies";
    EXPECT_EQ(crossesAt(w->strokes(), average, black), 1) << "the means";
    // Per draw its line and its crosses, in its chart and again in the average chart; then the means.
    const int points = origin ? 6 : 5;
    EXPECT_EQ(int(w->strokes().size()), n * 2 * (1 + 2 * points) + 1 + 2 * 6);
    int redStrokes = 0;
    for (const TwipStroke& s : w->strokes()) redStrokes += s.colour == red;
    EXPECT_EQ(redStrokes, n * 2 * 2 * points);
}

INSTANTIATE_TEST_SUITE_P(SevenAndEightDraws, FittedLineFewDrawsTest, ::testing::Values(7, 8));

// ---- over the whole real history ----

class ParamChartFullHistoryTest : public ParamChartTest {
protected:
    int drawCount() const override { return int(testing_support::realTwoZoneHistory().size()); }
};

TEST_F(ParamChartFullHistoryTest, EveryChartItemOfTheThreeHistoryWindowsDraws) {
    ASSERT_GT(draws.size(), 2700u);
    const std::map<AnalysisWindow, const char*> names = {
        {AnalysisWindow::frmTec, "frmTec"},   {AnalysisWindow::frmTec2, "frmTec2"},
        {AnalysisWindow::frmTec3, "frmTec3"}, {AnalysisWindow::frmTec4, "frmTec4"},
        {AnalysisWindow::frmTec5, "frmTec5"}, {AnalysisWindow::frmNh, "frmNh"},
        {AnalysisWindow::frm3Dtj, "frm3Dtj"}, {AnalysisWindow::frm3Dtec, "frm3Dtec"}};
    const std::pair<HistoryKind, const char*> kinds[] = {
        {HistoryKind::Combined, "whole"}, {HistoryKind::Back, "back"}, {HistoryKind::Front, "front"}};
    int opened = 0, expected = 0;
    for (const auto& [kind, zoneName] : kinds) {
        for (const MenuItem& item : menuTable(kind).items) expected += item.window && names.count(*item.window);
        for (const MenuItem& item : menuTable(kind).items) {
            if (!item.window || !names.count(*item.window)) continue;
            choose(item.name.toLatin1().constData(), kind);
            QMdiSubWindow* sub = area->activeSubWindow();
            ASSERT_NE(sub, nullptr) << item.name.toStdString();
            QWidget* w = sub->widget();
            EXPECT_EQ(w->objectName(), QLatin1String(names.at(*item.window))) << item.name.toStdString();
            ++opened;
            const QString shot = QStringLiteral("%1-%2-%3").arg(QLatin1String(zoneName), w->objectName(), item.name);
            if (auto* d = qobject_cast<common::frm3Dtj*>(w)) {
                EXPECT_FALSE(d->distribution().empty()) << shot.toStdString();
                // Every draw in a bar of every series.
                for (const auto& column : d->distribution().columns) {
                    long long total = 0;
                    for (long long n : column) total += n;
                    EXPECT_EQ(total, 2796) << shot.toStdString();
                }
                render(d, shot, 5000);
                continue;  // redrawn at the next item
            }
            if (auto* t = qobject_cast<common::frm3Dtec*>(w)) {
                EXPECT_EQ(t->shown().base, 2796 - 240);
                EXPECT_EQ(countOf(t->Picture1, plat::ChartMark::Dot, kBlue), 240u) << shot.toStdString();
                EXPECT_EQ(t->Label8[12]->text(), QString::number(draws.back().issue));
                EXPECT_EQ(t->Label8[0]->text(), QString::number(draws[2556 - 1].issue));
                render(t, shot, 5000);
                continue;
            }
            render(w, shot, 3000);
            // The strip windows keep what they drew at load: closed, so that the next zone draws its own.
            closeChart(w);
        }
        closeChart(history(kind));
    }
    EXPECT_EQ(opened, expected);
    EXPECT_GT(opened, 80);
}

TEST_F(ParamChartFullHistoryTest, StripAndTrendChartsPrintOnOnePage) {
    for (const char* item : {"mnuBcan", "mnuGcan", "mnuZou", "mnuFenbu"}) {
        choose(item, HistoryKind::Front);
        auto* w = qobject_cast<plat::ChartWindow*>(area->activeSubWindow()->widget());
        ASSERT_NE(w, nullptr) << item;
        const QString pdf = w->objectName() + QStringLiteral(".pdf");
        printTo(w, pdf);
        w->PrintChartForm();
        EXPECT_EQ(pdfPages(appPath(pdf)), 1) << item;
        EXPECT_GT(QFileInfo(appPath(pdf)).size(), 5000) << item;
    }
}

// ---- an empty history ----

class ParamChartEmptyTest : public ParamChartTest {
protected:
    int drawCount() const override { return 0; }
};

TEST_F(ParamChartEmptyTest, EveryChartOpensEmptyWithoutFailing) {
    for (const char* item : {"mnuBcan", "mnuGcan", "mnuZou", "mnuFenbu", "mnuCsheshu"}) {
        choose(item, HistoryKind::Front);
        auto* w = qobject_cast<common::StripChartWindow*>(area->activeSubWindow()->widget());
        ASSERT_NE(w, nullptr) << item;
        for (auto* p : w->findChildren<plat::ChartCanvas*>())
            EXPECT_EQ(countOf(p, plat::ChartMark::Line, kBlue), 0u) << item;
    }
    choose("mnuylhs", HistoryKind::Front);
    common::frm3Dtec* t = openFrm3Dtec();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->intAxisTop, 5);
    EXPECT_EQ(countOf(t->Picture1, plat::ChartMark::Dot, kBlue), 0u);
    choose("mnuTjheshu", HistoryKind::Front);
    ASSERT_NE(openFrm3Dtj(), nullptr);
    EXPECT_TRUE(openFrm3Dtj()->distribution().empty());
    choose("mnuNihe", HistoryKind::Front);
    ASSERT_NE(openFrmNh(), nullptr);
    EXPECT_TRUE(openFrmNh()->strokes().empty());
    EXPECT_TRUE(openFrmNh()->Label5[1]->text().isEmpty());
    bool shown = false;
    QTimer::singleShot(0, [&] {
        firCir* pie = openFirCir();
        ASSERT_NE(pie, nullptr);
        shown = true;
        EXPECT_EQ(pie->slices().size(), 35u);
        render(pie->MSChart1, QStringLiteral("firCir-empty"), 100);
        pie->reject();
    });
    choose("mnuBt", HistoryKind::Front);
    EXPECT_TRUE(shown);
}

}  // namespace
