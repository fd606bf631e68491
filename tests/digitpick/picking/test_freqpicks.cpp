// Frequency and omission picks as plain code, on small histories and on the
// newest 4096 real draws against counts made straight from the file.
#include "digitpick/picking/freqpicks.h"
#include "tests/digitpick/picking/selection_support.h"
#include "tests/support/digit_history_db.h"

#include <gtest/gtest.h>

#include <memory>

using namespace digitpick::state;
using namespace digitpick::picking;
using selection_support::choose;
using selection_support::list;

namespace {

// Builds the history in memory: draw rows count from 1, column 0 holds the issue and columns 1 to
// 7 the positions. The draws must come oldest first, because the last row counts as the newest
// draw. Digits beyond the seventh are left out.
std::unique_ptr<DrawHistory> historyOf(const std::vector<testing_support::RealDigitDraw>& draws) {
    auto h = std::make_unique<DrawHistory>();
    int r = 0;
    for (const auto& d : draws) {
        ++r;
        h->HistoryDraws(r, 0) = d.issue;
        for (std::size_t p = 0; p < d.digits.size() && p < 7; ++p)
            h->HistoryDraws(r, static_cast<int>(p) + 1) = d.digits[p];
    }
    h->DrawCount = r;
    return h;
}

// Position 3 over six draws: 4 three times, 7 twice, 1 once.
std::unique_ptr<DrawHistory> smallHistory() {
    // Positions 1, 2 and 4 run from 0 up to 5 and position 5 from 9 down to 4, so each of their
    // digits is drawn at most once.
    return historyOf({{2024001, {0, 0, 4, 0, 9}},
                      {2024002, {1, 1, 7, 1, 8}},
                      {2024003, {2, 2, 4, 2, 7}},
                      {2024004, {3, 3, 1, 3, 6}},
                      {2024005, {4, 4, 7, 4, 5}},
                      {2024006, {5, 5, 4, 5, 4}}});
}

// The defaults give five positions that each take 0 to 9. specialMax limits the last position when
// special is set, firstMax limits position 1, and lowest is the smallest digit used.
GameShape shape(int positions = 5, bool special = false, int specialMax = 9, int lowest = 0, int firstMax = 9) {
    return GameShape{positions, special, specialMax, lowest, firstMax};
}

TEST(FrequencyPicks, CountsOverEachRange) {
    const auto h = smallHistory();
    struct Case {
        const char* what;
        // In order: the kind of range, the first and last issue for Interval, and the number of
        // newest draws for Last. An empty initializer means all draws.
        CountRange range;
        DigitCounts counts;
    };
    // Both ends of an interval count: issues 2 to 4 hold 7, 4 and 1 at position 3, one each. An
    // interval whose first issue lies after its last holds nothing.
    const Case cases[] = {
        {"all draws", {}, {0, 1, 0, 0, 3, 0, 0, 2, 0, 0}},
        {"issues 2..4", {FreqRange::Interval, 2024002, 2024004, 0}, {0, 1, 0, 0, 1, 0, 0, 1, 0, 0}},
        {"an empty interval", {FreqRange::Interval, 2024005, 2024002, 0}, {}},
        {"the last two", {FreqRange::Last, 0, 0, 2}, {0, 0, 0, 0, 1, 0, 0, 1, 0, 0}},
        {"last at or above the count", {FreqRange::Last, 0, 0, 6}, {0, 1, 0, 0, 3, 0, 0, 2, 0, 0}},
        {"last far above the count", {FreqRange::Last, 0, 0, 100000}, {0, 1, 0, 0, 3, 0, 0, 2, 0, 0}},
        {"the last 0", {FreqRange::Last, 0, 0, 0}, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(digitCounts(*h, 3, c.range), c.counts) << c.what;
        // Each draw has exactly one digit at position 3, so the ten counts must add up to the
        // number of draws in the range; issues 2 to 4 give 3.
        int draws = 0;
        for (int n : c.counts) draws += n;
        EXPECT_EQ(drawsInRange(*h, c.range), draws) << c.what;
    }
    EXPECT_EQ(digitCounts(DrawHistory{}, 3, {}), DigitCounts{});
}

// Ties go to the lower digit in both directions, so the low order is not the high order reversed.
// The seven digits with count 0 appear as 0 2 3 5 6 8 9 in both.
TEST(FrequencyPicks, OrderTiesGoToTheLowerDigit) {
    const DigitCounts counts{0, 1, 0, 0, 3, 0, 0, 2, 0, 0};
    EXPECT_EQ(order(counts, true), (std::vector<int>{4, 7, 1, 0, 2, 3, 5, 6, 8, 9}));
    EXPECT_EQ(order(counts, false), (std::vector<int>{0, 2, 3, 5, 6, 8, 9, 1, 7, 4}));
    EXPECT_EQ(order(DigitCounts{}, true), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

// walk only returns digits and leaves the selection as it is; the caller adds them. A second walk
// moves on only because the first one's digits have been added by then.
TEST(FrequencyPicks, TheWalkSkipsChosenAndUnusableDigitsWithoutCounting) {
    const std::vector<int> high{4, 7, 1, 0, 2, 3, 5, 6, 8, 9};
    DigitSelection s;
    const GameShape g = shape();
    // Twice with 2: the first two, then the third and fourth.
    for (int d : walk(high, s, g, 3, 2)) add(s, g, 3, d);
    EXPECT_EQ(list(s, 3), (std::vector<int>{4, 7}));
    // The loop evaluates walk once, before the first add, so the digits being added do not change
    // the list it runs over.
    for (int d : walk(high, s, g, 3, 2)) add(s, g, 3, d);
    EXPECT_EQ(list(s, 3), (std::vector<int>{4, 7, 1, 0}));

    struct Case {
        const char* what;
        GameShape shape;
        int position;
        std::vector<int> chosen;
        int count;
        std::vector<int> added;
    };
    // A skipped digit does not use up the count. With lowest 1, the walk takes 4, 7 and 1, passes
    // over 0 and still reaches four digits with 2. When fewer usable digits remain than were asked
    // for, the result is simply shorter: 12 asked with three chosen gives seven.
    const Case cases[] = {
        {"the head already chosen", g, 3, {4}, 2, {7, 1}},
        {"12 asked with three chosen", g, 3, {4, 7, 1}, 12, {0, 2, 3, 5, 6, 8, 9}},
        {"0 asked", g, 3, {}, 0, {}},
        {"a negative count", g, 3, {}, -3, {}},
        {"position 1 up to 6", shape(5, false, 9, 0, 6), 1, {}, 10, {4, 1, 0, 2, 3, 5, 6}},
        {"digit 0 not used", shape(5, false, 9, 1), 2, {}, 4, {4, 7, 1, 2}},
        {"the special last position", shape(5, true, 3), 5, {}, 10, {1, 0, 2, 3}},
        {"positions before the special one take all", shape(7, true, 3), 5, {}, 3, {4, 7, 1}},
        {"a position the game lacks", shape(5), 6, {}, 3, {}},
    };
    for (const Case& c : cases) {
        DigitSelection sel;
        for (int d : c.chosen) toggle(sel, c.position, d);
        EXPECT_EQ(walk(high, sel, c.shape, c.position, c.count), c.added) << c.what;
    }
}

TEST(OmissionPicks, CurrentOmissionCountsDrawsSinceTheLastAppearance) {
    const auto h = smallHistory();
    const auto om = currentOmission(*h);
    ASSERT_TRUE(om);
    // Position 3: 4 in the newest draw, 7 one draw before, 1 two before that, the rest never.
    const auto& p3 = (*om)[3];
    EXPECT_EQ(p3[4], 0);
    EXPECT_EQ(p3[7], 1);
    EXPECT_EQ(p3[1], 2);
    // A digit that was never drawn gets the number of draws, here 6. That is one more than the
    // largest omission a drawn digit can have, which is 5 for a digit seen only in the first draw.
    for (int d : {0, 2, 3, 5, 6, 8, 9}) EXPECT_EQ(p3[static_cast<std::size_t>(d)], 6) << d;
    EXPECT_EQ((*om)[1][5], 0);
    EXPECT_EQ((*om)[1][0], 5);
    // An empty history gives no value at all, not a table of zeros, which would read as every
    // digit being in the newest draw.
    EXPECT_FALSE(currentOmission(DrawHistory{}));
}

TEST(OmissionPicks, ThresholdsAndTheGameShape) {
    // Position 2: omission 6 for digit 3, 12 for digit 7, 5 or less for the others.
    Omission om{};
    for (auto& row : om) row = {5, 4, 3, 6, 2, 1, 0, 12, 5, 5};
    om[2] = {5, 4, 3, 6, 2, 1, 0, 12, 5, 5};
    // Picks are pairs of position and digit; this keeps the digits of one position in the order
    // they were picked.
    auto at = [](const std::vector<std::pair<int, int>>& picks, int p) {
        std::vector<int> out;
        for (auto [pp, d] : picks)
            if (pp == p) out.push_back(d);
        return out;
    };
    DigitSelection s;
    choose(s, 2, {9});
    // The high pick takes omissions at or above the threshold, so 3 with exactly 6 qualifies.
    // Digit 9 has 5 and does not, but it was chosen before and keeps the first place.
    auto high = omissionPick(om, 6, true, s, shape());
    EXPECT_EQ(at(high, 2), (std::vector<int>{3, 7}));
    for (auto [p, d] : high) add(s, shape(), p, d);
    EXPECT_EQ(list(s, 2), (std::vector<int>{9, 3, 7}));
    // A digit chosen that qualifies stays chosen in its place; nothing is unticked.
    EXPECT_TRUE(omissionPick(om, 6, true, s, shape()).empty());
    EXPECT_EQ(list(s, 2), (std::vector<int>{9, 3, 7}));

    const DigitSelection none;
    EXPECT_EQ(at(omissionPick(om, 0, false, none, shape()), 4), (std::vector<int>{6}));  // the newest draw's digit
    // No omission is below 0, so a threshold of -1 lets all ten digits through the high pick and
    // none through the low one.
    EXPECT_EQ(at(omissionPick(om, -1, true, none, shape()), 1).size(), 10u);
    EXPECT_TRUE(omissionPick(om, -1, false, none, shape()).empty());
    // Position 1 up to 6 never gives 7, whatever its omission.
    EXPECT_EQ(at(omissionPick(om, 6, true, none, shape(5, false, 9, 0, 6)), 1), (std::vector<int>{3}));
    // Only the game's positions; positions up to the game's read, no more.
    const auto three = omissionPick(om, 0, true, none, shape(3));
    // Three positions with ten digits each. Picks run by position and then by digit, so the last
    // is digit 9 of position 3.
    EXPECT_EQ(three.size(), 30u);
    EXPECT_EQ(three.back(), (std::pair<int, int>{3, 9}));
    // With no draw stored nothing qualifies.
    EXPECT_TRUE(omissionPick(std::nullopt, 0, true, none, shape()).empty());
    EXPECT_TRUE(omissionPick(std::nullopt, 100, false, none, shape()).empty());
}

// The newest 4096 draws of the real history, counted and searched straight
// from the file's lines.
TEST(RealHistoryPicks, FrequencyAndOmissionEqualCountsFromTheFile) {
    // The expected numbers come from plain loops over the draws, without the functions under test,
    // so an error in those cannot cancel itself out.
    const auto draws = testing_support::newestDigitDraws(4096);
    ASSERT_EQ(draws.size(), 4096u);
    const auto h = historyOf(draws);
    const auto om = currentOmission(*h);
    ASSERT_TRUE(om);
    const std::size_t n = draws.size();
    for (int p = 1; p <= 5; ++p) {
        DigitCounts all{}, last500{}, interval{};
        const long long lo = draws[1000].issue, hi = draws[2999].issue;
        for (std::size_t r = 0; r < n; ++r) {
            const int d = draws[r].digits[static_cast<std::size_t>(p - 1)];
            ++all[static_cast<std::size_t>(d)];
            // With 4096 draws the last 500 are the rows from 3596 on, counted from 0.
            if (r >= n - 500) ++last500[static_cast<std::size_t>(d)];
            if (draws[r].issue >= lo && draws[r].issue <= hi) ++interval[static_cast<std::size_t>(d)];
        }
        EXPECT_EQ(digitCounts(*h, p, {}), all) << p;
        EXPECT_EQ(digitCounts(*h, p, {FreqRange::Last, 0, 0, 500}), last500) << p;
        EXPECT_EQ(digitCounts(*h, p, {FreqRange::Interval, lo, hi, 0}), interval) << p;
        for (int d = 0; d <= 9; ++d) {
            // Starts at n, the value for a digit that never appears in these draws.
            std::size_t since = n;
            // The test comes before the decrement, so the unsigned index runs from n - 1 down to 0
            // and stops without wrapping.
            for (std::size_t r = n; r-- > 0;)
                if (draws[r].digits[static_cast<std::size_t>(p - 1)] == d) {
                    // A hit in the newest draw, r = n - 1, gives 0.
                    since = n - 1 - r;
                    break;
                }
            EXPECT_EQ((*om)[static_cast<std::size_t>(p)][static_cast<std::size_t>(d)], static_cast<int>(since))
                << p << "," << d;
        }
        // The high pick of 3 is the three most drawn digits.
        DigitSelection s;
        const auto picked = walk(order(all, true), s, shape(), p, 3);
        ASSERT_EQ(picked.size(), 3u);
        for (int d = 0; d <= 9; ++d)
            if (std::find(picked.begin(), picked.end(), d) == picked.end()) {
                // picked.back() is the least drawn of the three, so no digit left out may have a
                // higher count. An equal count is allowed, since ties go to the lower digit.
                EXPECT_LE(all[static_cast<std::size_t>(d)], all[static_cast<std::size_t>(picked.back())])
                    << p << "," << d;
            }
    }
}

TEST(FrequencyPicks, PromptTexts) {
    EXPECT_EQ(frequencyTitle(true), QStringLiteral("高频选号"));
    EXPECT_EQ(frequencyTitle(false), QStringLiteral("低频选号"));
    EXPECT_TRUE(frequencyPrompt(false).contains(QStringLiteral("从低到高")));
    EXPECT_TRUE(frequencyPrompt(true).contains(QStringLiteral("从高到低")));
    EXPECT_EQ(omissionTitle(true), QStringLiteral("高次遗漏选号"));
    // The defaults 6 and 3 are also what the template kinds 2 and 3 offer in their prompts.
    EXPECT_EQ(omissionDefault(true), QStringLiteral("6"));
    EXPECT_EQ(omissionDefault(false), QStringLiteral("3"));
}

}  // namespace
