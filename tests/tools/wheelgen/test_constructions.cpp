// The wheels the generator builds without search: each construction is
// checked as the design it claims to be, on small cases.
#include "tools/wheelgen/constructions.h"
#include "tools/wheelgen/designs.h"
#include "tools/wheelgen/verify.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

using namespace wheelgen;

namespace {

std::vector<std::vector<int>> rows(const std::vector<Mask>& blocks) {
    std::vector<std::vector<int>> out;
    for (Mask b : blocks) {
        std::vector<int> row;
        for (int i = 0; i < 32; ++i)
            if (b >> i & 1) row.push_back(i + 1);
        out.push_back(row);
    }
    return out;
}

// How many blocks hold each t-set of the v points (every t-set listed).
std::map<Mask, int> tCounts(const std::vector<Mask>& blocks, int v, int t) {
    std::map<Mask, int> count;
    Mask pts[32];
    for (int i = 0; i < v; ++i) pts[i] = Mask{1} << i;
    forEachCombination(pts, v, t, [&](Mask s) { count[s] = 0; });
    for (Mask b : blocks) {
        std::vector<Mask> in = pointsOf(b);
        forEachCombination(in.data(), static_cast<int>(in.size()), t, [&](Mask s) { ++count[s]; });
    }
    return count;
}

// A Steiner system S(t,k,v): distinct k-sets, every t-set in exactly one.
void expectSteinerSystem(const std::vector<Mask>& blocks, int v, int k, int t) {
    std::set<Mask> distinct(blocks.begin(), blocks.end());
    EXPECT_EQ(distinct.size(), blocks.size());
    for (Mask b : blocks) {
        EXPECT_EQ(popcount(b), k);
        EXPECT_EQ(b >> v, 0u);
    }
    int wrong = 0;
    for (const auto& [set, n] : tCounts(blocks, v, t)) wrong += n != 1;
    EXPECT_EQ(wrong, 0) << "t-sets not in exactly one block";
    EXPECT_EQ(blocks.size(), binomial(v, t) / binomial(k, t));
}

}  // namespace

TEST(SmallField, IsAFieldWithTheRightNumberOfElements) {
    for (auto [p, n] : {std::pair{2, 2}, {3, 2}, {2, 4}, {5, 1}}) {
        SmallField f(p, n);
        SCOPED_TRACE(std::to_string(p) + "^" + std::to_string(n));
        int q = 1;
        for (int i = 0; i < n; ++i) q *= p;
        ASSERT_EQ(f.size(), q);
        for (int a = 0; a < q; ++a) {
            EXPECT_EQ(f.add(a, 0), a);
            EXPECT_EQ(f.mul(a, 1), a);
            if (a) {
                EXPECT_EQ(f.mul(a, f.inv(a)), 1);
            }
            for (int b = 0; b < q; ++b) {
                EXPECT_EQ(f.mul(a, b), f.mul(b, a));
                for (int c = 0; c < q; ++c) ASSERT_EQ(f.mul(a, f.add(b, c)), f.add(f.mul(a, b), f.mul(a, c)));
            }
        }
    }
}

TEST(Constructions, InversivePlanesAreSteinerSystemsOnThreePoints) {
    for (int q : {2, 3, 4}) {
        SCOPED_TRACE(q);
        const int v = q * q + 1, k = q + 1;
        auto blocks = inversivePlane(q);
        expectSteinerSystem(blocks, v, k, 3);
        EXPECT_TRUE(verifyWheel(v, k, 3, 3, 0, rows(blocks)).ok);
    }
    // The one the catalogue uses: C(17,5,3) at its lower bound.
    EXPECT_EQ(inversivePlane(4).size(), 68u);
}

TEST(Constructions, BooleanQuadruplesAreSteinerQuadrupleSystems) {
    for (int m : {3, 4}) {
        SCOPED_TRACE(m);
        auto blocks = booleanQuadruples(m);
        expectSteinerSystem(blocks, 1 << m, 4, 3);
    }
    EXPECT_EQ(booleanQuadruples(4).size(), 140u);
}

