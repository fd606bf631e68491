// The digit history filters as plain code: which draws a period count
// examines, the window of the position filters by issue, and every filter
// against a comparison with each draw on a sample of bets and the real
// history; with the number and group runs and the answers the prompts take.
#include "digitpick/filters/filters_groups.h"
#include "digitpick/filters/filters_history.h"
#include "digitpick/filters/filters_numbers.h"
#include "digitpick/lists/digitlist.h"
#include "tests/digitpick/digit_fixture.h"
#include "tests/support/real_history.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>

using namespace digitpick;
using namespace digitpick::state;
using namespace digitpick::filters;
using betlist::Packed;

namespace {

// Checks the draw-window arithmetic and the filter runs by building small histories and bet lists
// in memory, running the code and comparing the exclusion flags with answers worked out by hand or
// by brute force. Histories are tables whose rows count from 1, oldest first, with the issue in
// column 0 and the digits from column 1. The window tests need nothing but such a table; the
// filter runs also need a stored list, which the fixture makes inside a fresh user folder. Flags
// pile up on a stored list from run to run, so a test either resets it, restores its undo copy or
// expects the sum.
std::unique_ptr<DrawHistory> historyOf(const std::vector<std::pair<std::int32_t, std::vector<int>>>& rows) {
    auto h = std::make_unique<DrawHistory>();
    int r = 0;
    for (const auto& [issue, digits] : rows) {
        ++r;
        h->HistoryDraws(r, 0) = issue;
        for (size_t p = 0; p < digits.size(); ++p) h->HistoryDraws(r, int(p) + 1) = digits[p];
    }
    h->DrawCount = r;
    return h;
}

// Takes one character per position, so a leading zero counts as a digit: "03" packs two places.
// Characters other than 0 to 9 are not checked for.
Packed packDigits(const char* s) {
    std::vector<int> v;
    for (const char* c = s; *c; ++c) v.push_back(*c - '0');
    return betlist::pack(v);
}

// Adds a made user folder to the signed-in user, because listOf opens its list at the working path
// inside that folder.
class DigitFilterRuns : public testing_support::DigitUserFixture {
protected:
    void SetUp() override {
        DigitUserFixture::SetUp();
        makeUser();
    }
    // The build is checked with EXPECT because ASSERT would need a function returning void.
    std::shared_ptr<lists::StoredList> listOf(const std::vector<Packed>& bets, int positions) {
        auto l = lists::openDigitList(working, lists::ListSource::ReadFromText, positions);
        EXPECT_TRUE(l->build(betlist::given(bets)).ok());
        return l;
    }
    // List rows count from 1 and the vector from 0, so the flag of row i lands at i - 1, in step
    // with the bets the list was built from.
    static std::vector<bool> excluded(const lists::StoredList& l) {
        std::vector<bool> out;
        for (long long i = 1; i <= l.get()->size(); ++i) out.push_back(l.get()->excluded(i));
        return out;
    }
};

}  // namespace

// Zero means all draws and a larger count is capped at the stored ones, while fractions are cut,
// not rounded: 2.7 gives 2. So 0.5 examines no draw at all, unlike 0.
TEST(DigitHistoryDraws, ThePeriodCountOfTheParityAndExactFilters) {
    struct Case {
        double n;
        int expected;
    };
    const int d = 10;
    for (const Case& c : {Case{0, 10}, Case{10, 10}, Case{15, 10}, Case{9, 9}, Case{2.7, 2}, Case{0.5, 0}, Case{1, 1}})
        EXPECT_EQ(examinedDrawCount(c.n, d), c.expected) << c.n;
    EXPECT_EQ(examinedDrawCount(0, 0), 0);
    // The latest first.
    const auto h = historyOf({{1, {1, 1, 1}}, {2, {2, 2, 2}}, {3, {3, 0, 7}}});
    EXPECT_EQ(latestDigitDraws(*h, 2, 3), (std::vector<Packed>{packDigits("307"), packDigits("222")}));
}

