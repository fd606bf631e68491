// The one pass of value tests: a press excludes by the first step a bet
// fails and later steps see only what remains; counting appends every failed
// step's reason in order and decides by the count (or leaves the misses);
// the scopes of a step, the undo copy and the valued bets.
#include "common/filters/valuerun.h"

#include <gtest/gtest.h>

#include <vector>

using namespace common::filters;

namespace {

// Bet i (idx i + 1) holds i at its one place; that is its value.
std::shared_ptr<betlist::BetList> tenBets() {
    std::vector<betlist::Packed> bets;
    for (int d = 0; d <= 9; ++d) bets.push_back(betlist::Packed(d));
    return betlist::BetList::fromBets(QStringLiteral("zuhe"), betlist::Shape::digits(3), bets, true);
}

ValueStep step(const char* name, std::vector<int> failing, StepScope scope = StepScope::Remaining) {
    ValueStep s;
    s.values = [](const betlist::Packed* bets, std::uint32_t n, int* out) {
        for (std::uint32_t i = 0; i < n; ++i) out[i] = betlist::place(bets[i], 0);
    };
    s.test = std::make_shared<const ValueTest>(listTest(false, failing, 0, 9));
    s.max = 9;
    const QString prefix = QString::fromUtf8(name);
    s.reason = [prefix](int v) { return prefix + QString::number(v); };
    s.scope = scope;
    return s;
}

bool run(betlist::BetList& l, const ValueRun& r) {
    return runAsCommand(l, [&](betlist::Edit& e) { return runValues(e, r); }).ok();
}

std::vector<int> remaining(const betlist::BetList& l) {
    std::vector<int> out;
    for (long long i = 1; i <= l.size(); ++i)
        if (!l.excluded(i)) out.push_back(int(i - 1));
    return out;
}

std::vector<QString> reasons(const betlist::BetList& l) {
    std::vector<QString> out;
    for (long long i = 1; i <= l.size(); ++i) out.push_back(l.reason(i));
    return out;
}

// 8 removed before, with a reason.
std::shared_ptr<betlist::BetList> eightRemoved() {
    auto l = tenBets();
    ValueRun first;
    first.steps = {step("X", {8})};
    EXPECT_TRUE(run(*l, first));
    return l;
}

// Each case twice: codes set bet by bet, and packed whole as a command's
// only pass does.
TEST(ValueRun, APressExcludesByTheFirstStepFailedAndLaterStepsSeeWhatRemains) {
    for (bool onlyPass : {false, true}) {
        SCOPED_TRACE(testing::Message() << "only pass " << onlyPass);
        auto l = eightRemoved();
        ValueRun r;
        r.steps = {step("A", {0, 1, 2}), step("B", {1, 3, 5, 7, 8, 9})};
        r.valued = ValuedMark::Remaining;
        r.onlyPass = onlyPass;
        ASSERT_TRUE(run(*l, r));
        EXPECT_EQ(remaining(*l), (std::vector<int>{4, 6}));
        EXPECT_EQ(reasons(*l), (std::vector<QString>{"A0", "A1", "A2", "B3", "", "B5", "", "B7", "X8", "B9"}));
        for (long long i = 1; i <= 10; ++i) {
            EXPECT_EQ(l->flag(betlist::Flag::UndoCopy, i), i == 9) << i;
            EXPECT_EQ(l->flag(betlist::Flag::Valued, i), i != 9) << i;
        }
    }
}

TEST(ValueRun, CountingAppendsEveryFailedReasonAndDecidesByTheCount) {
    struct Case {
        int tolerance;
        bool complement;
        std::vector<int> stay;
    };
    // Misses: 0 2 (A, C), 1 2 (A, B), 2 1, 3 2, 4 1, 5 1, 6 0, 7 1, 9 1.
    for (bool onlyPass : {false, true})
        for (const Case& c : {Case{0, false, {6}}, Case{1, false, {2, 4, 5, 6, 7, 9}}, Case{1, true, {0, 1, 3}},
                              Case{5, false, {0, 1, 2, 3, 4, 5, 6, 7, 9}}}) {
            SCOPED_TRACE(testing::Message()
                         << "tolerance " << c.tolerance << " complement " << c.complement << " only pass " << onlyPass);
            auto l = eightRemoved();
            ValueRun r;
            r.steps = {step("A", {0, 1, 2, 3, 4}), step("B", {1, 3, 5, 7, 9}, StepScope::All),
                       step("C", {0}, StepScope::ExcludedAsZero)};
            r.counting = true;
            r.decide = true;
            r.onlyPass = onlyPass;
            r.tolerance = c.tolerance;
            r.complement = c.complement;
            ASSERT_TRUE(run(*l, r));
            EXPECT_EQ(remaining(*l), c.stay);
            // The removed bet 8 meets C at 0; every failed reason in step order.
            EXPECT_EQ(reasons(*l),
                      (std::vector<QString>{"A0C0", "A1B1", "A2", "A3B3", "A4", "B5", "", "B7", "X8C0", "B9"}));
            ASSERT_TRUE(l->undoLastFilter().ok());
            EXPECT_EQ(remaining(*l), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 9}));
        }
}

