// The digit integrated filter as plain code: the four modes on a two-member
// fixture with a bet removed before, no tick and one tick, greyed ticks, the
// undo, and every member at once against a plain per-member count over a
// whole digit space (the verdict table) and a sample list (bet by bet).
#include "digitpick/filters/integrated.h"
#include "digitpick/lists/digitlist.h"

#include <gtest/gtest.h>

#include <random>

using namespace digitpick;
using namespace digitpick::history;
using namespace digitpick::state;
using namespace digitpick::filters;
using namespace digitpick::state;

namespace {

using M = DigitParam;

betlist::Packed bet(const char* s) {
    std::vector<int> v;
    for (const char* c = s; *c; ++c) v.push_back(*c - '0');
    return betlist::pack(v);
}

std::shared_ptr<betlist::BetList> listOf(const std::vector<const char*>& bets) {
    std::vector<betlist::Packed> packed;
    for (const char* b : bets) packed.push_back(bet(b));
    return betlist::BetList::fromBets(QStringLiteral("zuhe"), betlist::Shape::digits(int(std::strlen(bets[0]))), packed,
                                      false);
}

std::shared_ptr<betlist::BetList> everyBet(int positions) {
    std::vector<std::vector<int>> chosen(size_t(positions), std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
    std::vector<betlist::Packed> bets;
    lists::betOrder(chosen).run([&](const betlist::Packed* b, std::size_t n) {
        bets.insert(bets.end(), b, b + n);
        return true;
    });
    return betlist::BetList::fromBets(QStringLiteral("zuhe"), betlist::Shape::digits(positions), bets, false);
}

std::string remainingOf(const betlist::BetList& l) {
    std::string out;
    for (long long i = 1; i <= l.size(); ++i)
        if (!l.excluded(i)) out += std::to_string(i) + " ";
    return out;
}

std::vector<bool> flags(const betlist::BetList& l) {
    std::vector<bool> out;
    for (long long i = 1; i <= l.size(); ++i) out.push_back(l.excluded(i));
    return out;
}

// The digit sum within 0..12 and the first digit within 0..5.
FilterSettings twoMembers(bool keep, bool andLogic) {
    FilterSettings s;
    for (int k = 0; k < DigitParamCount; ++k) s.low[size_t(k)] = "0", s.high[size_t(k)] = "99";
    s.high[0] = "12";
    s.high[6] = "5";
    s.ticks[0] = s.ticks[6] = 1;
    s.keep = keep;
    s.andLogic = andLogic;
    return s;
}

DigitParamContext context(int positions) {
    DigitParamContext c;
    c.positions = positions;
    return c;
}

// A value of the member a value list may name (one the game can give) that
// lies within the bounds of its bets' values, drawn by `pick`.
template <typename Pick>
int listedValue(M m, const DigitParamContext& ctx, Pick& pick) {
    const auto [min, max] = valueRange(m, ctx);
    std::vector<int> v;
    for (int x : possibleValues(m, ctx).values)
        if (x >= min && x <= max) v.push_back(x);
    return v.at(size_t(pick(0, int(v.size()) - 1)));
}

// 1 000 and 2 123 pass both; 3 189 and 4 555 fail the sum; 5 900 fails the
// first digit; 6 990 and 7 999 fail both, and 7 was removed before the run.
const std::vector<const char*> kBets{"000", "123", "189", "555", "900", "990", "999"};

}  // namespace

TEST(DigitIntegratedFilter, TheFourModesOnTwoMembersAndTheUndo) {
    struct Case {
        bool andLogic, keep;
        const char* remaining;
    } const cases[] = {
        {true, true, "1 2 "},         // pass both
        {true, false, "3 4 5 6 "},    // fail at least one
        {false, true, "1 2 3 4 5 "},  // pass at least one
        {false, false, "6 "},         // pass none
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.andLogic ? "AND" : "OR") + (c.keep ? " keep" : " exclude"));
        auto l = listOf(kBets);
        l->toggleManual(7, {});
        const auto before = flags(*l);
        const auto r = runDigitIntegratedFilter(*l, twoMembers(c.keep, c.andLogic), context(3));
        ASSERT_TRUE(r.ok()) << qPrintable(r.error);
        EXPECT_EQ(remainingOf(*l), c.remaining);
        // One step: the undo brings back the list as it stood before the run.
        ASSERT_TRUE(l->restoreUndoCopy().ok());
        EXPECT_EQ(flags(*l), before);
    }
}

