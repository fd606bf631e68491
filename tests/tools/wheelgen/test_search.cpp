// The wheel searches on small designs: what they return is a wheel, a seed
// always gives the same one, a start wheel is repaired and shrunk, and a
// search under a group returns a wheel the group maps onto itself.
//
// The generator is a tool outside the program's libraries, so its two search
// sources are compiled into this test directly.
#include "tools/wheelgen/constructions.h"
#include "tools/wheelgen/orbitsearch.cpp"
#include "tools/wheelgen/search.cpp"
#include "tools/wheelgen/verify.h"

#include <gtest/gtest.h>

#include <set>

using namespace wheelgen;

namespace {

std::vector<std::vector<int>> rows(const std::vector<Mask>& blocks) { return blocksToRows(blocks, 0); }

Effort weighted(std::uint64_t steps, std::size_t stopAt) {
    Effort e;
    e.method = Method::Weighted;
    e.steps = steps;
    e.stopAt = stopAt;
    return e;
}

}  // namespace

TEST(WheelSearch, FindsSmallSteinerSystemsAndLottoWheels) {
    struct Case {
        Problem pr;
        std::size_t best;
    } cases[] = {
        {{7, 3, 2, 2}, 7},   // Fano plane
        {{8, 4, 3, 3}, 14},  // S(3,4,8)
        {{9, 3, 2, 2}, 12},  // affine plane of order 3
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pr.v);
        for (Method m : {Method::Weighted, Method::Anneal}) {
            Effort e = weighted(200000, c.best);
            e.method = m;
            auto blocks = searchWheel(c.pr, 42, e);
            EXPECT_EQ(blocks.size(), c.best);
            EXPECT_TRUE(verifyWheel(c.pr.v, c.pr.k, c.pr.t, c.pr.p, 0, rows(blocks)).ok);
            EXPECT_TRUE(coversAll(c.pr, blocks));
        }
    }
}

TEST(WheelSearch, BeatsTheSplitPoolWheelOfALottoDesign) {
    // Any 3 of 12 numbers put 2 in one half: two C(6,3,2) of 6 rows each.
    Problem pr{12, 3, 3, 2};
    auto blocks = searchWheel(pr, 42, weighted(30000, 11));
    EXPECT_LT(blocks.size(), 12u);
    EXPECT_TRUE(verifyWheel(12, 3, 3, 2, 0, rows(blocks)).ok);
}

TEST(WheelSearch, ASeedAlwaysGivesTheSameWheel) {
    Problem pr{11, 5, 4, 3};
    auto a = searchWheel(pr, 7, weighted(20000, 0));
    auto b = searchWheel(pr, 7, weighted(20000, 0));
    EXPECT_EQ(a, b);
    EXPECT_TRUE(coversAll(pr, a));
}

TEST(WheelSearch, RepairsAndShrinksAStartWheel) {
    Problem pr{10, 4, 3, 3};
    // The first 40 4-sets in order all hold point 1: not a wheel yet.
    std::vector<Mask> start;
    Mask pts[32];
    for (int i = 0; i < 10; ++i) pts[i] = Mask{1} << i;
    forEachCombination(pts, 10, 4, [&](Mask m) {
        if (start.size() < 40) start.push_back(m);
    });
    ASSERT_FALSE(coversAll(pr, start));
    auto blocks = searchWheel(pr, 3, weighted(300000, 30), nullptr, start);
    EXPECT_TRUE(coversAll(pr, blocks));
    EXPECT_EQ(blocks.size(), 30u);  // S(3,4,10)
    EXPECT_THROW(searchWheel(pr, 3, weighted(10, 0), nullptr, {Mask{0b111}}), std::invalid_argument);
}

TEST(WheelSearch, CyclicGroupsPermuteThePoints) {
    PointGroup g = cyclicGroup(17, 8);  // two 8-cycles, point 16 fixed
    ASSERT_EQ(g.perms.size(), 8u);
    for (const auto& p : g.perms) {
        std::set<int> image(p.begin(), p.end());
        EXPECT_EQ(image.size(), 17u);
        EXPECT_EQ(p[16], 16);
    }
    EXPECT_EQ(g.perms[1][0], 1);
    EXPECT_EQ(g.perms[1][7], 0);
    EXPECT_EQ(g.perms[1][8], 9);
    EXPECT_EQ(cyclicGroup(13, 13, 3).perms.size(), 39u);  // 3 has order 3 mod 13
    // Fewer cycles than fit: eight swaps, points 16 and 17 fixed.
    PointGroup swaps = cyclicGroup(18, 2, 1, 8);
    ASSERT_EQ(swaps.perms.size(), 2u);
    EXPECT_EQ(swaps.name, "Z2^8cycles+2fixed");
    const auto& s = swaps.perms[1];
    for (int x = 0; x < 16; ++x) EXPECT_EQ(s[static_cast<std::size_t>(x)], x ^ 1);
    EXPECT_EQ(s[16], 16);
    EXPECT_EQ(s[17], 17);
    EXPECT_THROW(cyclicGroup(18, 2, 1, 10), std::invalid_argument);
}

