// The hit count of bets against a draw, the parallel pass that counts every
// bet of a list, and the views the grids read (remaining and filtered bets,
// in list order, by hits, by page), checked against plain loops.
#include "zonepick/prize/hitcheck.h"

#include "common/betlist/betlist.h"
#include "common/betlist/generate.h"
#include "common/betlist/parallel.h"
#include "zonepick/lists/listtable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>

using namespace common::prize;
using namespace zonepick::prize;
using betlist::Packed;

namespace {

DrawNumbers draw(std::array<int, 5> front, std::array<int, 2> back, int issue = 2024001) {
    DrawNumbers d;
    d.issue = issue;
    d.front = front;
    d.back = back;
    return d;
}

Packed bet7(std::array<int, 7> b) { return betlist::pack(b); }

// The hits of one bet of a list of `shape`, counted plainly: the reference
// the pass is checked against.
Hits hitsOf(const betlist::Shape& shape, Packed bet, const DrawNumbers& draw) {
    Hits h;
    for (int n : draw.front) {
        if (n <= 0) continue;
        for (int i = 0; i < shape.frontPlaces; ++i)
            if (betlist::place(bet, i) == n) {
                ++h.front;
                break;
            }
    }
    for (int n : draw.back) {
        if (n <= 0) continue;
        for (int i = shape.frontPlaces; i < shape.places; ++i)
            if (betlist::place(bet, i) == n) {
                ++h.back;
                break;
            }
    }
    return h;
}

// Excludes the bets whose idx `pick` accepts, as a filter would.
void exclude(betlist::BetList& list, const std::function<bool(long long)>& pick) {
    betlist::Edit e(list);
    e.pass([&](betlist::ChunkCursor& cur) {
        std::uint64_t* ex = cur.put(betlist::Flag::Excluded);
        for (std::uint32_t i = 0; i < cur.count; ++i)
            if (pick(cur.firstIdx + i)) ex[i / 64] |= std::uint64_t{1} << (i % 64);
    });
    ASSERT_TRUE(list.commit(e).ok());
}

// Random 5 + 2 bets (front 1..35 distinct, back 1..12 distinct).
std::vector<Packed> randomBets(std::size_t n, unsigned seed) {
    std::mt19937 rng(seed);
    std::vector<Packed> out;
    std::vector<int> f(35), b(12);
    for (int i = 0; i < 35; ++i) f[size_t(i)] = i + 1;
    for (int i = 0; i < 12; ++i) b[size_t(i)] = i + 1;
    for (std::size_t k = 0; k < n; ++k) {
        std::shuffle(f.begin(), f.end(), rng);
        std::shuffle(b.begin(), b.end(), rng);
        std::array<int, 7> bet{};
        std::copy(f.begin(), f.begin() + 5, bet.begin());
        std::sort(bet.begin(), bet.begin() + 5);
        bet[5] = std::min(b[0], b[1]);
        bet[6] = std::max(b[0], b[1]);
        out.push_back(bet7(bet));
    }
    return out;
}

}  // namespace

// Hits are whole numbers: a drawn 07 is not found in 17, 27 or 70, and a
// number counts once wherever it stands.
TEST(Hits, CountWholeNumbersOfEachZone) {
    const auto& shape = zonepick::lists::shape();
    const DrawNumbers d = draw({7, 10, 21, 30, 35}, {1, 12});
    const struct {
        std::array<int, 7> bet;
        Hits hits;
    } cases[] = {
        {{7, 10, 21, 30, 35, 1, 12}, {5, 2}},
        {{17, 27, 1, 2, 3, 4, 5}, {0, 0}},      // 17, 27 are not 07; back 4, 5 not drawn
        {{2, 3, 4, 5, 7, 2, 11}, {1, 0}},       // 07 at the last place
        {{1, 11, 12, 20, 31, 10, 12}, {0, 1}},  // back 12 drawn; front 1 and 12 are back numbers of the draw
        {{10, 12, 21, 22, 35, 1, 2}, {3, 1}},
        {{7, 7, 7, 7, 7, 12, 12}, {1, 1}},  // a number held twice counts once
        {{0, 0, 0, 0, 0, 0, 0}, {0, 0}},    // an empty bet holds nothing
    };
    for (const auto& c : cases) {
        EXPECT_EQ(hitsOf(shape, bet7(c.bet), d), c.hits) << c.bet[0] << " " << c.bet[4];
        const auto list = betlist::BetList::fromBets("zuhe", shape, {bet7(c.bet)});
        const auto check = HitCheck::run(*list, d);
        ASSERT_TRUE(check);
        EXPECT_EQ(check->hits(bet7(c.bet)), c.hits);
        EXPECT_EQ(check->count(Side::Remaining, c.hits), 1);
    }
    // 70 is no number of a 35-number front zone but a list read from text may hold it.
    const DrawNumbers seventy = draw({7, 1, 2, 3, 4}, {5, 6});
    EXPECT_EQ(hitsOf(shape, bet7({70, 8, 9, 10, 11, 5, 12}), seventy), (Hits{0, 1}));
}

