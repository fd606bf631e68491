// What the follow, probability and co-occurrence windows show, as plain code:
// the follow table's layout per zone and step, the moments of the front
// positions as the grid writes them, the zones' draws (a back number of the
// whole draw a number of its own), and the real history as a property check.
#include "common/platform/numbers.h"
#include "tests/support/real_history.h"
#include "zonepick/analysis/FrmXg.h"
#include "zonepick/analysis/followgrid.h"
#include "zonepick/analysis/positionmoments.h"
#include "zonepick/analysis/zonedraws.h"
#include "zonepick/state/state.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

using namespace zonepick::state;
using namespace zonepick::analysis;

namespace {

// Builds the game's shape from the two zone sizes. The sizes are set before the ideal means are
// computed, because those depend on the front size.
struct Shape {
    GameShape shape;
    Shape(int front, int back) {
        shape.Bitnum = front;
        shape.BitnumHou = back;
        shape.computeIdealMean();
    }
};

// A history of the given draws (five front, two back each), oldest first.
std::unique_ptr<DrawHistory> history(const std::vector<std::array<int, 7>>& draws) {
    auto h = std::make_unique<DrawHistory>();
    // The issue numbers ascend from 2024001 as the count grows with each draw. EXPECT is used
    // because the ASSERT macros return without a value and so do not compile in a function that
    // returns one.
    for (const auto& d : draws) EXPECT_TRUE(h->appendDraw(2024000 + h->DrawCount + 1, d));
    return h;
}

// Appends the real draws in the order the support code gives them, with their own issue numbers; a
// draw that is refused fails the calling test but does not stop the loading.
std::unique_ptr<DrawHistory> realHistory() {
    auto h = std::make_unique<DrawHistory>();
    for (const auto& d : testing_support::realTwoZoneHistory()) EXPECT_TRUE(h->appendDraw(d.issue, d.numbers));
    return h;
}

// The table has a heading row, 35 number rows, a blank row 36, a caption in row 37, five rows for
// the last draw, totals in row 43 and marks in row 44. That is the zone size plus 10 rows, and the
// size plus 1 columns.
TEST(FollowGrid, FrontTableRowsHeadingsFollowRowsTotalsAndMarks) {
    const Shape s(35, 12);
    const auto h = history({{1, 2, 3, 4, 5, 1, 2}, {2, 3, 4, 5, 6, 3, 4}});
    PickSet picks;
    picks.ChosenFlags[4] = true;
    picks.BankerFlags[9] = true;
    FollowGrid g = buildFollowGrid(*h, s.shape, false, 0);
    // The grid is given a pointer to a local object, so the picks must outlive each use of the
    // grid.
    g.picks = &picks;
    ASSERT_EQ(g.rows(), 45);
    ASSERT_EQ(g.cols(), 36);
    EXPECT_EQ(g.cell(0, 0).text, QStringLiteral("前期\\下期"));
    EXPECT_EQ(g.cell(0, 35).text, QStringLiteral("35"));
    EXPECT_EQ(g.cell(35, 0).text, QStringLiteral("35"));
    // A row is the earlier number and a column the later one: draw 1 holds 1 to 5 and draw 2 holds
    // 2 to 6, so just those 25 cells are 1.
    for (int r = 1; r <= 35; ++r)
        for (int c = 1; c <= 35; ++c)
            EXPECT_EQ(g.cell(r, c).text, (r <= 5 && c >= 2 && c <= 6) ? QStringLiteral("1") : QStringLiteral("0"));
    EXPECT_TRUE(g.cell(36, 0).text.isEmpty());
    EXPECT_TRUE(g.cell(36, 3).text.isEmpty());
    EXPECT_EQ(g.cell(37, 0).text, QStringLiteral("上1期跟随"));
    EXPECT_TRUE(g.cell(37, 4).text.isEmpty());
    // The rows repeat the counts for the last draw's numbers 2 to 6. Number 6 was not in draw 1,
    // has no follower yet, and its row is all 0.
    for (int k = 1; k <= 5; ++k) {
        EXPECT_EQ(g.cell(37 + k, 0).text, QString::number(k + 1)) << "the numbers of the last draw";
        for (int c = 1; c <= 35; ++c)
            EXPECT_EQ(g.cell(37 + k, c).text, (k <= 4 && c >= 2 && c <= 6) ? QStringLiteral("1") : QStringLiteral("0"))
                << "row of " << k + 1 << ", column " << c;
    }
    EXPECT_EQ(g.cell(43, 0).text, QStringLiteral("上1期总跟随"));
    // Four of the five rows, those of 2 to 5, add 1 to each of the columns 2 to 6, which makes 4.
    for (int c = 1; c <= 35; ++c)
        EXPECT_EQ(g.cell(43, c).text, (c >= 2 && c <= 6) ? QStringLiteral("4") : QStringLiteral("0"));
    EXPECT_EQ(g.cell(44, 0).text, QStringLiteral("拖'√'胆'◎'")) << "the caption the history grids give the row";
    EXPECT_EQ(g.cell(44, 4).text, QStringLiteral("√"));
    EXPECT_EQ(g.cell(44, 9).text, QStringLiteral("◎"));
    EXPECT_TRUE(g.cell(44, 5).text.isEmpty());
    EXPECT_EQ(g.cell(5, 5).background, QColor(192, 255, 192));
    EXPECT_EQ(g.cell(5, 5).foreground, QColor(0, 0, 255));
    EXPECT_EQ(g.cell(0, 5).foreground, QColor(0, 0, 192));
    // An invalid QColor means that the heading cell sets no background of its own.
    EXPECT_FALSE(g.cell(0, 5).background.isValid());
}

// The step counts the draws skipped between the two of a pair: 0 pairs neighbours, 1 pairs draw 1
// with draw 3. The rows to follow move back likewise, to the draw that stands one skip before the
// coming one.
TEST(FollowGrid, JumpBackTableAndTooFewDraws) {
    const Shape s(35, 12);
    const auto h = history({{1, 2, 3, 4, 5, 1, 2}, {6, 7, 8, 9, 10, 3, 4}, {11, 12, 13, 14, 15, 5, 6}});
    // Jump on the back zone: only draw 1 with draw 3; the rows of draw 2.
    FollowGrid b = buildFollowGrid(*h, s.shape, true, 1);
    // The back zone of 12 gives 12 + 10 rows, so the caption is in row 14, the follow rows start
    // at 15 and the totals are in row 20.
    ASSERT_EQ(b.rows(), 22);
    ASSERT_EQ(b.cols(), 13);
    EXPECT_FALSE(b.hasMarks());
    EXPECT_EQ(b.cell(14, 0).text, QStringLiteral("上2期跟随"));
    EXPECT_EQ(b.cell(15, 0).text, QStringLiteral("3"));
    EXPECT_EQ(b.cell(16, 0).text, QStringLiteral("4"));
    // Five follow rows are kept for the back zone too; it has two numbers per draw, so the last
    // three stay blank.
    for (int r : {17, 18, 19}) EXPECT_TRUE(b.cell(r, 0).text.isEmpty() && b.cell(r, 2).text.isEmpty()) << r;
    EXPECT_EQ(b.cell(20, 0).text, QStringLiteral("上2期总跟随"));
    // The back numbers 1 and 2 of draw 1 meet 5 and 6 of draw 3. The 3 of draw 2 comes directly
    // after draw 1 and so does not count at this step.
    EXPECT_EQ(b.cell(1, 5).text, QStringLiteral("1"));
    EXPECT_EQ(b.cell(2, 6).text, QStringLiteral("1"));
    EXPECT_EQ(b.cell(1, 3).text, QStringLiteral("0"));
    EXPECT_EQ(b.cell(3, 5).text, QStringLiteral("0")) << "draw 2 is in no pair";
    EXPECT_TRUE(b.cell(21, 0).text.isEmpty() && b.cell(21, 5).text.isEmpty()) << "no marks row on the back table";
    PickSet picks;
    picks.ChosenFlags[5] = true;
    b.picks = &picks;
    // Attaching picks changes nothing here, since the back table has no marks even for a chosen
    // number.
    EXPECT_TRUE(b.cell(21, 5).text.isEmpty());

    // Too few draws: every count 0, the follow rows empty when there is no draw to follow.
    const auto one = history({{1, 2, 3, 4, 5, 1, 2}});
    FollowGrid f = buildFollowGrid(*one, s.shape, false, 1);
    for (int r = 1; r <= 35; ++r) EXPECT_EQ(f.cell(r, r).text, QStringLiteral("0"));
    // With one draw and a skip of one, the draw to follow would be number 0, which does not exist,
    // so headings and counts are blank. The totals row still shows zeros.
    for (int k = 1; k <= 5; ++k) EXPECT_TRUE(f.cell(37 + k, 0).text.isEmpty() && f.cell(37 + k, 1).text.isEmpty());
    for (int c = 1; c <= 35; ++c) EXPECT_EQ(f.cell(43, c).text, QStringLiteral("0"));
    // Without the skip the single draw is itself the one to follow, so its numbers appear as
    // headings although no pair has been counted.
    FollowGrid same = buildFollowGrid(*one, s.shape, false, 0);
    EXPECT_EQ(same.cell(38, 0).text, QStringLiteral("1")) << "one draw: its rows, all 0";
    EXPECT_EQ(same.cell(38, 2).text, QStringLiteral("0"));
    const auto none = history({});
    FollowGrid empty = buildFollowGrid(*none, s.shape, false, 0);
    EXPECT_TRUE(empty.cell(38, 0).text.isEmpty());
    EXPECT_EQ(empty.cell(43, 7).text, QStringLiteral("0"));
    // The table follows the zone sizes; AnalysisZone 2 alone gives the back table.
    const Shape small(28, 24);
    // 28 + 10 rows for the front table, and 24 + 1 columns for the back one.
    EXPECT_EQ(buildFollowGrid(*h, small.shape, false, 0).rows(), 38);
    EXPECT_EQ(buildFollowGrid(*h, small.shape, true, 0).cols(), 25);
    for (int zone : {0, 1, 3, 7}) EXPECT_FALSE(followShowsBack(zone)) << zone;
    EXPECT_TRUE(followShowsBack(BackZone));
}

// In the whole draw a back number n becomes 35 + n, so back 3 is 38 and back 12 is 47. This keeps
// it apart from the front number of the same value.
TEST(ZoneDraws, WholeDrawKeepsBackNumbersApartAndSkipsNumbersOutsideTheirZone) {
    const Shape s(35, 12);
    const auto h = history({{3, 10, 20, 30, 35, 3, 12}, {1, 2, 3, 4, 40, 0, 13}});
    const ZoneDraws w = zoneDraws(*h, s.shape, CountZone::Whole);
    EXPECT_EQ(w.range.lo, 1);
    EXPECT_EQ(w.range.hi, 47);
    EXPECT_EQ(w.label(20), QStringLiteral("20"));
    EXPECT_EQ(w.label(38), QStringLiteral("后3"));
    EXPECT_EQ(w.label(47), QStringLiteral("后12"));
    const common::CountMatrix pairs = common::pairCounts(w.draws, w.range);
    // A pair is counted once, with the larger number as the row and the smaller as the column, so
    // back numbers are rows when paired with front ones.
    EXPECT_EQ(pairs.at(35 + 3, 20), 1) << "front 20 with back 3: the row of back 3, the column of 20";
    EXPECT_EQ(pairs.at(35 + 3, 3), 1) << "front 3 with back 3 is a pair of two numbers";
    EXPECT_EQ(pairs.at(3, 3), 0);
    EXPECT_EQ(pairs.at(47, 38), 1);
    // Draw 2: 40, back 0 and back 13 are skipped; six pairs among 1, 2, 3, 4.
    EXPECT_EQ(pairs.total(), 21 + 6);
    // A number outside its zone leaves an empty place at its own position; the back number 0 stood
    // first and the front number 40 fifth.
    EXPECT_EQ(zoneDraws(*h, s.shape, CountZone::Back).draws.at(2, 1), common::DrawValues::kNoValue);
    EXPECT_EQ(zoneDraws(*h, s.shape, CountZone::Front).draws.at(2, 5), common::DrawValues::kNoValue);
    EXPECT_EQ(zoneDraws(*h, s.shape, CountZone::Back).label(12), QStringLiteral("12"));
}

TEST(PositionMoments, TheDesignedExamples) {
    // No draws: the ideal mean, zeros elsewhere.
    const PositionMoments none = positionMoments({}, 3.5);
    EXPECT_EQ(none.idealMean, 3.5);
    for (double v : {none.sampleMean, none.sampleVariance, none.sampleStdDev, none.centralMoment2, none.centralMoment3,
                     none.idealVariance, none.idealMoment2, none.idealMoment3})
        EXPECT_EQ(v, 0);
    // One draw: the mean is the draw, the rest 0.
    const PositionMoments one = positionMoments({17}, 17.5);
    EXPECT_EQ(one.sampleMean, 17);
    // The draw 17 is off the ideal mean 17.5, yet the moments about that mean checked here are 0
    // as well: a single draw counts as no spread at all.
    EXPECT_EQ(one.idealVariance, 0);
    EXPECT_EQ(one.idealMoment3, 0);
    // First numbers 1 and 3 of a range of 35.
    const auto h = history({{1, 5, 10, 20, 30, 1, 2}, {3, 6, 11, 21, 31, 1, 2}});
    const auto m = frontPositionMoments(*h, 35);
    QStringList first;
    for (int r = 1; r <= 9; ++r) first << momentGridText(m, r, 1);
    // For 1 and 3 the sample mean is 2 and the variance (1 + 1) / 1 = 2, while the central moment
    // divides by 2 and gives 1. About the ideal mean 3.5 the squares are 6.25 + 0.25 = 6.5, halved
    // to 3.25, and the cubes are (-15.625 - 0.125) / 2 = -7.875.
    EXPECT_EQ(first, (QStringList{"3.5", "2", "2", "1.4142135623731", "1", "0", "6.5", "3.25", "-7.875"}));
    // Ideal means of a range of 36.
    QStringList ideal;
    // The ideal mean is the middle of the position's fifth of the range: (2p - 1) * 36 / 10, so
    // 3.6 for the first position and 32.4 for the fifth.
    for (int p = 1; p <= 5; ++p) ideal << plat::numberText(idealFrontMean(36, p));
    EXPECT_EQ(ideal, (QStringList{"3.6", "10.8", "18", "25.2", "32.4"}));
    // The grid: headings, captions, empty columns 6 to 8.
    EXPECT_EQ(momentGridText(m, 0, 1), QStringLiteral("第1位"));
    EXPECT_EQ(momentGridText(m, 0, 5), QStringLiteral("第5位"));
    EXPECT_TRUE(momentGridText(m, 0, 0).isEmpty());
    EXPECT_EQ(momentGridText(m, 1, 0), QStringLiteral("理想均值"));
    EXPECT_EQ(momentGridText(m, 4, 0), QStringLiteral("样本标准差"));
    EXPECT_EQ(momentGridText(m, 9, 0), QStringLiteral("理想三阶中心矩"));
    for (int r = 0; r <= 9; ++r)
        for (int c = 6; c <= 8; ++c) EXPECT_TRUE(momentGridText(m, r, c).isEmpty());
    EXPECT_EQ(momentGridText(m, 2, 5), QStringLiteral("30.5"));
}

TEST(RealHistory, PairAndFollowCountsAddUpPerDraw) {
    const auto h = realHistory();
    const Shape s(35, 12);
    const long long d = h->DrawCount;
    // The check on the size comes first because with an empty history many of the sums below would
    // hold as 0 = 0.
    ASSERT_GT(d, 2700);
    // The figures are per draw. Pairs within 5, 2 and 7 numbers are 10, 1 and 21; follow counts
    // are each number with each number of the later draw, 25, 4 and 49.
    const struct {
        CountZone zone;
        long long pairs, follow;
    } zones[] = {{CountZone::Front, 10, 25}, {CountZone::Back, 1, 4}, {CountZone::Whole, 21, 49}};
    for (const auto& z : zones) {
        const ZoneDraws zd = zoneDraws(*h, s.shape, z.zone);
        const common::CountMatrix pairs = common::pairCounts(zd.draws, zd.range);
        EXPECT_EQ(pairs.total(), z.pairs * d);
        for (int v = zd.range.lo; v <= zd.range.hi; ++v) EXPECT_EQ(pairs.at(v, v), 0) << "no number twice in a draw";
        // A step of 0 leaves d - 1 pairs of draws and a step of 1 leaves d - 2. The product holds
        // only if no number of the real draws lies outside its zone.
        for (int step : {0, 1})
            EXPECT_EQ(common::followCounts(zd.draws, zd.range, step).counts.total(), z.follow * (d - 1 - step));
    }
    // The follow table's totals are the rows of the last draw added up.
    const FollowGrid g = buildFollowGrid(*h, s.shape, false, 0);
    long long total = 0, rows = 0;
    for (int c = 1; c <= 35; ++c) total += g.cell(43, c).text.toLongLong();
    for (int k = 1; k <= 5; ++k)
        for (int c = 1; c <= 35; ++c) rows += g.cell(37 + k, c).text.toLongLong();
    EXPECT_EQ(total, rows);
    EXPECT_EQ(g.cell(38, 0).text, QString::number(h->HistoryDraws(d, 1)));
    // Triples beside 7: six pairs for each draw holding it, nothing in its row and column.
    const ZoneDraws front = zoneDraws(*h, s.shape, CountZone::Front);
    long long holding = 0;
    // The comparison adds 1 for each place holding a 7. As no number occurs twice in a draw, the
    // sum is the number of draws with a 7.
    for (int r = 1; r <= d; ++r)
        for (int p = 1; p <= 5; ++p) holding += h->HistoryDraws(r, p) == 7;
    const common::CountMatrix t = common::tripleCounts(front.draws, front.range, 7);
    // Beside the 7 a draw has four other front numbers, which make 4 * 3 / 2 = 6 pairs.
    EXPECT_EQ(t.total(), 6 * holding);
    for (int v = 1; v <= 35; ++v) EXPECT_EQ(t.at(7, v) + t.at(v, 7), 0);
    // The moments: the sample mean of each position lies between its extremes and the means ascend.
    const auto m = frontPositionMoments(*h, 35);
    for (int p = 1; p < 5; ++p) EXPECT_LT(m[std::size_t(p - 1)].sampleMean, m[std::size_t(p)].sampleMean);
    for (const PositionMoments& pm : m) {
        EXPECT_NEAR(pm.sampleStdDev * pm.sampleStdDev, pm.sampleVariance, 1e-9);
        // The central moment divides by d and the sample variance by d - 1, hence the factor; the
        // tolerance allows for rounding.
        EXPECT_NEAR(pm.centralMoment2, pm.sampleVariance * double(d - 1) / double(d), 1e-9);
    }
}

TEST(CooccurrenceSource, ZonesAskForAFrontNumberButTheBackZoneAsksNothing) {
    // cooccurrenceSource takes just a zone and reads sizes and draws from the shared state, so the
    // state is cleared before the test fills it and again at the end, for the tests that follow.
    resetState();
    state().shape.Bitnum = 35;
    state().shape.BitnumHou = 12;
    ASSERT_TRUE(state().history.appendDraw(2024001, {3, 10, 20, 30, 35, 3, 12}));
    const auto front = cooccurrenceSource(FrontZone);
    // The source may be absent, so it is asserted before it is dereferenced.
    ASSERT_TRUE(front);
    EXPECT_EQ(front->shown.hi, 35);
    EXPECT_EQ(front->asked.hi, 35);
    EXPECT_TRUE(front->zeroCancels);
    EXPECT_FALSE(front->diagonal);
    const auto back = cooccurrenceSource(BackZone);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->shown.hi, 12);
    // An empty range to ask from is how the back zone says that no number is to be chosen.
    EXPECT_EQ(back->asked.count(), 0);
    const auto whole = cooccurrenceSource(WholeZone);
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->shown.hi, 47);
    EXPECT_EQ(whole->asked.hi, 35) << "the chosen number is a front number";
    const common::CooccurrenceGrid g = common::pairGrid(*whole);
    EXPECT_EQ(g.cell(0, 38).text, QStringLiteral("后3"));
    EXPECT_EQ(g.cell(38, 20).text, QStringLiteral("1"));
    EXPECT_EQ(g.cell(38, 3).text, QStringLiteral("1"));
    // The table is one-sided: the mirrored cell above the diagonal is blank, while a pair below it
    // that was not drawn, such as 2 with 1, shows 0.
    EXPECT_TRUE(g.cell(20, 38).text.isEmpty());
    EXPECT_TRUE(g.cell(3, 3).text.isEmpty()) << "no diagonal in the two-zone tables";
    EXPECT_EQ(g.cell(2, 1).text, QStringLiteral("0"));
    for (int zone : {0, 4}) EXPECT_FALSE(cooccurrenceSource(zone)) << zone;
    resetState();
}

}  // namespace