TEST(WheelSearch, SymmetricSearchReturnsAnInvariantWheel) {
    struct Case {
        Problem pr;
        int cycle;
        std::size_t best;
    } cases[] = {
        {{7, 3, 2, 2}, 7, 7},     // the cyclic Fano plane
        {{13, 4, 2, 2}, 13, 13},  // the cyclic projective plane of order 3
        {{12, 5, 4, 3}, 4, 0},    // a lotto design under three 4-cycles
        {{12, 5, 4, 3}, -3, 0},   // and under three 3-cycles with three points fixed
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pr.v);
        PointGroup g = c.cycle > 0 ? cyclicGroup(c.pr.v, c.cycle) : cyclicGroup(c.pr.v, -c.cycle, 1, 3);
        auto blocks = searchInvariantWheel(c.pr, g, 5, weighted(20000, c.best));
        EXPECT_TRUE(coversAll(c.pr, blocks));
        if (c.best) {
            EXPECT_EQ(blocks.size(), c.best);
        }
        std::set<Mask> wheel(blocks.begin(), blocks.end());
        EXPECT_EQ(wheel.size(), blocks.size());
        for (Mask b : blocks)
            for (const auto& p : g.perms) EXPECT_TRUE(wheel.count(applyPerm(p, b))) << "image missing";
    }
}

TEST(WheelSearch, AffineAndProjectiveGroupsAreTheGroupsTheyName) {
    auto isPermutation = [](const std::vector<int>& p) {
        std::set<int> image(p.begin(), p.end());
        return image.size() == p.size() && *image.begin() == 0 && *image.rbegin() == static_cast<int>(p.size()) - 1;
    };
    struct Case {
        PointGroup g;
        std::size_t order;
        int moved;  // points past this one stay fixed
    } cases[] = {
        {affineGroup(20, 19, 2), 38, 19},    // x -> +-x + b mod 19, point 19 fixed
        {affineGroup(19, 16, 1), 16, 16},    // the translations of GF(16)
        {affineGroup(15, 13, 12), 156, 13},  // all of AGL(1,13)
        {affineGroup(12, 9, 4), 36, 9},          {projectiveLineGroup(8, 7), 168, 8},
        {projectiveLineGroup(19, 17), 2448, 18},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.g.name);
        EXPECT_EQ(c.g.perms.size(), c.order);
        std::set<std::vector<int>> all(c.g.perms.begin(), c.g.perms.end());
        EXPECT_EQ(all.size(), c.order);
        const std::vector<int>& first = c.g.perms.front();
        for (const auto& p : c.g.perms) {
            ASSERT_TRUE(isPermutation(p));
            for (std::size_t x = static_cast<std::size_t>(c.moved); x < p.size(); ++x)
                EXPECT_EQ(p[x], static_cast<int>(x));
        }
        // Closed under composition (checked against one element).
        for (const auto& p : c.g.perms) {
            std::vector<int> q(p.size());
            for (std::size_t x = 0; x < p.size(); ++x) q[x] = first[static_cast<std::size_t>(p[x])];
            EXPECT_TRUE(all.count(q));
        }
    }
    // The affine maps with a != 1 fix exactly one field point; translations none.
    for (const auto& p : affineGroup(13, 13, 12).perms) {
        int fixed = 0;
        for (int x = 0; x < 13; ++x) fixed += p[static_cast<std::size_t>(x)] == x;
        EXPECT_TRUE(fixed == 13 || fixed == 1 || fixed == 0);
    }
    // PSL(2,7) is transitive on the 56 triples of its 8 points.
    PointGroup psl = projectiveLineGroup(8, 7);
    std::set<Mask> orbit;
    for (const auto& p : psl.perms) orbit.insert(applyPerm(p, 0b111));
    EXPECT_EQ(orbit.size(), 56u);
    EXPECT_THROW(affineGroup(12, 13, 1), std::invalid_argument);
    EXPECT_THROW(affineGroup(13, 13, 5), std::invalid_argument);  // 5 does not divide 12
    EXPECT_THROW(affineGroup(13, 12, 1), std::invalid_argument);  // no field of order 12
    EXPECT_THROW(generatedGroup(3, {{0, 0, 1}}, "bad"), std::invalid_argument);
    EXPECT_THROW(generatedGroup(10, {{1, 2, 3, 4, 5, 6, 7, 8, 9, 0}, {1, 0, 2, 3, 4, 5, 6, 7, 8, 9}}, "S10", 1000),
                 std::invalid_argument);
    // An invariant search under all of AGL(1,8) finds S(3,4,8), one orbit
    // of 14 rows, and what it returns is a union of orbits.
    Problem sqs{8, 4, 3, 3};
    PointGroup agl8 = affineGroup(8, 8, 7);
    auto blocks = searchInvariantWheel(sqs, agl8, 7, weighted(20000, 14));
    EXPECT_EQ(blocks.size(), 14u);
    EXPECT_TRUE(coversAll(sqs, blocks));
    std::set<Mask> wheel(blocks.begin(), blocks.end());
    for (Mask b : blocks)
        for (const auto& p : agl8.perms) EXPECT_TRUE(wheel.count(applyPerm(p, b)));
}