TEST(Hits, SixNumberBetsCountTheFrontNumbersOnly) {
    const auto shape = betlist::Shape::sixNumber(35);
    const DrawNumbers d = draw({1, 5, 12, 21, 33}, {10, 11});
    const struct {
        std::array<int, 6> bet;
        int hits;
    } cases[] = {
        {{10, 11, 12, 13, 14, 15}, 1},  // 12 only: 1 is not in 10, 11 or 21's neighbours
        {{15, 25, 35, 2, 3, 4}, 0},     // draw 5 is not 15, 25 or 35
        {{1, 5, 12, 21, 33, 34}, 5},   {{2, 3, 4, 6, 7, 8}, 0},
        {{10, 11, 2, 3, 4, 6}, 0},  // the draw's back numbers play no part
    };
    std::vector<Packed> bets;
    for (const auto& c : cases) {
        const Packed p = betlist::pack(c.bet);
        EXPECT_EQ(hitsOf(shape, p, d), (Hits{c.hits, 0}));
        bets.push_back(p);
    }
    const auto list = betlist::BetList::fromBets("zuhef", shape, bets);
    const auto check = HitCheck::run(*list, d);
    ASSERT_TRUE(check);
    for (std::size_t i = 0; i < bets.size(); ++i) EXPECT_EQ(check->hits(bets[i]).front, cases[i].hits);
    EXPECT_EQ(check->count(Side::Remaining, Hits{5, 0}), 1);
    EXPECT_EQ(check->count(Side::Remaining, Hits{0, 0}), 3);
}

// The pass over a list of several chunks, with exclusions, counts what a
// plain loop counts, and the views give exactly the bets a plain loop lists.
class HitCheckViews : public ::testing::TestWithParam<int> {};

