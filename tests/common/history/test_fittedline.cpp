#include "common/history/fittedline.h"

#include "common/platform/numbers.h"

#include <gtest/gtest.h>

#include <cmath>

using common::fitLineWithOrigin;

namespace {

TEST(FittedLine, WorkedExampleOverSixPointsWithTheOrigin) {
    const auto fit = fitLineWithOrigin({3, 8, 15, 22, 30});
    // Sy = 78, Sxy = 302, D = -105.
    EXPECT_DOUBLE_EQ(fit.A, -240.0 / 105.0);
    EXPECT_DOUBLE_EQ(fit.B, 642.0 / 105.0);
    ASSERT_TRUE(fit.R);
    EXPECT_DOUBLE_EQ(*fit.R, 107.0 / (std::sqrt(668.0) * std::sqrt(17.5)));
    EXPECT_EQ(plat::signedNumberText(fit.A), QStringLiteral("-2.28571428571429"));
    EXPECT_EQ(plat::signedNumberText(fit.B), QStringLiteral(" 6.11428571428571"));
    EXPECT_EQ(plat::signedNumberText(*fit.R), QStringLiteral(" .989638362718891"));
}

TEST(FittedLine, PointsOnALineThroughTheOriginFitExactly) {
    const auto fit = fitLineWithOrigin({7, 14, 21, 28, 35});
    EXPECT_NEAR(fit.A, 0, 1e-12);
    EXPECT_NEAR(fit.B, 7, 1e-12);
    ASSERT_TRUE(fit.R);
    EXPECT_NEAR(*fit.R, 1, 1e-15);
    EXPECT_EQ(plat::signedNumberText(fit.B), QStringLiteral(" 7"));
}

TEST(FittedLine, StraightnessIsUndefinedOnlyWhenEveryValueIsZero) {
    const auto zero = fitLineWithOrigin({0, 0, 0, 0, 0});
    EXPECT_FALSE(zero.R);
    EXPECT_EQ(zero.A, 0);
    EXPECT_EQ(zero.B, 0);
    // A fifth value of 0 still has a line and a straightness.
    const auto fifthZero = fitLineWithOrigin({3, 8, 15, 22, 0});
    ASSERT_TRUE(fifthZero.R);
    EXPECT_TRUE(std::isfinite(*fifthZero.R));
    EXPECT_TRUE(std::isfinite(fifthZero.A) && std::isfinite(fifthZero.B));
    // A level line off the axis is not level over six points: the origin lies below it.
    EXPECT_TRUE(fitLineWithOrigin({5, 5, 5, 5, 5}).R);
}

}  // namespace
