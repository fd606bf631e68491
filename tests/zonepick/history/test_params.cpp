/*
 * Checks the per-draw statistics of a lottery history with hand-worked numbers: a front zone of
 * five, a back zone of two, and both together as seven. Each computation takes the drawn numbers,
 * the previous draw, omission counters indexed by number and a zone limit, and returns one field
 * per stored column. Separate tests cover the running tallies, which are updated once per draw,
 * and the path of a typed draw from seven box texts through validation to sorted numbers. The
 * helpers below build the omission counters that the parameter tests share, so each test states
 * only the counters it depends on.
 */
#include "zonepick/history/params.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <vector>

using namespace zonepick::history;

namespace {

// Omission counters with the given values for the given numbers, 0 elsewhere.
std::vector<int> omissions(std::initializer_list<std::pair<int, int>> values, int fill = 0) {
    // The vector has 37 slots so that a number from 1 to 36 is its own index; slot 0 belongs to no
    // number.
    std::vector<int> o(37, fill);
    // operator[] does no bounds check, so keys must stay within 0..36. These entries overwrite the
    // fill value.
    for (auto [n, v] : values) o[static_cast<std::size_t>(n)] = v;
    return o;
}

// With every counter at 0, the omission sum and range come out as 0, so tests of other columns can
// ignore them.
const std::vector<int> kZero(37, 0);

}  // namespace

// ---- front zone ----

TEST(FrontParams, WorkedExampleGivesEveryColumn) {
    const auto o = omissions({{3, 4}, {11, 0}, {12, 7}, {13, 2}, {30, 12}});
    // The second list is the previous draw and the last argument the highest front number. The
    // expected values below all follow from these lists and the five counters above.
    const FrontParams f = computeFront({3, 11, 12, 13, 30}, {5, 11, 13, 20, 33}, o, 35);
    EXPECT_EQ(f.Znum, 69);
    // The last digit of the sum: 69 gives 9. Zgnum differs, as it adds the last digits of the
    // numbers: 3+1+2+3+0, which is also 9 here.
    EXPECT_EQ(f.Sumgwnum, 9);
    // Numbers up to half the limit, rounded down, are small. For 35 that is 17, so 3+11+12+13 = 39
    // is the small sum and 30 is left as the big sum.
    EXPECT_EQ(f.XZnum, 39);
    EXPECT_EQ(f.DZnum, 30);
    EXPECT_EQ(f.Ltlnum, 4);
    EXPECT_EQ(f.Mornum, 1);
    EXPECT_EQ(f.Zjnum, 27);
    EXPECT_EQ(f.Zonum, 42);
    EXPECT_EQ(f.Jnum, 3);
    EXPECT_EQ(f.Onum, 2);
    EXPECT_EQ(f.Zgnum, 9);
    EXPECT_EQ(f.Bignum, 0);
    EXPECT_EQ(f.Smlnum, 5);
    // Numbers minus distinct last digits: 3, 1, 2, 3, 0 has four distinct digits, so 5 - 4 = 1.
    EXPECT_EQ(f.Modenum, 1);
    // Sum of the drawn numbers' counters, 4+0+7+2+12 = 25. The next column is their range, 12 - 0.
    EXPECT_EQ(f.Zynum, 25);
    EXPECT_EQ(f.intYljz, 12);
    EXPECT_EQ(f.Cnum, 2);
    // Lnum counts the steps of exactly 1 (11-12 and 12-13), while Lxnum is the longest unbroken
    // series of such steps. They agree here and part when a run is interrupted.
    EXPECT_EQ(f.Lnum, 2);
    EXPECT_EQ(f.Lxnum, 2);
    // The largest gap between neighbours is 30 - 13 = 17; Apzounum is last minus first, 30 - 3 =
    // 27.
    EXPECT_EQ(f.Mxzounum, 17);
    EXPECT_EQ(f.Apzounum, 27);
    // Distinct pairwise differences minus 4. The ten pairs give nine distinct values, as 1 occurs
    // twice (11-12 and 12-13), so 9 - 4 = 5.
    EXPECT_EQ(f.Fcodp, 5);
    EXPECT_EQ(f.Qnum, (IntervalCounts{1, 3, 1, 0}));
    EXPECT_EQ(storedIntervals(f.Qnum), (std::array<std::int16_t, 4>{1, 3, 1, 0}));
    // Each value is the number minus the midpoint of its position's fifth of 35. The midpoints are
    // 3.5, 10.5, 17.5, 24.5 and 31.5, so 12 in third place gives 12 - 17.5 = -5.5.
    const std::array<double, 5> lcz{-0.5, 0.5, -5.5, -11.5, -1.5};
    for (std::size_t k = 0; k < 5; ++k) EXPECT_DOUBLE_EQ(f.Lcz[k], lcz[k]) << k;
    // Both sides go through the same cast to float, so exact equality is meant. See the
    // fitted-line test for where 150 and 105 come from.
    EXPECT_EQ(f.A, static_cast<float>(150.0 / -105.0));
    EXPECT_NEAR(f.R, 0.922881, 1e-6);
}