// With D draws the window starts at row r = D - n + 1, and the issue found there is the bound. For
// n = 2, r = 4 - 2 + 1 = 3 with issue 200, so 200, 300 and 400 count: three draws for a count of
// two.
TEST(DigitHistoryDraws, ThePositionWindowGoesByIssue) {
    // Row 2 holds a later issue than row 3: it counts whenever row 3 does.
    const auto h = historyOf({{100, {1, 1, 1}}, {300, {3, 3, 3}}, {200, {2, 2, 2}}, {400, {4, 4, 4}}});
    struct Case {
        double n;
        bool every, none;
        std::int32_t start;
        size_t draws;
    };
    const Case cases[] = {
        {0, true, false, 0, 4},       // no window
        {4, false, false, 100, 4},    // from row 1
        {9, true, false, 0, 4},       // more than stored
        {1, false, false, 400, 1},    // the newest only
        {2, false, false, 200, 3},    // row 3: 200, and 300 of row 2 with it
        {2.5, false, false, 300, 2},  // r = 2.5 goes to the even row 2
        {0.4, false, true, 0, 0},     // past the last row: no draw
    };
    for (const Case& c : cases) {
        const DrawWindow w = positionWindow(*h, c.n);
        EXPECT_EQ(w.every, c.every) << c.n;
        EXPECT_EQ(w.none, c.none) << c.n;
        // The start issue has a meaning only for a bounded window, so it is not compared for the
        // other two kinds.
        if (!c.every && !c.none) {
            EXPECT_EQ(w.startIssue, c.start) << c.n;
        }
        EXPECT_EQ(windowDraws(*h, w, 3).size(), c.draws) << c.n;
    }
}

TEST_F(DigitFilterRuns, EveryHistoryFilterMatchesEachDrawOnTheRealHistory) {
    // The newest 4096 draws of the real five-digit history.
    const auto& real = testing_support::realDigitHistory();
    // Must stop the test on failure: with fewer draws the unsigned subtraction below would wrap
    // and index far outside the history.
    ASSERT_GE(real.size(), size_t(cap::MaxDraws));
    auto h = std::make_unique<DrawHistory>();
    for (int r = 1; r <= cap::MaxDraws; ++r) {
        const auto& d = real[real.size() - size_t(cap::MaxDraws) + size_t(r - 1)];
        h->HistoryDraws(r, 0) = d.issue;
        for (int p = 0; p < 5; ++p) h->HistoryDraws(r, p + 1) = d.digits[size_t(p)];
    }
    h->DrawCount = cap::MaxDraws;
    // A fixed seed keeps the sample the same from run to run, so a failing bet number can be found
    // again.
    std::mt19937 rng(3);
    std::vector<Packed> bets;
    std::uniform_int_distribution<int> digit(0, 9);
    for (int i = 0; i < 2000; ++i) {
        std::vector<int> v(5);
        for (int& x : v) x = digit(rng);
        bets.push_back(betlist::pack(v));
    }
    // A few exact draws, so the exact filter has something to find.
    for (int r = cap::MaxDraws; r > cap::MaxDraws - 20; r -= 2) {
        std::vector<int> v;
        for (int p = 1; p <= 5; ++p) v.push_back(h->HistoryDraws(r, p));
        bets[size_t(r % 2000)] = betlist::pack(v);
    }
    const HistoryFilter all[] = {HistoryFilter::Parity, HistoryFilter::Exact, HistoryFilter::Same6,
                                 HistoryFilter::Same5,  HistoryFilter::Same4, HistoryFilter::Same3,
                                 HistoryFilter::Same2};
    auto l = listOf(bets, 5);
    for (double n : {0.0, 1.0, 3.0, 100.0, 4096.0, 5000.0}) {
        // Which rows count, by the plain reading: the latest n for parity
        // and exact, the issues from row D - n + 1 on for the positions.
        const int count = (n == 0 || n >= 4096) ? 4096 : int(n);
        const int start = (n == 0 || n > 4096) ? 1 : 4096 - int(n) + 1;
        std::vector<bool> sameParity(bets.size()), sameAll(bets.size());
        // The best agreement with a single counted draw is enough for all the position filters,
        // since each just compares it with its own threshold.
        std::vector<int> mostSame(bets.size());
        for (size_t i = 0; i < bets.size(); ++i) {
            for (int r = 1; r <= 4096; ++r) {
                int same = 0, parity = 0;
                for (int p = 0; p < 5; ++p) {
                    // Places of a packed bet count from 0, while the digits of a draw start at
                    // column 1.
                    const int b = betlist::place(bets[i], p), d = h->HistoryDraws(r, p + 1);
                    same += b == d;
                    parity += (b % 2) == (d % 2);
                }
                if (r > 4096 - count) {
                    sameParity[i] = sameParity[i] || parity == 5;
                    sameAll[i] = sameAll[i] || same == 5;
                }
                if (h->HistoryDraws(r, 0) >= h->HistoryDraws(start, 0)) mostSame[i] = std::max(mostSame[i], same);
            }
        }
        for (HistoryFilter f : all) {
            // One list serves all the runs, so the flags of the previous filter must be cleared
            // before the comparison.
            ASSERT_TRUE(l->resetAll().ok());
            ASSERT_TRUE(runHistoryFilter(*l, f, n, *h, 5).ok());
            const auto got = excluded(*l);
            long long gone = 0;
            for (size_t i = 0; i < bets.size(); ++i) {
                const bool hit = f == HistoryFilter::Parity  ? sameParity[i]
                                 : f == HistoryFilter::Exact ? sameAll[i]
                                                             : mostSame[i] >= historyThreshold(f);
                ASSERT_EQ(got[i], hit) << "filter " << int(f) << " n " << n << " bet " << i;
                gone += hit;
            }
            // Guards against a comparison that passes because nothing was hit: over the whole
            // history the ten planted bets must go.
            if (f == HistoryFilter::Exact && n == 0) {
                EXPECT_GE(gone, 10);
            }
        }
    }
}

