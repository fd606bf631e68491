// The chart control of the trend charts: its value axis, what each chart
// type draws (every series shows, the nearest series in front), the legend,
// turning the 3-D view by dragging, and an empty chart.
#include "common/platform/charts/chart3d.h"

#include <QDir>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <cmath>

namespace {

using plat::ChartType;

const ChartType kAll[] = {ChartType::Bar3D,  ChartType::Line3D, ChartType::Step3D,
                          ChartType::Area3D, ChartType::Bar2D,  ChartType::Line2D};

// Three series of 24 rows: low, middle and high waves.
plat::ChartData waves() {
    plat::ChartData d;
    for (int c = 0; c < 3; ++c) {
        std::vector<double> s;
        for (int r = 0; r < 24; ++r) s.push_back(4 + 10 * c + 3 * std::sin(r * 0.7 + c));
        d.series.push_back(s);
        d.seriesNames << QStringLiteral("第%1位").arg(c + 1);
    }
    for (int r = 0; r < 24; ++r) d.rowLabels << QString::number(2024001 + r);
    return d;
}

QImage render(const plat::ChartData& d, ChartType t, plat::ChartView v = {}, bool legend = true) {
    QImage img(800, 500, QImage::Format_RGB32);
    QFont font;
    font.setPixelSize(12);
    plat::renderChart(img, d, t, v, font, legend);
    if (const QString dir = qEnvironmentVariable("ZONEPICK_CHART_SHOTS"); !dir.isEmpty())
        img.save(QDir(dir).filePath(QStringLiteral("chart-%1-%2.png").arg(int(t)).arg(int(v.angle))));
    return img;
}

int countColour(const QImage& img, const QColor& c, QRect within = {}) {
    if (within.isNull()) within = img.rect();
    int n = 0;
    for (int y = within.top(); y <= within.bottom(); ++y)
        for (int x = within.left(); x <= within.right(); ++x) n += img.pixelColor(x, y) == c;
    return n;
}

TEST(ChartAxis, RoundTopsAndSteps) {
    struct Case {
        double largest, top, step;
    };
    const Case cases[] = {{35, 40, 10},   {36, 40, 10}, {12, 12, 2},     {7, 8, 2},
                          {188, 200, 50}, {0, 1, 1},    {0.3, 0.3, 0.05}};
    for (const Case& c : cases) {
        const plat::ValueAxis a = plat::valueAxis(c.largest);
        EXPECT_NEAR(a.step, c.step, 1e-9) << c.largest;
        EXPECT_NEAR(a.top, c.top, 1e-9) << c.largest;
        EXPECT_GE(a.top, c.largest);
    }
}

TEST(ChartView, TurnsWithinItsRange) {
    const plat::ChartView v;
    const plat::ChartView right = v.dragged(100, 0);
    EXPECT_GT(right.angle, v.angle);
    EXPECT_EQ(right.depth, v.depth);
    EXPECT_LT(v.dragged(0, 50).depth, v.depth);
    EXPECT_EQ(v.dragged(10000, 10000).angle, 170);
    EXPECT_EQ(v.dragged(-10000, 10000).angle, 10);
    EXPECT_EQ(v.dragged(0, 10000).depth, 0.15);
    EXPECT_EQ(v.dragged(0, -10000).depth, 0.9);
}

TEST(ChartRender, EveryTypeShowsEverySeriesAndTheLegend) {
    const plat::ChartData d = waves();
    for (ChartType t : kAll) {
        const QImage img = render(d, t);
        for (int c = 0; c < 3; ++c)
            EXPECT_GT(countColour(img, plat::seriesColour(c)), 200) << int(t) << " series " << c;
        // The legend's swatches stand at the right.
        for (int c = 0; c < 3; ++c)
            EXPECT_GT(countColour(img, plat::seriesColour(c), QRect(img.width() - 150, 0, 150, 120)), 100)
                << int(t) << " legend " << c;
    }
    // Without a legend the right side stays clear of swatches.
    const QImage bare = render(d, ChartType::Bar3D, {}, false);
    EXPECT_EQ(countColour(bare, plat::seriesColour(0), QRect(bare.width() - 60, 0, 60, 100)), 0);
}

TEST(ChartRender, TheNearestSeriesStandsInFront) {
    // Series 1 in front is low, series 2 behind it tall: the front face of
    // the first stays whole, the second shows above it.
    plat::ChartData d;
    d.series = {std::vector<double>(10, 10), std::vector<double>(10, 30)};
    for (ChartType t : {ChartType::Bar3D, ChartType::Step3D, ChartType::Area3D}) {
        const QImage img = render(d, t);
        // Find the first series' front face at the bottom middle of the plot.
        const int y = img.height() - 60;
        int front = 0;
        for (int x = 100; x < 500; ++x) front += img.pixelColor(x, y) == plat::seriesColour(0);
        EXPECT_GT(front, t == ChartType::Bar3D ? 250 : 380) << int(t);  // bars leave gaps
        EXPECT_GT(countColour(img, plat::seriesColour(1)), 5000) << int(t);
    }
    // A tall series in front hides most of a low one behind it.
    plat::ChartData hidden;
    hidden.series = {std::vector<double>(10, 30), std::vector<double>(10, 5)};
    const QImage img = render(hidden, ChartType::Step3D);
    EXPECT_LT(countColour(img, plat::seriesColour(1)), countColour(img, plat::seriesColour(0)) / 10);
}

TEST(ChartRender, TurningChangesTheThreeDimensionalChartsOnly) {
    const plat::ChartData d = waves();
    const plat::ChartView a{35, 0.5}, b{120, 0.8};
    for (ChartType t : kAll) {
        const bool differs = render(d, t, a) != render(d, t, b);
        EXPECT_EQ(differs, plat::isThreeDimensional(t)) << int(t);
    }
    // Turned to the other side it still shows every series.
    const QImage left = render(d, ChartType::Bar3D, b);
    for (int c = 0; c < 3; ++c) EXPECT_GT(countColour(left, plat::seriesColour(c)), 200) << c;
}

TEST(ChartRender, NoDataGivesTheEmptyChart) {
    plat::ChartData none;
    for (ChartType t : kAll) {
        const QImage img = render(none, t);
        for (int c = 0; c < 3; ++c) EXPECT_EQ(countColour(img, plat::seriesColour(c)), 0);
    }
    // Series without rows, and a single row.
    plat::ChartData empty;
    empty.series = {{}, {}};
    EXPECT_FALSE(render(empty, ChartType::Line3D).isNull());
    plat::ChartData one;
    one.series = {{5}, {9}};
    for (ChartType t : kAll) EXPECT_GT(countColour(render(one, t), plat::seriesColour(1)), 20) << int(t);
}

TEST(ChartControl, DraggingTurnsTheThreeDimensionalChart) {
    plat::Chart3D chart;
    chart.resize(600, 400);
    chart.setData(waves());
    chart.setLegendShown(true);
    chart.show();
    EXPECT_EQ(chart.chartType(), ChartType::Line3D);
    int changed = 0;
    QObject::connect(&chart, &plat::Chart3D::viewChanged, [&] { ++changed; });
    const plat::ChartView before = chart.view();
    QTest::mousePress(&chart, Qt::LeftButton, {}, QPoint(300, 200));
    QTest::mouseMove(&chart, QPoint(340, 180));
    QTest::mouseMove(&chart, QPoint(380, 160));
    QTest::mouseRelease(&chart, Qt::LeftButton, {}, QPoint(380, 160));
    EXPECT_EQ(changed, 2);
    EXPECT_NEAR(chart.view().angle, before.dragged(80, -40).angle, 1e-9);
    EXPECT_NEAR(chart.view().depth, before.dragged(80, -40).depth, 1e-9);
    EXPECT_EQ(chart.image(QSize(600, 400)), chart.grab().toImage().convertToFormat(QImage::Format_RGB32));
    // Moving without the button held turns nothing; nor does a flat chart.
    QTest::mouseMove(&chart, QPoint(100, 100));
    chart.setChartType(ChartType::Bar2D);
    const plat::ChartView flat = chart.view();
    QTest::mousePress(&chart, Qt::LeftButton, {}, QPoint(300, 200));
    QTest::mouseMove(&chart, QPoint(400, 100));
    QTest::mouseRelease(&chart, Qt::LeftButton, {}, QPoint(400, 100));
    EXPECT_EQ(chart.view(), flat);
}

}  // namespace