TEST(ValueRun, CountingWithoutADecisionLeavesTheMisses) {
    auto l = eightRemoved();
    betlist::Edit e(*l);
    e.misses()[2] = 254;
    ValueRun r;
    r.steps = {step("A", {0, 2, 8}), step("B", {2, 8}, StepScope::All)};
    r.counting = true;
    r.undoCopy = false;
    ASSERT_TRUE(runValues(e, r));
    const std::vector<std::uint8_t> want = {1, 0, 255, 0, 0, 0, 0, 0, 1, 0};
    EXPECT_EQ(e.misses(), want);
    EXPECT_EQ(e.remaining(), 9);
}

// Bets that agree on what a step reads are valued once, and decided as one:
// runs of one first place and of one second place, of every length and
// across words, give the same list as valuing every bet.
TEST(ValueRun, BetsThatAgreeOnWhatAStepReadsAreValuedOnce) {
    std::vector<betlist::Packed> bets;
    std::uint64_t r = 0x9E3779B97F4A7C15ULL;
    for (int run = 0; bets.size() < 64 * 9 + 13; ++run) {
        r ^= r << 13, r ^= r >> 7, r ^= r << 17;
        const int first = int(r % 10), length = 1 + int((r >> 8) % 90);
        for (int i = 0; i < length; ++i)
            bets.push_back(betlist::Packed(first) | betlist::Packed((r >> (16 + i / 23)) % 10) << 8);
    }
    auto fromPlace = [](int place, std::shared_ptr<long long> asked) {
        return [place, asked](const betlist::Packed* b, std::uint32_t n, int* out) {
            *asked += n;
            for (std::uint32_t i = 0; i < n; ++i) out[i] = betlist::place(b[i], place);
        };
    };
    for (bool counting : {false, true}) {
        SCOPED_TRACE(testing::Message() << "counting " << counting);
        std::vector<std::vector<QString>> results;
        std::vector<long long> asks;
        for (bool grouped : {false, true}) {
            auto l = betlist::BetList::fromBets(QStringLiteral("zuhe"), betlist::Shape::digits(3), bets, true);
            auto asked = std::make_shared<long long>(0);
            ValueRun v;
            v.steps = {step("A", {0, 3, 4}), step("B", {1, 2, 7}, StepScope::All), step("C", {5, 9})};
            v.steps[0].values = fromPlace(0, asked);
            v.steps[1].values = fromPlace(1, asked);
            v.steps[2].values = fromPlace(0, asked);
            if (grouped) v.steps[0].reads = v.steps[2].reads = 0xFF, v.steps[1].reads = 0xFF00;
            v.counting = counting;
            v.decide = true;
            v.tolerance = 1;
            ASSERT_TRUE(run(*l, v));
            std::vector<QString> got = reasons(*l);
            for (long long i = 1; i <= l->size(); ++i) got.push_back(l->excluded(i) ? "x" : "-");
            results.push_back(got);
            asks.push_back(*asked);
        }
        EXPECT_EQ(results[0], results[1]);
        EXPECT_EQ(asks[0], 3 * (long long)bets.size());
        EXPECT_LT(asks[1], asks[0] / 2);
    }
}

}  // namespace
