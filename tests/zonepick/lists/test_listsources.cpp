// The plain parts of the list sources: the banker/drag bets, the rotation
// matrix mapped into the picks (and, on the wheels built beside the program,
// the guarantee each menu promises), the source table.
#include "common/betlist/generate.h"
#include "common/platform/apppaths.h"
#include "common/platform/db.h"
#include "zonepick/lists/listsources.h"
#include "zonepick/lists/listtable.h"
#include "zonepick/state/rotationnames.h"
#include "zonepick/state/state.h"

#include <gtest/gtest.h>

#include <QFileInfo>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

using namespace zonepick;
using namespace zonepick::lists;
using namespace zonepick::state;
using namespace zonepick::lists::sources;

namespace {

// Drains a source into a vector by running it with a callback that unpacks each batch in the order
// it arrives, so index checks in the tests below see the source's own order. The whole list ends
// up in memory, which is why very large lists are checked by their total alone.
std::vector<Bet> betsOf(const betlist::Source& s) {
    std::vector<Bet> out;
    s.run([&](const betlist::Packed* p, std::size_t n) {
        for (std::size_t i = 0; i < n; ++i) out.push_back(lists::unpack(p[i]));
        // True asks the source to carry on with the next batch; the tests rely on getting the full
        // list.
        return true;
    });
    return out;
}

TEST(ListSources, TableOfSources) {
    struct Row {
        ListSource s;
        const char* form;
        const char* table;
    };
    const Row rows[] = {
        {ListSource::Generated, "GAgan", "zuhe"},
        {ListSource::Recalled, "GAganMb", "zuhe"},
        {ListSource::ReadFromText, "GAganRead", "zuheRead"},
        {ListSource::RotationMatrix, "GAganRote", "zuheRote"},
        {ListSource::RotationRecalled, "GAganRoteMb", "zuheRote"},
        {ListSource::GroupTemplate, "GAganZhMb", "zuheMoban"},
        {ListSource::BankerDrag, "Gdanagan", "zuhe"},
    };
    // Ties this table to kListSources: a source added there without a row here stops the test
    // before the loop, instead of going unchecked.
    ASSERT_EQ(std::size(rows), kListSources.size());
    for (const Row& r : rows) {
        EXPECT_EQ(formName(r.s), QString::fromLatin1(r.form));
        EXPECT_EQ(listTable(r.s), QString::fromLatin1(r.table));
        // Checks the returned name against the list table lookup as well, so the two cannot drift
        // apart. Several sources may share one table, as the three that give zuhe do.
        EXPECT_TRUE(lists::isListTable(listTable(r.s)));
    }
}

// ---------------------------------------------------------- banker / drag

TEST(BankerDrag, CountsAgreeWithTheBetsAndWithThePickingWindow) {
    // One set of pick sizes and the bets it must give. The front contributes C(drags, 5 -
    // bankers). The back contributes C(backDrags, 2) without a back banker, backDrags with one,
    // and 1 with two. For 1/35+0/24 that is C(35,4) * C(24,2) = 52360 * 276 = 14451360.
    struct Case {
        int bankers, drags, backBankers, backDrags;
        long long n;
    };
    const Case cases[] = {
        {2, 4, 0, 3, 12},                            // C(4,3) * C(3,2)
        {1, 4, 0, 2, 1},                             // C(4,4) * 1
        {1, 3, 0, 5, 0},                             // fewer drags than free places
        {4, 7, 0, 4, 42},                            // one drag among four bankers
        {0, 6, 0, 3, 18},                            // no front banker: as the generated list
        {5, 3, 0, 3, 3},                             // five bankers are the whole front
        {6, 3, 0, 3, 0},                             // more bankers than places
        {2, 5, 1, 4, 40},                            // one back banker: each back drag with it
        {2, 5, 1, 0, 0},                             // no back drag to go with it
        {2, 5, 2, 6, 10},                            // two back bankers: the back of every bet
        {2, 5, 3, 6, 0},                             // three cannot stand in two places
        {0, 6, 0, 1, 0},                             // a single back drag without banker
        {0, 6, 0, 0, 0},  {1, 35, 0, 24, 14451360},  // the largest list
    };
    for (const Case& c : cases) {
        BankerDragPicks p;
        // Front bankers start at 30 and back bankers at 20 while drags count up from 1, so in the
        // cases that are listed out no number is both banker and drag. A new case with many drags
        // has to keep that gap.
        for (int i = 0; i < c.bankers; ++i) p.bankers.push_back(30 + i);
        for (int i = 0; i < c.drags; ++i) p.drags.push_back(1 + i);
        for (int i = 0; i < c.backBankers; ++i) p.backBankers.push_back(20 + i);
        for (int i = 0; i < c.backDrags; ++i) p.backDrags.push_back(1 + i);
        SCOPED_TRACE(testing::Message() << c.bankers << "/" << c.drags << "+" << c.backBankers << "/" << c.backDrags);
        EXPECT_EQ(bankerDragCount(p), c.n);
        const betlist::Source s = bankerDragSource(p);
        // The total announced by the source has to match the separate count before a single bet is
        // produced.
        EXPECT_EQ(s.total, c.n);
        // The largest case stops here: its count and total are already checked, and unpacking over
        // fourteen million bets would only cost time and memory.
        if (c.n > 100000) continue;
        const std::vector<Bet> bets = betsOf(s);
        EXPECT_EQ((long long)bets.size(), c.n);
        for (const Bet& b : bets) {
            // is_sorted accepts equal neighbours, so adjacent_find is needed too; together they
            // demand five strictly rising front numbers.
            EXPECT_TRUE(std::is_sorted(b.begin(), b.begin() + 5) &&
                        std::adjacent_find(b.begin(), b.begin() + 5) == b.begin() + 5);
            EXPECT_LT(b[5], b[6]);
            for (int k : p.bankers) EXPECT_TRUE(std::count(b.begin(), b.begin() + 5, k));
            for (int k : p.backBankers) EXPECT_TRUE(std::count(b.begin() + 5, b.end(), k));
        }
        // Works on a sorted copy because std::unique only notices equal neighbours. It returns the
        // end exactly when nothing was dropped, and an empty list passes as well.
        std::vector<Bet> unique = bets;
        std::sort(unique.begin(), unique.end());
        EXPECT_EQ(std::unique(unique.begin(), unique.end()), unique.end()) << "a bet twice";
    }
}

// Pins the sequence, not just the set. Two bankers leave three places for four drags, giving 4
// fronts, each followed by its 3 back pairs before the next front starts, hence 12 bets.
TEST(BankerDrag, OrderOfTheBets) {
    // Bankers 7 and 20 (marked in that order), drags 3 9 15 22, back 2 5 11.
    BankerDragPicks p{{7, 20}, {3, 9, 15, 22}, {}, {2, 5, 11}};
    const std::vector<Bet> bets = betsOf(bankerDragSource(p));
    ASSERT_EQ(bets.size(), 12u);
    EXPECT_EQ(bets[0], (Bet{3, 7, 9, 15, 20, 2, 5}));
    EXPECT_EQ(bets[1], (Bet{3, 7, 9, 15, 20, 2, 11}));
    EXPECT_EQ(bets[2], (Bet{3, 7, 9, 15, 20, 5, 11}));
    // Index 3 is the second front with the first back pair: drags 3 9 22 follow 3 9 15, and the
    // pair starts over at 2 5.
    EXPECT_EQ(bets[3], (Bet{3, 7, 9, 20, 22, 2, 5}));
    // The last bet takes the highest drags, 9 15 22, and the highest back pair.
    EXPECT_EQ(bets[11], (Bet{7, 9, 15, 20, 22, 5, 11}));
    // The marking order does not matter.
    BankerDragPicks reversed{{20, 7}, {3, 9, 15, 22}, {}, {2, 5, 11}};
    EXPECT_EQ(betsOf(bankerDragSource(reversed)), bets);

    // A banker below or above every drag takes the first or the last place.
    for (int banker : {1, 35}) {
        // Five drags for four places give five bets, and the banker's place is the same in each:
        // index 0 for banker 1, index 4 for banker 35.
        BankerDragPicks edge{{banker}, {3, 9, 15, 22, 30}, {}, {2, 5}};
        for (const Bet& b : betsOf(bankerDragSource(edge))) EXPECT_EQ(b[banker == 1 ? 0 : 4], banker);
    }

    // One back banker 6 with back drags 2 and 9: 2 6, then 6 9, after each front.
    BankerDragPicks back{{1, 2, 3, 4}, {5, 7}, {6}, {2, 9}};
    // Four front bankers leave one place, so drags 5 and 7 give two fronts, each with two back
    // pairs: four bets.
    const std::vector<Bet> withBack = betsOf(bankerDragSource(back));
    ASSERT_EQ(withBack.size(), 4u);
    EXPECT_EQ(withBack[0], (Bet{1, 2, 3, 4, 5, 2, 6}));
    EXPECT_EQ(withBack[1], (Bet{1, 2, 3, 4, 5, 6, 9}));
    EXPECT_EQ(withBack[2], (Bet{1, 2, 3, 4, 7, 2, 6}));

    // Two back bankers, marked 9 then 4: every bet ends 4 9.
    BankerDragPicks two{{1}, {5, 7, 8, 10, 12}, {9, 4}, {2, 3}};
    // Four of the five drags give five fronts. Back drags 2 and 3 must add nothing, since the two
    // back bankers already fill both places.
    const std::vector<Bet> withTwo = betsOf(bankerDragSource(two));
    ASSERT_EQ(withTwo.size(), 5u);
    for (const Bet& b : withTwo) {
        EXPECT_EQ(b[5], 4);
        EXPECT_EQ(b[6], 9);
    }
}

// Numbers are chosen out of order on purpose: drags must come back ascending, while bankers keep
// the order in which they were marked. bankerDragSource accepts either order.
TEST(BankerDrag, PicksComeFromTheChosenNumbersOrThePrediction) {
    resetState();
    State& s = state::state();
    for (int n : {22, 3, 15, 9}) ASSERT_TRUE(s.picks.front.choose(n).ok);
    for (int n : {20, 7}) ASSERT_TRUE(s.picks.front.markBanker(n).ok);
    for (int n : {11, 2, 5}) ASSERT_TRUE(s.picks.back.choose(n).ok);
    ASSERT_TRUE(s.picks.back.markBanker(8).ok);
    BankerDragPicks p = bankerDragPicks(s);
    EXPECT_EQ(p.bankers, (std::vector<int>{20, 7}));
    EXPECT_EQ(p.drags, (std::vector<int>{3, 9, 15, 22}));
    EXPECT_EQ(p.backBankers, std::vector<int>{8});
    EXPECT_EQ(p.backDrags, (std::vector<int>{2, 5, 11}));
    // Switching to the prediction replaces the drags of both zones; the bankers still come from
    // the marked picks, as the final bet with 7, 20 and 8 shows.
    s.sim.UsePrediction = true;
    s.sim.Prediction[0] = 15;
    s.sim.Prediction[1] = 3;
    s.sim.Prediction[2] = 9;
    // The size says how many leading entries of Prediction count. The three entries 15 3 9 come
    // back sorted as 3 9 15.
    s.sim.PredictionSize = 3;
    s.sim.PredictionHou[0] = 5;
    s.sim.PredictionSizeHou = 1;
    p = bankerDragPicks(s);
    EXPECT_EQ(p.drags, (std::vector<int>{3, 9, 15}));
    EXPECT_EQ(p.backDrags, std::vector<int>{5});
    // Two bankers and three drags fill the front in one way, and back banker 8 with drag 5 fills
    // the back in one way.
    EXPECT_EQ(bankerDragCount(p), 1);
    EXPECT_EQ(betsOf(bankerDragSource(p)).front(), (Bet{3, 7, 9, 15, 20, 5, 8}));
    // The state is shared by the whole test program, so the prediction switch and the picks must
    // not leak into later tests.
    resetState();
}

// ---------------------------------------------------------- rotation matrix

TEST(Rotation, PositionsMapIntoThePool) {
    // Matrix positions count from 1 and index the pool in the order given. Here the pool is
    // ascending, so position 2 is 7 and position 9 is 30.
    const std::vector<int> picks{3, 7, 9, 12, 14, 18, 21, 25, 30, 33};
    // Positions 2 4 5 7 9: the 2nd, 4th, 5th, 7th and 9th smallest pick.
    RotationFronts r = rotationFronts({{2, 4, 5, 7, 9}}, picks);
    ASSERT_EQ(r.fronts.size(), 1u);
    EXPECT_EQ(r.fronts[0], (Front{7, 12, 14, 21, 30}));
    // A banker pool: banker 25 first, then the chosen numbers; the row sorts.
    const std::vector<int> pool{25, 3, 7, 9, 12, 14, 18, 21, 30, 33};
    r = rotationFronts({{1, 2, 3, 4, 5}, {1, 6, 7, 8, 9}}, pool);
    ASSERT_EQ(r.fronts.size(), 2u);
    // Positions 1 to 5 pick 25 3 7 9 12, and sorting moves the banker from first to last.
    EXPECT_EQ(r.fronts[0], (Front{3, 7, 9, 12, 25}));
    EXPECT_EQ(r.fronts[1], (Front{14, 18, 21, 25, 30}));
    // Rows that cannot be mapped are left out and counted: a position 0,
    // beyond the pool, or repeated.
    r = rotationFronts({{0, 1, 2, 3, 4}, {1, 2, 3, 4, 11}, {1, 1, 2, 3, 4}, {6, 7, 8, 9, 10}}, pool);
    EXPECT_EQ(r.rejected, 3);
    // The one good row survives after three bad ones, so a rejected row neither ends the mapping
    // nor leaves a gap in the result.
    ASSERT_EQ(r.fronts.size(), 1u);
    EXPECT_EQ(r.fronts[0], (Front{14, 18, 21, 30, 33}));
}

// The second argument limits how many picks are used, and fewer than two give no pair. Pairs come
// out ascending inside and in order, whatever order the picks had.
TEST(Rotation, EachFrontWithEveryBackPairInOrder) {
    EXPECT_TRUE(backPairs({5}, 1).empty());
    EXPECT_TRUE(backPairs({}, 0).empty());
    EXPECT_EQ(backPairs({9, 4}, 2), (std::vector<std::array<int, 2>>{{4, 9}}));
    EXPECT_EQ(backPairs({11, 2, 5}, 3), (std::vector<std::array<int, 2>>{{2, 5}, {2, 11}, {5, 11}}));
    EXPECT_EQ(backPairs({11, 2, 5}, 9).size(), 3u);  // no more than the picks

    const std::vector<Front> fronts{{1, 2, 3, 4, 5}, {6, 7, 8, 9, 10}};
    const std::vector<Bet> bets = betsOf(rotationSource(fronts, backPairs({2, 5, 11}, 3)));
    ASSERT_EQ(bets.size(), 6u);
    EXPECT_EQ(bets[0], (Bet{1, 2, 3, 4, 5, 2, 5}));
    EXPECT_EQ(bets[1], (Bet{1, 2, 3, 4, 5, 2, 11}));
    EXPECT_EQ(bets[2], (Bet{1, 2, 3, 4, 5, 5, 11}));
    // The back pair changes fastest, so the second front begins at index 3, after the three pairs
    // of the first.
    EXPECT_EQ(bets[3], (Bet{6, 7, 8, 9, 10, 2, 5}));
    EXPECT_EQ(rotationSource(fronts, {}).total, 0);
    EXPECT_TRUE(betsOf(rotationSource(fronts, {})).empty());
}

// Fixture for tests that read the wheel databases made by the build. It points the shipped folder
// there and clears the shared state before and after each test, because both are global to the
// process.
class RotationWheels : public testing::Test {
protected:
    void SetUp() override {
        plat::setShippedFolder(QStringLiteral(ZONEPICK_BUILD_DIR));
        resetState();
    }
    void TearDown() override {
        resetState();
        plat::setShippedFolder({});
    }
    static std::vector<MatrixRow> tableRows(const char* db, const QString& table) {
        const QString path = plat::shippedFile(QLatin1String(db));
        EXPECT_FALSE(path.isEmpty()) << db << " not built";
        if (path.isEmpty()) return {};
        auto d = plat::Database::open(path, plat::Database::Mode::ReadOnly);
        auto rs = plat::Recordset::openTable(*d, table);
        return readMatrixRows(rs.get());
    }
    // Whenever x numbers of the pool are drawn (the bankers among them),
    // some bet holds at least y of them.
    static void expectGuarantee(const std::vector<Bet>& bets, const std::vector<int>& pool, int bankers, int x, int y) {
        // Each bet's front becomes a mask with one bit per number. The zone's numbers stay well
        // below 64, so a single AND and a bit count tell how many numbers a bet shares with a
        // draw.
        std::vector<std::uint64_t> masks;
        for (const Bet& b : bets) {
            std::uint64_t m = 0;
            for (int i = 0; i < 5; ++i) m |= std::uint64_t{1} << b[size_t(i)];
            masks.push_back(m);
        }
        std::uint64_t bankerMask = 0;
        for (int i = 0; i < bankers; ++i) bankerMask |= std::uint64_t{1} << pool[size_t(i)];
        // Relies on the pool listing its bankers first. They belong to every draw tried, so the
        // walk only varies the rest.
        const std::vector<int> others(pool.begin() + bankers, pool.end());
        long long draws = 0, missed = 0;
        // Builds each combination of the remaining numbers once by moving only forwards from the
        // last one taken; left is how many are still to add. It starts at x - bankers, so x must
        // not be smaller than the banker count. Twelve picks with x = 4 give C(12,4) = 495 draws.
        std::function<void(int, int, std::uint64_t)> walk = [&](int from, int left, std::uint64_t drawn) {
            if (left == 0) {
                ++draws;
                bool kept = false;
                for (std::uint64_t m : masks)
                    if (__builtin_popcountll(m & drawn) >= y) {
                        kept = true;
                        break;
                    }
                if (!kept) ++missed;
                return;
            }
            // Stops where too few numbers remain to complete the draw: with 12 numbers and 4 to
            // take, the first goes no further than index 8.
            for (int i = from; i + left <= int(others.size()); ++i)
                walk(i + 1, left - 1, drawn | std::uint64_t{1} << others[size_t(i)]);
        };
        walk(0, x - bankers, bankerMask);
        // Without this check a walk that tried no draw would pass, since nothing would have been
        // missed.
        EXPECT_GT(draws, 0);
        EXPECT_EQ(missed, 0) << "of " << draws << " draws";
    }
};

TEST_F(RotationWheels, ListsFromTheBuiltWheelsKeepTheirGuarantee) {
    State& s = state::state();
    // Picks spread over the zone, so a position mapped into the wrong place
    // would show.
    const std::vector<int> picks{2, 5, 8, 11, 13, 17, 19, 23, 26, 29, 31, 34};
    // Chosen in jumbled order, while the plan's pool is later compared with the ascending list:
    // positions only mean the right numbers if the pool is sorted.
    for (int n : {29, 2, 34, 11, 5, 26, 13, 31, 8, 17, 23, 19}) ASSERT_TRUE(s.picks.front.choose(n).ok);
    for (int n : {7, 3, 10}) ASSERT_TRUE(s.picks.back.choose(n).ok);

    struct Case {
        const char* db;
        int code;  // 0: the basic wheel (中4保3)
    };
    for (const Case c :
         {Case{kBasicRotationDb, 0}, Case{kSuperRotationDb, 22}, Case{kSuperRotationDb, 33}, Case{kSuperRotationDb, 43},
          Case{kSuperRotationDb, 44}, Case{kSuperRotationDb, 53}, Case{kSuperRotationDb, 54}}) {
        SCOPED_TRACE(testing::Message() << c.db << " " << c.code);
        s.rotation.RotationWithBankers = false;
        // Declared outside the branch so the database stays open while rotationPlan reads the
        // recordset opened on it.
        std::unique_ptr<plat::Database> d;
        if (c.code == 0) {
            s.rotation.RotationMode = false;
        } else {
            s.rotation.RotationMode = true;
            d = plat::Database::open(plat::shippedFile(QLatin1String(c.db)), plat::Database::Mode::ReadOnly);
            s.db.RotationRecordset = plat::Recordset::openTable(*d, superRotationTable(12, c.code));
        }
        const RotationPlan plan = rotationPlan(s);
        // The plan holds its own rows by now. The recordset in the shared state is released here,
        // before its database closes at the end of the pass.
        s.db.RotationRecordset.reset();
        ASSERT_FALSE(plan.rows.empty());
        EXPECT_EQ(plan.pool, picks);
        const RotationFronts fronts = rotationFronts(plan.rows, plan.pool);
        EXPECT_EQ(fronts.rejected, 0);
        const auto pairs = backPairs(plan.back, plan.backCount);
        const std::vector<Bet> bets = betsOf(rotationSource(fronts.fronts, pairs));
        // Three back picks make three pairs, so each matrix row must yield exactly three bets.
        ASSERT_EQ(bets.size(), plan.rows.size() * 3);
        for (const Bet& b : bets)
            for (int i = 0; i < 5; ++i) EXPECT_TRUE(std::count(picks.begin(), picks.end(), b[size_t(i)]));
        // The code's tens digit is how many pool numbers are drawn and its units digit how many a
        // bet must then hold: 43 means four drawn, three kept. The basic wheel has code 0 and is
        // held to 4 and 3.
        const int x = c.code ? c.code / 10 : 4, y = c.code ? c.code % 10 : 3;
        expectGuarantee(bets, picks, 0, x, y);
    }
}

TEST_F(RotationWheels, BankerWheelsKeepTheBankersInEveryBet) {
    State& s = state::state();
    for (int n : {30, 4, 11, 17, 20, 24, 27, 33}) ASSERT_TRUE(s.picks.front.choose(n).ok);
    // Two bankers, marked 21 then 6: the pool is 21 6 4 11 17 20 24 27 30 33.
    for (int n : {21, 6}) ASSERT_TRUE(s.picks.front.markBanker(n).ok);
    for (int n : {2, 9}) ASSERT_TRUE(s.picks.back.choose(n).ok);
    const std::vector<int> pool{21, 6, 4, 11, 17, 20, 24, 27, 30, 33};
    // RotationPool is filled from index 1, matching the matrix positions, and a 0 follows the
    // tenth number. The plan's pool is then expected to hold just those ten, in this order and not
    // sorted.
    for (int i = 0; i < 10; ++i) s.rotation.RotationPool[i + 1] = pool[size_t(i)];
    s.rotation.RotationPool[11] = 0;
    s.rotation.RotationWithBankers = true;
    s.rotation.RotationMode = true;
    auto d = plat::Database::open(plat::shippedFile(QLatin1String(kBankerRotationDb)), plat::Database::Mode::ReadOnly);
    for (int code : {44, 54}) {
        SCOPED_TRACE(code);
        // The table is picked by 2 bankers, 8 other numbers and the guarantee code, which must
        // agree with the pool set up above.
        s.db.RotationRecordset = plat::Recordset::openTable(*d, bankerRotationTable(2, 8, code));
        const RotationPlan plan = rotationPlan(s);
        s.db.RotationRecordset.reset();
        ASSERT_FALSE(plan.rows.empty());
        EXPECT_EQ(plan.pool, pool);
        const RotationFronts fronts = rotationFronts(plan.rows, plan.pool);
        EXPECT_EQ(fronts.rejected, 0);
        const std::vector<Bet> bets = betsOf(rotationSource(fronts.fronts, backPairs(plan.back, plan.backCount)));
        // Two back picks make a single pair, so there is one bet per matrix row.
        ASSERT_EQ(bets.size(), plan.rows.size());
        for (const Bet& b : bets) {
            EXPECT_TRUE(std::is_sorted(b.begin(), b.begin() + 5));
            // Bankers hold positions 1 and 2 of the pool, so this fails if a matrix row lacks
            // either position or the pool is ordered differently.
            EXPECT_TRUE(std::count(b.begin(), b.begin() + 5, 21) && std::count(b.begin(), b.begin() + 5, 6));
            EXPECT_EQ(b[5], 2);
            EXPECT_EQ(b[6], 9);
        }
        // Only draws containing both bankers are tried: C(8,2) = 28 for code 44 and C(8,3) = 56
        // for code 54.
        expectGuarantee(bets, pool, 2, code / 10, code % 10);
    }
}

TEST_F(RotationWheels, MissingMatricesGiveNoRows) {
    EXPECT_TRUE(readMatrixRows(nullptr).empty());
    EXPECT_TRUE(readBasicMatrix(8).empty());
    EXPECT_FALSE(readBasicMatrix(9).empty());
    // Size 9 was readable a moment ago, so the empty result that follows comes from the changed
    // folder and not from the size.
    plat::setShippedFolder({});
    EXPECT_TRUE(readBasicMatrix(9).empty());  // no file beside the program
    // A table without the five columns holds no usable row.
    auto db = plat::Database::memory();
    db->execute(QStringLiteral("CREATE TABLE t (fig1 INTEGER, fig2 INTEGER)"));
    db->execute(QStringLiteral("INSERT INTO t VALUES (1, 2)"));
    auto rs = plat::Recordset::openTable(*db, QStringLiteral("t"));
    EXPECT_TRUE(readMatrixRows(rs.get()).empty());
    // The rows are read from the first whatever the recordset stands on.
    db->execute(
        QStringLiteral("CREATE TABLE w (fig1 INTEGER, fig2 INTEGER, fig3 INTEGER, fig4 INTEGER, fig5 INTEGER)"));
    db->execute(QStringLiteral("INSERT INTO w VALUES (1, 2, 3, 4, 5), (2, 3, 4, 5, 6)"));
    auto w = plat::Recordset::openTable(*db, QStringLiteral("w"));
    // Moves off the first row on purpose; a reader that started at the current position would
    // return only the second row.
    w->moveLast();
    EXPECT_EQ(readMatrixRows(w.get()), (std::vector<MatrixRow>{{1, 2, 3, 4, 5}, {2, 3, 4, 5, 6}}));
    // Reading leaves the recordset past its last row, so a caller that wants to use it again has
    // to reposition it.
    EXPECT_TRUE(w->eof());
}

}  // namespace
