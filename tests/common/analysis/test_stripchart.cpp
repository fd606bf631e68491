/*
 * Checks the chart of the newest draws as data: stripSpan picks at most 101 draws and gives each
 * an x, stripChart turns the series into line and dot marks over that span, and gridRun adds
 * horizontal grid lines. Nothing is painted here; the tests read the kind, colour, width and
 * points of the marks, and their order, since later marks lie on top.
 */
#include "common/analysis/stripchart.h"

#include <gtest/gtest.h>

#include <set>

using namespace common::analysis;

namespace {

// The value of draw d is d % 7, so expected heights can be worked out from the draw number alone.
StripSeries byDraw(double top, const QColor& colour = kStripBlue) {
    return {[](int d) { return double(d % 7); }, top, colour};
}

TEST(StripSpan, NewestHundredAndOneOrEveryDraw) {
    struct Case {
        int draws, first, last, count;
        double xOfLast;
    };
    // x counts from the first draw shown, so it reaches 100 once there are 101 draws; with 250 the
    // span is 150 to 250. No draws give a last below the first and a count of 0.
    const Case cases[] = {
        {0, 1, 0, 0, 0},        {1, 1, 1, 1, 0},         {2, 1, 2, 2, 1},
        {100, 1, 100, 100, 99}, {101, 1, 101, 101, 100}, {250, 150, 250, 101, 100},
    };
    for (const Case& c : cases) {
        const StripSpan s = stripSpan(c.draws);
        EXPECT_EQ(s.first, c.first) << c.draws;
        EXPECT_EQ(s.last, c.last) << c.draws;
        EXPECT_EQ(s.count(), c.count) << c.draws;
        if (c.count) {
            EXPECT_EQ(s.x(s.last), c.xOfLast) << c.draws;
        }
    }
}

TEST(StripChart, SegmentsThenDotsPerStepNoDotForTheOldest) {
    for (const auto& [draws, steps] :
         std::vector<std::pair<int, int>>{{0, 0}, {1, 0}, {2, 1}, {100, 99}, {101, 100}, {250, 100}}) {
        const plat::ChartPicture p = stripChart({byDraw(5)}, draws);
        EXPECT_EQ(p.marksOf(plat::ChartMark::Line, kStripBlue).size(), std::size_t(steps)) << draws;
        EXPECT_EQ(p.marksOf(plat::ChartMark::Dot, kStripBlue).size(), std::size_t(steps)) << draws;
    }
    // 250 draws: draws 150..250, the last dot on the right edge at y = top - value.
    const plat::ChartPicture p = stripChart({byDraw(5)}, 250);
    // 150 % 7 is 3 and 250 % 7 is 5, so the two heights are 2 and 0.
    EXPECT_EQ(p.marks.front().a, QPointF(0, 5 - 150 % 7));
    EXPECT_EQ(p.marks.back().kind, plat::ChartMark::Dot);
    EXPECT_EQ(p.marks.back().a, QPointF(100, 5 - 250 % 7));
    EXPECT_EQ(p.marks.back().width, 3);
    EXPECT_EQ(p.marks.front().width, 1);
}

TEST(StripChart, TwoSeriesInOrderTheSecondOnTop) {
    const plat::ChartPicture p = stripChart({byDraw(5, kStripYellow), byDraw(5, kStripMagenta)}, 3);
    // Per step: yellow line, magenta line, yellow dot, magenta dot; the next step's lines after those dots.
    ASSERT_EQ(p.marks.size(), 8u);
    const plat::ChartMark::Kind L = plat::ChartMark::Line, D = plat::ChartMark::Dot;
    const std::pair<plat::ChartMark::Kind, QColor> order[] = {
        {L, kStripYellow}, {L, kStripMagenta}, {D, kStripYellow}, {D, kStripMagenta}};
    for (std::size_t i = 0; i < p.marks.size(); ++i) {
        EXPECT_EQ(p.marks[i].kind, order[i % 4].first) << i;
        EXPECT_EQ(p.marks[i].colour, order[i % 4].second) << i;
    }
}

TEST(GridRun, StepsComputedFromTheirIndexReachTheLimit) {
    plat::ChartPicture p;
    gridRun(p, 0.2, 0.2, 1, kStripGreen);
    gridRun(p, 0.1, 0.2, 1, kStripWhite);
    // Adding 0.2 five times drifts past 1; counting steps does not.
    const auto green = p.marksOf(plat::ChartMark::Line, kStripGreen);
    const auto white = p.marksOf(plat::ChartMark::Line, kStripWhite);
    ASSERT_EQ(green.size(), 5u);
    ASSERT_EQ(white.size(), 5u);
    EXPECT_EQ(green.back().a.y(), 1.0);
    EXPECT_EQ(green.back().b, QPointF(100, 1.0));
    // Downwards, as the sum grid runs from the top.
    plat::ChartPicture d;
    // The run goes 155, 135 and on to 15; the next step, -5, would pass the limit 0. The set below
    // lists them in rising order.
    gridRun(d, 155, -20, 0, kStripWhite);
    std::set<double> ys;
    for (const auto& m : d.marks) ys.insert(m.a.y());
    EXPECT_EQ(ys, (std::set<double>{15, 35, 55, 75, 95, 115, 135, 155}));
    plat::ChartPicture none;
    // A step of 0 would never reach the limit, so it must draw nothing.
    gridRun(none, 0, 0, 10, kStripWhite);
    EXPECT_TRUE(none.marks.empty());
}

}  // namespace