TEST(Constructions, ComplementsOfAWheelFormTheComplementDesign) {
    // S(5,6,12) has 132 blocks; its complements form L(12,6,7,6): every 7
    // of the 12 numbers hold a whole row. Built here from S(3,4,10) and the
    // Fano plane, whose complements are the L(10,6,7,6) and L(7,4,5,4) wheels.
    auto sqs10 = inversivePlane(3);
    auto comp10 = complementBlocks(sqs10, 10);
    EXPECT_TRUE(verifyWheel(10, 6, 7, 6, 0, rows(comp10)).ok);
    std::vector<Mask> fano;
    for (auto row :
         std::vector<std::vector<int>>{{0, 1, 2}, {0, 3, 4}, {0, 5, 6}, {1, 3, 5}, {1, 4, 6}, {2, 3, 6}, {2, 4, 5}}) {
        Mask m = 0;
        for (int p : row) m |= Mask{1} << p;
        fano.push_back(m);
    }
    auto compFano = complementBlocks(fano, 7);
    EXPECT_TRUE(verifyWheel(7, 4, 5, 4, 0, rows(compFano)).ok);
    // A complement wheel stops working when one row is lost.
    compFano.pop_back();
    EXPECT_FALSE(verifyWheel(7, 4, 5, 4, 0, rows(compFano)).ok);

    EXPECT_EQ(complementOf({12, 6, 7, 6}), (Design{12, 6, 5, 5}));
    EXPECT_EQ(canonical({12, 6, 7, 6}), (Design{12, 6, 5, 5}));
    EXPECT_EQ(canonical({11, 6, 7, 6}), (Design{11, 5, 4, 4}));
    EXPECT_EQ(canonical({17, 5, 3, 3}), (Design{17, 5, 3, 3}));
    // No complement when the complement would ask for no match at all.
    EXPECT_FALSE(complementOf({8, 5, 4, 1}).has_value());
}

TEST(Constructions, DroppingAPointKeepsTheGuarantee) {
    auto blocks = inversivePlane(4);
    for (int p : {0, 7, 16}) {
        auto dropped = dropPoint(blocks, 17, p);
        EXPECT_LE(dropped.size(), blocks.size());
        EXPECT_TRUE(verifyWheel(16, 5, 3, 3, 0, rows(dropped)).ok) << p;
    }
}

TEST(Constructions, CoveringsOfTwoPartsFormASplitPoolWheel) {
    // Any 3 of 14 numbers put 2 in one half: two Fano planes on 7+7 numbers
    // are an L(14,3,3,2) wheel of 14 rows, and 5 of 14 put 3 in one half.
    std::vector<Mask> fano;
    for (auto row :
         std::vector<std::vector<int>>{{0, 1, 2}, {0, 3, 4}, {0, 5, 6}, {1, 3, 5}, {1, 4, 6}, {2, 3, 6}, {2, 4, 5}}) {
        Mask m = 0;
        for (int p : row) m |= Mask{1} << p;
        fano.push_back(m);
    }
    auto both = placePart(fano, 0, 7, 3, 14);
    auto second = placePart(fano, 7, 7, 3, 14);
    both.insert(both.end(), second.begin(), second.end());
    EXPECT_TRUE(verifyWheel(14, 3, 3, 2, 0, rows(both)).ok);
    EXPECT_FALSE(verifyWheel(14, 3, 3, 2, 0, rows(second)).ok);

    // Parts smaller than a row are filled up from the rest of the pool.
    auto small = placePart({0b111}, 10, 3, 5, 14);
    ASSERT_EQ(small.size(), 1u);
    EXPECT_EQ(popcount(small[0]), 5);
    EXPECT_EQ(small[0] & (Mask{0b111} << 10), Mask{0b111} << 10);
}

