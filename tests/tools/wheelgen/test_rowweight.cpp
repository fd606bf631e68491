// The row-weighting search over the whole family of k-sets: it finds the
// small Steiner systems and lotto wheels, a seed always gives the same wheel,
// a start is completed and never comes back larger, and under a group the wheel
// is a union of orbits.
//
// The generator is a tool outside the program's libraries, so the sources the
// search needs are compiled into this test directly.
#include "tools/wheelgen/orbitsearch.cpp"
#include "tools/wheelgen/rowweight.cpp"
#include "tools/wheelgen/search.cpp"
#include "tools/wheelgen/verify.h"

#include <gtest/gtest.h>

#include <set>

using namespace wheelgen;

namespace {

bool verified(const Problem& pr, const std::vector<Mask>& blocks) {
    return verifyWheel(pr.v, pr.k, pr.t, pr.p, 0, blocksToRows(blocks, 0)).ok;
}

RowWeightEffort steps(std::uint64_t n, std::size_t stopAt = 0) {
    RowWeightEffort e;
    e.steps = n;
    e.stopAt = stopAt;
    return e;
}

std::vector<Mask> firstKSets(int v, int k, std::size_t n) {
    std::vector<Mask> out;
    Mask pts[32];
    for (int i = 0; i < v; ++i) pts[i] = Mask{1} << i;
    forEachCombination(pts, v, k, [&](Mask m) {
        if (out.size() < n) out.push_back(m);
    });
    return out;
}

}  // namespace

TEST(RowWeightSearch, FindsSteinerSystemsAndSmallLottoWheels) {
    struct Case {
        Problem pr;
        std::size_t best;
    } cases[] = {
        {{7, 3, 2, 2}, 7},    // Fano plane
        {{8, 4, 3, 3}, 14},   // S(3,4,8)
        {{9, 3, 2, 2}, 12},   // affine plane of order 3
        {{10, 4, 3, 3}, 30},  // S(3,4,10)
        {{11, 5, 4, 4}, 66},  // S(4,5,11)
        {{12, 3, 3, 2}, 11},  // below the two C(6,3,2) of a split pool (12 rows)
        {{11, 5, 4, 3}, 9},   // the L(11,5,4,3) of the catalogue
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pr.v * 100 + c.pr.k);
        RowWeightStats st;
        auto blocks = rowWeightWheel(c.pr, 42, steps(400000, c.best), &st);
        EXPECT_EQ(blocks.size(), c.best);
        EXPECT_TRUE(verified(c.pr, blocks));
        EXPECT_LT(st.steps, 400000u) << "stopped by the budget, not by the wheel it was asked for";
        EXPECT_EQ(std::set<Mask>(blocks.begin(), blocks.end()).size(), blocks.size());
    }
}

TEST(RowWeightSearch, ASeedAlwaysGivesTheSameWheel) {
    Problem pr{13, 5, 4, 3};
    auto a = rowWeightWheel(pr, 7, steps(30000));
    auto b = rowWeightWheel(pr, 7, steps(30000));
    EXPECT_EQ(a, b);
    EXPECT_TRUE(verified(pr, a));
}

TEST(RowWeightSearch, CompletesAStartAndNeverReturnsMoreRows) {
    Problem pr{10, 4, 3, 3};
    // The first 40 4-sets in order all hold point 1: not a wheel yet.
    auto start = firstKSets(10, 4, 40);
    ASSERT_FALSE(coversAll(pr, start));
    auto blocks = rowWeightWheel(pr, 3, steps(300000, 30), nullptr, start);
    EXPECT_TRUE(verified(pr, blocks));
    EXPECT_EQ(blocks.size(), 30u);
    // A wheel with every 4-set is shrunk at once, even without a step.
    auto all = firstKSets(10, 4, 210);
    auto shrunk = rowWeightWheel(pr, 3, steps(0), nullptr, all);
    EXPECT_TRUE(verified(pr, shrunk));
    EXPECT_LT(shrunk.size(), all.size());
    // Rows listed twice count once.
    auto twice = blocks;
    twice.insert(twice.end(), blocks.begin(), blocks.end());
    EXPECT_EQ(rowWeightWheel(pr, 3, steps(0), nullptr, twice), blocks);
    EXPECT_THROW(rowWeightWheel(pr, 3, steps(10), nullptr, {Mask{0b111}}), std::invalid_argument);
    EXPECT_THROW(rowWeightWheel({10, 4, 3, 4}, 3, steps(10)), std::invalid_argument);
}

