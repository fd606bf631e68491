// The exact exchange step: r rows replaced by r-1 k-sets whenever that is
// possible, and a walk along equal-size wheels that ends on a wheel.
//
// The generator is a tool outside the program's libraries, so the sources
// the step needs are compiled into this test directly.
#include "tools/wheelgen/exchange.cpp"
#include "tools/wheelgen/search.cpp"
#include "tools/wheelgen/constructions.h"
#include "tools/wheelgen/verify.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace wheelgen;

namespace {

std::vector<std::vector<int>> rows(const std::vector<Mask>& blocks) { return blocksToRows(blocks, 0); }

bool verified(const Problem& pr, const std::vector<Mask>& blocks) {
    return verifyWheel(pr.v, pr.k, pr.t, pr.p, 0, rows(blocks)).ok;
}

std::vector<Mask> allKSets(int v, int k) {
    std::vector<Mask> out;
    Mask pts[32];
    for (int i = 0; i < v; ++i) pts[i] = Mask{1} << i;
    forEachCombination(pts, v, k, [&](Mask m) { out.push_back(m); });
    return out;
}

// A Steiner system S(k-1,k,v) with its first block B split up: each (k-1)-set
// of B goes to a block of its own (B less one point, plus a point outside B).
// Every block is then needed, but any two of the new ones give way to B.
std::vector<Mask> splitFirstBlock(std::vector<Mask> wheel, int v) {
    const Mask b = wheel.front();
    wheel.erase(wheel.begin());
    for (Mask drop = b; drop; drop &= drop - 1) {
        const Mask kept = b & ~(drop & (~drop + 1));
        for (int z = 0; z < v; ++z) {
            const Mask nb = kept | Mask{1} << z;
            if ((b >> z & 1) || std::find(wheel.begin(), wheel.end(), nb) != wheel.end()) continue;
            wheel.push_back(nb);
            break;
        }
    }
    return wheel;
}

// Brute force: can some r rows (r = 1, 2) give way to r-1 other k-sets?
bool improvableByBruteForce(const Problem& pr, const std::vector<Mask>& wheel) {
    const std::vector<Mask> ksets = allKSets(pr.v, pr.k);
    for (std::size_t i = 0; i < wheel.size(); ++i) {
        std::vector<Mask> rest = wheel;
        rest.erase(rest.begin() + static_cast<std::ptrdiff_t>(i));
        if (coversAll(pr, rest)) return true;
        for (std::size_t j = i + 1; j < wheel.size(); ++j) {
            std::vector<Mask> pairLess = wheel;
            pairLess.erase(pairLess.begin() + static_cast<std::ptrdiff_t>(j));
            pairLess.erase(pairLess.begin() + static_cast<std::ptrdiff_t>(i));
            for (Mask c : ksets) {
                pairLess.push_back(c);
                if (coversAll(pr, pairLess)) return true;
                pairLess.pop_back();
            }
        }
    }
    return false;
}

}  // namespace

TEST(WheelExchange, TwoSplitBlocksGiveWayToTheBlockTheyCameFrom) {
    const std::vector<Mask> fano = {0b0000111, 0b0011001, 0b1100001, 0b0101010,
                                    0b1010010, 0b1001100, 0b0110100};
    struct Case {
        Problem pr;
        std::vector<Mask> steiner;
    } cases[] = {
        {{7, 3, 2, 2}, fano},
        {{8, 4, 3, 3}, booleanQuadruples(3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pr.v);
        ASSERT_TRUE(coversAll(c.pr, c.steiner));
        const std::vector<Mask> padded = splitFirstBlock(c.steiner, c.pr.v);
        ASSERT_EQ(padded.size(), c.steiner.size() + static_cast<std::size_t>(c.pr.k) - 1);
        ASSERT_TRUE(verified(c.pr, padded));

        // No row alone is redundant, so dropping one row at a time finds nothing.
        EXPECT_EQ(exchangeOnce(c.pr, padded, 1), sortedBlocks(padded));
        // Two rows do give way to one.
        auto once = exchangeOnce(c.pr, padded, 2);
        EXPECT_EQ(once.size(), padded.size() - 1);
        EXPECT_TRUE(verified(c.pr, once));

        // The walk gets back to the Steiner system, which nothing beats.
        ExchangeEffort e;
        e.moves = 50;
        ExchangeStats st;
        auto walked = exchangeWheel(c.pr, padded, 3, e, &st);
        EXPECT_EQ(walked.size(), c.steiner.size());
        EXPECT_TRUE(verified(c.pr, walked));
        EXPECT_EQ(st.improvements, padded.size() - c.steiner.size());
        EXPECT_EQ(exchangeOnce(c.pr, c.steiner, 3), sortedBlocks(c.steiner));
    }
}

TEST(WheelExchange, FindsAReplacementExactlyWhenOneExists) {
    // Greedy covers of small designs, some with a replaceable row or pair and
    // some without, against trying every row, pair and k-set.
    const Problem problems[] = {{7, 3, 2, 2}, {8, 4, 3, 2}, {9, 4, 3, 3}, {8, 3, 3, 2}};
    int improvable = 0, tight = 0;
    for (const Problem& pr : problems)
        for (std::uint64_t seed = 1; seed <= 6; ++seed) {
            SCOPED_TRACE(testing::Message() << pr.v << "," << pr.k << "," << pr.t << "," << pr.p << " seed " << seed);
            Effort none;
            none.steps = 0;
            auto wheel = searchWheel(pr, seed, none);
            ASSERT_TRUE(coversAll(pr, wheel));
            const bool expected = improvableByBruteForce(pr, wheel);
            auto result = exchangeOnce(pr, wheel, 2);
            EXPECT_EQ(result.size() < wheel.size(), expected);
            EXPECT_TRUE(verified(pr, result));
            (expected ? improvable : tight)++;
        }
    // The table holds both kinds.
    EXPECT_GT(improvable, 0);
    EXPECT_GT(tight, 0);
}

TEST(WheelExchange, ASeedAlwaysGivesTheSameWheel) {
    Problem pr{11, 5, 4, 3};
    Effort none;
    none.steps = 0;
    const auto start = searchWheel(pr, 5, none);
    ExchangeEffort e;
    e.moves = 300;
    e.fullPassEvery = 50;
    auto a = exchangeWheel(pr, start, 11, e);
    auto b = exchangeWheel(pr, start, 11, e);
    EXPECT_EQ(a, b);
    EXPECT_TRUE(verified(pr, a));
    EXPECT_LT(a.size(), start.size());
    // A start that is not a wheel comes back as it is.
    std::vector<Mask> broken(start.begin() + 1, start.end());
    if (!coversAll(pr, broken)) EXPECT_EQ(exchangeWheel(pr, broken, 11, e), sortedBlocks(broken));
}
