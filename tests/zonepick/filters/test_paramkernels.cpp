// The word kernels of the parameter filters give every bet the evaluator's
// own value: every member, zone, spread of position boxes and the
// most-probable mode, on bets of the game in the order a generated list holds
// them (runs of one front, which the kernels compute once), on such runs with
// the back numbers drawn at random, and on bets of any byte (numbers out of
// range, repeated, unsorted), in words of 64 and in a short tail.
#include "zonepick/filters/paramkernels.h"

#include "tests/zonepick/lists/param_support.h"

#include <gtest/gtest.h>

#include <vector>

using namespace zonepick::filters;
using namespace zonepick::lists;

namespace {

using M = ParamMember;

using zonepick_test::boxes;

struct Rng {
    std::uint64_t r = 0x9E3779B97F4A7C15ULL;
    std::uint64_t next() {
        r ^= r << 13, r ^= r >> 7, r ^= r << 17;
        return r;
    }
    int below(int n) { return int(next() % std::uint64_t(n)); }
};

// Three kinds of bets, each a few words and a tail long.
std::vector<betlist::Packed> bets() {
    std::vector<betlist::Packed> out;
    Rng rng;
    // A generated list: fronts rising, every back pair of 1..12 under each.
    for (int f = 0; f < 8; ++f) {
        std::vector<int> front(5);
        int x = 1 + rng.below(4);
        for (int& v : front) v = x, x += 1 + rng.below(6);
        for (int b1 = 1; b1 <= 12; ++b1)
            for (int b2 = b1 + 1; b2 <= 12; ++b2) {
                std::vector<int> b = front;
                b.push_back(b1);
                b.push_back(b2);
                out.push_back(betlist::pack(b));
            }
    }
    // Runs of one front of any length, the back numbers anything up to 40
    // (equal to a front number, to each other, out of order).
    while (out.size() < 64 * 14) {
        std::vector<int> front(5);
        for (int& v : front) v = 1 + rng.below(36);
        for (int n = 1 + rng.below(70); n > 0; --n) {
            std::vector<int> b = front;
            b.push_back(1 + rng.below(40));
            b.push_back(1 + rng.below(40));
            out.push_back(betlist::pack(b));
        }
    }
    // Any byte at any place.
    for (int i = 0; i < 64 * 4 + 37; ++i) {
        std::vector<int> b(7);
        for (int& v : b) v = int(rng.next() % 256);
        out.push_back(betlist::pack(b));
    }
    return out;
}

TEST(MemberKernel, EveryBetGetsTheEvaluatorsValue) {
    const std::vector<betlist::Packed> all = bets();
    const std::vector<std::array<bool, 8>> tickings = {
        boxes({1, 2, 3, 4, 5, 6, 7}), boxes({}),       boxes({1, 3, 5, 7}), boxes({2, 4, 6}), boxes({5}),
        boxes({1, 2, 3, 4, 5, 6}),    boxes({2, 3, 7})};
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
                    s.ctx = zonepick_test::mixedContext();
                    auto eval = std::make_shared<const ParamEvaluator>(s);
                    if (!eval->computes()) continue;
                    const MemberKernel kernel(eval);
                    std::vector<int> got(all.size());
                    // Words start anywhere in a run of one front.
                    for (std::size_t w = 0; w < all.size(); w += 64)
                        kernel(all.data() + w, std::uint32_t(std::min<std::size_t>(64, all.size() - w)),
                               got.data() + w);
                    for (std::size_t i = 0; i < all.size(); ++i)
                        ASSERT_EQ(got[i], eval->value(all[i]))
                            << "member " << m << " zone " << zone << " most probable " << mostProbable << " bet " << i
                            << " ticks " << ticked[1] << ticked[2] << ticked[3] << ticked[4] << ticked[5] << ticked[6]
                            << ticked[7];
                    ++compared;
                }
    EXPECT_GT(compared, 300);
}

// Hand-worked values of the members computed from masks, over the whole draw
// (front and back numbers sorted together) and the front zone.
TEST(MemberKernel, MaskMembersByHand) {
    struct Case {
        M member;
        int zone;
        std::vector<int> bet;
        int value;
    };
    const Case cases[] = {
        // 1 2 3 3 5 8 13: differences 0..12 but 9, twelve of them, AC 12 - 6.
        {M::AcValue, 3, {1, 2, 3, 5, 8, 3, 13}, 6},
        // A back number equal to a front one adds the difference 0.
        {M::AcValue, 3, {1, 2, 4, 8, 16, 2, 32}, 16 - 6},
        {M::AcValue, 1, {1, 2, 4, 8, 16, 2, 32}, 10 - 4},
        // Sorted 1 2 3 5 8 9 10: pairs 1-2, 2-3, 8-9, 9-10.
        {M::ConsecutiveCount, 3, {1, 2, 3, 8, 10, 5, 9}, 4},
        // 4 4 5 5 20 30 31: the repeats make no pair, 4-5 and 30-31 do.
        {M::ConsecutiveCount, 3, {4, 5, 20, 30, 31, 4, 5}, 2},
        // Tails 1 1 1 2 3 | 1 2: seven numbers, three tails.
        {M::SameLastDigitCount, 3, {1, 11, 21, 2, 3, 31, 12}, 4},
        // Back numbers among the front ones.
        {M::FirstLastDiff, 3, {3, 7, 11, 20, 28, 7, 11}, 2},
        {M::FirstLastDiff, 3, {3, 7, 11, 20, 28, 1, 2}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "member " << int(c.member) << " zone " << c.zone);
        ParamValueSpec s;
        s.member = c.member;
        s.zone = c.zone;
        s.ctx = zonepick_test::mixedContext();
        auto eval = std::make_shared<const ParamEvaluator>(s);
        const betlist::Packed bet = betlist::pack(c.bet);
        int got = -99;
        const MemberKernel kernel(eval);
        kernel(&bet, 1, &got);
        EXPECT_EQ(got, c.value);
        EXPECT_EQ(eval->value(bet), c.value);
    }
}

}  // namespace
