/*
 * Pins down the shared state's limits, its defaults and the lookup of parameter columns by name.
 * Each test that touches the state resets it first, since it outlives the test.
 */
#include "digitpick/state/state.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace common::base;
using namespace digitpick::state;

namespace {

TEST(DigitState, CapacitiesAreCheckedNotOverrun) {
    resetState();
    State& s = state();
    // Row 4096 is the last draw; one more is refused by the array itself.
    s.history.HistoryDraws(cap::MaxDraws, 7) = 9;
    // Rows run up to and including MaxDraws, so the first index past it has to throw rather than
    // write beyond the array.
    EXPECT_THROW(s.history.HistoryDraws(cap::MaxDraws + 1, 0), std::out_of_range);
    EXPECT_THROW(s.history.FigParams.Sumnum[cap::MaxDraws + 1], std::out_of_range);
    EXPECT_THROW(s.history.FigParams.Lcz(1, 8), std::out_of_range);
    EXPECT_THROW(s.figures.Omission(8, 0), std::out_of_range);
    EXPECT_THROW(s.figures.Omission(1, 10), std::out_of_range);
}

TEST(DigitState, DefaultsAndTheLastIssue) {
    resetState();
    const State& s = state();
    EXPECT_EQ(s.shape, (GameShape{5, false, 9, 0, 9}));
    EXPECT_EQ(s.output.PrintPerLine, 6);
    EXPECT_EQ(s.history.lastIssue(), 0);
    // lastIssue reads column 0 of row DrawCount, so the issue shows only once the count is 2; with
    // no draws it is 0.
    state().history.HistoryDraws(2, 0) = 2026013;
    state().history.DrawCount = 2;
    EXPECT_EQ(s.history.lastIssue(), 2026013);
}

TEST(DigitState, ParameterColumnsByName) {
    // Gives a pointer to the member, so the comparisons prove which array a name reaches; unknown
    // names give null.
    auto member = [](const char* name) -> Col16 FigParamArrays::* {
        const ParamColumn<Col16>* c = findParamColumn<Col16>(QString::fromLatin1(name));
        return c ? c->values : nullptr;
    };
    EXPECT_EQ(member("intzfnum"), &FigParamArrays::intZfnum);
    EXPECT_EQ(member("CNUMDX"), &FigParamArrays::CnumDx);
    EXPECT_EQ(member("Sumjonum"), nullptr);  // a yes/no column, not 16-bit
    EXPECT_EQ(member("Sumnum]; DROP TABLE fig"), nullptr);
}

}  // namespace