TEST_F(DigitFilterRuns, NumbersAndGroupsOnAStoredListWithUndo) {
    auto l = listOf({packDigits("30179"), packDigits("10379"), packDigits("22222")}, 5);
    // In order, 3 then 1 occurs in 30179 but not in 10379; without order, as in the next run, both
    // are hit. The undo between them lets the second start from an unmarked list.
    ASSERT_TRUE(runNumberFilter(*l, betlist::NumberKind::Conflict, true, {3, 1}).ok());
    EXPECT_EQ(excluded(*l), (std::vector<bool>{true, false, false}));
    ASSERT_TRUE(l->restoreUndoCopy().ok());
    ASSERT_TRUE(runNumberFilter(*l, betlist::NumberKind::Conflict, false, {3, 1}).ok());
    EXPECT_EQ(excluded(*l), (std::vector<bool>{true, true, false}));
    // Keep groups: the removed ones stay removed, 22222 has no group.
    ASSERT_TRUE(runGroupFilter(*l, true, false, {2, 9}, 1).ok());
    EXPECT_EQ(excluded(*l), (std::vector<bool>{true, true, false}));
    ASSERT_TRUE(runGroupFilter(*l, true, false, {7, 9}, 2).ok());
    EXPECT_EQ(excluded(*l), (std::vector<bool>{true, true, true}));
    // Takes back the latest run alone; the flags of the number filter remain.
    ASSERT_TRUE(l->restoreUndoCopy().ok());
    EXPECT_EQ(excluded(*l), (std::vector<bool>{true, true, false}));
}

// A count is rounded before use and must lie within the two bounds, both included. An entry is not
// rounded: "3.0" is whole and passes, but "2.5" is refused although a count would take it as 2.
TEST(DigitFilterAnswers, CountsAndEntries) {
    EXPECT_EQ(countAnswer(QStringLiteral("3"), 1, 5), 3);
    EXPECT_EQ(countAnswer(QStringLiteral("2.5"), 1, 5), 2);  // halves to even
    EXPECT_EQ(countAnswer(QStringLiteral("3.5"), 1, 5), 4);
    EXPECT_EQ(countAnswer(QStringLiteral("0"), 1, 5), std::nullopt);
    EXPECT_EQ(countAnswer(QStringLiteral("6"), 1, 5), std::nullopt);
    EXPECT_EQ(countAnswer(QStringLiteral("10"), 1, MaxGroupNumbers), 10);
    EXPECT_EQ(countAnswer(QStringLiteral("11"), 1, MaxGroupNumbers), std::nullopt);
    EXPECT_EQ(countAnswer(QStringLiteral("x"), 1, 5), std::nullopt);
    // An entry is a digit a bet can hold, or nothing.
    const std::pair<const char*, std::optional<int>> entries[] = {{"0", 0},
                                                                  {"9", 9},
                                                                  {" 7 ", 7},
                                                                  {"3.0", 3},
                                                                  {"2.5", std::nullopt},
                                                                  {"-1", std::nullopt},
                                                                  {"10", std::nullopt},
                                                                  {"12", std::nullopt},
                                                                  {"99999", std::nullopt},
                                                                  {"x", std::nullopt},
                                                                  {"", std::nullopt}};
    for (const auto& [text, digit] : entries) EXPECT_EQ(entryAnswer(QString::fromUtf8(text)), digit) << text;
}
