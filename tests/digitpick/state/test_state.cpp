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
    EXPECT_THROW(s.history.HistoryDraws(cap::MaxDraws + 1, 0), std::out_of_range);
    EXPECT_THROW(s.history.FigParams.Sumnum[cap::MaxDraws + 1], std::out_of_range);
    EXPECT_THROW(s.history.FigParams.Lcz(1, 8), std::out_of_range);
    EXPECT_THROW(s.figures.Omission(8, 0), std::out_of_range);
    EXPECT_THROW(s.figures.Omission(1, 10), std::out_of_range);
    EXPECT_THROW(s.user.UserNames[cap::MaxUsers + 1], std::out_of_range);
    s.user.UserNames[cap::MaxUsers] = QStringLiteral("last");

    EXPECT_TRUE(DrawHistory::checkDrawCount(4096));
    const Status over = DrawHistory::checkDrawCount(4097);
    EXPECT_FALSE(over);
    EXPECT_TRUE(over.message.contains(QStringLiteral("4097")));
    EXPECT_TRUE(over.message.contains(QStringLiteral("4096")));
}

TEST(DigitState, DefaultsAndTheLastIssue) {
    resetState();
    const State& s = state();
    EXPECT_EQ(s.shape, (GameShape{5, false, 9, 0, 9}));
    EXPECT_EQ(s.output.PrintPerLine, 6);
    EXPECT_EQ(s.history.lastIssue(), 0);
    state().history.HistoryDraws(2, 0) = 2026013;
    state().history.DrawCount = 2;
    EXPECT_EQ(s.history.lastIssue(), 2026013);
}

TEST(DigitState, ParameterColumnsByName) {
    resetState();
    FigParamArrays& f = state().history.FigParams;
    EXPECT_EQ(f.column(QStringLiteral("intzfnum")), &f.intZfnum);
    EXPECT_EQ(f.column(QStringLiteral("CNUMDX")), &f.CnumDx);
    EXPECT_EQ(f.column(QStringLiteral("Sumjonum")), nullptr);  // a yes/no column, not 16-bit
    EXPECT_EQ(f.column(QStringLiteral("Sumnum]; DROP TABLE fig")), nullptr);
}

}  // namespace
