// The six-number list's generation and filters as plain code, on small lists
// whose answers are known, and the history filter against a count made by
// comparing every bet with every draw.

#include "common/betlist/generate.h"
#include "tests/support/fixtures.h"
#include "tests/support/real_history.h"
#include "tests/support/shown_prompts.h"
#include "tests/zonepick/lists/six_support.h"
#include "zonepick/lists/paramtable.h"
#include "zonepick/lists/sixnumber.h"
#include "zonepick/listwindows/sixprompts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>

using namespace zonepick::lists::six;
using namespace zonepick::listwindows::six;
using zonepick_test::bankerDragRows;
using zonepick_test::historyHit;

namespace {

// The member's value of one bet, as the filter runs and the value column read it.
int sixValue(SixParam m, const SixBet& bet, const SixContext& ctx) { return SixEvaluator(m, ctx).value(pack(bet)); }

std::shared_ptr<betlist::BetList> listOf(const std::vector<SixBet>& bets) {
    std::vector<betlist::Packed> p;
    for (const SixBet& b : bets) p.push_back(pack(b));
    return betlist::BetList::fromBets(ListName, shape(), p, false);
}

// Every six-number set of the numbers given.
std::vector<SixBet> subsets(const std::vector<int>& numbers) {
    return bankerDragRows(numbers, int(numbers.size()), {});
}

std::vector<SixBet> remainingBets(const betlist::BetList& l) {
    std::vector<SixBet> out;
    l.forEachRemaining([&](long long, betlist::Packed b) {
        out.push_back(unpack(b));
        return true;
    });
    return out;
}

std::vector<bool> excludedFlags(const betlist::BetList& l) {
    std::vector<bool> out;
    for (long long i = 1; i <= l.size(); ++i) out.push_back(l.excluded(i));
    return out;
}

// Excludes the bets for which f holds, as an earlier filter would.
template <typename F>
void excludeWhere(betlist::BetList& l, F f) {
    betlist::Rule rule;
    rule.decide = betlist::perBet([f](betlist::Packed b) { return f(unpack(b)) ? 1 : 0; });
    rule.outcome = [](std::uint32_t) { return betlist::Outcome{1, betlist::ReasonOp::Keep}; };
    rule.text = [](std::uint32_t) { return QString(); };
    ASSERT_TRUE(l.run(rule, {}).ok());
}

bool holds(const SixBet& b, int n) { return std::find(b.begin(), b.end(), n) != b.end(); }

}  // namespace

// ------------------------------------------------------------- generation