TEST(RowWeightSearch, UnderAGroupReturnsAUnionOfOrbits) {
    struct Case {
        Problem pr;
        PointGroup g;
        std::size_t best;
    } cases[] = {
        {{7, 3, 2, 2}, cyclicGroup(7, 7), 7},      // the cyclic Fano plane
        {{13, 4, 2, 2}, cyclicGroup(13, 13), 13},  // the cyclic projective plane of order 3
        {{12, 5, 4, 3}, cyclicGroup(12, 4), 0},    // a lotto design under three 4-cycles
        {{14, 5, 4, 3}, cyclicGroup(14, 4), 0},    // orbits of 4, 2 and 1 rows (two fixed points)
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pr.v);
        auto blocks = rowWeightInvariantWheel(c.pr, c.g, 5, steps(30000, c.best));
        EXPECT_TRUE(verified(c.pr, blocks));
        if (c.best) {
            EXPECT_EQ(blocks.size(), c.best);
        }
        std::set<Mask> wheel(blocks.begin(), blocks.end());
        EXPECT_EQ(wheel.size(), blocks.size());
        for (Mask b : blocks)
            for (const auto& p : c.g.perms) EXPECT_TRUE(wheel.count(applyPerm(p, b))) << "image missing";
    }
    // A start row stands for its whole orbit.
    PointGroup z7 = cyclicGroup(7, 7);
    auto fano = rowWeightInvariantWheel({7, 3, 2, 2}, z7, 1, steps(0), nullptr, {Mask{0b1011}});
    EXPECT_EQ(fano.size(), 7u);
    EXPECT_TRUE(verified({7, 3, 2, 2}, fano));
}

TEST(RowWeightSearch, NeighbourWheelsOfAGroupWheelAreStartsForOnePointLessOrMore) {
    // An L(13,5,5,4) wheel kept by two 3-cycles with the last seven points
    // fixed. Dropping the last point and filling from the top keeps it a
    // wheel that the same-named group on 12 points keeps, so a search under
    // that group can start from it as it is.
    const Problem big{13, 5, 5, 4}, small{12, 5, 5, 4}, bigger{14, 5, 5, 4};
    auto wheel = rowWeightInvariantWheel(big, groupFromName(13, "Z3^2"), 3, steps(20000));
    ASSERT_TRUE(verified(big, wheel));
    const PointGroup g12 = groupFromName(12, "Z3^2");
    auto dropped = dropPoint(wheel, 13, 12, true);
    EXPECT_TRUE(verified(small, dropped));
    EXPECT_LE(dropped.size(), wheel.size());
    std::set<Mask> kept(dropped.begin(), dropped.end());
    for (Mask b : dropped)
        for (const auto& p : g12.perms) EXPECT_TRUE(kept.count(applyPerm(p, b))) << "image missing";

    // With a point added, the old rows miss only the draws holding it; the
    // greedy completion keeps every old row and covers the rest.
    auto grown = completeGreedily(bigger, wheel, 5);
    EXPECT_TRUE(verified(bigger, grown));
    ASSERT_GT(grown.size(), wheel.size());
    EXPECT_TRUE(std::equal(wheel.begin(), wheel.end(), grown.begin()));
    EXPECT_EQ(completeGreedily(bigger, grown, 6), grown);
    // The search takes the old rows as they are and completes them by
    // orbits, so the group keeps the wheel it starts from.
    const PointGroup g14 = groupFromName(14, "Z3^2");
    auto byOrbits = rowWeightInvariantWheel(bigger, g14, 1, steps(0), nullptr, wheel);
    EXPECT_TRUE(verified(bigger, byOrbits));
    std::set<Mask> orbits(byOrbits.begin(), byOrbits.end());
    for (Mask b : byOrbits)
        for (const auto& p : g14.perms) EXPECT_TRUE(orbits.count(applyPerm(p, b))) << "image missing";
    EXPECT_THROW(completeGreedily(bigger, {Mask{0b111}}, 1), std::invalid_argument);
}

TEST(RowWeightSearch, OverCandidateRowsFindsTheWheelTheyHoldAndUsesNoOther) {
    // The 30 rows of S(3,4,10) hidden among 60 other 4-sets: the search over
    // those rows alone finds it from a start that holds all of them.
    const Problem pr{10, 4, 3, 3};
    auto steiner = rowWeightWheel(pr, 1, steps(400000, 30));
    ASSERT_EQ(steiner.size(), 30u);
    std::set<Mask> inSteiner(steiner.begin(), steiner.end());
    std::vector<Mask> candidates = steiner;
    Rng rng(9);
    Mask pts[32];
    for (int i = 0; i < 10; ++i) pts[i] = Mask{1} << i;
    std::vector<Mask> others;
    forEachCombination(pts, 10, 4, [&](Mask m) {
        if (!inSteiner.count(m)) others.push_back(m);
    });
    for (std::size_t i = 0; i < 60; ++i) {
        std::swap(others[i], others[i + rng.below(static_cast<std::uint32_t>(others.size() - i))]);
        candidates.push_back(others[i]);
    }
    const std::set<Mask> allowed(candidates.begin(), candidates.end());
    auto blocks = rowWeightCandidateWheel(pr, candidates, 4, steps(200000, 30), nullptr, candidates);
    EXPECT_TRUE(verified(pr, blocks));
    EXPECT_EQ(blocks.size(), 30u);
    for (Mask b : blocks) EXPECT_TRUE(allowed.count(b)) << "a row that was not a candidate";
    // A start row joins the candidates.
    auto fromStart = rowWeightCandidateWheel(pr, {}, 4, steps(0), nullptr, steiner);
    EXPECT_EQ(fromStart.size(), 30u);
    // Rows that leave a 3-set in no row cannot make a wheel.
    EXPECT_THROW(rowWeightCandidateWheel(pr, firstKSets(10, 4, 40), 4, steps(10)), std::invalid_argument);
}
