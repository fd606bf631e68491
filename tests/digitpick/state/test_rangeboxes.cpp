/*
 * Checks how the values of past draws become filter bounds and value lists. Extremes and counts
 * are tested on plain vectors, then the lookup of a parameter's values by name, then the line
 * edits filled from both. The lookups read the shared state, so threeDraws has to run before any
 * test that expects values.
 */
#include "digitpick/state/rangeboxes.h"

#include "digitpick/state/paramrows.h"

#include <QLineEdit>

#include <gtest/gtest.h>

using namespace digitpick::state;

namespace {

// Draws 1..3 with Sumnum 3, 5, 5 and position-1 digits 0, 4, 9.
void threeDraws() {
    resetState();
    State& s = state();
    s.history.DrawCount = 3;
    const int sums[] = {3, 5, 5};
    const int first[] = {0, 4, 9};
    for (int r = 1; r <= 3; ++r) {
        s.history.FigParams.Sumnum[r] = static_cast<std::int16_t>(sums[r - 1]);
        s.history.HistoryDraws(r, 1) = first[r - 1];
        // Column 2 holds 1, 2, 3 and is read back under the name "Div32".
        s.history.FigParams.Div3(r, 2) = static_cast<std::int16_t>(r);
    }
}

TEST(ValueRanges, TheExtremesOfTheValues) {
    const ValueRange r = rangeOf({7, -2, 4});
    EXPECT_TRUE(r.any);
    EXPECT_EQ(r.min, -2);
    EXPECT_EQ(r.max, 7);
    // An empty input has no extremes, and `any` is what says so.
    EXPECT_FALSE(rangeOf({}).any);
}

TEST(ValueCounts, ListTexts) {
    struct Case {
        std::vector<int> values;
        int count;
        const char* text;
    };
    // The commonest value comes first and the count limits how many are listed. In 3, 5, 5 the 5
    // came twice and leads. With room for 10, the 4 follows at the end: it never came but lies
    // between the lowest and highest value. A count of 0 or less leaves a single blank.
    for (const Case& c : {Case{{3, 5, 5}, 2, " 5 3 "}, Case{{3, 5, 5}, 10, " 5 3 4 "}, Case{{3, 5, 5}, 0, " "},
                          Case{{3, 5, 5}, -1, " "}, Case{{}, 3, " "},
                          // equal counts: ascending value
                          Case{{6, 2, 4, 2, 6, 4}, 3, " 2 4 6 "}, Case{{0, 45}, 1, " 0 "}}) {
        EXPECT_EQ(valueCountsText(c.values, c.count), QLatin1String(c.text)) << c.count;
    }
}

TEST(FilterParameters, OnlyTheTwentyNineReachTheArrays) {
    EXPECT_EQ(filterParameters().size(), digitpick::state::DigitParamCount);
    for (const QString& name : filterParameters()) EXPECT_TRUE(isFilterParameter(name.toUpper())) << name.toStdString();
    threeDraws();
    // A name has to match as a whole, so a valid name with more text behind it is unknown. Unknown
    // names give no value at all, unlike a known name whose window is empty.
    for (const char* bad : {"Sumjonum", "idx", "fig0", "fig8", "Sumnum]; DROP TABLE fig; --", ""})
        EXPECT_FALSE(parameterValues(state(), QLatin1String(bad), 0).has_value()) << bad;
    // Every parameter has its values.
    for (const QString& name : filterParameters())
        EXPECT_EQ(parameterValues(state(), name, 0)->size(), 3u) << name.toStdString();
}

TEST(FilterParameters, TheWindowAboveN) {
    threeDraws();
    const State& s = state();
    EXPECT_EQ(*parameterValues(s, QStringLiteral("Sumnum"), 0), (std::vector<int>{3, 5, 5}));
    // The window holds the draws numbered above N, so 0 and anything below it take them all.
    EXPECT_EQ(*parameterValues(s, QStringLiteral("Sumnum"), -7), (std::vector<int>{3, 5, 5}));
    EXPECT_EQ(*parameterValues(s, QStringLiteral("sumnum"), 2), (std::vector<int>{5}));  // DrawCount - 1: the last draw
    EXPECT_TRUE(parameterValues(s, QStringLiteral("Sumnum"), 3)->empty());
    EXPECT_EQ(*parameterValues(s, QStringLiteral("fig1"), 0), (std::vector<int>{0, 4, 9}));
    EXPECT_EQ(*parameterValues(s, QStringLiteral("Div32"), 1), (std::vector<int>{2, 3}));
}

TEST(FilterBoxes, FillRangeAndTheValueList) {
    threeDraws();
    QLineEdit low, high, list;
    // Texts that are no numbers show that both boxes really get overwritten.
    low.setText(QStringLiteral("x"));
    high.setText(QStringLiteral("y"));
    FillRange(&low, &high, QStringLiteral("fig1"), 0);
    EXPECT_EQ(low.text(), QStringLiteral("0"));
    EXPECT_EQ(high.text(), QStringLiteral("9"));
    // Only draw 3 lies above 2, so its 5 is both lowest and highest.
    FillRange(&low, &high, QStringLiteral("Sumnum"), 2);
    EXPECT_EQ(low.text(), QStringLiteral("5"));
    EXPECT_EQ(high.text(), QStringLiteral("5"));

    // An empty window leaves the boxes; a disabled lower box leaves both.
    FillRange(&low, &high, QStringLiteral("Sumnum"), 3);
    EXPECT_EQ(low.text(), QStringLiteral("5"));
    // Had the disabled box been ignored, fig1 would have put 0 and 9 here.
    low.setEnabled(false);
    FillRange(&low, &high, QStringLiteral("fig1"), 0);
    EXPECT_EQ(low.text(), QStringLiteral("5"));
    EXPECT_EQ(high.text(), QStringLiteral("5"));

    BuildCsGailv(2, &list, QStringLiteral("Sumnum"), 0);
    EXPECT_EQ(list.text(), QStringLiteral(" 5 3 "));
    // An empty window replaces the old list with a single blank, where FillRange leaves its boxes
    // as they were.
    BuildCsGailv(2, &list, QStringLiteral("Sumnum"), 3);
    EXPECT_EQ(list.text(), QStringLiteral(" "));
    BuildCsGailv(2, &list, QStringLiteral("nonsense"), 0);
    EXPECT_EQ(list.text(), QStringLiteral(" "));
}

}  // namespace
