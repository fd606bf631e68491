// The parameter strips as plain data: which pictures each window fills for a
// zone, the shown draws, the grids, the interval counts, and the pie figures.
#include "zonepick/analysis/paramstrips.h"

#include "common/analysis/stripchart.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

using namespace common::base;
using namespace zonepick::state;
using namespace zonepick::analysis;

namespace {

// The strips are told apart by colour alone: the tests take blue, yellow and magenta marks for
// curves, and full-width green and white lines for the grid.
const QColor kBlue(0, 0, 255), kGreen(0, 255, 0), kWhite(255, 255, 255), kYellow(255, 255, 0), kMagenta(255, 0, 255);

// The match is on kind and exact colour together, so a result of 0 means no such mark in that
// colour and says nothing of curves drawn in another one.
std::size_t count(const plat::ChartPicture& p, plat::ChartMark::Kind k, const QColor& c) {
    return p.marksOf(k, c).size();
}
// Collects the heights of the horizontal lines that run from x 0 to x 100. The heights are picture
// coordinates growing downwards, so a value on a strip of height H is H - y. Being a set, it
// merges two lines at one height, and its size counts distinct heights.
std::set<double> gridYs(const plat::ChartPicture& p, const QColor& c) {
    std::set<double> ys;
    // The full-width condition keeps curve steps out: a step between two equal values is level
    // too, but spans a single unit of x.
    for (const auto& m : p.marksOf(plat::ChartMark::Line, c))
        if (m.a.y() == m.b.y() && m.a.x() == 0 && m.b.x() == 100) ys.insert(m.a.y());
    return ys;
}

// A history of n draws whose every parameter of draw d is d % 5 (the sums d % 150).
std::unique_ptr<DrawHistory> history(int n) {
    // Only the count and the parameter columns are filled; no drawn numbers are stored, so this
    // history suits views that read the parameters. With n = 0 the loop does not run and the
    // history stays empty.
    auto h = std::make_unique<DrawHistory>();
    h->DrawCount = n;
    for (int d = 1; d <= n; ++d) {
        // The values run from 0 to 4, so they fit the lowest strips checked here, which are 4
        // high. Draws 100, 150 and 250 all give 0, which puts their points on the bottom edge.
        auto v = std::int16_t(d % 5);
        for (Col16* c :
             {&h->FigParams.Znum, &h->FigParams.Cnum, &h->FigParams.Lnum, &h->FigParams.Lxnum, &h->FigParams.Modenum,
              &h->FigParams.Fcodp, &h->FigParams.Mxzounum, &h->FigParams.Apzounum, &h->FigParams.Jnum,
              &h->FigParams.Onum, &h->FigParams.Ltlnum, &h->FigParams.Mornum, &h->FigParams.Smlnum,
              &h->FigParams.Bignum, &h->FigParams.Zynum, &h->FigParams.Zjnum, &h->FigParams.Zonum, &h->FigParams.Zgnum})
            (*c)[d] = v;
        for (Col16* c :
             {&h->FigHouParams.Znum, &h->FigHouParams.Cnum, &h->FigHouParams.Lnum, &h->FigHouParams.Modenum,
              &h->FigHouParams.Jnum, &h->FigHouParams.Onum, &h->FigHouParams.Ltlnum, &h->FigHouParams.Mornum,
              &h->FigHouParams.Smlnum, &h->FigHouParams.Bignum, &h->FigHouParams.Zynum, &h->FigHouParams.Zgnum})
            (*c)[d] = v;
        for (Col16* c :
             {&h->FigQuanParams.Znum, &h->FigQuanParams.Cnum, &h->FigQuanParams.Lnum, &h->FigQuanParams.Lxnum,
              &h->FigQuanParams.Modenum, &h->FigQuanParams.Fcodp, &h->FigQuanParams.Apzounum, &h->FigQuanParams.Jnum,
              &h->FigQuanParams.Onum, &h->FigQuanParams.Ltlnum, &h->FigQuanParams.Mornum, &h->FigQuanParams.Smlnum,
              &h->FigQuanParams.Bignum, &h->FigQuanParams.Zynum, &h->FigQuanParams.Zjnum, &h->FigQuanParams.Zonum,
              &h->FigQuanParams.Zgnum})
            (*c)[d] = v;
        // This must follow the loops above, which have just written d % 5 into the same column.
        // The wider range, 0 to 149, tells neighbouring draws apart on the sum strip. The sums of
        // the back zone and of the whole draw keep d % 5.
        h->FigParams.Znum[d] = std::int16_t(d % 150);
        // A fraction and a negative value, the same for each draw, show that these two columns are
        // plotted without rounding or clipping at zero.
        h->FigParams.R[d] = 0.5f;
        h->FigParams.A[d] = -2.5f;
        for (int k = 0; k < 4; ++k) {
            // Each front interval holds 1 and the whole draw's hold 1, 1, 1, 2. A strip that adds
            // the last two intervals therefore reads 1 + 1 = 2 for the front zone and 1 + 2 = 3
            // for the whole draw, so the two zones cannot be mixed up unnoticed.
            h->FigParams.Qnum(d, k) = std::int16_t(k == 3 ? 1 : 1);
            h->FigQuanParams.Qnum(d, k) = std::int16_t(k == 3 ? 2 : 1);
        }
    }
    return h;
}

// An empty history is enough here, because the grid is drawn whether or not there is a curve.
TEST(StandardStrips, SumScaleAndItsGrid) {
    // The scale is the largest sum of five different numbers up to the zone size: 24 + 25 + 26 +
    // 27 + 28 = 130, and for 35 it is 31 + .. + 35 = 165.
    EXPECT_EQ(sumScaleMax(28), 130);
    EXPECT_EQ(sumScaleMax(35), 165);
    EXPECT_EQ(sumScaleMax(36), 170);
    const auto h = history(0);
    const StripViews v = standardParameterViews(*h, FrontZone, 35);
    const auto& sums = v.at(QStringLiteral("Picture1"));
    // Read as sums: green at 0, 20, .. 160, white at 10, 30, .. 150.
    std::set<double> green, white;
    // Turning the height back into a sum shows that the lines are anchored at the bottom edge: y
    // 165 is sum 0 and y 5 is sum 160. The top edge, 165, is no multiple of 10 and carries no
    // line.
    for (double y : gridYs(sums, kGreen)) green.insert(165 - y);
    for (double y : gridYs(sums, kWhite)) white.insert(165 - y);
    EXPECT_EQ(green, (std::set<double>{0, 20, 40, 60, 80, 100, 120, 140, 160}));
    EXPECT_EQ(white, (std::set<double>{10, 30, 50, 70, 90, 110, 130, 150}));
    // These sets are heights from the top, not values. On Picture5, which is 5 high, green at y 1
    // and 3 stands for the values 4 and 2.
    EXPECT_EQ(gridYs(v.at(QStringLiteral("Picture4")), kGreen), (std::set<double>{2, 4}));
    EXPECT_EQ(gridYs(v.at(QStringLiteral("Picture4")), kWhite), (std::set<double>{1, 3}));
    EXPECT_EQ(gridYs(v.at(QStringLiteral("Picture5")), kGreen), (std::set<double>{1, 3}));
    EXPECT_EQ(gridYs(v.at(QStringLiteral("Picture5")), kWhite), (std::set<double>{2, 4}));
    // The zone size matters to the sum strip; the two small strips give their fixed heights
    // although 36 is passed.
    EXPECT_EQ(standardScaleHeight(QStringLiteral("Picture1"), 36), 170);
    EXPECT_EQ(standardScaleHeight(QStringLiteral("Picture5"), 36), 5);
    EXPECT_EQ(standardScaleHeight(QStringLiteral("Picture2"), 36), 4);
}

// At most 101 draws are shown, joined by 100 steps. The cases sit on both sides of that limit: 100
// draws fill x 0 to 99, 101 fill the width exactly, and 250 show draws 150 to 250.
TEST(StandardStrips, ShownDrawsAndZones) {
    struct Case {
        int draws;
        std::size_t steps;
        double firstX, lastX;
        int firstDraw;
    };
    for (const Case& c : {Case{100, 99, 0, 99, 1}, Case{101, 100, 0, 100, 1}, Case{250, 100, 0, 100, 150}}) {
        const auto h = history(c.draws);
        const StripViews v = standardParameterViews(*h, FrontZone, 35);
        const auto& sums = v.at(QStringLiteral("Picture1"));
        const auto lines = sums.marksOf(plat::ChartMark::Line, kBlue);
        const auto dots = sums.marksOf(plat::ChartMark::Dot, kBlue);
        ASSERT_EQ(lines.size(), c.steps) << c.draws;
        // There are as many dots as steps because a dot marks the end of a step; the first shown
        // draw starts a line but gets no dot.
        ASSERT_EQ(dots.size(), c.steps) << c.draws;
        // For 250 draws the curve starts at draw 150, whose sum is 150 % 150 = 0, so y is 165. It
        // ends at draw 250 with sum 100, so y is 65.
        EXPECT_EQ(lines.front().a, QPointF(c.firstX, 165 - c.firstDraw % 150)) << c.draws;
        EXPECT_EQ(dots.back().a, QPointF(c.lastX, 165 - c.draws % 150)) << c.draws;
        EXPECT_EQ(count(v.at(QStringLiteral("Picture5")), plat::ChartMark::Dot, kBlue), c.steps);
    }
    const auto h = history(150);
    // The back zone has no longest run: its grid only.
    const StripViews back = standardParameterViews(*h, BackZone, 35);
    EXPECT_EQ(count(back.at(QStringLiteral("Picture6")), plat::ChartMark::Line, kBlue), 0u);
    EXPECT_FALSE(gridYs(back.at(QStringLiteral("Picture6")), kGreen).empty());
    EXPECT_EQ(count(back.at(QStringLiteral("Picture2")), plat::ChartMark::Line, kBlue), 100u);
    // Zone 0 and any other: grids only; one draw or none: grids only.
    for (int zone : {0, 4, -1})
        for (const auto& [name, p] : standardParameterViews(*h, zone, 35))
            EXPECT_EQ(count(p, plat::ChartMark::Line, kBlue), 0u) << zone << name.toStdString();
    for (int n : {0, 1})
        for (const auto& [name, p] : standardParameterViews(*history(n), FrontZone, 35))
            EXPECT_EQ(count(p, plat::ChartMark::Line, kBlue), 0u) << n;
}

// The straightness strip is 1 high and the strip of Picture4 is 15 high, so the latter's green
// lines at odd heights stand for the even values 14 down to 0.
TEST(AdvancedStrips, FiveGreenAndFiveWhiteStraightnessLinesAndTheZones) {
    const auto h = history(150);
    const StripViews front = advancedParameterViews(*h, FrontZone);
    const auto& r = front.at(QStringLiteral("Picture2"));
    EXPECT_EQ(gridYs(r, kGreen).size(), 5u);
    EXPECT_EQ(gridYs(r, kWhite).size(), 5u);
    EXPECT_EQ(*gridYs(r, kGreen).rbegin(), 1.0);  // on the bottom edge
    EXPECT_EQ(gridYs(front.at(QStringLiteral("Picture3")), kGreen).size(), 10u);
    EXPECT_EQ(gridYs(front.at(QStringLiteral("Picture4")), kGreen), (std::set<double>{1, 3, 5, 7, 9, 11, 13, 15}));
    EXPECT_EQ(r.marksOf(plat::ChartMark::Dot, kBlue).back().a, QPointF(100, 0.5));
    // The stored -2.5 lands at 12.5, which is 10 - (-2.5): a negative value goes further down the
    // picture.
    EXPECT_EQ(front.at(QStringLiteral("Picture3")).marksOf(plat::ChartMark::Dot, kBlue).back().a, QPointF(100, 12.5));
    // The whole draw with 150 draws: draws 50..150 of its complexity only.
    const StripViews whole = advancedParameterViews(*h, WholeZone);
    const auto ac = whole.at(QStringLiteral("Picture4")).marksOf(plat::ChartMark::Line, kBlue);
    ASSERT_EQ(ac.size(), 100u);
    // Draw 50 is the first of the 101 shown, and its value 50 % 5 = 0 lies on the bottom edge at y
    // 15.
    EXPECT_EQ(ac.front().a, QPointF(0, 15 - 50 % 5));
    EXPECT_EQ(count(whole.at(QStringLiteral("Picture2")), plat::ChartMark::Line, kBlue), 0u);
    EXPECT_EQ(count(whole.at(QStringLiteral("Picture3")), plat::ChartMark::Line, kBlue), 0u);
    // The cast is needed because a braced list in a range loop must have one element type, and
    // BackZone is not a plain int.
    for (int zone : {int(BackZone), 0})
        for (const auto& [name, p] : advancedParameterViews(*h, zone))
            EXPECT_EQ(count(p, plat::ChartMark::Line, kBlue), 0u);
}

// The green lines fit heights 2, 4, 6 and so on from the top at either size. The parity of their
// values therefore flips with the height: 35 - 34 = 1 is the lowest green value at 35, and 36 - 36
// = 0 at 36.
TEST(AxisDistanceStrips, GridColoursFollowTheHeightAndTheCaptionTheZone) {
    const auto h = history(120);
    for (int bitnum : {35, 36}) {
        const StripViews v = axisDistanceViews(*h, FrontZone, bitnum);
        std::set<double> greenValues;
        for (double y : gridYs(v.at(QStringLiteral("Picture1")), kGreen)) greenValues.insert(bitnum - y);
        // 35: green on the odd values 33 .. 1; 36: on the even ones 34 .. 0.
        EXPECT_EQ(*greenValues.begin(), bitnum == 35 ? 1 : 0) << bitnum;
        EXPECT_EQ(*greenValues.rbegin(), bitnum - 2) << bitnum;
        // With the two extremes fixed above, the count settles the spacing: 1 to 33 in twos is 17
        // values, 0 to 34 in twos is 18.
        EXPECT_EQ(greenValues.size(), std::size_t(bitnum == 35 ? 17 : 18));
    }
    EXPECT_EQ(axisDistanceCaption(FrontZone), QStringLiteral("首尾差值走势"));
    EXPECT_EQ(axisDistanceCaption(WholeZone), QStringLiteral("前后去同号个数走势"));
    EXPECT_EQ(axisDistanceCaption(BackZone), QStringLiteral("首尾差值走势"));
    EXPECT_EQ(count(axisDistanceViews(*h, WholeZone, 35).at(QStringLiteral("Picture2")), plat::ChartMark::Dot, kBlue),
              100u);
    // The back zone shares the front zone's caption, yet its strips hold no curve.
    for (int zone : {int(BackZone), 0})
        for (const auto& [name, p] : axisDistanceViews(*h, zone, 35))
            EXPECT_EQ(count(p, plat::ChartMark::Line, kBlue), 0u);
}

TEST(IntervalStrips, ThreeIntervalsToTheTopNoFourthIntervalAndPairs) {
    for (int n : {100, 101, 150}) {
        const auto h = history(n);
        const StripViews v = intervalViews(*h, FrontZone);
        // One step joins two draws, so 100 draws give 99 steps; from 101 draws on the number stays
        // at 100.
        const std::size_t steps = std::size_t(std::min(n - 1, 100));
        // The third strip counts from 21 up (21..30 and 31..): 1 + 1.
        const auto third = v.at(QStringLiteral("Picture3")).marksOf(plat::ChartMark::Dot, kBlue);
        ASSERT_EQ(third.size(), steps) << n;
        EXPECT_EQ(third.back().a.y(), 5 - 2);
        // No stray points of the fourth interval anywhere, at any count of draws.
        EXPECT_EQ(count(v.at(QStringLiteral("Picture4")), plat::ChartMark::Dot, kBlue), 0u) << n;
        // Picture4 carries two curves of its own, in yellow and magenta, each with a dot for each
        // step.
        EXPECT_EQ(count(v.at(QStringLiteral("Picture4")), plat::ChartMark::Dot, kYellow), steps);
        EXPECT_EQ(count(v.at(QStringLiteral("Picture4")), plat::ChartMark::Dot, kMagenta), steps);
    }
    // The captions are indexed from 0, so index 1 is the second interval.
    EXPECT_EQ(QString::fromUtf8(kIntervalCaptions[1]), QStringLiteral("11--20"));
    const auto h = history(100);
    // The back zone: no intervals, the pairs on the lower part.
    const StripViews back = intervalViews(*h, BackZone);
    for (const char* p : {"Picture1", "Picture2", "Picture3"}) {
        EXPECT_EQ(count(back.at(QLatin1String(p)), plat::ChartMark::Line, kBlue), 0u);
        EXPECT_EQ(gridYs(back.at(QLatin1String(p)), kGreen), (std::set<double>{1, 3, 5}));
    }
    EXPECT_EQ(count(back.at(QStringLiteral("Picture6")), plat::ChartMark::Line, kMagenta), 99u);
    // The whole draw: a scale of 7, the third strip 1 + 2.
    EXPECT_EQ(intervalScaleHeight(WholeZone), 7);
    // The heights equal the numbers in a draw, five in front and seven in all, which is the most
    // any interval can hold.
    EXPECT_EQ(intervalScaleHeight(FrontZone), 5);
    const auto whole = intervalViews(*h, WholeZone).at(QStringLiteral("Picture3")).marksOf(plat::ChartMark::Dot, kBlue);
    EXPECT_EQ(whole.back().a.y(), 7 - 3);
    EXPECT_EQ(intervalCount(h->FigQuanParams.Qnum, 5, 1), 1);
    // This counts all marks whatever their kind or colour, so a curve in yellow or magenta would
    // show up here as well as a blue one.
    for (const auto& [name, p] : intervalViews(*h, 0)) EXPECT_EQ(p.marks.size(), 6u) << name.toStdString();
}

TEST(SumClassStrips, FixedScalesAndTheBackZonesTwo) {
    const auto h = history(250);
    const StripViews v = sumClassViews(*h, FrontZone);
    EXPECT_EQ(sumClassScaleHeight(QStringLiteral("Picture1")), 80);
    EXPECT_EQ(sumClassScaleHeight(QStringLiteral("Picture2")), 150);
    EXPECT_EQ(sumClassScaleHeight(QStringLiteral("Picture4")), 50);
    const auto dots = v.at(QStringLiteral("Picture1")).marksOf(plat::ChartMark::Dot, kBlue);
    ASSERT_EQ(dots.size(), 100u);
    // The first dot is at x 1, the end of the first step; x 0 is touched only by the line that
    // starts there.
    EXPECT_EQ(dots.front().a.x(), 1);
    EXPECT_EQ(dots.back().a, QPointF(100, 80 - 250 % 5));
    EXPECT_EQ(gridYs(v.at(QStringLiteral("Picture2")), kWhite), (std::set<double>{0, 20, 40, 60, 80, 100, 120, 140}));
    EXPECT_EQ(gridYs(v.at(QStringLiteral("Picture1")), kGreen), (std::set<double>{0, 20, 40, 60, 80}));
    EXPECT_EQ(gridYs(v.at(QStringLiteral("Picture4")), kGreen), (std::set<double>{10, 30, 50, 70}));
    // The back zone fills Picture1 and Picture4 and leaves the other two checked strips with no
    // blue line.
    const StripViews back = sumClassViews(*h, BackZone);
    EXPECT_EQ(count(back.at(QStringLiteral("Picture1")), plat::ChartMark::Line, kBlue), 100u);
    EXPECT_EQ(count(back.at(QStringLiteral("Picture2")), plat::ChartMark::Line, kBlue), 0u);
    EXPECT_EQ(count(back.at(QStringLiteral("Picture3")), plat::ChartMark::Line, kBlue), 0u);
    EXPECT_EQ(count(back.at(QStringLiteral("Picture4")), plat::ChartMark::Line, kBlue), 100u);
    // Around the limit of 101 draws the last line ends at x 99 or x 100, so a history that just
    // fits is neither cut nor stretched.
    for (int n : {100, 101}) {
        const auto lines =
            sumClassViews(*history(n), WholeZone).at(QStringLiteral("Picture3")).marksOf(plat::ChartMark::Line, kBlue);
        EXPECT_EQ(lines.size(), std::size_t(n - 1));
        EXPECT_EQ(lines.back().b.x(), n - 1);
    }
    for (const auto& [name, p] : sumClassViews(*h, 7)) EXPECT_EQ(count(p, plat::ChartMark::Line, kBlue), 0u);
}

TEST(AppearancePie, RangesReach36WhateverTheZoneSize) {
    // 37 slots let a number be its own index from 1 to 36; slot 0 takes no part.
    Slots<int> freq(37);
    for (int n = 1; n <= 36; ++n) freq[n] = n;
    // Each number counts as often as its value, so the ranges total 1 + .. + 10 = 55, then 155,
    // 255, and 31 + .. + 36 = 201 for the short last range.
    EXPECT_EQ(rangeTotals(freq), (std::array<long long, 4>{55, 155, 255, 201}));
    // Mode -1 gives one slice per number and stops at the zone size, here 28.
    const auto byNumber = pieSlices(-1, freq, 28);
    ASSERT_EQ(byNumber.size(), 28u);
    EXPECT_EQ(byNumber.front().label, QStringLiteral("01"));
    EXPECT_EQ(byNumber.back().value, 28);
    // The other modes tried give the four ranges, and the size 28 does not cut them: the last one
    // still reaches 36 with its full 201.
    for (int mode : {0, 5, -2}) {
        const auto ranges = pieSlices(mode, freq, 28);
        ASSERT_EQ(ranges.size(), 4u) << mode;
        EXPECT_EQ(ranges[3].label, QStringLiteral("31--36"));
        EXPECT_EQ(ranges[3].value, 201);
    }
    // Totals far beyond 16 bits stay whole.
    for (int n = 1; n <= 36; ++n) freq[n] = 30000;
    EXPECT_EQ(rangeTotals(freq)[0], 300000);
    // A number never drawn is a zero slice.
    freq[7] = 0;
    // Slices are indexed from 0, so number 7 is slice 6. Keeping the zero slice keeps the later
    // slices in step with their numbers.
    EXPECT_EQ(pieSlices(-1, freq, 35)[6].value, 0);
}

}  // namespace
