// The values of the 29 parameter members: hand-worked bets, the rules they
// share with the stored history, and every newest real draw taken as a bet
// against the draws before it giving what the history stored for it.
#include "digitpick/filters/paramtable.h"
#include "digitpick/history/parabatch.h"
#include "tests/digitpick/history/history_fixture.h"

#include <gtest/gtest.h>

#include <set>

using namespace digitpick::history;
using namespace digitpick::state;
using namespace digitpick::filters;
using namespace digitpick::state;

namespace {

using M = DigitParam;

// The digits of "11122" at [1..n]; n is the text's length.
Digits digits(const char* text) {
    Digits d{};
    for (int p = 1; text[p - 1]; ++p) d[size_t(p)] = text[p - 1] - '0';
    return d;
}

DigitParamContext ctxFor(const char* bet, const char* last = nullptr) {
    DigitParamContext c;
    c.positions = int(std::strlen(bet));
    if (last) c.last = digits(last);
    return c;
}

int valueOf(M m, const char* bet, const char* last = nullptr) {
    return digitParamValue(m, digits(bet), ctxFor(bet, last));
}

struct Case {
    M member;
    const char* bet;
    const char* last;
    int value;
};

TEST(DigitParamValues, HandWorkedBets) {
    const Case cases[] = {
        // distinct digits, digits drawn twice or more, span
        {M::DistinctDigitCount, "11122", nullptr, 2},
        {M::SameDigitCount, "11122", nullptr, 2},
        {M::Span, "11122", nullptr, 1},
        {M::DistinctDigitCount, "77777", nullptr, 1},
        {M::SameDigitCount, "77777", nullptr, 1},
        {M::Span, "77777", nullptr, 0},
        {M::DistinctDigitCount, "095", nullptr, 3},
        {M::SameDigitCount, "095", nullptr, 0},
        {M::Span, "095", nullptr, 9},
        {M::SameDigitCount, "11223", nullptr, 2},
        // neighbour pairs
        {M::ConsecutiveCount, "12345", nullptr, 4},
        {M::ReverseConsecutiveCount, "12345", nullptr, 0},
        {M::SameNeighbourCount, "12345", nullptr, 0},
        {M::SameNeighbourCount, "555", nullptr, 2},
        {M::ReverseConsecutiveCount, "9887", nullptr, 2},
        {M::SameNeighbourCount, "9887", nullptr, 1},
        {M::SameNeighbourCount, "11122", nullptr, 3},
        {M::ConsecutiveCount, "11122", nullptr, 1},
        // sums and counts: 5..9 are big at every position
        {M::Sum, "12345", nullptr, 15},
        {M::OddSum, "12345", nullptr, 9},
        {M::EvenSum, "12345", nullptr, 6},
        {M::BigSum, "12345", nullptr, 5},
        {M::SmallSum, "12345", nullptr, 10},
        {M::OddCount, "12345", nullptr, 3},
        {M::BigCount, "44444", nullptr, 0},
        {M::BigCount, "55555", nullptr, 5},
        {M::BigCount, "45454", nullptr, 2},
        {M::BigSum, "44000", nullptr, 0},
        {M::SmallSum, "44000", nullptr, 8},
        // remainders of 3
        {M::Mod3Count0, "039", nullptr, 3},
        {M::Mod3Count1, "039", nullptr, 0},
        {M::Mod3Count2, "039", nullptr, 0},
        {M::Mod3Count1, "14725", nullptr, 3},
        {M::Mod3Count2, "14725", nullptr, 2},
        // AC: distinct signed differences
        {M::AcValue, "121", nullptr, 3},
        {M::AcValue, "000", nullptr, 1},
        {M::AcValue, "123", nullptr, 2},
        {M::AcValue, "0123456", nullptr, 6},
        // against the last draw 3 0 7
        {M::RepeatCount, "307", "307", 3},
        {M::RepeatCount, "357", "307", 2},
        {M::RepeatCount, "035", "307", 0},
        {M::ParityAsLast, "357", "307", 2},
        {M::BigSmallAsLast, "357", "307", 2},
        {M::BigSmallAsLast, "45", "54", 0},
        {M::BigSmallAsLast, "45", "45", 2},
        // rises and falls as the last draw 5 2 2
        {M::RiseFallAsLast, "733", "522", 2},
        {M::RiseFallAsLast, "144", "522", 1},
        {M::RiseFallAsLast, "009", "522", 0},
        {M::RiseFallAsLast, "522", "522", 2},
        {M::RiseFallAsLast, "11234", "44444", 1},
        // positions
        {DigitParam(6), "3957", nullptr, 3},
        {DigitParam(9), "3957", nullptr, 7},
    };
    for (const Case& c : cases)
        EXPECT_EQ(valueOf(c.member, c.bet, c.last), c.value)
            << digitParam(c.member).routine << " " << c.bet << (c.last ? " last " : "") << (c.last ? c.last : "");
}

TEST(DigitParamValues, OmissionSumAddsTheFiguresOfTheDrawnDigits) {
    DigitParamContext c = ctxFor("120");
    c.omission[1][1] = 10;
    c.omission[2][2] = 7;
    c.omission[3][5] = 40;  // a digit not in the bet
    EXPECT_EQ(digitParamValue(M::OmissionSum, digits("120"), c), 17);
    EXPECT_GE(valueRange(M::OmissionSum, c).second, 17);
}

TEST(DigitParamValues, SharedRulesHoldOverEveryThreeDigitBet) {
    for (int b = 0; b < 1000; ++b) {
        const Digits d{0, b / 100, b / 10 % 10, b % 10};
        DigitParamContext c;
        c.positions = 3;
        c.last = Digits{0, 3, 0, 7};
        auto v = [&](M m) { return digitParamValue(m, d, c); };
        EXPECT_EQ(v(M::Mod3Count0) + v(M::Mod3Count1) + v(M::Mod3Count2), 3) << b;
        EXPECT_EQ(v(M::BigSum) + v(M::SmallSum), v(M::Sum)) << b;
        EXPECT_EQ(v(M::OddSum) + v(M::EvenSum), v(M::Sum)) << b;
        for (const DigitParamInfo& info : digitParams()) {
            if (positionOf(info.member) > 3) continue;
            const auto [lo, hi] = valueRange(info.member, c);
            EXPECT_GE(v(info.member), lo) << info.routine << " " << b;
            EXPECT_LE(v(info.member), hi) << info.routine << " " << b;
        }
    }
}

TEST(DigitParamTable, EveryMemberHasItsOwnControlsColumnAndKeys) {
    std::set<int> checks, combos;
    std::set<QString> columns, keys;
    for (int k = 0; k < DigitParamCount; ++k) {
        const DigitParamInfo& info = digitParams()[size_t(k)];
        EXPECT_EQ(int(info.member), k);
        EXPECT_EQ(info.check, k);
        checks.insert(info.check);
        combos.insert(info.combo);
        columns.insert(QLatin1String(info.column));
        for (const char* key : {info.lowKey, info.highKey, info.listKey}) keys.insert(QLatin1String(key));
        EXPECT_EQ(info.header == nullptr, isPosition(info.member)) << info.routine;
    }
    EXPECT_EQ(checks.size(), size_t(DigitParamCount));
    EXPECT_EQ(combos.size(), size_t(DigitParamCount));
    EXPECT_FALSE(combos.count(20));  // the period box that stands for every member
    EXPECT_EQ(columns.size(), size_t(DigitParamCount));
    EXPECT_EQ(keys.size(), size_t(3 * DigitParamCount));
    EXPECT_STREQ(digitParam(M::AcValue).header, "数字复杂度");
    EXPECT_STREQ(digitParam(M::RiseFallAsLast).header, "升降重上期");
}

// Every newest real draw, taken as a bet with the draws before it as its
// history, has every member's value stored in the member's column.
class RealDigitParams : public testing_support::DigitHistoryTest {};

int storedValue(const FigParamArrays& f, const DigitParamInfo& info, int row, const DrawHistory& h) {
    const QString column = QLatin1String(info.column);
    if (isPosition(info.member)) return h.HistoryDraws(row, positionOf(info.member));
    if (column.startsWith(QLatin1String("Div3"))) return f.Div3(row, column.right(1).toInt());
    auto* c = const_cast<FigParamArrays&>(f).column(column);
    if (!c) throw std::runtime_error("no column " + column.toStdString());
    return (*c)[row];
}

TEST_F(RealDigitParams, EveryNewestDrawGivesEveryMemberTheStoredValue) {
    const auto draws = testing_support::realDraws(5, 4096);
    ASSERT_EQ(draws.size(), 4096u);
    for (std::size_t i = 0; i < draws.size(); ++i) {
        auto& row = s->history.HistoryDraws.row(int(i) + 1);
        row = {};
        row[0] = draws[i].issue;
        for (int p = 1; p <= 7; ++p) row[size_t(p)] = draws[i].digits[size_t(p)];
    }
    ASSERT_TRUE(ParaBatch(*s, history(), 1, 4096));
    const DrawHistory& h = s->history;
    OmissionTable omission{};
    int checked = 0;
    for (int r = 1; r <= h.DrawCount; ++r) {
        DigitParamContext c;
        c.positions = 5;
        c.omission = omission;
        if (r > 1) c.last = digitsAt(h, r - 1);
        const Digits bet = digitsAt(h, r);
        for (const DigitParamInfo& info : digitParams()) {
            if (positionOf(info.member) > 5 || (usesLastDraw(info.member) && r == 1)) continue;
            ASSERT_EQ(digitParamValue(info.member, bet, c), storedValue(h.FigParams, info, r, h))
                << info.routine << " draw " << r;
            ++checked;
        }
        advanceOmission(omission, bet, 5);
    }
    // Every member but positions 6 and 7; the four of the last draw from the second draw on.
    EXPECT_EQ(checked, 4096 * (DigitParamCount - 2) - 4);
}

}  // namespace