TEST(Constructions, TuranSystemsPutATripleInEveryFourSet) {
    // Part sizes, and the triples they give: three inside-part counts plus
    // C(a,2)b + C(b,2)c + C(c,2)a.
    struct Case {
        int a, b, c;
        std::size_t triples;
    } cases[] = {{3, 3, 3, 30}, {2, 2, 2, 6}, {6, 6, 6, 330}, {4, 7, 7, 347}, {5, 0, 4, 44}};
    for (const Case& cs : cases) {
        SCOPED_TRACE(std::to_string(cs.a) + "/" + std::to_string(cs.b) + "/" + std::to_string(cs.c));
        const int v = cs.a + cs.b + cs.c;
        auto triples = turanTriples(cs.a, cs.b, cs.c);
        EXPECT_EQ(triples.size(), cs.triples);
        std::set<Mask> family(triples.begin(), triples.end());
        EXPECT_EQ(family.size(), triples.size());
        for (Mask t : triples) EXPECT_EQ(popcount(t), 3);
        // Every 4-set holds a member.
        Mask pts[32];
        for (int i = 0; i < v; ++i) pts[i] = Mask{1} << i;
        int missed = 0;
        forEachCombination(pts, v, 4, [&](Mask q) {
            bool held = false;
            for (Mask m = q; m; m &= m - 1) held |= family.count(q & ~(m & (~m + 1))) > 0;
            missed += !held;
        });
        EXPECT_EQ(missed, 0);
    }
    // Taking all of a Turan system's triples as 3-point rows gives the lotto
    // design L(9,3,4,3); without one triple some 4-set has no row.
    auto triples = turanTriples(3, 3, 3);
    EXPECT_TRUE(verifyWheel(9, 3, 4, 3, 0, rows(triples)).ok);
    triples.pop_back();
    EXPECT_FALSE(verifyWheel(9, 3, 4, 3, 0, rows(triples)).ok);
}

TEST(Constructions, DevelopedBaseBlocksAreTheWholeOrbits) {
    std::vector<int> shift7(7), times2(7), shift17(17);
    for (int x = 0; x < 7; ++x)
        shift7[static_cast<std::size_t>(x)] = (x + 1) % 7, times2[static_cast<std::size_t>(x)] = 2 * x % 7;
    for (int x = 0; x < 17; ++x) shift17[static_cast<std::size_t>(x)] = (x + 1) % 17;
    // {0,1,3} has every difference mod 7 once: its translates are the Fano
    // plane, and x -> 2x maps the plane onto itself.
    auto fano = developBlocks({0b1011}, {shift7});
    expectSteinerSystem(fano, 7, 3, 2);
    EXPECT_EQ(developBlocks({0b1011}, {shift7, times2}), fano);
    // Differences 1..8 mod 17 from three base triples: a C(17,3,2) wheel.
    auto pairs17 =
        developBlocks({0b1011, (1u << 0) | (1u << 4) | (1u << 9), (1u << 0) | (1u << 6) | (1u << 13)}, {shift17});
    EXPECT_EQ(pairs17.size(), 51u);
    EXPECT_TRUE(verifyWheel(17, 3, 2, 2, 0, rows(pairs17)).ok);
    EXPECT_THROW(developBlocks({Mask{1} << 9}, {shift7}), std::invalid_argument);
}

TEST(Constructions, TwoAddedPointsJoinTheRowsOfASmallerCovering) {
    std::vector<int> shift17(17);
    for (int x = 0; x < 17; ++x) shift17[static_cast<std::size_t>(x)] = (x + 1) % 17;
    auto pairs17 =
        developBlocks({0b1011, (1u << 0) | (1u << 4) | (1u << 9), (1u << 0) | (1u << 6) | (1u << 13)}, {shift17});
    std::vector<Mask> allPairs10;
    for (int a = 0; a < 10; ++a)
        for (int b = a + 1; b < 10; ++b) allPairs10.push_back((Mask{1} << a) | (Mask{1} << b));
    struct Case {
        std::vector<Mask> wheel, smaller;
        int v, k, t;
    } cases[] = {
        {inversivePlane(3), allPairs10, 10, 4, 3},  // C(12,4,3) from S(3,4,10)
        {inversivePlane(4), pairs17, 17, 5, 3},     // C(19,5,3) from S(3,5,17)
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.v);
        auto blocks = addTwoPoints(c.wheel, c.smaller, c.v);
        EXPECT_EQ(blocks.size(), c.wheel.size() + c.smaller.size());
        for (Mask b : blocks) EXPECT_EQ(popcount(b), c.k);
        EXPECT_TRUE(verifyWheel(c.v + 2, c.k, c.t, c.t, 0, rows(blocks)).ok);
        // Without a row of the smaller covering, some old pair misses the
        // new points: every row of these holds a pair no other row holds.
        auto fewer = c.smaller;
        fewer.pop_back();
        EXPECT_FALSE(verifyWheel(c.v + 2, c.k, c.t, c.t, 0, rows(addTwoPoints(c.wheel, fewer, c.v))).ok);
    }
}

