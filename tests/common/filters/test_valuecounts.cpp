/*
 * Checks that topValues ranks the whole numbers from a sample's lowest to its highest by how often
 * they occur, and that valueListText writes them between blanks.
 */
#include "common/filters/valuecounts.h"

#include <gtest/gtest.h>

#include <vector>

using namespace common::filters;

namespace {

TEST(TopValues, CountsDescendingTiesAscendingAbsentLast) {
    // 7..10 occur as: 7 x2, 10 x2, 8 and 9 never.
    const std::vector<double> v = {10, 7, 7, 10};
    EXPECT_EQ(topValues(v, 1), (std::vector<double>{7}));
    EXPECT_EQ(topValues(v, 4), (std::vector<double>{7, 10, 8, 9}));
    EXPECT_EQ(topValues(v, 10), (std::vector<double>{7, 10, 8, 9}));
    EXPECT_EQ(valueListText(topValues(v, 4)), QStringLiteral(" 7 10 8 9 "));
    // 6 occurs three times, 5 twice and 4 once, so the top two are 6 and 5.
    EXPECT_EQ(valueListText(topValues({5, 6, 6, 6, 5, 4}, 2)), QStringLiteral(" 6 5 "));
    // lo = hi = 7 over 12 draws.
    EXPECT_EQ(valueListText(topValues(std::vector<double>(12, 7), 3)), QStringLiteral(" 7 "));
    EXPECT_EQ(valueListText(topValues(v, 0)), QStringLiteral(" "));
    EXPECT_EQ(valueListText(topValues(v, -2)), QStringLiteral(" "));
    EXPECT_EQ(valueListText(topValues({}, 3)), QStringLiteral(" "));
}

TEST(TopValues, WideRangeDoesNotWalkEveryValue) {
    // The three distinct values already fill the three places, so no absent number between them is
    // needed; 0 and 2000000000 tie and go in ascending order.
    const std::vector<double> v = {0, 2000000000.0, 5, 5};
    EXPECT_EQ(topValues(v, 3), (std::vector<double>{5, 0, 2000000000.0}));
}

}  // namespace