TEST(FrontParams, FirstDrawOneToFive) {
    // A previous draw of zeros stands for no previous draw: 0 is not a drawable number, so nothing
    // can count as a repeat.
    const FrontParams f = computeFront({1, 2, 3, 4, 5}, {0, 0, 0, 0, 0}, kZero, 35);
    EXPECT_EQ(f.Cnum, 0);
    EXPECT_EQ(f.Zynum, 0);
    EXPECT_EQ(f.intYljz, 0);
    EXPECT_EQ(f.Lnum, 4);
    EXPECT_EQ(f.Lxnum, 4);
    EXPECT_EQ(f.Mxzounum, 1);
    EXPECT_EQ(f.Apzounum, 4);
    EXPECT_EQ(f.Fcodp, 0);
    EXPECT_EQ(f.Modenum, 0);
    EXPECT_FLOAT_EQ(f.R, 1.0f);
    // EXPECT_EQ compares with ==, under which -0.0 equals 0.0, so the sign of the zero does not
    // matter.
    EXPECT_EQ(f.A, 0.0f);  // computes as -0.0
}

TEST(FrontParams, TableOfSingleColumnCases) {
    struct Case {
        const char* what;
        Front5 b;
        int bitnum;
        // A pointer to member lets each row name the one column it checks. It fits only the
        // std::int16_t columns, so the floating-point and array columns are checked in other
        // tests.
        std::int16_t FrontParams::*column;
        int expected;
    };
    // Rows given out of order show which columns depend on position. For 30 3 11 12 13, Apzounum
    // is 13 - 30 = -17, and Mxzounum takes the largest of -27, 8, 1, 1. A fully descending draw
    // has only negative gaps, and the expected maximum is then 0.
    const Case cases[] = {
        {"18 small with 36", {1, 2, 3, 4, 18}, 36, &FrontParams::Ltlnum, 5},
        {"18 big with 35", {1, 2, 3, 4, 18}, 35, &FrontParams::Mornum, 1},
        {"18 in DZnum with 35", {1, 2, 3, 4, 18}, 35, &FrontParams::DZnum, 18},
        {"two same-tail pairs", {2, 12, 5, 25, 30}, 35, &FrontParams::Modenum, 2},
        {"four with one tail", {1, 11, 21, 31, 5}, 35, &FrontParams::Modenum, 3},
        {"out of order: Apzounum", {30, 3, 11, 12, 13}, 35, &FrontParams::Apzounum, -17},
        {"out of order: Lnum", {30, 3, 11, 12, 13}, 35, &FrontParams::Lnum, 2},
        {"out of order: Mxzounum", {30, 3, 11, 12, 13}, 35, &FrontParams::Mxzounum, 8},
        {"descending: Mxzounum stays 0", {30, 20, 10, 5, 1}, 35, &FrontParams::Mxzounum, 0},
        {"Lnum 2 -> edited", {3, 4, 5, 12, 20}, 35, &FrontParams::Lnum, 2},
        {"Lxnum 2 -> edited", {3, 4, 5, 12, 20}, 35, &FrontParams::Lxnum, 2},
        {"edited Lnum 1", {3, 4, 9, 12, 20}, 35, &FrontParams::Lnum, 1},
        {"edited Lxnum 1", {3, 4, 9, 12, 20}, 35, &FrontParams::Lxnum, 1},
        {"run interrupted", {1, 2, 4, 5, 6}, 35, &FrontParams::Lxnum, 2},
        {"units 10 and 20 are small", {10, 20, 15, 25, 35}, 35, &FrontParams::Smlnum, 2},
        {"AC of an arithmetic run", {3, 11, 19, 27, 35}, 35, &FrontParams::Fcodp, 0},
        {"AC at most 6", {1, 2, 4, 8, 16}, 35, &FrontParams::Fcodp, 6},
    };
    for (const Case& c : cases) {
        const FrontParams f = computeFront(c.b, {0, 0, 0, 0, 0}, kZero, c.bitnum);
        EXPECT_EQ(f.*c.column, c.expected) << c.what;
    }
}