TEST(SixGeneration, SubsetsAndBankerDragRowsComeInDesignOrder) {
    const auto seven = bankerDragRows({2, 4, 6, 8, 10, 12, 14}, 7, {});
    ASSERT_EQ(seven.size(), 7u);
    EXPECT_EQ(seven.front(), (SixBet{2, 4, 6, 8, 10, 12}));
    EXPECT_EQ(seven.back(), (SixBet{4, 6, 8, 10, 12, 14}));
    EXPECT_EQ(costText(7, true), QStringLiteral("84圆"));
    EXPECT_EQ(costText(10, false), QStringLiteral("120元"));

    // Bankers marked 9 then 3, drags 1 5 7 11 12.
    const auto bd = bankerDragRows({1, 5, 7, 11, 12}, 5, {9, 3});
    const std::vector<SixBet> want = {
        {1, 3, 5, 7, 9, 11}, {1, 3, 5, 7, 9, 12}, {1, 3, 5, 9, 11, 12}, {1, 3, 7, 9, 11, 12}, {3, 5, 7, 9, 11, 12}};
    EXPECT_EQ(bd, want);

    // A banker below every drag is fig1, above every drag fig6.
    for (const SixBet& b : bankerDragRows({5, 6, 7, 8, 9, 10}, 6, {1})) EXPECT_EQ(b[0], 1);
    for (const SixBet& b : bankerDragRows({5, 6, 7, 8, 9, 10}, 6, {30})) EXPECT_EQ(b[5], 30);
    const auto five = bankerDragRows({2, 20, 33}, 3, {7, 1, 15, 30, 9});
    ASSERT_EQ(five.size(), 3u);
    EXPECT_EQ(five[1], (SixBet{1, 7, 9, 15, 20, 30}));
    EXPECT_TRUE(bankerDragRows({1, 2, 3, 4, 5, 6, 7}, 7, {8, 9, 10, 11, 12, 13}).empty());
    EXPECT_TRUE(bankerDragRows({1, 2, 3, 4, 5}, 5, {}).empty());
    EXPECT_EQ(bankerDragRows({1, 2, 3, 4, 5, 6}, 6, {}).size(), 1u);
    // P limits the numbers taken.
    EXPECT_EQ(bankerDragRows({1, 2, 3, 4, 5, 6, 7, 8}, 6, {}).size(), 1u);

    // The source the window builds from yields the same bets, counted.
    std::vector<int> all;
    for (int n = 1; n <= 12; ++n) all.push_back(n);
    const betlist::Source src = bankerDragSource(all, 12, {});
    EXPECT_EQ(src.total, 924);
    const auto built = betlist::build(ListName, shape(), src, nullptr, {}, false);
    ASSERT_TRUE(built.ok());
    const auto rows = bankerDragRows(all, 12, {});
    ASSERT_EQ(built.list->size(), 924);
    for (long long i = 1; i <= 924; ++i) ASSERT_EQ(unpack(built.list->bet(i)), rows[size_t(i - 1)]) << i;
    std::set<SixBet> distinct(rows.begin(), rows.end());
    EXPECT_EQ(distinct.size(), rows.size());
    EXPECT_EQ(bankerDragCount(36, 0), 1947792);
    EXPECT_EQ(bankerDragCount(10, 6), 0);
}

// ------------------------------------------------------ parameter values

TEST(SixParamValues, KnownBets) {
    SixContext ctx;
    ctx.lastDraw = {1, 11, 21, 30, 35};
    const struct {
        SixBet bet;
        SixParam m;
        int value;
    } cases[] = {
        {{1, 2, 3, 10, 11, 30}, SixParam::ConsecutiveCount, 3},
        {{1, 2, 11, 20, 31, 35}, SixParam::RepeatCount, 3},
        {{2, 3, 12, 13, 22, 31}, SixParam::RepeatCount, 0},
        {{1, 2, 3, 4, 5, 36}, SixParam::AcValue, 4},
        {{1, 2, 3, 4, 5, 36}, SixParam::MaxGap, 31},
        {{1, 2, 3, 4, 5, 36}, SixParam::FirstLastDiff, 35},
        {{1, 2, 3, 4, 5, 36}, SixParam::Sum, 51},
        {{1, 2, 3, 4, 5, 36}, SixParam::SumLastDigit, 1},
        {{3, 7, 11, 15, 19, 23}, SixParam::AcValue, 0},
        {{1, 2, 3, 4, 5, 6}, SixParam::AcValue, 0},
        {{1, 2, 5, 11, 13, 18}, SixParam::AcValue, 10},
        {{5, 10, 15, 20, 25, 35}, SixParam::EvenCount, 2},
        {{5, 10, 15, 20, 25, 35}, SixParam::BigLastDigitCount, 4},
        {{5, 10, 15, 20, 25, 35}, SixParam::Count1To10, 2},
        {{5, 10, 15, 20, 25, 35}, SixParam::Count11To20, 2},
        {{5, 10, 15, 20, 25, 35}, SixParam::Count21Up, 2},
        {{5, 10, 15, 20, 25, 35}, SixParam::BigCount, 3},
        {{5, 10, 15, 20, 25, 35}, SixParam::Position3, 15},
        {{5, 10, 15, 20, 25, 35}, SixParam::Position6, 35},
    };
    for (const auto& c : cases)
        EXPECT_EQ(sixValue(c.m, c.bet, ctx), c.value) << sixParam(c.m).routine << " " << c.bet[0];

    // Big numbers lie above half the front range as a real number.
    const struct { int Bitnum, smallest; } big[] = {{35, 18}, {36, 19}, {28, 15}};
    for (const auto& b : big) {
        SixContext c;
        c.Bitnum = b.Bitnum;
        EXPECT_EQ(sixValue(SixParam::BigCount, {1, 2, 3, 4, b.smallest - 1, b.smallest}, c), 1) << b.Bitnum;
    }
    // Without history nothing repeats.
    EXPECT_EQ(sixValue(SixParam::RepeatCount, {1, 2, 3, 4, 5, 6}, SixContext{}), 0);
}