TEST_P(HitCheckViews, AgreeWithPlainLoops) {
    betlist::setThreadCount(GetParam());
    const auto& shape = zonepick::lists::shape();
    const std::size_t n = 3 * betlist::ChunkBets + 1234;
    const std::vector<Packed> bets = randomBets(n, 7);
    auto list = betlist::BetList::fromBets("zuhe", shape, bets);
    // Chunk 1 untouched (nothing excluded), the others with every third bet out.
    exclude(*list, [](long long idx) {
        return idx % 3 == 0 && (idx <= (long long)betlist::ChunkBets || idx > 2 * (long long)betlist::ChunkBets);
    });
    const DrawNumbers d = draw({3, 9, 17, 24, 35}, {2, 11});
    const auto check = HitCheck::run(*list, d);
    betlist::setThreadCount(0);
    ASSERT_TRUE(check);

    std::array<std::vector<long long>, 2> sides;   // idx in list order
    std::array<std::vector<long long>, 2> byHits;  // idx by hits, list order among equal
    std::array<long long, 2 * HitCheck::Classes> counts{};
    for (long long idx = 1; idx <= (long long)n; ++idx) {
        const int s = list->excluded(idx) ? 1 : 0;
        const Hits h = hitsOf(shape, bets[size_t(idx - 1)], d);
        ++counts[size_t(s * HitCheck::Classes + HitCheck::classOf(h))];
        sides[size_t(s)].push_back(idx);
    }
    for (int s = 0; s < 2; ++s) {
        byHits[size_t(s)] = sides[size_t(s)];
        std::stable_sort(byHits[size_t(s)].begin(), byHits[size_t(s)].end(), [&](long long a, long long b) {
            return HitCheck::classOf(hitsOf(shape, bets[size_t(a - 1)], d)) >
                   HitCheck::classOf(hitsOf(shape, bets[size_t(b - 1)], d));
        });
    }
    for (int s = 0; s < 2; ++s)
        for (int k = 0; k < HitCheck::Classes; ++k)
            EXPECT_EQ(check->count(Side(s), k), counts[size_t(s * HitCheck::Classes + k)]) << s << "/" << k;
    EXPECT_EQ(check->sideCount(Side::Remaining), (long long)sides[0].size());
    EXPECT_EQ(check->sideCount(Side::Filtered), (long long)sides[1].size());
    EXPECT_GT(check->count(Side::Remaining, Hits{3, 1}), 0);

    for (int s = 0; s < 2; ++s) {
        const Side side = Side(s);
        // Whole views, row by row.
        for (const zonepick::prize::Order order : {zonepick::prize::Order::List, zonepick::prize::Order::ByHits}) {
            const auto& expected = order == zonepick::prize::Order::List ? sides[size_t(s)] : byHits[size_t(s)];
            const auto view = HitCheck::View::all(side, order);
            ASSERT_EQ(check->rowCount(view), (long long)expected.size());
            for (std::size_t r = 0; r < expected.size(); r += 97)
                ASSERT_EQ(check->rowIdx(view, (long long)r), expected[r]) << s << " row " << r;
            EXPECT_EQ(check->rowIdx(view, (long long)expected.size() - 1), expected.back());
            EXPECT_EQ(check->rowIdx(view, (long long)expected.size()), 0);
            EXPECT_EQ(check->rowIdx(view, -1), 0);
            std::vector<long long> walked;
            check->forEach(side, order, [&](long long idx, Packed bet) {
                EXPECT_EQ(bet, bets[size_t(idx - 1)]);
                walked.push_back(idx);
                return true;
            });
            EXPECT_EQ(walked, expected);
        }
        // Pages: windows of 10000 bet numbers, each bet number on one page.
        long long seen = 0;
        for (long long page = 1; page <= 21; ++page) {
            const auto view = HitCheck::View::ofPage(side, page);
            const long long rows = check->rowCount(view);
            std::vector<long long> expected;
            for (long long idx : sides[size_t(s)])
                if (idx >= (page - 1) * 10000 + 1 && idx <= page * 10000) expected.push_back(idx);
            ASSERT_EQ(rows, (long long)expected.size()) << page;
            for (long long r = 0; r < rows; r += 37) ASSERT_EQ(check->rowIdx(view, r), expected[size_t(r)]);
            if (rows) {
                EXPECT_EQ(check->rowIdx(view, rows - 1), expected.back());
            }
            seen += rows;
        }
        EXPECT_EQ(seen, (long long)sides[size_t(s)].size());
        for (long long page : {0LL, -3LL, 22LL, 1LL << 60})
            EXPECT_EQ(check->rowCount(HitCheck::View::ofPage(side, page)), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Threads, HitCheckViews, ::testing::Values(1, 4));

// A check keeps the list as it was: a later command does not move its rows.
TEST(HitCheck, KeepsTheListAsItStoodAndStopsOnCancel) {
    const auto& shape = zonepick::lists::shape();
    auto list = betlist::BetList::fromBets("zuhe", shape, randomBets(5000, 3));
    const auto check = HitCheck::run(*list, draw({1, 2, 3, 4, 5}, {1, 2}));
    ASSERT_TRUE(check);
    exclude(*list, [](long long idx) { return idx <= 100; });
    EXPECT_EQ(check->sideCount(Side::Remaining), 5000);
    EXPECT_EQ(check->rowIdx(HitCheck::View::all(Side::Remaining), 0), 1);

    EXPECT_FALSE(HitCheck::run(*list, draw({1, 2, 3, 4, 5}, {1, 2}), [](long long, long long) { return false; }));

    const auto empty = betlist::BetList::fromBets("zuhe", shape, {});
    const auto none = HitCheck::run(*empty, draw({1, 2, 3, 4, 5}, {1, 2}));
    ASSERT_TRUE(none);
    EXPECT_EQ(none->sideCount(Side::Remaining), 0);
    EXPECT_EQ(none->rowCount(HitCheck::View::ofPage(Side::Remaining, 1)), 0);
    EXPECT_EQ(none->rowIdx(HitCheck::View::all(Side::Filtered, zonepick::prize::Order::ByHits), 0), 0);
}