TEST(FrontParams, RepeatsCountAgainstEveryPreviousNumber) {
    // The edit example: previous 1..5, edited 05 10 20 30 35.
    EXPECT_EQ(computeFront({5, 10, 20, 30, 35}, {1, 2, 3, 4, 5}, kZero, 35).Cnum, 1);
    // The previous draw's numbers in another position still count.
    EXPECT_EQ(computeFront({5, 6, 7, 8, 9}, {9, 8, 7, 1, 2}, kZero, 35).Cnum, 3);
}

TEST(FrontParams, IntervalsAndStoredColumns) {
    const FrontParams f = computeFront({8, 15, 22, 29, 33}, {0, 0, 0, 0, 0}, kZero, 35);
    // 8 falls in the first interval, 15 in the second, 22 and 29 in the third, 33 in the fourth.
    EXPECT_EQ(f.Qnum, (IntervalCounts{1, 1, 2, 1}));
    // The stored third column includes the fourth count: 2 + 1 = 3. The fourth is also stored by
    // itself, so the stored columns can add up to more than five.
    EXPECT_EQ(storedIntervals(f.Qnum), (std::array<std::int16_t, 4>{1, 1, 3, 1}));
}

TEST(FrontParams, FittedLineGoesThroughTheOrigin) {
    // The expected values match a least-squares fit over six points: (0, 0) plus each position
    // 1..5 with its number. A is the intercept: (95*55 - 15*365) / 105 = -250/105 = -50/21. The
    // origin is only one of the points, so A need not be 0.
    const FittedLine line = fittedLine({3, 11, 19, 27, 35});
    EXPECT_FLOAT_EQ(line.A, static_cast<float>(-50.0 / 21.0));
    EXPECT_NEAR(line.R, 0.99365, 1e-5);
    // 1 to 5 lie exactly on y = x, origin included, so the intercept is 0 and the correlation 1.
    EXPECT_EQ(fittedLine({1, 2, 3, 4, 5}).A, 0.0f);
    EXPECT_FLOAT_EQ(fittedLine({1, 2, 3, 4, 5}).R, 1.0f);
}

TEST(FrontParams, OmissionRangeIsTheTrueRangeAboveOneHundred) {
    const auto o = omissions({{1, 150}, {2, 120}, {3, 101}, {4, 110}, {5, 200}});
    // All five counters exceed 100. A running minimum that started at 100 would give 200 - 100 =
    // 100 in place of 200 - 101 = 99.
    EXPECT_EQ(computeFront({1, 2, 3, 4, 5}, {0, 0, 0, 0, 0}, o, 35).intYljz, 99);
    EXPECT_EQ(computeFront({1, 2, 3, 4, 5}, {0, 0, 0, 0, 0}, o, 35).Zynum, 681);
}

TEST(FrontParams, InvariantsHoldOverManyDraws) {
    // Every 5-subset of 1..12, in ascending order.
    for (int a = 1; a <= 8; ++a)
        for (int b = a + 1; b <= 9; ++b)
            for (int c = b + 1; c <= 10; ++c)
                for (int d = c + 1; d <= 11; ++d)
                    for (int e = d + 1; e <= 12; ++e) {
                        // The loop bounds leave room for the larger numbers still to be chosen,
                        // which gives all 792 subsets. Each pair of columns summed below must
                        // split the draw with no number lost or counted twice.
                        const FrontParams f = computeFront({a, b, c, d, e}, {1, 2, 3, 4, 5}, kZero, 35);
                        EXPECT_EQ(f.XZnum + f.DZnum, f.Znum);
                        EXPECT_EQ(f.Zjnum + f.Zonum, f.Znum);
                        EXPECT_EQ(f.Onum + f.Jnum, 5);
                        EXPECT_EQ(f.Bignum + f.Smlnum, 5);
                        EXPECT_EQ(f.Mornum + f.Ltlnum, 5);
                        EXPECT_EQ(f.Qnum[0] + f.Qnum[1] + f.Qnum[2] + f.Qnum[3], 5);
                        // Five ascending numbers have at least four distinct differences and at
                        // most ten, one per pair, so subtracting 4 leaves 0 to 6.
                        EXPECT_GE(f.Fcodp, 0);
                        EXPECT_LE(f.Fcodp, 6);
                    }
}

