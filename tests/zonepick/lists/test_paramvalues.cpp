// The value each parameter filter computes for a bet: the worked examples
// of every member by zone and position boxes, and, over the whole real
// history, the same value as the history column its bounds come from.
#include "zonepick/lists/paramvalues.h"
#include "zonepick/lists/storedkinds.h"

#include "tests/support/real_history.h"
#include "tests/zonepick/lists/param_support.h"
#include "zonepick/history/params.h"

#include <gtest/gtest.h>

using namespace zonepick::history;
using namespace zonepick::lists;
using namespace common::filters;
using namespace zonepick::lists;

namespace {

using M = ParamMember;
using Bet = std::array<int, 7>;

using zonepick_test::boxes;
// Positions are indexed 1 to 7, so the array has eight entries and slot 0 belongs to no position.
const std::array<bool, 8> kAll = boxes({1, 2, 3, 4, 5, 6, 7});

// One row of a worked-example table, filled by position in braces, so the order of the fields
// matters. The ticked boxes come last and have a default: a row that leaves them out ticks all
// seven positions.
struct Case {
    const char* what;
    M member;
    int zone;
    Bet bet;
    int expected;
    std::array<bool, 8> ticked = kAll;
};

// Builds a fresh spec from the row and the shared context, then asks paramValue for the bet. The
// row's expected value is not looked at here; check compares it, and other callers may pass any
// number there.
int valueOf(const Case& c, const ParamContext& ctx, bool mostProbable = false) {
    ParamValueSpec s;
    s.member = c.member;
    s.zone = c.zone;
    s.ticked = c.ticked;
    s.ctx = ctx;
    s.mostProbable = mostProbable;
    const auto v = paramValue(s, c.bet);
    // An ASSERT cannot stand in a function that returns a value, so a missing value is only
    // recorded here. The odd fallback below lets the caller go on without reading an empty
    // optional, and no row in the tables expects it.
    EXPECT_TRUE(v.has_value()) << c.what;
    return v.value_or(-12345);
}

// All rows of one call share the context and the mode, so a different field size or last draw
// needs a call of its own. EXPECT lets the remaining rows run after a wrong one, and the row's
// text names it.
void check(const std::vector<Case>& cases, const ParamContext& ctx = {}, bool mostProbable = false) {
    for (const Case& c : cases) EXPECT_EQ(valueOf(c, ctx, mostProbable), c.expected) << c.what;
}

// Zone 1 takes the first five numbers, zone 2 the last two and zone 3 all seven. Boxes 1 and 2 of
// the back zone stand for the sixth and seventh number, so with only box 2 ticked the back pair 4,
// 8 gives an even count of 1. A number is big when it exceeds half its field: 18 against 17.5 in
// front, 7 against 6 in the back. A last digit is big from 5 up, so 05 10 16 29 35 give 4.
TEST(ParamValues, CountsOfIntervalsEvenBigAndLastDigits) {
    check({
        {"1~10 of 3 12 20 21 35", M::Count1To10, 1, {3, 12, 20, 21, 35, 1, 2}, 1},
        {"11~20 of 3 12 20 21 35", M::Count11To20, 1, {3, 12, 20, 21, 35, 1, 2}, 2},
        {"21 up of 3 12 20 21 35", M::Count21Up, 1, {3, 12, 20, 21, 35, 1, 2}, 2},
        {"11~20 without position 2", M::Count11To20, 1, {3, 12, 20, 21, 35, 1, 2}, 1, boxes({1, 3, 4, 5})},
        {"10 counts in 1~10", M::Count1To10, 1, {10, 11, 20, 21, 30, 1, 2}, 1},
        {"20 counts in 11~20", M::Count11To20, 1, {10, 11, 20, 21, 30, 1, 2}, 2},
        {"21 counts in 21 up", M::Count21Up, 1, {10, 11, 20, 21, 30, 1, 2}, 2},
        {"whole draw: back 5 in 1~10", M::Count1To10, 3, {3, 12, 20, 21, 35, 5, 11}, 2},
        {"whole draw: back 11 in 11~20", M::Count11To20, 3, {3, 12, 20, 21, 35, 5, 11}, 3},
        {"whole draw: no back number above 20", M::Count21Up, 3, {3, 12, 20, 21, 35, 5, 11}, 2},
        {"even 02 05 08 11 14", M::EvenCount, 1, {2, 5, 8, 11, 14, 1, 2}, 3},
        {"even without position 3", M::EvenCount, 1, {2, 5, 8, 11, 14, 1, 2}, 2, boxes({1, 2, 4, 5})},
        {"back even counts fig6, fig7 by boxes 1, 2", M::EvenCount, 2, {1, 3, 5, 7, 9, 4, 8}, 1, boxes({2})},
        {"big: 18 of 35", M::BigCount, 1, {1, 2, 3, 17, 18, 1, 2}, 1},
        {"back big: 7 of 12", M::BigCount, 2, {1, 2, 3, 4, 5, 6, 7}, 1},
        // The whole draw splits all seven at half the front zone, as its history does.
        {"whole big: back 08 is small", M::BigCount, 3, {1, 2, 3, 8, 20, 8, 12}, 1},
        {"big last digits of 05 10 16 29 35", M::BigLastDigitCount, 1, {5, 10, 16, 29, 35, 1, 2}, 4},
        {"back big last digit without box 1", M::BigLastDigitCount, 2, {1, 2, 3, 4, 5, 5, 9}, 1, boxes({2})},
    });
    // With 36 numbers half the field is exactly 18, and a number must lie above the half to be
    // big. Of 18 and 19 only 19 counts, while the same 18 was big with 35 numbers.
    ParamContext c36;
    c36.Bitnum = 36;
    check({{"big: 18 of 36 is not", M::BigCount, 1, {1, 2, 3, 18, 19, 1, 2}, 1}}, c36);
}

// The value is the count of ticked numbers less the count of different last digits among them. 03
// 13 23 15 28 have the digits 3, 5 and 8, so 5 - 3 = 2. With the back 05 08 added there are seven
// numbers and still three digits, so 4. With nothing ticked both counts are zero.
TEST(ParamValues, SameLastDigitsCountOnlyTickedPositions) {
    check({
        {"01..05", M::SameLastDigitCount, 1, {1, 2, 3, 4, 5, 1, 2}, 0},
        {"03 13 23 15 28", M::SameLastDigitCount, 1, {3, 13, 23, 15, 28, 1, 2}, 2},
        {"02 12 05 15 27", M::SameLastDigitCount, 1, {2, 12, 5, 15, 27, 1, 2}, 2},
        // An unticked position is no repeat: 03 13 23 15 repeat twice.
        {"without position 5", M::SameLastDigitCount, 1, {3, 13, 23, 15, 28, 1, 2}, 2, boxes({1, 2, 3, 4})},
        {"no position ticked", M::SameLastDigitCount, 1, {3, 13, 23, 15, 28, 1, 2}, 0, boxes({})},
        {"back 02 12", M::SameLastDigitCount, 2, {1, 2, 3, 4, 5, 2, 12}, 1},
        {"back 03 07", M::SameLastDigitCount, 2, {1, 2, 3, 4, 5, 3, 7}, 0},
        {"back 02 12 without box 2", M::SameLastDigitCount, 2, {1, 2, 3, 4, 5, 2, 12}, 0, boxes({1})},
        {"whole 03 13 23 15 28 + 05 08", M::SameLastDigitCount, 3, {3, 13, 23, 15, 28, 5, 8}, 4},
    });
}

// A pair counts when two neighbouring places are both ticked and the right number is the left plus
// one. The front stays in the bet's own order: 2 1 3 10 11 gives 1, though sorted it would give 3.
// Only the whole draw is sorted first, so 01 02 03 10 11 with 04 05 gives four pairs in 1 to 5 and
// one in 10, 11. Without position 3, the row 2 3 4 5 20 loses both 3-4 and 4-5 and keeps 2-3.
TEST(ParamValues, ConsecutivePairs) {
    check({
        {"01 02 03 10 11", M::ConsecutiveCount, 1, {1, 2, 3, 10, 11, 5, 6}, 3},
        {"05..09", M::ConsecutiveCount, 1, {5, 6, 7, 8, 9, 1, 2}, 4},
        {"03 09 15 21 33", M::ConsecutiveCount, 1, {3, 9, 15, 21, 33, 1, 12}, 0},
        {"steps of 2", M::ConsecutiveCount, 1, {1, 3, 5, 7, 9, 2, 4}, 0},
        {"without position 3", M::ConsecutiveCount, 1, {1, 2, 3, 10, 11, 5, 6}, 2, boxes({1, 2, 4, 5})},
        {"02 03 04 05 20 without position 3", M::ConsecutiveCount, 1, {2, 3, 4, 5, 20, 1, 2}, 1, boxes({1, 2, 4, 5})},
        // A text bet stored out of order: 10 and 11 stand at places 1 and 3,
        // with the unticked place 2 between them.
        {"10 20 11 25 30 without position 2",
         M::ConsecutiveCount,
         1,
         {10, 20, 11, 25, 30, 1, 2},
         0,
         boxes({1, 3, 4, 5})},
        {"a falling pair", M::ConsecutiveCount, 1, {2, 1, 3, 10, 11, 5, 6}, 1},
        {"back 05 06", M::ConsecutiveCount, 2, {1, 2, 3, 10, 11, 5, 6}, 1},
        {"back 03 11", M::ConsecutiveCount, 2, {1, 2, 3, 10, 11, 3, 11}, 0},
        {"back without box 2", M::ConsecutiveCount, 2, {1, 2, 3, 10, 11, 5, 6}, 0, boxes({1})},
        {"whole 01 02 03 10 11 + 12 13", M::ConsecutiveCount, 3, {1, 2, 3, 10, 11, 12, 13}, 5},
        {"whole 20 21 28 30 33 + 04 05", M::ConsecutiveCount, 3, {20, 21, 28, 30, 33, 4, 5}, 2},
        {"whole 07 14 21 28 35 + 01 02", M::ConsecutiveCount, 3, {7, 14, 21, 28, 35, 1, 2}, 1},
        // The whole draw's seven numbers run in one ascending row, as its history takes them.
        {"whole 01 02 03 10 11 + 04 05", M::ConsecutiveCount, 3, {1, 2, 3, 10, 11, 4, 5}, 5},
        {"whole without position 5", M::ConsecutiveCount, 3, {1, 2, 3, 10, 11, 12, 13}, 3, boxes({1, 2, 3, 4, 6, 7})},
    });
}

// The last draw is held as seven numbers, the front five first and the two back numbers after
// them. A zone is matched against its own part only: 3 4 9 11 20 repeats just the 3 in front, as 4
// and 9 are the draw's back numbers. The whole draw drops that border, so 3, 4, 15, 9 and 12 all
// count there.
TEST(ParamValues, RepeatsOfTheLastDraw) {
    ParamContext c;
    c.lastDraw = {3, 12, 15, 22, 30, 4, 9};
    check(
        {
            {"the last draw itself", M::RepeatCount, 1, {3, 12, 15, 22, 30, 1, 2}, 5},
            {"3, 15, 30", M::RepeatCount, 1, {1, 3, 10, 15, 30, 5, 6}, 3},
            {"none of the front", M::RepeatCount, 1, {2, 13, 21, 23, 32, 4, 9}, 0},
            {"back numbers of the draw do not count in front", M::RepeatCount, 1, {3, 4, 9, 11, 20, 1, 2}, 1},
            {"without position 1", M::RepeatCount, 1, {3, 12, 15, 22, 30, 1, 2}, 4, boxes({2, 3, 4, 5})},
            {"back 04 09", M::RepeatCount, 2, {1, 2, 5, 6, 7, 4, 9}, 2},
            {"back 04 11", M::RepeatCount, 2, {1, 2, 5, 6, 7, 4, 11}, 1},
            {"back 03 12", M::RepeatCount, 2, {1, 2, 5, 6, 7, 3, 12}, 0},
            {"back without box 2", M::RepeatCount, 2, {1, 2, 5, 6, 7, 4, 9}, 1, boxes({1})},
            {"whole: numbers match across the zones", M::RepeatCount, 3, {3, 4, 15, 28, 33, 9, 12}, 5},
        },
        c);
    // A second draw that shares only some numbers with each bet: 5 and 17 in front, 2 in the back.
    // The 7 is in both zones of the second bet, but not in the draw, so it adds nothing.
    ParamContext single;
    single.lastDraw = {5, 8, 17, 26, 33, 2, 11};
    check({{"05 09 17 20 31", M::RepeatCount, 1, {5, 9, 17, 20, 31, 1, 3}, 2},
           {"back 02 07", M::RepeatCount, 2, {1, 3, 4, 6, 7, 2, 7}, 1}},
          single);
    // Pairs as the history counts them: 03 of the bet meets 03 twice in the draw.
    ParamContext twice;
    // Each 03 of the bet is compared with each 03 of the draw, so two against two give 2 x 2 = 4.
    // Counting the distinct shared numbers would give 1, and counting the bet's matching numbers
    // would give 2.
    twice.lastDraw = {3, 12, 15, 22, 30, 3, 9};
    check({{"whole, 03 in both zones", M::RepeatCount, 3, {3, 5, 7, 11, 16, 3, 8}, 4}}, twice);
    // The default context has no last draw. That is a repeat count of 0, not a missing value, so
    // valueOf must still receive a number.
    check({{"no history", M::RepeatCount, 3, {3, 12, 15, 22, 30, 4, 9}, 0}});
}

// The last digit of the sum and the sum of the last digits are different members: 5 12 23 31 35
// add up to 106, which ends in 6, while their last digits 5, 2, 3, 1 and 5 add up to 16. Odd,
// even, small and big sums add only the numbers of their class, so a sum over an empty class is 0.
TEST(ParamValues, WeightedSums) {
    const Bet b{5, 12, 23, 31, 35, 3, 11};
    check({
        {"sum", M::Sum, 1, b, 106},
        {"sum last digit", M::SumLastDigit, 1, b, 6},
        {"last digit sum", M::LastDigitSum, 1, b, 16},
        {"back sum", M::Sum, 2, b, 14},
        {"back sum last digit", M::SumLastDigit, 2, b, 4},
        {"back last digit sum", M::LastDigitSum, 2, b, 4},
        {"whole sum", M::Sum, 3, b, 120},
        {"whole sum last digit", M::SumLastDigit, 3, b, 0},
        {"whole last digit sum", M::LastDigitSum, 3, b, 20},
        {"no box", M::Sum, 1, b, 0, boxes({})},
        {"back: box 5 plays no part", M::Sum, 2, b, 14, boxes({1, 2})},
        {"10 20 30 add no last digit", M::LastDigitSum, 1, {10, 20, 30, 31, 35, 1, 2}, 6},
        {"odd 1..5", M::OddSum, 1, {1, 2, 3, 4, 5, 7, 10}, 9},
        {"even 1..5", M::EvenSum, 1, {1, 2, 3, 4, 5, 7, 10}, 6},
        {"whole odd with 7 10", M::OddSum, 3, {1, 2, 3, 4, 5, 7, 10}, 16},
        {"whole even with 7 10", M::EvenSum, 3, {1, 2, 3, 4, 5, 7, 10}, 16},
        {"no odd number", M::OddSum, 1, {2, 4, 6, 8, 10, 1, 2}, 0},
        {"small of 03 12 17 18 35", M::SmallSum, 1, {3, 12, 17, 18, 35, 6, 7}, 32},
        {"big of 03 12 17 18 35", M::BigSum, 1, {3, 12, 17, 18, 35, 6, 7}, 53},
        {"small without position 3", M::SmallSum, 1, {3, 12, 17, 18, 35, 6, 7}, 15, boxes({1, 2, 4, 5})},
        {"big without position 3", M::BigSum, 1, {3, 12, 17, 18, 35, 6, 7}, 53, boxes({1, 2, 4, 5})},
        // Split at 17.5 for all seven, as the whole draw's history splits them.
        {"whole small with 06 07", M::SmallSum, 3, {3, 12, 17, 18, 35, 6, 7}, 45},
        {"whole big with 06 07", M::BigSum, 3, {3, 12, 17, 18, 35, 6, 7}, 53},
    });
    // At 36 numbers the 18 moves to the small side: 3 + 12 + 17 + 18 = 50 and only 35 is left as
    // big. With the default field size the same front splits into 32 and 53.
    ParamContext c36;
    c36.Bitnum = 36;
    check({{"small of 36", M::SmallSum, 1, {3, 12, 17, 18, 35, 6, 7}, 50},
           {"big of 36", M::BigSum, 1, {3, 12, 17, 18, 35, 6, 7}, 35}},
          c36);
}

// Zone 2 is left out because the four split sums have no value there, which
// NoComputationOutsideTheMembersZones checks.
TEST(ParamValues, SumsSplitIntoTheirParts) {
    // Odd + even and small + big make the sum, for any boxes and zone.
    for (int zone : {1, 3})
        for (int mask = 0; mask < 128; mask += 5) {
            // Bit k - 1 of the mask ticks position k, so mask 5, binary 101, ticks positions 1 and
            // 3. Steps of 5 from 0 to 125 give 26 different sets of boxes, the empty set among
            // them. Slot 0 stays false.
            std::array<bool, 8> t{};
            for (int k = 1; k <= 7; ++k) t[size_t(k)] = mask & (1 << (k - 1));
            for (const Bet& b : {Bet{3, 12, 17, 18, 35, 6, 7}, Bet{1, 9, 20, 22, 33, 11, 12}}) {
                // The 0 only fills the row's expected field, which valueOf ignores. The test
                // compares the members with each other and needs no worked totals.
                auto v = [&](M m) { return valueOf({"", m, zone, b, 0, t}, {}); };
                EXPECT_EQ(v(M::OddSum) + v(M::EvenSum), v(M::Sum));
                EXPECT_EQ(v(M::SmallSum) + v(M::BigSum), v(M::Sum));
            }
        }
}

// A gap is taken between ticked numbers that follow each other, with unticked ones passed over:
// boxes 1, 3 and 5 leave 3, 15 and 30, so the largest gap is 15 instead of 8. Fewer than two
// ticked positions give 0. The first-last member changes its meaning by zone: in front it is last
// ticked less first ticked, in the back the difference of the two numbers whatever the boxes say,
// and for the whole draw the count of back numbers also found in front.
TEST(ParamValues, SpansGapsAndShares) {
    const Bet b{3, 8, 15, 22, 30, 4, 11};
    check({
        {"largest gap", M::MaxGap, 1, b, 8},
        {"gap over 1, 3, 5", M::MaxGap, 1, b, 15, boxes({1, 3, 5})},
        {"gap over 2, 4", M::MaxGap, 1, b, 14, boxes({2, 4})},
        {"gap of one position", M::MaxGap, 1, b, 0, boxes({3})},
        {"gap without positions", M::MaxGap, 1, b, 0, boxes({})},
        {"gap: the front numbers in the whole draw", M::MaxGap, 3, b, 8},
        {"first-last over 2..4", M::FirstLastDiff, 1, b, 14, boxes({2, 3, 4})},
        {"first-last", M::FirstLastDiff, 1, b, 27},
        {"first-last of one position", M::FirstLastDiff, 1, b, 0, boxes({4})},
        {"first-last without positions", M::FirstLastDiff, 1, b, 0, boxes({})},
        {"back difference, boxes ignored", M::FirstLastDiff, 2, b, 7, boxes({})},
        {"whole: back 3 8 both among the front", M::FirstLastDiff, 3, {3, 8, 15, 22, 30, 3, 8}, 2},
        {"whole: back 3 9", M::FirstLastDiff, 3, {3, 8, 15, 22, 30, 3, 9}, 1},
        {"whole: back 1 2", M::FirstLastDiff, 3, {3, 8, 15, 22, 30, 1, 2}, 0},
    });
}

// The value is the count of different pairwise differences less one below the count of ticked
// numbers. 03 07 11 20 28 have the differences 4, 8, 9, 13, 17, 21 and 25, so 7 - 4 = 3. Two
// numbers have one difference and give 1 - 1 = 0. A repeated number adds the difference 0, which
// counts like any other: 3 3 11 20 28 have 0, 8, 9, 17 and 25, so 5 - 4 = 1.
TEST(ParamValues, AcValues) {
    check({
        {"03 07 11 20 28", M::AcValue, 1, {3, 7, 11, 20, 28, 2, 9}, 3},
        {"01..05", M::AcValue, 1, {1, 2, 3, 4, 5, 6, 7}, 0},
        {"01 05 12 20 33", M::AcValue, 1, {1, 5, 12, 20, 33, 6, 7}, 6},
        {"positions 2, 3, 5", M::AcValue, 1, {3, 7, 11, 20, 28, 2, 9}, 1, boxes({2, 3, 5})},
        {"positions 1, 5", M::AcValue, 1, {3, 7, 11, 20, 28, 2, 9}, 0, boxes({1, 5})},
        {"no position", M::AcValue, 1, {3, 7, 11, 20, 28, 2, 9}, 0, boxes({})},
        // The seven numbers in ascending order, as the whole draw's history takes them.
        {"whole with back 02 09", M::AcValue, 3, {3, 7, 11, 20, 28, 2, 9}, 10},
        {"a repeated number", M::AcValue, 1, {3, 3, 11, 20, 28, 2, 9}, 1},
    });
    // Numbers past a bet's range count their differences alike.
    const std::vector<int> wide{-300, 0, 300}, far{1, 300, 600};
    // The differences are 300, 300 and 600, so two different ones less 2 is 0. In the second list
    // 299, 300 and 599 all differ, which gives 3 - 2 = 1. Any table of seen differences must
    // therefore cope with values far outside one draw, negative numbers included.
    EXPECT_EQ(acComplexity(wide), 0);
    EXPECT_EQ(acComplexity(far), 1);
}

TEST(ParamValues, Omissions) {
    ParamContext c;
    // The omission tables are indexed by the number itself, so slot 0 is never a ball. Every
    // counter starts at 50, a value none of the tested numbers keeps, so a read of the wrong slot
    // or table shifts the expected sums.
    c.omission.assign(37, 50);
    c.omissionHou.assign(25, 50);
    c.omissionQuan.assign(37, 50);
    // The front counters go into both the front table and the whole-draw table, since zone 3 reads
    // its own. The five omissions 0, 5, 12, 3 and 1 give the spread 12 - 0 and the sum 21.
    for (auto [n, o] : {std::pair{3, 0}, {7, 5}, {11, 12}, {20, 3}, {28, 1}})
        c.omission[size_t(n)] = c.omissionQuan[size_t(n)] = o;
    // The back numbers 2 and 9 get 7 and 15, hence a back spread of 8 and a sum of 22. In the
    // whole draw they join the front: the sum becomes 21 + 22 = 43 and the largest omission 15.
    c.omissionHou[2] = c.omissionQuan[2] = 7;
    c.omissionHou[9] = c.omissionQuan[9] = 15;
    const Bet b{3, 7, 11, 20, 28, 2, 9};
    check(
        {
            {"spread", M::OmissionSpread, 1, b, 12},
            {"sum", M::OmissionSum, 1, b, 21},
            {"spread of 2, 4", M::OmissionSpread, 1, b, 2, boxes({2, 4})},
            {"sum of 2, 4", M::OmissionSum, 1, b, 8, boxes({2, 4})},
            // The back zone's own boxes 6 and 7 weigh its numbers.
            {"back spread", M::OmissionSpread, 2, b, 8, boxes({6, 7})},
            {"back sum", M::OmissionSum, 2, b, 22, boxes({6, 7})},
            {"back: boxes 1 and 2 play no part", M::OmissionSum, 2, b, 0, boxes({1, 2})},
            {"whole spread", M::OmissionSpread, 3, b, 15},
            {"whole sum", M::OmissionSum, 3, b, 43},
            // The true spread: nothing ticked spreads over nothing.
            {"spread without positions", M::OmissionSpread, 1, b, 0, boxes({})},
            {"sum without positions", M::OmissionSum, 1, b, 0, boxes({})},
        },
        c);
    // Large counters show that a spread is the largest less the smallest of the ticked omissions,
    // with no starting value mixed in: 120 alone spreads over 0, and 120 with 150 over 30. The
    // number 99 lies past the 37 counters and is skipped, so its row's sum stays 120. In the last
    // row 120 meets the 0 still set for number 3.
    c.omission[4] = 120;
    c.omission[5] = 150;
    check(
        {
            {"one omission of 120", M::OmissionSpread, 1, {4, 7, 11, 20, 28, 1, 2}, 0, boxes({1})},
            {"120 and 150", M::OmissionSpread, 1, {4, 5, 11, 20, 28, 1, 2}, 30, boxes({1, 2})},
            // A number without a counter takes no part.
            {"a number out of range", M::OmissionSum, 1, {4, 99, 11, 20, 28, 1, 2}, 120, boxes({1, 2})},
            {"spread beside a number out of range",
             M::OmissionSpread,
             1,
             {4, 99, 3, 20, 28, 1, 2},
             120,
             boxes({1, 2, 3})},
        },
        c);
}

// The custom interval leaves out its low end and includes its high end: from 10 to 20 the numbers
// 11 and 20 count, 10 does not. The same context is changed step by step below, so the order of
// the blocks matters.
TEST(ParamValues, CustomIntervalAndPositions) {
    ParamContext c;
    c.customLow = 10;
    c.customHigh = 20;
    check(
        {
            {"10 out, 11 and 20 in", M::CustomInterval, 1, {10, 11, 20, 21, 30, 1, 2}, 2},
            {"without position 2", M::CustomInterval, 1, {10, 11, 20, 21, 30, 1, 2}, 1, boxes({1, 3, 4, 5})},
            {"whole counts the back numbers", M::CustomInterval, 3, {10, 11, 20, 21, 30, 15, 16}, 4},
        },
        c);
    // With the ends swapped no number can be above 20 and at most 10, so the count is 0. The ends
    // are used as given and not put in order.
    c.customLow = 20;
    c.customHigh = 10;
    check({{"low above high", M::CustomInterval, 1, {10, 11, 20, 21, 30, 1, 2}, 0}}, c);
    // A half is rounded to the even neighbour, so 2.5 becomes 2 and 3.5 becomes 4. Text that is no
    // number and a number as large as 40000 both give 0.
    EXPECT_EQ(intervalEnd(QStringLiteral("2.5")), 2);
    EXPECT_EQ(intervalEnd(QStringLiteral("3.5")), 4);
    EXPECT_EQ(intervalEnd(QStringLiteral("abc")), 0);
    EXPECT_EQ(intervalEnd(QStringLiteral("40000")), 0);

    const Bet b{3, 12, 18, 25, 33, 1, 2};
    // In this mode the member counts the bet's numbers found in the list and ignores the interval,
    // whose ends are still swapped from above and would give 0. Spaces, plain commas and the two
    // wide separators all divide entries. A number listed twice counts once, and an empty list
    // gives 0.
    for (auto [list, expected] : {std::pair{"3 12 25", 3}, {"3,12,25", 3}, {"3，12、25", 3}, {" 3 3 ", 1}, {"", 0}}) {
        c.customList = QString::fromUtf8(list);
        // Every position counts, ticked or not.
        check({{list, M::CustomInterval, 1, b, expected, boxes({})}}, c, true);
    }
    // A position member returns the number itself. In the back zone only positions 1 and 2 are
    // moved to the sixth and seventh number; position 3 reads the third number of the bet, 18.
    check({
        {"position 1", M::Position1, 1, {3, 12, 18, 25, 33, 4, 9}, 3},
        {"position 5", M::Position5, 1, {3, 12, 18, 25, 33, 4, 9}, 33},
        {"back position 1 is fig6", M::Position1, 2, {3, 12, 18, 25, 33, 4, 9}, 4},
        {"back position 2 is fig7", M::Position2, 2, {3, 12, 18, 25, 33, 4, 9}, 9},
        {"back position 3 is fig3", M::Position3, 2, {3, 12, 18, 25, 33, 4, 9}, 18},
        {"whole position 4", M::Position4, 3, {3, 12, 18, 25, 33, 4, 9}, 25},
    });
}

// A member without a meaning in a zone must return no value at all, which a caller can tell apart
// from a computed 0. The same members are asked again in zone 1 to show that the zone and not the
// member is the reason.
TEST(ParamValues, NoComputationOutsideTheMembersZones) {
    const M none[] = {M::Count1To10, M::Count11To20,    M::Count21Up, M::AcValue, M::SmallSum,
                      M::BigSum,     M::CustomInterval, M::OddSum,    M::EvenSum};
    for (M m : none) {
        ParamValueSpec s;
        s.member = m;
        s.zone = 2;
        EXPECT_FALSE(paramValue(s, {1, 2, 3, 4, 5, 6, 7})) << int(m);
        s.zone = 1;
        EXPECT_TRUE(paramValue(s, {1, 2, 3, 4, 5, 6, 7})) << int(m);
    }
    // The first two positions have a value in the front and the back zone, but none for the whole
    // draw.
    for (M m : {M::Position1, M::Position2}) {
        ParamValueSpec s;
        s.member = m;
        s.zone = 3;
        EXPECT_FALSE(paramValue(s, {1, 2, 3, 4, 5, 6, 7}));
    }
    // Each true adds one to the total. The nine members refused above in zone 2 account for 27 - 9
    // = 18, and the two positions refused in zone 3 for 27 - 2 = 25. A new member, or a change to
    // the zones of an existing one, must be followed by a change to this sum.
    int computing = 0;
    for (int zone : {1, 2, 3})
        for (int i = 0; i < ParamMemberCount; ++i) computing += memberComputes(M(i), zone);
    EXPECT_EQ(computing, 27 + 18 + 25);
    // Zones outside 1 to 3 are answered with false, even for a member that computes in all three.
    EXPECT_FALSE(memberComputes(M::Sum, 0));
    EXPECT_FALSE(memberComputes(M::Sum, 4));
}

// The text is cut into entries before any is converted, so "34" is the one number 34 and not a 3
// and a 4. Blanks at the ends and a mixture of separators make no empty entries, and a minus sign
// is kept.
TEST(ParamValues, ListedNumbersAreWholeEntries) {
    EXPECT_EQ(listedNumbers(QStringLiteral(" 7 8 12 ")), (std::vector<int>{7, 8, 12}));
    EXPECT_EQ(listedNumbers(QStringLiteral("34")), (std::vector<int>{34}));
    EXPECT_EQ(listedNumbers(QStringLiteral("3,4 -2，5")), (std::vector<int>{3, 4, -2, 5}));
    // An entry that is no whole number is passed over (a filter refuses that list first).
    EXPECT_EQ(listedNumbers(QStringLiteral("7 03 3.0 8")), (std::vector<int>{7, 8}));
    // A list of blanks has no entries, which is an empty result and no failure.
    EXPECT_TRUE(listedNumbers(QStringLiteral("   ")).empty());
}

// Over every real draw, each member with every box ticked gives the value
// the history stores for the draw in the column its bounds come from,
// counting the draw against the one before it and the omissions before it.
TEST(ParamValues, EqualTheHistoryColumnsOfEveryRealDraw) {
    const auto& draws = testing_support::realTwoZoneHistory();
    // One running omission tally per zone. They start fresh and are moved on one draw at a time,
    // so the history has to be walked in its own order.
    ZoneTally front = ZoneTally::front(), back = ZoneTally::back(), whole = ZoneTally::whole();
    // All zeros stand for the draw before the first one. No ball is 0, so the history's repeat
    // count is 0 there, the same as the evaluator gives for an empty last draw.
    Whole7 prev{};
    int checked = 0;
    for (const auto& d : draws) {
        const Whole7& b = d.numbers;
        const Front5 f{b[0], b[1], b[2], b[3], b[4]};
        const Back2 a{b[5], b[6]};
        // The expected side: the history code computes its columns from this draw, the one before
        // it and the tallies as they stand. The numbers at the end are the sizes of the fields, 35
        // for the front and the whole draw and 12 for the back, which must agree with the context
        // below.
        const FrontParams fp = computeFront(f, {prev[0], prev[1], prev[2], prev[3], prev[4]}, front.omissionView(), 35);
        const BackParams bp = computeBack(a, {prev[5], prev[6]}, back.omissionView(), 12);
        const WholeParams wp = computeWhole(b, prev, whole.omissionView(), 35);
        ParamContext c;
        c.Bitnum = 35;
        c.BitnumHou = 12;
        // The count of draws done also tells whether there is a previous draw. On the first pass
        // the last draw stays empty, as it would be without history.
        if (checked) c.lastDraw.assign(prev.begin(), prev.end());
        // The tables are copied on every pass because the tallies change at the end of it. For the
        // back only the first 25 counters are taken, so a table of that length has to be enough
        // for zone 2.
        c.omission.assign(front.omission.begin(), front.omission.end());
        c.omissionHou.assign(back.omission.begin(), back.omission.begin() + 25);
        c.omissionQuan.assign(whole.omission.begin(), whole.omission.end());
        // The optional is read without a test, so the lists below may name only members that
        // compute in the zone they are asked for. The boxes keep the default of the spec, which
        // has to be all ticked for the comparison with the columns to hold.
        auto v = [&](M m, int zone) {
            ParamValueSpec s;
            s.member = m;
            s.zone = zone;
            s.ctx = c;
            return *paramValue(s, b);
        };
        // The history keeps the three interval counts in one stored value. It is split here so
        // that each count can be compared with its own member.
        const auto fq = storedIntervals(fp.Qnum);
        const auto wq = storedIntervals(wp.Qnum);
        // This table ties each member to the field the history keeps for it. The field names do
        // not show the pairing, so a new member needs its row here. Positions have no computed
        // column and are compared with the drawn number itself.
        const std::vector<std::pair<M, int>> frontCols{{M::Sum, fp.Znum},
                                                       {M::SumLastDigit, fp.Sumgwnum},
                                                       {M::ConsecutiveCount, fp.Lnum},
                                                       {M::EvenCount, fp.Onum},
                                                       {M::BigCount, fp.Mornum},
                                                       {M::BigLastDigitCount, fp.Bignum},
                                                       {M::Count1To10, fq[0]},
                                                       {M::Count11To20, fq[1]},
                                                       {M::Count21Up, fq[2]},
                                                       {M::Position1, b[0]},
                                                       {M::Position5, b[4]},
                                                       {M::MaxGap, fp.Mxzounum},
                                                       {M::FirstLastDiff, fp.Apzounum},
                                                       {M::RepeatCount, fp.Cnum},
                                                       {M::AcValue, fp.Fcodp},
                                                       {M::OmissionSpread, fp.intYljz},
                                                       {M::SmallSum, fp.XZnum},
                                                       {M::BigSum, fp.DZnum},
                                                       {M::OddSum, fp.Zjnum},
                                                       {M::EvenSum, fp.Zonum},
                                                       {M::LastDigitSum, fp.Zgnum},
                                                       {M::OmissionSum, fp.Zynum},
                                                       {M::SameLastDigitCount, fp.Modenum}};
        // ASSERT ends the test at the first difference, as one wrong formula would otherwise
        // report again for thousands of draws. The message gives the member and the draw to look
        // at.
        for (auto [m, col] : frontCols) ASSERT_EQ(v(m, 1), col) << "front member " << int(m) << " draw " << d.issue;
        // The back table has no interval counts, AC value or split sums, since those have no value
        // in zone 2 and the lambda would read an empty optional.
        const std::vector<std::pair<M, int>> backCols{{M::Sum, bp.Znum},
                                                      {M::SumLastDigit, bp.Sumgwnum},
                                                      {M::ConsecutiveCount, bp.Lnum},
                                                      {M::EvenCount, bp.Onum},
                                                      {M::BigCount, bp.Mornum},
                                                      {M::BigLastDigitCount, bp.Bignum},
                                                      {M::Position1, a[0]},
                                                      {M::Position2, a[1]},
                                                      {M::FirstLastDiff, bp.Apzounum},
                                                      {M::RepeatCount, bp.Cnum},
                                                      {M::OmissionSpread, bp.intYljz},
                                                      {M::LastDigitSum, bp.Zgnum},
                                                      {M::OmissionSum, bp.Zynum},
                                                      {M::SameLastDigitCount, bp.Modenum}};
        for (auto [m, col] : backCols) ASSERT_EQ(v(m, 2), col) << "back member " << int(m) << " draw " << d.issue;
        // For the whole draw the first-last column holds how many back numbers are also among the
        // front ones, so the same member is compared with a different kind of count than in the
        // front table.
        const std::vector<std::pair<M, int>> wholeCols{{M::Sum, wp.Znum},
                                                       {M::SumLastDigit, wp.Sumgwnum},
                                                       {M::ConsecutiveCount, wp.Lnum},
                                                       {M::EvenCount, wp.Onum},
                                                       {M::BigCount, wp.Mornum},
                                                       {M::BigLastDigitCount, wp.Bignum},
                                                       {M::Count1To10, wq[0]},
                                                       {M::Count11To20, wq[1]},
                                                       {M::Count21Up, wq[2]},
                                                       {M::FirstLastDiff, wp.Apzounum},
                                                       {M::RepeatCount, wp.Cnum},
                                                       {M::AcValue, wp.Fcodp},
                                                       {M::OmissionSpread, wp.intYljz},
                                                       {M::SmallSum, wp.XZnum},
                                                       {M::BigSum, wp.DZnum},
                                                       {M::OddSum, wp.Zjnum},
                                                       {M::EvenSum, wp.Zonum},
                                                       {M::LastDigitSum, wp.Zgnum},
                                                       {M::OmissionSum, wp.Zynum},
                                                       {M::SameLastDigitCount, wp.Modenum}};
        for (auto [m, col] : wholeCols) ASSERT_EQ(v(m, 3), col) << "whole member " << int(m) << " draw " << d.issue;
        // The tallies and the previous draw move on only after all comparisons. Counted earlier,
        // the draw would be measured against omissions that already include it, and would repeat
        // all its own numbers.
        front.countDraw(f);
        back.countDraw(a);
        whole.countDraw(b);
        prev = b;
        ++checked;
    }
    // An empty or shortened history would pass the loop without comparing much, so the count of
    // draws is checked as well.
    EXPECT_GT(checked, 2000);
}

TEST(ParamValues, ValuesSurviveTheirStoredForm) {
    // Loading looks a value source up by its kind, so the kinds have to be registered before the
    // load below.
    zonepick::lists::registerStoredKinds();
    ParamValueSpec s;
    s.member = M::OmissionSum;
    s.zone = 3;
    s.ticked = boxes({1, 3, 6});
    // Every number gets the omission 2 except the 5 with 9, so the expected sum shows which
    // numbers were read: positions 1, 3 and 6 hold 5, 9 and 5.
    s.ctx.omissionQuan.assign(37, 2);
    s.ctx.omissionQuan[5] = 9;
    // The last draw and the custom list play no part in an omission sum. They give the saved form
    // more fields of varying length to carry.
    s.ctx.lastDraw = {1, 2, 3, 4, 5, 6, 7};
    s.ctx.customList = QStringLiteral("1 2");
    const ParamValues values(s, false);
    const auto back = betlist::loadValueSource(values.kind(), values.save());
    // The loaded source is used through a pointer below, so the test has to stop here if the load
    // returned nothing.
    ASSERT_TRUE(back);
    const betlist::Packed bet = betlist::pack(std::vector<int>{5, 6, 9, 10, 11, 5, 8});
    EXPECT_EQ(values.value(bet), 9 + 2 + 9);  // 05, 09 and the back 05
    EXPECT_EQ(back->value(bet), values.value(bet));
    // Saved data cut to its first 20 units must be refused as a whole; a source with half its
    // fields would give wrong values without notice.
    EXPECT_FALSE(betlist::loadValueSource(values.kind(), values.save().left(20)));
    // A position in the range modes leaves the parity of its number.
    ParamValueSpec p;
    p.member = M::Position3;
    // The third number of the bet is 9, which is odd, so the value is 1 and not 9.
    EXPECT_EQ(ParamValues(p, true).value(bet), 1);
}

// The word kernel of the filters gives every bet the evaluator's own value:
// every member, zone and a spread of position boxes, on bets of the game and
// on bets of any byte (numbers out of range, repeated, unsorted), in words of
// 64 and in a short tail.
TEST(ParamValues, WordKernelEqualsTheEvaluator) {
    const ParamContext c = zonepick_test::mixedContext();
    std::vector<betlist::Packed> bets;
    // A fixed seed makes every run test the same bets, so a failure can be repeated. The generator
    // works by shifts and XOR and would stay at zero for ever if it started there.
    std::uint64_t r = 0x9E3779B97F4A7C15ULL;
    auto next = [&r] {
        r ^= r << 13, r ^= r >> 7, r ^= r << 17;
        return r;
    };
    // This makes 549 bets: eight full words of 64 and a tail of 37.
    for (int i = 0; i < 64 * 8 + 37; ++i) {
        std::vector<int> b(7);
        // Bets at odd indexes take any byte from 0 to 255 in each place. Bets at even indexes stay
        // within the game's ranges, 1 to 35 for the first five and 1 to 12 for the last two, but
        // are neither sorted nor free of repeats.
        for (int k = 0; k < 7; ++k) b[size_t(k)] = i % 2 ? int(next() % 256) : 1 + int(next() % (k < 5 ? 35 : 12));
        bets.push_back(betlist::pack(b));
    }
    const std::vector<std::array<bool, 8>> tickings = {kAll, boxes({}), boxes({1, 3, 5, 7}), boxes({2, 4, 6}),
                                                       boxes({5})};
    int compared = 0;
    for (int zone : {1, 2, 3})
        for (int m = 0; m < ParamMemberCount; ++m)
            for (const auto& ticked : tickings)
                for (bool mostProbable : {false, true}) {
                    ParamValueSpec s;
                    s.member = M(m);
                    s.zone = zone;
                    s.ticked = ticked;
                    s.mostProbable = mostProbable;
                    s.ctx = c;
                    auto eval = std::make_shared<const ParamEvaluator>(s);
                    // Pairs of member and zone without a value are passed over, as there is
                    // nothing to compare the kernel with.
                    if (!eval->computes()) continue;
                    const ParamChunkValues words(eval);
                    std::vector<int> got(bets.size());
                    // The kernel takes at most 64 bets a call, so the last call gets the remaining
                    // 549 - 512 = 37. Input and output move on by the same offset, which keeps
                    // got[i] beside bets[i].
                    for (std::size_t w = 0; w < bets.size(); w += 64)
                        words(bets.data() + w, std::uint32_t(std::min<std::size_t>(64, bets.size() - w)),
                              got.data() + w);
                    for (std::size_t i = 0; i < bets.size(); ++i)
                        ASSERT_EQ(got[i], eval->value(bets[i]))
                            << "member " << m << " zone " << zone << " most probable " << mostProbable << " bet " << i;
                    ++compared;
                }
    // Counts the combinations that really ran. Without it the test would pass even if every
    // evaluator declined to compute.
    EXPECT_GT(compared, 200);
}

}  // namespace
