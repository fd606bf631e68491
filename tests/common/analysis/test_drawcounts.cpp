// The shared counting over draws: follow counts with the key draw's rows and
// totals, pair counts and the pairs beside a chosen value, over numbers and
// over digits, with values outside the range skipped and counts past 16 bits.
#include "common/analysis/drawcounts.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <tuple>
#include <vector>

using common::CountMatrix;
using common::DrawValues;
using common::ValueRange;

namespace {

DrawValues draws(std::initializer_list<std::vector<int>> rows) {
    const int positions = rows.size() == 0 ? 0 : static_cast<int>(rows.begin()->size());
    DrawValues d(static_cast<int>(rows.size()), positions);
    int r = 1;
    for (const auto& row : rows) {
        for (int p = 1; p <= positions; ++p) d.set(r, p, row[static_cast<std::size_t>(p - 1)]);
        ++r;
    }
    return d;
}

// Every cell of `m` is 0 but those listed.
void expectOnly(const CountMatrix& m, std::initializer_list<std::tuple<int, int, std::int64_t>> cells) {
    std::int64_t listed = 0;
    for (const auto& [a, b, k] : cells) {
        EXPECT_EQ(m.at(a, b), k) << "(" << a << "," << b << ")";
        listed += k;
    }
    EXPECT_EQ(m.total(), listed) << "counts outside the cells listed";
}

const ValueRange kFront{1, 35};
const ValueRange kDigits{0, 9};

TEST(FollowCounts, NextDrawCountsEveryNumberOfOneDrawWithEveryNumberOfTheNext) {
    const auto t = common::followCounts(draws({{1, 2, 3, 4, 5}, {2, 3, 4, 5, 6}}), kFront, 0);
    for (int a = 1; a <= 35; ++a)
        for (int b = 1; b <= 35; ++b)
            EXPECT_EQ(t.counts.at(a, b), (a <= 5 && b >= 2 && b <= 6) ? 1 : 0) << a << "," << b;
    EXPECT_EQ(t.keyDraw, 2);
    EXPECT_EQ(t.keyValues, (std::vector<int>{2, 3, 4, 5, 6}));
    // Rows of 2..5 read 1 in columns 2..6, the row of 6 nothing: totals 4.
    for (int v = 1; v <= 35; ++v) EXPECT_EQ(t.total(v), (v >= 2 && v <= 6) ? 4 : 0) << v;
}

TEST(FollowCounts, JumpComparesADrawWithTheOneAfterNext) {
    const auto t =
        common::followCounts(draws({{1, 2, 3, 4, 5}, {10, 11, 12, 13, 14}, {31, 32, 33, 34, 35}}), kFront, 1);
    EXPECT_EQ(t.counts.total(), 25) << "only draw 1 with draw 3";
    EXPECT_EQ(t.counts.at(1, 31), 1);
    EXPECT_EQ(t.counts.at(5, 35), 1);
    EXPECT_EQ(t.counts.at(10, 31), 0) << "the middle draw takes part in no pair";
    EXPECT_EQ(t.keyDraw, 2);
    EXPECT_EQ(t.keyValues, (std::vector<int>{10, 11, 12, 13, 14}));
    for (int v = 1; v <= 35; ++v) EXPECT_EQ(t.total(v), 0) << "nothing has followed the middle draw's numbers";
}

TEST(FollowCounts, TooFewDrawsCountNothingAndNeverReadBeforeTheFirst) {
    const struct {
        int draws, step, keyDraw;
    } cases[] = {{0, 0, 0}, {1, 0, 1}, {0, 1, 0}, {1, 1, 0}, {2, 1, 1}, {3, -1, 0}};
    for (const auto& c : cases) {
        DrawValues d(c.draws, 5);
        for (int r = 1; r <= c.draws; ++r)
            for (int p = 1; p <= 5; ++p) d.set(r, p, r + p);
        const auto t = common::followCounts(d, kFront, c.step);
        EXPECT_EQ(t.counts.total(), 0) << c.draws << " draws, step " << c.step;
        EXPECT_EQ(t.keyDraw, c.keyDraw) << c.draws << " draws, step " << c.step;
        EXPECT_EQ(t.keyValues.size(), c.keyDraw ? 5u : 0u);
        for (int v = 1; v <= 35; ++v) EXPECT_EQ(t.total(v), 0);
    }
}

TEST(FollowCounts, DigitsPairEveryPositionWithEveryPosition) {
    const auto t = common::followCounts(draws({{1, 2, 3}, {4, 5, 6}}), kDigits, 0);
    expectOnly(t.counts,
               {{1, 4, 1}, {1, 5, 1}, {1, 6, 1}, {2, 4, 1}, {2, 5, 1}, {2, 6, 1}, {3, 4, 1}, {3, 5, 1}, {3, 6, 1}});
    // A digit twice in both draws: four counts on its diagonal cell.
    const auto twice = common::followCounts(draws({{7, 0, 7}, {7, 7, 1}}), kDigits, 0);
    EXPECT_EQ(twice.counts.at(7, 7), 4);
    EXPECT_EQ(twice.counts.at(0, 0), 0);
    EXPECT_EQ(twice.counts.at(0, 7), 2);
    EXPECT_EQ(twice.keyValues, (std::vector<int>{7, 7, 1}));
    // The key draw's rows add up per position: the row of 7 twice, then the row of 1.
    EXPECT_EQ(twice.total(7), 2 * 4);
    EXPECT_EQ(twice.total(1), 2 * 2);
    EXPECT_EQ(twice.total(0), 0);
    const auto jump = common::followCounts(draws({{0, 0, 0}, {9, 9, 9}, {0, 1, 2}}), kDigits, 1);
    EXPECT_EQ(jump.keyValues, (std::vector<int>{9, 9, 9}));
    EXPECT_EQ(jump.counts.at(0, 0), 3);
    EXPECT_EQ(jump.counts.at(9, 0), 0);
}

TEST(FollowCounts, StoredValuesOutsideTheRangeAreSkipped) {
    const auto t = common::followCounts(draws({{1, 40, 0, -3, 5}, {36, 2, DrawValues::kNoValue, 3, 99}}), kFront, 0);
    expectOnly(t.counts, {{1, 2, 1}, {1, 3, 1}, {5, 2, 1}, {5, 3, 1}});
    EXPECT_EQ(t.keyValues, (std::vector<int>{36, 2, DrawValues::kNoValue, 3, 99})) << "stored as they are";
    EXPECT_EQ(t.total(2), 0);
    EXPECT_EQ(t.total(36), 0) << "no column outside the range";
    EXPECT_EQ(t.counts.at(36, 2), 0);
}

TEST(FollowCounts, CountsAndTotalsGoPastSixteenBits) {
    // 7000 equal draws: 6999 pairs; each column total adds five rows.
    DrawValues d(7000, 5);
    for (int r = 1; r <= 7000; ++r)
        for (int p = 1; p <= 5; ++p) d.set(r, p, p);
    const auto t = common::followCounts(d, kFront, 0);
    EXPECT_EQ(t.counts.at(1, 1), 6999);
    EXPECT_EQ(t.total(3), 5 * 6999);
    EXPECT_GT(t.total(3), 32767);
    EXPECT_EQ(common::pairCounts(d, kFront).at(5, 1), 7000);
}

TEST(PairCounts, EachDrawAddsItsPairsLargerFirst) {
    const auto front = common::pairCounts(draws({{3, 1, 35, 20, 7}, {1, 2, 3, 4, 5}}), kFront);
    EXPECT_EQ(front.total(), 20) << "ten pairs a draw";
    EXPECT_EQ(front.at(3, 1), 2);
    EXPECT_EQ(front.at(1, 3), 0) << "the larger number is the row";
    EXPECT_EQ(front.at(35, 20), 1);
    EXPECT_EQ(front.at(35, 7), 1);
    // Digits: equal digits on the diagonal.
    expectOnly(common::pairCounts(draws({{7, 7, 7, 7, 7}}), kDigits), {{7, 7, 10}});
    expectOnly(common::pairCounts(draws({{1, 1, 2}}), kDigits), {{1, 1, 1}, {2, 1, 2}});
    // Three positions: three pairs.
    EXPECT_EQ(common::pairCounts(draws({{0, 5, 9}, {1, 2, 3}}), kDigits).total(), 6);
    // An empty history counts nothing; a value outside is skipped with its pairs.
    EXPECT_EQ(common::pairCounts(DrawValues(0, 5), kFront).total(), 0);
    expectOnly(common::pairCounts(draws({{1, 2, 0, 37}}), kFront), {{2, 1, 1}});
}

TEST(TripleCounts, PairsBesideTheChosenValueOncePerDraw) {
    // Front: every draw holding 7 adds its other four numbers' six pairs.
    const auto front = common::tripleCounts(draws({{7, 1, 2, 3, 4}, {5, 6, 7, 8, 9}, {10, 11, 12, 13, 14}}), kFront, 7);
    EXPECT_EQ(front.total(), 12);
    for (int v = 1; v <= 35; ++v) {
        EXPECT_EQ(front.at(7, v), 0);
        EXPECT_EQ(front.at(v, 7), 0);
    }
    EXPECT_EQ(front.at(4, 1), 1);
    EXPECT_EQ(front.at(9, 5), 1);
    EXPECT_EQ(front.at(14, 10), 0) << "a draw without 7";
    // Digits: the first 3 stands at position 1, positions 2..5 pair up.
    expectOnly(common::tripleCounts(draws({{3, 1, 3, 5, 2}}), kDigits, 3),
               {{3, 1, 1}, {5, 1, 1}, {2, 1, 1}, {5, 3, 1}, {3, 2, 1}, {5, 2, 1}});
    EXPECT_EQ(common::tripleCounts(draws({{0, 4, 4, 5, 6}}), kDigits, 0).total(), 6) << "0 is a digit like any other";
    EXPECT_EQ(common::tripleCounts(draws({{1, 2, 3, 4, 5}}), kDigits, 8).total(), 0);
}

}  // namespace