// ---- back zone ----

TEST(BackParams, WorkedExampleGivesEveryColumn) {
    const auto o = omissions({{2, 3}, {12, 0}});
    // The back zone has its own limit, 12, so small ends at 6: 2 is small and 12 is big. Only 12
    // repeats from the previous draw.
    const BackParams b = computeBack({2, 12}, {5, 12}, o, 12);
    EXPECT_EQ(b.Znum, 14);
    EXPECT_EQ(b.Sumgwnum, 4);
    EXPECT_EQ(b.Zgnum, 4);
    EXPECT_EQ(b.Zynum, 3);
    EXPECT_EQ(b.intYljz, 3);
    EXPECT_EQ(b.Cnum, 1);
    EXPECT_EQ(b.Onum, 2);
    EXPECT_EQ(b.Jnum, 0);
    EXPECT_EQ(b.Bignum, 0);
    EXPECT_EQ(b.Smlnum, 2);
    EXPECT_EQ(b.Ltlnum, 1);
    EXPECT_EQ(b.Mornum, 1);
    EXPECT_EQ(b.Modenum, 1);
    EXPECT_EQ(b.Lnum, 0);
    EXPECT_EQ(b.Apzounum, 10);
    // The same rule as in front, with two halves of 12: midpoints 3 and 9 give 2 - 3 = -1 and 12 -
    // 9 = 3.
    EXPECT_DOUBLE_EQ(b.Lcz[0], -1);
    EXPECT_DOUBLE_EQ(b.Lcz[1], 3);
}

