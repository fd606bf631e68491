// The number trend charts as plain code: the weighted moving average, the
// means, which draws a chart shows and where their labels stand, the sum
// chart's height per zone, the 3-D chart's buttons and data, and the marks
// and labels each view draws for small histories worked out by hand.
#include "zonepick/analysis/trendviews.h"
#include "zonepick/state/state.h"

#include <gtest/gtest.h>

#include <memory>

using namespace zonepick::state;
using namespace zonepick::analysis;
using plat::ChartMark;

namespace {

const QColor kBlue(0, 0, 255), kGreen(0, 255, 0), kRed(255, 0, 0), kYellow(255, 255, 0);

// A history of `numbers` rows (five front then two back numbers), issues 1001.. .
std::unique_ptr<DrawHistory> historyOf(const std::vector<std::array<int, 7>>& numbers) {
    auto h = std::make_unique<DrawHistory>();
    int r = 0;
    for (const auto& d : numbers) {
        ++r;
        h->HistoryDraws(r, 0) = 1000 + r;
        for (int c = 0; c < 7; ++c) h->HistoryDraws(r, c + 1) = d[static_cast<std::size_t>(c)];
    }
    h->DrawCount = r;
    return h;
}

// n draws whose number at every position is f(d) for draw d.
std::unique_ptr<DrawHistory> historyWhere(int n, const std::function<int(int d, int p)>& f) {
    std::vector<std::array<int, 7>> rows;
    for (int d = 1; d <= n; ++d) {
        std::array<int, 7> a{};
        for (int p = 1; p <= 7; ++p) a[static_cast<std::size_t>(p - 1)] = f(d, p);
        rows.push_back(a);
    }
    return historyOf(rows);
}

std::vector<ChartMark> ofKind(const plat::ChartPicture& pic, ChartMark::Kind kind) {
    std::vector<ChartMark> out;
    for (const ChartMark& m : pic.marks)
        if (m.kind == kind) out.push_back(m);
    return out;
}

// ---- KLine ----

TEST(KLine, WorkedExamples) {
    struct Case {
        std::vector<double> values;
        bool roundEachTerm;
        std::vector<int> expected;
    };
    const std::vector<Case> cases = {
        {{10, 20, 30}, false, {10, 17, 23}},  // 50/3 and 140/6
        {{2, 2, 3}, false, {2, 2, 2}},        // 15/6 = 2.5 goes to the even 2
        {{2, 2, 5}, false, {2, 2, 4}},        // 21/6 = 3.5 goes to the even 4
        {{2.5, 2.5}, true, {2, 2}},           // running sums 2 and 7: 2/1 and 7/3
        {{}, false, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(computeKLine(c.values, c.roundEachTerm), c.expected);
}

TEST(KLine, DivisorsAndWindow) {
    EXPECT_EQ(kLineDivisor(1), 1);
    EXPECT_EQ(kLineDivisor(3), 6);
    EXPECT_EQ(kLineDivisor(10), 55);
    EXPECT_EQ(kLineDivisor(11), 55);
    EXPECT_EQ(kLineDivisor(5000), 55);

    // A constant series averages to itself at every draw, exact or rounded per term.
    for (bool perTerm : {false, true}) {
        const std::vector<int> k = computeKLine(std::vector<double>(25, 7), perTerm);
        EXPECT_EQ(k, std::vector<int>(25, 7));
    }

    // Draw 10 weighs draws 1..10 by 1..10 over 55; draw 11 draws 2..11, draw 11 weighing 10.
    std::vector<double> v(11, 0);
    v[0] = 55;                                 // only draw 1
    EXPECT_EQ(computeKLine(v, false)[9], 1);   // 55 * 1 / 55
    EXPECT_EQ(computeKLine(v, false)[10], 0);  // draw 1 has left the window
    std::vector<double> w(11, 0);
    w[10] = 11;                                // only draw 11
    EXPECT_EQ(computeKLine(w, false)[10], 2);  // 110 / 55

    // The per-term rounding shows with fractional values: 0.5 each term rounds to 0 every time.
    EXPECT_EQ(computeKLine(std::vector<double>(3, 0.5), true), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(computeKLine(std::vector<double>(3, 0.5), false), (std::vector<int>{0, 0, 0}));  // 0.5 -> 0 (even)
    EXPECT_EQ(computeKLine(std::vector<double>(3, 1.5), false), (std::vector<int>{2, 2, 2}));
    EXPECT_EQ(computeKLine({-2.5, -2.5}, true), (std::vector<int>{-2, -2}));  // sums -2 and -7
}

// ---- means ----

TEST(Means, IdealMeansPerZoneSize) {
    const float b35[] = {3.5f, 10.5f, 17.5f, 24.5f, 31.5f};
    const float b36[] = {3.6f, 10.8f, 18.0f, 25.2f, 32.4f};
    for (int p = 1; p <= 5; ++p) {
        EXPECT_FLOAT_EQ(idealMean(p, 35, 12), b35[p - 1]) << p;
        EXPECT_FLOAT_EQ(idealMean(p, 36, 12), b36[p - 1]) << p;
    }
    EXPECT_FLOAT_EQ(idealMean(6, 35, 12), 3);
    EXPECT_FLOAT_EQ(idealMean(7, 35, 12), 9);
    EXPECT_FLOAT_EQ(idealMean(7, 35, 16), 12);
}

TEST(Means, SampleMeansPerPosition) {
    auto h = historyOf({{1, 2, 3, 4, 5, 1, 2}, {3, 4, 5, 6, 7, 3, 12}});
    const auto m = sampleMeans(*h);
    EXPECT_DOUBLE_EQ(m[1], 2);
    EXPECT_DOUBLE_EQ(m[5], 6);
    EXPECT_DOUBLE_EQ(m[7], 7);
    auto empty = historyOf({});
    for (double v : sampleMeans(*empty)) EXPECT_EQ(v, 0);
}

// ---- shown draws and labels ----

TEST(ShownDraws, PlacementByDrawCount) {
    struct Case {
        int n, first, last, xOfFirst, labelOfFirst, newestLeft;
    };
    const Case cases[] = {
        {0, 1, 0, 0, 1, 0},           // nothing shown
        {1, 1, 1, 0, 1, 0},           // draw 1 at x 0, label 1
        {2, 1, 2, 0, 1, 1},           // newest at x 1
        {40, 1, 40, 0, 1, 39},        // label 40 at its point, x 39
        {41, 1, 41, 0, 0, 39},        // labels 0..40, label 40 one unit left of its point
        {1000, 960, 1000, 0, 0, 39},  // the 41 latest
    };
    for (const Case& c : cases) {
        const ShownDraws s = shownDraws(c.n);
        EXPECT_EQ(s.first, c.first) << c.n;
        EXPECT_EQ(s.last, c.last) << c.n;
        if (c.n == 0) {
            EXPECT_EQ(s.count(), 0);
            continue;
        }
        EXPECT_EQ(s.count(), std::min(c.n, 41)) << c.n;
        EXPECT_EQ(s.x(s.first), c.xOfFirst) << c.n;
        EXPECT_EQ(s.labelIndex(s.first), c.labelOfFirst) << c.n;
        EXPECT_EQ(s.newestLabelLeft(), c.newestLeft) << c.n;
        EXPECT_EQ(s.x(s.last), std::min(c.n, 41) - 1) << c.n;
    }
    EXPECT_EQ(shownDraws(1000).labelIndex(960 + 17), 17);
}

TEST(LabelRules, EqualNeighboursAndTheNewest) {
    // Position charts: raised half a unit before an equal or lower number,
    // the newest lowered half a unit after an equal or higher one.
    EXPECT_DOUBLE_EQ(kPositionLabels.top(26, 10, 11), 26);
    EXPECT_DOUBLE_EQ(kPositionLabels.top(26, 10, 10), 25.5);
    EXPECT_DOUBLE_EQ(kPositionLabels.newestTop(26, 10, 9), 26);
    EXPECT_DOUBLE_EQ(kPositionLabels.newestTop(26, 10, 10), 26.5);
    // Deviation: below the point before a higher value, else above; the
    // newest below after an equal or higher one.
    EXPECT_DOUBLE_EQ(kDeviationLabels.top(17.5, 2.5, 3.5), 18);
    EXPECT_DOUBLE_EQ(kDeviationLabels.top(17.5, 2.5, 2.5), 17);
    EXPECT_DOUBLE_EQ(kDeviationLabels.newestTop(17.5, 2.5, 2.5), 18);
    EXPECT_DOUBLE_EQ(kDeviationLabels.newestTop(17.5, 2.5, 1.5), 17);
    // Sums: +1 and -3 on the front zone's picture, in proportion on a taller one.
    EXPECT_DOUBLE_EQ(sumLabels(1).top(124, 100, 101), 125);
    EXPECT_DOUBLE_EQ(sumLabels(1).top(124, 100, 100), 121);
    EXPECT_DOUBLE_EQ(sumLabels(1).newestTop(124, 100, 100), 125);
    EXPECT_DOUBLE_EQ(sumLabels(1).newestTop(124, 100, 99), 121);
    EXPECT_DOUBLE_EQ(sumLabels(2).top(0, 0, 0), -6);
}

// ---- the sum chart's height ----

TEST(SumHeight, FrontZoneKeepsItsDesignedHeight) {
    EXPECT_EQ(sumHeight(FrontZone, 28, 12), 175);
    EXPECT_EQ(sumHeight(FrontZone, 35, 12), 224);
    EXPECT_EQ(sumHeight(FrontZone, 36, 12), 231);
    EXPECT_EQ(largestSum(FrontZone, 35, 12), 165);
    EXPECT_EQ(largestSum(BackZone, 35, 12), 23);
    EXPECT_EQ(largestSum(WholeZone, 35, 12), 188);
    EXPECT_EQ(sumHeight(WholeZone, 35, 12), 256);
    EXPECT_EQ(sumHeight(BackZone, 35, 12), 32);
    // Zone 0 (and anything else) charts the whole draw.
    EXPECT_EQ(sumZone(0), WholeZone);
    EXPECT_EQ(sumZone(7), WholeZone);
    EXPECT_EQ(sumZone(BackZone), BackZone);
}

TEST(SumHeight, EverySumAndItsLabelStayInside) {
    // A whole draw of 28 + 24 reaches 177, above the front zone's 175.
    EXPECT_GT(largestSum(WholeZone, 28, 24), sumHeight(FrontZone, 28, 24));
    for (int b = 28; b <= 36; ++b)
        for (int bh = 12; bh <= 24; ++bh)
            for (int zone : {FrontZone, BackZone, WholeZone}) {
                const int h = sumHeight(zone, b, bh);
                const double k = double(h) / sumHeight(FrontZone, b, bh);
                // The highest sum's label stands 3 units (scaled) above its point.
                EXPECT_GE(h - largestSum(zone, b, bh) - 3 * k, 0) << b << "," << bh << "," << zone;
            }
}

// ---- the position trend window's views ----

TEST(PositionViews, GridIsWhiteOnOddAndGreyOnEvenUnits) {
    const plat::ChartPicture g = positionGrid();
    ASSERT_EQ(g.marks.size(), 80u);
    EXPECT_EQ(g.marks[0], (ChartMark{ChartMark::Line, {0, 1}, {40, 1}, QColor(255, 255, 255), 1}));
    EXPECT_EQ(g.marks[1], (ChartMark{ChartMark::Line, {1, 0}, {1, 40}, QColor(255, 255, 255), 1}));
    EXPECT_EQ(g.marks[40], (ChartMark{ChartMark::Line, {0, 2}, {40, 2}, QColor(168, 168, 168), 1}));
    EXPECT_EQ(g.marks[79], (ChartMark{ChartMark::Line, {40, 0}, {40, 40}, QColor(168, 168, 168), 1}));
}

TEST(PositionViews, OneDrawShowsOnlyItsLabels) {
    auto h = historyOf({{3, 11, 19, 27, 35, 4, 12}});
    const plat::ChartPicture v = allPositionsView(*h);
    EXPECT_TRUE(v.marks.empty());
    ASSERT_EQ(v.labels.size(), 7u);
    for (int p = 1; p <= 7; ++p) {
        const plat::ChartLabel* l = v.findLabel(p, 1);
        ASSERT_NE(l, nullptr) << p;
        const int n = h->HistoryDraws(1, p);
        EXPECT_EQ(l->text, QString::number(n));
        // No draw before: it counts as 0, below the number, so the label hangs at the point.
        EXPECT_EQ(l->topLeft, QPointF(0, 36 - n));
        EXPECT_EQ(l->colour, positionColour(p));
    }
    EXPECT_EQ(v.findLabel(1, 0), nullptr);
    // A back number of 12 stands at y 24 on the front numbers' scale.
    EXPECT_EQ(v.findLabel(7, 1)->topLeft.y(), 24);
}

TEST(PositionViews, TwoDrawsDrawSevenSegmentsThenSevenDots) {
    auto h = historyOf({{1, 2, 3, 4, 5, 6, 7}, {2, 2, 9, 4, 6, 6, 8}});
    const plat::ChartPicture v = allPositionsView(*h);
    ASSERT_EQ(v.marks.size(), 14u);
    for (int p = 1; p <= 7; ++p) {
        const ChartMark& seg = v.marks[static_cast<std::size_t>(p - 1)];
        EXPECT_EQ(seg, (ChartMark{ChartMark::Line, QPointF(0, 36 - h->HistoryDraws(1, p)),
                                  QPointF(1, 36 - h->HistoryDraws(2, p)), positionColour(p), 1}));
        const ChartMark& dot = v.marks[static_cast<std::size_t>(p + 6)];
        EXPECT_EQ(dot, (ChartMark{ChartMark::Dot, QPointF(1, 36 - h->HistoryDraws(2, p)),
                                  QPointF(1, 36 - h->HistoryDraws(2, p)), positionColour(p), 3}));
    }
    // Position 1 rises 1 -> 2: the first label hangs at its point; the newest,
    // reached from below, too. Position 2 stays at 2: the first is raised, the
    // newest lowered half a unit.
    EXPECT_EQ(v.findLabel(1, 1)->topLeft, QPointF(0, 35));
    EXPECT_EQ(v.findLabel(1, 2)->topLeft, QPointF(1, 34));
    EXPECT_EQ(v.findLabel(2, 1)->topLeft, QPointF(0, 33.5));
    EXPECT_EQ(v.findLabel(2, 2)->topLeft, QPointF(1, 34.5));
    // Position 3 rises 3 -> 9: the newest hangs at its point.
    EXPECT_EQ(v.findLabel(3, 2)->topLeft, QPointF(1, 27));
}

TEST(PositionViews, FortyAndFortyOneDrawsAndALongHistory) {
    auto f = [](int d, int p) { return 1 + (d * 7 + p * 3) % 30; };
    auto h40 = historyWhere(40, f);
    const plat::ChartPicture v40 = allPositionsView(*h40);
    EXPECT_EQ(ofKind(v40, ChartMark::Line).size(), 39u * 7);
    EXPECT_EQ(ofKind(v40, ChartMark::Dot).size(), 39u * 7);
    EXPECT_EQ(v40.findLabel(1, 0), nullptr);
    EXPECT_EQ(v40.findLabel(1, 40)->topLeft.x(), 39);
    EXPECT_EQ(v40.findLabel(1, 39)->topLeft.x(), 38);

    auto h41 = historyWhere(41, f);
    const plat::ChartPicture v41 = allPositionsView(*h41);
    EXPECT_EQ(ofKind(v41, ChartMark::Dot).size(), 40u * 7);
    EXPECT_EQ(v41.labels.size(), 41u * 7);
    EXPECT_EQ(v41.findLabel(3, 0)->text, QString::number(f(1, 3)));
    EXPECT_EQ(v41.findLabel(3, 40)->topLeft.x(), 39);
    EXPECT_EQ(v41.findLabel(3, 39)->topLeft.x(), 39);
    // The rightmost dot is the newest draw at x 40.
    EXPECT_EQ(ofKind(v41, ChartMark::Dot).back().a, QPointF(40, 36 - f(41, 7)));

    auto h1000 = historyWhere(1000, f);
    const plat::ChartPicture v1000 = allPositionsView(*h1000);
    for (int i = 0; i <= 40; ++i) EXPECT_EQ(v1000.findLabel(5, i)->text, QString::number(f(960 + i, 5))) << i;
    EXPECT_EQ(ofKind(v1000, ChartMark::Line).front().a, QPointF(0, 36 - f(960, 1)));
}

TEST(PositionViews, SinglePositionDrawsMeansFirstThenTheNumbersAndKLine) {
    auto h = historyWhere(3, [](int d, int p) { return p == 2 ? d * 10 : 1; });
    const plat::ChartPicture v = singlePositionView(*h, 2, 20, 10.5f);
    ASSERT_GE(v.marks.size(), 2u);
    EXPECT_EQ(v.marks[0], (ChartMark{ChartMark::Line, {0, 16}, {40, 16}, kRed, 1}));
    EXPECT_EQ(v.marks[1], (ChartMark{ChartMark::Line, {0, 25.5}, {40, 25.5}, kYellow, 1}));
    // Per step: blue segment, green segment, blue dot, green dot. KLine 10, 17, 23.
    ASSERT_EQ(v.marks.size(), 2u + 2 * 4);
    EXPECT_EQ(v.marks[2], (ChartMark{ChartMark::Line, {0, 26}, {1, 16}, kBlue, 1}));
    EXPECT_EQ(v.marks[3], (ChartMark{ChartMark::Line, {0, 26}, {1, 19}, kGreen, 1}));
    EXPECT_EQ(v.marks[4], (ChartMark{ChartMark::Dot, {1, 16}, {1, 16}, kBlue, 3}));
    EXPECT_EQ(v.marks[5], (ChartMark{ChartMark::Dot, {1, 19}, {1, 19}, kGreen, 3}));
    EXPECT_EQ(v.marks[7], (ChartMark{ChartMark::Line, {1, 19}, {2, 13}, kGreen, 1}));
    // Labels only in position 2's array, in blue; none in Label14 or the others.
    ASSERT_EQ(v.labels.size(), 3u);
    for (const plat::ChartLabel& l : v.labels) {
        EXPECT_EQ(l.array, 2);
        EXPECT_EQ(l.colour, kBlue);
    }
    EXPECT_EQ(v.findLabel(2, 3)->text, QStringLiteral("30"));
    EXPECT_EQ(v.findLabel(2, 3)->topLeft, QPointF(2, 6));

    // No draws: the caption's means alone.
    auto none = historyOf({});
    const plat::ChartPicture e = singlePositionView(*none, 6, 0, 3);
    ASSERT_EQ(e.marks.size(), 2u);
    EXPECT_EQ(e.marks[0].a.y(), 36);
    EXPECT_EQ(e.marks[1].a.y(), 33);
    EXPECT_TRUE(e.labels.empty());
    EXPECT_EQ(singlePositionCaption(6),
              QStringLiteral("历史号码后1位走势观察放大图(黄线为理想均值,红线为样本均值,绿线为加权平均K线走势)"));
}

TEST(PositionViews, FiftyDrawsStartWithDrawTenWhoseKLineUsesTheDrawsBefore) {
    auto h = historyWhere(50, [](int d, int) { return d <= 9 ? 1 : 30; });
    const plat::ChartPicture v = singlePositionView(*h, 1, 0, 0);
    const auto green = v.marksOf(ChartMark::Line, kGreen);
    // Draw 10's KLine: (1*1 + .. + 9*1 + 10*30) / 55 = 345/55 = 6.27 -> 6.
    EXPECT_EQ(green.front().a, QPointF(0, 30));
    EXPECT_EQ(v.findLabel(1, 0)->text, QStringLiteral("30"));
}

// ---- the deviation window's view ----

TEST(DeviationView, ConstantDeviationAndLabelPlaces) {
    auto h = historyWhere(41, [](int, int) { return 1; });
    for (int d = 1; d <= 41; ++d) h->IdealDeviation()(d, 4) = 2.5;
    h->IdealDeviation()(41, 4) = -23;  // below the bottom edge
    const plat::ChartPicture v = deviationView(*h, 4);
    const auto blue = v.marksOf(ChartMark::Line, kBlue);
    const auto green = v.marksOf(ChartMark::Line, kGreen);
    ASSERT_EQ(blue.size(), 40u);
    EXPECT_EQ(blue.front().a, QPointF(0, 17.5));
    EXPECT_EQ(blue.back().b, QPointF(40, 43));  // outside, cut by the picture
    // KLine 2 from the per-term rounding of 2.5.
    EXPECT_EQ(green.front().a, QPointF(0, 18));
    for (const ChartMark& m : v.marks)
        if (m.kind == ChartMark::Dot) {
            EXPECT_EQ(m.width, 4);
        }
    EXPECT_EQ(v.labels.size(), 41u);
    EXPECT_EQ(v.findLabel(kValueLabelArray, 0)->text, QStringLiteral("2.5"));
    EXPECT_EQ(v.findLabel(kValueLabelArray, 0)->colour, QColor(0, 0, 192));
    // Equal next: above the point. Before the fall to -23: above as well.
    EXPECT_EQ(v.findLabel(kValueLabelArray, 0)->topLeft, QPointF(0, 17));
    EXPECT_EQ(v.findLabel(kValueLabelArray, 39)->topLeft, QPointF(39, 17));
    // The newest came from higher: below its point, and both newest labels at 39.
    EXPECT_EQ(v.findLabel(kValueLabelArray, 40)->text, QStringLiteral("-23"));
    EXPECT_EQ(v.findLabel(kValueLabelArray, 40)->topLeft, QPointF(39, 43.5));

    EXPECT_EQ(deviationText(-0.5), QStringLiteral("-0.5"));
    EXPECT_EQ(deviationText(0.4000000000000001), QStringLiteral("0.4"));
    EXPECT_EQ(deviationText(12), QStringLiteral("12"));
}

TEST(DeviationView, OneDrawAndNone) {
    auto one = historyWhere(1, [](int, int) { return 5; });
    one->IdealDeviation()(1, 1) = 1.5;
    const plat::ChartPicture v = deviationView(*one, 1);
    EXPECT_TRUE(v.marks.empty());
    ASSERT_EQ(v.labels.size(), 1u);
    // The previous deviation counts as 0, lower than 1.5: the label stands above the point.
    EXPECT_EQ(v.labels[0].index, 1);
    EXPECT_EQ(v.labels[0].topLeft, QPointF(0, 18));
    auto none = historyOf({});
    EXPECT_TRUE(deviationView(*none, 1).marks.empty());
    EXPECT_TRUE(deviationView(*none, 1).labels.empty());
}

// ---- the sum window's view ----

TEST(SumView, FrontSumsOnTheDesignedHeight) {
    const plat::ChartPicture v = sumView({90, 100, 100}, 224, 1);
    const auto blue = v.marksOf(ChartMark::Line, kBlue);
    ASSERT_EQ(blue.size(), 2u);
    EXPECT_EQ(blue[0].b, QPointF(1, 124));
    // KLine: 90, (90 + 200)/3 = 96.7 -> 97, (90 + 200 + 300)/6 = 98.3 -> 98.
    const auto green = v.marksOf(ChartMark::Line, kGreen);
    EXPECT_EQ(green[1].b, QPointF(2, 224 - 98));
    // 90 before 100: below its point; 100 before an equal 100: above; the
    // newest reached from an equal sum: below.
    EXPECT_EQ(v.findLabel(kValueLabelArray, 1)->topLeft, QPointF(0, 135));
    EXPECT_EQ(v.findLabel(kValueLabelArray, 2)->topLeft, QPointF(1, 121));
    EXPECT_EQ(v.findLabel(kValueLabelArray, 3)->topLeft, QPointF(2, 125));
    EXPECT_EQ(v.findLabel(kValueLabelArray, 3)->text, QStringLiteral("100"));
    // A single sum came from 0: above its point.
    EXPECT_EQ(sumView({100}, 224, 1).labels.at(0).topLeft, QPointF(0, 121));
}

TEST(SumView, ZoneSumsComeFromTheZonesTable) {
    auto h = historyOf({{1, 2, 3, 4, 5, 6, 7}, {2, 3, 4, 5, 6, 7, 8}});
    h->FigParams.Znum[1] = 15, h->FigParams.Znum[2] = 20;
    h->FigHouParams.Znum[1] = 13, h->FigHouParams.Znum[2] = 15;
    h->FigQuanParams.Znum[1] = 28, h->FigQuanParams.Znum[2] = 35;
    EXPECT_EQ(zoneSums(*h, FrontZone), (std::vector<double>{15, 20}));
    EXPECT_EQ(zoneSums(*h, BackZone), (std::vector<double>{13, 15}));
    EXPECT_EQ(zoneSums(*h, WholeZone), (std::vector<double>{28, 35}));
    EXPECT_EQ(zoneSums(*h, 0), (std::vector<double>{28, 35}));
}

// ---- the 3-D chart ----

TEST(Trend3D, OptionButtonsSetSixTypesInPairs) {
    using T = plat::ChartType;
    const std::pair<int, int> pairs[] = {{0, 7}, {1, 8}, {2, 6}, {3, 10}, {4, 11}, {5, 9}};
    const T types[] = {T::Bar3D, T::Line3D, T::Step3D, T::Bar2D, T::Line2D, T::Area3D};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(optionIndexToChartType(pairs[i].first), types[i]) << i;
        EXPECT_EQ(optionIndexToChartType(pairs[i].second), types[i]) << i;
    }
    EXPECT_FALSE(optionIndexToChartType(-1));
    EXPECT_FALSE(optionIndexToChartType(12));
}

TEST(Trend3D, OneSeriesPerPositionOfTheZone) {
    auto h = historyOf({{1, 2, 3, 4, 5, 3, 9}, {6, 7, 8, 9, 10, 1, 12}, {11, 12, 13, 14, 15, 5, 6}});
    const plat::ChartData back = trendChartData(*h, BackZone);
    ASSERT_EQ(back.seriesCount(), 2);
    EXPECT_EQ(back.rowCount(), 3);
    EXPECT_EQ(back.series[0], (std::vector<double>{3, 1, 5}));
    EXPECT_EQ(back.series[1], (std::vector<double>{9, 12, 6}));
    EXPECT_EQ(back.rowLabels, (QStringList{"1001", "1002", "1003"}));

    const plat::ChartData whole = trendChartData(*h, WholeZone);
    ASSERT_EQ(whole.seriesCount(), 7);
    EXPECT_EQ(whole.series[5], back.series[0]);
    EXPECT_EQ(whole.series[6], back.series[1]);
    EXPECT_EQ(whole.seriesNames.at(0), QStringLiteral("第1位"));
    EXPECT_EQ(whole.seriesNames.at(6), QStringLiteral("后2位"));

    EXPECT_EQ(trendChartData(*h, FrontZone).seriesCount(), 5);
    EXPECT_EQ(trendChartData(*h, FrontZone).series[4], (std::vector<double>{5, 10, 15}));
    EXPECT_EQ(trendChartData(*h, 0).seriesCount(), 0);

    auto none = historyOf({});
    const plat::ChartData empty = trendChartData(*none, FrontZone);
    EXPECT_EQ(empty.seriesCount(), 5);
    EXPECT_EQ(empty.rowCount(), 0);
}

}  // namespace
