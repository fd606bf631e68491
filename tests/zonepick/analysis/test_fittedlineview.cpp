// The fitted-line reference as plain data: where a draw's points and line
// stand in twips, the texts of A, B and R, the rounded means and the entry.
#include "zonepick/analysis/fittedlineview.h"

#include <gtest/gtest.h>

#include <memory>

using namespace zonepick::state;
using namespace zonepick::analysis;

namespace {

TEST(FitChart, WorkedExampleInTheFirstDrawChart) {
    // The fifth value sets the vertical scale: 30 fills the 2000 twips of the chart's height, and
    // the six points, origin included, stand 400 twips apart.
    const FitChart c = placeFitChart({3, 8, 15, 22, 30}, kFitChartCorner[1]);
    ASSERT_TRUE(c.scaled);
    const int xs[] = {240, 640, 1040, 1440, 1840, 2240};
    // Twips grow downwards, so a value is taken off the base at 2895. For 8 that is 2895 - 8 *
    // 2000 / 30 = 2361.67, rounded to 2362.
    const int ys[] = {2895, 2695, 2362, 1895, 1428, 895};
    for (int p = 0; p < 6; ++p) EXPECT_EQ(c.points[std::size_t(p)], QPoint(xs[p], ys[p])) << p;
    // Below the horizontal axis at the left.
    EXPECT_EQ(c.lineFrom, QPoint(240, 3047));
    // The line is A + B * x at x = 0 and x = 5, on the same scale as the points. The right end is
    // 28.2857, or 1885.7 twips above the base.
    EXPECT_EQ(c.lineTo, QPoint(2240, 1009));
    const auto t = fitTexts(c.fit);
    ASSERT_TRUE(t);
    // The origin counts as a sixth point of the least squares fit: B = (6 * 302 - 15 * 78) / (6 *
    // 55 - 15 * 15) = 642 / 105. The texts hold 15 significant digits, with a blank in place of a
    // plus sign and no zero before the point.
    EXPECT_EQ(t->A, QStringLiteral("A=-2.28571428571429"));
    EXPECT_EQ(t->B, QStringLiteral("B= 6.11428571428571"));
    EXPECT_EQ(t->R, QStringLiteral("R= .989638362718891"));
}

TEST(FitChart, PointsOnALineRunCornerToCorner) {
    const FitChart c = placeFitChart({7, 14, 21, 28, 35}, kFitChartCorner[0]);
    EXPECT_EQ(c.lineFrom, QPoint(3120, 6415 + 2000));
    EXPECT_EQ(c.lineTo, QPoint(3120 + 2000, 6415));
    for (int p = 0; p < 6; ++p) EXPECT_EQ(c.points[std::size_t(p)], QPoint(3120 + 400 * p, 8415 - 400 * p));
    EXPECT_EQ(fitTexts(c.fit)->A, QStringLiteral("A= 0"));
    EXPECT_EQ(fitTexts(c.fit)->B, QStringLiteral("B= 7"));
    EXPECT_EQ(fitTexts(c.fit)->R, QStringLiteral("R= 1"));
}

TEST(FitChart, AFifthValueOfZeroHasNoScaleAndAllZeroNoStraightness) {
    // The fit needs no scale, so its texts exist even where nothing can be placed or drawn.
    const FitChart fifth = placeFitChart({3, 8, 15, 22, 0}, kFitChartCorner[2]);
    EXPECT_FALSE(fifth.scaled);
    EXPECT_TRUE(fitTexts(fifth.fit));
    std::vector<TwipStroke> strokes;
    strokeFitChart(strokes, fifth, Qt::blue, Qt::red, 0);
    EXPECT_TRUE(strokes.empty());
    const FitChart zero = placeFitChart({0, 0, 0, 0, 0}, kFitChartCorner[2]);
    EXPECT_FALSE(zero.scaled);
    // With all values equal to 0 there is no spread, and the correlation R would be 0 / 0.
    EXPECT_FALSE(fitTexts(zero.fit));
}

TEST(FitChart, StrokesTheLineThenACrossAtEachPoint) {
    const FitChart c = placeFitChart({3, 8, 15, 22, 30}, kFitChartCorner[1]);
    std::vector<TwipStroke> all, noOrigin;
    strokeFitChart(all, c, Qt::blue, Qt::red, 0);
    // The last argument is the first point to get a cross. Starting at 1 drops the origin's two
    // strokes, 13 to 11, but keeps the line.
    strokeFitChart(noOrigin, c, Qt::blue, Qt::red, 1);
    ASSERT_EQ(all.size(), 13u);
    ASSERT_EQ(noOrigin.size(), 11u);
    EXPECT_EQ(all[0], (TwipStroke{{240, 3047}, {2240, 1009}, QColor(Qt::blue)}));
    // The origin's cross: first the vertical stroke, then the horizontal.
    EXPECT_EQ(all[1], (TwipStroke{{240, 2845}, {240, 2945}, QColor(Qt::red)}));
    EXPECT_EQ(all[2], (TwipStroke{{190, 2895}, {290, 2895}, QColor(Qt::red)}));
    // Each arm reaches 50 twips from the point, here up from 2695.
    EXPECT_EQ(noOrigin[1].a, QPoint(640, 2645));
}

TEST(FitMeans, RoundedHalfToEvenWithoutOverflow) {
    auto h = std::make_unique<DrawHistory>();
    // Position 1: 12 and 13 (12.5 -> 12); position 2: 13 and 14 (13.5 -> 14).
    h->DrawCount = 2;
    const int rows[2][5] = {{12, 13, 20, 25, 30}, {13, 14, 21, 26, 31}};
    for (int r = 1; r <= 2; ++r)
        for (int p = 1; p <= 5; ++p) h->HistoryDraws(r, p) = rows[r - 1][p - 1];
    // The other ties follow the same rule: 20.5 gives 20, 25.5 gives 26 and 30.5 gives 30.
    EXPECT_EQ(roundedMeans(*h), (std::array<int, 5>{12, 14, 20, 26, 30}));
    // Thousands of large values add up past 16 bits.
    h->DrawCount = 5000;
    // Each column sums to 5000 * 35 = 175000.
    for (int r = 1; r <= 5000; ++r)
        for (int p = 1; p <= 5; ++p) h->HistoryDraws(r, p) = 35;
    EXPECT_EQ(roundedMeans(*h), (std::array<int, 5>{35, 35, 35, 35, 35}));
    // The rows stay filled, so the zeros come from the count alone, without a division by it.
    h->DrawCount = 0;
    EXPECT_EQ(roundedMeans(*h), (std::array<int, 5>{}));
    EXPECT_EQ(drawChartTitle(2796), QStringLiteral("第2796期"));
}

TEST(FitEntry, FourDigitsNameARowOfTheHistory) {
    struct Case {
        std::array<QString, 4> boxes;
        int drawCount;
        std::optional<int> row;
    };
    // Leading zeros are fine, but each box must hold exactly one digit and the row must lie in 1
    // to drawCount: 0012 is row 12 of 12 draws and no row of 11.
    const Case cases[] = {
        {{"0", "0", "1", "2"}, 12, 12},
        {{"0", "0", "1", "2"}, 11, std::nullopt},
        {{"0", "0", "1", ""}, 100, std::nullopt},
        {{"0", "0", "1", "_"}, 100, std::nullopt},
        {{"0", "0", "0", "0"}, 100, std::nullopt},
        {{"9", "9", "9", "9"}, 2796, std::nullopt},
        {{"2", "7", "9", "6"}, 2796, 2796},
        {{"0", "0", "a", "1"}, 100, std::nullopt},
        {{"0", "0", "12", "1"}, 100, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(entryRow(c.boxes, c.drawCount), c.row) << c.boxes[0].toStdString() << c.boxes[1].toStdString()
                                                         << c.boxes[2].toStdString() << c.boxes[3].toStdString();
}

}  // namespace