TEST(BackParams, TableOfCases) {
    struct Case {
        const char* what;
        Back2 a, prev;
        int bitnumHou;
        std::int16_t BackParams::*column;
        int expected;
    };
    // Apzounum keeps its sign, so 9 then 4 gives -5, and Lnum needs a step of +1, so 6 then 5 does
    // not count. A limit of 13 halves to 6, the same split as 12.
    const Case cases[] = {
        {"05 06 consecutive", {5, 6}, {0, 0}, 12, &BackParams::Lnum, 1},
        {"05 06 gap", {5, 6}, {0, 0}, 12, &BackParams::Apzounum, 1},
        {"6 is small with 12", {5, 6}, {0, 0}, 12, &BackParams::Ltlnum, 2},
        {"no big with 12", {5, 6}, {0, 0}, 12, &BackParams::Mornum, 0},
        {"units 5 and 6 big", {5, 6}, {0, 0}, 12, &BackParams::Bignum, 2},
        {"different tails", {5, 6}, {0, 0}, 12, &BackParams::Modenum, 0},
        {"6 small with 13", {5, 6}, {0, 0}, 13, &BackParams::Ltlnum, 2},
        {"7 big with 13", {5, 7}, {0, 0}, 13, &BackParams::Mornum, 1},
        {"10 has units 0", {10, 11}, {0, 0}, 12, &BackParams::Smlnum, 2},
        {"both repeated", {3, 8}, {8, 3}, 12, &BackParams::Cnum, 2},
        {"crossed repeat", {8, 11}, {3, 8}, 12, &BackParams::Cnum, 1},
        {"stored out of order", {9, 4}, {0, 0}, 12, &BackParams::Apzounum, -5},
        {"out of order not consecutive", {6, 5}, {0, 0}, 12, &BackParams::Lnum, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(computeBack(c.a, c.prev, kZero, c.bitnumHou).*c.column, c.expected) << c.what;
}

// ---- whole draw ----

TEST(WholeParams, WorkedExampleGivesEveryColumn) {
    const auto o = omissions({{5, 0}, {6, 0}, {33, 0}, {11, 7}, {17, 12}, {28, 1}});
    // The first five numbers are the front zone and the last two the back zone. The limit 35
    // applies to all seven, and 5 is drawn in both zones.
    const WholeParams w = computeWhole({5, 6, 17, 28, 33, 5, 11}, {1, 6, 12, 25, 33, 5, 9}, o, 35);
    EXPECT_EQ(w.Znum, 105);
    EXPECT_EQ(w.Sumgwnum, 5);
    EXPECT_EQ(w.XZnum, 44);
    EXPECT_EQ(w.DZnum, 61);
    EXPECT_EQ(w.Ltlnum, 5);
    EXPECT_EQ(w.Mornum, 2);
    EXPECT_EQ(w.Zjnum, 71);
    EXPECT_EQ(w.Zonum, 34);
    EXPECT_EQ(w.Jnum, 5);
    EXPECT_EQ(w.Onum, 2);
    EXPECT_EQ(w.Zgnum, 35);
    EXPECT_EQ(w.Bignum, 5);
    EXPECT_EQ(w.Smlnum, 2);
    EXPECT_EQ(w.Modenum, 1);
    EXPECT_EQ(w.Zynum, 20);
    EXPECT_EQ(w.intYljz, 12);
    // Both 5s, 6 and 33 match. The front 5 repeats a previous back number, so repeats are looked
    // up across both zones.
    EXPECT_EQ(w.Cnum, 4);
    EXPECT_EQ(w.Lnum, 1);
    EXPECT_EQ(w.Lxnum, 1);
    // For the whole draw this column is not last minus first: it counts the back numbers that also
    // occur in front, here only 5.
    EXPECT_EQ(w.Apzounum, 1);
    // With seven numbers, 6 is subtracted from the distinct differences. The two 5s add a
    // difference of 0, making 12 distinct values, and 12 - 6 = 6.
    EXPECT_EQ(w.Fcodp, 6);
    EXPECT_EQ(w.Qnum, (IntervalCounts{3, 2, 1, 1}));
    EXPECT_EQ(storedIntervals(w.Qnum), (std::array<std::int16_t, 4>{3, 2, 2, 1}));
}

TEST(WholeParams, FirstDrawWithBackAboveFront) {
    const WholeParams w = computeWhole({1, 2, 3, 4, 5, 11, 12}, {0, 0, 0, 0, 0, 0, 0}, kZero, 35);
    EXPECT_EQ(w.Znum, 38);
    EXPECT_EQ(w.Sumgwnum, 8);
    EXPECT_EQ(w.Ltlnum, 7);
    EXPECT_EQ(w.XZnum, 38);
    EXPECT_EQ(w.Mornum, 0);
    EXPECT_EQ(w.DZnum, 0);
    EXPECT_EQ(w.Jnum, 4);
    EXPECT_EQ(w.Zjnum, 20);
    EXPECT_EQ(w.Onum, 3);
    EXPECT_EQ(w.Zonum, 18);
    EXPECT_EQ(w.Zgnum, 18);
    EXPECT_EQ(w.Bignum, 1);
    EXPECT_EQ(w.Smlnum, 6);
    EXPECT_EQ(w.Modenum, 2);
    EXPECT_EQ(w.Zynum, 0);
    EXPECT_EQ(w.intYljz, 0);
    EXPECT_EQ(w.Cnum, 0);
    // Four steps within 1..5 plus 11-12 make five; the longest series has four, because the gap
    // from 5 to 11 ends it.
    EXPECT_EQ(w.Lnum, 5);
    EXPECT_EQ(w.Lxnum, 4);
    EXPECT_EQ(w.Apzounum, 0);
    EXPECT_EQ(w.Fcodp, 4);
    EXPECT_EQ(storedIntervals(w.Qnum), (std::array<std::int16_t, 4>{5, 2, 0, 0}));
}

TEST(WholeParams, BackBelowFrontAndSharedValues) {
    // The back numbers 1 and 2 come last in the list but precede 3 in value. The two steps 1-2-3
    // appear only once all seven numbers are sorted.
    const WholeParams low = computeWhole({3, 8, 15, 22, 30, 1, 2}, {0, 0, 0, 0, 0, 0, 0}, kZero, 35);
    EXPECT_EQ(low.Lnum, 2);
    EXPECT_EQ(low.Lxnum, 2);
    // The differences have 17 distinct values, and 17 - 6 = 11.
    EXPECT_EQ(low.Fcodp, 11);

    // 05 in both zones counts twice, gives a difference 0 and breaks a run.
    const WholeParams shared = computeWhole({4, 5, 6, 20, 30, 5, 9}, {5, 1, 2, 3, 7, 8, 10}, kZero, 35);
    EXPECT_EQ(shared.Znum, 4 + 5 + 6 + 20 + 30 + 5 + 9);
    EXPECT_EQ(shared.Apzounum, 1);
    EXPECT_EQ(shared.Cnum, 2);   // both 5s match the previous 5
    EXPECT_EQ(shared.Lxnum, 1);  // 4 5 | 5 6: the 0 gap resets the run
    EXPECT_EQ(shared.Lnum, 2);
    EXPECT_EQ(shared.Modenum, 2);  // units 4 5 6 0 0 5 9: five distinct

    // Front numbers out of order still match the back number.
    EXPECT_EQ(computeWhole({30, 3, 11, 12, 13, 12, 30}, {}, kZero, 35).Apzounum, 2);
    // 18 is small with 36, big with 35, for back numbers too.
    EXPECT_EQ(computeWhole({1, 2, 3, 4, 5, 18, 6}, {}, kZero, 36).Mornum, 0);
    EXPECT_EQ(computeWhole({1, 2, 3, 4, 5, 18, 6}, {}, kZero, 35).Mornum, 1);
    // A limit of 28 puts the split at 14, so the back numbers 15 and 16 are both big.
    EXPECT_EQ(computeWhole({1, 2, 3, 4, 5, 15, 16}, {}, kZero, 28).Mornum, 2);
}

TEST(WholeParams, EditedDrawIntervals) {
    // The empty braces value-initialize the previous draw to zeros, so it matches no number.
    const WholeParams w = computeWhole({8, 15, 22, 29, 33, 31, 32}, {}, kZero, 35);
    const auto q = storedIntervals(w.Qnum);
    EXPECT_EQ(q[0] + q[1] + q[2], 7);
    // Holds for any draw, since the stored third column already contains the fourth count.
    EXPECT_LE(q[3], q[2]);
    EXPECT_EQ(w.Qnum[0] + w.Qnum[1] + w.Qnum[2] + w.Qnum[3], 7);
    // 31, 32 and 33 are in the fourth interval, while 30 still counts in the third, as the worked
    // front example shows.
    EXPECT_EQ(q[3], 3);
}

// ---- omission and frequency accumulators ----

TEST(ZoneTally, FirstAndSecondDraw) {
    ZoneTally t = ZoneTally::front();
    const int first[] = {1, 2, 3, 4, 5};
    // Each call sets the counters of the drawn numbers to 0 and raises the others by one, so draws
    // must be fed once each and in order.
    t.countDraw(first);
    for (int k = 1; k <= 36; ++k) {
        const bool drawn = k <= 5;
        EXPECT_EQ(t.omission[static_cast<std::size_t>(k)], drawn ? 0 : 1) << k;
        EXPECT_EQ(t.count[static_cast<std::size_t>(k)], drawn ? 1 : 0) << k;
        // The percentage is a share of all numbers drawn so far, not of draws: 1 of 5 is 20.
        EXPECT_DOUBLE_EQ(t.percent(k), drawn ? 20 : 0) << k;
    }
    const int second[] = {1, 7, 8, 9, 10};
    t.countDraw(second);
    for (int k = 1; k <= 36; ++k) {
        // Three groups: drawn just now gives 0, drawn only in the first draw gives 1, and 6 and 11
        // to 36, not drawn yet, give 2.
        const int expected = (k == 1 || (k >= 7 && k <= 10)) ? 0 : (k >= 2 && k <= 5) ? 1 : 2;
        EXPECT_EQ(t.omission[static_cast<std::size_t>(k)], expected) << k;
    }
    EXPECT_EQ(t.count[1], 2);
    // Drawn twice among ten numbers, so the share stays 20 while numbers drawn once fall to 10.
    EXPECT_DOUBLE_EQ(t.percent(1), 20);
    for (int k : {2, 3, 4, 5, 7, 8, 9, 10}) EXPECT_DOUBLE_EQ(t.percent(k), 10) << k;
}

TEST(ZoneTally, DenominatorCoversTheWholeHistory) {
    ZoneTally t = ZoneTally::front();
    for (int i = 0; i < 100; ++i) {
        // A window of five sliding over 1 to 34, so 35 is left for the final draw alone and its
        // expected count is 1.
        const int d[] = {1 + i % 30, 2 + i % 30, 3 + i % 30, 4 + i % 30, 5 + i % 30};
        t.countDraw(d);
    }
    const int last[] = {31, 32, 33, 34, 35};
    t.countDraw(last);
    // 101 draws of five numbers make 505, so the early draws must stay in the denominator.
    EXPECT_DOUBLE_EQ(t.percent(35), t.count[35] / 505.0 * 100);
    double sum = 0;
    for (int k = 1; k <= 36; ++k) sum += t.percent(k);
    EXPECT_NEAR(sum, 100, 1e-9);
    // Number 36 is never drawn with 35 front numbers: its counter keeps growing.
    EXPECT_EQ(t.omission[36], 101);
    EXPECT_EQ(t.count[36], 0);
    EXPECT_EQ(t.percent(36), 0);
}

TEST(ZoneTally, WholeDrawCountsASharedValueTwice) {
    ZoneTally t = ZoneTally::whole();
    const int d[] = {1, 7, 12, 20, 30, 7, 9};
    t.countDraw(d);
    EXPECT_EQ(t.count[7], 2);
    EXPECT_EQ(t.omission[7], 0);
    // One whole draw adds seven to the denominator, and the shared 7 contributes two of them.
    EXPECT_DOUBLE_EQ(t.percent(7), 2 / 7.0 * 100);
    ZoneTally back = ZoneTally::back();
    const int b[] = {3, 12};
    back.countDraw(b);
    // The back tally has counters up to 24, the highest back number validDraw accepts.
    EXPECT_EQ(back.omission[24], 1);
    EXPECT_DOUBLE_EQ(back.percent(3), 50);
    EXPECT_EQ(ZoneTally::front().percent(1), 0);  // no draws: nothing to divide by
}

TEST(ValidDraw, RangesAndRepeats) {
    // The outer bounds 36 and 24 are accepted. validDraw takes no limits, so these bounds are
    // wider than the 35 and 12 passed to the typed-draw check.
    EXPECT_TRUE(validDraw({1, 2, 3, 4, 36, 5, 24}));
    EXPECT_TRUE(validDraw({1, 2, 3, 4, 5, 5, 6}));  // front equal to back
    QString why;
    // The reason pointer is optional: the other calls omit it, and a refusal with it must fill in
    // some text.
    EXPECT_FALSE(validDraw({0, 2, 3, 4, 5, 1, 2}, &why));
    EXPECT_FALSE(why.isEmpty());
    EXPECT_FALSE(validDraw({1, 2, 3, 4, 37, 1, 2}));
    EXPECT_FALSE(validDraw({1, 2, 3, 3, 5, 1, 2}));
    EXPECT_FALSE(validDraw({1, 2, 3, 4, 5, 25, 2}));
    EXPECT_FALSE(validDraw({1, 2, 3, 4, 5, 2, 2}));
}

// ---- typed draw ----

TEST(TypedDraw, ValidationTable) {
    using O = TypedDrawCheck::Outcome;
    struct Case {
        const char* what;
        // Seven box texts in draw order, five front then two back; an underscore marks a position
        // not yet filled.
        std::array<const char*, 7> texts;
        O outcome;
        const char* messageStart;
    };
    const char* const kFirstDigit = "若需输入个位数";
    const char* const kRange = "输入历史号的大小";
    const char* const kRepeat = "输入历史号务必不能重复";
    // The rows fix the order of checks, since a draw with several faults must report the first:
    // box 7 complete, then all boxes complete, front range, front repeats, back range, back
    // repeats. So 07 07 with a back 99 reports the repeat.
    const Case cases[] = {
        {"complete", {"03", "11", "12", "13", "30", "05", "10"}, O::Ready, ""},
        // Box 7 not complete: still being typed or edited, whatever the other boxes hold.
        {"box 7 half typed", {"03", "11", "12", "13", "30", "05", "1_"}, O::Incomplete, ""},
        {"box 7 second position only", {"03", "11", "12", "13", "30", "05", "_1"}, O::Incomplete, ""},
        {"box 7 empty, box 1 half typed", {"3_", "11", "12", "13", "30", "05", "__"}, O::Incomplete, ""},
        // Submitted with any box half typed or empty: the advice.
        {"box 5 first position only", {"03", "11", "12", "13", "3_", "05", "10"}, O::Refused, kFirstDigit},
        {"box 6 first position only", {"03", "11", "12", "13", "30", "5_", "10"}, O::Refused, kFirstDigit},
        {"box 6 second position only", {"03", "11", "12", "13", "30", "_5", "10"}, O::Refused, kFirstDigit},
        {"half box before an out-of-range one", {"3_", "11", "12", "13", "40", "05", "10"}, O::Refused, kFirstDigit},
        {"box 1 first position only", {"3_", "11", "12", "13", "30", "05", "10"}, O::Refused, kFirstDigit},
        {"box 2 second position only", {"03", "_1", "12", "13", "30", "05", "10"}, O::Refused, kFirstDigit},
        {"empty box 3", {"03", "11", "__", "13", "30", "05", "10"}, O::Refused, kFirstDigit},
        {"00 in front", {"00", "11", "12", "13", "30", "05", "10"}, O::Refused, kRange},
        {"front above Bitnum", {"03", "11", "12", "13", "36", "05", "10"}, O::Refused, kRange},
        {"back above BitnumHou", {"03", "11", "12", "13", "30", "05", "13"}, O::Refused, kRange},
        {"back 00", {"03", "11", "12", "13", "30", "00", "10"}, O::Refused, kRange},
        {"front repeat", {"07", "11", "07", "13", "30", "05", "10"}, O::Refused, kRepeat},
        {"back repeat", {"03", "11", "12", "13", "30", "05", "05"}, O::Refused, kRepeat},
        {"front range before repeat", {"07", "07", "12", "13", "40", "05", "10"}, O::Refused, kRange},
        {"front repeat before back range", {"07", "07", "12", "13", "30", "05", "99"}, O::Refused, kRepeat},
        {"front equals back", {"05", "11", "12", "13", "30", "05", "10"}, O::Ready, ""},
    };
    for (const Case& c : cases) {
        std::array<QString, 7> texts;
        for (std::size_t i = 0; i < 7; ++i) texts[i] = QString::fromUtf8(c.texts[i]);
        const TypedDrawCheck r = validateTypedDraw(texts, 35, 12);
        EXPECT_EQ(r.outcome, c.outcome) << c.what;
        if (c.outcome == O::Refused) {
            // Only the start of the message is compared, so the rest of the wording can change
            // without touching the table.
            EXPECT_TRUE(r.message.startsWith(QString::fromUtf8(c.messageStart)))
                << c.what << ": " << r.message.toStdString();
        } else {
            EXPECT_TRUE(r.message.isEmpty()) << c.what;
        }
        // The window offers no such button.
        EXPECT_FALSE(r.message.contains(QStringLiteral("放弃输入"))) << c.what;
    }
    // What the advice on leaving a box is about.
    for (const char* half : {"4_", "_4"}) EXPECT_TRUE(halfTypedBox(QString::fromLatin1(half))) << half;
    // A half-typed box has one digit and one blank, so an empty box, a full one, an empty string
    // and a dash with a blank all fail the test.
    for (const char* other : {"__", "04", "", "-_"}) EXPECT_FALSE(halfTypedBox(QString::fromLatin1(other))) << other;
    EXPECT_TRUE(typedAdviceMessage().startsWith(QString::fromUtf8(kFirstDigit)));
}

TEST(TypedDraw, NumbersAreSortedWithinEachZone) {
    // Each zone is sorted separately: 30 stays ahead of 5 because the back numbers must remain in
    // the last two places.
    const TypedDrawCheck r = validateTypedDraw({"30", "03", "11", "12", "13", "10", "05"}, 35, 12);
    ASSERT_EQ(r.outcome, TypedDrawCheck::Outcome::Ready);
    EXPECT_EQ(r.numbers, (Whole7{3, 11, 12, 13, 30, 5, 10}));
    // Sorted, the typed draw has the ascending draw's parameters.
    const FrontParams f =
        computeFront({r.numbers[0], r.numbers[1], r.numbers[2], r.numbers[3], r.numbers[4]}, {}, kZero, 35);
    // Position matters here: in the typed order, 30 first and 13 last, this would be -17, and the
    // midpoint distances would change as well.
    EXPECT_EQ(f.Apzounum, 27);
    const std::array<double, 5> lcz{-0.5, 0.5, -5.5, -11.5, -1.5};
    for (std::size_t k = 0; k < 5; ++k) EXPECT_DOUBLE_EQ(f.Lcz[k], lcz[k]);
}

TEST(TypedDraw, NextIssueRollsOverAtANewYear) {
    struct Case {
        std::int32_t previous;
        int year;
        std::int32_t next;
    };
    const Case cases[] = {
        {2023150, 2023, 2023151},  // same year
        {2023150, 2024, 2024001},  // the first draw of a new year
        {2025128, 2026, 2026001},
        {2023001, 2022, 2023002},  // a clock behind the history does not go back
        {0, 2026, 1},              // empty history or no issue: the successor
        {41, 2026, 42},            // a row-number issue
    };
    // An issue is year * 1000 + sequence. A later clock year restarts at 1, so 2023150 in 2024
    // gives 2024 * 1000 + 1. Values such as 0 and 41 hold no year and must simply count on;
    // comparing their zero year with the clock would turn 41 into 2026001.
    for (const Case& c : cases) EXPECT_EQ(nextTypedIssue(c.previous, c.year), c.next) << c.previous << " " << c.year;
    EXPECT_EQ(typedEntryPrompt(2026002), QStringLiteral("在右输入2026002 期历史号码:"));
}