TEST(DigitIntegratedFilter, NoTickTwoModesKeepAllTwoRemoveAll) {
    struct Case {
        bool andLogic, keep;
        const char* remaining;
    } const cases[] = {
        {true, true, "1 2 3 4 5 6 "},
        {true, false, ""},
        {false, true, ""},
        {false, false, "1 2 3 4 5 6 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.andLogic ? "AND" : "OR") + (c.keep ? " keep" : " exclude"));
        auto l = listOf(kBets);
        l->toggleManual(7, {});
        FilterSettings s = twoMembers(c.keep, c.andLogic);
        s.ticks[0] = 0;
        s.ticks[6] = 2;  // greyed: does not run
        ASSERT_TRUE(runDigitIntegratedFilter(*l, s, context(3)).ok());
        EXPECT_EQ(remainingOf(*l), c.remaining);
        ASSERT_TRUE(l->restoreUndoCopy().ok());
        EXPECT_EQ(remainingOf(*l), "1 2 3 4 5 6 ");
    }
}

TEST(DigitIntegratedFilter, OneTickIsThatFilterAloneInEitherLogic) {
    for (const bool keep : {true, false})
        for (const bool andLogic : {true, false})
            for (const int k : {0, 6, 22}) {
                SCOPED_TRACE(testing::Message() << keep << andLogic << k);
                auto one = everyBet(3);
                auto alone = everyBet(3);
                // Something removed before both.
                one->toggleManual(500, {});
                alone->toggleManual(500, {});
                FilterSettings s = twoMembers(keep, andLogic);
                s.ticks = {};
                s.ticks[size_t(k)] = 1;
                s.low[22] = "2";
                s.high[22] = "3";
                ASSERT_TRUE(runDigitIntegratedFilter(*one, s, context(3)).ok());
                ASSERT_TRUE(runDigitParamFilter(*alone, memberRun(s, M(k), keep, context(3))).ok());
                EXPECT_EQ(flags(*one), flags(*alone));
                ASSERT_TRUE(one->restoreUndoCopy().ok());
                ASSERT_TRUE(alone->restoreUndoCopy().ok());
                EXPECT_EQ(flags(*one), flags(*alone));
            }
}

TEST(DigitIntegratedFilter, ARefusedMemberStopsTheRunBeforeAnythingChanges) {
    auto l = listOf(kBets);
    FilterSettings s = twoMembers(true, true);
    s.high[0] = "x";
    auto r = runDigitIntegratedFilter(*l, s, context(3));
    EXPECT_FALSE(r.ok());
    EXPECT_TRUE(r.error.contains(QStringLiteral("各位数和")));
    EXPECT_EQ(remainingOf(*l), "1 2 3 4 5 6 7 ");
    // A comparison with the last draw without any draw, and a position the game lacks.
    s = twoMembers(true, true);
    s.ticks[23] = 1;
    EXPECT_FALSE(runDigitIntegratedFilter(*l, s, context(3)).ok());
    s = twoMembers(true, true);
    s.ticks[10] = 1;  // the fifth position
    EXPECT_FALSE(runDigitIntegratedFilter(*l, s, context(3)).ok());
    EXPECT_EQ(remainingOf(*l), "1 2 3 4 5 6 7 ");
}

// Random panels over every member against a plain count: each member's own
// value and test, joined by the mode.
TEST(DigitIntegratedFilter, EveryMemberAtOnceAgreesWithAPlainCount) {
    std::mt19937 rng(38);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    for (const int positions : {3, 4, 7}) {
        DigitParamContext ctx = context(positions);
        Digits last{};
        for (int p = 1; p <= positions; ++p) last[size_t(p)] = pick(0, 9);
        ctx.last = last;
        for (int p = 1; p <= 7; ++p)
            for (int d = 0; d < 10; ++d) ctx.omission[size_t(p)][size_t(d)] = pick(0, 30);
        ctx.draws = 30;
        // The whole space for 3 and 4 positions (the verdict table), a sample for 7 (bet by bet).
        std::shared_ptr<betlist::BetList> base;
        if (positions < 7) {
            base = everyBet(positions);
        } else {
            std::vector<betlist::Packed> bets;
            for (int i = 0; i < 3000; ++i) {
                std::array<int, 7> d{};
                for (int& x : d) x = pick(0, 9);
                bets.push_back(betlist::pack(d));
            }
            base = betlist::BetList::fromBets(QStringLiteral("zuhe"), betlist::Shape::digits(7), bets, false);
        }
        for (int round = 0; round < 12; ++round) {
            FilterSettings s;
            s.mostProbable = round % 3 == 2;
            s.keep = pick(0, 1);
            s.andLogic = pick(0, 1);
            for (int k = 0; k < DigitParamCount; ++k) {
                const M m = M(k);
                if (positionOf(m) > positions) continue;
                // Few ticks, so that every mode leaves some bets and removes some.
                s.ticks[size_t(k)] = pick(0, 9) == 0 ? 1 : pick(0, 9) == 0 ? 2 : 0;
                const auto [min, max] = valueRange(m, ctx);
                int lo = pick(min, max), hi = pick(min, max);
                if (lo > hi) std::swap(lo, hi);
                s.low[size_t(k)] = QString::number(lo);
                s.high[size_t(k)] = QString::number(hi);
                QString list = QStringLiteral(" ");
                for (int i = 0; i < 3; ++i) list += QString::number(listedValue(m, ctx, pick)) + " ";
                s.list[size_t(k)] = list;
            }
            SCOPED_TRACE(testing::Message() << positions << " positions, round " << round);
            auto l = base->copy();
            const long long removedBefore = l->size() / 7;
            l->toggleManual(removedBefore, {});
            std::vector<bool> expected;
            for (long long i = 1; i <= l->size(); ++i) {
                if (i == removedBefore) {
                    expected.push_back(true);
                    continue;
                }
                int passed = 0, ticked = 0;
                for (M m : tickedMembers(s)) {
                    ++ticked;
                    const auto test = valueTestOf(memberRun(s, m, true, ctx));
                    passed += !test.fails(digitParamValue(m, l->bet(i), ctx));
                }
                const bool stays =
                    s.andLogic ? (s.keep ? passed == ticked : passed < ticked) : (s.keep ? passed > 0 : passed == 0);
                expected.push_back(!stays);
            }
            const auto r = runDigitIntegratedFilter(*l, s, ctx);
            ASSERT_TRUE(r.ok()) << qPrintable(r.error);
            EXPECT_EQ(flags(*l), expected);
        }
    }
}

// The verdict table judges the set-valued members (the distinct digits, the
// repeated digits, the span, the AC value) by leaf rules of their own, which
// the per-bet path never uses: random panels that always tick all four, on
// lists that take the table, against each member's own value of every bet.
TEST(DigitIntegratedFilter, TheVerdictTableJudgesTheSetValuedMembersAsTheirValuesSay) {
    std::mt19937 rng(49);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    const M setValued[] = {M::DistinctDigitCount, M::SameDigitCount, M::Span, M::AcValue};
    for (const int positions : {3, 4, 5}) {
        DigitParamContext ctx = context(positions);
        Digits last{};
        for (int p = 1; p <= positions; ++p) last[size_t(p)] = pick(0, 9);
        ctx.last = last;
        const auto base = everyBet(positions);
        for (int round = 0; round < 24; ++round) {
            FilterSettings s;
            s.mostProbable = round % 3 == 2;
            s.keep = pick(0, 1);
            s.andLogic = pick(0, 1);
            for (int k = 0; k < DigitParamCount; ++k) {
                const M m = M(k);
                const auto [min, max] = valueRange(m, ctx);
                int lo = pick(min, max), hi = pick(min, max);
                if (lo > hi) std::swap(lo, hi);
                s.low[size_t(k)] = QString::number(lo);
                s.high[size_t(k)] = QString::number(hi);
                QString list = QStringLiteral(" ");
                for (int i = 0; i < 2; ++i) list += QString::number(listedValue(m, ctx, pick)) + " ";
                s.list[size_t(k)] = list;
            }
            for (M m : setValued) s.ticks[size_t(m)] = 1;
            // Now and then a summed member beside them.
            if (round % 4 == 1) s.ticks[size_t(pick(0, 5))] = 1;
            SCOPED_TRACE(testing::Message() << positions << " positions, round " << round);
            auto l = base->copy();
            std::vector<DigitParamRun> runs;
            for (M m : tickedMembers(s)) runs.push_back(memberRun(s, m, true, ctx));
            ASSERT_TRUE(DigitMemberTests(runs, ctx).tablePays(l->remaining())) << "the list must take the table";
            const std::vector<M> ticked = tickedMembers(s);
            std::vector<common::filters::ValueTest> tests;
            for (M m : ticked) tests.push_back(valueTestOf(memberRun(s, m, true, ctx)));
            std::vector<bool> expected;
            for (long long i = 1; i <= l->size(); ++i) {
                int passed = 0;
                for (size_t t = 0; t < ticked.size(); ++t)
                    passed += !tests[t].fails(digitParamValue(ticked[t], l->bet(i), ctx));
                const int count = int(ticked.size());
                const bool stays =
                    s.andLogic ? (s.keep ? passed == count : passed < count) : (s.keep ? passed > 0 : passed == 0);
                expected.push_back(!stays);
            }
            const auto r = runDigitIntegratedFilter(*l, s, ctx);
            ASSERT_TRUE(r.ok()) << qPrintable(r.error);
            EXPECT_EQ(flags(*l), expected);
        }
    }
}
