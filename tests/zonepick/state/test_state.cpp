/*
 * Checks the process-wide state and the pick lists: zero-filled start, bounds-checked arrays,
 * capacity limits, and the bookkeeping that choosing, marking bankers and sorting must keep. Tests
 * that use the shared state call resetState() first, because whatever an earlier test left there
 * would otherwise leak in. The click-sequence tests work on a local PickSet instead and check its
 * invariants after every step. Arrays are used from index 1, so their sizes are one more than
 * their capacity.
 */
#include "zonepick/state/picksort.h"
#include "zonepick/state/state.h"

#include <gtest/gtest.h>

#include <vector>

using namespace common::base;
using namespace zonepick::state;

namespace {

// Copies places 1 to ChosenCount in their stored order. Place 0 and anything behind the count are
// left out, so stale entries cannot affect a comparison.
std::vector<int> chosen(const PickSet& p) {
    std::vector<int> out;
    for (int k = 1; k <= p.ChosenCount; ++k) out.push_back(p.ChosenNumbers[k]);
    return out;
}

std::vector<int> bankers(const PickSet& p) {
    std::vector<int> out;
    for (int k = 1; k <= p.BankerCount; ++k) out.push_back(p.BankerNumbers[k]);
    return out;
}

}  // namespace

TEST(ProcessState, StartsZeroFilled) {
    resetState();
    State& s = state();
    EXPECT_TRUE(s.user.CurrentUser.isEmpty());
    EXPECT_EQ(s.shape.Bitnum, 0);
    EXPECT_EQ(s.history.DrawCount, 0);
    EXPECT_FALSE(s.history.HistoryLoaded);
    // An empty history reads its last issue from row 0, which holds 0.
    EXPECT_EQ(s.history.lastIssue(), 0);
    // One row more than the capacity, because draws are stored from row 1 and row 0 stays zero for
    // the empty history.
    EXPECT_EQ(s.history.HistoryDraws.rows(), cap::MaxDraws + 1);
    EXPECT_EQ(s.history.FigParams.Znum.size(), cap::ParamRows + 1);
    EXPECT_EQ(s.history.Lcz.rows(), cap::ParamRows + 1);
    // Numbers 1 to 36 plus the unused place 0.
    EXPECT_EQ(s.picks.front.ChosenNumbers.size(), 37);
    EXPECT_TRUE(s.user.userFolder().isEmpty());
    EXPECT_FALSE(s.db.HistoryDb);
}

// Each array is probed one step past its end, where an unchecked write would corrupt neighbouring
// memory. A draw row has columns 0 to 7, the issue and seven numbers, so column 8 is the first bad
// one. The last line shows that the top index itself is still usable.
TEST(ProcessState, IndexOutsideAnArrayThrowsInsteadOfWriting) {
    resetState();
    State& s = state();
    EXPECT_THROW(s.history.HistoryDraws(cap::MaxDraws + 1, 0), std::out_of_range);
    EXPECT_THROW(s.history.HistoryDraws(1, 8), std::out_of_range);
    EXPECT_THROW(s.picks.front.ChosenFlags[37], std::out_of_range);
    EXPECT_THROW(s.picks.front.ChosenFlags[-1], std::out_of_range);
    EXPECT_THROW(s.rotation.RotationBetText[cap::MaxRotationEntries + 1], std::out_of_range);
    EXPECT_NO_THROW(s.history.FigParams.Znum[cap::ParamRows]);
}