// The complexity as the row walk counts it: each difference that repeats an
// earlier one takes one off ten.
TEST(SixParamValues, ComplexityMatchesThePairWalk) {
    std::mt19937 rng(7);
    std::vector<int> pool;
    for (int n = 1; n <= 36; ++n) pool.push_back(n);
    for (int t = 0; t < 3000; ++t) {
        std::shuffle(pool.begin(), pool.end(), rng);
        SixBet b{};
        std::copy(pool.begin(), pool.begin() + 6, b.begin());
        std::sort(b.begin(), b.end());
        int diff[16] = {};
        int n = 0;
        for (int i = 2; i <= 6; ++i)
            for (int j = 1; j < i; ++j) diff[++n] = b[size_t(i - 1)] - b[size_t(j - 1)];
        int result = n - 5;
        for (int k = 2; k <= n; ++k) {
            bool flag = false;
            for (int m = 1; m < k; ++m)
                if (diff[k] == diff[m] && !flag) {
                    --result;
                    flag = true;
                }
        }
        ASSERT_EQ(sixValue(SixParam::AcValue, b, {}), result);
    }
}

// ------------------------------------------------------ parameter filters

// The bound boxes read leniently: blanks skipped, reading stops at the
// first character that cannot go on, no number reads 0.
TEST(SixParamFilters, BoundsReadLeniently) {
    const struct {
        const char* text;
        double v;
    } cases[] = {{"12", 12}, {"1 2", 12}, {"3.5x", 3.5}, {"", 0}, {"x1", 0}, {" 07", 7}};
    for (const auto& c : cases) EXPECT_EQ(zonepick::lists::boxNumber(QString::fromUtf8(c.text)), c.v) << c.text;
}

TEST(SixParamFilters, BoundsKeepAndExclude) {
    const auto bets = subsets({1, 2, 3, 4, 5, 6, 7, 8, 9, 10});  // 210 bets
    const struct {
        double lo, hi;
        bool keep;
    } cases[] = {{0, 9, true},   {0, 9, false}, {4, 2, true},  {4, 2, false},
                 {1.5, 3, true}, {3, 3, true},  {3, 3, false}, {2, 4, false}};
    for (const auto& c : cases) {
        auto l = listOf(bets);
        SixFilterSpec asked;
        asked.member = SixParam::EvenCount;
        asked.low = c.lo;
        asked.high = c.hi;
        asked.keep = c.keep;
        ASSERT_TRUE(runSixParamFilter(*l, asked).ok());
        for (long long i = 1; i <= l->size(); ++i) {
            const int v = sixValue(SixParam::EvenCount, unpack(l->bet(i)), {});
            const bool in = v >= c.lo && v <= c.hi;
            EXPECT_EQ(l->excluded(i), c.keep ? !in : in) << c.lo << ".." << c.hi << " keep " << c.keep << " v " << v;
            EXPECT_EQ(l->value(i), v);
        }
    }
}

