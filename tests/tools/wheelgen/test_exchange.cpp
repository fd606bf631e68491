// The exact exchange step: r rows replaced by r-1 k-sets whenever that is
// possible, and a walk along equal-size wheels that ends on a wheel.
//
// The generator is a tool outside the program's libraries, so the sources
// the step needs are compiled into this test directly.
#include "tools/wheelgen/constructions.h"
#include "tools/wheelgen/exchange.cpp"
#include "tools/wheelgen/search.cpp"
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

bool meets(const Problem& pr, Mask block, Mask tset) { return popcount(block & tset) >= pr.p; }

// Every choice of r of the positions 0..n-1.
std::vector<std::vector<std::size_t>> choices(std::size_t n, int r) {
    std::vector<std::vector<std::size_t>> out;
    std::vector<std::size_t> idx;
    auto extend = [&](auto&& self, std::size_t from) -> void {
        if (idx.size() == static_cast<std::size_t>(r)) {
            out.push_back(idx);
            return;
        }
        for (std::size_t i = from; i < n; ++i) {
            idx.push_back(i);
            self(self, i + 1);
            idx.pop_back();
        }
    };
    extend(extend, 0);
    return out;
}

// Brute force: can r-1 k-sets (r = 1..3) take the place of the rows at idx?
// Every k-set and every pair of k-sets is tried on what only those rows cover.
bool replaceableByBruteForce(const Problem& pr, const std::vector<Mask>& wheel, const std::vector<std::size_t>& idx) {
    const std::vector<Mask> ksets = allKSets(pr.v, pr.k);
    std::vector<Mask> open;
    for (Mask t : allKSets(pr.v, pr.t)) {
        bool byRest = false;
        for (std::size_t w = 0; w < wheel.size() && !byRest; ++w)
            if (std::find(idx.begin(), idx.end(), w) == idx.end()) byRest = meets(pr, wheel[w], t);
        if (!byRest) open.push_back(t);
    }
    auto coveredBy = [&](Mask c1, Mask c2) {
        return std::all_of(open.begin(), open.end(), [&](Mask t) { return meets(pr, c1, t) || meets(pr, c2, t); });
    };
    if (open.empty()) return true;
    for (std::size_t a = 0; a < ksets.size() && idx.size() >= 2; ++a)
        for (std::size_t c = a; c < (idx.size() == 2 ? a + 1 : ksets.size()); ++c)
            if (coveredBy(ksets[a], ksets[c])) return true;
    return false;
}

}  // namespace

TEST(WheelExchange, TwoSplitBlocksGiveWayToTheBlockTheyCameFrom) {
    const std::vector<Mask> fano = {0b0000111, 0b0011001, 0b1100001, 0b0101010, 0b1010010, 0b1001100, 0b0110100};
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
    // Every choice of one to three rows of greedy covers of small designs,
    // against trying every k-set and pair of k-sets in their place; then the
    // whole step, which must shrink a wheel exactly when some choice can.
    const Problem problems[] = {{7, 3, 2, 2}, {8, 4, 3, 2}, {8, 3, 3, 2}, {10, 5, 4, 3}};
    int replaceableByR[4] = {0, 0, 0, 0}, fixedByR[4] = {0, 0, 0, 0};
    for (const Problem& pr : problems)
        for (std::uint64_t seed = 1; seed <= 4; ++seed) {
            SCOPED_TRACE(testing::Message() << pr.v << "," << pr.k << "," << pr.t << "," << pr.p << " seed " << seed);
            Effort none;
            none.steps = 0;
            auto wheel = searchWheel(pr, seed, none);
            ASSERT_TRUE(coversAll(pr, wheel));
            const std::size_t b = wheel.size();
            int fewest = 0;
            for (int r = 3; r >= 1; --r)
                for (const auto& idx : choices(b, r)) {
                    const bool expected = replaceableByBruteForce(pr, wheel, idx);
                    ASSERT_EQ(replaceable(pr, wheel, idx), expected) << "rows " << testing::PrintToString(idx);
                    (expected ? replaceableByR : fixedByR)[r]++;
                    if (expected) fewest = r;
                }
            for (int maxDrop = 1; maxDrop <= 3; ++maxDrop) {
                auto result = exchangeOnce(pr, wheel, maxDrop);
                EXPECT_EQ(result.size() < wheel.size(), fewest != 0 && fewest <= maxDrop) << "maxDrop " << maxDrop;
                EXPECT_TRUE(verified(pr, result));
            }
        }
    // The table holds choices of each size with and without a replacement.
    for (int r = 1; r <= 3; ++r) {
        EXPECT_GT(replaceableByR[r], 0) << r;
        EXPECT_GT(fixedByR[r], 0) << r;
    }
}

TEST(WheelExchange, ASeedAlwaysGivesTheSameWheel) {
    Problem pr{11, 5, 4, 3};
    Effort none;
    none.steps = 0;
    const auto start = searchWheel(pr, 5, none);
    ExchangeEffort plain;
    plain.moves = 300;
    plain.fullPassEvery = 50;
    ExchangeEffort kicked = plain;  // kicks bring the weighted search's random draws in
    kicked.kickSteps = 2000;
    kicked.kickRows = 2;
    kicked.walkMoves = 40;
    ExchangeEffort growing = kicked;
    growing.kickRows = 1;
    growing.growKicks = true;
    for (const ExchangeEffort& e : {plain, kicked, growing}) {
        SCOPED_TRACE(testing::Message() << e.kickSteps << " " << e.growKicks);
        ExchangeStats st1, st2;
        auto a = exchangeWheel(pr, start, 11, e, &st1);
        auto b = exchangeWheel(pr, start, 11, e, &st2);
        EXPECT_EQ(a, b);
        EXPECT_EQ(st1.moves, st2.moves);
        EXPECT_TRUE(verified(pr, a));
        EXPECT_LT(a.size(), start.size());
        if (e.kickSteps) {
            EXPECT_GT(st1.kicks, 0u);
        }
    }
    // A start that is not a wheel comes back as it is.
    std::vector<Mask> broken = start;
    while (coversAll(pr, broken)) broken.pop_back();
    EXPECT_EQ(exchangeWheel(pr, broken, 11, kicked), sortedBlocks(broken));
}