TEST(WheelSearch, GroupNamesNameTheGroupsOfTheOptions) {
    struct Case {
        const char* name;
        PointGroup same;
    } cases[] = {
        {"Z20", cyclicGroup(20, 20)},           {"Z9^2", cyclicGroup(20, 9, 1, 2)},
        {"Z5^3x2", cyclicGroup(20, 5, 2, 3)},   {"Z19x7", cyclicGroup(20, 19, 7)},
        {"AGL19_2", affineGroup(20, 19, 2)},    {"AGL16", affineGroup(20, 16, 15)},
        {"PSL17", projectiveLineGroup(20, 17)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PointGroup g = groupFromName(20, c.name);
        EXPECT_EQ(g.name, c.same.name);
        EXPECT_EQ(std::set<std::vector<int>>(g.perms.begin(), g.perms.end()),
                  std::set<std::vector<int>>(c.same.perms.begin(), c.same.perms.end()));
    }
    // Z10 x Z2 on two 10-cycles, given by its generators.
    PointGroup g = groupFromName(20,
                                 "perms:1,2,3,4,5,6,7,8,9,0,11,12,13,14,15,16,17,18,19,10/"
                                 "10,11,12,13,14,15,16,17,18,19,0,1,2,3,4,5,6,7,8,9");
    EXPECT_EQ(g.perms.size(), 20u);
    for (const char* bad :
         {"", "Z", "Z21", "Z5^5", "Z4x", "Y4", "AGL12", "AGL13_5", "perms:1,0", "perms:1,0,2,/0,1,2", "Z20 "})
        EXPECT_THROW(groupFromName(20, bad), std::invalid_argument) << bad;
}

TEST(WheelSearch, FamilyCoverHoldsEveryMemberAndMakesALottoWheel) {
    // Rows of 5 holding every triple of Turan's system on 4+4+4 points
    // form an L(12,5,4,3) wheel.
    auto family = turanTriples(4, 4, 4);
    auto blocks = searchFamilyCover(12, 5, family, 9, weighted(100000, 0));
    ASSERT_FALSE(blocks.empty());
    EXPECT_TRUE(coversFamily(family, blocks));
    for (Mask b : blocks) EXPECT_EQ(popcount(b), 5);
    EXPECT_TRUE(verifyWheel(12, 5, 4, 3, 0, rows(blocks)).ok);
    // Only the family counts: far fewer rows than a covering of every triple
    // (C(12,5,3) = 28).
    EXPECT_LT(blocks.size(), 28u);
    EXPECT_EQ(blocks, searchFamilyCover(12, 5, family, 9, weighted(100000, 0)));
    // A start is repaired: the first 20 5-sets in order all hold points 1
    // and 2, and miss most of the family.
    std::vector<Mask> start;
    Mask pts[32];
    for (int i = 0; i < 12; ++i) pts[i] = Mask{1} << i;
    forEachCombination(pts, 12, 5, [&](Mask m) {
        if (start.size() < 20) start.push_back(m);
    });
    ASSERT_FALSE(coversFamily(family, start));
    auto repaired = searchFamilyCover(12, 5, family, 4, weighted(100000, 0), nullptr, start);
    EXPECT_TRUE(coversFamily(family, repaired));
    EXPECT_FALSE(coversFamily(family, {blocks.front()}));
}
