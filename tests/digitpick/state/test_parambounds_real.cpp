// The filter bounds from history: the worked example of a period of the
// latest 10 of 25 draws, periods longer than the history, counts of 0 and
// below, and, with the newest 4096 real draws as the history, every row's
// bound pair and value list over all draws, the last 10 and the last 250
// against a plain count over the file.
#include "digitpick/filters/paramtable.h"
#include "digitpick/history/import.h"
#include "digitpick/state/rangeboxes.h"
#include "tests/digitpick/digit_fixture.h"
#include "tests/digitpick/history/history_fixture.h"

#include <QLineEdit>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

using namespace digitpick::history;
using namespace digitpick::state;
using namespace digitpick::filters;
using namespace digitpick::state;

namespace {

// Digit sums of 25 draws: 15 of 0 and 27 by turns, then the latest 10.
void twentyFiveSums() {
    resetState();
    State& s = state();
    s.history.DrawCount = 25;
    const int last[] = {12, 12, 12, 15, 15, 10, 20, 20, 20, 20};
    for (int r = 1; r <= 25; ++r)
        s.history.FigParams.Sumnum[r] = std::int16_t(r <= 15 ? (r % 2 ? 0 : 27) : last[r - 16]);
}

}  // namespace

TEST(ParamBounds, TheLatestTenOfTwentyFiveDraws) {
    twentyFiveSums();
    const int n = periodThreshold(25, 10);
    EXPECT_EQ(n, 15);
    QLineEdit low, high, list;
    FillRange(&low, &high, QStringLiteral("Sumnum"), n);
    EXPECT_EQ(low.text(), "10");
    EXPECT_EQ(high.text(), "20");
    BuildCsGailv(2, &list, QStringLiteral("Sumnum"), n);
    EXPECT_EQ(list.text(), " 20 12 ");
    // Every value of the span, the unseen after the seen.
    BuildCsGailv(100, &list, QStringLiteral("Sumnum"), n);
    EXPECT_EQ(list.text(), " 20 12 15 10 11 13 14 16 17 18 19 ");
    // A count of 0 or below lists nothing.
    for (int count : {0, -3}) {
        BuildCsGailv(count, &list, QStringLiteral("Sumnum"), n);
        EXPECT_EQ(list.text(), " ");
    }
}

TEST(ParamBounds, PeriodsLongerThanTheHistoryAndAnEmptyHistory) {
    twentyFiveSums();
    // The item of every draw, and 250 draws of 25: n 0 and below, every draw.
    EXPECT_EQ(periodThreshold(25, 0), 0);
    EXPECT_EQ(periodThreshold(25, 250), -225);
    QLineEdit low, high;
    FillRange(&low, &high, QStringLiteral("Sumnum"), periodThreshold(25, 250));
    EXPECT_EQ(low.text(), "0");
    EXPECT_EQ(high.text(), "27");
    // No draw at all: the boxes keep their texts.
    resetState();
    low.setText("3");
    high.setText("7");
    FillRange(&low, &high, QStringLiteral("Sumnum"), periodThreshold(0, 10));
    EXPECT_EQ(low.text(), "3");
    EXPECT_EQ(high.text(), "7");
}

TEST(ParamBounds, TheChoosersAndTheirRows) {
    EXPECT_EQ(rowsOfChooser(AllRowsChooser).size(), size_t(DigitParamCount));
    EXPECT_EQ(rowsOfChooser(0), std::vector<DigitParam>{DigitParam::Sum});
    EXPECT_EQ(rowsOfChooser(19), std::vector<DigitParam>{DigitParam::Mod3Count1});
    // From the 21st row on, the chooser's index is the row's plus one.
    EXPECT_EQ(rowsOfChooser(21), std::vector<DigitParam>{DigitParam::Mod3Count2});
    EXPECT_EQ(rowsOfChooser(29), std::vector<DigitParam>{DigitParam::RiseFallAsLast});
    EXPECT_TRUE(rowsOfChooser(DigitParamCount + 1).empty());
    EXPECT_TRUE(rowsOfChooser(-1).empty());
}

class RealBounds : public testing_support::DigitUserFixture {};

TEST_F(RealBounds, EveryRowOverThreePeriodsEqualsAPlainCountOverTheFile) {
    makeUser();
    const auto draws = testing_support::realDraws(5, 4096);
    ASSERT_EQ(draws.size(), 4096u);
    State s;
    s.shape.PositionCount = 5;
    {
        auto db = plat::Database::open(history);
        ASSERT_TRUE(replaceHistory(s, *db, draws));
    }
    ASSERT_EQ(s.history.DrawCount, 4096);

    // Each draw's values straight from its digits, the one before it and the
    // omission figures before it (the first draw has nothing to compare with).
    std::vector<std::array<int, DigitParamCount>> values;
    OmissionTable omission{};
    for (size_t i = 0; i < draws.size(); ++i) {
        DigitParamContext c;
        c.positions = 5;
        c.omission = omission;
        if (i > 0) c.last = draws[i - 1].digits;
        const betlist::Packed bet =
            betlist::pack(std::vector<int>(draws[i].digits.begin() + 1, draws[i].digits.begin() + 6));
        std::array<int, DigitParamCount> v{};
        for (int k = 0; k < DigitParamCount; ++k) {
            const DigitParam m = DigitParam(k);
            v[size_t(k)] = usesLastDraw(m) && i == 0 ? 0 : digitParamValue(m, bet, c);
        }
        values.push_back(v);
        advanceOmission(omission, draws[i].digits, 5);
    }

    for (const int period : {0, 10, 250}) {
        const int n = periodThreshold(4096, period);
        const size_t from = period == 0 ? 0 : draws.size() - size_t(period);
        for (int k = 0; k < DigitParamCount; ++k) {
            SCOPED_TRACE(testing::Message() << "period " << period << ", row " << k);
            std::map<int, int> counts;
            for (size_t i = from; i < draws.size(); ++i) ++counts[values[i][size_t(k)]];
            const int lo = counts.begin()->first, hi = counts.rbegin()->first;
            std::vector<std::pair<int, int>> ranked;  // (-count, value)
            for (int v = lo; v <= hi; ++v) ranked.emplace_back(counts.count(v) ? -counts[v] : 0, v);
            std::sort(ranked.begin(), ranked.end());

            const auto got = parameterValues(s, QString::fromLatin1(digitParam(DigitParam(k)).column), n);
            ASSERT_TRUE(got);
            const ValueRange r = rangeOf(*got);
            EXPECT_EQ(r.min, lo);
            EXPECT_EQ(r.max, hi);
            for (const int count : {3, 100}) {
                QString expected = QStringLiteral(" ");
                for (size_t i = 0; i < ranked.size() && int(i) < count; ++i)
                    expected += QString::number(ranked[i].second) + " ";
                EXPECT_EQ(valueCountsText(*got, count), expected) << count;
            }
        }
    }
}