TEST(ProcessState, CapacityRefusals) {
    resetState();
    State& s = state();

    // The 32767th draw fits, the 32768th is refused and leaves the history as it was.
    s.history.DrawCount = cap::MaxDraws - 1;
    // The count was set by hand to 32766, which avoids appending that many draws; this append
    // therefore lands in row 32767, with the issue in column 0.
    ASSERT_TRUE(s.history.appendDraw(2026001, {1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(s.history.DrawCount, cap::MaxDraws);
    EXPECT_EQ(s.history.HistoryDraws(cap::MaxDraws, 0), 2026001);
    const Status full = s.history.appendDraw(2026002, {1, 2, 3, 4, 5, 6, 7});
    EXPECT_FALSE(full.ok);
    EXPECT_TRUE(full.message.contains(QStringLiteral("32767")));
    EXPECT_EQ(s.history.DrawCount, cap::MaxDraws);
    EXPECT_FALSE(DrawHistory::checkDrawCount(32768).ok);
    EXPECT_TRUE(DrawHistory::checkDrawCount(32767).ok);

    EXPECT_TRUE(s.sim.setSimBetCount(11520));
    EXPECT_FALSE(s.sim.setSimBetCount(11521).ok);
    EXPECT_EQ(s.sim.SimBetCount, 11520);
    EXPECT_TRUE(s.sim.setSimBet(11520, {1, 2, 3, 4, 5, 1, 2}));
    // The seven numbers of a bet go to columns 1 to 7 in the order given, so column 7 holds the
    // final 2.
    EXPECT_EQ(s.sim.SimBets(11520, 7), 2);
    EXPECT_FALSE(s.sim.setSimBet(11521, {1, 2, 3, 4, 5, 1, 2}).ok);

    EXPECT_TRUE(s.rotation.setRotationBet(18500, QStringLiteral(" 01 02")));
    EXPECT_FALSE(s.rotation.setRotationBet(18501, QStringLiteral("x")).ok);

    EXPECT_TRUE(s.prize.setRule(12, 5, 2, 5000000, QStringLiteral("一等奖")));
    EXPECT_FALSE(s.prize.setRule(13, 5, 2, 1, QStringLiteral("x")).ok);
    // Index 1 of the hits holds the back count 2, not the front count 5.
    EXPECT_EQ(s.prize.PrizeHits(12, 1), 2);

    EXPECT_FALSE(s.picks.front.choose(37).ok);
    EXPECT_FALSE(s.picks.front.choose(0).ok);
    EXPECT_FALSE(s.picks.front.markBanker(99).ok);
    // Filling the zone completely proves that the last place, 36, is usable and that the
    // invariants hold with no room left.
    for (int n = 1; n <= 36; ++n) ASSERT_TRUE(s.picks.front.choose(n));
    EXPECT_EQ(s.picks.front.ChosenCount, 36);
    EXPECT_TRUE(s.picks.front.invariantHolds());
}

// The front zone is cut into five equal parts and the back zone into two, and each mean is the
// middle of its part. With 35 numbers a part is 7 wide, so the means start at 3.5 and the fifth is
// 3.5 + 28 = 31.5. With 12 back numbers the parts are 6 wide, giving 3 and 9.
TEST(ProcessState, IdealMeanFollowsZoneSizes) {
    GameShape g;
    g.Bitnum = 35;
    g.BitnumHou = 12;
    g.computeIdealMean();
    EXPECT_DOUBLE_EQ(g.IdealMean[1], 3.5);
    EXPECT_DOUBLE_EQ(g.IdealMean[5], 3.5 + 4 * 7.0);
    EXPECT_DOUBLE_EQ(g.IdealMean[6], 3.0);
    EXPECT_DOUBLE_EQ(g.IdealMean[7], 9.0);
}

// Click sequences: positive n chooses, negative unchooses, 100+n marks a
// banker, -(100+n) unmarks it, 0 sorts.
struct PickCase {
    const char* name;
    std::vector<int> ops;
    std::vector<int> chosen;
    std::vector<int> bankers;
};

class PickSequences : public ::testing::TestWithParam<PickCase> {};

// The order of the branches matters: the codes from 100 up and from -100 down must be caught
// before the plain sign tests, or 108 would be taken as choosing number 108. Removals are not
// asserted, since removing an absent number is a legal no-op.
TEST_P(PickSequences, KeepTheInvariants) {
    const PickCase& c = GetParam();
    PickSet p;
    for (int op : c.ops) {
        if (op == 0)
            sortPicks(p);
        else if (op >= 100) {
            ASSERT_TRUE(p.markBanker(op - 100));
        } else if (op <= -100)
            p.unmarkBanker(-op - 100);
        else if (op > 0) {
            ASSERT_TRUE(p.choose(op));
        } else
            p.unchoose(-op);
        QString why;
        ASSERT_TRUE(p.invariantHolds(&why)) << c.name << " after " << op << ": " << why.toStdString();
    }
    EXPECT_EQ(chosen(p), c.chosen) << c.name;
    EXPECT_EQ(bankers(p), c.bankers) << c.name;
}

// A number is never chosen and a banker at once; the later click wins. In {108, 109, 8}, 8 and 9
// become bankers, then choosing 8 takes it out of the bankers and leaves {9}.
INSTANTIATE_TEST_SUITE_P(Table, PickSequences,
                         ::testing::Values(PickCase{"sort", {10, 3, 7, 0}, {3, 7, 10}, {}},
                                           PickCase{"sort then remove", {10, 3, 7, 0, -3}, {7, 10}, {}},
                                           PickCase{"remove middle keeps click order", {10, 3, 7, -3}, {10, 7}, {}},
                                           PickCase{"choose twice", {5, 5, 6}, {5, 6}, {}},
                                           PickCase{"remove absent", {5, -9}, {5}, {}},
                                           PickCase{"banker takes a chosen number", {4, 8, 12, 108}, {4, 12}, {8}},
                                           PickCase{"choosing a banker unmarks it", {108, 109, 8}, {8}, {9}},
                                           PickCase{"unmark banker closes gap", {101, 102, 103, -102}, {}, {1, 3}},
                                           PickCase{"sort leaves bankers", {30, 120, 2, 110, 0}, {2, 30}, {20, 10}},
                                           PickCase{"empty sort", {0}, {}, {}},
                                           PickCase{"single sort", {17, 0}, {17}, {}}));

// ChosenOrder is the inverse of ChosenNumbers: it gives the place of a number, or 0 if it is not
// chosen. The 99 behind the count must stay put, as a sort over the whole array would mix in the
// unused zeros and move it.
TEST(PickSort, OrdersAndRenumbersOnlyThePlacesInUse) {
    PickSet p;
    ASSERT_TRUE(p.choose(10));
    ASSERT_TRUE(p.choose(3));
    ASSERT_TRUE(p.choose(7));
    p.ChosenNumbers[4] = 99;  // a stale place behind the count
    sortPicks(p);
    EXPECT_EQ(chosen(p), (std::vector<int>{3, 7, 10}));
    EXPECT_EQ(p.ChosenOrder[3], 1);
    EXPECT_EQ(p.ChosenOrder[7], 2);
    EXPECT_EQ(p.ChosenOrder[10], 3);
    EXPECT_EQ(p.ChosenNumbers[4], 99);
    EXPECT_EQ(p.ChosenNumbers[0], 0);
    EXPECT_TRUE(p.ChosenFlags[10]);

    // Removing the first place shifts the rest down, so the places of 7 and 10 drop from 2 and 3
    // to 1 and 2.
    p.unchoose(3);
    EXPECT_EQ(chosen(p), (std::vector<int>{7, 10}));
    EXPECT_EQ(p.ChosenOrder[7], 1);
    EXPECT_EQ(p.ChosenOrder[10], 2);
    EXPECT_EQ(p.ChosenOrder[3], 0);
}

TEST(PickSort, GlobalSortsWorkOnTheirZone) {
    resetState();
    State& s = state();
    for (int n : {9, 2, 5}) ASSERT_TRUE(s.picks.front.choose(n));
    for (int n : {11, 1}) ASSERT_TRUE(s.picks.back.choose(n));
    SortSelQian();
    EXPECT_EQ(chosen(s.picks.front), (std::vector<int>{2, 5, 9}));
    // Still in click order, which shows that the front sort left the back zone alone.
    EXPECT_EQ(chosen(s.picks.back), (std::vector<int>{11, 1}));
    SortSelHou();
    EXPECT_EQ(chosen(s.picks.back), (std::vector<int>{1, 11}));
    EXPECT_EQ(s.picks.back.ChosenOrder[11], 2);
    EXPECT_TRUE(s.picks.back.invariantHolds());
}