TEST(Constructions, BaseBlockWheelsDevelopToTheCoveringsTheyClaim) {
    for (const BaseBlockWheel& w : baseBlockWheels()) {
        SCOPED_TRACE(designName({w.v, w.k, w.t, w.t}));
        for (const auto& b : w.base) {
            std::set<int> pts(b.begin(), b.end());
            EXPECT_EQ(pts.size(), static_cast<std::size_t>(w.k));
            EXPECT_GE(*pts.begin(), 0);
            EXPECT_LT(*pts.rbegin(), w.v);
        }
        auto blocks = developBaseBlockWheel(w);
        EXPECT_EQ(blocks.size(), w.rows);
        EXPECT_TRUE(verifyWheel(w.v, w.k, w.t, w.t, 0, rows(blocks)).ok);
        // The wheel is the union of whole orbits: no base block can go.
        auto fewer = w;
        fewer.base.pop_back();
        EXPECT_FALSE(verifyWheel(w.v, w.k, w.t, w.t, 0, rows(developBaseBlockWheel(fewer))).ok);
        // Every generator maps the wheel onto itself.
        std::set<Mask> wheel(blocks.begin(), blocks.end());
        for (const auto& g : cyclicMaps(w.v, w.n, w.multiplier))
            for (Mask b : blocks) {
                Mask img = 0;
                for (Mask m = b; m; m &= m - 1) img |= Mask{1} << g[static_cast<std::size_t>(std::countr_zero(m))];
                EXPECT_TRUE(wheel.count(img));
            }
    }
    EXPECT_THROW(cyclicMaps(18, 18, 3), std::invalid_argument);  // 3 is no unit mod 18
}

TEST(Constructions, OfferedForTheCatalogueDesignsTheyFit) {
    auto byName = [](const Design& d) {
        std::vector<std::string> hows;
        for (const Wheel& w : constructionsFor(d)) hows.push_back(w.how);
        return hows;
    };
    EXPECT_EQ(byName({17, 5, 3, 3}).size(), 1u);
    EXPECT_EQ(byName({16, 4, 3, 3}).size(), 1u);
    EXPECT_EQ(byName({10, 4, 3, 3}).size(), 1u);
    // The complement design gets the complemented system.
    auto comp = constructionsFor({10, 6, 7, 6});
    ASSERT_EQ(comp.size(), 1u);
    EXPECT_TRUE(verifyWheel(10, 6, 7, 6, 0, rows(comp[0].blocks)).ok);
    EXPECT_TRUE(byName({16, 6, 5, 5}).empty());
    EXPECT_EQ(byName({18, 6, 5, 5}).size(), 1u);
}

TEST(Designs, EqualDesignsInDifferentDatabasesShareOneKey) {
    auto cat = fullCatalog();
    auto key = [&](const char* db, const char* name) {
        const CatalogEntry* e = findCatalogEntry(cat, db, name);
        EXPECT_NE(e, nullptr) << name;
        return e ? canonical(freeDesign(e->table)) : Design{};
    };
    // 中7保6 on 11 numbers is the complement of 中4保4 on 11.
    EXPECT_EQ(key("XuanzhuanF6", "561176"), key("Xuanzhuancj", "1144"));
    // ... on 10 numbers, of the one-banker 中4保4 on 10 free numbers.
    EXPECT_EQ(key("XuanzhuanF6", "561076"), key("XuanzhuanDT", "1D1144"));
    // The basic 4-of-3 wheels are the super 中4保3 ones.
    EXPECT_EQ(key("Xuanzhuanjb", "14"), key("Xuanzhuancj", "1443"));
    EXPECT_NE(key("Xuanzhuanjb", "14"), key("Xuanzhuancj", "1444"));
}