TEST(SixParamFilters, RemovedBetsStayRemovedAndPositionsKeepTheValues) {
    auto l = listOf(subsets({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    excludeWhere(*l, [](const SixBet& b) { return b[0] == 1; });
    const auto before = excludedFlags(*l);
    SixFilterSpec sum;
    sum.member = SixParam::Sum;
    sum.low = 0;
    sum.high = 999;
    ASSERT_TRUE(runSixParamFilter(*l, sum).ok());
    EXPECT_EQ(excludedFlags(*l), before);  // nothing comes back
    // The value is recomputed for removed bets as well.
    EXPECT_EQ(l->value(1), 21);
    EXPECT_TRUE(l->excluded(1));

    SixFilterSpec pos;
    pos.member = SixParam::Position6;
    pos.low = 10;
    pos.high = 10;
    ASSERT_TRUE(runSixParamFilter(*l, pos).ok());
    EXPECT_EQ(l->value(1), 21);  // still the sum
    for (const SixBet& b : remainingBets(*l)) {
        EXPECT_EQ(b[5], 10);
        EXPECT_NE(b[0], 1);
    }
    // Undo copy: the flags from before the position filter.
    for (long long i = 1; i <= l->size(); ++i) EXPECT_EQ(l->flag(betlist::Flag::UndoCopy, i), before[size_t(i - 1)]);
}

TEST(SixParamFilters, PositionBoundsWithAFraction) {
    auto l = listOf(bankerDragRows({15, 18, 21, 24, 27, 30, 33}, 7, {}));
    SixFilterSpec asked;
    asked.member = SixParam::Position3;
    asked.low = 20.5;
    asked.high = 30;
    ASSERT_TRUE(runSixParamFilter(*l, asked).ok());
    const auto left = remainingBets(*l);
    EXPECT_FALSE(left.empty());
    for (const SixBet& b : left) EXPECT_TRUE(b[2] >= 21 && b[2] <= 30);
    int want = 0;
    for (const SixBet& b : bankerDragRows({15, 18, 21, 24, 27, 30, 33}, 7, {})) want += b[2] >= 21 && b[2] <= 30;
    EXPECT_EQ(l->remaining(), want);
}

// ------------------------------------------------------------- flag algebra

TEST(SixFlagCommands, UndoResetAndInversions) {
    auto l = listOf(subsets({1, 2, 3, 4, 5, 6, 7, 8}));  // 28 bets
    const auto none = excludedFlags(*l);
    excludeWhere(*l, [](const SixBet& b) { return b[0] == 1; });  // an earlier filter
    const auto afterFirst = excludedFlags(*l);
    SixFilterSpec f;
    f.member = SixParam::Position6;
    f.low = 8;
    f.high = 8;
    ASSERT_TRUE(runSixParamFilter(*l, f).ok());  // keeps the bets ending in 8
    const auto afterFilter = excludedFlags(*l);

    // Reset, then undo: the state before the last filter.
    ASSERT_TRUE(l->resetAll().ok());
    EXPECT_EQ(excludedFlags(*l), none);
    ASSERT_TRUE(l->restoreUndoCopy().ok());
    EXPECT_EQ(excludedFlags(*l), afterFirst);
    // A second undo changes nothing more.
    ASSERT_TRUE(l->restoreUndoCopy().ok());
    EXPECT_EQ(excludedFlags(*l), afterFirst);

    // Invert all twice gives the start; invert all then undo too.
    ASSERT_TRUE(runSixParamFilter(*l, f).ok());
    ASSERT_TRUE(l->invertAll(QString()).ok());
    for (size_t i = 0; i < afterFilter.size(); ++i) EXPECT_NE(l->excluded(long(i + 1)), afterFilter[i]);
    ASSERT_TRUE(l->restoreUndoCopy().ok());
    EXPECT_EQ(excludedFlags(*l), afterFilter);
    ASSERT_TRUE(l->invertAll(QString()).ok());
    ASSERT_TRUE(l->invertAll(QString()).ok());
    EXPECT_EQ(excludedFlags(*l), afterFilter);

    // A filter then invert last: earlier removals stay, of the others exactly
    // the bets the filter kept go.
    ASSERT_TRUE(l->resetAll().ok());
    excludeWhere(*l, [](const SixBet& b) { return b[0] == 1; });
    ASSERT_TRUE(runSixParamFilter(*l, f).ok());
    ASSERT_TRUE(l->invertLast(QString()).ok());
    for (long long i = 1; i <= l->size(); ++i) {
        const SixBet b = unpack(l->bet(i));
        const bool earlier = b[0] == 1;
        EXPECT_EQ(l->excluded(i), earlier || b[5] == 8) << i;
    }
    // and an undo reverses the inversion
    ASSERT_TRUE(l->restoreUndoCopy().ok());
    for (long long i = 1; i <= l->size(); ++i) {
        const SixBet b = unpack(l->bet(i));
        EXPECT_EQ(l->excluded(i), b[0] == 1 || b[5] != 8) << i;
    }
}

// ------------------------------------------------------------ integrated

TEST(SixIntegrated, TheFourCombinationsOverTheRemainingBets) {
    const auto bets = subsets({1, 2, 3, 4, 5, 6, 7, 8, 9});  // 84 bets
    SixIntegratedSpec base;
    base.ticked[size_t(SixParam::Sum)] = true;
    base.low[size_t(SixParam::Sum)] = 25;
    base.high[size_t(SixParam::Sum)] = 30;
    base.ticked[size_t(SixParam::Position6)] = true;
    base.low[size_t(SixParam::Position6)] = 9;
    base.high[size_t(SixParam::Position6)] = 9;
    const struct {
        bool keep, both;
        int ticked;  // 0 none, 1 Sum only, 2 both
    } cases[] = {{true, true, 2},   {true, false, 2}, {false, true, 2}, {false, false, 2}, {true, true, 0},
                 {false, false, 0}, {true, false, 0}, {false, true, 0}, {true, false, 1},  {false, true, 1}};
    for (const auto& c : cases) {
        SixIntegratedSpec asked = base;
        asked.keepOption = c.keep;
        asked.andOption = c.both;
        if (c.ticked < 2) asked.ticked[size_t(SixParam::Position6)] = false;
        if (c.ticked < 1) asked.ticked[size_t(SixParam::Sum)] = false;
        auto l = listOf(bets);
        excludeWhere(*l, [](const SixBet& b) { return b[0] == 2; });
        const auto before = excludedFlags(*l);
        ASSERT_TRUE(runSixIntegrated(*l, asked).ok());
        for (long long i = 1; i <= l->size(); ++i) {
            const SixBet b = unpack(l->bet(i));
            const int sum = b[0] + b[1] + b[2] + b[3] + b[4] + b[5];
            const bool inSum = sum >= 25 && sum <= 30, inPos = b[5] == 9;
            bool all = true, any = false;
            if (c.ticked >= 1) {
                all = all && inSum;
                any = any || inSum;
            }
            if (c.ticked >= 2) {
                all = all && inPos;
                any = any || inPos;
            }
            const bool match = c.both ? all : any;
            const bool remains = !before[size_t(i - 1)] && (c.keep ? match : !match);
            EXPECT_EQ(!l->excluded(i), remains) << "keep " << c.keep << " and " << c.both << " ticked " << c.ticked;
            EXPECT_EQ(l->flag(betlist::Flag::UndoCopy, i), before[size_t(i - 1)]);
        }
        // A single box with keep+OR is the single filter in keep mode;
        // exclude+AND is it in exclude mode.
        if (c.ticked == 1) {
            auto single = listOf(bets);
            excludeWhere(*single, [](const SixBet& b) { return b[0] == 2; });
            SixFilterSpec f;
            f.member = SixParam::Sum;
            f.low = 25;
            f.high = 30;
            f.keep = c.keep;
            ASSERT_TRUE(runSixParamFilter(*single, f).ok());
            EXPECT_EQ(excludedFlags(*single), excludedFlags(*l));
        }
        // Undo brings back the state before the step.
        ASSERT_TRUE(l->restoreUndoCopy().ok());
        EXPECT_EQ(excludedFlags(*l), before);
    }
}

// ---------------------------------------------------------- number filter

TEST(SixNumberFilter, ModesAndRepeats) {
    const auto bets = subsets({1, 3, 5, 8, 17, 20, 33});  // 7 bets
    auto count = [&](NumberMode mode, std::vector<int> numbers) {
        auto l = listOf(bets);
        EXPECT_TRUE(runSixNumberFilter(*l, mode, numbers).ok());
        return remainingBets(*l);
    };
    // One number: conflict removes the bets holding it, keep those without
    // it, companion nothing.
    for (const SixBet& b : count(NumberMode::Conflict, {17})) EXPECT_FALSE(holds(b, 17));
    for (const SixBet& b : count(NumberMode::Keep, {17})) EXPECT_TRUE(holds(b, 17));
    EXPECT_EQ(count(NumberMode::Conflict, {17}).size(), 1u);
    EXPECT_EQ(count(NumberMode::Keep, {17}).size(), 6u);
    EXPECT_EQ(count(NumberMode::Companion, {17}).size(), 7u);
    // 3 and 17 as companions: the bets holding exactly one go.
    for (const SixBet& b : count(NumberMode::Companion, {3, 17})) EXPECT_EQ(holds(b, 3), holds(b, 17));
    EXPECT_EQ(count(NumberMode::Companion, {3, 17}).size(), 5u);  // both: 5, neither: 0
    // A number given twice is never held twice.
    EXPECT_EQ(count(NumberMode::Conflict, {5, 5}).size(), 7u);
    EXPECT_EQ(count(NumberMode::Keep, {5, 5}).size(), 0u);
    EXPECT_EQ(count(NumberMode::Companion, {5, 5}).size(), 1u);  // the bet without 5
    // Keep asks for every number given.
    {
        auto l = listOf(std::vector<SixBet>{SixBet{1, 2, 3, 4, 5, 11}});
        EXPECT_TRUE(runSixNumberFilter(*l, NumberMode::Keep, {1, 10}).ok());
        EXPECT_TRUE(l->excluded(1));
    }
}

// ----------------------------------------------------------- group filters

TEST(SixGroupFilters, KeepAndConflictGroups) {
    const SixBet a{5, 8, 17, 20, 30, 33}, b{5, 8, 12, 20, 30, 33}, c{1, 2, 3, 4, 6, 7};
    const std::vector<SixBet> bets{a, b, c};
    auto run = [&](bool keep, std::vector<int> numbers, int k) {
        auto l = listOf(bets);
        EXPECT_TRUE(runSixGroupFilter(*l, keep, numbers, k).ok());
        std::vector<bool> left;
        for (long long i = 1; i <= 3; ++i) left.push_back(!l->excluded(i));
        return left;
    };
    using V = std::vector<bool>;
    EXPECT_EQ(run(true, {5, 17, 23}, 2), (V{true, false, false}));
    EXPECT_EQ(run(false, {5, 17, 23}, 2), (V{false, true, true}));
    // k = 1: any of the numbers
    EXPECT_EQ(run(true, {5, 17, 23}, 1), (V{true, true, false}));
    EXPECT_EQ(run(false, {5, 17, 23}, 1), (V{false, false, true}));
    // k = n: all of them
    EXPECT_EQ(run(true, {5, 17, 33}, 3), (V{true, false, false}));
    EXPECT_EQ(run(false, {5, 17, 33}, 3), (V{false, true, true}));
    // seven numbers in groups of seven: no bet holds one
    EXPECT_EQ(run(true, {5, 8, 17, 20, 30, 33, 1}, 7), (V{false, false, false}));
    EXPECT_EQ(run(false, {5, 8, 17, 20, 30, 33, 1}, 7), (V{true, true, true}));
    // a repeat: the group 5,5 matches nothing, 5,17 as usual
    EXPECT_EQ(run(true, {5, 5, 17}, 2), (V{true, false, false}));

    // Keep never brings back a removed bet; undo restores.
    auto l = listOf(bets);
    excludeWhere(*l, [&](const SixBet& x) { return x == a; });
    ASSERT_TRUE(runSixGroupFilter(*l, true, {5}, 1).ok());
    EXPECT_TRUE(l->excluded(1));
    EXPECT_FALSE(l->excluded(2));
    EXPECT_TRUE(l->excluded(3));
    ASSERT_TRUE(l->restoreUndoCopy().ok());
    EXPECT_EQ(excludedFlags(*l), (V{true, false, false}));
}

// ---------------------------------------------------------- history filters

TEST(SixHistoryFilters, LevelsOnOneDraw) {
    const SixBet three{1, 2, 3, 10, 20, 30}, all{1, 2, 3, 4, 5, 36}, apart{10, 11, 12, 13, 14, 15};
    const std::vector<std::array<int, 5>> draws{{1, 2, 3, 4, 5}};
    for (int k : {5, 4, 3}) {
        auto l = listOf({three, all, apart});
        ASSERT_TRUE(runSixHistoryFilter(*l, k, draws).ok());
        EXPECT_EQ(l->excluded(1), k == 3) << k;
        EXPECT_TRUE(l->excluded(2)) << k;
        EXPECT_FALSE(l->excluded(3)) << k;
    }
    // Whole numbers only: 01 is not in 10 11; a draw out of order matches
    // by its numbers.
    auto l = listOf({{10, 11, 12, 20, 21, 22}, {3, 8, 15, 20, 30, 33}});
    ASSERT_TRUE(runSixHistoryFilter(*l, 3, {{1, 2, 0, 0, 0}, {15, 3, 8, 40, 41}}).ok());
    EXPECT_FALSE(l->excluded(1));
    EXPECT_TRUE(l->excluded(2));
    // No history removes nothing but still takes the undo copy.
    auto e = listOf({three});
    excludeWhere(*e, [](const SixBet&) { return false; });
    ASSERT_TRUE(runSixHistoryFilter(*e, 3, {}).ok());
    EXPECT_EQ(e->remaining(), 1);
}

// Level 5 searches every draw for 0 and for anything from the stored count
// up; one draw less than all is one draw less (not all of them).
TEST(SixHistoryFilters, DrawsSearched) {
    const struct {
        int k;
        double N;
        int drawCount, want;
    } cases[] = {
        {5, 0, 100, 100},   {4, 0, 100, 0},     {3, 0, 100, 0},   {5, 99, 100, 99},
        {5, 99.5, 100, 99}, {5, 100, 100, 100}, {5, 98, 100, 98}, {4, 99, 100, 99},
        {3, 2.7, 100, 2},   {4, 2.7, 100, 2},   {5, 2.7, 100, 2}, {5, 0.5, 100, 0},
        {4, 500, 100, 100}, {5, 500, 100, 100}, {3, 5, 0, 0},     {5, 5, 0, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(historyDrawsSearched(c.k, c.N, c.drawCount), c.want) << c.k << " " << c.N;
}

// Over a sample of the list of 16 numbers and the real history, the filter
// removes exactly the bets a bet-by-draw comparison finds.
TEST(SixHistoryFilters, MatchesAComparisonWithEveryDraw) {
    const auto& real = testing_support::realTwoZoneHistory();
    ASSERT_GT(real.size(), 500u);
    std::vector<std::array<int, 5>> latestFirst;
    for (auto it = real.rbegin(); it != real.rend(); ++it)
        latestFirst.push_back({it->numbers[0], it->numbers[1], it->numbers[2], it->numbers[3], it->numbers[4]});
    std::vector<int> numbers;
    for (int n = 3; n <= 33; n += 2) numbers.push_back(n);  // 16 numbers, 8008 bets
    const auto bets = subsets(numbers);
    for (int k : {5, 4, 3}) {
        for (int D : {1, 30, int(latestFirst.size())}) {
            const std::vector<std::array<int, 5>> draws(latestFirst.begin(), latestFirst.begin() + D);
            auto l = listOf(bets);
            ASSERT_TRUE(runSixHistoryFilter(*l, k, draws).ok());
            long long want = 0;
            for (long long i = 1; i <= l->size(); i += 1) {
                const bool hit = historyHit(k, draws, bets[size_t(i - 1)]);
                want += hit;
                if (i % 7 == 0) {
                    ASSERT_EQ(l->excluded(i), hit) << k << " " << D << " " << i;
                }
            }
            EXPECT_EQ(l->size() - l->remaining(), want) << k << " " << D;
        }
    }
}

// ---------------------------------------------------------------- answers

class SixPrompts : public testing_support::AppFixture {};

TEST_F(SixPrompts, CountAndNumbers) {
    // 0 and 7 are refused, 2.5 counts two, letters are no number.
    prompts.expectInput(QStringLiteral("0"), QStringLiteral("1~6"))
        .expectMessage(plat::mb::OK, QStringLiteral("请输入1~6之间的数字"))
        .expectInput(QStringLiteral("7"))
        .expectMessage(plat::mb::OK, QStringLiteral("请输入1~6之间的数字"))
        .expectInput(QStringLiteral("x"))
        .expectMessage(plat::mb::OK, QStringLiteral("请输入数字"))
        .expectInput(QStringLiteral("2.5"));
    EXPECT_EQ(askNumberCount(), 2);
    prompts.expectInput(std::nullopt);
    EXPECT_EQ(askNumberCount(), std::nullopt);

    // Out of range asks again (OK), a repeat is refused, halves go to even.
    prompts.expectInput(QStringLiteral("36"), QStringLiteral("请输入第1个相克数"))
        .expectMessage(plat::mb::OK, QStringLiteral("请输入1~35之间的数字"))
        .expectInput(QStringLiteral("4.5"))
        .expectInput(QStringLiteral("4"), QStringLiteral("请输入第2个相克数"))
        .expectMessage(plat::mb::OK, QStringLiteral("04"))
        .expectInput(QStringLiteral("17"));
    EXPECT_EQ(askNumbers(2, 35), (std::vector<int>{4, 17}));
    // Cancel on the refusal, Cancel at a number, and 0 all leave.
    prompts.expectInput(QStringLiteral("99")).expectMessage(plat::mb::Cancel, QStringLiteral("请输入1~35"));
    EXPECT_EQ(askNumbers(2, 35), std::nullopt);
    prompts.expectInput(QStringLiteral("3")).expectInput(std::nullopt);
    EXPECT_EQ(askNumbers(2, 35), std::nullopt);
    prompts.expectInput(QStringLiteral("3")).expectInput(QStringLiteral("0"));
    EXPECT_EQ(askNumbers(2, 35), std::nullopt);
}

TEST_F(SixPrompts, GroupsAndHistory) {
    prompts.expectInput(QStringLiteral("10"))
        .expectMessage(plat::mb::OK, QStringLiteral("请输入1~9之间的数字"))
        .expectInput(QStringLiteral("3"));
    EXPECT_EQ(askGroupTotal(), 3);
    // The group size can be left; a fraction or 0 is refused.
    prompts.expectInput(QStringLiteral("0"), QStringLiteral("1~3之间"))
        .expectMessage(plat::mb::OK, QStringLiteral("请输入1~3之间的数字"))
        .expectInput(QStringLiteral("1.5"))
        .expectMessage(plat::mb::OK, QStringLiteral("请输入1~3之间的数字"))
        .expectInput(QStringLiteral("2"));
    EXPECT_EQ(askGroupSize(3), 2);
    prompts.expectInput(std::nullopt);
    EXPECT_EQ(askGroupSize(3), std::nullopt);

    prompts.expectInput(QStringLiteral("abc"), QStringLiteral("花费的时间"))
        .expectMessage(plat::mb::OK, QStringLiteral("请输入数字"))
        .expectInput(QStringLiteral("-1"))
        .expectMessage(plat::mb::OK, QStringLiteral("请输入一个正数"))
        .expectInput(QStringLiteral("-0"));
    EXPECT_EQ(askHistoryDraws(3, 100), 0.0);
    prompts.expectInput(QStringLiteral(""));
    EXPECT_EQ(askHistoryDraws(5, 100), std::nullopt);
    ASSERT_FALSE(prompts.shown().empty());
    EXPECT_EQ(testing_support::lastShown(prompts).def, QStringLiteral("100"));
    EXPECT_FALSE(testing_support::lastShown(prompts).text.contains(QStringLiteral("花费的时间")));
}
