// Bar lengths of the probability bars: where a bar starts, fills half its box
// and fills it, per scale and per zone size; and the figure over a bar read
// on both its parts.
#include "common/analysis/probabilitybar.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using common::BarScale;

namespace {

TEST(ProbabilityBar, LengthsStartHalfAndFullPerScale) {
    const BarScale combinedFront{2, 2, 6}, combinedBack{1, 2, 6}, backWindow{1, 4, 6}, frontWindow{2, 8, 6};
    const struct {
        BarScale s;
        double figure, fraction;
    } cases[] = {
        {combinedFront, 1, 0},     {combinedFront, 0.5, 0},
        {combinedFront, 2.5, 0.5}, {combinedFront, 4, 1},
        {combinedFront, 9, 1},     {combinedFront, 2.857142857142857, (2 * 2.857142857142857 - 2) / 6},
        {combinedBack, 2, 0},      {combinedBack, 5, 0.5},
        {combinedBack, 8, 1},      {backWindow, 4, 0},
        {backWindow, 7, 0.5},      {backWindow, 10, 1},
        {frontWindow, 4, 0},       {frontWindow, 5.5, 0.5},
        {frontWindow, 7, 1},       {frontWindow, 12, 1},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(c.s.fraction(c.figure), c.fraction, 1e-12) << c.s.slope << "p-" << c.s.offset << " at " << c.figure;
        EXPECT_NEAR(c.s.length(c.figure), c.fraction * 6, 1e-12);
    }
    EXPECT_EQ(combinedFront.fraction(std::numeric_limits<double>::quiet_NaN()), 0);
    EXPECT_EQ((BarScale{2, 2, 0}).fraction(5), 0) << "a box without width has no bar";
}

// A share at the zone's expected 100 / size fills half the box; the shares a
// real history shows (front 2.4-3.4 % of 35, back 7.8-9.0 % of 12) spread
// over the box instead of leaving it empty or full.
TEST(ProbabilityBar, ShareScaleFillsHalfTheBoxAtTheExpectedShare) {
    const struct {
        int size;
        double share, fraction;
    } cases[] = {
        {35, 100.0 / 35, 0.5}, {35, 200.0 / 105, 0},  {35, 1.0, 0},          {35, 400.0 / 105, 1},
        {35, 5.5, 1},          {35, 2.4, 0.26},       {35, 3.4, 0.785},      {12, 100.0 / 12, 0.5},
        {12, 7.8, 0.404},      {12, 9.0, 0.62},       {12, 4.0, 0},          {12, 12.0, 1},
        {28, 100.0 / 28, 0.5}, {36, 100.0 / 36, 0.5}, {24, 100.0 / 24, 0.5}, {24, 4.0, 0.44},
        {16, 6.25, 0.5},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(common::shareScale(c.size).fraction(c.share), c.fraction, 1e-9) << c.size << " at " << c.share;
    for (int size : {0, -3}) EXPECT_EQ(common::shareScale(size).fraction(5), 0) << "no numbers, no bar";
    EXPECT_EQ(common::shareScale(35).fraction(std::numeric_limits<double>::quiet_NaN()), 0);
    // The box's units do not change the fractions.
    EXPECT_NEAR(common::shareScale(35, 100).fraction(2.4), 0.26, 1e-9);
}

double luminance(const QColor& c) {
    auto channel = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}
double contrast(const QColor& a, const QColor& b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The figure runs across the end of the bar: each part of it is written in a
// colour that reads on what lies under it, never red on the blue bar.
TEST(ProbabilityBar, TheFigureReadsOnTheBarAndOnTheBox) {
    common::ProbabilityBar bar;
    bar.resize(151, 16);
    auto* label = new common::BarLabel(&bar);
    label->setGeometry(0, 0, bar.width(), bar.height());
    label->setAttribute(Qt::WA_TranslucentBackground);
    label->setText(QStringLiteral("8.88888888888888888888888888"));
    EXPECT_GE(contrast(label->onBarColour(), bar.barColour()), 4.5);
    EXPECT_GE(contrast(label->onBoxColour(), Qt::white), 4.5);

    bar.setFigure(100.0 / 12, common::shareScale(12));
    const QRect filled = bar.filledRect();
    ASSERT_GT(filled.width(), 60);
    ASSERT_LT(filled.right(), bar.contentsRect().right() - 30);
    const QImage img = bar.grab().toImage();
    ASSERT_EQ(img.width(), bar.width()) << "grabbed at one pixel a pixel";
    int lightOnBar = 0, redOnBar = 0, darkRedOnBox = 0, blueOnBox = 0;
    for (int y = filled.top(); y <= filled.bottom(); ++y) {
        for (int x = bar.contentsRect().left(); x <= bar.contentsRect().right(); ++x) {
            const QColor c = img.pixelColor(x, y);
            const bool reddish = c.red() > 100 && c.green() < 90 && c.blue() < 90;
            if (filled.contains(x, y)) {
                lightOnBar += c.red() > 180 && c.green() > 180;
                redOnBar += reddish;
            } else {
                darkRedOnBox += reddish;
                blueOnBox += c.blue() > 200 && c.red() < 60 && c.green() < 60;
            }
        }
    }
    EXPECT_GT(lightOnBar, 20) << "the figure is written light over the bar";
    EXPECT_EQ(redOnBar, 0) << "no red on the blue bar";
    EXPECT_GT(darkRedOnBox, 20) << "and dark red over the empty box";
    EXPECT_EQ(blueOnBox, 0) << "the bar ends where filledRect says";

    // A bar that changes recolours the figure with it.
    bar.setFigure(0, common::shareScale(12));
    const QImage empty = bar.grab().toImage();
    int lightLeft = 0;
    for (int y = filled.top(); y <= filled.bottom(); ++y)
        for (int x = filled.left(); x <= filled.right(); ++x) {
            const QColor c = empty.pixelColor(x, y);
            lightLeft += c.red() > 180 && c.green() > 180 && c.blue() < 150;
        }
    EXPECT_EQ(lightLeft, 0);
}

TEST(ProbabilityBar, TheBoxKeepsItsBarUntilCleared) {
    common::ProbabilityBar bar;
    bar.setFigure(2.5, BarScale{2, 2, 6});
    EXPECT_DOUBLE_EQ(bar.fraction(), 0.5);
    bar.repaint();
    EXPECT_DOUBLE_EQ(bar.fraction(), 0.5);
    bar.clearBar();
    EXPECT_EQ(bar.fraction(), 0);
}

}  // namespace
