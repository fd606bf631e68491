// History same-number filters: small known histories, and the whole real
// history against a plain recomputation. The issue a run names for a bet is
// the one its reason shows; for the bets it keeps, the issue it would name.
#include "tests/support/real_history.h"
#include "tests/zonepick/filters/history_reason.h"
#include "tests/zonepick/filters/test_filters_support.h"

#include "zonepick/filters/filters_history.h"
#include "zonepick/state/state.h"

#include <QFile>
#include <QTextStream>

#include <memory>
#include <tuple>

using namespace zonepick::filters;
using filters_test::ListDb;
using HL = HistoryLevel;
using zonepick_test::historyReason;

namespace {

// The issue the level names for a bet: the latest of the draws sharing the
// most numbers of the zone with it; 0 when the level compares nothing or the
// bet shares nothing.
betlist::HistoryIndex indexOf(const std::vector<HistoryDraw>& latestFirst, Zone zone) {
    // The order of the draws is kept, so position 0 in the index is the newest draw and match
    // positions can be used directly against latestFirst.
    std::vector<betlist::Draw> draws;
    for (const HistoryDraw& d : latestFirst) draws.push_back({d.issue, zonepick::lists::pack(d.numbers)});
    return betlist::HistoryIndex(zonepick::lists::shape(), engineZone(zone), draws);
}

std::int32_t namedIssue(const Numbers7& bet, const betlist::HistoryIndex& index, HL level) {
    // A threshold of 0 means the level does not compare this zone, so no issue is named even if
    // numbers are shared. The cast carries the index's zone back by its number, which needs both
    // zone enums to number the zones alike.
    if (historyThreshold(level, Zone(int(index.zone()))) == 0) return 0;
    const auto m = index.match(zonepick::lists::pack(bet));
    // Both tests come before the lookup, so issue() is asked only for a position that a match
    // really returned.
    return m.count > 0 && m.draw >= 0 ? index.issue(m.draw) : 0;
}

// Builds a new index on every call, which is fine for three draws. The real-history test builds
// one index per zone and calls the other overload for each bet.
std::int32_t namedIssue(const Numbers7& bet, const std::vector<HistoryDraw>& latestFirst, HL level, Zone zone) {
    return namedIssue(bet, indexOf(latestFirst, zone), level);
}

// Latest first.
const std::vector<HistoryDraw> kDraws = {
    {2004003, {3, 11, 17, 25, 33, 4, 9}},
    {2004002, {1, 2, 17, 25, 33, 5, 6}},
    {2004001, {3, 11, 17, 20, 21, 7, 8}},
};

TEST(HistoryFilter, ThresholdsAndCaptions) {
    // Rows are levels 1 to 3 and columns are front, back, whole. The 0 for level 1 in the back
    // zone means no comparison at all, not a threshold that every bet reaches.
    const int expected[3][3] = {{5, 0, 6}, {4, 2, 5}, {3, 1, 4}};
    for (int l = 1; l <= 3; ++l)
        for (int z = 1; z <= 3; ++z)
            EXPECT_EQ(historyThreshold(HL(l), Zone(z)), expected[l - 1][z - 1]) << l << ' ' << z;
    // The number in the caption is the threshold and not the level: level 2 in front reads 4,
    // level 3 in back reads 1.
    EXPECT_EQ(historyCaption(HL::Level2, Zone::Front), QStringLiteral("历史同4号滤"));
    EXPECT_EQ(historyCaption(HL::Level3, Zone::Back), QStringLiteral("历史同1号滤"));
    EXPECT_EQ(historyCaption(HL::Level1, Zone::Whole), QStringLiteral("历史同6号滤"));
    EXPECT_EQ(historyReason(HL::Level2, Zone::Front, 100, 2004001, 4),
              QStringLiteral("历史同4号滤 检索前 100 期2004001期 有4码相同"));
}

// The pattern a run leaves its removed bets reads, slot by slot, as the text.
TEST(HistoryFilter, PatternReadsAsTheReason) {
    for (int l = 1; l <= 3; ++l)
        for (int z = 1; z <= 3; ++z)
            for (const auto& [n, issue, count] : {std::tuple{100LL, 2004001, 4}, std::tuple{3000LL, 2019145, 7}}) {
                // The slots are filled through the engine's own slot names, so the test does not
                // depend on which of the two comes first.
                std::int64_t values[2] = {};
                values[betlist::HistoryCount] = count;
                values[betlist::HistoryIssue] = issue;
                // The search depth is fixed when the pattern is made, while count and issue are
                // supplied at rendering. One pattern can therefore serve every bet a run removes.
                EXPECT_EQ(historyReasonPattern(HL(l), Zone(z), n).render(values),
                          historyReason(HL(l), Zone(z), n, issue, count))
                    << l << ' ' << z;
            }
}

// The four vectors run in bet order and need equal lengths, since the test indexes them with one
// counter.
struct Case {
    const char* name;
    HL level;
    Zone zone;
    int depth;  // latest draws searched
    std::vector<Numbers7> bets;
    std::vector<int> unslt;
    // The highest count shared with any searched draw, expected for kept bets too: at level 1 in
    // front a bet sharing 4 is kept and still shows 4.
    std::vector<int> canshu;
    std::vector<int> issue;  // the issue named, 0 where none
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class HistoryCases : public ::testing::TestWithParam<Case> {};

TEST_P(HistoryCases, FlagsCountsAndIssues) {
    const Case& c = GetParam();
    ListDb l;
    l.fill(c.bets);
    // Takes the newest depth draws from the front of kDraws. A case may ask for 0 to 3 of them; a
    // larger depth would run past the end of the vector.
    const std::vector<HistoryDraw> draws(kDraws.begin(), kDraws.begin() + c.depth);
    const RunResult r = runHistoryFilter(*l.list, c.level, c.zone, draws, c.depth);
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    EXPECT_EQ(l.unslt(), c.unslt);
    EXPECT_EQ(l.canshu(), c.canshu);
    EXPECT_EQ(l.stored(), l.snapshot());
    for (size_t i = 0; i < c.bets.size(); ++i) {
        // Checked for every bet, because a kept bet has no reason in which its issue could be
        // seen.
        EXPECT_EQ(namedIssue(c.bets[i], draws, c.level, c.zone), c.issue[i]) << "bet " << i + 1;
        if (c.unslt[i]) {
            EXPECT_EQ(l.reason(long(i + 1)), historyReason(c.level, c.zone, c.depth, c.issue[i], c.canshu[i]));
        } else {
            EXPECT_TRUE(l.noReason(long(i + 1)));
        }
    }
}

// A bet is removed when its best count reaches the threshold. In the whole zone at level 1 that is
// 6: 3 11 17 25 33 with 4 10 shares 5 + 1 and goes, 3 11 17 25 34 with 4 9 shares 4 + 2 and goes,
// 3 11 17 24 34 with 4 9 shares 3 + 2 and stays. The named draw is the one sharing most: 3 11 17
// 20 21 shares 3 with 2004003 but 5 with 2004001, so the older issue is given.
INSTANTIATE_TEST_SUITE_P(
    Table, HistoryCases,
    ::testing::Values(
        // the latest draw's five front numbers, whatever the back
        Case{"front level1 N1",
             HL::Level1,
             Zone::Front,
             1,
             {{3, 11, 17, 25, 33, 1, 2}, {3, 11, 17, 25, 34, 4, 9}},
             {1, 0},
             {5, 4},
             {2004003, 2004003}},
        Case{"front level2",
             HL::Level2,
             Zone::Front,
             1,
             {{3, 11, 17, 25, 34, 1, 2}, {3, 11, 17, 24, 34, 1, 2}},
             {1, 0},
             {4, 3},
             {2004003, 2004003}},
        Case{"back level2",
             HL::Level2,
             Zone::Back,
             1,
             {{1, 2, 5, 6, 7, 4, 9}, {1, 2, 5, 6, 7, 4, 10}, {1, 2, 5, 6, 7, 1, 2}},
             {1, 0, 0},
             {2, 1, 0},
             {2004003, 2004003, 0}},
        Case{"back level3",
             HL::Level3,
             Zone::Back,
             1,
             {{1, 2, 5, 6, 7, 4, 9}, {1, 2, 5, 6, 7, 4, 10}, {1, 2, 5, 6, 7, 1, 2}},
             {1, 1, 0},
             {2, 1, 0},
             {2004003, 2004003, 0}},
        // level 1 has no back zone: counts cleared, nothing removed
        Case{"back level1", HL::Level1, Zone::Back, 3, {{1, 2, 5, 6, 7, 4, 9}}, {0}, {0}, {0}},
        Case{"whole level1",
             HL::Level1,
             Zone::Whole,
             1,
             {{3, 11, 17, 25, 33, 4, 10}, {3, 11, 17, 25, 34, 4, 9}, {3, 11, 17, 24, 34, 4, 9}},
             {1, 1, 0},
             {6, 6, 5},
             {2004003, 2004003, 2004003}},
        // two draws share 4 with the bet: the more recent one is named
        Case{"tie keeps latest",
             HL::Level2,
             Zone::Front,
             3,
             {{1, 17, 25, 33, 34, 1, 2}, {3, 11, 17, 20, 35, 1, 2}},
             {1, 1},
             {4, 4},
             {2004002, 2004001}},
        // a later draw with more shared numbers wins over the latest
        Case{"older higher wins", HL::Level3, Zone::Front, 3, {{3, 11, 17, 20, 21, 1, 2}}, {1}, {5}, {2004001}},
        Case{"N zero", HL::Level3, Zone::Whole, 0, {{3, 11, 17, 25, 33, 4, 9}}, {0}, {0}, {0}}));

TEST(HistoryFilter, EarlierExclusionsKeepReasonAndGetCanshuZero) {
    ListDb l;
    l.fill({{3, 11, 17, 25, 33, 1, 2}, {3, 11, 17, 25, 34, 1, 2}, {1, 2, 4, 5, 6, 1, 2}});
    // Puts a 9 on every bet first, so the counts checked after the run can only come from the run
    // and not from a fresh list's state.
    filters_test::giveEveryBet(*l.list, 9);
    ASSERT_EQ(l.canshu(), (std::vector<int>{9, 9, 9}));
    l.exclude(1, QStringLiteral("earlier"));
    const auto before = l.unslt();
    const RunResult r = runHistoryFilter(*l.list, HL::Level2, Zone::Front, kDraws, 3);
    ASSERT_TRUE(r.ok());
    // Only bet 2 counts as removed, with 4 shared numbers against a threshold of 4. Bet 1 was out
    // before and is in neither total, which leaves bet 3 as the one remaining.
    EXPECT_EQ(r.removed, 1);
    EXPECT_EQ(r.remaining, 1);
    EXPECT_EQ(l.preunslt(), before);
    EXPECT_EQ(l.reason(1), QStringLiteral("earlier"));
    // Bet 1 would share all five with 2004003, but a bet already excluded is not compared and its
    // old 9 becomes 0.
    EXPECT_EQ(l.canshu(), (std::vector<int>{0, 4, 2}));
    EXPECT_EQ(l.stored(), l.snapshot());
    // the second bet is removed naming 2004003; the third shares 2 with 2004002
    EXPECT_EQ(l.reason(2), historyReason(HL::Level2, Zone::Front, 3, 2004003, 4));
    EXPECT_EQ(namedIssue({1, 2, 4, 5, 6, 1, 2}, kDraws, HL::Level2, Zone::Front), 2004002);
}

std::unique_ptr<zonepick::state::DrawHistory> historyOf(std::vector<HistoryDraw> latestFirst) {
    auto h = std::make_unique<zonepick::state::DrawHistory>();
    // The state history is filled oldest first, so the list is walked backwards; latestDraws then
    // has to turn the order round again.
    for (auto it = latestFirst.rbegin(); it != latestFirst.rend(); ++it) {
        std::array<int, 7> n{};
        std::copy(it->numbers.begin(), it->numbers.end(), n.begin());
        // EXPECT and not ASSERT, because a fatal GoogleTest assertion returns without a value and
        // cannot be used in a function that returns one.
        EXPECT_TRUE(h->appendDraw(it->issue, n).ok);
    }
    return h;
}

TEST(HistoryFilter, DrawsFromTheStateHistory) {
    const auto h = historyOf(kDraws);
    // A depth of zero or below gives an empty list and not an error.
    EXPECT_EQ(latestDraws(*h, 0).size(), 0u);
    EXPECT_EQ(latestDraws(*h, -4).size(), 0u);
    const auto two = latestDraws(*h, 2);
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(two[0].issue, 2004003);
    EXPECT_EQ(two[1].numbers, kDraws[1].numbers);
    EXPECT_EQ(latestDraws(*h, 1000).size(), 3u);

    // N beyond the history removes what the whole history removes; the reason keeps N.
    const std::vector<Numbers7> bets = {{3, 11, 17, 20, 30, 1, 2}, {4, 5, 25, 33, 34, 1, 2}};
    // Two lists with the same bets, one searched with the exact history length of 3 and one with
    // 500, so any difference comes from the depth alone.
    ListDb a, b;
    a.fill(bets);
    b.fill(bets);
    ASSERT_TRUE(runHistoryFilter(*a.list, HL::Level3, Zone::Front, *h, 3).ok());
    ASSERT_TRUE(runHistoryFilter(*b.list, HL::Level3, Zone::Front, *h, 500).ok());
    // The first bet shares 3 11 17 20 with 2004001 and reaches the threshold of 3. The second
    // shares at most 25 and 33 and stays.
    EXPECT_EQ(a.unslt(), (std::vector<int>{1, 0}));
    EXPECT_EQ(b.unslt(), a.unslt());
    EXPECT_EQ(b.reason(1), QStringLiteral("历史同3号滤 检索前 500 期2004001期 有4码相同"));
}

TEST(HistoryFilter, FailedRunLeavesEveryFlagAsItWas) {
    ListDb l;
    l.fill({{3, 11, 17, 25, 33, 1, 2}, {3, 11, 17, 25, 34, 1, 2}, {1, 2, 4, 5, 6, 1, 2}});
    l.exclude(3, QStringLiteral("earlier"));
    // Set after the exclusion of bet 3, so that the set-up is stored normally. Bets 1 and 2,
    // sharing 5 and 4, are the ones the run would otherwise have removed.
    testing_support::failListWrites(*l.db);
    const auto snap = l.snapshot();
    const RunResult r = runHistoryFilter(*l.list, HL::Level2, Zone::Front, kDraws, 3);
    EXPECT_EQ(r.outcome, RunResult::Failed);
    EXPECT_EQ(l.snapshot(), snap);
    EXPECT_EQ(l.stored(), snap);
}

TEST(HistoryFilter, CancelLeavesEveryFlagAsItWas) {
    ListDb l;
    l.fill(filters_test::generated({1, 3, 11, 17, 20, 21, 25, 26, 28, 30, 33, 35}, {4, 5, 6, 7, 8, 9}));
    l.exclude(1, QStringLiteral("earlier"));
    const auto snap = l.snapshot();
    const RunResult r =
        runHistoryFilter(*l.list, HL::Level3, Zone::Whole, kDraws, 3, [](long long, long long) { return false; });
    EXPECT_EQ(r.outcome, RunResult::Cancelled);
    // A cancelled run carries no error text, which sets it apart from a failed one.
    EXPECT_TRUE(r.error.isEmpty());
    EXPECT_EQ(l.snapshot(), snap);
    EXPECT_EQ(l.stored(), snap);
}

// Cancelled while the run writes its result to the file (a list of some
// twenty chunks, whose rows the write reports as it goes): the list stays as
// it was, in memory and stored.
TEST(HistoryFilter, CancelDuringWriteBackLeavesEveryFlagAsItWas) {
    ListDb l;
    std::vector<int> front;
    for (int n = 1; n <= 21; ++n) front.push_back(n);
    l.fill(filters_test::generated(front, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    l.exclude(1, QStringLiteral("earlier"));
    const auto snap = l.snapshot();
    const long long bets = l.l().size();
    // The run must write many chunks for a cancel to fall inside the write; a list shrunk below
    // this would no longer reach that point.
    ASSERT_GT(bets, 20 * (long long)betlist::ChunkBets);
    // One thread: the pass reports every bet done exactly once, at its end;
    // each later report comes from the write.
    betlist::setThreadCount(1);
    int atTheEnd = 0;
    // The first report with done equal to total comes from the comparing pass and is answered with
    // true, so the run goes on to write. The second comes from the write and is answered with
    // false, which cancels it there.
    const RunResult r =
        runHistoryFilter(*l.list, HL::Level3, Zone::Whole, kDraws, 3, [&](long long done, long long total) {
            EXPECT_EQ(total, bets);
            if (done < total) return true;
            return ++atTheEnd < 2;
        });
    // The thread count is set outside the list and would outlast it, so it is set back before the
    // test ends.
    betlist::setThreadCount(0);
    // Exactly two shows that the write was reached and that no further full report followed the
    // refusal.
    EXPECT_EQ(atTheEnd, 2);
    EXPECT_EQ(r.outcome, RunResult::Cancelled);
    EXPECT_EQ(l.snapshot(), snap);
    EXPECT_EQ(l.stored(), snap);
    // A transaction left open by the cancelled write would stay on the connection and take in
    // whatever is written next.
    EXPECT_FALSE(l.list->database()->inTransaction());
}

// --- the whole real history ---------------------------------------------------

std::vector<HistoryDraw> realHistory() {
    std::vector<HistoryDraw> out;
    const auto& all = testing_support::realTwoZoneHistory();
    for (auto it = all.rbegin(); it != all.rend(); ++it) out.push_back({it->issue, it->numbers});
    return out;  // newest first
}

struct Match {
    // While count is 0 drawIndex stays -1, so callers must look at count before using it as an
    // index.
    int count = 0;
    int drawIndex = -1;
};

// Walks the draws latest first and raises the count only when strictly
// greater, one draw at a time.
Match naive(const Numbers7& bet, const std::vector<HistoryDraw>& draws, Zone zone) {
    Match m;
    for (size_t d = 0; d < draws.size(); ++d) {
        int count = 0;
        for (int c = 0; c < 7; ++c) {
            const bool front = c < 5;
            if ((front && zone == Zone::Back) || (!front && zone == Zone::Front)) continue;
            const int n = draws[d].numbers[size_t(c)];
            bool held = false;
            // Columns 0 to 4 are compared only with the bet's front slots and 5 to 6 only with its
            // back slots, so a 5 in front never matches a 5 in back. Joining with || lets a drawn
            // number count once at most.
            for (int k = front ? 0 : 5; k < (front ? 5 : 7); ++k) held = held || bet[size_t(k)] == n;
            count += held;
        }
        // For 3 11 17 20 21 in front, the three draws of kDraws give 3, 1 and 5: the count goes to
        // 3 at position 0, stays at position 1 and ends at 5 with drawIndex 2. An equal count
        // changes nothing, so the newest of equal draws is kept.
        if (count > m.count) {
            m.count = count;
            m.drawIndex = int(d);
        }
    }
    return m;
}

TEST(HistoryFilter, WholeRealHistoryMatchesPlainRecomputation) {
    const auto draws = realHistory();
    // Stops the test if the history came back empty or cut short, when the comparison would prove
    // little.
    ASSERT_GT(draws.size(), 2700u);
    const auto bets = filters_test::generated({1, 4, 7, 10, 13, 16, 19, 22, 26, 30, 35}, {1, 3, 6, 9, 12});
    for (Zone zone : {Zone::Front, Zone::Back, Zone::Whole}) {
        ListDb l;
        l.fill(bets);
        l.exclude(5, QStringLiteral("earlier"));
        // All draws are passed in; 3000 is the depth that the reasons must quote.
        const RunResult r = runHistoryFilter(*l.list, HL::Level2, zone, draws, 3000);
        ASSERT_TRUE(r.ok()) << r.error.toStdString();
        const int threshold = historyThreshold(HL::Level2, zone);
        // Read back from the file, as the next session finds it.
        const auto back = testing_support::readStoredList(l.path, QStringLiteral("zuhe"));
        ASSERT_TRUE(back) << back.result.error.toStdString();
        const betlist::BetList& stored = *back.result.list;
        ASSERT_EQ(stored.size(), (long long)bets.size());
        const betlist::HistoryIndex index = indexOf(draws, zone);
        long long removed = 0;
        for (size_t i = 0; i < bets.size(); ++i) {
            const long long idx = (long long)i + 1;
            // Bet 5 was excluded before the run, so it keeps its flag, holds a count of 0 and is
            // left out of the removed total, whatever the recomputation would say.
            if (idx == 5) {
                EXPECT_TRUE(stored.excluded(idx));
                EXPECT_EQ(stored.value(idx), 0);
                continue;
            }
            const auto m = naive(bets[i], draws, zone);
            ASSERT_EQ(stored.value(idx), m.count) << "zone " << int(zone) << " bet " << idx;
            // With nothing shared drawIndex is -1 and draws must not be indexed.
            if (m.count > 0) {
                ASSERT_EQ(namedIssue(bets[i], index, HL::Level2), draws[size_t(m.drawIndex)].issue)
                    << "zone " << int(zone) << " bet " << idx;
            }
            // The plain comparison works because level 2 has a threshold above zero in each zone:
            // 4, 2 and 5. With level 1 in the back zone the threshold is 0 and this line would
            // call every bet removed. It also means that a removed bet has a valid drawIndex for
            // the reason below.
            const bool out = m.count >= threshold;
            removed += out;
            ASSERT_EQ(stored.excluded(idx), out) << "bet " << idx;
            if (out) {
                ASSERT_EQ(stored.reason(idx),
                          historyReason(HL::Level2, zone, 3000, draws[size_t(m.drawIndex)].issue, m.count));
            }
        }
        EXPECT_EQ(r.removed, removed);
        // Makes sure that the reason check above ran for at least one bet in each zone.
        EXPECT_GT(removed, 0);
    }
}

}  // namespace
