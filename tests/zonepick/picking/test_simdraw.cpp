#include "zonepick/picking/simdraw.h"

#include <gtest/gtest.h>

#include <vector>

using namespace common::base;
using namespace zonepick::state;
using namespace zonepick::picking;

namespace {

Slots<int> chosenList(const std::vector<int>& numbers) {
    Slots<int> s(cap::MaxPicks + 1);
    for (std::size_t i = 0; i < numbers.size(); ++i) s[static_cast<int>(i + 1)] = numbers[i];
    return s;
}

TEST(SelectionSort, ZerosKeepTheirPlaces) {
    struct Case {
        std::vector<int> in, out;
    };
    const Case cases[] = {{{5, 0, 3, 0, 1}, {1, 0, 3, 0, 5}},
                          {{9, 8, 7}, {7, 8, 9}},
                          {{0, 0, 0}, {0, 0, 0}},
                          {{0, 4, 2, 0, 3, 1}, {0, 1, 2, 0, 3, 4}}};
    for (const Case& c : cases) {
        std::vector<int> v = c.in;
        selectionSortKeepZeros(v.data(), int(v.size()));
        EXPECT_EQ(v, c.out);
    }
}

TEST(SimZone, TickCountsPicksAndPredictsTheTopShares) {
    SimRandom rng(42);
    SimZone z;
    Slots<int> pred(17);
    const Slots<int> chosen = chosenList({3, 8, 15, 22, 30, 33, 7});
    for (int t = 0; t < 400; ++t) ASSERT_TRUE(z.tick(rng, chosen, 7, 35, 5, pred));
    EXPECT_EQ(z.SimPicks, 400 * 5);
    long long sum = 0;
    for (long long h : z.SimHits) sum += h;
    EXPECT_EQ(sum, z.SimPicks);
    // Only chosen numbers are ever drawn.
    for (int n = 1; n <= 35; ++n) {
        if (n != 3 && n != 8 && n != 15 && n != 22 && n != 30 && n != 33 && n != 7) {
            EXPECT_EQ(z.SimHits[static_cast<std::size_t>(n)], 0) << n;
        }
    }
    // The prediction is the five largest shares, ascending, places above 5 empty.
    std::vector<int> p;
    for (int i = 0; i < 5; ++i) p.push_back(pred[i]);
    EXPECT_TRUE(std::is_sorted(p.begin(), p.end()));
    for (int i = 5; i < 17; ++i) EXPECT_EQ(pred[i], 0);
    for (int a : p) {
        ASSERT_GT(a, 0);
        for (int n = 1; n <= 35; ++n) {
            if (std::find(p.begin(), p.end(), n) == p.end()) {
                EXPECT_GE(z.SimShare[static_cast<std::size_t>(a)], z.SimShare[static_cast<std::size_t>(n)]);
            }
        }
    }
}

TEST(SimZone, EveryPlaceEquallyLikely) {
    // The old draw favoured the first N mod C places (4/35 against 3/35 for
    // N = 35, C = 10); every place must now come up about 1/10 of the time.
    SimRandom rng(7);
    SimZone z;
    Slots<int> pred(17);
    const Slots<int> chosen = chosenList({1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    for (int t = 0; t < 20000; ++t) ASSERT_TRUE(z.tick(rng, chosen, 10, 35, 5, pred));
    for (int n = 1; n <= 10; ++n) EXPECT_NEAR(z.SimShare[static_cast<std::size_t>(n)], 10.0, 0.5) << n;
}

TEST(SimZone, TieRulesOfTheTopSelection) {
    SimZone z;
    Slots<int> pred(17);
    // Shares are prepared as after an earlier tick; a tick with K = 2 over a
    // single chosen number then draws number 4 twice.
    SimRandom rng(1);
    const Slots<int> chosen = chosenList({4});
    ASSERT_TRUE(z.tick(rng, chosen, 1, 6, 2, pred));
    // Only 4 has a share; slot 0 (the smallest share) is the first taken over.
    // Slots start with 0 and 1 (share 0); 4 replaces 0, and 2, 3, 5, 6 with an
    // equal share 0 do not replace 1.
    EXPECT_EQ(pred[0], 1);
    EXPECT_EQ(pred[1], 4);
}

TEST(SimZone, StableCountsSaturateAndRefuseImpossibleTicks) {
    SimRandom rng(3);
    SimZone z;
    Slots<int> pred(9);
    const Slots<int> two = chosenList({5, 9});
    // K = C: every chosen number predicted; the prediction settles.
    for (int t = 0; t < 20; ++t) ASSERT_TRUE(z.tick(rng, two, 2, 12, 2, pred));
    EXPECT_EQ(pred[0], 5);
    EXPECT_EQ(pred[1], 9);
    EXPECT_GT(z.StableTicks, 10);
    z.StableTicks = kStableTicksMax - 1;
    for (int t = 0; t < 5; ++t) ASSERT_TRUE(z.tick(rng, two, 2, 12, 2, pred));
    EXPECT_EQ(z.StableTicks, kStableTicksMax);
    const long long picks = z.SimPicks;
    EXPECT_FALSE(z.tick(rng, two, 0, 12, 2, pred));   // no chosen number
    EXPECT_FALSE(z.tick(rng, two, 2, 12, 10, pred));  // more slots than the prediction has
    EXPECT_EQ(z.SimPicks, picks);
}

TEST(SimStop, BlockersEndTheRunWithAReason) {
    EXPECT_FALSE(simBlocker(7, 3, 5, 2, 30000));
    EXPECT_TRUE(simBlocker(7, 0, 5, 2, 50)->contains(QStringLiteral("后区")));
    EXPECT_TRUE(simBlocker(0, 3, 5, 2, 50)->contains(QStringLiteral("前区")));
    EXPECT_TRUE(simBlocker(7, 3, 5, 2, 40000).has_value());  // 16-bit counts never get there
    EXPECT_TRUE(simBlocker(7, 3, 17, 2, 50).has_value());
}

TEST(SimStop, RunEndsOnceBothZonesAreStable) {
    SimRandom rng(2024);
    SimZone front, back;
    Slots<int> pred(17), predHou(9);
    const Slots<int> f = chosenList({2, 11, 17, 23, 29, 31, 35});
    const Slots<int> b = chosenList({3, 6, 9});
    const long threshold = 50;
    int ticks = 0;
    while (!runFinished(front, back, threshold) && ticks < 200000) {
        ASSERT_TRUE(front.tick(rng, f, 7, 35, 5, pred));
        ASSERT_TRUE(back.tick(rng, b, 3, 12, 2, predHou));
        ++ticks;
    }
    ASSERT_TRUE(runFinished(front, back, threshold));
    const auto bet = runBet(pred, predHou);
    for (int i = 0; i < 5; ++i) EXPECT_NE(bet[static_cast<std::size_t>(i)], 0);
    EXPECT_LT(bet[5], bet[6]);
}

TEST(SimStop, FixedSeedRepeatsTheRun) {
    auto run = [] {
        SimRandom rng(99);
        SimZone z;
        Slots<int> pred(17);
        const Slots<int> f = chosenList({1, 5, 9, 13, 17, 21, 25, 29});
        for (int t = 0; t < 100; ++t) z.tick(rng, f, 8, 35, 5, pred);
        return std::vector<int>(pred.begin(), pred.end());
    };
    EXPECT_EQ(run(), run());
}

}  // namespace
